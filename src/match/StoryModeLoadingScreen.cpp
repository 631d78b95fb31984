#include "match/StoryModeLoadingScreen.h"

#include "platform/engine/Engine.h"
#include "platform/framework/Framework.h"

namespace fd {

void StoryModeLoadingScreen::OnShow() {
    StoryScreen::OnShow();
    Framework& f = framework_;
    if (!music.empty())
        f.DelayLocalAction([&f, clip = music] { f.PlayMusic(clip); }, delayBeforePlayingMusic);
    // The music and the loading sound are only scheduled yet, so they play all the same.
    if (stopPreviousSoundEffectsOnLoad) f.StopAllSounds();
    if (!onLoadSound.empty())
        f.DelayLocalAction([&f, clip = onLoadSound] { f.PlaySound(clip); },
                           delayBeforePlayingMusic);
    StartRoutine(ShowScreen());
}

Routine StoryModeLoadingScreen::ShowScreen() {
    const double start = engine().time().realtimeSinceStartup();
    double elapsed = 0.0;
    while (true) {
        if (elapsed >= static_cast<double>(delayBeforeGoingToNextScreen)) {
            GoToNextScreen();
            co_return;
        }
        if (skippable && engine().input().AnyKeyDown() &&
            elapsed > static_cast<double>(minDelayBeforeSkipping)) {
            GoToNextScreen();
            co_return;
        }
        co_await NextFrame();
        elapsed = engine().time().realtimeSinceStartup() - start;
    }
}

}  // namespace fd

/*
 * Runs the pause between two story steps. OnShow schedules the clips, fills in the fighters' names
 * and starts ShowScreen, which then checks the clock and the input once a frame. Whichever check
 * succeeds first calls GoToNextScreen and ends the routine, so one run moves the story on at most
 * once.
 */
#include "match/StoryModeLoadingScreen.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SetShown.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"

namespace fd {

void StoryModeLoadingScreen::OnShow() {
    StoryScreen::OnShow();
    Framework& f = framework();
    if (!music.empty())
        f.delayedActions().DelayLocalAction([&f, clip = music] { f.audio().PlayMusic(clip); },
                                            delayBeforePlayingMusic);
    // The music and the loading sound are only scheduled yet, so they play all the same.
    if (stopPreviousSoundEffectsOnLoad) f.audio().StopAllSounds();
    // The loading sound uses the music's delay too. Both closures copy the clip name and hold the
    // framework, not this screen.
    if (!onLoadSound.empty())
        f.delayedActions().DelayLocalAction([&f, clip = onLoadSound] { f.audio().PlaySound(clip); },
                                            delayBeforePlayingMusic);
    for (int player = 1; player <= 2; ++player) {
        Label* name = (player == 1 ? player1Name : player2Name).Get();
        const FighterDefinition* fighter = f.rosters().GetPlayerCharacter(player);
        // A missing fighter clears the label, so no name is left over from an earlier showing.
        if (name != nullptr) name->text = fighter != nullptr ? fighter->characterName : "";
    }
    SetShown(skipHint, skippable);
    StartRoutine(ShowScreen());
}

Routine StoryModeLoadingScreen::ShowScreen() {
    const double start = engine().time().realtimeSinceStartup();
    double elapsed = 0.0;
    while (true) {
        // Checked before the skip, so a delay of zero or less leaves at once without waiting a
        // frame.
        if (elapsed >= static_cast<double>(delayBeforeGoingToNextScreen)) {
            GoToNextScreen();
            co_return;
        }
        // A press that comes too early is dropped, not remembered: with the defaults, one at 0.05
        // s does nothing and one at 0.5 s ends the screen.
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

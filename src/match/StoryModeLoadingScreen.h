// The story-mode loading screen: stands between two steps of the story for a fixed time.
// Shortly after it is shown it plays its music and loading sound (optionally silencing the
// sounds still playing first), and `delayBeforeGoingToNextScreen` seconds of real time later
// it moves the story on by itself. When `skippable`, a key press or tap ends it early once
// more than `minDelayBeforeSkipping` seconds have passed.
//
// Each showing ends the screen once, by time or by a skip; taken down first, it does not
// move the story on.
#pragma once

#include <string>

#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"
#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Label;

class StoryModeLoadingScreen : public StoryScreen {
  public:
    explicit StoryModeLoadingScreen(Framework& framework) : StoryScreen(framework) {}

    // Scene settings. Clip names; empty plays nothing.
    std::string onLoadSound;
    std::string music;
    bool skippable = false;
    bool stopPreviousSoundEffectsOnLoad = false;
    float delayBeforePlayingMusic = 0.1f;
    float delayBeforeGoingToNextScreen = 3.0f;
    float minDelayBeforeSkipping = 0.1f;
    // Who fights next, filled when shown; the hint that a tap goes on, shown when skippable.
    BehaviourRef<Label> player1Name;
    BehaviourRef<Label> player2Name;
    ObjectRef skipHint;

    void OnShow() override;
    // The routine that ends the screen; one check per frame, the first at once.
    virtual Routine ShowScreen();
};

}  // namespace fd

// A plain story loading screen for the framework's tests: it moves the story on by itself
// after `delayBeforeNextScreen` seconds (a routine of the screen), or at once on OnNext,
// whichever comes first.
#pragma once

#include <string>

#include "platform/engine/Routine.h"
#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Engine;
class Framework;

class PlaceholderStoryLoadingScreen : public StoryScreen {
  public:
    using StoryScreen::StoryScreen;
    static void Build(Framework& framework, Engine& engine, const std::string& name);

    double delayBeforeNextScreen = 3.0;

    void OnShow() override;
    void OnNext();

  private:
    Routine MoveOnAfterDelay();
    bool done_ = false;
};

}  // namespace fd

// A plain victory or story-completion screen for the framework's tests: a title, player 1's
// fighter, OnNext (the story's next-screen action) and GoToMainMenu.
#pragma once

#include <string>

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Engine;
class Framework;

class PlaceholderStoryResultScreen : public StoryScreen {
  public:
    using StoryScreen::StoryScreen;
    static void Build(Framework& framework, Engine& engine, const std::string& name,
                      const std::string& title);
    void OnNext() { GoToNextScreen(); }
    void GoToMainMenu();
};

}  // namespace fd

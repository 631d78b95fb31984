// The main menu: the five menu buttons (story mode, fight mode, options, credits, exit) and
// the store button. The game adds its own objects to the screen through screen extensions
// (ScreenRegistry::Extend), which run after these objects exist, so a game behaviour can find
// the buttons by name (see the object names in Build).
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class Engine;
class Framework;

class MainMenuScreen : public FrameworkScreen {
  public:
    static void Build(Framework& framework, Engine& engine);

    // Story mode starts on the card collection screen, where player 1 picks a fighter.
    void OnStoryMode();
    void OnFightMode();
    void OnOptions();
    void OnCredits();
    void OnExit();
    void GoToStore();
};

}  // namespace fd

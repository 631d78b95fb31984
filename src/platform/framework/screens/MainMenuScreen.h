// The main menu (data/scenes/MainMenuScreen.json): the title and the five menu buttons (story
// mode, fight mode, options, credits, exit). The game adds its own objects (the store button
// among them) to the screen through screen extensions (ScreenRegistry::Extend), which run
// after these objects exist, so a game behaviour can find the buttons by name.
#pragma once

#include <string>

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class BehaviourCatalog;

class MainMenuScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;

    static void Register(BehaviourCatalog& catalog);

    // The menus' music loop, started when the menu is shown (it goes on where it plays).
    std::string music = "menu";
    void OnShow() override;

    // Story mode starts on the card collection screen, where player 1 picks a fighter.
    void OnStoryMode();
    void OnFightMode();
    void OnOptions();
    void OnCredits();
    void OnExit();
};

}  // namespace fd

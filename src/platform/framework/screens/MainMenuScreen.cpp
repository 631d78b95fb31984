/*
 * Starts the menu music when shown and maps each menu operation to a screen change or to quitting.
 * Story mode is the one choice that also sets the game mode here.
 */
#include "platform/framework/screens/MainMenuScreen.h"

#include "platform/framework/Framework.h"
#include "platform/framework/screens/ArtAhead.h"
#include "platform/framework/screens/StandingFighter.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void MainMenuScreen::Register(BehaviourCatalog& catalog) {
    catalog.Add<MainMenuScreen>("MainMenuScreen")
        .Setting("music", &MainMenuScreen::music)
        .Operation("OnStoryMode", &MainMenuScreen::OnStoryMode)
        .Operation("OnFightMode", &MainMenuScreen::OnFightMode)
        .Operation("OnOptions", &MainMenuScreen::OnOptions)
        .Operation("OnCredits", &MainMenuScreen::OnCredits)
        .Operation("OnExit", &MainMenuScreen::OnExit);
    // These two behaviours are registered along with the screen, so registering the menu is enough
    // to make them known to the catalog.
    StandingFighter::Register(catalog);
    ArtAhead::Register(catalog);
}

void MainMenuScreen::OnShow() {
    FrameworkScreen::OnShow();
    framework().audio().PlayMusic(music);
}

void MainMenuScreen::OnStoryMode() {
    // Set before the next screen is shown, so that it already finds story mode in place.
    framework().gameMode = GameMode::StoryMode;
    framework().screenFlow().Show(ScreenRole::CharacterSelection);
}

void MainMenuScreen::OnFightMode() {
    // The game mode stays as it was; this only opens the versus screen.
    framework().screenFlow().Show(ScreenRole::VersusMode);
}

void MainMenuScreen::OnOptions() {
    framework().screenFlow().Show(ScreenRole::Options);
}

void MainMenuScreen::OnCredits() {
    framework().screenFlow().Show(ScreenRole::Credits);
}

void MainMenuScreen::OnExit() {
    engine().RequestQuit();
}

}  // namespace fd

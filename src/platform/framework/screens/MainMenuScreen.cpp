#include "platform/framework/screens/MainMenuScreen.h"

#include "platform/framework/Framework.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

void MainMenuScreen::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.mainMenu);
    auto& screen = root.AddBehaviour<MainMenuScreen>();
    ScreenLayout::Background(root);
    ScreenLayout::AddLabel(root, "Title", "Fightdeck", {540.0f, 1640.0f}, {1000.0f, 200.0f},
                           120.0f);
    const Vec2 size{640.0f, 140.0f};
    ScreenLayout::AddButton(root, "OnStoryMode", "Story mode", {540.0f, 1320.0f}, size,
                            [&screen] { screen.OnStoryMode(); });
    ScreenLayout::AddButton(root, "OnFightMode", "Fight mode", {540.0f, 1140.0f}, size,
                            [&screen] { screen.OnFightMode(); });
    ScreenLayout::AddButton(root, "OnOptions", "Options", {540.0f, 960.0f}, size,
                            [&screen] { screen.OnOptions(); });
    ScreenLayout::AddButton(root, "OnCredits", "Credits", {540.0f, 780.0f}, size,
                            [&screen] { screen.OnCredits(); });
    ScreenLayout::AddButton(root, "OnExit", "Exit", {540.0f, 600.0f}, size,
                            [&screen] { screen.OnExit(); });
    ScreenLayout::AddButton(root, "GoToStore", "Store", {540.0f, 330.0f}, {480.0f, 150.0f},
                            [&screen] { screen.GoToStore(); });
}

void MainMenuScreen::OnStoryMode() {
    framework().gameMode = GameMode::StoryMode;
    framework().ShowCharacterSelectionScreen();
}

void MainMenuScreen::OnFightMode() {
    framework().ShowVersusModeScreen();
}

void MainMenuScreen::OnOptions() {
    framework().ShowOptionsScreen();
}

void MainMenuScreen::OnCredits() {
    framework().ShowCreditsScreen();
}

void MainMenuScreen::OnExit() {
    engine().RequestQuit();
}

void MainMenuScreen::GoToStore() {
    framework().ShowStoreScreen();
}

}  // namespace fd

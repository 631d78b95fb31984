#include "platform/framework/screens/VersusModeScreen.h"

#include "platform/framework/Framework.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

void VersusModeScreen::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.versusMode);
    auto& screen = root.AddBehaviour<VersusModeScreen>();
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Fight mode");
    const Vec2 size{640.0f, 160.0f};
    ScreenLayout::AddButton(root, "OnVersusCPU", "Versus CPU", {540.0f, 1300.0f}, size,
                            [&screen] { screen.OnVersusCPU(); });
    ScreenLayout::AddButton(root, "OnTraining", "Training", {540.0f, 1100.0f}, size,
                            [&screen] { screen.OnTraining(); });
    ScreenLayout::AddButton(root, "OnNetworkGame", "Network game", {540.0f, 900.0f}, size,
                            [&screen] { screen.OnNetworkGame(); });
    ScreenLayout::AddButton(root, "OnBack", "Back", ScreenLayout::kBackCentre,
                            ScreenLayout::kBackSize, [&screen] { screen.OnBack(); });
}

void VersusModeScreen::OnVersusCPU() {
    framework().gameMode = GameMode::VersusMode;
    framework().ShowVersusModeSelectionScreen();
}

void VersusModeScreen::OnTraining() {
    Framework& f = framework();
    f.gameMode = GameMode::TrainingRoom;
    const auto partners = f.GetTrainingRoomRoster();
    if (!partners.empty()) f.SetPlayerCharacter(2, partners.front());
    f.ShowCharacterSelectionScreen();
}

void VersusModeScreen::OnNetworkGame() {
    framework().gameMode = GameMode::NetworkGame;
    framework().ShowNetworkGameScreen();
}

void VersusModeScreen::OnBack() {
    framework().ShowMainMenuScreen();
}

}  // namespace fd

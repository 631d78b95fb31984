#include "platform/framework/screens/VersusModeScreen.h"

#include "platform/engine/Ui.h"
#include "platform/framework/Framework.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void VersusModeScreen::Register(BehaviourCatalog& catalog) {
    catalog.Add<VersusModeScreen>("VersusModeScreen")
        .Operation("OnVersusCPU", &VersusModeScreen::OnVersusCPU)
        .Operation("OnTraining", &VersusModeScreen::OnTraining)
        .Operation("OnNetworkGame", &VersusModeScreen::OnNetworkGame)
        .Operation("OnBack", &VersusModeScreen::OnBack);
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

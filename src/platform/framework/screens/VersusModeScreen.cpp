/*
 * Each choice stores the game mode before it opens the next screen, because later screens go by
 * it: the stage selection's Back, for one, picks its target from the mode. Back itself leaves the
 * mode as it was.
 */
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
    framework().screenFlow().Show(ScreenRole::VersusModeSelection);
}

void VersusModeScreen::OnTraining() {
    Framework& f = framework();
    f.gameMode = GameMode::TrainingRoom;
    // The partner is set before the selection opens, so the player has only their own fighter to
    // pick. With an empty roster, player 2 keeps the fighter chosen earlier.
    const auto partners = f.rosters().GetTrainingRoomRoster();
    if (!partners.empty()) f.rosters().SetPlayerCharacter(2, partners.front());
    f.screenFlow().Show(ScreenRole::CharacterSelection);
}

void VersusModeScreen::OnNetworkGame() {
    framework().gameMode = GameMode::NetworkGame;
    framework().screenFlow().Show(ScreenRole::NetworkGame);
}

void VersusModeScreen::OnBack() {
    framework().screenFlow().Show(ScreenRole::MainMenu);
}

}  // namespace fd

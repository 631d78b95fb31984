/*
 * Offers a single operation, the way back to the versus screen.
 */
#include "platform/framework/screens/NetworkGameScreen.h"

#include "platform/engine/Ui.h"
#include "platform/framework/Framework.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void NetworkGameScreen::Register(BehaviourCatalog& catalog) {
    catalog.Add<NetworkGameScreen>("NetworkGameScreen")
        .Operation("OnBack", &NetworkGameScreen::OnBack);
}

void NetworkGameScreen::OnBack() {
    // Cleared first, so the versus screen opens with no mode left over from here.
    framework().gameMode = GameMode::None;
    framework().screenFlow().Show(ScreenRole::VersusMode);
}

}  // namespace fd

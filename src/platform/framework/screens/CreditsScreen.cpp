/*
 * Offers the credits screen to scenes through the catalog, with a back operation that shows the
 * main menu.
 */
#include "platform/framework/screens/CreditsScreen.h"

#include "platform/framework/Framework.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void CreditsScreen::Register(BehaviourCatalog& catalog) {
    catalog.Add<CreditsScreen>("CreditsScreen").Operation("OnBack", &CreditsScreen::OnBack);
}

void CreditsScreen::OnBack() {
    framework().screenFlow().Show(ScreenRole::MainMenu);
}

}  // namespace fd

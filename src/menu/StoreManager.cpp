/*
 * Leaves a store by asking the screen flow for the main-menu role.
 */
#include "menu/StoreManager.h"

#include "platform/framework/Framework.h"

namespace fd {

void StoreManager::GoToMainMenuScreen() {
    framework().screenFlow().Show(ScreenRole::MainMenu);
}

}  // namespace fd

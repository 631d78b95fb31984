#include "menu/StoreManager.h"

#include "platform/framework/Framework.h"

namespace fd {

void StoreManager::GoToMainMenuScreen() {
    framework_.ShowMainMenuScreen();
}

}  // namespace fd

#include "menu/MenuRegistration.h"

#include "platform/framework/GameRegistry.h"

namespace fd {

void RegisterMenu(GameRegistry& registry) {
    (void)registry;
}

}  // namespace fd

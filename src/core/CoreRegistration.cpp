#include "core/CoreRegistration.h"

#include "platform/framework/GameRegistry.h"

namespace fd {

void RegisterCore(GameRegistry& registry) {
    (void)registry;
}

}  // namespace fd

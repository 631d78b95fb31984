#include "widgets/WidgetsRegistration.h"

#include "platform/framework/GameRegistry.h"

namespace fd {

void RegisterWidgets(GameRegistry& registry) {
    (void)registry;
}

}  // namespace fd

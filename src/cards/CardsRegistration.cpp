#include "cards/CardsRegistration.h"

#include "platform/framework/GameRegistry.h"

namespace fd {

void RegisterCards(GameRegistry& registry) {
    (void)registry;
}

}  // namespace fd

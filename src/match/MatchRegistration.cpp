#include "match/MatchRegistration.h"

#include "platform/framework/GameRegistry.h"

namespace fd {

void RegisterMatch(GameRegistry& registry) {
    (void)registry;
}

}  // namespace fd

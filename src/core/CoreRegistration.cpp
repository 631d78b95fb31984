#include "core/CoreRegistration.h"

#include "core/GameManager.h"
#include "platform/framework/GameRegistry.h"

namespace fd {

void RegisterCore(GameRegistry& registry) {
    // On the opening scene's one object (data/scenes/Opening.json); made with the framework.
    registry.behaviours()
        .Add<GameManager>("GameManager")
        .Setting("tempGold", &GameManager::tempGold)
        .Setting("tempEnergy", &GameManager::tempEnergy)
        .Setting("debug", &GameManager::debug)
        .Setting("setup", &GameManager::setup);
}

}  // namespace fd

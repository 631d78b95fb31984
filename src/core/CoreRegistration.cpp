#include "core/CoreRegistration.h"

#include "core/GameManager.h"
#include "core/SaveFailureMessage.h"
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
    // Beside it: the message that a save failed.
    registry.behaviours()
        .Add<SaveFailureMessage>("SaveFailureMessage")
        .Setting("panel", &SaveFailureMessage::panel)
        .Setting("reason", &SaveFailureMessage::reason)
        .Setting("outcome", &SaveFailureMessage::outcome)
        .Operation("OnCloseMessage", &SaveFailureMessage::OnCloseMessage);
}

}  // namespace fd

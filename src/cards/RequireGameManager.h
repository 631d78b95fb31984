// The running game manager for the card screens' operations, which cannot do without it.
#pragma once

#include <stdexcept>
#include <string>

#include "core/GameManager.h"

namespace fd {

// The game manager, or std::runtime_error naming `who` when none is running.
inline GameManager& RequireGameManager(const char* who) {
    GameManager* manager = GameManager::GetInstance();
    if (manager == nullptr) {
        throw std::runtime_error(std::string(who) + ": no game manager is running");
    }
    return *manager;
}

}  // namespace fd

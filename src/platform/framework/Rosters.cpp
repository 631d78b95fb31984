/*
 * Keeps the fighter records alive through shared pointers while the rosters and player slots hold
 * plain pointers into them.
 */
#include "platform/framework/Rosters.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/framework/FighterDefinition.h"

namespace fd {

void Rosters::SetFighters(std::vector<std::shared_ptr<FighterDefinition>> fighters) {
    // Replacing the records can free the old ones, so every list and both player slots are rebuilt
    // or emptied below; the current life points are left as they were.
    fighters_ = std::move(fighters);
    storyRoster_.clear();
    for (const auto& f : fighters_) storyRoster_.push_back(f.get());
    versusRoster_ = storyRoster_;
    trainingRoster_ = storyRoster_;
    players_[0] = players_[1] = nullptr;
}

FighterDefinition* Rosters::GetPlayerCharacter(int player) const {
    return ValidPlayer(player) ? players_[Slot(player)] : nullptr;
}

void Rosters::SetPlayerCharacter(int player, FighterDefinition* fighter) {
    if (!ValidPlayer(player)) {
        Log::Error("SetPlayerCharacter: no player " + std::to_string(player));
        return;
    }
    players_[Slot(player)] = fighter;
}

float Rosters::GetCurrentLifePoints(int player) const {
    return ValidPlayer(player) ? currentLife_[Slot(player)] : 0.0f;
}

void Rosters::SetCurrentLifePoints(int player, float life) {
    // An invalid player number is ignored without the error that SetPlayerCharacter logs.
    if (ValidPlayer(player)) currentLife_[Slot(player)] = life;
}

}  // namespace fd

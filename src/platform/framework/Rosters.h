// The fighters and who plays them: the fighter records (owned here), the story-mode,
// versus-mode and training-room rosters over them, player 1's and player 2's fighters and
// their current life points. Part of the Framework (Framework::rosters()).
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace fd {

struct FighterDefinition;

class Rosters {
  public:
    // Player numbers are 1 and 2.
    static bool ValidPlayer(int player) { return player == 1 || player == 2; }

    // Takes the fighter records. The three rosters start as all of them, in the given order;
    // both players' fighters are unset.
    void SetFighters(std::vector<std::shared_ptr<FighterDefinition>> fighters);
    // Every call returns references to the same records.
    std::vector<FighterDefinition*> GetStoryModeRoster() const { return storyRoster_; }
    // The story roster itself, for a caller that only reads it (no copy).
    const std::vector<FighterDefinition*>& storyModeRoster() const { return storyRoster_; }
    std::vector<FighterDefinition*> GetVersusModeRoster() const { return versusRoster_; }
    std::vector<FighterDefinition*> GetTrainingRoomRoster() const { return trainingRoster_; }
    void SetVersusModeRoster(std::vector<FighterDefinition*> r) { versusRoster_ = std::move(r); }
    void SetTrainingRoomRoster(std::vector<FighterDefinition*> r) {
        trainingRoster_ = std::move(r);
    }

    // Player n's fighter, or nullptr when unset (or n is not 1 or 2).
    FighterDefinition* GetPlayerCharacter(int player) const;
    // Refused with an error for a player other than 1 or 2.
    void SetPlayerCharacter(int player, FighterDefinition* fighter);
    float GetCurrentLifePoints(int player) const;
    void SetCurrentLifePoints(int player, float life);

  private:
    static std::size_t Slot(int player) { return player == 2 ? 1U : 0U; }
    std::vector<std::shared_ptr<FighterDefinition>> fighters_;
    std::vector<FighterDefinition*> storyRoster_;
    std::vector<FighterDefinition*> versusRoster_;
    std::vector<FighterDefinition*> trainingRoster_;
    FighterDefinition* players_[2] = {nullptr, nullptr};
    float currentLife_[2] = {0.0f, 0.0f};
};

}  // namespace fd

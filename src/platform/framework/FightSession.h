// The running fight between player 1 (played by the local player) and player 2 (played by
// the computer): begun when the fight screen is shown, advanced every frame, acted on by the
// player's buttons, abandoned when the screen is taken down. The players' current life
// points follow the fight; when it is over, the finished callback runs once with the
// winner. Part of the Framework (Framework::fightSession()); the rules of a fight are
// Fight's.
#pragma once

#include <functional>
#include <memory>
#include <random>

#include "platform/framework/Fight.h"

namespace fd {

class Rosters;

class FightSession {
  public:
    FightSession(Rosters& rosters, std::mt19937& random);

    void SetFinishedCallback(std::function<void(int winner)> finished) {
        finished_ = std::move(finished);
    }

    // A fight of the two players' fighters, seeded from the random source; refused with an
    // error (and no fight) when a player has no fighter.
    bool Begin();
    void Advance(double seconds);
    // The local player's action; false when refused or no fight runs.
    bool Act(int player, FightAction action);
    void Abandon();
    // Ends the running fight, if any, as if it were over: `winner` 1 or 2 (anything else is
    // refused with an error and false); player 1 keeps `player1Life` (not-a-number or
    // negative reads as 0).
    bool End(int winner, float player1Life);

    // The running or last finished fight; nullptr before the first one and after a running
    // one was abandoned.
    const Fight* fight() const { return fight_.get(); }
    bool running() const { return fight_ != nullptr && running_; }
    FightRules rules;

  private:
    void Sync();
    Rosters& rosters_;
    std::mt19937& random_;
    std::function<void(int)> finished_;
    std::unique_ptr<Fight> fight_;
    bool running_ = false;
};

}  // namespace fd

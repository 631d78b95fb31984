/*
 * Carries one fight from its start through its ending. While the fight runs, time and actions go
 * to it, and Sync then copies both lives to the rosters and starts the ending once there is a
 * winner. From then on Advance only counts the ending down, and Finish reports the winner.
 */
#include "platform/framework/FightSession.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Rosters.h"

namespace fd {

FightSession::FightSession(Rosters& rosters, std::mt19937& random)
    : rosters_(rosters), random_(random) {}

bool FightSession::Begin(const FightRules& fightRules) {
    endingLeft_ = slowMotionLeft_ = freezeLeft_ = 0.0;
    FighterDefinition* p1 = rosters_.GetPlayerCharacter(1);
    FighterDefinition* p2 = rosters_.GetPlayerCharacter(2);
    if (p1 == nullptr || p2 == nullptr) {
        Log::Error("BeginFight: both players need a fighter");
        fight_.reset();
        running_ = false;
        return false;
    }
    fight_ = std::make_unique<Fight>(*p1, *p2, static_cast<std::uint32_t>(random_()), fightRules);
    running_ = true;
    Sync();
    return true;
}

void FightSession::Advance(double seconds) {
    if (ending()) {
        if (!(seconds > 0.0)) return;
        // A freeze takes the whole call: time beyond it is dropped, and the slow motion and the
        // ending stand still meanwhile.
        if (freezeLeft_ > 0.0) {
            freezeLeft_ = std::max(0.0, freezeLeft_ - seconds);
            return;
        }
        slowMotionLeft_ = std::max(0.0, slowMotionLeft_ - seconds);
        endingLeft_ -= seconds;
        if (endingLeft_ <= 0.0) Finish(fight_->winner());
        return;
    }
    if (!running()) return;
    fight_->Advance(seconds);
    Sync();
}

bool FightSession::Act(int player, FightAction action) {
    if (!running()) return false;
    const bool taken = fight_->Act(player, action);
    Sync();
    return taken;
}

void FightSession::Abandon() {
    if (running_ || ending()) fight_.reset();
    running_ = false;
    endingLeft_ = slowMotionLeft_ = freezeLeft_ = 0.0;
}

bool FightSession::End(int winner, float player1Life) {
    if (!Rosters::ValidPlayer(winner)) {
        Log::Error("EndFight: the winner must be player 1 or 2, not " + std::to_string(winner));
        return false;
    }
    running_ = false;
    endingLeft_ = slowMotionLeft_ = freezeLeft_ = 0.0;
    // std::max would pass a not-a-number through, so that is tested first. The life is stored
    // before the callback runs.
    rosters_.SetCurrentLifePoints(1, std::isnan(player1Life) ? 0.0f : std::max(player1Life, 0.0f));
    if (finished_) finished_(winner);
    return true;
}

void FightSession::Sync() {
    rosters_.SetCurrentLifePoints(1, fight_->life(1));
    rosters_.SetCurrentLifePoints(2, fight_->life(2));
    if (!fight_->over()) return;
    running_ = false;
    if (fight_->knockOut()) {
        slowMotionLeft_ = kSlowMotionSeconds;
        freezeLeft_ = kKnockoutFreezeSeconds;
        // The freeze comes on top: 0.25 + 1.2 gives 1.45 seconds here, 1.465 with the freeze.
        endingLeft_ = kSlowMotionSeconds + kWinnerPoseSeconds;
    } else {
        endingLeft_ = kTimeUpSeconds;
    }
}

void FightSession::Finish(int winner) {
    // Cleared before the callback, so ending() is already false inside it and a fight begun there
    // keeps its own timers.
    endingLeft_ = slowMotionLeft_ = freezeLeft_ = 0.0;
    if (finished_) finished_(winner);
}

}  // namespace fd

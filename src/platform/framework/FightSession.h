// The running fight between player 1 (played by the local player) and player 2 (played by
// the computer): begun when the fight screen is shown, advanced every frame, acted on by the
// player's buttons, abandoned when the screen is taken down. The players' current life
// points follow the fight. When it is over the session plays the ending first: a knockout
// runs about a second of slow motion (timeScale(), which the fight screen applies), then the
// winner's pose; a round ended by the clock holds "Time" a moment. Then the finished
// callback runs once with the winner. Part of the Framework (Framework::fightSession()); the
// rules of a fight are Fight's.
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

    // Game seconds of the ending: slow motion (at kSlowMotionScale) and the winner's pose
    // after a knockout, the hold after the clock ran out.
    static constexpr double kSlowMotionSeconds = 0.25;
    static constexpr double kSlowMotionScale = 0.25;
    // The knockout blow's hit-stop opens the slow motion: kKnockoutFreezeSeconds of game
    // time at kKnockoutFreezeScale (about a third of a second on the screen).
    static constexpr double kKnockoutFreezeSeconds = 0.015;
    static constexpr double kKnockoutFreezeScale = 0.05;
    static constexpr double kWinnerPoseSeconds = 1.2;
    static constexpr double kTimeUpSeconds = 1.5;

    // A fight of the two players' fighters under `rules`, seeded from the random source;
    // refused with an error (and no fight) when a player has no fighter.
    bool Begin(const FightRules& fightRules);
    bool Begin() { return Begin(rules); }
    // Fight time, or the ending's time once the fight is over.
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
    // The fight is over and its ending plays; the flow has not gone on yet.
    bool ending() const { return fight_ != nullptr && endingLeft_ > 0.0; }
    // In slow motion after a knockout.
    bool slowMotion() const { return ending() && slowMotionLeft_ > 0.0; }
    // Standing still on the knockout blow, before the slow motion.
    bool knockoutFreeze() const { return ending() && freezeLeft_ > 0.0; }
    // The time scale the ending asks for: kKnockoutFreezeScale on the knockout blow,
    // kSlowMotionScale in slow motion, else 1.
    double timeScale() const {
        return knockoutFreeze() ? kKnockoutFreezeScale : slowMotion() ? kSlowMotionScale : 1.0;
    }
    FightRules rules;

  private:
    void Sync();
    void Finish(int winner);
    Rosters& rosters_;
    std::mt19937& random_;
    std::function<void(int)> finished_;
    std::unique_ptr<Fight> fight_;
    bool running_ = false;
    double endingLeft_ = 0.0;
    double slowMotionLeft_ = 0.0;
    double freezeLeft_ = 0.0;
};

}  // namespace fd

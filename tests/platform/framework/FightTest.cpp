/*
 * Exercises the fight simulation without drawing: each test builds fighters and rules, constructs
 * a Fight and reads its state back. Tests drive it in two ways: Act throws a move for one player
 * and reports whether it was accepted, and Advance lets time pass. Computer-controlled fighters
 * choose their own moves while time advances, whereas human ones do only what Act tells them,
 * which lets a test script a blow exactly. Most scripted tests start from Instant(), so a melee
 * blow's result can be read right after Act. Waits are written in terms of the rules, so an early
 * Act is refused for a known reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/framework/Fight.h"
#include "platform/framework/FrameworkFixture.h"

namespace fd {
namespace {

using test::MakeFighter;
constexpr auto kCpu = FighterControl::Computer;
constexpr auto kHuman = FighterControl::Human;

// Rules whose blows land the moment they are thrown, with no opening and no hit-stop.
FightRules Instant() {
    // Only the opening, the wind-ups and the hit-stops are zeroed. Recovery, stagger, cooldown,
    // reach and the round clock keep their defaults, so tests must still wait those out between
    // blows.
    FightRules r;
    r.introSeconds = 0.0;
    r.attackWindup = 0.0;
    r.specialWindup = 0.0;
    r.hitStop = r.heavyHitStop = r.blockedHitStop = 0.0;
    return r;
}

struct Outcome {
    int winner;
    float life1;
    float life2;
    double elapsed;
    std::vector<float> blows;
    // Compares member by member and exactly, floats and the blow list included, so two outcomes
    // are equal only when the fights ran identically.
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Plays a whole computer-against-computer fight in frames of `dt`.
Outcome Play(const FighterDefinition& a, const FighterDefinition& b, std::uint32_t seed,
             double dt = 1.0 / 60.0) {
    Fight fight(a, b, seed, {}, kCpu, kCpu);
    Outcome o{};
    std::uint32_t seen = 0;
    while (!fight.over()) {
        fight.Advance(dt);
        // The blow number starts at 0 and changes with each new blow, so a change marks one not
        // yet recorded. Only the latest blow can be read, which means at most one entry is added
        // per frame.
        if (fight.lastBlow().number != seen) {
            seen = fight.lastBlow().number;
            // The sign stores who struck: a blow of 12 by player 1 is kept as 12, the same blow by
            // player 2 as -12. Two fights with equal damage but swapped strikers therefore compare
            // as different.
            o.blows.push_back(fight.lastBlow().damage * (fight.lastBlow().attacker == 1 ? 1 : -1));
        }
    }
    o.winner = fight.winner();
    o.life1 = fight.life(1);
    o.life2 = fight.life(2);
    o.elapsed = fight.elapsed();
    return o;
}

double WinRateOfPlayer1(const FighterDefinition& a, const FighterDefinition& b, int fights) {
    int wins = 0;
    // Seeds run from 1 to `fights`, so the rate is the same on every run and a failure can be
    // repeated.
    for (int seed = 1; seed <= fights; ++seed) {
        Fight fight(a, b, static_cast<std::uint32_t>(seed), {}, kCpu, kCpu);
        fight.Advance(120.0);
        wins += fight.winner() == 1 ? 1 : 0;
    }
    return static_cast<double>(wins) / fights;
}

TEST(FightTest, TheSameSeedPlaysTheSameFight) {
    const auto a = MakeFighter("A", 300, 12.0f, 6.0f);
    const auto b = MakeFighter("B", 300, 11.0f, 5.0f);
    const Outcome first = Play(*a, *b, 7);
    EXPECT_EQ(Play(*a, *b, 7), first);
    EXPECT_GT(first.blows.size(), 10U);
    // One long step plays out exactly like many frames.
    const Outcome longStep = [&] {
        Fight fight(*a, *b, 7, {}, kCpu, kCpu);
        fight.Advance(1000.0);
        // The blow list stays empty because a single step shows only the last blow. That is why
        // the checks below compare fields one at a time instead of using ==, which would fail on
        // the list.
        return Outcome{fight.winner(), fight.life(1), fight.life(2), fight.elapsed(), {}};
    }();
    EXPECT_EQ(longStep.winner, first.winner);
    EXPECT_FLOAT_EQ(longStep.life1, first.life1);
    EXPECT_FLOAT_EQ(longStep.life2, first.life2);
    int differing = 0;
    // Ten seeds, 8 to 17, are tried and at least six must play out differently from seed 7, which
    // shows that the seed really steers the fight.
    for (std::uint32_t seed = 8; seed < 18; ++seed)
        differing += Play(*a, *b, seed) == first ? 0 : 1;
    EXPECT_GT(differing, 5);
}

TEST(FightTest, MoreDamageWinsMoreOftenOverManySeededFights) {
    const auto strong = MakeFighter("Strong", 400, 12.0f, 6.0f);
    const auto weak = MakeFighter("Weak", 400, 10.0f, 5.0f);
    const auto twin = MakeFighter("Twin", 400, 10.0f, 5.0f);
    constexpr int kFights = 1000;
    const double strongFirst = WinRateOfPlayer1(*strong, *weak, kFights);
    // Here the stronger fighter is player 2, so its rate is what player 1 did not win. Ties on the
    // clock count for player 2, hence the check from both sides: the advantage must come from the
    // damage and not from the seat.
    const double strongSecond = 1.0 - WinRateOfPlayer1(*weak, *strong, kFights);
    const double even = WinRateOfPlayer1(*weak, *twin, kFights);
    std::printf(
        "win rates over %d seeded fights: stronger as player 1 %.3f, as player 2 %.3f, "
        "equal fighters (player 1) %.3f\n",
        kFights, strongFirst, strongSecond, even);
    EXPECT_GT(strongFirst, 0.6);
    EXPECT_GT(strongSecond, 0.6);
    // The band is wide around one half because equal fighters still differ in seat and in the
    // rolls of each seed: of 1000 fights, player 1 must win more than 350 and fewer than 650.
    EXPECT_GT(even, 0.35);
    EXPECT_LT(even, 0.65);
}

TEST(FightTest, ABlockedBlowChipsThroughTheGuardLessTheDefendersToughness) {
    // A normal blow of 10 chips 2.5 through a guard of no toughness; every point of the
    // defender's toughness takes a hundredth off, up to toughestGuard. The striker's own block
    // damage (what its toughness upgrades lower) plays no part.
    struct Case {
        std::int32_t maxToughness;  // the defender's blocks deal 4: toughness is this - 4
        float strikerBlock;
        float chip;
    };
    // Toughness 20 gives 2.5 * (1 - 0.20) = 2.0, and a striker block of 0 leaves that unchanged.
    // The first case has toughness -4 and still chips 2.5, so a negative value does not add
    // damage. The last has 100, which would remove the whole chip, but the cap leaves 1.0, as if
    // it were 60.
    for (const Case c :
         {Case{0, 4.0f, 2.5f}, Case{24, 4.0f, 2.0f}, Case{24, 0.0f, 2.0f}, Case{104, 4.0f, 1.0f}}) {
        SCOPED_TRACE(c.maxToughness);
        const auto a = MakeFighter("A", 100, 10.0f, c.strikerBlock);
        const auto b = MakeFighter("B", 100, 10.0f, 4.0f);
        b->maxToughness = c.maxToughness;
        Fight fight(*a, *b, 1, Instant(), kHuman, kHuman);
        // The getter reports the plain difference, below zero and above the cap alike; the limits
        // apply only when a chip is worked out.
        EXPECT_FLOAT_EQ(fight.toughness(2), static_cast<float>(c.maxToughness) - 4.0f);
        EXPECT_TRUE(fight.Act(2, FightAction::Block));
        EXPECT_TRUE(fight.blocking(2));
        EXPECT_TRUE(fight.Act(1, FightAction::Attack));
        EXPECT_FLOAT_EQ(fight.life(2), 100.0f - c.chip);
        EXPECT_TRUE(fight.lastBlow().blocked);
        // The guard holds for blockSeconds (the striker recoils meanwhile), then drops.
        fight.Advance(fight.rules().blockSeconds);
        EXPECT_FALSE(fight.blocking(2));
        EXPECT_TRUE(fight.Act(1, FightAction::Attack));
        // With the guard down the full 10 is lost on top of the chip: with a chip of 2.0, life
        // goes from 98 to 88.
        EXPECT_FLOAT_EQ(fight.life(2), 90.0f - c.chip);
    }
}

TEST(FightTest, ToughnessShortensTheStaggerOfABlowTaken) {
    const auto a = MakeFighter("A", 1000);
    const FightRules r = Instant();
    for (const std::int32_t maxToughness : {0, 55}) {
        SCOPED_TRACE(maxToughness);
        const auto b = MakeFighter("B", 1000);
        b->maxToughness = maxToughness;  // toughness 0 (clamped) or 50
        Fight fight(*a, *b, 1, r, kHuman, kHuman);
        ASSERT_TRUE(fight.Act(1, FightAction::Attack));
        // Toughness 50 takes fifty hundredths off the stagger, which halves it; toughness 0 leaves
        // it whole.
        const double stagger = r.staggerSeconds * (maxToughness == 0 ? 1.0 : 0.5);
        // The end of the stagger is bracketed: 0.02 s before it the block is refused, and 0.01 s
        // after it the block is accepted. The margins leave room for time moving in whole ticks.
        fight.Advance(stagger - 0.02);
        EXPECT_FALSE(fight.Act(2, FightAction::Block));
        fight.Advance(0.03);
        EXPECT_TRUE(fight.Act(2, FightAction::Block));
    }
}

TEST(FightTest, HitStopFreezesTheFightForItsFrames) {
    const auto a = MakeFighter("A", 1000, 10.0f, 5.0f, 15);
    // Wind-ups and hit-stops keep their defaults here, since the freeze is what is measured.
    FightRules r;
    r.introSeconds = 0.0;
    struct Case {
        bool guard;
        bool special;
        double freeze;
    };
    for (const Case c : {Case{false, false, r.hitStop}, Case{false, true, r.heavyHitStop},
                         Case{true, false, r.blockedHitStop}}) {
        SCOPED_TRACE(c.freeze);
        Fight fight(*a, *a, 1, r, kHuman, kHuman);
        if (c.guard) {
            // The guard goes up before the blow is thrown and has to last through the wind-up,
            // otherwise the blow would land clean and freeze for another length.
            ASSERT_TRUE(fight.Act(2, FightAction::Block));
        }
        ASSERT_TRUE(fight.Act(1, c.special ? FightAction::Special : FightAction::Attack));
        while (fight.lastBlow().number == 0) fight.Advance(Fight::kTick);
        ASSERT_TRUE(fight.frozen());
        EXPECT_EQ(fight.lastBlow().heavy, c.special);
        // Dividing two decimal fractions can come out slightly under a whole number, and a plain
        // cast would then lose a tick, so the quotient is rounded.
        const auto ticks = static_cast<std::int64_t>(std::llround(c.freeze / Fight::kTick));
        EXPECT_EQ(fight.hitStopTicks(), ticks);
        const double elapsed = fight.elapsed();
        const double pose1 = fight.poseTime(1);
        const float x2 = fight.position(2);
        // Frozen: the clock, the poses and the places stand still, tick for tick...
        for (std::int64_t i = 0; i < ticks; ++i) {
            ASSERT_TRUE(fight.frozen()) << i;
            // Exact equality is intended: during the freeze these values must not be touched at
            // all, not merely change very little.
            EXPECT_EQ(fight.elapsed(), elapsed);
            EXPECT_EQ(fight.poseTime(1), pose1);
            EXPECT_EQ(fight.position(2), x2);
            fight.Advance(Fight::kTick);
        }
        // ...then the fight goes on.
        EXPECT_FALSE(fight.frozen());
        fight.Advance(Fight::kTick);
        EXPECT_GT(fight.elapsed(), elapsed);
    }
}

TEST(FightTest, HitsInARowCountAsACombo) {
    const auto a = MakeFighter("A", 1000);
    FightRules r = Instant();
    r.reach = 2000.0f;  // the knockback never takes the other out of reach
    Fight fight(*a, *a, 1, r, kHuman, kHuman);
    // Throws one blow and waits until the same player may strike again. The combo can still be
    // read after the wait because neither human fighter acts during it.
    auto strike = [&](int player) {
        EXPECT_TRUE(fight.Act(player, FightAction::Attack));
        fight.Advance(r.attackRecovery);
        return fight.lastBlow().combo;
    };
    EXPECT_EQ(strike(1), 1);
    EXPECT_EQ(strike(1), 2);
    EXPECT_EQ(strike(1), 3);
    // A blow on the guard ends the run (and counts nothing)...
    ASSERT_TRUE(fight.Act(2, FightAction::Block));
    EXPECT_EQ(strike(1), 0);
    // Both the striker's recoil and the rest of the guard must run out, or the next blow would be
    // refused or blocked instead of starting a new run.
    fight.Advance(r.blockedRecoil + r.blockSeconds);
    EXPECT_EQ(strike(1), 1);
    // ...and so does a hit taken, or a pause longer than kComboSeconds.
    EXPECT_EQ(strike(2), 1);
    EXPECT_EQ(strike(1), 1);
    // The recovery already waited inside strike() comes on top, which makes the pause longer than
    // kComboSeconds rather than equal to it.
    fight.Advance(Fight::kComboSeconds);
    EXPECT_EQ(strike(1), 1);
}

TEST(FightTest, FightersNeverOverlap) {
    const auto a = MakeFighter("A", 2000, 12.0f, 6.0f);
    const auto b = MakeFighter("B", 2000, 11.0f, 5.0f);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        FightRules r;
        // Seeds 1 to 20 cycle through difficulties 1, 2, 0 and so on, so all three are covered.
        r.difficulty = static_cast<int>(seed % 3);
        Fight fight(*a, *b, seed, r, kCpu, kCpu);
        while (!fight.over()) {
            // The limits are read from the fight's own rules because a Fight may replace values it
            // cannot use. The small tolerance absorbs float rounding in the positions.
            ASSERT_GE(fight.gap(), fight.rules().closestGap - 1e-3f) << "seed " << seed;
            // Player 1 stands on the left, so checking its left limit and player 2's right limit,
            // together with the gap, keeps both fighters on the stage.
            ASSERT_GE(fight.position(1), fight.rules().stageLeft);
            ASSERT_LE(fight.position(2), fight.rules().stageRight);
            // Player 1 keeps walking in, as a player holding the button would.
            fight.Act(1, FightAction::StepForward);
            fight.Advance(Fight::kTick);
        }
    }
}

TEST(FightTest, TheComputerTelegraphsItsBlows) {
    // Every blow of the computer winds up long enough for a person to see it coming, and
    // shows it while it does.
    const auto a = MakeFighter("A", 3000);
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        FightRules r;
        r.difficulty = difficulty;
        // Without the round clock the fight can run long enough to collect up to 30 blows; the
        // loop's limit of 200 seconds bounds it instead. Player 1 never acts, so none of the
        // wind-ups is cut short by a hit.
        r.timed = false;
        Fight fight(*a, *a, 9, r, kHuman, kCpu);
        double shortest = 1e9;
        double windup = -1.0;
        float share = 0.0f;
        int blows = 0;
        while (!fight.over() && blows < 30 && fight.elapsed() < 200.0) {
            // `windup` is negative between blows. The first tick seen winding up sets it to zero,
            // each such tick adds kTick, and the first tick without a wind-up closes the
            // measurement and resets it.
            if (fight.windingUp(2)) {
                if (windup < 0.0) windup = 0.0;
                windup += Fight::kTick;
                // Within one wind-up the share may only grow or stay; it is reset afterwards so
                // that the next blow can start low again.
                EXPECT_GE(fight.windupShare(2), share);
                share = fight.windupShare(2);
            } else if (windup >= 0.0) {
                shortest = std::min(shortest, windup);
                windup = -1.0;
                share = 0.0f;
                ++blows;
            }
            fight.Advance(Fight::kTick);
        }
        // This guards the check below: with no blows measured, `shortest` would still be 1e9 and
        // pass.
        EXPECT_GE(blows, 10);
        EXPECT_GE(shortest, 0.33);
    }
}

TEST(FightTest, RecoveryAndSpecialCooldownRefuseEarlyBlows) {
    const auto a = MakeFighter("A", 100, 10.0f, 4.0f);
    Fight fight(*a, *a, 1, Instant(), kHuman, kHuman);
    const FightRules& r = fight.rules();
    ASSERT_TRUE(fight.Act(1, FightAction::Special));
    EXPECT_TRUE(fight.lastBlow().special);
    fight.Advance(r.attackRecovery - 0.01);
    EXPECT_FALSE(fight.Act(1, FightAction::Attack));
    fight.Advance(0.01);
    EXPECT_FALSE(fight.specialReady(1));
    EXPECT_FALSE(fight.Act(1, FightAction::Special));
    // The earlier waits add up to attackRecovery, so this one brings the time since the special to
    // specialCooldown - 0.01. The cooldown counts from the throw, not from the end of the
    // recovery.
    fight.Advance(r.specialCooldown - r.attackRecovery - 0.01);
    EXPECT_FALSE(fight.Act(1, FightAction::Special));
    fight.Advance(0.01);
    EXPECT_TRUE(fight.specialReady(1));
    EXPECT_TRUE(fight.Act(1, FightAction::Special));
    // Players are numbered 1 and 2; another number is refused, not mapped to one of them.
    EXPECT_FALSE(fight.Act(3, FightAction::Attack));
}

TEST(FightTest, TheRoundClockDecidesByLifeLeftAndPlayerTwoWinsATie) {
    const auto a = MakeFighter("A", 100, 10.0f, 4.0f);
    {
        Fight fight(*a, *a, 1, Instant(), kHuman, kHuman);
        fight.Advance(fight.rules().roundSeconds - 0.01);
        EXPECT_FALSE(fight.over());
        fight.Advance(0.01);
        EXPECT_TRUE(fight.over());
        EXPECT_FALSE(fight.knockOut());
        // Both still have their full 100 life, so the tie goes to player 2.
        EXPECT_EQ(fight.winner(), 2);
    }
    {
        Fight fight(*a, *a, 1, Instant(), kHuman, kHuman);
        fight.Act(1, FightAction::Attack);
        fight.Advance(100.0);
        // Player 2 is down to 90 against 100, so life decides this time, and a finished round
        // accepts no more moves.
        EXPECT_EQ(fight.winner(), 1);
        EXPECT_FALSE(fight.Act(1, FightAction::Attack));
    }
}

TEST(FightTest, AKnockOutEndsTheRound) {
    const auto a = MakeFighter("A", 100, 60.0f, 30.0f);
    Fight fight(*a, *a, 1, Instant(), kHuman, kHuman);
    fight.Act(1, FightAction::Attack);
    fight.Advance(1.0);
    // The second blow of 60 meets 40 life. It lands inside Act, so the round is over without
    // another Advance, and life stops at 0 instead of going to -20.
    fight.Act(1, FightAction::Attack);
    EXPECT_TRUE(fight.over());
    EXPECT_TRUE(fight.knockOut());
    EXPECT_EQ(fight.winner(), 1);
    EXPECT_EQ(fight.life(2), 0.0f);
}

// A fighter whose moves deal 1, 2, 3, ... and whose last special throws a projectile of 40.
std::shared_ptr<FighterDefinition> Counting() {
    auto f = MakeFighter("Counting", 1000, 0.0f, 0.0f, 8);
    auto& moves = f->moveSets[0].attackMoves;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // The damage is the move's index plus one, so a test can tell from the damage alone which
        // move was used.
        moves[i].hits[0].hitDamage = static_cast<float>(i + 1);
        moves[i].hits[0].blockDamage = 0.5f;
    }
    // With its hits removed, the last move can do damage only through its projectile.
    moves.back().hits.clear();
    Projectile p;
    p.hitDamage = 40.0f;
    p.blockDamage = 4.0f;
    moves.back().projectiles.push_back(p);
    return f;
}

TEST(FightTest, AttacksGoThroughTheMovesInTurn) {
    const auto a = Counting();
    const auto target = MakeFighter("target", 10000);
    FightRules r = Instant();
    // Without knockback the target stays in reach for the whole series of blows.
    r.knockback = 0.0f;
    Fight fight(*a, *target, 1, r, kHuman, kHuman);
    std::vector<float> normals;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(fight.Act(1, FightAction::Attack));
        normals.push_back(fight.lastBlow().damage);
        fight.Advance(r.attackRecovery);
    }
    // Eight moves: five normal ones, then three specials.
    EXPECT_EQ(normals, (std::vector<float>{1, 2, 3, 4, 5, 1}));
    std::vector<int> specials;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(fight.Act(1, FightAction::Special));
        // The move's index is recorded instead of its damage because the third special is a
        // projectile, whose damage would come only once it arrives.
        specials.push_back(fight.currentMove(1));
        fight.Advance(r.specialCooldown + 1.0);
    }
    EXPECT_EQ(specials, (std::vector<int>{5, 6, 7}));
}

TEST(FightTest, BlowsLandOnlyWithinReach) {
    const auto a = MakeFighter("A", 1000);
    FightRules r = Instant();
    Fight fight(*a, *a, 1, r, kHuman, kHuman);
    EXPECT_FLOAT_EQ(fight.gap(), r.startGap);
    ASSERT_TRUE(fight.inReach());
    ASSERT_TRUE(fight.Act(2, FightAction::StepBack));
    fight.Advance(r.stepSeconds);
    EXPECT_FLOAT_EQ(fight.gap(), r.startGap + r.stepDistance);
    EXPECT_FALSE(fight.inReach());
    ASSERT_TRUE(fight.Act(1, FightAction::Attack));
    // A miss still counts as the last blow and still costs the striker its recovery; only the
    // damage is left out.
    EXPECT_TRUE(fight.lastBlow().missed);
    EXPECT_EQ(fight.life(2), 1000.0f);
    fight.Advance(r.attackRecovery);
    ASSERT_TRUE(fight.Act(1, FightAction::StepForward));
    fight.Advance(r.stepSeconds);
    ASSERT_TRUE(fight.Act(1, FightAction::Attack));
    EXPECT_FALSE(fight.lastBlow().missed);
    EXPECT_FLOAT_EQ(fight.life(2), 990.0f);
    // Stepping in stops short of walking through the other fighter.
    for (int i = 0; i < 10; ++i) {
        // Each pass first waits, which plays out the step begun in the pass before. Once the
        // fighters are at closestGap, further steps change nothing.
        fight.Advance(r.attackRecovery);
        fight.Act(1, FightAction::StepForward);
    }
    EXPECT_FLOAT_EQ(fight.gap(), r.closestGap);
}

TEST(FightTest, KnockbackPushesTheOtherFighterAndTheStageHoldsIt) {
    const auto a = MakeFighter("A", 100000);
    FightRules r = Instant();
    Fight fight(*a, *a, 1, r, kHuman, kHuman);
    const float start = fight.position(2);
    ASSERT_TRUE(fight.Act(1, FightAction::Attack));
    // The push is applied in full when the blow lands, before any time passes.
    EXPECT_FLOAT_EQ(fight.position(2), start + r.knockback);
    EXPECT_EQ(fight.pose(2), FighterPose::Hit);
    fight.Advance(r.attackRecovery);
    ASSERT_TRUE(fight.Act(2, FightAction::Block));
    ASSERT_TRUE(fight.Act(1, FightAction::Attack));
    EXPECT_TRUE(fight.lastBlow().blocked);
    EXPECT_FLOAT_EQ(fight.position(2), start + r.knockback + r.blockedKnockback);
    // Against the edge of the stage the blows push no further.
    for (int i = 0; i < 400; ++i) {
        fight.Advance(r.attackRecovery);
        // Knockback can push player 2 out of reach, so player 1 follows. The comma keeps both the
        // step and its wait under the if.
        if (!fight.inReach()) fight.Act(1, FightAction::StepForward), fight.Advance(r.stepSeconds);
        fight.Act(1, FightAction::Attack);
    }
    EXPECT_FLOAT_EQ(fight.position(2), r.stageRight);
}

TEST(FightTest, AHitInterruptsTheOtherFightersWindUp) {
    const auto a = MakeFighter("A", 1000);
    FightRules r = Instant();
    r.attackWindup = 0.3;
    Fight fight(*a, *a, 1, r, kHuman, kHuman);
    // Player 1 throws first: its blow lands while player 2's is still winding up.
    ASSERT_TRUE(fight.Act(1, FightAction::Attack));
    fight.Advance(0.1);
    // Player 2 starts at 0.1 s and would land at 0.4 s, but player 1's blow lands at 0.3 s. The
    // full second that follows would be enough for a wind-up that survived, so blow number 1
    // proves it was dropped.
    ASSERT_TRUE(fight.Act(2, FightAction::Attack));
    fight.Advance(1.0);
    EXPECT_EQ(fight.lastBlow().attacker, 1);
    EXPECT_EQ(fight.lastBlow().number, 1U);
    EXPECT_EQ(fight.life(1), 1000.0f);
    EXPECT_FLOAT_EQ(fight.life(2), 990.0f);
}

TEST(FightTest, AProjectileTravelsAndCanBeBlocked) {
    const auto a = Counting();
    const auto target = MakeFighter("target", 1000);
    const FightRules r = Instant();
    for (const bool guard : {false, true}) {
        SCOPED_TRACE(guard ? "blocked" : "landing");
        Fight fight(*a, *target, 1, r, kHuman, kHuman);
        for (int i = 0; i < 2; ++i) {  // the first two specials are melee moves
            ASSERT_TRUE(fight.Act(1, FightAction::Special));
            fight.Advance(r.specialCooldown);
        }
        // Stepping back gives the projectile some distance to cover, so that it can be seen in
        // flight before it lands.
        ASSERT_TRUE(fight.Act(2, FightAction::StepBack));
        fight.Advance(r.stepSeconds);
        const float life = fight.life(2);
        ASSERT_TRUE(fight.Act(1, FightAction::Special));
        // An owner of 0 marks a free slot, so 1 here means player 1's shot is flying; the slot
        // must be free again once it has landed.
        ASSERT_EQ(fight.shots()[0].owner, 1);
        fight.Advance(0.1);
        EXPECT_EQ(fight.life(2), life) << "still in flight";
        EXPECT_GT(fight.shots()[0].x, fight.position(1));
        if (guard) {
            // The guard is raised with the shot already in flight: what counts is whether it is up
            // when the projectile arrives, not when it was thrown.
            ASSERT_TRUE(fight.Act(2, FightAction::Block));
        }
        fight.Advance(1.0);
        EXPECT_EQ(fight.shots()[0].owner, 0);
        EXPECT_TRUE(fight.lastBlow().projectile);
        EXPECT_EQ(fight.lastBlow().blocked, guard);
        // Against the guard a special chips its share of the damage.
        EXPECT_FLOAT_EQ(fight.life(2), life - (guard ? 40.0f * r.specialChipShare : 40.0f));
    }
}

TEST(FightTest, NobodyActsBeforeTheOpeningIsOver) {
    const auto a = MakeFighter("A", 300);
    FightRules r;
    r.introSeconds = 2.0;
    Fight fight(*a, *a, 3, r, kCpu, kHuman);
    EXPECT_TRUE(fight.opening());
    EXPECT_FALSE(fight.Act(2, FightAction::Attack));
    EXPECT_FALSE(fight.Act(2, FightAction::Block));
    EXPECT_FALSE(fight.specialReady(2));
    // Just before the opening ends, the computer too must have done nothing: no blow has been
    // struck and player 1 still stands idle.
    fight.Advance(1.99);
    EXPECT_EQ(fight.lastBlow().number, 0U);
    EXPECT_EQ(fight.pose(1), FighterPose::Idle);
    EXPECT_EQ(fight.timeLeft(), r.roundSeconds);  // the clock waits too
    fight.Advance(0.01);
    EXPECT_FALSE(fight.opening());
    EXPECT_TRUE(fight.Act(2, FightAction::Attack));
}

TEST(FightTest, ATrainingComputerOnlyBlocksOrStands) {
    const auto a = MakeFighter("A", 300);
    FightRules r;  // with wind-ups, so that the guard can come up in time
    r.introSeconds = 0.0;
    r.timed = false;
    r.computerAttacks = false;
    Fight fight(*a, *a, 3, r, kHuman, kCpu);
    bool guarded = false;
    for (int i = 0; i < 200; ++i) {
        fight.Act(1, FightAction::Attack);
        // With a wind-up the new blow has not landed yet, so this reads the result of an earlier
        // pass. One blocked blow in the whole run is enough.
        guarded = guarded || fight.lastBlow().blocked;
        fight.Advance(r.attackRecovery);
        if (!fight.inReach()) fight.Act(1, FightAction::StepForward);
        fight.Advance(1.0);
        EXPECT_NE(fight.lastBlow().attacker, 2);
    }
    EXPECT_TRUE(guarded);
    EXPECT_EQ(fight.life(1), 300.0f);
    EXPECT_EQ(fight.position(2), r.stageRight - 0.0f) << "pushed back, never stepping";
}

TEST(FightTest, WithoutTheClockTheRoundWaitsForAKnockOut) {
    const auto a = MakeFighter("A", 100);
    FightRules r = Instant();
    r.timed = false;
    Fight fight(*a, *a, 1, r, kHuman, kHuman);
    fight.Advance(3600.0);
    // An endless step must still return, and it must not decide a round that has no clock.
    fight.Advance(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(fight.over());
}

TEST(FightTest, OddRecordsFightWithDefinedDamage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::shared_ptr<FighterDefinition> attacker;
        float expectedDamage;
    };
    auto noMoveSets = MakeFighter("none");
    noMoveSets->moveSets.clear();
    auto projectileOnly = MakeFighter("projectile", 100, 0.0f, 0.0f, 5);
    for (AttackMove& m : projectileOnly->moveSets[0].attackMoves) {
        m.hits.clear();
        Projectile p;
        p.hitDamage = 7.0f;
        m.projectiles.push_back(p);
    }
    // Damage that is not a number or is negative counts as 0. Eight moves split into five normal
    // ones and three specials, so a fighter with only three has no normal move left and borrows
    // the specials.
    const Case cases[] = {
        {"not-a-number damage", MakeFighter("nan", 100, nan, nan), 0.0f},
        {"negative damage", MakeFighter("neg", 100, -5.0f, -5.0f), 0.0f},
        {"three moves: the normal attack uses the specials",
         MakeFighter("short", 100, 9.0f, 3.0f, 3), 9.0f},
        {"no move set", noMoveSets, 0.0f},
        {"moves without hits use their projectile", projectileOnly, 7.0f},
    };
    const auto target = MakeFighter("target", 100);
    for (const Case& c : cases) {
        Fight fight(*c.attacker, *target, 1, Instant(), kHuman, kHuman);
        EXPECT_TRUE(fight.Act(1, FightAction::Attack)) << c.what;
        fight.Advance(1.0);  // a projectile's flight
        // A not-a-number value equals nothing, so this check would also fail if one had leaked
        // into the life.
        EXPECT_FLOAT_EQ(fight.life(2), 100.0f - c.expectedDamage) << c.what;
    }
    // A fighter without moves has no special attack at all.
    Fight fight(*noMoveSets, *target, 1, Instant(), kHuman, kHuman);
    EXPECT_FALSE(fight.specialReady(1));
    EXPECT_FALSE(fight.Act(1, FightAction::Special));
    // Steps that are not a number or run backwards are ignored, and the clock stays at exactly 0.
    fight.Advance(std::numeric_limits<double>::quiet_NaN());
    fight.Advance(-5.0);
    EXPECT_EQ(fight.elapsed(), 0.0);
}

TEST(FightTest, NoLifeAtTheStartLosesAtOnce) {
    const auto dead = MakeFighter("dead", -20);
    const auto alive = MakeFighter("alive", 100);
    // The winner is known straight after construction, without any Advance. A life of -20 reads as
    // 0, and when both start without life player 2 wins, as in a tie on the clock.
    EXPECT_EQ(Fight(*dead, *alive, 1).winner(), 2);
    EXPECT_EQ(Fight(*alive, *dead, 1).winner(), 1);
    EXPECT_EQ(Fight(*dead, *dead, 1).winner(), 2);
    EXPECT_EQ(Fight(*dead, *alive, 1).life(1), 0.0f);
}

TEST(FightTest, RulesThatMakeNoSenseFallBackToWorkingOnes) {
    const auto a = MakeFighter("A");
    FightRules rules;
    rules.computerInterval = 0.0;  // would never let time pass
    rules.roundSeconds = std::numeric_limits<double>::infinity();
    Fight fight(*a, *a, 1, rules, kCpu, kCpu);
    // Had the endless round been kept, or the zero interval stopped time, this step would not
    // finish the fight.
    fight.Advance(1000.0);
    EXPECT_TRUE(fight.over());
    EXPECT_GT(fight.rules().computerInterval, 0.0);
    EXPECT_EQ(fight.rules().roundSeconds, FightRules{}.roundSeconds);
}

}  // namespace
}  // namespace fd

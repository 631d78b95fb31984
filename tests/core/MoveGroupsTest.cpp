/*
 * Checks which attack moves count as normal or special, how upgrade offsets change the damage of
 * those groups, and how gained experience turns into a level. The fighters are built in memory
 * with damage values that reveal their kind and index, so a change in the wrong place is noticed.
 * The grouping table fixes which slots belong to which group, and the offset tests rely on the
 * same groups for fighters with 15 moves. The experience tests need no moves and set just the
 * progression fields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/MoveGroups.h"
#include "platform/engine/Ui.h"

namespace fd {
namespace {

// A fighter with `moves` attack moves, each with one hit and one projectile whose values
// tell them apart: hit i deals 100 + i (block 50 + i), projectile i deals 200 + i (block
// 150 + i).
FighterDefinition MakeFighter(const std::string& name, std::size_t moves) {
    FighterDefinition f;
    f.characterName = name;
    MoveSet set;
    for (std::size_t i = 0; i < moves; ++i) {
        AttackMove m;
        m.name = "move" + std::to_string(i);
        const float fi = static_cast<float>(i);
        // The inner braces fill the damage part that hits and projectiles have in common. Move 14,
        // for example, gets a hit of 114 with block 64 and a projectile of 214 with block 164.
        m.hits.push_back({{100.0f + fi, 50.0f + fi}});
        m.projectiles.push_back({{200.0f + fi, 150.0f + fi}});
        set.attackMoves.push_back(m);
    }
    f.moveSets.push_back(set);
    return f;
}

// Records the indices in visiting order, so comparing the list also catches a wrong order or a
// move visited twice.
std::vector<std::size_t> NormalMoves(const FighterDefinition& f) {
    std::vector<std::size_t> out;
    ForEachNormalAttackHit(f, [&](std::size_t move, const Hit&) { out.push_back(move); });
    return out;
}

// Keeps index and blow kind together, because one move can take part with its hit and its
// projectile, as move 13 of Vodidav does with 16 moves.
std::vector<MoveSlot> SpecialSlots(const FighterDefinition& f) {
    std::vector<MoveSlot> out;
    ForEachSpecialAttack(f, [&](MoveSlot slot, const Damage&) { out.push_back(slot); });
    return out;
}

constexpr BlowKind H = BlowKind::Hit;
constexpr BlowKind P = BlowKind::Projectile;

struct GroupCase {
    const char* name;
    std::size_t moves;
    std::size_t normalCount;  // normal attacks are always moves 0 .. normalCount-1
    std::vector<MoveSlot> special;
};

TEST(MoveGroupsTest, GroupsFollowTheMoveCountAndTheName) {
    // Normal attacks are all but the last three moves, and none below four. Special slots start at
    // fixed indices: for most names, hits from 12 up to the second-last move and the last move's
    // projectile; for Vodidav, hits from 12 up to the third-last and projectiles from 13 on. The
    // groups need not meet neatly: with 14 moves, move 11 is in neither, and with 16, move 12 is
    // in both.
    const GroupCase cases[] = {
        {"Zahak", 15, 12, {{12, H}, {13, H}, {14, P}}},
        {"Vodidav", 15, 12, {{12, H}, {13, P}, {14, P}}},
        {"vodidav", 15, 12, {{12, H}, {13, H}, {14, P}}},  // names compare case-sensitively
        {"Vodidav ", 15, 12, {{12, H}, {13, H}, {14, P}}},
        {"Zahak", 14, 11, {{12, H}, {13, P}}},
        {"Vodidav", 14, 11, {{13, P}}},
        {"Zahak", 13, 10, {{12, P}}},
        {"Vodidav", 13, 10, {}},
        {"Zahak", 16, 13, {{12, H}, {13, H}, {14, H}, {15, P}}},
        {"Vodidav", 16, 13, {{12, H}, {13, H}, {13, P}, {14, P}, {15, P}}},
        {"Zahak", 12, 9, {}},
        {"Vodidav", 12, 9, {}},
        {"Zahak", 4, 1, {}},
        {"Zahak", 3, 0, {}},
        {"Zahak", 1, 0, {}},
        {"Zahak", 0, 0, {}},
    };
    for (const GroupCase& c : cases) {
        const FighterDefinition f = MakeFighter(c.name, c.moves);
        std::vector<std::size_t> normal;
        for (std::size_t i = 0; i < c.normalCount; ++i) normal.push_back(i);
        EXPECT_EQ(NormalMoves(f), normal) << c.name << " L=" << c.moves;
        EXPECT_EQ(SpecialSlots(f), c.special) << c.name << " L=" << c.moves;
    }
}

TEST(MoveGroupsTest, NoMoveSetMeansEmptyGroups) {
    FighterDefinition f;
    f.characterName = "Zahak";
    EXPECT_EQ(AttackMoveCount(f), 0u);
    EXPECT_TRUE(NormalMoves(f).empty());
    EXPECT_TRUE(SpecialSlots(f).empty());
    // These three calls have no assertion of their own; an exception from one of them would fail
    // the test.
    ApplyAttackOffset(f, 3);
    ApplySpecialAttackOffset(f, 3);
    ApplyToughnessOffset(f, 3);
    EXPECT_NO_THROW(CheckMoveGroups(f));
}

// Each offset moves exactly its own values: every other damage value keeps its stock value.
TEST(MoveGroupsTest, OffsetsMoveOnlyTheirOwnValues) {
    struct Case {
        const char* label;
        const char* name;
        // A plain function pointer, so the three offset functions can share one loop. The lambdas
        // in the table capture nothing and therefore convert to pointers as well.
        void (*apply)(FighterDefinition&, std::int32_t);
        // Expected change of hit i / projectile i for an offset of 4.
        float (*hitDelta)(std::size_t move, bool blockValue);
        float (*projectileDelta)(std::size_t move, bool blockValue);
    };
    // Toughness has the opposite sign: an offset of 4 lowers the block damage, so move 0 goes from
    // 50 to 46. Attack and special offsets raise hitDamage and leave blockDamage alone.
    const Case cases[] = {
        {"attack", "Zahak", ApplyAttackOffset,
         [](std::size_t m, bool block) { return !block && m <= 11 ? 4.0f : 0.0f; },
         [](std::size_t, bool) { return 0.0f; }},
        {"toughness", "Zahak", ApplyToughnessOffset,
         [](std::size_t m, bool block) { return block && m <= 11 ? -4.0f : 0.0f; },
         [](std::size_t, bool) { return 0.0f; }},
        {"special", "Zahak", ApplySpecialAttackOffset,
         [](std::size_t m, bool block) { return !block && (m == 12 || m == 13) ? 4.0f : 0.0f; },
         [](std::size_t m, bool block) { return !block && m == 14 ? 4.0f : 0.0f; }},
        {"special of Vodidav", "Vodidav", ApplySpecialAttackOffset,
         [](std::size_t m, bool block) { return !block && m == 12 ? 4.0f : 0.0f; },
         [](std::size_t m, bool block) { return !block && (m == 13 || m == 14) ? 4.0f : 0.0f; }},
    };
    for (const Case& c : cases) {
        FighterDefinition f = MakeFighter(c.name, 15);
        // Copied before the offset is applied, to give the values for comparison. Exact equality
        // works because small whole numbers have no rounding error in a float.
        const FighterDefinition stock = f;
        c.apply(f, 4);
        const auto& moves = f.moveSets[0].attackMoves;
        const auto& was = stock.moveSets[0].attackMoves;
        for (std::size_t m = 0; m < 15; ++m) {
            EXPECT_EQ(moves[m].hits[0].hitDamage, was[m].hits[0].hitDamage + c.hitDelta(m, false))
                << c.label << " move " << m;
            EXPECT_EQ(moves[m].hits[0].blockDamage,
                      was[m].hits[0].blockDamage + c.hitDelta(m, true))
                << c.label << " move " << m;
            EXPECT_EQ(moves[m].projectiles[0].hitDamage,
                      was[m].projectiles[0].hitDamage + c.projectileDelta(m, false))
                << c.label << " move " << m;
            EXPECT_EQ(moves[m].projectiles[0].blockDamage,
                      was[m].projectiles[0].blockDamage + c.projectileDelta(m, true))
                << c.label << " move " << m;
        }
    }
}

TEST(MoveGroupsTest, OnlyTheFirstHitAndProjectileAndMoveSetAreTouched) {
    FighterDefinition f = MakeFighter("Zahak", 15);
    for (auto& m : f.moveSets[0].attackMoves) {
        m.hits.push_back({{1.0f, 1.0f}});
        m.projectiles.push_back({{1.0f, 1.0f}});
    }
    // The second set is copied before any offset is applied, so its blows must still read 100 and
    // 214 at the end, while the first set has moved by 9.
    f.moveSets.push_back(f.moveSets[0]);
    ApplyAttackOffset(f, 9);
    ApplySpecialAttackOffset(f, 9);
    ApplyToughnessOffset(f, 9);
    for (const auto& m : f.moveSets[0].attackMoves) {
        EXPECT_EQ(m.hits[1].hitDamage, 1.0f);
        EXPECT_EQ(m.projectiles[1].hitDamage, 1.0f);
    }
    EXPECT_EQ(f.moveSets[1].attackMoves[0].hits[0].hitDamage, 100.0f);
    EXPECT_EQ(f.moveSets[1].attackMoves[14].projectiles[0].hitDamage, 214.0f);
}

TEST(MoveGroupsTest, NegativeOffsetsAndTheFullInt32RangeAreDefined) {
    FighterDefinition f = MakeFighter("Zahak", 15);
    ApplyAttackOffset(f, -2);
    EXPECT_EQ(f.moveSets[0].attackMoves[0].hits[0].hitDamage, 98.0f);
    // Negating the smallest int32 does not fit in an int32, so the offset has to be widened before
    // its sign changes. The exact result, 50 + 2147483648, rounds to 2147483648 because floats of
    // that size are 256 apart.
    ApplyToughnessOffset(f, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(f.moveSets[0].attackMoves[0].hits[0].blockDamage, 2147483648.0f);
}

// The offset functions must check the whole group before writing. In the first case the fault is
// in move 14, the last special blow, so a version that checked while writing would already have
// changed moves 12 and 13.
TEST(MoveGroupsTest, AMoveWithoutItsBlowThrowsBeforeAnythingChanges) {
    struct Case {
        const char* name;
        std::size_t move;
        bool dropHit;  // else drop the projectile
        void (*apply)(FighterDefinition&, std::int32_t);
        const char* message;
    };
    const Case cases[] = {
        {"Zahak", 14, false, ApplySpecialAttackOffset,
         "fighter \"Zahak\": special attack move 14 (\"move14\") has no projectile"},
        {"Vodidav", 13, false, ApplySpecialAttackOffset,
         "fighter \"Vodidav\": special attack move 13 (\"move13\") has no projectile"},
        {"Zahak", 13, true, ApplySpecialAttackOffset,
         "fighter \"Zahak\": special attack move 13 (\"move13\") has no hit"},
        {"Tania", 11, true, ApplyAttackOffset,
         "fighter \"Tania\": normal attack move 11 (\"move11\") has no hit"},
        {"Tania", 0, true, ApplyToughnessOffset,
         "fighter \"Tania\": normal attack move 0 (\"move0\") has no hit"},
    };
    for (const Case& c : cases) {
        FighterDefinition f = MakeFighter(c.name, 15);
        auto& move = f.moveSets[0].attackMoves[c.move];
        if (c.dropHit) {
            move.hits.clear();
        } else {
            move.projectiles.clear();
        }
        const FighterDefinition before = f;
        try {
            c.apply(f, 5);
            ADD_FAILURE() << "expected MoveLayoutError: " << c.message;
        } catch (const MoveLayoutError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // CheckMoveGroups covers both groups, so it must reject the fighter whichever offset
        // function was tried.
        EXPECT_THROW(CheckMoveGroups(f), MoveLayoutError) << c.message;
        for (std::size_t m = 0; m < 15; ++m) {
            const auto& now = f.moveSets[0].attackMoves[m];
            const auto& was = before.moveSets[0].attackMoves[m];
            // The dropped list is empty, so there is no first element to compare for that move.
            if (!now.hits.empty()) {
                EXPECT_EQ(now.hits[0].hitDamage, was.hits[0].hitDamage);
                EXPECT_EQ(now.hits[0].blockDamage, was.hits[0].blockDamage);
            }
            if (!now.projectiles.empty()) {
                EXPECT_EQ(now.projectiles[0].hitDamage, was.projectiles[0].hitDamage);
            }
        }
    }
}

TEST(MoveGroupsTest, BlowsOutsideEveryGroupMayBeMissing) {
    FighterDefinition f = MakeFighter("Zahak", 15);
    // Leaves exactly what a fighter of this name needs with 15 moves: hits on moves 0 to 13 and a
    // projectile on move 14.
    for (std::size_t m = 0; m < 14; ++m) f.moveSets[0].attackMoves[m].projectiles.clear();
    f.moveSets[0].attackMoves[14].hits.clear();
    EXPECT_NO_THROW(CheckMoveGroups(f));
    EXPECT_NO_THROW(ApplySpecialAttackOffset(f, 1));
}

TEST(ExperienceTest, BarIsTheRatioAndFullPastAZeroThreshold) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float xp, next, bar, slider;
    };
    // The bar is the plain ratio and may exceed 1, as 450/400 gives 1.125; the slider clamps it to
    // 0..1. A zero threshold gives plus or minus infinity, but 0/0 has to be caught and return 0,
    // since the division would yield NaN.
    const Case cases[] = {{50, 200, 0.25f, 0.25f}, {0, 200, 0.0f, 0.0f}, {450, 400, 1.125f, 1.0f},
                          {10, 0, inf, 1.0f},      {0, 0, 0.0f, 0.0f},   {-10, 0, -inf, 0.0f}};
    for (const Case& c : cases) {
        FighterDefinition f;
        f.currentXP = c.xp;
        f.XPForNextLevel = c.next;
        EXPECT_EQ(ExperienceBar(f), c.bar) << c.xp << "/" << c.next;
        Slider slider;
        slider.SetValue(ExperienceBar(f));
        EXPECT_EQ(slider.value(), c.slider) << c.xp << "/" << c.next;
    }
}

TEST(ExperienceTest, LevelUpRuleAppliesAtMostOncePerGain) {
    struct Case {
        const char* label;
        float xp, next;
        std::int32_t level, maxLevel;
        float gain;
        bool up;
        float xpAfter, nextAfter;
        std::int32_t levelAfter;
    };
    // The gain is added first. If the total reaches the threshold and the level is below the
    // maximum, the threshold is subtracted and doubled and the level rises by one. With 900 + 100
    // against 200, that leaves 800 and a new threshold of 400, yet no second level follows. At the
    // top level the experience keeps growing past the threshold.
    const Case cases[] = {
        {"just short", 175, 200, 1, 10, 24.0f, false, 199, 200, 1},
        {"exactly the threshold", 175, 200, 1, 10, 25.0f, true, 0, 400, 2},
        {"surplus carries over", 190, 200, 1, 10, 25.0f, true, 15, 400, 2},
        {"one level per gain", 900, 200, 1, 10, 100.0f, true, 800, 400, 2},
        {"at the top level", 350, 400, 10, 10, 100.0f, false, 450, 400, 10},
        {"last level left", 350, 400, 9, 10, 100.0f, true, 50, 800, 10},
        {"zero threshold", 0, 0, 1, 10, 0.0f, true, 0, 0, 2},
    };
    for (const Case& c : cases) {
        FighterDefinition f;
        f.currentXP = c.xp;
        f.XPForNextLevel = c.next;
        f.currentLevel = c.level;
        f.maxLevel = c.maxLevel;
        // This call changes the fighter, so it must come before the checks of the resulting
        // fields.
        EXPECT_EQ(GainExperience(f, c.gain), c.up) << c.label;
        EXPECT_EQ(f.currentXP, c.xpAfter) << c.label;
        EXPECT_EQ(f.XPForNextLevel, c.nextAfter) << c.label;
        EXPECT_EQ(f.currentLevel, c.levelAfter) << c.label;
    }
}

TEST(ExperienceTest, EightGainsOfTwentyFiveReachTheFirstThreshold) {
    FighterDefinition f;
    f.XPForNextLevel = 200;
    f.currentLevel = 1;
    f.maxLevel = 10;
    // Seven gains reach 175, still short of 200; the eighth lands exactly on the threshold, which
    // counts as reached and leaves nothing over.
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(GainExperience(f, 25.0f)) << i;
    EXPECT_TRUE(GainExperience(f, 25.0f));
    EXPECT_EQ(f.currentXP, 0.0f);
    EXPECT_EQ(f.XPForNextLevel, 400.0f);
    EXPECT_EQ(f.currentLevel, 2);
}

}  // namespace
}  // namespace fd

/*
 * Checks the numbers a fighter's card displays: attack, special attack, toughness and the overall
 * rating, plus the fuse numeral and the parser that reads a displayed figure back. Most cases take
 * a stock fighter, overwrite the damage of chosen blows and compare the computed figure with one
 * worked out by hand. The inputs sit on rounding ties, sign changes, missing moves and integer
 * limits, where a small change in the arithmetic would show.
 */
#include <gtest/gtest.h>

#include <climits>

#include "cards/CardsFixture.h"
#include "cards/StatFigures.h"
#include "core/MoveGroups.h"
#include "platform/engine/Mathf.h"

namespace fd {
namespace {

using test::Blow;
using test::MakeBaseFighter;

// Sets every normal attack's first hit so that they average `average` (hit damage) over 12.
void SetNormalHits(FighterDefinition& f, float average, float block = 7.5f) {
    // Indices 0 to 11 are the normal attacks. Giving all twelve the same value makes their mean
    // that value, so a test can place it exactly on a rounding tie.
    for (std::size_t i = 0; i < 12; ++i) {
        Blow(f, i).hitDamage = average;
        Blow(f, i).blockDamage = block;
    }
}

TEST(StatFiguresTest, BaseValuesGiveTheResetFigures) {
    for (const char* name : {"Zahak", "Vodidav"}) {
        SCOPED_TRACE(name);
        auto f = MakeBaseFighter(name);
        const StatFigures s = ComputeStatFigures(*f);
        EXPECT_EQ(s.attack, 41.0f);  // 490 / 12 = 40.83
        EXPECT_EQ(s.toughnessSum, 90.0f);
        EXPECT_EQ(s.toughness, 12.0f);  // 20 - round(7.5)
        // Zahak: (50 + 50 + 40) / 3 = 46.67; Vodidav: (50 + 40 + 40) / 3 = 43.33.
        EXPECT_EQ(s.specialAttack, std::string(name) == "Vodidav" ? 43.0f : 47.0f);
        // The expected ratings agree with a mean of attack, special attack and toughness sum: (41
        // + 47 + 90) / 3 = 59.33 and (41 + 43 + 90) / 3 = 58.
        EXPECT_EQ(s.overall, std::string(name) == "Vodidav" ? 58 : 59);
    }
}

TEST(StatFiguresTest, AveragesRoundHalfToEven) {
    struct Case {
        float average;
        float figure;
    };
    // Ties go to the even neighbour, so 40.5 gives 40 while 41.5 gives 42; rounding half up would
    // turn the first into 41.
    for (const Case c : {Case{40.5f, 40.0f}, Case{41.5f, 42.0f}, Case{40.49f, 40.0f},
                         Case{-2.5f, -2.0f}, Case{0.5f, 0.0f}}) {
        SCOPED_TRACE(c.average);
        auto f = MakeBaseFighter("Zahak");
        SetNormalHits(*f, c.average);
        EXPECT_EQ(AttackFigure(*f), c.figure);
    }
    // Toughness: 20 - round(8.5) = 12, 20 - round(9.5) = 10.
    auto f = MakeBaseFighter("Zahak");
    SetNormalHits(*f, 30.0f, 8.5f);
    EXPECT_EQ(ToughnessFigure(*f), 12.0f);
    SetNormalHits(*f, 30.0f, 9.5f);
    EXPECT_EQ(ToughnessFigure(*f), 10.0f);
}

TEST(StatFiguresTest, ANegativeAverageThatRoundsToZeroReadsZero) {
    auto f = MakeBaseFighter("Zahak");
    SetNormalHits(*f, -0.25f);
    // Compared as text because -0.0f == 0.0f holds, so a float comparison would pass even if the
    // card read "-0".
    EXPECT_EQ(Mathf::FloatText(AttackFigure(*f)), "0");
    ForEachSpecialAttack(*f, [](Damage& d) { d.hitDamage = -0.25f; });  // -0.75 / 3
    EXPECT_EQ(Mathf::FloatText(SpecialAttackFigure(*f)), "0");
    SetNormalHits(*f, -0.75f);
    EXPECT_EQ(Mathf::FloatText(AttackFigure(*f)), "-1");
}

TEST(StatFiguresTest, SpecialAttacksFollowTheRuleForTheExactName) {
    // Moves 12, 13, 14 carry a hit of 100 and a projectile of 1 each, so the sum tells
    // which blows were counted.
    struct Case {
        const char* name;
        std::size_t moves;
        float sum;
    };
    // Hundreds count hits and units count projectiles: 201 is two hits and one projectile, 102 is
    // one hit and two projectiles. Lower-case "vodidav" gets Zahak's sum, so the name match is
    // case-sensitive.
    for (const Case c :
         {Case{"Zahak", 15, 201.0f}, Case{"Vodidav", 15, 102.0f}, Case{"vodidav", 15, 201.0f},
          Case{"Zahak", 14, 101.0f}, Case{"Vodidav", 14, 1.0f}, Case{"Zahak", 12, 0.0f}}) {
        SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.moves) + " moves");
        auto f = MakeBaseFighter(c.name);
        auto& moves = f->moveSets[0].attackMoves;
        // Must come before the loop, which fills only the special attacks left after resizing;
        // with 12 moves it fills none.
        moves.resize(c.moves);
        for (std::size_t i = 12; i < moves.size(); ++i) {
            moves[i].hits = {Hit{{100.0f, 0.0f}}};
            moves[i].projectiles = {Projectile{{1.0f, 0.0f}}};
        }
        EXPECT_EQ(SpecialHitDamageSum(*f), c.sum);
        // The divisor stays 3 whatever the number of special attacks.
        EXPECT_EQ(SpecialAttackFigure(*f), Mathf::RoundHalfToEven(c.sum / 3.0f));
    }
}

TEST(StatFiguresTest, OverallUsesTheSizeOfTheBlockDamageSum) {
    auto plus = MakeBaseFighter("Zahak");
    auto minus = MakeBaseFighter("Zahak");
    // The block sums are 90 and -90, so equal ratings mean the sign is dropped.
    SetNormalHits(*plus, 40.0f, 7.5f);
    SetNormalHits(*minus, 40.0f, -7.5f);
    EXPECT_EQ(ComputeStatFigures(*plus).overall, ComputeStatFigures(*minus).overall);
    EXPECT_EQ(OverallRating(41.0f, 47.0f, -90.0f), 59);
    // A rating far past the int32 range saturates instead of overflowing.
    EXPECT_EQ(OverallRating(3.0e38f, 3.0e38f, 0.0f), INT32_MAX);
}

TEST(StatFiguresTest, FightersWithoutNormalAttacksOrWithMissingBlows) {
    FighterDefinition empty;
    empty.maxToughness = 20;
    const StatFigures s = ComputeStatFigures(empty);
    EXPECT_EQ(s.attack, 0.0f);
    EXPECT_EQ(s.specialAttack, 0.0f);
    EXPECT_EQ(s.toughness, 20.0f);

    auto broken = MakeBaseFighter("Zahak");
    // The move is still there but lacks a blow the sum needs. That throws, whereas an absent move
    // is merely left out, as in the 14-move cases above.
    broken->moveSets[0].attackMoves[14].projectiles.clear();
    EXPECT_THROW(ComputeStatFigures(*broken), MoveLayoutError);
}

TEST(StatFiguresTest, FuseNumeralsAndDisplayedFigures) {
    EXPECT_STREQ(FuseNumeral(1), "I");
    EXPECT_STREQ(FuseNumeral(2), "II");
    EXPECT_STREQ(FuseNumeral(3), "III");
    EXPECT_EQ(FuseNumeral(0), nullptr);
    EXPECT_EQ(FuseNumeral(4), nullptr);

    EXPECT_EQ(ParseDisplayedFigure("41"), 41);
    EXPECT_EQ(ParseDisplayedFigure("-3"), -3);
    EXPECT_EQ(ParseDisplayedFigure("2147483647"), INT32_MAX);
    // The whole string must be a decimal integer within int32; 2147483648 is one past the limit.
    for (const char* bad : {"", "1e+20", "2147483648", "12.5", "4x", " 4", "NaN", "-"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseDisplayedFigure(bad).has_value());
    }
}

}  // namespace
}  // namespace fd

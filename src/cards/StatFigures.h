// The stat figures a fighter's card shows, derived from the damage values of its moves (see
// core/MoveGroups.h for the groups). All float32, summed in move order, each rounded to a
// whole number with ties going to the even neighbour:
//
//   attack         = round(sum of the normal attacks' hit damage / (L - 3))
//   special attack = round(sum of the special attacks' hit damage / 3)   (3 whatever the count)
//   toughness sum  = sum of the normal attacks' block damage (not divided)
//   toughness      = maxToughness - round(toughness sum / (L - 3))
//   overall        = round((attack + special attack + |toughness sum|) / 3), as int32
//
// A fighter without normal attacks averages 0 over them. The card collection screen and the
// card stats panel both show these; the upgrades' caps test the figures as displayed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fd {

struct FighterDefinition;

struct StatFigures {
    float attack = 0.0f;
    float specialAttack = 0.0f;
    float toughnessSum = 0.0f;
    float toughness = 0.0f;
    std::int32_t overall = 0;
};

// Sums of the raw damage values, in move order.
float NormalHitDamageSum(const FighterDefinition& fighter);
float SpecialHitDamageSum(const FighterDefinition& fighter);
float NormalBlockDamageSum(const FighterDefinition& fighter);

float AttackFigure(const FighterDefinition& fighter);
float SpecialAttackFigure(const FighterDefinition& fighter);
float ToughnessFigure(const FighterDefinition& fighter);
std::int32_t OverallRating(float attack, float specialAttack, float toughnessSum);
// All of them at once. Throws MoveLayoutError for a fighter whose moves lack a blow its
// groups use.
StatFigures ComputeStatFigures(const FighterDefinition& fighter);

// "I", "II", "III" for fuse levels 1 to 3; nullptr for any other level (the label keeps
// whatever it showed).
const char* FuseNumeral(std::int32_t fuseLevel);

// A figure as the player reads it on a label: a decimal int32 with an optional minus sign
// and nothing else. "1e+20", "12.5", "" and values past the int32 range give nothing.
std::optional<std::int32_t> ParseDisplayedFigure(std::string_view text);

}  // namespace fd

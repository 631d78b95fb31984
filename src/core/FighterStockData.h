// The fighters' stock data: the ten roster fighters as they ship (data/fighters.json), with
// their descriptions, colours, first progression values and moves.
//
// The file holds {"fighters": [...]} with the ten fighters in roster order; each fighter
// has every field of its FighterDefinition (the colour as "#RRGGBB" or "#RRGGBBAA") and
// "attackMoves", the fifteen moves of its one move set:
//
//   {"name": "Jab", "hits": [{"hitDamage": 30, "blockDamage": 5}], "projectiles": []}
//
// A fighter's "figure" and the file's "poses" say how it is drawn and moves (see
// platform/framework/FighterLook.h); either may be left out (a plain figure, standing still).
//
// Whole numbers must be JSON integers within int32; damage and experience any finite
// number within float32. The loader refuses a file that is missing or malformed (naming the
// line; a key given twice in one object counts as malformed), lacks a field, has a wrong
// type or an impossible value, names a fighter out of roster order, or has a move without
// the hit or projectile its move group uses, with an error naming the file, the fighter and
// the field:
//
//   data/fighters.json: fighter 3 "Tania": attackMoves[14].projectiles: missing
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/FighterDefinition.h"

namespace fd {

class StockDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The roster, in its fixed order; the index is the fighter's identity.
inline constexpr std::array<std::string_view, 10> kRosterNames = {
    "Zahak", "Raina", "Flins", "Tania", "Shakti", "Tulip", "Tattoo", "Imani", "Jolie", "Vodidav"};
// Every roster fighter has this many attack moves.
inline constexpr std::size_t kStockAttackMoves = 15;

// Reads and checks the stock data file; throws StockDataError.
std::vector<FighterDefinition> LoadFighterStockData(const std::string& path);
// The same for text already read; `sourceName` starts every error message.
std::vector<FighterDefinition> ParseFighterStockData(std::string_view json,
                                                     const std::string& sourceName);

}  // namespace fd

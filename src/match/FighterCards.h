// Fighter cards on the match screens: a fighter's name turned into a card index by the
// roster's name table (kRosterNames), and the card gallery, an ordered list of card objects
// of which one is shown at a time.
//
// The cards follow the roster's order, so a fighter's card index is also its roster index
// (the victory screen uses it for the game manager's stat offsets).
//
//   const std::int32_t i = FighterCardIndex(fighter.characterName);   // 0 for unknown names
//   GameObject* card = ShowOnlyCard(player1Cards, i);                   // the others hidden
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/ObjectRef.h"

namespace fd {

class GameObject;

// Card i shows the fighter with card index i.
using CardGallery = std::vector<ObjectRef>;

// The index of the first table name equal to `name` (exact, case-sensitive), if any.
std::optional<std::int32_t> FindFighterCard(std::string_view name);
// The card index of `name`: its table index, or 0 for a name the table does not hold.
std::int32_t FighterCardIndex(std::string_view name);

// Shows card `index` of the gallery and hides every other card, visiting each card in
// order. Returns the shown card, or nullptr when `index` is outside the gallery (every card
// is hidden then). A gallery entry whose object is gone is reported in the log and skipped.
GameObject* ShowOnlyCard(const CardGallery& gallery, std::int32_t index);

}  // namespace fd

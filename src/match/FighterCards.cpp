/*
 * Maps fighter names to card indexes and switches a gallery to a single visible card. The two
 * halves meet in the index, which works only while galleries keep the order of kRosterNames.
 */
#include "match/FighterCards.h"

#include <string>

#include "core/FighterStockData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace fd {

std::optional<std::int32_t> FindFighterCard(std::string_view name) {
    for (std::size_t i = 0; i < kRosterNames.size(); ++i) {
        if (kRosterNames[i] == name) return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

// The result 0 can mean the first fighter or an unknown name; a caller that must tell them apart
// uses FindFighterCard.
std::int32_t FighterCardIndex(std::string_view name) {
    return FindFighterCard(name).value_or(0);
}

GameObject* ShowOnlyCard(const CardGallery& gallery, std::int32_t index) {
    GameObject* shown = nullptr;
    // Runs on after the match, because the later cards still have to be hidden.
    for (std::size_t i = 0; i < gallery.size(); ++i) {
        GameObject* card = gallery[i].Get();
        if (card == nullptr) {
            Log::Error("card gallery: card " + std::to_string(i) + " is missing");
            continue;
        }
        const bool show = index >= 0 && static_cast<std::size_t>(index) == i;
        card->SetActive(show);
        if (show) shown = card;
    }
    return shown;
}

}  // namespace fd

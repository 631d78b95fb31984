/*
 * Fills the store screen from the game manager's wallet and the story-mode roster. OnShow loads
 * both and must run before the card handlers, which index into the roster it keeps in
 * `characters`. A card touch goes through ShowFighter to ShowProgress, while prices and portraits
 * are placed through PriceLabel, which ties an index in kRosterNames to a label.
 */
#include "menu/DefaultStoreManager.h"

#include <stdexcept>

#include "core/FighterStockData.h"
#include "core/GameManager.h"
#include "core/MoveGroups.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SetShown.h"
#include "platform/engine/SetText.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/FighterPortrait.h"

namespace fd {

namespace {

// Throws instead of returning null, so callers use the result unchecked.
GameManager& Manager() {
    GameManager* manager = GameManager::GetInstance();
    if (manager == nullptr) throw std::logic_error("the store needs the game manager");
    return *manager;
}

}  // namespace

void DefaultStoreManager::OnShow() {
    StoreManager::OnShow();
    Manager().LoadData();
    UpdateCurrency();
    characters = framework().rosters().GetStoryModeRoster();
    // Gives the level and bar a fighter before any card is touched; an empty roster leaves them as
    // they are.
    if (!characters.empty() && characters[0] != nullptr) ShowProgress(*characters[0]);
    for (const FighterDefinition* fighter : characters) {
        if (fighter == nullptr) continue;
        for (std::size_t i = 0; i < kRosterNames.size(); ++i) {
            // The position in kRosterNames, not the one in the roster, picks the label, so a
            // reordered roster still prices the right cards.
            if (fighter->characterName == kRosterNames[i]) {
                SetText(*PriceLabel(i), std::to_string(fighter->energyNeededToFuse));
                ShowPortrait(i, *fighter);
                break;
            }
        }
    }
}

void DefaultStoreManager::OnTouchCharacters() {
    SetShown(characterPanel, true);
    SetShown(characterSelection, true);
    SetShown(IAPPanel, false);
    SetShown(IAPSelection, false);
    UpdateCurrency();
}

void DefaultStoreManager::OnTouchIAP() {
    SetShown(characterPanel, false);
    SetShown(characterSelection, false);
    SetShown(IAPPanel, true);
    SetShown(IAPSelection, true);
    UpdateCurrency();
}

void DefaultStoreManager::ShowFighter(std::size_t k) {
    Manager().LoadData();
    UpdateCurrency();
    if (k < characters.size() && characters[k] != nullptr) {
        ShowProgress(*characters[k]);
    } else {
        Log::Error("the store has no roster entry " + std::to_string(k) + " to show");
    }
    UpdateCurrency();
}

void DefaultStoreManager::ShowProgress(const FighterDefinition& fighter) {
    if (Label* name = selectedFighter.Get()) name->text = fighter.characterName;
    SetText(level, std::to_string(fighter.currentLevel));
    if (Slider* s = xpSlider.Get()) s->SetValue(ExperienceBar(fighter));
}

void DefaultStoreManager::IAPBuy() {
    SetShown(MessagePanel, true);
    // Each press starts its own routine and none is cancelled: with presses at 0 s and 1.5 s the
    // panel hides at 2 s, half a second after the second press.
    StartRoutine(HideMessageLater());
}

Routine DefaultStoreManager::HideMessageLater() {
    co_await WaitForSeconds(kMessageSeconds);
    SetShown(MessagePanel, false);
}

void DefaultStoreManager::UpdateCurrency() {
    const GameManager& manager = Manager();
    SetText(coin, std::to_string(manager.GetGold()));
    SetText(energy, std::to_string(manager.GetEnergy()));
}

void DefaultStoreManager::OnBack() {
    GoToMainMenuScreen();
}

void DefaultStoreManager::ShowPortrait(std::size_t index, const FighterDefinition& fighter) {
    const Label* price = PriceLabel(index)->Get();
    // The label's parent is taken as the card, and just its direct children are searched, so a
    // portrait nested deeper is not found.
    const GameObject* tile = price != nullptr ? price->gameObject().parent() : nullptr;
    if (tile == nullptr) return;
    for (GameObject* child : tile->children()) {
        if (auto* portrait = child->GetBehaviour<FighterPortrait>()) portrait->Show(&fighter);
    }
}

BehaviourRef<Label>* DefaultStoreManager::PriceLabel(std::size_t index) {
    // The order must follow kRosterNames, and the index is used unchecked: 0 to 9 are valid. The
    // entries point to members, so the returned pointer outlives this local array.
    BehaviourRef<Label>* labels[] = {&buyZahakFuse,  &buyRainaFuse,  &buyFlinsFuse,  &buyTaniaFuse,
                                     &buyShaktiFuse, &buyTulipFuse,  &buyTattooFuse, &buyImaniFuse,
                                     &buyJolieFuse,  &buyVodidavFuse};
    return labels[index];
}

}  // namespace fd

/*
 * Polls the game manager's gold and energy and remembers, per label, the number last written.
 */
#include "menu/WalletDisplay.h"

#include <string>

#include "core/GameManager.h"

namespace fd {

namespace {

void Show(const BehaviourRef<Label>& label, std::int32_t value,
          std::optional<std::int32_t>& shown) {
    Label* l = label.Get();
    // An empty `shown` equals no number, so a first value of 0 is still written.
    if (l == nullptr || shown == value) return;
    l->text = std::to_string(value);
    shown = value;
}

}  // namespace

void WalletDisplay::Refresh() {
    const GameManager* manager = GameManager::GetInstance();
    if (manager == nullptr) return;
    Show(coin, manager->GetGold(), shownGold_);
    Show(energy, manager->GetEnergy(), shownEnergy_);
}

}  // namespace fd

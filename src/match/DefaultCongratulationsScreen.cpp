/*
 * Pays the fixed energy reward for finishing story mode and presents it. OnShow fills in the
 * wallet, clips, card and experience bar at once, then starts AddEnergy, which waits, raises the
 * energy inside a transaction and announces the reward only if that transaction was saved.
 */
#include "match/DefaultCongratulationsScreen.h"

#include <string>

#include "core/GameManager.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"

namespace fd {

void DefaultCongratulationsScreen::OnShow() {
    StoryRewardScreen::OnShow();
    ReloadWallet();
    ScheduleClips();
    const FighterDefinition* fighter = framework().rosters().GetPlayerCharacter(1);
    if (fighter == nullptr) return;
    const std::vector<FighterDefinition*> roster = framework().rosters().GetStoryModeRoster();
    LoadPlayer1Card(*fighter);
    // Entries are matched by name, and the loop does not stop at the first hit: entries sharing
    // the name are shown in turn.
    for (const FighterDefinition* entry : roster) {
        if (entry != nullptr && entry->characterName == fighter->characterName)
            ShowExperience(*entry);
    }
    StartRoutine(AddEnergy());
}

void DefaultCongratulationsScreen::LoadPlayer1Card(const FighterDefinition& info) {
    ShowOnlyCard(player1Cards, FighterCardIndex(info.characterName));
}

Routine DefaultCongratulationsScreen::AddEnergy() {
    co_await WaitForSeconds(kWaitBeforeReward);
    GameManager& manager = Manager();
    // Read before the transaction, because CountWalletUp needs the old figures once the manager
    // holds the new ones.
    const std::int32_t goldBefore = manager.GetGold();
    const std::int32_t energyBefore = manager.GetEnergy();
    const bool saved = manager.Transact([&] {
        manager.SetEnergy(Mathf::SaturatingAdd(manager.GetEnergy(), kEnergyReward));
        manager.SaveData();
    });
    ShowWallet();
    if (!saved) co_return;
    AnnounceReward("+" + std::to_string(kEnergyReward) + " energy", {energy.Get()});
    CountWalletUp(goldBefore, energyBefore);
}

}  // namespace fd

#include "cards/CardsRegistration.h"

#include "cards/CharacterPool.h"
#include "cards/UpdateCardStats.h"
#include "cards/WrappedLabel.h"
#include "platform/framework/GameRegistry.h"
#include "platform/framework/screens/FighterPortrait.h"

namespace fd {

void RegisterCards(GameRegistry& registry) {
    BehaviourCatalog& catalog = registry.behaviours();
    catalog.Add<WrappedLabel>("WrappedLabel", "Label");
    catalog.Add<CharacterPool>("CharacterPool")
        .Setting("Characters", &CharacterPool::Characters)
        .Setting("characterName", &CharacterPool::characterName)
        .Setting("characterFuseLevel", &CharacterPool::characterFuseLevel)
        .Setting("characterFuseGold", &CharacterPool::characterFuseGold)
        .Setting("characterLevel", &CharacterPool::characterLevel)
        .Setting("characterCurrentXP", &CharacterPool::characterCurrentXP)
        .Setting("characterAttackBaseDamage", &CharacterPool::characterAttackBaseDamage)
        .Setting("characterSpecialAttackDamage", &CharacterPool::characterSpecialAttackDamage)
        .Setting("characterHealthPoints", &CharacterPool::characterHealthPoints)
        .Setting("characterToughness", &CharacterPool::characterToughness)
        .Setting("hoverLevel", &CharacterPool::hoverLevel)
        .Setting("hoverOverall", &CharacterPool::hoverOverall)
        .Setting("characterDesc", &CharacterPool::characterDesc)
        .Setting("xpSlider", &CharacterPool::xpSlider)
        .Setting("buyAttack", &CharacterPool::buyAttack)
        .Setting("buySpecialAttack", &CharacterPool::buySpecialAttack)
        .Setting("buyHP", &CharacterPool::buyHP)
        .Setting("buyToughness", &CharacterPool::buyToughness)
        .Setting("buyEnergyFuse", &CharacterPool::buyEnergyFuse)
        .Setting("energy", &CharacterPool::energy)
        .Setting("coin", &CharacterPool::coin)
        .Setting("delayBeforeLoadingNextScreen", &CharacterPool::delayBeforeLoadingNextScreen)
        .Setting("purchaseSound", &CharacterPool::purchaseSound)
        .Operation("OnNext", &CharacterPool::OnNext)
        .Operation("OnPrev", &CharacterPool::OnPrev)
        .Operation("OnSelect", &CharacterPool::OnSelect)
        .Operation("GoToMainMenu", &CharacterPool::GoToMainMenu)
        .Operation("OnUpgradeAttack", &CharacterPool::OnUpgradeAttack)
        .Operation("OnUpgradeSpecialAttack", &CharacterPool::OnUpgradeSpecialAttack)
        .Operation("OnUpgradeToughness", &CharacterPool::OnUpgradeToughness)
        .Operation("OnUpgradeHP", &CharacterPool::OnUpgradeHP)
        .Operation("OnBaseStats", &CharacterPool::OnBaseStats)
        .Operation("OnClickFuse", &CharacterPool::OnClickFuse);
    catalog.Add<UpdateCardStats>("UpdateCardStats")
        .Setting("attackText", &UpdateCardStats::attackText)
        .Setting("specialAttackText", &UpdateCardStats::specialAttackText)
        .Setting("toughnessText", &UpdateCardStats::toughnessText)
        .Setting("healthPoint", &UpdateCardStats::healthPoint)
        .Setting("fuseLevel", &UpdateCardStats::fuseLevel)
        .Setting("characterName", &UpdateCardStats::characterName)
        .Setting("coin", &UpdateCardStats::coin)
        .Setting("energy", &UpdateCardStats::energy)
        .Setting("nameText", &UpdateCardStats::nameText)
        .Setting("cardFrame", &UpdateCardStats::cardFrame)
        .Setting("portrait", &UpdateCardStats::portrait)
        .Operation("UpdateData", &UpdateCardStats::UpdateData)
        .Operation("OnFuse", &UpdateCardStats::OnFuse);
    registry.screens().Register("CharacterPool", "cards/CharacterPool.json",
                                ScreenRole::CharacterSelection);
}

}  // namespace fd

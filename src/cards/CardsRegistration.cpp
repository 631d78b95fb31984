/*
 * Makes the card collection known to the game, so that scene files can name its behaviours, fill
 * their fields and refer to their operations by name. Fields without limits are bound straight to
 * members, while each base stat pairs a Check, which rejects a bad value with a description of
 * what was expected, with a Set, which stores it. CharacterPool later writes these base stats into
 * a fighter without testing their ranges again, so the limits here are the ones that count. The
 * screen itself is registered last, under its scene file and its role.
 */
#include "cards/CardsRegistration.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "cards/CharacterPool.h"
#include "cards/UpdateCardStats.h"
#include "cards/WrappedLabel.h"
#include "platform/framework/GameRegistry.h"
#include "platform/framework/screens/FighterPortrait.h"

namespace fd {

namespace {

// Checks of the base stats a scene file gives the card collection, made when it is loaded.
template <class V>
std::function<void(const V&)> Check(bool (*ok)(const V&), const char* what) {
    // The closure keeps the bare `what` pointer, not a copy of the text, so callers must pass a
    // string that lives as long as the catalog does, such as a literal. The text completes an
    // error about the value, so it describes what is accepted, not what went wrong.
    return [ok, what](const V& v) {
        if (!ok(v)) throw SettingError(what);
    };
}
// An empty table is refused because the reset in CharacterPool falls back to the last entry for
// moves beyond the table, and an empty one has no last entry. A NaN fails too, since d >= 0 is
// false for it; {5, 0} passes and {5, -1} does not.
bool DamageTable(const std::vector<float>& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](float d) { return d >= 0.0f; });
}
// x is the damage of a hit and y that of a blocked hit, the order in which OnBaseStats reads them.
bool DamagePair(const Vec2& d) {
    return d.x >= 0.0f && d.y >= 0.0f;
}
bool DamageValue(const float& d) {
    return d >= 0.0f;
}
// Serves both the life points and the level, neither of which may start at 0.
bool Positive(const std::int32_t& n) {
    return n >= 1;
}
// The fuse level is the one base stat here with an upper bound as well: 1, 2 and 3 pass, 0 and 4
// do not.
bool FuseLevel(const std::int32_t& n) {
    return n >= 1 && n <= 3;
}
// Zero is a valid price: the upgrade is then free and stays free, because a purchase doubles the
// price and 0 doubles to 0. A negative price must not get in, as every purchase would refuse it.
bool Price(const std::int32_t& n) {
    return n >= 0;
}
// Strictly above 0, unlike the damage and price checks, so a scene file cannot set a threshold
// that is already reached with no experience.
bool Threshold(const float& x) {
    return x > 0.0f;
}

// Turns a member pointer into the setter a checked setting takes. V is deduced from the field, so
// a Check for another value type does not fit the same setting.
template <class V>
std::function<void(CharacterPool&, const V&)> Set(V CharacterPool::*field) {
    // Only the member pointer is captured; the pool to write to arrives with each call, so one
    // setter serves every instance.
    return [field](CharacterPool& pool, const V& v) { pool.*field = v; };
}

}  // namespace

// The strings are the contract with the scene files: renaming a member is free as long as its
// string stays, but changing a string breaks the scenes that use it.
void RegisterCards(GameRegistry& registry) {
    BehaviourCatalog& catalog = registry.behaviours();
    catalog.Add<WrappedLabel>("WrappedLabel", "Label");
    // The settings up to purchaseSound are optional references and values, and CharacterPool
    // reports missing labels itself when it starts. The base stats after them are marked Required,
    // because OnBaseStats has no other source for the values it resets a fighter to. The
    // operations come last, and only those listed can be reached by name.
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
        .Setting("attackNeed", &CharacterPool::attackNeed)
        .Setting("specialAttackNeed", &CharacterPool::specialAttackNeed)
        .Setting("toughnessNeed", &CharacterPool::toughnessNeed)
        .Setting("healthNeed", &CharacterPool::healthNeed)
        .Setting("fuseNeed", &CharacterPool::fuseNeed)
        .Setting("prevButton", &CharacterPool::prevButton)
        .Setting("nextButton", &CharacterPool::nextButton)
        .Setting("energy", &CharacterPool::energy)
        .Setting("coin", &CharacterPool::coin)
        .Setting("delayBeforeLoadingNextScreen", &CharacterPool::delayBeforeLoadingNextScreen)
        .Setting("purchaseSound", &CharacterPool::purchaseSound)
        .Setting(
            "baseHitDamage",
            Check<std::vector<float>>(DamageTable, "a table of one or more damage values >= 0"),
            Set(&CharacterPool::baseHitDamage))
        .Required()
        .Setting(
            "baseBlockDamage",
            Check<std::vector<float>>(DamageTable, "a table of one or more damage values >= 0"),
            Set(&CharacterPool::baseBlockDamage))
        .Required()
        .Setting("baseSpecialHit", Check<Vec2>(DamagePair, "[hit, block] damage, each >= 0"),
                 Set(&CharacterPool::baseSpecialHit))
        .Required()
        .Setting("baseSpecialProjectile", Check<Vec2>(DamagePair, "[hit, block] damage, each >= 0"),
                 Set(&CharacterPool::baseSpecialProjectile))
        .Required()
        .Setting("baseProjectileFighterBlockDamage",
                 Check<float>(DamageValue, "a damage value >= 0"),
                 Set(&CharacterPool::baseProjectileFighterBlockDamage))
        .Required()
        .Setting("baseLifePoints", Check<std::int32_t>(Positive, "life points of 1 or more"),
                 Set(&CharacterPool::baseLifePoints))
        .Required()
        .Setting("baseFuseLevel", Check<std::int32_t>(FuseLevel, "a fuse level of 1 .. 3"),
                 Set(&CharacterPool::baseFuseLevel))
        .Required()
        .Setting("baseUpgradePrice", Check<std::int32_t>(Price, "a price of 0 or more"),
                 Set(&CharacterPool::baseUpgradePrice))
        .Required()
        .Setting("baseXPForNextLevel", Check<float>(Threshold, "an experience threshold above 0"),
                 Set(&CharacterPool::baseXPForNextLevel))
        .Required()
        .Setting("baseLevel", Check<std::int32_t>(Positive, "a level of 1 or more"),
                 Set(&CharacterPool::baseLevel))
        .Required()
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
    // The fields of the stats panel take no checks and none is required. Several share a name with
    // a CharacterPool field, such as coin and energy, but they belong to a separate behaviour and
    // are assigned separately.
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
    // Code that changes screens asks for a ScreenRole rather than a screen name, so this role is
    // what leads other screens here.
    registry.screens().Register("CharacterPool", "cards/CharacterPool.json",
                                ScreenRole::CharacterSelection);
}

}  // namespace fd

/*
 * Rates a won story fight, then pays for it. OnShow presents the old figures and the stars and
 * starts DisplayChanges, which after a wait changes gold, experience and possibly level inside one
 * transaction. Labels, count-up, banner and reward text follow the transaction, because they
 * depend on whether it was saved. LoadPlayer1Card also records the roster index that LevelUp uses
 * for booking, so it has to run before the reward.
 */
#include "match/DefaultVictoryScreen.h"

#include <string>

#include "core/GameManager.h"
#include "core/MoveGroups.h"
#include "core/StatStep.h"
#include "match/LevelUpBanner.h"
#include "platform/engine/CountUp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/SetShown.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"

namespace fd {

void DefaultVictoryScreen::OnShow() {
    StoryRewardScreen::OnShow();
    ReloadWallet();
    ScheduleClips();
    FighterDefinition* fighter = framework().rosters().GetPlayerCharacter(1);
    if (fighter == nullptr) return;
    LoadPlayer1Card(*fighter);
    ShowExperience(*fighter);
    StartRoutine(DisplayChanges());
    // Rated now, while the routine still waits: a level-up adds 100 to the life points, and if it
    // came first, a fighter ending with 1000 of 1000 would be measured against 1100 and lose its
    // third star.
    RateFight(*fighter);
}

// With 1000 life points, exactly 1000 left gives 3 stars, 500 up to just under 1000 gives 2, and
// 499 gives 1. The half is an integer division, so 101 life points need only 50 for the second
// star.
int DefaultVictoryScreen::StarsFor(std::int32_t lifePoints, float lifeLeft) {
    const auto full = static_cast<float>(lifePoints);
    if (lifeLeft == full) return 3;
    const auto half = static_cast<float>(lifePoints / 2);
    if (half <= lifeLeft && lifeLeft < full) return 2;
    return 1;
}

void DefaultVictoryScreen::RateFight(const FighterDefinition& fighter) {
    const int stars = StarsFor(fighter.lifePoints, framework().rosters().GetCurrentLifePoints(1));
    SetShown(firstStar, true);
    SetShown(secondStar, stars >= 2);
    SetShown(thirdStar, stars >= 3);
}

// Locals declared ahead of the transaction carry its outcome to the display steps after it. They
// are not part of what the transaction restores, so after a failed save `levelledUp` and
// `shownEntry` still tell what had been tried.
Routine DefaultVictoryScreen::DisplayChanges() {
    co_await WaitForSeconds(kWaitBeforeReward);
    GameManager& manager = Manager();
    const std::int32_t goldBefore = manager.GetGold();
    const std::int32_t energyBefore = manager.GetEnergy();
    // Taken before ShowExperience moves the slider, as the starting point of the bar's animation;
    // 0 when the scene has no slider.
    const float barBefore = xpSlider ? xpSlider->value() : 0.0f;
    std::string reward = "+" + std::to_string(kGoldPerVictory) + " gold";
    bool levelledUp = false;
    bool gainedExperience = false;
    FighterDefinition* shownEntry = nullptr;
    // The gold, the experience and a level-up are saved together, or none of them.
    const bool saved = manager.Transact([&] {
        manager.SetGold(Mathf::SaturatingAdd(manager.GetGold(), kGoldPerVictory));
        manager.SaveData();
        const FighterDefinition* player = framework().rosters().GetPlayerCharacter(1);
        // Leaves only the lambda, not the routine: the gold set above stays in the transaction,
        // just without experience.
        if (player == nullptr) return;
        const std::string name = player->characterName;
        for (FighterDefinition* entry : framework().rosters().GetStoryModeRoster()) {
            if (entry == nullptr || entry->characterName != name) continue;
            // A fighter whose moves cannot take the bonus changes in nothing.
            CheckMoveGroups(*entry);
            gainedExperience = true;
            shownEntry = entry;
            entry->currentXP += kExperiencePerVictory;
            // Tested once per entry, so one victory raises an entry by one level at most.
            if (ApplyLevelUpRule(*entry)) {
                LevelUp(*entry);
                levelledUp = true;
            }
        }
        // A level-up saved the roster already; experience alone is saved too, so that a
        // victory is never lost to a restart before the next roster save.
        if (gainedExperience && !levelledUp) manager.SaveCharacters();
    });
    // Runs before `saved` is looked at, so the labels show what the manager holds in either case.
    ShowWallet();
    if (shownEntry != nullptr) ShowExperience(*shownEntry);
    if (!saved) {
        // Nothing was paid: the card goes back to the figures it had.
        if (levelledUp && shownEntry != nullptr) LoadPlayer1Card(*shownEntry);
        co_return;
    }
    if (gainedExperience) reward += "   +" + Mathf::FloatText(kExperiencePerVictory) + " XP";
    if (levelledUp) reward += "   Level up!";
    CountWalletUp(goldBefore, energyBefore);
    if (gainedExperience) {
        if (Slider* bar = xpSlider.Get()) {
            // The bar already stands at its new value here, set by ShowExperience above, so it
            // serves as the end point and `barBefore` as the start.
            if (auto* c = bar->gameObject().GetBehaviour<CountUp>())
                c->PlayBar(barBefore, bar->value(), levelledUp ? 1 : 0);
        }
    }
    if (levelledUp && shownEntry != nullptr) {
        if (auto* banner = gameObject().GetBehaviour<LevelUpBanner>())
            banner->Play(shownEntry->currentLevel);
    }
    AnnounceReward(reward, {coin.Get(), gainedExperience ? xpSlider.Get() : nullptr,
                            levelledUp ? level.Get() : nullptr});
}

// Called inside the transaction of DisplayChanges, so its roster save belongs to the same
// all-or-nothing step as the gold. The index is tested first because StepStats throws for one past
// the roster, which would cost the player the whole reward; with a bad index the fighter still
// gets the bonus, but nothing is booked.
void DefaultVictoryScreen::LevelUp(FighterDefinition& entry) {
    GameManager& manager = Manager();
    if (currentCharacter >= 0 && static_cast<std::size_t>(currentCharacter) < kRosterSize) {
        StepStats(manager, entry, static_cast<std::size_t>(currentCharacter), kLevelUpStep);
    } else {
        Log::Error("DefaultVictoryScreen: currentCharacter " + std::to_string(currentCharacter) +
                   " is not a roster index; no stat offsets booked");
        ApplyStatStep(entry, kLevelUpStep);
    }
    manager.SaveCharacters();
    LoadPlayer1Card(entry);
}

// An unknown name shows card 0 but leaves `currentCharacter` as it was. The message goes out after
// the card is made active, and not at all if ShowOnlyCard found no card to show.
void DefaultVictoryScreen::LoadPlayer1Card(FighterDefinition& info) {
    const std::optional<std::int32_t> known = FindFighterCard(info.characterName);
    if (known) currentCharacter = *known;
    if (GameObject* card = ShowOnlyCard(player1Cards, known.value_or(0))) {
        engine().SendMessage(*card, "LoadData", &info, SendMessageOptions::RequireReceiver);
    }
}

// Like the three methods below, changes the given fighter only. Unlike LevelUp it neither books
// the step in the manager's offsets nor saves the roster.
void DefaultVictoryScreen::OnUpgradeAttack(FighterDefinition& info) {
    ApplyAttackOffset(info, kLevelUpStep.attack);
}

void DefaultVictoryScreen::OnUpgradeSpecialAttack(FighterDefinition& info) {
    ApplySpecialAttackOffset(info, kLevelUpStep.specialAttack);
}

void DefaultVictoryScreen::OnUpgradeToughness(FighterDefinition& info) {
    ApplyToughnessOffset(info, kLevelUpStep.toughness);
}

// Saturating, so life points near the int32 maximum stop there instead of overflowing.
void DefaultVictoryScreen::OnUpgradeHP(FighterDefinition& info) {
    info.lifePoints = Mathf::SaturatingAdd(info.lifePoints, kLevelUpStep.life);
}

}  // namespace fd

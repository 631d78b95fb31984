/*
 * Runs the card collection screen: it pages through the fighters, shows their figures, sells
 * upgrades, fuses, resets to base stats and leads on to the next screen. currentCharacter indexes
 * the card objects, the roster and the stat offsets alike, so the three must keep the same order.
 * Each change to the shown fighter ends in LoadData, which rewrites the labels and then marks what
 * cannot be bought. The caps of three upgrades are tested against the text of those labels, so
 * LoadData must have run for the shown fighter before a purchase. Once `closing` is set, the
 * player's actions are ignored.
 */
#include "cards/CharacterPool.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "cards/Fusing.h"
#include "cards/RequireGameManager.h"
#include "cards/StatFigures.h"
#include "core/GameManager.h"
#include "core/MoveGroups.h"
#include "core/StatStep.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/SetShown.h"
#include "platform/engine/SetText.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/Leaving.h"

namespace fd {

namespace {

// The step of each upgrade and of this screen's level-up; each is booked as it is applied.
constexpr std::int32_t kUpgradeStep = 2;
constexpr std::int32_t kUpgradeLifeStep = 100;
// A level-up raises all four stats at once, each by the step its own upgrade would buy: 2, 2, 2
// and 100.
constexpr StatStep kLevelUpStep{.attack = kUpgradeStep,
                                .specialAttack = kUpgradeStep,
                                .toughness = kUpgradeStep,
                                .life = kUpgradeLifeStep};
// Earned by each paid upgrade. If it completes a level, the level-up step comes on top of the step
// that was bought.
constexpr float kPurchaseExperience = 25.0f;

std::string Decimal(std::int32_t v) {
    return std::to_string(v);
}

}  // namespace

CharacterPool::CharacterPool(Framework& framework) : framework_(framework) {}

// A mismatch between cards and roster is logged but does not stop the screen, because paging is
// limited to the shorter of the two lists. All cards are hidden first, so none stays visible if
// there is no fighter to show.
void CharacterPool::Start() {
    selectableCharacter = framework_.rosters().GetStoryModeRoster();
    currentCharacter = 0;
    for (const ObjectRef& card : Characters) SetShown(card, false);
    ReportMissingReferences();
    if (Characters.size() != selectableCharacter.size()) {
        Log::Error("CharacterPool: " + std::to_string(Characters.size()) + " card objects for " +
                   std::to_string(selectableCharacter.size()) + " fighters of the roster");
    }
    // The gold and energy that the first display prints come from the manager, so its data has to
    // be loaded before it.
    RequireGameManager("CharacterPool").LoadData();
    if (FighterDefinition* f = Shown()) ShowFirstCharacter(*f);
}

// Gathers every unassigned label into one log entry instead of one each. The "need" labels are not
// listed: ShowWhatIsMissing skips those that have no object.
void CharacterPool::ReportMissingReferences() const {
    const std::pair<const char*, const BehaviourRef<Label>*> labels[] = {
        {"characterName", &characterName},
        {"characterFuseLevel", &characterFuseLevel},
        {"characterFuseGold", &characterFuseGold},
        {"characterLevel", &characterLevel},
        {"characterCurrentXP", &characterCurrentXP},
        {"characterAttackBaseDamage", &characterAttackBaseDamage},
        {"characterSpecialAttackDamage", &characterSpecialAttackDamage},
        {"characterHealthPoints", &characterHealthPoints},
        {"characterToughness", &characterToughness},
        {"hoverLevel", &hoverLevel},
        {"hoverOverall", &hoverOverall},
        {"characterDesc", &characterDesc},
        {"buyAttack", &buyAttack},
        {"buySpecialAttack", &buySpecialAttack},
        {"buyHP", &buyHP},
        {"buyToughness", &buyToughness},
        {"buyEnergyFuse", &buyEnergyFuse},
        {"energy", &energy},
        {"coin", &coin},
    };
    std::string missing;
    // Each entry holds the address of a reference, so *ref tests whether the reference has an
    // object; testing ref alone would be true for every entry.
    for (const auto& [name, ref] : labels) {
        if (!*ref) missing += std::string(missing.empty() ? "" : ", ") + name;
    }
    if (!xpSlider) missing += std::string(missing.empty() ? "" : ", ") + "xpSlider";
    if (!missing.empty()) {
        Log::Error("CharacterPool: no object assigned to " + missing + "; those stay blank");
    }
}

void CharacterPool::ShowFirstCharacter(FighterDefinition& info) {
    ShowOnly(static_cast<std::size_t>(currentCharacter));
    LoadData(info);
}

// Redraws the whole screen for one fighter. It also writes to the fighter, storing the computed
// overall figure, which is why `info` is not const.
void CharacterPool::LoadData(FighterDefinition& info) {
    // Figures first: a fighter whose moves cannot be read leaves the screen as it was.
    const StatFigures figures = ComputeStatFigures(info);
    const GameManager& manager = RequireGameManager("CharacterPool");
    SetText(coin, Decimal(manager.GetGold()));
    SetText(energy, Decimal(manager.GetEnergy()));
    SetText(characterName, info.characterName);
    SetText(characterLevel, Decimal(info.currentLevel));
    SetText(characterDesc, info.description);
    SetText(characterCurrentXP,
            Mathf::FloatText(info.currentXP) + "/" + Mathf::FloatText(info.XPForNextLevel));
    SetText(characterHealthPoints, Decimal(info.lifePoints));
    if (Slider* s = xpSlider.Get()) s->SetValue(ExperienceBar(info));
    SetText(hoverLevel, Decimal(info.currentLevel));
    SetText(characterFuseGold, kFuseGoldText);
    // A fuse level without a numeral gives null, and the label then keeps the text it had.
    if (const char* numeral = FuseNumeral(info.fuseLevel)) SetText(characterFuseLevel, numeral);
    attack = figures.attack;
    SetText(characterAttackBaseDamage, Mathf::FloatText(attack));
    specialAttack = figures.specialAttack;
    SetText(characterSpecialAttackDamage, Mathf::FloatText(specialAttack));
    // The member keeps the toughness sum while the label shows figures.toughness, a separate
    // figure; the cap test reads the label.
    toughness = figures.toughnessSum;
    SetText(characterToughness, Mathf::FloatText(figures.toughness));
    info.overall = figures.overall;
    SetText(hoverOverall, Decimal(info.overall));
    SetText(buyAttack, Decimal(info.goldNeededToUpgradeAttack));
    SetText(buySpecialAttack, Decimal(info.goldNeededToUpgradeSpecialAttack));
    SetText(buyHP, Decimal(info.goldNeededToUpgradeHP));
    SetText(buyToughness, Decimal(info.goldNeededToUpgradeToughness));
    SetText(buyEnergyFuse, Decimal(info.energyNeededToFuse));
    // Has to follow the stat labels above, because the cap tests parse their text; any earlier and
    // they would judge the figures of the fighter shown before.
    ShowWhatIsMissing(info, manager.GetGold(), manager.GetEnergy());
    LoadCardData(info);
}

// Activates the shown fighter's card and switches the others off. A card without an object is
// skipped, so one missing reference does not stop the rest.
void CharacterPool::LoadCardData(FighterDefinition& info) {
    DimPagerButtons(prevButton.Get(), nextButton.Get(), currentCharacter,
                    static_cast<std::int64_t>(Characters.size()));
    for (std::size_t i = 0; i < Characters.size(); ++i) {
        GameObject* card = Characters[i].Get();
        if (card == nullptr) continue;
        if (i == static_cast<std::size_t>(currentCharacter)) {
            card->SetActive(true);
            // The message carries the fighter's address, not a copy, so receivers must treat the
            // argument as a FighterDefinition that the roster still holds.
            engine().SendMessage(*card, "LoadData", &info);
        } else {
            card->SetActive(false);
        }
    }
}

// The smaller count keeps an index valid in both lists: 10 cards and 8 fighters give 8, so paging
// ends at index 7.
std::size_t CharacterPool::FighterCount() const {
    return std::min(Characters.size(), selectableCharacter.size());
}

FighterDefinition* CharacterPool::Shown() const {
    const auto i = static_cast<std::size_t>(currentCharacter);
    // The sign is tested separately because a negative index turns into a huge unsigned number in
    // the cast. An empty roster gives null, which callers take as nothing to do.
    return currentCharacter >= 0 && i < FighterCount() ? selectableCharacter[i] : nullptr;
}

void CharacterPool::ShowOnly(std::size_t index) {
    for (std::size_t i = 0; i < Characters.size(); ++i) {
        SetShown(Characters[i], i == index);
    }
}

// Stops at the last fighter instead of wrapping round: with 3 fighters and index 2, 2 + 1 < 3 is
// false, so the same fighter is drawn again. The early return for zero fighters keeps *Shown()
// from dereferencing null.
void CharacterPool::OnNext() {
    if (closing || FighterCount() == 0) return;
    if (static_cast<std::size_t>(currentCharacter) + 1 < FighterCount()) ++currentCharacter;
    ShowOnly(static_cast<std::size_t>(currentCharacter));
    LoadData(*Shown());
}

void CharacterPool::OnPrev() {
    if (closing || FighterCount() == 0) return;
    if (currentCharacter > 0) --currentCharacter;
    ShowOnly(static_cast<std::size_t>(currentCharacter));
    LoadData(*Shown());
}

// The choice is stored as player 1 before leaving, so the next screen finds it in place.
void CharacterPool::OnSelect() {
    if (closing) return;
    FighterDefinition* f = Shown();
    if (f == nullptr) return;
    framework_.rosters().SetPlayerCharacter(1, f);
    GoToNextScreen();
}

void CharacterPool::GoToNextScreen() {
    // The mode is read at the moment of the choice and captured, so a change during the delay does
    // not alter where the player goes.
    const bool story = framework_.gameMode == GameMode::StoryMode;
    LeaveAfter(framework_, closing, delayBeforeLoadingNextScreen, objectRef(),
               [this, story] { story ? StartStoryMode() : GoToStageSelectionScreen(); });
}

void CharacterPool::GoToMainMenuScreen() {
    LeaveFor(framework_, closing, ScreenRole::MainMenu);
}

void CharacterPool::GoToNetworkGameScreen() {
    LeaveFor(framework_, closing, ScreenRole::NetworkGame);
}

void CharacterPool::GoToStageSelectionScreen() {
    LeaveFor(framework_, closing, ScreenRole::StageSelection);
}

void CharacterPool::GoToVersusModeScreen() {
    LeaveFor(framework_, closing, ScreenRole::VersusMode);
}

// Sets `closing` itself, since it starts the story directly instead of going through LeaveFor.
void CharacterPool::StartStoryMode() {
    closing = true;
    framework_.story().Start();
}

void CharacterPool::GoToMainMenu() {
    if (closing) return;
    framework_.screenFlow().Show(ScreenRole::MainMenu);
}

// --- upgrades ---

std::size_t CharacterPool::OffsetIndex() const {
    // The bound is kRosterSize, the size of the offset table, not FighterCount: a scene may list
    // more cards than there are offsets. Throwing here, before anything is paid or changed, keeps
    // StepStats from getting an index outside the table.
    const auto i = static_cast<std::size_t>(currentCharacter);
    if (currentCharacter < 0 || i >= kRosterSize) {
        throw std::out_of_range("CharacterPool: fighter " + std::to_string(currentCharacter) +
                                " has no entry in the stat offsets");
    }
    return i;
}

// One of the four upgrades: what it costs, what caps it and the step it buys.
struct UpgradeRule {
    // Names the upgrade in the warning about an unreadable figure.
    const char* what;
    // Price and cap are pointers to members, so one constant rule works for whichever fighter is
    // shown.
    std::int32_t FighterDefinition::*price;
    std::int32_t FighterDefinition::*cap;
    // The label whose figure the cap tests; none: the cap tests the life points.
    BehaviourRef<Label> CharacterPool::*figure;
    StatStep step;
};

namespace {

// The attack cap is compared with the displayed attack label, not with the `attack` member.
const UpgradeRule kAttack{"attack", &FighterDefinition::goldNeededToUpgradeAttack,
                          &FighterDefinition::maxAttack, &CharacterPool::characterAttackBaseDamage,
                          StatStep{.attack = kUpgradeStep}};
const UpgradeRule kSpecialAttack{
    "special-attack", &FighterDefinition::goldNeededToUpgradeSpecialAttack,
    &FighterDefinition::maxSpecialAttackPower, &CharacterPool::characterSpecialAttackDamage,
    StatStep{.specialAttack = kUpgradeStep}};
// Purchase recognises this rule by its address, so pass this object itself; a copy would not be
// taken for the toughness rule.
const UpgradeRule kToughness{"toughness", &FighterDefinition::goldNeededToUpgradeToughness,
                             &FighterDefinition::maxToughness, &CharacterPool::characterToughness,
                             StatStep{.toughness = kUpgradeStep}};
// Has no label to read: life points are whole numbers already and are compared with maxHP
// directly.
const UpgradeRule kHealth{"life-points", &FighterDefinition::goldNeededToUpgradeHP,
                          &FighterDefinition::maxHP, nullptr, StatStep{.life = kUpgradeLifeStep}};

}  // namespace

namespace {

// A whole number with a comma between thousands: 1500 -> "1,500".
std::string Grouped(std::int64_t n) {
    std::string digits = std::to_string(n);
    const std::size_t sign = n < 0 ? 1 : 0;
    // Works from the right, so an insertion never shifts a position still to come: 1234567 gets a
    // comma at 4, then at 1, giving "1,234,567". Stopping at the sign keeps -100 from becoming
    // "-,100".
    for (auto i = static_cast<std::ptrdiff_t>(digits.size()) - 3;
         i > static_cast<std::ptrdiff_t>(sign); i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

// "Need N unit" for what the wallet lacks of `price`, "" when it holds enough. A negative
// price (an edited save), which every purchase refuses, reads "Unavailable".
std::string Shortfall(std::int32_t price, std::int32_t held, const char* unit) {
    if (price < 0) return "Unavailable";
    // Computed in 64 bits, because a large price minus a negative balance can exceed the int32
    // range. A price of 1500 with 300 held gives "Need 1,200 gold".
    const std::int64_t missing = std::int64_t{price} - held;
    return missing <= 0 ? "" : "Need " + Grouped(missing) + " " + unit;
}

// The label is expected to sit directly under its button: the parent's button is dimmed when there
// is a reason to show and restored when the text is empty.
void ShowNeed(const BehaviourRef<Label>& label, std::string text) {
    Label* l = label.Get();
    if (l == nullptr) return;
    if (GameObject* parent = l->gameObject().parent()) {
        if (auto* button = parent->GetBehaviour<Button>()) button->dimmed = !text.empty();
    }
    // Must stay last: the dimming above reads `text`, which is moved from here.
    l->text = std::move(text);
}

}  // namespace

void CharacterPool::ShowWhatIsMissing(const FighterDefinition& f, std::int32_t gold,
                                      std::int32_t energyHeld) {
    const std::pair<const UpgradeRule*, const BehaviourRef<Label>*> upgrades[] = {
        {&kAttack, &attackNeed},
        {&kSpecialAttack, &specialAttackNeed},
        {&kToughness, &toughnessNeed},
        {&kHealth, &healthNeed}};
    // The cap comes before the price, so an upgrade that is both capped and too dear reads "Max"
    // rather than asking for gold that would not help.
    for (const auto& [rule, need] : upgrades) {
        if (!need->Get()) continue;
        // The same tests the purchase makes, in its order of importance to the player.
        ShowNeed(*need, !CapAllows(f, *rule) ? "Max" : Shortfall(f.*rule->price, gold, "gold"));
    }
    if (fuseNeed.Get()) {
        ShowNeed(fuseNeed,
                 FuseAtTop(f) ? "Max" : Shortfall(f.energyNeededToFuse, energyHeld, "energy"));
    }
}

// The limit is inclusive: with a cap of 100, a figure of 100 still allows a purchase and 101 does
// not.
bool CharacterPool::CapAllows(const FighterDefinition& f, const UpgradeRule& rule) const {
    const std::int32_t cap = f.*rule.cap;
    if (rule.figure == nullptr) return f.lifePoints <= cap;
    const Label* shown = (this->*rule.figure).Get();
    // A missing label is tested as empty text. The text as displayed decides, so changing how the
    // stat labels are formatted also changes what can be bought.
    const std::string text = shown != nullptr ? shown->text : std::string();
    const std::optional<std::int32_t> figure = ParseDisplayedFigure(text);
    if (!figure) {
        Log::Warning("CharacterPool: the displayed " + std::string(rule.what) + " figure \"" +
                     text + "\" of " + f.characterName +
                     " is not a whole number within the int32 range; upgrade refused");
        return false;
    }
    return *figure <= cap;
}

// Shared by all four upgrades: it tests everything first, then pays and upgrades in one
// transaction, then redraws. Refusals return silently, as the button already shows the reason.
void CharacterPool::Purchase(const UpgradeRule& rule) {
    if (closing) return;
    FighterDefinition* shown = Shown();
    if (shown == nullptr) return;
    FighterDefinition& f = *shown;
    GameManager& manager = RequireGameManager("CharacterPool");
    const bool toughnessRule = &rule == &kToughness;
    if (toughnessRule) Log::Debug("Outside if");
    // The wallet is loaded again so that the price is tested against the stored gold, not a figure
    // from when the screen was drawn.
    manager.LoadData();
    // A reference into the fighter, so the doubling below changes the stored price. `left` is
    // worked out before that and still uses the old one: 500 gold at a price of 200 leaves 300,
    // and the next upgrade costs 400.
    std::int32_t& price = f.*rule.price;
    const std::int64_t left = std::int64_t{manager.GetGold()} - price;
    // A negative price (an edited save) is refused like one the wallet cannot pay.
    if (price < 0 || left < 0 || !CapAllows(f, rule)) return;
    if (toughnessRule) Log::Debug("Inside if");
    // Checked before the payment, so a fault costs the player nothing.
    const std::size_t index = OffsetIndex();
    CheckMoveGroups(f);

    // The payment and the upgrade are saved together, or neither is.
    const bool saved = manager.Transact([&] {
        manager.SetGold(Mathf::SaturateToInt32(left));
        manager.SaveData();
        // Doubled in 64 bits and then clamped: 1,500,000,000 becomes 2,147,483,647 instead of
        // overflowing to a negative price, which would be refused from then on.
        price = Mathf::SaturateToInt32(std::int64_t{price} * 2);
        StepStats(manager, f, index, rule.step);
        // UpgradeStats runs inside the same transaction, so a level-up is kept or dropped together
        // with the purchase that caused it.
        if (GainExperience(f, kPurchaseExperience)) UpgradeStats(f);
        manager.SaveCharacters();
    });
    // The sound confirms a saved purchase, so a failed save stays silent.
    if (saved) framework_.audio().PlaySound(purchaseSound);
    // Shown either way: after a failed save, the values the files still hold.
    LoadData(f);
}

void CharacterPool::OnUpgradeAttack() {
    Purchase(kAttack);
}
void CharacterPool::OnUpgradeSpecialAttack() {
    Purchase(kSpecialAttack);
}
void CharacterPool::OnUpgradeToughness() {
    Purchase(kToughness);
}
void CharacterPool::OnUpgradeHP() {
    Purchase(kHealth);
}

void CharacterPool::UpgradeStats(FighterDefinition& info) {
    GameManager& manager = RequireGameManager("CharacterPool");
    // OffsetIndex is evaluated before StepStats runs, so a fighter without an offset entry throws
    // with its stats untouched.
    StepStats(manager, info, OffsetIndex(), kLevelUpStep);
    manager.SaveCharacters();
}

// Overwrites the shown fighter's damage, life, fuse level, prices and experience with the scene's
// base values. The caps and the energy price of fusing are left alone.
void CharacterPool::OnBaseStats() {
    if (closing) return;
    FighterDefinition* shown = Shown();
    if (shown == nullptr) return;
    FighterDefinition& f = *shown;
    CheckMoveGroups(f);
    // Tested before the first write, because entry() would compute size() - 1 on an empty table
    // and wrap to a huge index.
    if (baseHitDamage.empty() || baseBlockDamage.empty()) {
        throw std::logic_error("CharacterPool: no base damage tables to reset to");
    }
    // A move beyond the table takes its last value: with 3 entries, move 5 reads index 2.
    const auto entry = [](const std::vector<float>& table, std::size_t move) {
        return table[std::min(move, table.size() - 1)];
    };
    ForEachNormalAttackHit(f, [&](std::size_t move, Hit& hit) {
        hit.hitDamage = entry(baseHitDamage, move);
        hit.blockDamage = entry(baseBlockDamage, move);
    });
    const bool projectileFighter = f.characterName == kProjectileFighterName;
    // Special hits and projectiles have separate base pairs. Block damage has one exception: for
    // the named projectile fighter, every special projectile except that of move kFirstSpecialMove
    // + 1 uses baseProjectileFighterBlockDamage.
    ForEachSpecialAttack(f, [&](MoveSlot slot, Damage& d) {
        if (slot.kind == BlowKind::Hit) {
            d.hitDamage = baseSpecialHit.x;
            d.blockDamage = baseSpecialHit.y;
        } else {
            d.hitDamage = baseSpecialProjectile.x;
            d.blockDamage = projectileFighter && slot.move != kFirstSpecialMove + 1
                                ? baseProjectileFighterBlockDamage
                                : baseSpecialProjectile.y;
        }
    });
    f.lifePoints = baseLifePoints;
    f.fuseLevel = baseFuseLevel;
    f.goldNeededToUpgradeAttack = baseUpgradePrice;
    f.goldNeededToUpgradeSpecialAttack = baseUpgradePrice;
    f.goldNeededToUpgradeToughness = baseUpgradePrice;
    f.goldNeededToUpgradeHP = baseUpgradePrice;
    f.currentXP = 0.0f;
    f.XPForNextLevel = baseXPForNextLevel;
    f.currentLevel = baseLevel;
    // The labels still hold the old figures, and the cap tests read them, so the reset ends with a
    // full redraw.
    LoadData(f);
}

// --- fusing ---

void CharacterPool::OnClickFuse() {
    if (closing) return;
    if (FighterDefinition* f = Shown()) OnFuse(*f);
}

void CharacterPool::OnFuse(FighterDefinition& info) {
    if (closing) return;
    GameManager& manager = RequireGameManager("CharacterPool");
    // FuseFighter returns false both for a refusal and for a failed save. Comparing the count of
    // failed saves before and after tells them apart: unchanged means refused.
    const int failedBefore = manager.failedSaves();
    if (FuseFighter(manager, info, OffsetIndex())) {
        framework_.audio().PlaySound(purchaseSound);
    } else if (manager.failedSaves() == failedBefore) {
        return;  // refused: nothing changed, nothing to show
    }
    // Reached after a success and after a failed save, so the screen shows the fighter's values as
    // they stand in either case.
    LoadData(info);
}

}  // namespace fd

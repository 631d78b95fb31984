// The card collection screen: the player pages through the story-mode roster one fighter
// card at a time, reads the shown fighter's figures and prices, buys stat upgrades with gold,
// fuses with energy, resets a fighter to base values and picks player 1's fighter.
//
// A plain scene behaviour (not a framework screen); every UI reference is a setting of its
// scene file, and its public operations are what the scene's buttons call. It changes the
// framework's fighter records in place and reaches the wallet and the save files through
// GameManager::GetInstance().
//
// Each card object in `Characters` shows roster entry i; exactly one is shown, and it is
// sent the message "LoadData" with a FighterDefinition* whenever the screen refreshes, so
// the card stats panel on it follows.
//
// Purchases (OnUpgradeAttack, OnUpgradeSpecialAttack, OnUpgradeToughness, OnUpgradeHP):
// re-read the wallet file; refuse silently when gold - price < 0 or the cap test fails (the
// figure as displayed on its label, parsed as a whole number, must not exceed the cap; a
// label that does not read as one refuses and logs why); else pay and save the wallet, book
// the step in the offset array, double the price, change the stat, gain 25 experience with at
// most one level-up (UpgradeStats), save the roster and refresh. Sums and products are
// computed in 64 bits and stored saturated at the int32 limits.
//
// Once a screen change has started (`closing`), every button of the screen does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Geometry.h"

namespace fd {

class Button;
class Framework;
class Label;
class Slider;
struct FighterDefinition;
struct UpgradeRule;

class CharacterPool : public Behaviour {
  public:
    static constexpr double kDelayBeforeNextScreen = 0.8;
    static constexpr const char* kFuseGoldText = "10000";

    explicit CharacterPool(Framework& framework);

    // --- scene references ---
    std::vector<ObjectRef> Characters;
    BehaviourRef<Label> characterName;
    BehaviourRef<Label> characterFuseLevel;
    BehaviourRef<Label> characterFuseGold;
    BehaviourRef<Label> characterLevel;
    BehaviourRef<Label> characterCurrentXP;
    BehaviourRef<Label> characterAttackBaseDamage;
    BehaviourRef<Label> characterSpecialAttackDamage;
    BehaviourRef<Label> characterHealthPoints;
    BehaviourRef<Label> characterToughness;
    BehaviourRef<Label> hoverLevel;
    BehaviourRef<Label> hoverOverall;
    BehaviourRef<Label> characterDesc;
    BehaviourRef<Slider> xpSlider;
    BehaviourRef<Label> buyAttack;
    BehaviourRef<Label> buySpecialAttack;
    BehaviourRef<Label> buyHP;
    BehaviourRef<Label> buyToughness;
    BehaviourRef<Label> buyEnergyFuse;
    // On each upgrade button and the fuse button, what it lacks before it can act ("Need
    // 1,500 gold", "Max"), empty when it can; the button is drawn dimmed meanwhile. Optional.
    BehaviourRef<Label> attackNeed;
    BehaviourRef<Label> specialAttackNeed;
    BehaviourRef<Label> toughnessNeed;
    BehaviourRef<Label> healthNeed;
    BehaviourRef<Label> fuseNeed;
    // The previous and next buttons, drawn dimmed at the first and the last card. Optional.
    BehaviourRef<Button> prevButton;
    BehaviourRef<Button> nextButton;
    BehaviourRef<Label> energy;
    BehaviourRef<Label> coin;

    // --- settings ---
    double delayBeforeLoadingNextScreen = kDelayBeforeNextScreen;
    // Played by every purchase and fuse that goes through.
    std::string purchaseSound = "purchase";
    // What "Reset stats" (OnBaseStats) puts back, from the scene file: the normal attacks'
    // first-hit damage by move index (moves past a table take its last entry), the special
    // hits' and projectiles' damage as (hit, block), the block damage of the projectile
    // fighter's projectiles other than its first, and the progression the fighter starts with.
    std::vector<float> baseHitDamage;
    std::vector<float> baseBlockDamage;
    Vec2 baseSpecialHit;
    Vec2 baseSpecialProjectile;
    float baseProjectileFighterBlockDamage = 0.0f;
    std::int32_t baseLifePoints = 0;
    std::int32_t baseFuseLevel = 0;
    std::int32_t baseUpgradePrice = 0;
    float baseXPForNextLevel = 0.0f;
    std::int32_t baseLevel = 0;

    // --- state ---
    std::int32_t currentCharacter = 0;
    float attack = 0.0f;
    float specialAttack = 0.0f;
    // The sum of the normal attacks' block damage (not the figure shown).
    float toughness = 0.0f;
    std::vector<FighterDefinition*> selectableCharacter;

    void Start() override;

    // Shows only card currentCharacter and sends it "LoadData" with `info`.
    void LoadCardData(FighterDefinition& info);
    void OnNext();
    void OnPrev();
    void OnSelect();
    void GoToMainMenu();

    void OnUpgradeAttack();
    void OnUpgradeSpecialAttack();
    void OnUpgradeToughness();
    void OnUpgradeHP();
    // The level-up bonus: + 2 to every attack's hit damage, - 2 to the normal attacks' block
    // damage, + 100 life points, booked at currentCharacter; saves the roster.
    void UpgradeStats(FighterDefinition& info);
    // Resets the shown fighter to the base values of the settings; costs and saves nothing.
    void OnBaseStats();
    void OnClickFuse();
    void OnFuse(FighterDefinition& info);

    bool isClosing() const { return closing; }

  protected:
    // Sets `closing` and schedules, 0.8 s later, the story opening in story mode or the
    // stage selection in any other mode (decided now).
    virtual void GoToNextScreen();
    void GoToMainMenuScreen();
    void GoToNetworkGameScreen();
    void GoToStageSelectionScreen();
    void GoToVersusModeScreen();
    void StartStoryMode();

    bool closing = false;

  private:
    // Logs one error naming every label or slider the scene left unassigned.
    void ReportMissingReferences() const;
    void ShowFirstCharacter(FighterDefinition& info);
    void LoadData(FighterDefinition& info);
    void Purchase(const UpgradeRule& rule);
    bool CapAllows(const FighterDefinition& f, const UpgradeRule& rule) const;
    // Shows on each button what it lacks to act now, from the wallet and the figures shown.
    void ShowWhatIsMissing(const FighterDefinition& f, std::int32_t gold, std::int32_t energy);
    // The number of fighters the screen pages through: cards that have a roster entry.
    std::size_t FighterCount() const;
    FighterDefinition* Shown() const;
    // currentCharacter as an index of the offset arrays; throws when it is past them.
    std::size_t OffsetIndex() const;
    void ShowOnly(std::size_t index);

    Framework& framework_;
};

}  // namespace fd

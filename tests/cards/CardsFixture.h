// A running game for the card screens' tests: framework and game manager on a fresh data
// directory, ten fighters with the roster's names and the base values of a reset, and the
// card collection screen from its scene file.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/CardsRegistration.h"
#include "cards/CharacterPool.h"
#include "cards/UpdateCardStats.h"
#include "core/GameManager.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/GameRegistry.h"
#include "platform/io/File.h"
#include "platform/io/PreferenceStore.h"
#include "platform/scene/SceneLibrary.h"
#include "support/TempDir.h"

namespace fd::test {

inline const std::vector<std::string> kRosterNames{"Zahak", "Raina",  "Flins", "Tania", "Shakti",
                                                   "Tulip", "Tattoo", "Imani", "Jolie", "Vodidav"};

// A fighter with the values a reset writes: normal attacks summing to 490 hit and 90 block
// damage, special attacks 50, 50 and 40 (for "Vodidav" 50, 40 and 40), 1000 life points.
inline std::shared_ptr<FighterDefinition> MakeBaseFighter(const std::string& name) {
    static constexpr float kHit[12] = {30, 30, 60, 30, 30, 60, 50, 40, 30, 50, 30, 50};
    static constexpr float kBlock[12] = {5, 5, 10, 5, 5, 10, 10, 10, 5, 10, 5, 10};
    auto f = std::make_shared<FighterDefinition>();
    f->characterName = name;
    f->description = name + " fights.";
    f->lifePoints = 1000;
    f->currentLevel = 1;
    f->maxLevel = 10;
    f->currentXP = 0.0f;
    f->XPForNextLevel = 200.0f;
    f->fuseLevel = 1;
    f->energyNeededToFuse = 10;
    f->maxAttack = 60;
    f->maxToughness = 20;
    f->maxHP = 2000;
    f->maxSpecialAttackPower = 60;
    f->goldNeededToUpgradeAttack = 2000;
    f->goldNeededToUpgradeSpecialAttack = 2000;
    f->goldNeededToUpgradeToughness = 2000;
    f->goldNeededToUpgradeHP = 2000;
    MoveSet set;
    for (std::size_t i = 0; i < 15; ++i) {
        AttackMove m;
        m.name = "move" + std::to_string(i);
        if (i < 12) {
            m.hits.push_back(Hit{{kHit[i], kBlock[i]}});
        } else if (i == 12 || (i == 13 && name != "Vodidav")) {
            m.hits.push_back(Hit{{50.0f, 30.0f}});
        } else {
            m.projectiles.push_back(Projectile{{40.0f, i == 13 ? 10.0f : 20.0f}});
        }
        set.attackMoves.push_back(std::move(m));
    }
    f->moveSets.push_back(std::move(set));
    return f;
}

// The first hit (or else the first projectile) of a move.
inline Damage& Blow(FighterDefinition& f, std::size_t move) {
    AttackMove& m = f.moveSets[0].attackMoves[move];
    if (!m.hits.empty()) return m.hits[0];
    return m.projectiles[0];
}

class CardsFixture : public FrameworkFixture {
  protected:
    CardsFixture() : prefs(dir.path() + "/preferences.txt") {
        PlatformServices services;
        services.preferences = &prefs;
        services.dataDirectory = dir.path();
        Rebuild(services, [](GameRegistry& registry) { RegisterCards(registry); });
        std::vector<std::shared_ptr<FighterDefinition>> all;
        for (const std::string& name : kRosterNames) all.push_back(MakeBaseFighter(name));
        framework->rosters().SetFighters(all);
        roster = framework->rosters().GetStoryModeRoster();
        engine.RegisterScene("Opening", [this](Engine& e) {
            e.CreateObject("GameManager").AddBehaviour<GameManager>(*framework);
        });
        engine.LoadScene("Opening");
        Step();
    }
    ~CardsFixture() override {
        engine.Quit();
        framework.reset();
    }

    static GameManager& gm() { return *GameManager::GetInstance(); }

    // Sets and saves the wallet, as another screen would have.
    void SetWallet(std::int32_t gold, std::int32_t energy) {
        gm().SetGold(gold);
        gm().SetEnergy(energy);
        gm().SaveData();
    }

    static BehaviourRef<Label> AddLabel(GameObject& parent, const char* name,
                                        std::string text = {}) {
        GameObject& o = parent.engine().CreateObject(name, &parent);
        Label& l = o.AddBehaviour<Label>(std::move(text));
        return BehaviourRef<Label>(o.ref(), &l);
    }

    // A fighter's card from its template, named after the fighter, under `parent`; with
    // `wallet` it gets the two wallet labels too.
    UpdateCardStats& AddCard(GameObject& parent, const std::string& fighter, bool wallet = false) {
        GameObject& card = f().scenes().Instantiate("templates/FighterCard.json", parent, fighter);
        auto& panel = *card.GetBehaviour<UpdateCardStats>();
        panel.characterName = fighter;
        if (wallet) {
            panel.coin = AddLabel(card, "coin", "scene");
            panel.energy = AddLabel(card, "energy", "scene");
        }
        return panel;
    }

    // Shows the card collection screen from its scene file and runs the frames that start it.
    CharacterPool& OpenPool() {
        f().screenFlow().Show(ScreenRole::CharacterSelection);
        Step();
        Step();
        GameObject* root = Find("CharacterPool");
        pool = root != nullptr ? root->GetBehaviour<CharacterPool>() : nullptr;
        if (pool == nullptr) throw std::runtime_error("the card collection screen did not open");
        return *pool;
    }

    std::string Text(const std::string& path) const {
        const Label* l = Widget<Label>(path);
        return l != nullptr ? l->text : "<no single label " + path + ">";
    }
    // The names of the shown cards.
    std::vector<std::string> ShownCards() const {
        std::vector<std::string> shown;
        for (const ObjectRef& card : pool->Characters) {
            if (card.Get()->activeSelf()) shown.push_back(card.Get()->name());
        }
        return shown;
    }
    std::vector<std::uint8_t> WalletBytes() const { return ReadFile(gm().WalletFile()); }
    std::vector<std::uint8_t> RosterBytes() const { return ReadFile(gm().RosterFile()); }
    std::size_t SoundsPlayed(const std::string& clip) const {
        std::size_t n = 0;
        for (const auto& e : audio.events()) {
            n += e.kind == RecordingAudioDevice::Event::Kind::Sound && e.clip == clip ? 1U : 0U;
        }
        return n;
    }

    TempDir dir;
    PreferenceStore prefs;
    std::vector<FighterDefinition*> roster;
    CharacterPool* pool = nullptr;
};

}  // namespace fd::test

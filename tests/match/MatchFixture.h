// The framework with its screens, the match screens (and the card screens, whose fighter card
// they show), the stock fighters, a game manager that has run its start on a fresh data
// directory, and helpers to read the saves back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cards/CardsRegistration.h"
#include "core/FighterStockData.h"
#include "core/GameManager.h"
#include "core/SaveRecords.h"
#include "match/MatchRegistration.h"
#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/GameRegistry.h"
#include "platform/io/File.h"
#include "platform/io/PreferenceStore.h"
#include "support/TempDir.h"
#include "widgets/WidgetsRegistration.h"

namespace fd::test {

class MatchFixture : public FrameworkFixture {
  protected:
    MatchFixture() : prefs(dir.path() + "/preferences.txt") {
        PlatformServices services;
        services.preferences = &prefs;
        services.dataDirectory = dir.path();
        Rebuild(services, [](GameRegistry& registry) {
            // The match screens' cards are the card collection's fighter cards.
            RegisterWidgets(registry);
            RegisterCards(registry);
            RegisterMatch(registry);
            // A store to go to.
            registry.screens().Register(
                "DefaultStoreManager", [](ScreenBuild& b) { b.engine.CreateObject(b.name); },
                ScreenRole::Store);
        });
        std::vector<std::shared_ptr<FighterDefinition>> fighters;
        for (FighterDefinition& f : LoadFighterStockData(FD_SOURCE_DIR "/data/fighters.json"))
            fighters.push_back(std::make_shared<FighterDefinition>(std::move(f)));
        framework->rosters().SetFighters(std::move(fighters));
        roster = framework->rosters().GetStoryModeRoster();
        engine.RegisterScene("Opening", [this](Engine& e) {
            e.CreateObject("GameManager").AddBehaviour<GameManager>(*framework);
        });
        engine.LoadScene("Opening");
        Step();
    }

    GameManager& gm() { return *GameManager::GetInstance(); }
    FighterDefinition& fighter(const std::string& name) {
        for (FighterDefinition* f : roster) {
            if (f->characterName == name) return *f;
        }
        throw std::runtime_error("no fighter " + name);
    }

    // Puts a wallet in the wallet file (the screens re-read it when shown).
    void StoreWallet(std::int32_t gold, std::int32_t energy) {
        gm().SetGold(gold);
        gm().SetEnergy(energy);
        gm().SaveData();
    }
    GameCurrency SavedWallet() const {
        return DecodeGameCurrency(ReadFile(dir.path() + "/Data.dat"));
    }
    std::string RosterFile() const { return dir.path() + "/CharacterData1.dat"; }
    bool RosterSaved() const { return std::filesystem::exists(RosterFile()); }
    // Forgets the roster file, so a later save shows.
    void RemoveRosterFile() { std::filesystem::remove(RosterFile()); }

    std::string Text(const std::string& path) const {
        const Label* l = Widget<Label>(path);
        return l != nullptr ? l->text : "<no label " + path + ">";
    }
    bool Shown(const std::string& path) const {
        const GameObject* o = Find(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // The names of the shown cards under `area`.
    std::vector<std::string> ShownCards(const std::string& area) const {
        std::vector<std::string> names;
        const GameObject* a = Find(area);
        if (a == nullptr) return {"<no " + area + ">"};
        for (const GameObject* c : a->children()) {
            if (c->activeSelf()) names.push_back(c->name());
        }
        return names;
    }

    TempDir dir;
    PreferenceStore prefs;
    std::vector<FighterDefinition*> roster;
};

}  // namespace fd::test

// A running game for the menu's tests: a framework on a headless engine with a preference
// store and a wallet on a fresh data directory, a local clock standing still at a set
// reading, a recording URL opener, the stock fighters and the game manager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FighterStockData.h"
#include "core/GameManager.h"
#include "core/SaveRecords.h"
#include "menu/MenuRegistration.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/GameRegistry.h"
#include "platform/io/File.h"
#include "platform/io/FixedLocalClock.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/RecordingUrlOpener.h"
#include "support/TempDir.h"

namespace fd::test {

class MenuFixture : public FrameworkFixture {
  protected:
    MenuFixture() : localClock(LocalDateTime{2024, 5, 1, 10, 0, 0}) { StartRun(); }

    // A new run of the program on the same data directory: the old framework and its
    // objects go first, as when a process ends.
    void StartRun() {
        if (framework) engine.Quit();
        prefs = std::make_unique<PreferenceStore>(PreferenceStore::InDirectory(dir.path()));
        PlatformServices services;
        services.preferences = prefs.get();
        services.localClock = &localClock;
        services.urlOpener = &urls;
        services.dataDirectory = dir.path();
        Rebuild(services, [](GameRegistry& registry) { RegisterMenu(registry); });
        std::vector<std::shared_ptr<FighterDefinition>> fighters;
        for (FighterDefinition& f : LoadFighterStockData(FD_SOURCE_DIR "/data/fighters.json")) {
            fighters.push_back(std::make_shared<FighterDefinition>(std::move(f)));
        }
        framework->rosters().SetFighters(std::move(fighters));
        engine.RegisterScene("Opening", [this](Engine& e) {
            e.CreateObject("GameManager").AddBehaviour<GameManager>(*framework);
        });
        engine.LoadScene("Opening");
        Step();
    }

    GameManager& manager() { return *GameManager::GetInstance(); }
    std::string walletFile() const { return dir.path() + "/Data.dat"; }
    GameCurrency SavedWallet() const { return DecodeGameCurrency(ReadFile(walletFile())); }
    std::vector<FighterDefinition*> roster() const {
        return framework->rosters().GetStoryModeRoster();
    }

    bool Shown(const std::string& path) const {
        GameObject* o = Find(path);
        return o != nullptr && o->activeInHierarchy();
    }

    TempDir dir;
    FixedLocalClock localClock;
    RecordingUrlOpener urls;
    std::unique_ptr<PreferenceStore> prefs;
};

}  // namespace fd::test

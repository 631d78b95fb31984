// Child of the save-file crash test: a game manager that saves its wallet and the roster over
// and over, each round with one new value everywhere, until it is killed.
//
//   save_writer_child DATA_DIR FIGHTERS_JSON
//
// Round v sets gold and energy to v and every fighter's currentXP to v, then calls SaveData
// and SaveCharacters, so the wallet holds v first and the roster follows. It carries on from
// the wallet's value (saving it once more, so the roster never skips a value), prints "ready" once
// it is about to save, and never stops by itself.
#include <cstdio>
#include <exception>
#include <memory>

#include "core/FighterStockData.h"
#include "core/GameManager.h"
#include "core/SaveRecords.h"
#include "platform/engine/Engine.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/io/File.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR FIGHTERS_JSON\n", argv[0]);
        return 2;
    }
    try {
        fd::Log::SetEcho(false);
        fd::ManualClock clock;
        fd::Engine engine(clock);
        fd::PlatformServices services;
        services.dataDirectory = argv[1];
        fd::Framework framework(engine, services);
        std::vector<std::shared_ptr<fd::FighterDefinition>> fighters;
        for (auto& f : fd::LoadFighterStockData(argv[2])) {
            fighters.push_back(std::make_shared<fd::FighterDefinition>(std::move(f)));
        }
        framework.rosters().SetFighters(std::move(fighters));
        fd::GameManager& gm =
            engine.CreateObject("GameManager").AddBehaviour<fd::GameManager>(framework);
        std::int32_t value = 0;
        if (fd::FileExists(gm.WalletFile())) {
            value = fd::DecodeGameCurrency(fd::ReadFile(gm.WalletFile())).gold;
        }
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (;; ++value) {
            gm.SetGold(value);
            gm.SetEnergy(value);
            gm.SaveData();
            for (fd::FighterDefinition* f : framework.rosters().GetStoryModeRoster()) {
                f->currentXP = static_cast<float>(value);
            }
            gm.SaveCharacters();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "save_writer_child: %s\n", e.what());
        return 1;
    }
}

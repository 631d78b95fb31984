#include "Scenes.h"

#include <cstdlib>
#include <filesystem>

#include "core/FighterStockData.h"
#include "core/GameManager.h"
#include "match/MatchScreens.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/Framework.h"
#include "platform/framework/FrameworkScreens.h"

namespace fd {

void RegisterScreens(Framework& framework) {
    RegisterFrameworkScreens(framework);
    // Seam: the game's own screens register here, replacing the framework's stand-ins.
    RegisterMatchScreens(framework);
}

void RegisterOpeningScene(Framework& framework) {
    framework.engine().RegisterScene(kOpeningScene, [](Engine& engine) {
        AddGameManager(engine.CreateObject(kGameManagerObject));
    });
}

void AddGameManager(GameObject& object) {
    object.AddBehaviour<GameManager>();
}

std::optional<Wallet> GameManagerWallet() {
    const GameManager* manager = GameManager::GetInstance();
    if (manager == nullptr) return std::nullopt;
    return Wallet{manager->GetGold(), manager->GetEnergy()};
}

std::string StockDataPath() {
    const char* dir = std::getenv("FIGHTDECK_DATA");
    if (dir != nullptr && *dir != '\0') {
        const std::filesystem::path candidate = std::filesystem::path(dir) / "fighters.json";
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return FD_SOURCE_DIR "/data/fighters.json";
}

std::vector<std::shared_ptr<FighterDefinition>> LoadStockFighters(const std::string& path) {
    std::vector<FighterDefinition> records = LoadFighterStockData(path);
    std::vector<std::shared_ptr<FighterDefinition>> fighters;
    fighters.reserve(records.size());
    for (FighterDefinition& f : records) {
        fighters.push_back(std::make_shared<FighterDefinition>(std::move(f)));
    }
    return fighters;
}

}  // namespace fd

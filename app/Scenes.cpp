#include "Scenes.h"

#include "AssetLocator.h"
#include "core/FighterStockData.h"
#include "core/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/Framework.h"
#include "platform/framework/FrameworkScreens.h"

namespace fd {

void RegisterScreens(Framework& framework) {
    RegisterFrameworkScreens(framework);
    // Seam: the game's own screens register here, replacing the framework's stand-ins.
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
    return Assets().Data("fighters.json").string();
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

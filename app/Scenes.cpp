#include "Scenes.h"

#include <filesystem>

#include "AssetLocator.h"
#include "FrontEnd.h"
#include "cards/CardsRegistration.h"
#include "core/CoreRegistration.h"
#include "core/FighterStockData.h"
#include "core/GameManager.h"
#include "match/MatchRegistration.h"
#include "menu/MenuRegistration.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/framework/Framework.h"
#include "platform/framework/FrameworkScreens.h"
#include "platform/framework/GameRegistry.h"
#include "widgets/WidgetsRegistration.h"

namespace fd {

namespace {

// An image under the asset folder's assets/, named by a relative path that stays inside it;
// nullptr (and a warning naming it) when it cannot be read.
TexturePtr LoadAssetImage(const std::string& file) {
    const std::filesystem::path relative(file);
    bool inside = !file.empty() && relative.is_relative();
    for (const auto& part : relative) inside = inside && part != "..";
    if (!inside) {
        Log::Warning("image \"" + file + "\" is not a path inside the game's assets");
        return nullptr;
    }
    try {
        return LoadFrontEnd().LoadImage(Assets().Asset(file).string());
    } catch (const std::exception& e) {
        Log::Warning(e.what());
        return nullptr;
    }
}

}  // namespace

void RegisterScreens(Framework& framework) {
    RegisterFrameworkScreens(framework);
    // Each subsystem registers its behaviours, screens and screen extensions.
    GameRegistry registry(framework);
    RegisterCore(registry);
    RegisterWidgets(registry, LoadAssetImage);
    RegisterCards(registry);
    RegisterMenu(registry);
    RegisterMatch(registry);
    AddGallerySwipes(registry);
    registry.screens().Install();
}

void RegisterOpeningScene(Framework& framework) {
    // Checked now, so that a refused file stops the start before anything is built.
    framework.scenes().Check(kOpeningSceneFile);
    framework.engine().RegisterScene(kOpeningScene, [&framework](Engine& engine) {
        framework.scenes().Build(engine, kOpeningSceneFile);
    });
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

#include "Scenes.h"

#include "AssetLocator.h"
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
#include "platform/framework/Stages.h"
#include "platform/scene/ActionMapFile.h"
#include "platform/scene/TextureSource.h"
#include "widgets/WidgetsRegistration.h"

namespace fd {

void RegisterScreens(Framework& framework) {
    RegisterFrameworkScreens(framework);
    // Each subsystem registers its behaviours, screens and screen extensions.
    GameRegistry registry(framework);
    RegisterCore(registry);
    // The credit pages come from the same pictures as the images scene files name.
    TextureSource* textures = framework.behaviours().textures();
    RegisterWidgets(registry, [textures](const std::string& file) {
        return textures != nullptr ? textures->Load(file) : nullptr;
    });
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

Stages ReadStages(const AssetFolder& assets) {
    try {
        return Stages::Read(assets.Data("stages.json").string(), "data/stages.json");
    } catch (const SceneError& e) {
        throw AssetError("the game data in " + assets.root().string() + " is damaged: " + e.what());
    }
}

ActionMap ReadBindings(const AssetFolder& assets) {
    try {
        return ReadActionMap(assets.Data("bindings.json").string(), "data/bindings.json");
    } catch (const SceneError& e) {
        throw AssetError("the game data in " + assets.root().string() + " is damaged: " + e.what());
    }
}

std::string StockDataPath() {
    return Assets().Data("fighters.json").string();
}

std::vector<std::shared_ptr<FighterDefinition>> LoadStockFighters(const std::string& path) {
    return StockFighters(LoadFighterStockData(path));
}

std::vector<std::shared_ptr<FighterDefinition>> StockFighters(
    const std::vector<FighterDefinition>& records) {
    std::vector<std::shared_ptr<FighterDefinition>> fighters;
    fighters.reserve(records.size());
    for (const FighterDefinition& f : records) {
        fighters.push_back(std::make_shared<FighterDefinition>(f));
    }
    return fighters;
}

}  // namespace fd

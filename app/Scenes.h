// The scenes the executable builds around the framework's screens, and the places where the
// game's own pieces plug into them.
//
// Start-up order: RegisterScreens, RegisterOpeningScene, then the opening scene is loaded; its
// one object "GameManager" (data/scenes/Opening.json) carries the game manager with its
// settings, which keeps itself across scene changes and reads the saves at its Start, before
// the main menu is shown.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fd {

class AssetFolder;
class Framework;
struct FighterDefinition;
class ActionMap;
class Stages;

inline constexpr const char* kOpeningScene = "Opening";
inline constexpr const char* kOpeningSceneFile = "Opening.json";
inline constexpr const char* kGameManagerObject = "GameManager";

// Registers every screen the framework shows (its own and the game's).
void RegisterScreens(Framework& framework);

// Registers the opening scene, built from kOpeningSceneFile: the object kGameManagerObject
// with the game manager (registered by RegisterScreens). Throws SceneError when the file is
// refused.
void RegisterOpeningScene(Framework& framework);

struct Wallet {
    std::int32_t gold = 0;
    std::int32_t energy = 0;
};

// The wallet the running game manager holds in memory, or nothing while there is no manager.
std::optional<Wallet> GameManagerWallet();

// The game's stages, data/stages.json of the asset folder. Throws AssetError naming the
// folder and "data/stages.json:LINE: why" when the file does not check.
Stages ReadStages(const AssetFolder& assets);
// The key and controller bindings (data/bindings.json), read and checked; throws AssetError
// ("... is damaged: data/bindings.json:LINE: why") for a file that does not check.
ActionMap ReadBindings(const AssetFolder& assets);

// Where the fighters' stock data is read from: data/fighters.json of the game's asset folder
// (see AssetLocator.h). Throws AssetError when there is no usable folder.
std::string StockDataPath();

// The fighters as they ship, in roster order. Throws std::runtime_error naming the file when
// the stock data cannot be read.
std::vector<std::shared_ptr<FighterDefinition>> LoadStockFighters(const std::string& path);
// The fighters of stock data already read, each a copy of its own for one game to change.
std::vector<std::shared_ptr<FighterDefinition>> StockFighters(
    const std::vector<FighterDefinition>& records);

}  // namespace fd

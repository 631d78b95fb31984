// The screens the framework can show, by name. The framework registers its own screens
// (main menu, options, credits, story opening, stage selection, loading battle, versus mode,
// network game, fight, game over) and stand-ins for the ones the game builds (card
// collection, store, versus selection, story loading, victory, story completion); the game
// registers each of its screens explicitly, once:
//
//   screens.Register("CharacterPool", "cards/CharacterPool.json");          // a scene file
//   screens.Register("DefaultStoreManager", [](ScreenBuild& b) { ... });    // or code
//   screens.Extend("MainMenuScreen", "menu/MainMenuExtension.json");        // add to a screen
//   screens.Extend("LoadingBattleScreen", [](ScreenBuild& b) { ... });
//
// Registering a name twice throws std::logic_error, as does registering a framework
// screen's name. A stand-in is used only for a name nobody registered; Install() logs one
// warning line listing the stand-ins still in use.
//
// Building a screen: its scene file (or builder) makes the screen's objects, with the root
// object named after the screen; then the screen's extensions run in the order they were
// added, each seeing the objects the ones before it made. A fragment file's objects go
// under the screen's root (or the fragment's "parent" path). Install() checks every file
// first, so a refused file stops the start with "file:line: why", never a screen change.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace fd {

class Engine;
class Framework;
class GameObject;
class SceneLibrary;

// What a screen's builder and its extensions get while the screen is built.
struct ScreenBuild {
    Framework& framework;
    Engine& engine;
    SceneLibrary& scenes;
    const std::string& name;
    // The screen's root object: nullptr while the builder runs (it makes the root, named
    // after the screen), set for the extensions.
    GameObject* root = nullptr;
};

using ScreenBuilder = std::function<void(ScreenBuild&)>;
using ScreenExtension = std::function<void(ScreenBuild&)>;

class ScreenRegistry {
  public:
    explicit ScreenRegistry(Framework& framework);

    // The game's screens. Throw std::logic_error when the name is taken.
    void Register(const std::string& name, std::string sceneFile);
    void Register(const std::string& name, ScreenBuilder build);
    // The framework's own screens, and its stand-ins for the game's (replaced by Register).
    void RegisterFrameworkScreen(const std::string& name, std::string sceneFile);
    void RegisterFrameworkScreen(const std::string& name, ScreenBuilder build);
    void RegisterStandIn(const std::string& name, ScreenBuilder build);
    void RegisterStandIn(const std::string& name, std::string sceneFile);

    // Adds to a screen while it is built; several per screen, run in order.
    void Extend(const std::string& name, std::string fragmentFile);
    void Extend(const std::string& name, ScreenExtension extend);

    bool IsRegistered(std::string_view name) const;
    // Names registered by the game or the framework (stand-ins not included).
    std::vector<std::string> names() const;
    // The stand-ins Install() put in use.
    const std::vector<std::string>& standInsInUse() const { return standInsInUse_; }
    // The scene file a registered screen or stand-in is built from; empty for a builder.
    std::string sceneFileOf(std::string_view name) const;

    // Checks every scene and fragment file, then hands every screen to the framework:
    // the registered ones and the stand-ins whose name nobody registered. Logs the warning
    // "stand-in screens in use: A, B" when any is. Returns the stand-ins in use. Throws
    // SceneError for a refused file and std::logic_error for an extension of a screen
    // nobody registered. Called once.
    std::vector<std::string> Install();

  private:
    using Source = std::variant<std::string, ScreenBuilder>;
    struct Entry {
        std::string name;
        Source source;
        bool framework = false;
    };
    struct Extension {
        std::string name;
        std::variant<std::string, ScreenExtension> source;
    };
    void Add(std::vector<Entry>& list, const std::string& name, Source source, bool framework);
    void BuildScreen(const Entry& entry, Engine& engine) const;

    Framework& framework_;
    std::vector<Entry> screens_;
    std::vector<Entry> standIns_;
    std::vector<Extension> extensions_;
    std::vector<std::string> standInsInUse_;
    bool installed_ = false;
};

}  // namespace fd

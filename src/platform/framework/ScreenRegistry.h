// The screens the framework can show, by name, and the role each fills in the framework's
// flows (ScreenFlow.h). The framework registers its own screens (main menu, options,
// credits, story opening, stage selection, loading battle, versus mode, network game, fight,
// game over); the game registers each of its screens explicitly, once, most of them for the
// role the framework shows them in:
//
//   screens.Register("CharacterPool", "cards/CharacterPool.json",          // a scene file
//                    ScreenRole::CharacterSelection);
//   screens.Register("DefaultStoreManager", [](ScreenBuild& b) { ... },    // or code
//                    ScreenRole::Store);
//   screens.Extend("MainMenuScreen", "menu/MainMenuExtension.json");        // add to a screen
//   screens.Extend("LoadingBattleScreen", [](ScreenBuild& b) { ... });
//
// Registering a name or a role twice throws std::logic_error. Install() logs one warning
// line listing the roles nobody filled; the flows refuse to show those.
//
// Building a screen: its scene file (or builder) makes the screen's objects, with the root
// object named after the screen; then the screen's extensions run in the order they were
// added, each seeing the objects the ones before it made. A fragment file's objects go
// under the screen's root (or the fragment's "parent" path).
//
// A screen's files (its scene file, its fragments and the templates they use) are read and
// checked when the screen is first shown, before the screen shown then is taken down: a
// refused file ("file:line: why") stops the screen flow and the game (ScreenFlow.h), never
// half a screen. CheckScreen checks them ahead, for a start or a check of every file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/framework/ScreenFlow.h"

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

    // The game's screens, each filling `role` when given. Throw std::logic_error when the
    // name or the role is taken.
    void Register(const std::string& name, std::string sceneFile,
                  std::optional<ScreenRole> role = {});
    void Register(const std::string& name, ScreenBuilder build,
                  std::optional<ScreenRole> role = {});
    // The framework's own screens.
    void RegisterFrameworkScreen(const std::string& name, std::string sceneFile, ScreenRole role);

    // Adds to a screen while it is built; several per screen, run in order.
    void Extend(const std::string& name, std::string fragmentFile);
    void Extend(const std::string& name, ScreenExtension extend);

    bool IsRegistered(std::string_view name) const;
    // Whether a screen registered so far fills `role`.
    bool Fills(ScreenRole role) const;
    // The name of the screen registered so far for `role` (to extend it); throws
    // std::logic_error when there is none.
    const std::string& NameOf(ScreenRole role) const;
    // Every registered name, in the order registered.
    std::vector<std::string> names() const;
    // The scene file a registered screen is built from; empty for a builder.
    std::string sceneFileOf(std::string_view name) const;

    // Hands every screen to the framework's screen flow with the roles they fill, each
    // checked when first shown. Logs the warning "no screen for the roles: a, b" when a role
    // is left unfilled. Throws std::logic_error for an extension of a screen nobody
    // registered. Called once.
    void Install();

    // Reads and checks the files the named screen is built from (nothing for a builder's
    // own objects); throws SceneError for a refused one. Each file is checked once a run.
    void CheckScreen(std::string_view name) const;

  private:
    using Source = std::variant<std::string, ScreenBuilder>;
    struct Entry {
        std::string name;
        Source source;
        std::optional<ScreenRole> role;
        bool framework = false;
    };
    struct Extension {
        std::string name;
        std::variant<std::string, ScreenExtension> source;
    };
    void Add(const std::string& name, Source source, std::optional<ScreenRole> role,
             bool framework);
    void BuildScreen(const Entry& entry, Engine& engine) const;
    void CheckScreen(const Entry& entry) const;

    Framework& framework_;
    std::vector<Entry> screens_;
    std::vector<Extension> extensions_;
    bool installed_ = false;
};

}  // namespace fd

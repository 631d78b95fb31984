// Screens and screen changes. Screens are scenes: showing a screen loads the scene registered
// under the screen's name, which replaces the previous screen's objects. Changes are queued
// and applied between frames, one per frame, in the order asked. After a screen's scene is
// built its FrameworkScreen gets OnShow (a plain scene has none and is shown all the same);
// before it is taken down, OnHide. While shown it gets DoFixedUpdate every frame and the
// players' option selections. Part of the Framework (Framework::screenFlow()).
//
// A screen may come with a check (its scene files read and checked) that runs when a change to
// it is applied, before the shown screen is taken down. A screen that fails it cannot be shown,
// and the game cannot go on without it: the change and every one queued after it are dropped,
// the shown screen stays, refusal() keeps the failure and the engine is asked to quit.
//
// The framework's flows lead to screens by role (the main menu, the victory screen, ...);
// whoever registers a screen says which role it fills, so a flow never spells the name of
// a screen the game builds. A screen with no role is shown by its name.
#pragma once

#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/framework/FrameworkScreen.h"

namespace fd {

// The places in the framework's flows a screen fills. The framework fills the first ten with
// its own screens; the game registers its screens for the rest.
enum class ScreenRole {
    MainMenu,
    Options,
    Credits,
    StoryModeOpening,
    StageSelection,
    LoadingBattle,
    VersusMode,
    NetworkGame,
    Fight,
    GameOver,
    CharacterSelection,
    Store,
    VersusModeSelection,
    StoryModeLoading,
    Victory,
    Congratulations,
};
inline constexpr std::size_t kScreenRoleCount = 16;

// "main menu", "store", ... (for messages).
const char* ScreenRoleName(ScreenRole role);

class ScreenFlow {
  public:
    explicit ScreenFlow(Engine& engine);
    ~ScreenFlow();
    ScreenFlow(const ScreenFlow&) = delete;
    ScreenFlow& operator=(const ScreenFlow&) = delete;

    // `check`, when given, throws when the screen cannot be built (see above).
    void RegisterScreen(const std::string& name, SceneBuilder build,
                        std::function<void()> check = {});
    // Queues a change to the named screen (an unknown name is refused with an error). `next`
    // becomes a StoryScreen's next-screen action.
    void ShowScreen(const std::string& name, std::function<void()> next = {});
    // The same for the screen that fills `role` (none is refused with an error).
    void Show(ScreenRole role, std::function<void()> next = {});
    // The screen that fills `role`; empty when none does.
    const std::string& NameOf(ScreenRole role) const {
        return roles_[static_cast<std::size_t>(role)];
    }
    void SetRole(ScreenRole role, std::string name) {
        roles_[static_cast<std::size_t>(role)] = std::move(name);
    }
    bool HasScreen(const std::string& name) const { return engine_.HasScene(name); }
    // Whether a screen that can be shown fills `role`.
    bool HasScreen(ScreenRole role) const { return HasScreen(NameOf(role)); }
    // Name of the screen (or plain scene) shown now; empty before the first one.
    const std::string& currentScreenName() const { return currentScreen_; }
    // The shown FrameworkScreen, or nullptr (none shown, or a plain scene).
    FrameworkScreen* currentScreen() const { return shown_.Get(); }
    bool screenChangePending() const { return !pending_.empty() || loading_; }
    // Why a screen could not be shown (what its check threw); none while every change went
    // through.
    const std::exception_ptr& refusal() const { return refusal_; }

    // An option a player's input controller asked for; the shown screen gets it next frame.
    void RequestOption(int player, int option) { options_.push_back({player, option}); }

    // Once a frame: the options asked for, the shown screen's DoFixedUpdate, then the next
    // queued change (the shown screen's OnHide first).
    void OnFrame();

  private:
    struct PendingScreen {
        std::string name;
        std::function<void()> next;
    };
    struct PendingOption {
        int player;
        int option;
    };
    void OnSceneLoaded(const std::string& name);
    // Runs the screen's check; false (the flow stopped) when it threw.
    bool Ready(const std::string& name);

    Engine& engine_;
    std::deque<PendingScreen> pending_;
    bool loading_ = false;
    std::function<void()> loadingNext_;
    std::string currentScreen_;
    BehaviourRef<FrameworkScreen> shown_;
    std::vector<PendingOption> options_;
    std::array<std::string, kScreenRoleCount> roles_;
    std::map<std::string, std::function<void()>, std::less<>> checks_;
    std::exception_ptr refusal_;
};

}  // namespace fd

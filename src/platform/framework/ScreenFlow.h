// Screens and screen changes. Screens are scenes: showing a screen loads the scene registered
// under the screen's name, which replaces the previous screen's objects. Changes are queued
// and applied between frames, one per frame, in the order asked. After a screen's scene is
// built its FrameworkScreen gets OnShow (a plain scene has none and is shown all the same);
// before it is taken down, OnHide. While shown it gets DoFixedUpdate every frame and the
// players' option selections. Part of the Framework (Framework::screenFlow()).
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/framework/FrameworkScreen.h"

namespace fd {

class ScreenFlow {
  public:
    explicit ScreenFlow(Engine& engine);
    ~ScreenFlow();
    ScreenFlow(const ScreenFlow&) = delete;
    ScreenFlow& operator=(const ScreenFlow&) = delete;

    void RegisterScreen(const std::string& name, SceneBuilder build);
    // Queues a change to the named screen (an unknown name is refused with an error). `next`
    // becomes a StoryScreen's next-screen action.
    void ShowScreen(const std::string& name, std::function<void()> next = {});
    bool HasScreen(const std::string& name) const { return engine_.HasScene(name); }
    // Name of the screen (or plain scene) shown now; empty before the first one.
    const std::string& currentScreenName() const { return currentScreen_; }
    // The shown FrameworkScreen, or nullptr (none shown, or a plain scene).
    FrameworkScreen* currentScreen() const { return shown_.Get(); }
    bool screenChangePending() const { return !pending_.empty() || loading_; }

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

    Engine& engine_;
    std::deque<PendingScreen> pending_;
    bool loading_ = false;
    std::function<void()> loadingNext_;
    std::string currentScreen_;
    BehaviourRef<FrameworkScreen> shown_;
    std::vector<PendingOption> options_;
};

}  // namespace fd

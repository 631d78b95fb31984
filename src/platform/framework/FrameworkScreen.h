// Base of every screen the framework shows. The framework creates a screen with its scene
// objects when it shows it, calls OnShow, calls DoFixedUpdate every frame while it is shown,
// delivers option selections to OnOptionSelected, and calls OnHide before taking it down
// (its objects are destroyed then, and its routines die with them). A screen is made for one
// framework, handed to it at construction, and reaches the framework's parts through it.
//
// StoryScreen adds the action that continues the story, which the framework gives the screen
// in story mode; running it when none was given does nothing.
#pragma once

#include <functional>
#include <utility>

#include "platform/engine/Behaviour.h"

namespace fd {

class Framework;

class FrameworkScreen : public Behaviour {
  public:
    explicit FrameworkScreen(Framework& framework) : framework_(framework) {}

    // Per-tick update while shown.
    virtual void DoFixedUpdate() {}
    // Whether the screen is currently shown.
    virtual bool IsVisible() const;
    // Called before the screen is taken down.
    virtual void OnHide() {}
    // Called each time the framework shows the screen. Overrides call the base first.
    virtual void OnShow() {}
    // An option that a player's input controller asked for (see InputController).
    virtual void OnOptionSelected(int player, int option) {
        (void)player;
        (void)option;
    }
    // A fight outside story mode is over: a screen that shows its own result (the fight
    // screen's overlay) returns true; otherwise the flow moves on by itself.
    virtual bool ShowFightResult(int winner) {
        (void)winner;
        return false;
    }

    // The framework that shows this screen.
    Framework& framework() const { return framework_; }

  private:
    Framework& framework_;
};

class StoryScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;

    void SetNextScreenAction(std::function<void()> action) {
        nextScreenAction_ = std::move(action);
    }
    bool HasNextScreenAction() const { return static_cast<bool>(nextScreenAction_); }
    // Runs the story's next-screen action, if the framework gave one.
    void GoToNextScreen() {
        if (nextScreenAction_) {
            // Copy first: the action may take this screen down.
            const auto action = nextScreenAction_;
            action();
        }
    }

  private:
    std::function<void()> nextScreenAction_;
};

}  // namespace fd

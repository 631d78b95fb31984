// The game's named actions and the keys and controller buttons bound to them, as the game's
// data lists them (data/bindings.json, read by ReadActionMap in platform/scene). The engine
// knows no action of its own: the front-end turns a key or button into the action bound to
// it (Input::PressAction), and a screen finds its actions by name once (Find) and reads them
// every frame (Input::GetAction).
//
// Keys are named as the desktop names them ("Left", "Z", "Space", "Escape", "Return", ...),
// controller buttons by their short names ("a", "b", "x", "y", "start", "dpleft", ...). A key
// or button is bound to one action at most; an action may have several.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fd {

class ActionMap {
  public:
    // At most this many actions (the input keeps a fixed table of them).
    static constexpr int kMaxActions = 16;
    static constexpr int kNone = -1;

    struct Action {
        std::string name;
        std::vector<std::string> keys;
        std::vector<std::string> buttons;
    };

    ActionMap() = default;
    explicit ActionMap(std::vector<Action> actions) : actions_(std::move(actions)) {}

    int size() const { return static_cast<int>(actions_.size()); }
    const std::vector<Action>& actions() const { return actions_; }
    // The index of the action named `name`, kNone when there is none.
    int Find(std::string_view name) const;
    // The action a key or a controller button is bound to, kNone for none.
    int ForKey(std::string_view key) const;
    int ForButton(std::string_view button) const;

    // Whether the desktop and controllers have a key or button of this name.
    static bool KnownKey(std::string_view key);
    static bool KnownButton(std::string_view button);

  private:
    std::vector<Action> actions_;
};

}  // namespace fd

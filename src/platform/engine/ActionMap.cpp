/*
 * Looks up names in the bound actions and in two fixed tables of input names. An action is handled
 * as its position in `actions_`, so an index means something only for the map that gave it. Both
 * bindings share one search, while the Known checks ignore the bindings altogether. All
 * comparisons are exact, including case.
 */
#include "platform/engine/ActionMap.h"

#include <algorithm>
#include <array>

namespace fd {

namespace {
// The named keys, as the desktop names them; single letters and digits are known besides.
constexpr std::array<std::string_view, 24> kKeys = {
    "Left",       "Right",    "Up",        "Down",       "Space",       "Escape",
    "Return",     "Tab",      "Backspace", "Left Shift", "Right Shift", "Left Ctrl",
    "Right Ctrl", "Left Alt", "Right Alt", "F1",         "F2",          "F3",
    "F4",         "F5",       "F6",        "F7",         "F8",          "F9"};
// The array size must equal the number of names: a spare slot would hold an empty name, and
// KnownButton("") would become true.
constexpr std::array<std::string_view, 15> kButtons = {"a",
                                                       "b",
                                                       "x",
                                                       "y",
                                                       "back",
                                                       "guide",
                                                       "start",
                                                       "leftstick",
                                                       "rightstick",
                                                       "leftshoulder",
                                                       "rightshoulder",
                                                       "dpup",
                                                       "dpdown",
                                                       "dpleft",
                                                       "dpright"};

// `list` is a pointer to member, `&Action::keys` or `&Action::buttons`, so one loop serves both.
template <typename List>
int IndexIn(const std::vector<ActionMap::Action>& actions, std::string_view name, List list) {
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const auto& names = actions[i].*list;
        // The earliest action wins if a name is listed twice: with "Z" in actions 1 and 3, the
        // result is 1.
        if (std::find(names.begin(), names.end(), name) != names.end()) return static_cast<int>(i);
    }
    return ActionMap::kNone;
}
}  // namespace

int ActionMap::Find(std::string_view name) const {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].name == name) return static_cast<int>(i);
    }
    return kNone;
}

int ActionMap::ForKey(std::string_view key) const {
    return IndexIn(actions_, key, &Action::keys);
}

int ActionMap::ForButton(std::string_view button) const {
    return IndexIn(actions_, button, &Action::buttons);
}

bool ActionMap::KnownKey(std::string_view key) {
    // One-character names are settled here without the table: "Z" and "7" are known, "z" is not.
    // An empty name falls through to the table and is not found.
    if (key.size() == 1)
        return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
    return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

bool ActionMap::KnownButton(std::string_view button) {
    return std::find(kButtons.begin(), kButtons.end(), button) != kButtons.end();
}

}  // namespace fd

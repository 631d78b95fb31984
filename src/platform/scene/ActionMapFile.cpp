/*
 * Turns a parsed scene value into an ActionMap, refusing the input with a SceneError at the first
 * rule it breaks. Both entry points, for a file and for a text, hand their parsed root to the same
 * conversion, so they apply the same rules. That conversion builds the actions one by one and
 * compares a new action with a map of those already accepted, which is how clashes between actions
 * are found.
 */
#include "platform/scene/ActionMapFile.h"

#include <algorithm>
#include <vector>

#include "platform/scene/SceneValue.h"

namespace fd {

namespace {

// `known` decides which names exist, so one function serves keys and buttons. An empty list
// passes; a repeated name also passes here and is caught by the caller.
std::vector<std::string> Names(const SceneValue& list, const std::string& file, const char* what,
                               bool (*known)(std::string_view)) {
    if (!list.isArray()) throw SceneError(file, list.line(), std::string(what) + " must be a list");
    std::vector<std::string> names;
    for (const SceneValue& v : list.items()) {
        if (!v.isString()) throw SceneError(file, v.line(), std::string(what) + ": not a name");
        if (!known(v.string()))
            throw SceneError(file, v.line(),
                             std::string("no such ") + what + ": " + std::string(v.string()));
        names.emplace_back(v.string());
    }
    return names;
}

ActionMap FromValue(const SceneValue& root, const std::string& file) {
    if (!root.isObject()) throw SceneError(file, root.line(), "the bindings must be an object");
    const SceneValue* list = nullptr;
    for (const auto& [key, value] : root.members()) {
        if (key == "actions") {
            list = &value;
        } else if (key != "comment") {
            throw SceneError(file, value.line(), "unknown member \"" + std::string(key) + "\"");
        }
    }
    // `list` is still null when the member is absent, so a missing member and one of the wrong
    // kind are both reported at the root's line.
    if (list == nullptr || !list->isArray())
        throw SceneError(file, root.line(), "\"actions\" must be a list of actions");
    if (list->items().size() > static_cast<std::size_t>(ActionMap::kMaxActions))
        throw SceneError(file, list->line(),
                         "more than " + std::to_string(ActionMap::kMaxActions) + " actions");
    std::vector<ActionMap::Action> actions;
    for (const SceneValue& a : list->items()) {
        if (!a.isObject()) throw SceneError(file, a.line(), "an action must be an object");
        ActionMap::Action action;
        for (const auto& [key, value] : a.members()) {
            if (key == "name") {
                if (!value.isString() || value.string().empty())
                    throw SceneError(file, value.line(), "an action's name must be a word");
                action.name = std::string(value.string());
            } else if (key == "keys") {
                action.keys = Names(value, file, "key", &ActionMap::KnownKey);
            } else if (key == "buttons") {
                action.buttons = Names(value, file, "button", &ActionMap::KnownButton);
            } else {
                throw SceneError(file, value.line(), "unknown member \"" + std::string(key) + "\"");
            }
        }
        // An empty name was refused above, so this catches an action with no "name" member at all.
        // It waits for the loop to end because members may come in any order.
        if (action.name.empty()) throw SceneError(file, a.line(), "an action needs a name");
        // Holds the earlier actions but not this one, so whatever is found in it belongs to
        // another action.
        const ActionMap sofar(actions);
        if (sofar.Find(action.name) != ActionMap::kNone)
            throw SceneError(file, a.line(), "action \"" + action.name + "\" given twice");
        // The map shows clashes with earlier actions, the count a repeat inside this one: with
        // keys Z, J, Z the count for Z is 2, so the action is refused even if no earlier one uses
        // Z.
        for (const std::string& k : action.keys) {
            if (sofar.ForKey(k) != ActionMap::kNone ||
                std::count(action.keys.begin(), action.keys.end(), k) > 1)
                throw SceneError(file, a.line(), "key " + k + " is bound twice");
        }
        for (const std::string& b : action.buttons) {
            if (sofar.ForButton(b) != ActionMap::kNone ||
                std::count(action.buttons.begin(), action.buttons.end(), b) > 1)
                throw SceneError(file, a.line(), "button " + b + " is bound twice");
        }
        actions.push_back(std::move(action));
    }
    return ActionMap(std::move(actions));
}

}  // namespace

ActionMap ReadActionMap(const std::string& path, const std::string& file) {
    return FromValue(ReadSceneFile(path, file).root(), file);
}

ActionMap ParseActionMap(std::string_view text, const std::string& file) {
    return FromValue(ParseSceneText(std::string(text), file).root(), file);
}

}  // namespace fd

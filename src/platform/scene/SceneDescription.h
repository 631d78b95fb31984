// A scene file as the scene library holds it between reading and building: the objects to
// make, each with its behaviours, their settings and button calls. SceneReader makes these
// from a file's values, SceneResolver links and checks them, SceneObjectBuilder makes the objects.
// Internal to the scene library.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/scene/BehaviourCatalog.h"
#include "platform/scene/SceneValue.h"

namespace fd {

class GameObject;

// Every `file` below is the file's name as the library keeps it (SceneLibrary::StoredName),
// so that descriptions, copied for every use of a template, copy no names.

// A button's call: which behaviour's operation, bound to its argument. The names are views
// of the file's values.
struct ClickDesc {
    std::string_view type;
    std::string_view operation;
    const BehaviourType::Bind* bind = nullptr;
    const SceneValue* arg = nullptr;
    std::string_view object;  // empty: the nearest carrier of `type`
    const std::string* file = nullptr;
    int line = 0;
};

// A setting's value, and the file it was written in (a "set" writes into a template's copy).
struct SettingDesc {
    std::string_view name;  // the key in the file's values
    const SceneValue* value = nullptr;
    const std::string* file = nullptr;
};

struct BehaviourDesc {
    const BehaviourType* type = nullptr;
    const std::string* file = nullptr;
    int line = 0;
    std::vector<SettingDesc> settings;
    std::vector<ClickDesc> clicks;
};

struct ObjectDesc {
    std::string name;
    const std::string* file = nullptr;
    int line = 0;
    std::optional<Vec3> position;
    std::optional<Vec2> size;
    std::optional<Vec3> scale;
    bool shown = true;
    // The root of a template's instance: its references look among its own objects first.
    bool instance = false;
    std::vector<BehaviourDesc> behaviours;
    std::vector<ObjectDesc> children;
    // Set by SceneResolver::Link: the object's parent and the root of the template instance
    // (or file) whose references it resolves first. Set by SceneObjectBuilder: the object made.
    ObjectDesc* parent = nullptr;
    ObjectDesc* scope = nullptr;
    GameObject* built = nullptr;
};

[[noreturn]] inline void Refuse(const std::string& file, int line, const std::string& why) {
    throw SceneError(file, line, why);
}

// Calls f on d and every object below it, parents first. Objects nest at most
// kMaxObjectDepth deep, so the recursion stays shallow whatever a file holds.
template <class F>
void Walk(ObjectDesc& d, F&& f) {
    f(d);
    for (ObjectDesc& c : d.children) Walk(c, f);
}

template <class F>
void WalkAll(std::vector<ObjectDesc>& roots, F&& f) {
    for (ObjectDesc& r : roots) Walk(r, f);
}

// "a, b, c": names for messages.
std::string JoinNames(const std::vector<std::string>& names);
// "Panel/Text" as {"Panel", "Text"} (an empty part for a doubled or leading '/').
std::vector<std::string_view> SplitPath(std::string_view path);

}  // namespace fd

// Links the descriptions of one build (SceneDescription.h) and resolves what they name: the
// objects a setting's reference or a button's call names, first among the objects of the
// template copy it is written in, then among those of the build, then in the tree the build
// is added to. Checks every setting, reference and call before anything is made, and answers
// the same questions again while the objects are made. Internal to the scene library; throws
// SceneError.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/SceneDescription.h"

namespace fd {

class BehaviourCatalog;
class Behaviour;

class SceneResolver {
  public:
    // `existing`: the tree the build is added to, or nullptr. `partial`: a fragment checked
    // alone, whose references to the screen it extends wait for its build.
    SceneResolver(std::vector<ObjectDesc>& roots, const BehaviourCatalog& catalog,
                  GameObject* existing, bool partial);

    // Links parents and scopes, then checks every setting, reference and button call.
    void Check();
    // Applies one setting to `instance` (the made behaviour), or only checks it (nullptr).
    void Apply(const ObjectDesc& d, const BehaviourDesc& b, const SettingDesc& setting,
               Behaviour* instance);
    // The behaviour a button's call goes to: on the object the call names, else on the
    // nearest of the button's own object and its ancestors that carries one, else the only
    // one the build (or the tree it is added to) has. Checking only (`building` false), the
    // result is nullptr.
    Behaviour* Target(const ObjectDesc& d, const ClickDesc& c, bool building);

  private:
    struct Found {
        ObjectDesc* desc = nullptr;
        GameObject* live = nullptr;
    };
    class References;

    // An object of the build under the hash of its name.
    struct NameEntry {
        std::size_t hash = 0;
        ObjectDesc* desc = nullptr;
    };

    Found Lookup(const ObjectDesc& from, std::string_view path);
    // The objects of the build whose names hash as `name` does (a few may be named otherwise).
    std::span<const NameEntry> Named(std::string_view name);
    const std::vector<const ObjectDesc*>& Carriers(std::string_view type);
    template <class F>
    void WalkExisting(F&& f) const;

    std::vector<ObjectDesc>& roots_;
    const BehaviourCatalog& catalog_;
    GameObject* existing_;
    bool partial_;
    // Indexed on first use, after every object was read, so a build stays linear in its
    // references.
    // Every object of the build, ordered by the hash of its name.
    std::optional<std::vector<NameEntry>> named_;
    // The names of the path being looked up.
    std::vector<std::string_view> names_;
    std::map<std::string_view, std::vector<const ObjectDesc*>> carriers_;
};

}  // namespace fd

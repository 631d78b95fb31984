/*
 * Turns the names written in scene descriptions into the objects and behaviours they mean, once
 * before anything is made, when only the errors matter, and again while the objects are made, when
 * pointers come back. Check has to run first, since it sets the parent and scope links that the
 * lookups climb. A setting goes through Apply, whose References pass each path to Lookup; a
 * button's call goes through Target, which uses Lookup for a named object and otherwise searches
 * by behaviour type. The name index and carrier lists are filled on first use and kept as
 * pointers, so the descriptions must then stay in place with their names and behaviours unchanged.
 */
#include "platform/scene/SceneResolver.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {

const std::string& NameOf(const ObjectDesc& d) {
    return d.name;
}
const ObjectDesc* ParentOf(const ObjectDesc& d) {
    return d.parent;
}
const std::string& NameOf(const GameObject& o) {
    return o.name();
}
const GameObject* ParentOf(const GameObject& o) {
    return o.parent();
}

// Whether the names from the root down to `node` end with `names`: read upwards from the
// node, so a search over every object of a build allocates nothing.
template <class Node>
bool EndsWith(const std::vector<std::string_view>& names, const Node& node) {
    // Names {"panel", "ok"} match an "ok" directly under a "panel", however deep the panel lies. A
    // path longer than the chain of parents runs into nullptr and fails.
    const Node* a = &node;
    for (std::size_t i = names.size(); i > 0; --i) {
        if (a == nullptr || NameOf(*a) != names[i - 1]) return false;
        a = ParentOf(*a);
    }
    return true;
}

// Whether `d` is `top` or below it.
bool Below(const ObjectDesc& d, const ObjectDesc& top) {
    for (const ObjectDesc* a = &d; a != nullptr; a = a->parent) {
        if (a == &top) return true;
    }
    return false;
}

// The links are raw pointers between descriptions, so moving one afterwards leaves its children's
// parent and scope dangling.
void Link(ObjectDesc& d, ObjectDesc* parent, ObjectDesc* scope) {
    d.parent = parent;
    d.scope = scope;
    for (ObjectDesc& c : d.children) {
        // A template's object opens a scope of its own: its file is another one.
        Link(c, &d, c.instance ? &c : scope);
    }
}

// Parents come before their children. A destroyed object hides everything below it, so none of
// that can match a name or make one ambiguous.
template <class F>
void WalkLive(GameObject& o, F&& f) {
    if (o.destroyed()) return;
    f(o);
    for (GameObject* c : o.children()) WalkLive(*c, f);
}

std::string Quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Throws SettingError and not SceneError, because no file or line is known here; Apply and Target
// catch it and add them.
[[noreturn]] void ManyNamed(std::string_view path, std::size_t count) {
    throw SettingError("\"" + std::string(path) + "\" names " + std::to_string(count) +
                       " objects; give more of its path");
}

}  // namespace

// What a setting's references resolve to: while checking, only whether they name one object.
class SceneResolver::References final : public ReferenceResolver {
  public:
    References(SceneResolver& resolver, const ObjectDesc& from, bool building)
        : resolver_(resolver), from_(from), building_(building) {}
    // Lookup runs in both modes, since its exceptions are the check. When building, a described
    // object yields its `built` pointer, so that object has to be made before a setting that
    // refers to it is applied.
    GameObject* Resolve(std::string_view path) const override {
        const Found f = resolver_.Lookup(from_, path);
        if (!building_) return nullptr;
        return f.desc != nullptr ? f.desc->built : f.live;
    }

  private:
    SceneResolver& resolver_;
    const ObjectDesc& from_;
    bool building_;
};

SceneResolver::SceneResolver(std::vector<ObjectDesc>& roots, const BehaviourCatalog& catalog,
                             GameObject* existing, bool partial)
    : roots_(roots), catalog_(catalog), existing_(existing), partial_(partial) {}

void SceneResolver::Check() {
    // All roots are linked before the first lookup, as a setting in the first root may name an
    // object in the last. A root is its own scope.
    for (ObjectDesc& r : roots_) Link(r, nullptr, &r);
    WalkAll(roots_, [&](ObjectDesc& d) {
        for (BehaviourDesc& b : d.behaviours) {
            // A required setting counts as given by its name alone; whether its value fits is
            // found out by Apply below.
            for (const std::string& needed : b.type->requiredSettings()) {
                const bool given =
                    std::any_of(b.settings.begin(), b.settings.end(),
                                [&](const SettingDesc& s) { return s.name == needed; });
                if (!given) {
                    Refuse(*b.file, b.line,
                           b.type->name() + " needs its setting \"" + needed + "\"");
                }
            }
            for (const SettingDesc& s : b.settings) Apply(d, b, s, nullptr);
            for (const ClickDesc& c : b.clicks) Target(d, c, false);
        }
    });
}

void SceneResolver::Apply(const ObjectDesc& d, const BehaviourDesc& b, const SettingDesc& setting,
                          Behaviour* instance) {
    // The result is used without a null test, so the name must be one that the type knows.
    const BehaviourType::Apply* apply = b.type->FindSetting(setting.name);
    const References refs(*this, d, instance != nullptr);
    try {
        (*apply)(instance, *setting.value, refs);
    } catch (const SettingError& e) {
        Refuse(*setting.file, e.line() != 0 ? e.line() : setting.value->line(),
               b.type->name() + "." + std::string(setting.name) + ": " + e.what());
    }
}

template <class F>
void SceneResolver::WalkExisting(F&& f) const {
    if (existing_ == nullptr) return;
    // Climbs to the root first, so that objects beside or above `existing_` are found as well as
    // those below it.
    GameObject* top = existing_;
    while (top->parent() != nullptr) top = top->parent();
    WalkLive(*top, f);
}

std::span<const SceneResolver::NameEntry> SceneResolver::Named(std::string_view name) {
    // The sort compares two entries, while equal_range compares an entry with a bare hash in
    // either order, hence three overloads.
    struct ByHash {
        bool operator()(const NameEntry& a, const NameEntry& b) const { return a.hash < b.hash; }
        bool operator()(const NameEntry& a, std::size_t b) const { return a.hash < b; }
        bool operator()(std::size_t a, const NameEntry& b) const { return a < b.hash; }
    };
    const std::hash<std::string_view> hash;
    if (!named_) {
        named_.emplace();
        WalkAll(roots_, [&](ObjectDesc& d) { named_->push_back({hash(d.name), &d}); });
        std::sort(named_->begin(), named_->end(), ByHash());
    }
    const auto [first, last] =
        std::equal_range(named_->begin(), named_->end(), hash(name), ByHash());
    // As a pointer and a count: the web build's library makes no span of two iterators.
    return {named_->data() + (first - named_->begin()), static_cast<std::size_t>(last - first)};
}

// The map keeps the view it is given, not the text, so a type's name has to outlive the resolver.
// An object with two fitting behaviours is listed once, which keeps it from looking ambiguous.
const std::vector<const ObjectDesc*>& SceneResolver::Carriers(std::string_view type) {
    const auto [it, added] = carriers_.try_emplace(type);
    if (added) {
        // Named, since the web build's compiler (clang 14) captures no structured binding.
        std::vector<const ObjectDesc*>& found = it->second;
        WalkAll(roots_, [&](ObjectDesc& o) {
            for (const BehaviourDesc& b : o.behaviours) {
                if (b.type->IsA(type)) {
                    found.push_back(&o);
                    break;
                }
            }
        });
    }
    return it->second;
}

SceneResolver::Found SceneResolver::Lookup(const ObjectDesc& from, std::string_view path) {
    std::vector<std::string_view>& names = names_;
    names.clear();
    // "a/b" becomes {"a", "b"}, while "/b" and "a//b" yield an empty name and are refused below.
    for (std::string_view rest = path; !rest.empty();) {
        const auto slash = rest.find('/');
        names.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    if (names.empty()) throw SettingError("\"\" is not a path of names");
    for (const std::string_view n : names) {
        if (n.empty()) throw SettingError("\"" + std::string(path) + "\" is not a path of names");
    }
    // Only the last name is looked up by hash; EndsWith then compares it in full, which also drops
    // hash collisions, and climbs for the rest.
    const std::span<const NameEntry> named = Named(names.back());
    std::size_t count = 0;
    ObjectDesc* hit = nullptr;
    auto search = [&](const ObjectDesc* top) {
        for (const NameEntry& e : named) {
            if (EndsWith(names, *e.desc) && (top == nullptr || Below(*e.desc, *top))) {
                ++count;
                hit = e.desc;
            }
        }
    };
    // With a template copied twice, each copy holding a "label", a reference inside one copy finds
    // its own, where a search of the whole build would count two. Several matches within the scope
    // are an error and don't widen the search.
    if (from.scope != nullptr) search(from.scope);
    if (count == 0) search(nullptr);
    if (count > 1) ManyNamed(path, count);
    if (count == 1) return {hit, nullptr};
    // The live tree is asked only when the build has no match, so a new object hides a live one of
    // the same name.
    std::vector<GameObject*> live;
    WalkExisting([&](GameObject& o) {
        if (EndsWith(names, o)) live.push_back(&o);
    });
    if (live.size() > 1) ManyNamed(path, live.size());
    if (live.empty()) {
        if (partial_) return {};
        throw SettingError("no object \"" + std::string(path) + "\"");
    }
    return {nullptr, live[0]};
}

Behaviour* SceneResolver::Target(const ObjectDesc& d, const ClickDesc& c, bool building) {
    const std::string& file = *c.file;
    auto carries = [&](const ObjectDesc& o) -> int {
        for (std::size_t i = 0; i < o.behaviours.size(); ++i) {
            if (o.behaviours[i].type->IsA(c.type)) return static_cast<int>(i);
        }
        return -1;
    };
    auto onLive = [&](GameObject& o) { return catalog_.FindOn(o, c.type); };
    auto onDesc = [&](const ObjectDesc& o) -> Behaviour* {
        if (!building) return nullptr;
        // Callers have made sure that `o` carries the type, so the index is not -1. It is used on
        // the made object, whose behaviours must therefore stand in the description's order.
        const int i = carries(o);
        return o.built->behaviours()[static_cast<std::size_t>(i)].get();
    };
    auto several = [&](std::size_t count) {
        Refuse(file, c.line,
               std::to_string(count) + " objects carry a " + std::string(c.type) +
                   "; name one with \"object\"");
    };
    if (!c.object.empty()) {
        Found f;
        try {
            f = Lookup(d, c.object);
        } catch (const SettingError& e) {
            Refuse(file, c.line, e.what());
        }
        if (f.desc != nullptr) {
            if (carries(*f.desc) < 0)
                Refuse(file, c.line,
                       "object " + Quoted(c.object) + " has no " + std::string(c.type));
            return onDesc(*f.desc);
        }
        if (f.live == nullptr) return nullptr;  // in the screen a fragment checked alone extends
        Behaviour* b = onLive(*f.live);
        if (b == nullptr) {
            Refuse(file, c.line, "object " + Quoted(c.object) + " has no " + std::string(c.type));
        }
        return b;
    }
    // The nearest carrier wins at once, even if others exist elsewhere; only when there is none
    // does the count over the build matter.
    for (const ObjectDesc* a = &d; a != nullptr; a = a->parent) {
        if (carries(*a) >= 0) return onDesc(*a);
    }
    const std::vector<const ObjectDesc*>& hits = Carriers(c.type);
    if (hits.size() == 1) return onDesc(*hits[0]);
    if (hits.size() > 1) several(hits.size());
    std::vector<Behaviour*> live;
    // As in the build, the nearest carrier at or above `existing_` settles it before the whole
    // live tree is counted.
    for (GameObject* a = existing_; a != nullptr; a = a->parent()) {
        if (Behaviour* b = onLive(*a)) {
            live.push_back(b);
            break;
        }
    }
    if (live.empty()) {
        WalkExisting([&](GameObject& o) {
            if (Behaviour* b = onLive(o)) live.push_back(b);
        });
    }
    if (live.size() == 1) return live[0];
    if (live.size() > 1) several(live.size());
    if (partial_) return nullptr;
    Refuse(file, c.line, "no object of this scene carries a " + std::string(c.type));
}

}  // namespace fd

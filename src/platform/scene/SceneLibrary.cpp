#include "platform/scene/SceneLibrary.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"

namespace fd {

namespace {

// A button's call: which behaviour's operation, bound to its argument.
struct ClickDesc {
    std::string type;
    std::string operation;
    const BehaviourType::Bind* bind = nullptr;
    const SceneValue* arg = nullptr;
    std::string object;  // empty: the nearest carrier of `type`
    std::string file;
    int line = 0;
};

struct BehaviourDesc {
    const BehaviourType* type = nullptr;
    std::string file;
    int line = 0;
    std::vector<std::pair<std::string, const SceneValue*>> settings;
    std::vector<ClickDesc> clicks;
};

struct ObjectDesc {
    std::string name;
    std::string file;
    int line = 0;
    std::optional<Vec3> position;
    std::optional<Vec2> size;
    std::optional<Vec3> scale;
    bool shown = true;
    // The root of a template's instance: its references look among its own objects first.
    bool instance = false;
    std::vector<BehaviourDesc> behaviours;
    std::vector<ObjectDesc> children;
    // Set while building: the object's parent desc and the root of the template instance
    // (or file) whose references it resolves first.
    ObjectDesc* parent = nullptr;
    ObjectDesc* scope = nullptr;
    GameObject* built = nullptr;
};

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
    const Node* a = &node;
    for (std::size_t i = names.size(); i > 0; --i) {
        if (a == nullptr || NameOf(*a) != names[i - 1]) return false;
        a = ParentOf(*a);
    }
    return true;
}

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

template <class F>
void Walk(ObjectDesc& d, F&& f) {
    f(d);
    for (ObjectDesc& c : d.children) Walk(c, f);
}

template <class F>
void WalkLive(GameObject& o, F&& f) {
    if (o.destroyed()) return;
    f(o);
    for (GameObject* c : o.children()) WalkLive(*c, f);
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

[[noreturn]] void Refuse(const std::string& file, int line, const std::string& why) {
    throw SceneError(file, line, why);
}

}  // namespace

// One build of one file: reads it into descriptions, checks them, then makes the objects.
class SceneLibrary::Builder {
  public:
    // `engine` nullptr: the build only checks. `existing`: the tree the build is added to.
    Builder(SceneLibrary& library, Engine* engine, GameObject* existing)
        : library_(library), engine_(engine), existing_(existing) {}

    std::vector<ObjectDesc> roots;

    // Reads "objects": [...] of `file`.
    void ReadObjects(const std::string& file, const SceneValue& top, const char* key) {
        const SceneValue* objects = top.Find(key);
        if (objects == nullptr) Refuse(file, top.line(), std::string("no \"") + key + "\" list");
        if (!objects->isArray()) {
            Refuse(file, objects->line(), std::string("\"") + key + "\" is a list of objects");
        }
        for (const SceneValue& o : objects->items()) roots.push_back(ReadObject(file, o, 0, 0));
        CheckSiblings(file, roots);
    }
    // Reads "object": {...} of a template file.
    // `level`: how many objects the instance is nested in.
    ObjectDesc ReadTemplate(const std::string& file, int depth, int level) {
        if (depth > 16) Refuse(file, 1, "templates nest too deep (a template using itself?)");
        const SceneValue& top = library_.Read(file);
        CheckKeys(file, top, {"object", "comment"});
        const SceneValue* object = top.Find("object");
        if (object == nullptr) Refuse(file, top.line(), "a template file has one \"object\"");
        return ReadObject(file, *object, depth, level);
    }

    // Links parents and scopes, then checks every setting, reference and button call.
    void Check() {
        for (ObjectDesc& r : roots) Link(r, nullptr, &r);
        for (ObjectDesc& r : roots) {
            Walk(r, [&](ObjectDesc& d) {
                for (BehaviourDesc& b : d.behaviours) {
                    for (const std::string& needed : b.type->requiredSettings()) {
                        const bool given =
                            std::any_of(b.settings.begin(), b.settings.end(),
                                        [&](const auto& s) { return s.first == needed; });
                        if (!given) {
                            Refuse(b.file, b.line,
                                   b.type->name() + " needs its setting \"" + needed + "\"");
                        }
                    }
                    for (const auto& [name, value] : b.settings) {
                        Apply(d, b, name, *value, nullptr);
                    }
                    for (ClickDesc& c : b.clicks) FindTarget(d, c, false);
                }
            });
        }
    }

    // Makes the objects; on any failure destroys what it made and rethrows.
    std::vector<GameObject*> Make(GameObject* parent) {
        std::vector<GameObject*> made;
        engine_->BeginAwakeBatch();
        try {
            for (ObjectDesc& r : roots) made.push_back(&Create(r, parent));
            for (ObjectDesc& r : roots) {
                Walk(r, [&](ObjectDesc& d) {
                    for (std::size_t i = 0; i < d.behaviours.size(); ++i) {
                        BehaviourDesc& b = d.behaviours[i];
                        Behaviour& instance = *d.built->behaviours()[i];
                        for (const auto& [name, value] : b.settings) {
                            Apply(d, b, name, *value, &instance);
                        }
                        for (ClickDesc& c : b.clicks) Wire(d, c, static_cast<Button&>(instance));
                    }
                });
            }
            for (ObjectDesc& r : roots) {
                Walk(r, [](ObjectDesc& d) {
                    if (!d.shown) d.built->SetActive(false);
                });
            }
        } catch (...) {
            for (GameObject* o : made) engine_->Destroy(*o);
            engine_->EndAwakeBatch();
            throw;
        }
        engine_->EndAwakeBatch();
        return made;
    }

  private:
    static void CheckKeys(const std::string& file, const SceneValue& v,
                          std::initializer_list<const char*> known) {
        if (!v.isObject())
            Refuse(file, v.line(), std::string("expected an object, got ") + v.kindName());
        for (const auto& [key, value] : v.members()) {
            bool ok = false;
            for (const char* k : known) ok = ok || key == k;
            if (!ok) {
                std::string list;
                for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
                Refuse(file, value.line(), "unknown key \"" + key + "\" (known: " + list + ")");
            }
        }
    }

    static void CheckSiblings(const std::string& file, const std::vector<ObjectDesc>& list) {
        std::unordered_map<std::string_view, const ObjectDesc*> seen;
        seen.reserve(list.size());
        for (const ObjectDesc& d : list) {
            const auto [first, added] = seen.emplace(d.name, &d);
            if (added) continue;
            Refuse(d.file.empty() ? file : d.file, d.line,
                   "two objects named \"" + d.name + "\" under one parent (first on line " +
                       std::to_string(first->second->line) + ")");
        }
    }

    template <class V>
    static V ReadValue(const std::string& file, const SceneValue& v) {
        try {
            return SettingCodec<V>::Read(v, NoReferences());
        } catch (const SettingError& e) {
            Refuse(file, e.line() != 0 ? e.line() : v.line(), e.what());
        }
    }

    // `depth`: templates the object is in; `level`: objects it is nested in, across templates.
    ObjectDesc ReadObject(const std::string& file, const SceneValue& v, int depth, int level) {
        if (level >= kMaxObjectDepth) {
            Refuse(file, v.line(),
                   "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
        }
        if (++objectCount_ > kMaxObjects) {
            Refuse(file, v.line(),
                   "more than " + std::to_string(kMaxObjects) + " objects in one build");
        }
        CheckKeys(file, v,
                  {"name", "template", "position", "size", "scale", "shown", "behaviours",
                   "children", "set", "comment"});
        ObjectDesc d;
        const SceneValue* tmpl = v.Find("template");
        if (tmpl != nullptr) {
            const std::string used = ReadValue<std::string>(file, *tmpl);
            try {
                d = ReadTemplate(used, depth + 1, level);
            } catch (const SceneError& e) {
                // A template that cannot be opened is the fault of the line that names it.
                if (e.line() != 0) throw;
                Refuse(file, tmpl->line(), "template \"" + used + "\": " + e.why());
            }
            d.line = v.line();
            d.file = file;
            d.instance = true;
        } else {
            d.file = file;
            d.line = v.line();
        }
        const SceneValue* name = v.Find("name");
        if (name != nullptr) {
            d.name = ReadValue<std::string>(file, *name);
            if (d.name.empty() || d.name.find('/') != std::string::npos) {
                Refuse(file, name->line(), "an object's name is not empty and has no '/'");
            }
        } else if (tmpl == nullptr) {
            Refuse(file, v.line(), "an object needs a \"name\"");
        }
        if (const SceneValue* p = v.Find("position")) d.position = ReadValue<Vec3>(file, *p);
        if (const SceneValue* s = v.Find("size")) d.size = ReadValue<Vec2>(file, *s);
        if (const SceneValue* s = v.Find("scale")) {
            if (s->isNumber()) {
                const float k = ReadValue<float>(file, *s);
                d.scale = Vec3{k, k, k};
            } else {
                Vec3 k = ReadValue<Vec3>(file, *s);
                if (s->items().size() == 2) k.z = 1.0f;
                d.scale = k;
            }
        }
        if (const SceneValue* s = v.Find("shown")) d.shown = ReadValue<bool>(file, *s);
        if (const SceneValue* list = v.Find("behaviours")) {
            if (!list->isArray()) Refuse(file, list->line(), "\"behaviours\" is a list");
            for (const SceneValue& b : list->items())
                d.behaviours.push_back(ReadBehaviour(file, b));
        }
        if (const SceneValue* list = v.Find("children")) {
            if (!list->isArray()) Refuse(file, list->line(), "\"children\" is a list of objects");
            for (const SceneValue& c : list->items())
                d.children.push_back(ReadObject(file, c, depth, level + 1));
        }
        CheckSiblings(file, d.children);
        if (const SceneValue* set = v.Find("set")) {
            if (tmpl == nullptr)
                Refuse(file, set->line(),
                       "\"set\" changes a template's objects; this object has no \"template\"");
            Override(file, d, *set);
        }
        return d;
    }

    BehaviourDesc ReadBehaviour(const std::string& file, const SceneValue& v) {
        if (!v.isObject())
            Refuse(file, v.line(), std::string("a behaviour is an object, got ") + v.kindName());
        const SceneValue* type = v.Find("type");
        if (type == nullptr) Refuse(file, v.line(), "a behaviour needs a \"type\"");
        const std::string name = ReadValue<std::string>(file, *type);
        BehaviourDesc b;
        b.type = library_.catalog().Find(name);
        b.file = file;
        b.line = v.line();
        if (b.type == nullptr) {
            Refuse(file, type->line(),
                   "unknown behaviour \"" + name +
                       "\" (known: " + Join(library_.catalog().names()) + ")");
        }
        ReadSettings(file, b, v);
        return b;
    }

    void ReadSettings(const std::string& file, BehaviourDesc& b, const SceneValue& v) {
        for (const auto& [key, value] : v.members()) {
            if (key == "type" || key == "comment") continue;
            if (key == "onClick" && b.type->IsA("Button")) {
                b.clicks.clear();
                ReadClicks(file, b, value);
                continue;
            }
            if (b.type->FindSetting(key) == nullptr) {
                const auto known = b.type->settingNames();
                Refuse(file, value.line(),
                       "behaviour " + b.type->name() + " has no setting \"" + key + "\"" +
                           (known.empty() ? std::string(" (it has none)")
                                          : " (known: " + Join(known) + ")"));
            }
            bool replaced = false;
            for (auto& s : b.settings) {
                if (s.first == key) {
                    s.second = &value;
                    replaced = true;
                }
            }
            if (!replaced) b.settings.emplace_back(key, &value);
            settingFiles_[&value] = file;
        }
    }

    void ReadClicks(const std::string& file, BehaviourDesc& b, const SceneValue& v) {
        if (v.isArray()) {
            for (const SceneValue& item : v.items()) ReadClicks(file, b, item);
            return;
        }
        ClickDesc c;
        c.line = v.line();
        const SceneValue* call = &v;
        if (v.isObject()) {
            CheckKeys(file, v, {"call", "arg", "object", "comment"});
            call = v.Find("call");
            if (call == nullptr)
                Refuse(file, v.line(), "a button call names its \"call\": \"Type.Operation\"");
            c.arg = v.Find("arg");
            if (const SceneValue* o = v.Find("object")) c.object = ReadValue<std::string>(file, *o);
        }
        const std::string text = ReadValue<std::string>(file, *call);
        const auto dot = text.rfind('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
            Refuse(file, call->line(), "a button calls \"Type.Operation\", not \"" + text + "\"");
        }
        c.type = text.substr(0, dot);
        c.operation = text.substr(dot + 1);
        const BehaviourType* type = library_.catalog().Find(c.type);
        if (type == nullptr) Refuse(file, call->line(), "unknown behaviour \"" + c.type + "\"");
        c.bind = type->FindOperation(c.operation);
        if (c.bind == nullptr) {
            const auto known = type->operationNames();
            Refuse(file, call->line(),
                   "behaviour " + c.type + " has no operation \"" + c.operation + "\"" +
                       (known.empty() ? std::string(" (it has none)")
                                      : " (known: " + Join(known) + ")"));
        }
        try {
            (void)(*c.bind)(c.arg, NoReferences());
        } catch (const SettingError& e) {
            Refuse(file, e.line() != 0 ? e.line() : (c.arg != nullptr ? c.arg->line() : c.line),
                   e.what());
        }
        c.line = call->line();
        c.file = file;
        b.clicks.push_back(std::move(c));
    }

    // "set": {"path/in/template": {"Type": {settings}, "shown": false}} on an instance.
    void Override(const std::string& file, ObjectDesc& instance, const SceneValue& set) {
        if (!set.isObject()) Refuse(file, set.line(), "\"set\" maps object paths to changes");
        for (const auto& [path, changes] : set.members()) {
            ObjectDesc* target = &instance;
            if (path != "." && !path.empty()) {
                for (std::string_view part : SplitPath(path)) {
                    ObjectDesc* next = nullptr;
                    for (ObjectDesc& c : target->children) {
                        if (c.name == part) next = &c;
                    }
                    if (next == nullptr) {
                        Refuse(file, changes.line(), "the template has no object \"" + path + "\"");
                    }
                    target = next;
                }
            }
            if (!changes.isObject()) Refuse(file, changes.line(), "expected an object of changes");
            for (const auto& [key, value] : changes.members()) {
                if (key == "shown") {
                    target->shown = ReadValue<bool>(file, value);
                    continue;
                }
                if (key == "position") {
                    target->position = ReadValue<Vec3>(file, value);
                    continue;
                }
                if (key == "size") {
                    target->size = ReadValue<Vec2>(file, value);
                    continue;
                }
                BehaviourDesc* b = nullptr;
                for (BehaviourDesc& candidate : target->behaviours) {
                    if (candidate.type->name() == key) b = &candidate;
                }
                if (b == nullptr) {
                    Refuse(
                        file, value.line(),
                        "object \"" + target->name + "\" of the template has no behaviour " + key);
                }
                if (!value.isObject()) Refuse(file, value.line(), "expected an object of settings");
                ReadSettings(file, *b, value);
            }
        }
    }

    // Every live object of the whole tree the build is added to (none when it is added to
    // nothing).
    template <class F>
    void WalkExisting(F&& f) const {
        if (existing_ == nullptr) return;
        GameObject* top = existing_;
        while (top->parent() != nullptr) top = top->parent();
        WalkLive(*top, f);
    }

    // Whether `d` is `top` or below it.
    static bool Below(const ObjectDesc& d, const ObjectDesc& top) {
        for (const ObjectDesc* a = &d; a != nullptr; a = a->parent) {
            if (a == &top) return true;
        }
        return false;
    }

    // The objects of the build named `name`, in file order; indexed on the first call, after
    // every object was read, so that a build with many references stays linear.
    const std::vector<ObjectDesc*>& Named(std::string_view name) {
        if (!named_) {
            named_.emplace();
            for (ObjectDesc& r : roots)
                Walk(r, [&](ObjectDesc& d) { (*named_)[d.name].push_back(&d); });
        }
        static const std::vector<ObjectDesc*> none;
        const auto it = named_->find(name);
        return it != named_->end() ? it->second : none;
    }

    // The objects of the build that carry a behaviour of `type`, in file order.
    const std::vector<const ObjectDesc*>& Carriers(const std::string& type) {
        const auto [it, added] = carriers_.try_emplace(type);
        if (added) {
            std::vector<const ObjectDesc*>& found = it->second;
            for (ObjectDesc& r : roots) {
                Walk(r, [&](ObjectDesc& o) {
                    for (const BehaviourDesc& b : o.behaviours) {
                        if (b.type->IsA(type)) {
                            found.push_back(&o);
                            break;
                        }
                    }
                });
            }
        }
        return it->second;
    }

    void Link(ObjectDesc& d, ObjectDesc* parent, ObjectDesc* scope) {
        d.parent = parent;
        d.scope = scope;
        for (ObjectDesc& c : d.children) {
            // A template's object opens a scope of its own: its file is another one.
            Link(c, &d, c.instance ? &c : scope);
        }
    }

    // The objects `path` names: first in the scope of `from`, then in the whole build, then
    // in the tree the build is added to.
    struct Found {
        ObjectDesc* desc = nullptr;
        GameObject* live = nullptr;
    };
    Found Lookup(const ObjectDesc& from, std::string_view path) {
        const auto names = SplitPath(path);
        if (names.empty()) throw SettingError("\"\" is not a path of names");
        for (const std::string_view n : names) {
            if (n.empty())
                throw SettingError("\"" + std::string(path) + "\" is not a path of names");
        }
        const std::vector<ObjectDesc*>& named = Named(names.back());
        auto search = [&](const ObjectDesc* top, std::vector<ObjectDesc*>& hits) {
            for (ObjectDesc* d : named) {
                if (EndsWith(names, *d) && (top == nullptr || Below(*d, *top))) hits.push_back(d);
            }
        };
        std::vector<ObjectDesc*> hits;
        if (from.scope != nullptr) search(from.scope, hits);
        if (hits.empty()) search(nullptr, hits);
        if (hits.size() > 1) {
            throw SettingError("\"" + std::string(path) + "\" names " +
                               std::to_string(hits.size()) + " objects; give more of its path");
        }
        if (hits.size() == 1) return {hits[0], nullptr};
        std::vector<GameObject*> live;
        WalkExisting([&](GameObject& o) {
            if (EndsWith(names, o)) live.push_back(&o);
        });
        if (live.size() > 1) {
            throw SettingError("\"" + std::string(path) + "\" names " +
                               std::to_string(live.size()) + " objects; give more of its path");
        }
        if (live.empty()) {
            // Checked alone, a fragment may name objects of the screen it extends.
            if (engine_ == nullptr && existing_ == nullptr && fragment_) return {};
            throw SettingError("no object \"" + std::string(path) + "\"");
        }
        return {nullptr, live[0]};
    }

    class Resolver final : public ReferenceResolver {
      public:
        Resolver(Builder& b, const ObjectDesc& from, bool building)
            : builder_(b), from_(from), building_(building) {}
        GameObject* Resolve(std::string_view path) const override {
            const Found f = builder_.Lookup(from_, path);
            if (!building_) return nullptr;
            return f.desc != nullptr ? f.desc->built : f.live;
        }

      private:
        Builder& builder_;
        const ObjectDesc& from_;
        bool building_;
    };

    void Apply(const ObjectDesc& d, const BehaviourDesc& b, const std::string& name,
               const SceneValue& value, Behaviour* instance) {
        const BehaviourType::Apply* apply = b.type->FindSetting(name);
        const Resolver refs(*this, d, instance != nullptr);
        try {
            (*apply)(instance, value, refs);
        } catch (const SettingError& e) {
            Refuse(FileOf(value, d), e.line() != 0 ? e.line() : value.line(),
                   b.type->name() + "." + name + ": " + e.what());
        }
    }

    const std::string& FileOf(const SceneValue& value, const ObjectDesc& d) const {
        const auto it = settingFiles_.find(&value);
        return it != settingFiles_.end() ? it->second : d.file;
    }

    // The behaviour a button's call goes to: on the object the call names, else on the
    // nearest of the button's own object and its ancestors that carries one, else the only
    // one the build (or the tree it is added to) has.
    Behaviour* FindTarget(const ObjectDesc& d, const ClickDesc& c, bool building) {
        const std::string& file = c.file;
        const BehaviourCatalog& catalog = library_.catalog();
        auto carries = [&](const ObjectDesc& o) -> int {
            for (std::size_t i = 0; i < o.behaviours.size(); ++i) {
                if (o.behaviours[i].type->IsA(c.type)) return static_cast<int>(i);
            }
            return -1;
        };
        auto onLive = [&](GameObject& o) { return catalog.FindOn(o, c.type); };
        auto onDesc = [&](const ObjectDesc& o) -> Behaviour* {
            if (!building) return nullptr;
            const int i = carries(o);
            return o.built->behaviours()[static_cast<std::size_t>(i)].get();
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
                    Refuse(file, c.line, "object \"" + c.object + "\" has no " + c.type);
                return onDesc(*f.desc);
            }
            Behaviour* b = onLive(*f.live);
            if (b == nullptr) Refuse(file, c.line, "object \"" + c.object + "\" has no " + c.type);
            return b;
        }
        for (const ObjectDesc* a = &d; a != nullptr; a = a->parent) {
            if (carries(*a) >= 0) return onDesc(*a);
        }
        const std::vector<const ObjectDesc*>& hits = Carriers(c.type);
        if (hits.size() == 1) return onDesc(*hits[0]);
        if (hits.size() > 1) {
            Refuse(file, c.line,
                   std::to_string(hits.size()) + " objects carry a " + c.type +
                       "; name one with \"object\"");
        }
        std::vector<Behaviour*> live;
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
        if (live.size() > 1) {
            Refuse(file, c.line,
                   std::to_string(live.size()) + " objects carry a " + c.type +
                       "; name one with \"object\"");
        }
        if (engine_ == nullptr && fragment_) return nullptr;
        Refuse(file, c.line, "no object of this scene carries a " + c.type);
    }

    void Wire(const ObjectDesc& d, const ClickDesc& c, Button& button) {
        Behaviour* target = FindTarget(d, c, true);
        std::function<void(Behaviour&)> call = (*c.bind)(c.arg, NoReferences());
        const ObjectRef alive = target->gameObject().ref();
        button.AddListener([alive, target, call = std::move(call)] {
            if (alive.Alive()) call(*target);
        });
    }

    GameObject& Create(ObjectDesc& d, GameObject* parent) {
        GameObject& o = engine_->CreateObject(d.name, parent);
        d.built = &o;
        if (d.position) o.transform.position = *d.position;
        if (d.size) o.transform.size = *d.size;
        if (d.scale) o.transform.localScale = *d.scale;
        const SceneContext context{*engine_, o, library_.framework(), &library_};
        for (const BehaviourDesc& b : d.behaviours) {
            std::unique_ptr<Behaviour> made;
            try {
                made = b.type->Create(context);
            } catch (const std::exception& e) {
                Refuse(b.file, b.line, b.type->name() + " could not be made: " + e.what());
            }
            if (!made) Refuse(b.file, b.line, b.type->name() + " could not be made");
            o.AddBehaviour(std::move(made));
        }
        for (ObjectDesc& c : d.children) Create(c, &o);
        return o;
    }

  public:
    // Set when checking a fragment alone, before the screen it extends exists.
    bool fragment_ = false;

  private:
    SceneLibrary& library_;
    Engine* engine_;
    GameObject* existing_;
    std::map<const SceneValue*, std::string> settingFiles_;
    std::size_t objectCount_ = 0;
    std::optional<std::unordered_map<std::string_view, std::vector<ObjectDesc*>>> named_;
    std::map<std::string, std::vector<const ObjectDesc*>, std::less<>> carriers_;
};

SceneLibrary::SceneLibrary(std::string directory, const BehaviourCatalog& catalog,
                           Framework* framework)
    : directory_(std::move(directory)),
      catalog_(catalog),
      framework_(framework),
      files_(std::make_shared<SceneFiles>(directory_)) {}

SceneLibrary::~SceneLibrary() = default;

const SceneValue& SceneLibrary::Read(std::string_view file) {
    const auto it = files_->read_.find(file);
    if (it != files_->read_.end()) return it->second;
    const std::string name(file);
    // Scene files name each other; none reaches outside the scene directory.
    const std::filesystem::path relative(name);
    if (name.empty() || relative.is_absolute())
        throw SceneError(name, 0, "a scene file is named relative to the scene directory");
    for (const auto& part : relative) {
        if (part == "..")
            throw SceneError(name, 0, "a scene file name stays inside the scene directory");
    }
    if (directory_.empty()) throw SceneError(name, 0, "this game has no scene directory");
    SceneValue value = ReadSceneFile(directory_ + "/" + name, name);
    return files_->read_.emplace(name, std::move(value)).first->second;
}

namespace {
// The top of a scene or fragment file: its keys checked, and a fragment's "parent" path.
const SceneValue* TopOf(const SceneValue& top, const std::string& name, bool fragment) {
    if (!top.isObject()) throw SceneError(name, top.line(), "a scene file holds one JSON object");
    const SceneValue* parent = nullptr;
    for (const auto& [key, value] : top.members()) {
        if (fragment && key == "parent") {
            if (!value.isString() || value.string().empty()) {
                throw SceneError(name, value.line(),
                                 "\"parent\" is a path below the screen's root");
            }
            parent = &value;
        } else if (key != "objects" && key != "comment") {
            throw SceneError(name, value.line(),
                             "unknown key \"" + key + "\" (known: objects" +
                                 (fragment ? ", parent" : "") + ", comment)");
        }
    }
    return parent;
}
}  // namespace

std::vector<GameObject*> SceneLibrary::Build(Engine& engine, std::string_view file) {
    const std::string name(file);
    const SceneValue& top = Read(name);
    TopOf(top, name, false);
    Builder b(*this, &engine, nullptr);
    b.ReadObjects(name, top, "objects");
    b.Check();
    return b.Make(nullptr);
}

std::vector<GameObject*> SceneLibrary::BuildInto(GameObject& parent, std::string_view file) {
    const std::string name(file);
    const SceneValue& top = Read(name);
    GameObject* into = &parent;
    if (const SceneValue* path = TopOf(top, name, true)) {
        into = parent.Find(path->string());
        if (into == nullptr) {
            throw SceneError(name, path->line(),
                             "no object \"" + path->string() + "\" below " + parent.name());
        }
    }
    Builder b(*this, &parent.engine(), into);
    b.ReadObjects(name, top, "objects");
    b.Check();
    return b.Make(into);
}

GameObject& SceneLibrary::Instantiate(std::string_view templateFile, GameObject& parent,
                                      std::string name) {
    return InstantiateUnder(templateFile, parent.engine(), &parent, std::move(name));
}

GameObject& SceneLibrary::Instantiate(std::string_view templateFile, Engine& engine,
                                      std::string name) {
    return InstantiateUnder(templateFile, engine, nullptr, std::move(name));
}

GameObject& SceneLibrary::InstantiateUnder(std::string_view templateFile, Engine& engine,
                                           GameObject* parent, std::string name) {
    Builder b(*this, &engine, parent);
    b.roots.push_back(b.ReadTemplate(std::string(templateFile), 0, 0));
    if (!name.empty()) b.roots.back().name = std::move(name);
    b.Check();
    return *b.Make(parent).front();
}

void SceneLibrary::UseFiles(std::shared_ptr<SceneFiles> files) {
    if (files == nullptr || files->directory() != directory_)
        throw std::invalid_argument("the scene files of another directory");
    files_ = std::move(files);
}

void SceneLibrary::Check(std::string_view file, bool fragment) {
    std::pair<std::string, bool> key(file, fragment);
    if (files_->checked_.count(key) != 0) return;
    const std::string& name = key.first;
    const SceneValue& top = Read(name);
    Builder b(*this, nullptr, nullptr);
    if (top.isObject() && top.Find("object") != nullptr) {
        b.roots.push_back(b.ReadTemplate(name, 0, 0));
    } else {
        TopOf(top, name, fragment);
        b.fragment_ = fragment;
        b.ReadObjects(name, top, "objects");
    }
    b.Check();
    files_->checked_.insert(std::move(key));
}

}  // namespace fd

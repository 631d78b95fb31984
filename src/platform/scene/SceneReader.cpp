/*
 * Turns the parsed values of scene and template files into ObjectDesc trees, refusing unknown
 * keys, types, settings and operations with the line at fault. ReadObjects and ReadTemplate start
 * the descent; ReadObject first copies a named template, then hands the other keys to ReadKey,
 * which comes back to ReadObject for children and goes to Override for "set". The running count
 * and the deepest level and depth reached are shared by the whole descent of one reader, so that
 * copies from the template cache count like objects read afresh. The descriptions keep pointers
 * and views into the library's files.
 */
#include "platform/scene/SceneReader.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/scene/SceneLibrary.h"

namespace fd {

namespace {

// The values double as positions in kObjectKeys and in ReadObject's `given`, so a new key needs
// its row at the same place in the table. Comment stays last, since the table's length is checked
// against it.
enum class Key { Template, Name, Position, Size, Scale, Shown, Behaviours, Children, Set, Comment };

}  // namespace

struct SceneReader::ObjectKey {
    std::string_view name;
    Key key;
};

namespace {

// Every key an object may hold, in the order they are read: a copy of a template first, then
// what replaces the template's own values, then what is added to it, then the changes inside
// it. A "set" takes the same keys, but "template".
constexpr SceneReader::ObjectKey kObjectKeys[] = {
    {"template", Key::Template},
    {"name", Key::Name},
    {"position", Key::Position},
    {"size", Key::Size},
    {"scale", Key::Scale},
    {"shown", Key::Shown},
    {"behaviours", Key::Behaviours},
    {"children", Key::Children},
    {"set", Key::Set},
    {"comment", Key::Comment},
};

// Comment is 9, so ten rows are expected. The first two rows are compared with the enum; the rows
// after them have to be kept in its order by hand.
static_assert(kObjectKeys[static_cast<std::size_t>(Key::Template)].key == Key::Template &&
              kObjectKeys[static_cast<std::size_t>(Key::Name)].key == Key::Name &&
              std::size(kObjectKeys) == static_cast<std::size_t>(Key::Comment) + 1);

const SceneReader::ObjectKey* FindObjectKey(std::string_view name) {
    for (const SceneReader::ObjectKey& k : kObjectKeys) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

std::string ObjectKeyNames() {
    std::string list;
    for (const SceneReader::ObjectKey& k : kObjectKeys) {
        list += std::string(list.empty() ? "" : ", ") + std::string(k.name);
    }
    return list;
}

void CheckKeys(const std::string& file, const SceneValue& v,
               std::initializer_list<const char*> known) {
    if (!v.isObject())
        Refuse(file, v.line(), std::string("expected an object, got ") + v.kindName());
    for (const auto& [key, value] : v.members()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) {
            std::string list;
            for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
            Refuse(file, value.line(),
                   "unknown key \"" + std::string(key) + "\" (known: " + list + ")");
        }
    }
}

// Paths in a "set" find children by name, so names under one parent must differ. The map's keys
// are views of the names in `list`, which stays unchanged meanwhile; on a duplicate, emplace
// leaves the earlier entry and returns it, which gives the first line for the message.
void CheckSiblings(const std::string& file, const std::vector<ObjectDesc>& list) {
    std::unordered_map<std::string_view, const ObjectDesc*> seen;
    seen.reserve(list.size());
    for (const ObjectDesc& d : list) {
        const auto [first, added] = seen.emplace(d.name, &d);
        if (added) continue;
        Refuse(d.file != nullptr ? *d.file : file, d.line,
               "two objects named \"" + d.name + "\" under one parent (first on line " +
                   std::to_string(first->second->line) + ")");
    }
}

[[noreturn]] void TooDeep(const std::string& file, int line) {
    Refuse(file, line, "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep");
}

[[noreturn]] void TooMany(const std::string& file, int line) {
    Refuse(file, line, "more than " + std::to_string(kMaxObjects) + " objects in one build");
}

template <class V>
V ReadValue(const std::string& file, const SceneValue& v) {
    try {
        return SettingCodec<V>::Read(v, NoReferences());
    } catch (const SettingError& e) {
        Refuse(file, e.line() != 0 ? e.line() : v.line(), e.what());
    }
}

}  // namespace

void SceneReader::ReadObjects(const std::string& name, const SceneValue& top, const char* key,
                              std::vector<ObjectDesc>& roots) {
    // Descriptions keep the address of `file`, so it has to be the library's stored name and not
    // `name`, which may end with the caller.
    const std::string& file = library_.StoredName(name);
    const SceneValue* objects = top.Find(key);
    if (objects == nullptr) Refuse(file, top.line(), std::string("no \"") + key + "\" list");
    if (!objects->isArray()) {
        Refuse(file, objects->line(), std::string("\"") + key + "\" is a list of objects");
    }
    for (const SceneValue& o : objects->items()) roots.push_back(ReadObject(file, o, 0, 0));
    CheckSiblings(file, roots);
}

// A template is read once per library; its later copies are copies of what was read, with
// the same bounds applied to where they go.
ObjectDesc SceneReader::ReadTemplate(const std::string& name, int depth, int level) {
    constexpr int kMaxTemplateDepth = 16;
    const char* tooDeep = "templates nest too deep (a template using itself?)";
    // A template enters the cache only after it has been read whole, so one that uses itself never
    // finds its own entry and descends until depth 17 is refused here.
    if (depth > kMaxTemplateDepth) Refuse(name, 1, tooDeep);
    if (const auto it = library_.templates_.find(name); it != library_.templates_.end()) {
        const TemplateCopy& t = *it->second;
        // t.depth counts the templates nested below this one: a copy at depth 15 with two more
        // below would reach 17 and is refused.
        if (depth + t.depth > kMaxTemplateDepth) Refuse(name, 1, tooDeep);
        // t.height counts levels, its own included: a copy of height 3 fits at level 61, taking 61
        // to 63, but not at level 62.
        if (level + t.height > kMaxObjectDepth) TooDeep(name, t.object.line);
        objects_ += t.objects;
        if (objects_ > kMaxObjects) TooMany(name, t.object.line);
        deepestLevel_ = std::max(deepestLevel_, level + t.height - 1);
        deepestDepth_ = std::max(deepestDepth_, depth + t.depth);
        return t.object;
    }
    const SceneValue& top = library_.Read(name);
    const std::string& file = library_.StoredName(name);
    CheckKeys(file, top, {"object", "comment"});
    const SceneValue* object = top.Find("object");
    if (object == nullptr) Refuse(file, top.line(), "a template file has one \"object\"");
    const std::size_t objectsBefore = objects_;
    // The deepest marks start afresh here to measure this template alone, and are merged back
    // below. With 5 noted before, a template at level 2 reaching level 4 gets height 4 - 2 + 1 =
    // 3, and the mark returns to 5.
    const int levelBefore = std::exchange(deepestLevel_, level);
    const int depthBefore = std::exchange(deepestDepth_, depth);
    ObjectDesc d = ReadObject(file, *object, depth, level);
    // The cache takes its own copy of d, as the caller goes on to change the returned one with its
    // keys and "set".
    auto copy = std::make_unique<TemplateCopy>(TemplateCopy{
        d, objects_ - objectsBefore, deepestLevel_ - level + 1, deepestDepth_ - depth});
    deepestLevel_ = std::max(deepestLevel_, levelBefore);
    deepestDepth_ = std::max(deepestDepth_, depthBefore);
    library_.templates_.emplace(file, std::move(copy));
    return d;
}

// `depth`: templates the object is in; `level`: objects it is nested in, across templates.
ObjectDesc SceneReader::ReadObject(const std::string& file, const SceneValue& v, int depth,
                                   int level) {
    if (level >= kMaxObjectDepth) TooDeep(file, v.line());
    if (++objects_ > kMaxObjects) TooMany(file, v.line());
    deepestLevel_ = std::max(deepestLevel_, level);
    deepestDepth_ = std::max(deepestDepth_, depth);
    if (!v.isObject())
        Refuse(file, v.line(), std::string("expected an object, got ") + v.kindName());
    // Each key found once, every one known before any is read; then read in kObjectKeys' order.
    std::array<const SceneValue*, std::size(kObjectKeys)> given{};
    for (const auto& [key, value] : v.members()) {
        const ObjectKey* k = FindObjectKey(key);
        if (k == nullptr) {
            Refuse(file, value.line(),
                   "unknown key \"" + std::string(key) + "\" (known: " + ObjectKeyNames() + ")");
        }
        given[static_cast<std::size_t>(k - kObjectKeys)] = &value;
    }
    ObjectDesc d;
    if (const SceneValue* tmpl = given[static_cast<std::size_t>(Key::Template)]) {
        const std::string used = ReadValue<std::string>(file, *tmpl);
        try {
            // The copy takes this object's place and is not nested in it, so the level stays the
            // same while the template depth grows by one.
            d = ReadTemplate(used, depth + 1, level);
        } catch (const SceneError& e) {
            // A template that cannot be opened is the fault of the line that names it.
            if (e.line() != 0) throw;
            Refuse(file, tmpl->line(), "template \"" + used + "\": " + e.why());
        }
        d.instance = true;
    } else if (given[static_cast<std::size_t>(Key::Name)] == nullptr) {
        Refuse(file, v.line(), "an object needs a \"name\"");
    }
    // The object now reports the place that uses the template; children and behaviours copied from
    // there keep their own file and line.
    d.file = &file;
    d.line = v.line();
    // Table order decides, not file order: "children" is read before "set" even if written after
    // it, so a "set" path may reach a child added here.
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i] == nullptr || kObjectKeys[i].key == Key::Template) continue;
        ReadKey(kObjectKeys[i], file, *given[i], d, depth, level, d.instance);
    }
    return d;
}

// `inCopy`: d is a template's copy or an object inside one, which a "set" may change.
void SceneReader::ReadKey(const ObjectKey& key, const std::string& file, const SceneValue& value,
                          ObjectDesc& d, int depth, int level, bool inCopy) {
    switch (key.key) {
        case Key::Template:
            Refuse(file, value.line(), "\"template\" makes a copy; a \"set\" only changes one");
        case Key::Name:
            d.name = ReadValue<std::string>(file, value);
            // SplitPath cuts at '/', so a name holding one could never be found by a path.
            if (d.name.empty() || d.name.find('/') != std::string::npos) {
                Refuse(file, value.line(), "an object's name is not empty and has no '/'");
            }
            return;
        case Key::Position:
            d.position = ReadValue<Vec3>(file, value);
            return;
        case Key::Size:
            d.size = ReadValue<Vec2>(file, value);
            return;
        case Key::Scale:
            // One number scales all axes: 2 gives {2, 2, 2}. A list of two leaves out z, which
            // becomes 1: [2, 3] gives {2, 3, 1}.
            if (value.isNumber()) {
                const float k = ReadValue<float>(file, value);
                d.scale = Vec3{k, k, k};
            } else {
                Vec3 k = ReadValue<Vec3>(file, value);
                if (value.items().size() == 2) k.z = 1.0f;
                d.scale = k;
            }
            return;
        case Key::Shown:
            d.shown = ReadValue<bool>(file, value);
            return;
        case Key::Behaviours:
            if (!value.isArray()) Refuse(file, value.line(), "\"behaviours\" is a list");
            for (const SceneValue& b : value.items())
                d.behaviours.push_back(ReadBehaviour(file, b));
            return;
        case Key::Children:
            if (!value.isArray()) Refuse(file, value.line(), "\"children\" is a list of objects");
            for (const SceneValue& c : value.items()) {
                d.children.push_back(ReadObject(file, c, depth, level + 1));
            }
            CheckSiblings(file, d.children);
            return;
        case Key::Set:
            // Within a "set" inCopy is true, so sets may nest, the inner paths starting from the
            // object being changed.
            if (!inCopy) {
                Refuse(file, value.line(),
                       "\"set\" changes a template's objects; this object has no \"template\"");
            }
            Override(file, d, value, depth, level);
            return;
        case Key::Comment:
            return;
    }
}

// {"path/in/template": {"Type": {settings}, "shown": false, ...}}: every object key, and the
// settings of a behaviour the object has, by its type.
void SceneReader::Override(const std::string& file, ObjectDesc& instance, const SceneValue& set,
                           int depth, int level) {
    if (!set.isObject()) Refuse(file, set.line(), "\"set\" maps object paths to changes");
    for (const auto& [path, changes] : set.members()) {
        ObjectDesc* parent = nullptr;
        ObjectDesc* target = &instance;
        // Keeps the level right for added children: with the instance at level 2, "Panel/Text" is
        // at level 4 and its new children are read at 5.
        int at = level;
        // "." and an empty path mean the instance itself; `parent` then stays nullptr and the
        // sibling test below is left out.
        if (path != "." && !path.empty()) {
            for (std::string_view part : SplitPath(path)) {
                ObjectDesc* next = nullptr;
                for (ObjectDesc& c : target->children) {
                    if (c.name == part) next = &c;
                }
                if (next == nullptr) {
                    Refuse(file, changes.line(),
                           "the template has no object \"" + std::string(path) + "\"");
                }
                parent = target;
                target = next;
                ++at;
            }
        }
        if (!changes.isObject()) Refuse(file, changes.line(), "expected an object of changes");
        for (const auto& [key, value] : changes.members()) {
            if (const ObjectKey* k = FindObjectKey(key)) {
                ReadKey(*k, file, value, *target, depth, at, true);
                continue;
            }
            BehaviourDesc* b = nullptr;
            for (BehaviourDesc& candidate : target->behaviours) {
                if (candidate.type->name() == key) b = &candidate;
            }
            if (b == nullptr) {
                Refuse(file, value.line(),
                       "object \"" + target->name + "\" of the template has no behaviour " +
                           std::string(key) + " (and an object has no key \"" + std::string(key) +
                           "\")");
            }
            if (!value.isObject()) Refuse(file, value.line(), "expected an object of settings");
            ReadSettings(file, *b, value);
        }
        const SceneValue* renamed = changes.Find("name");
        if (parent != nullptr && renamed != nullptr) {
            for (const ObjectDesc& sibling : parent->children) {
                if (&sibling != target && sibling.name == target->name) {
                    Refuse(file, renamed->line(),
                           "two objects named \"" + target->name + "\" under one parent");
                }
            }
        }
    }
}

BehaviourDesc SceneReader::ReadBehaviour(const std::string& file, const SceneValue& v) {
    if (!v.isObject()) {
        Refuse(file, v.line(), std::string("a behaviour is an object, got ") + v.kindName());
    }
    const SceneValue* type = v.Find("type");
    if (type == nullptr) Refuse(file, v.line(), "a behaviour needs a \"type\"");
    const std::string name = ReadValue<std::string>(file, *type);
    BehaviourDesc b;
    b.type = library_.catalog().Find(name);
    b.file = &file;
    b.line = v.line();
    if (b.type == nullptr) {
        Refuse(file, type->line(),
               "unknown behaviour \"" + name +
                   "\" (known: " + JoinNames(library_.catalog().names()) + ")");
    }
    ReadSettings(file, b, v);
    return b;
}

// Fills a new behaviour or changes a copied one. Only the setting names are checked here; the
// values are kept as pointers and not converted.
void SceneReader::ReadSettings(const std::string& file, BehaviourDesc& b, const SceneValue& v) {
    for (const auto& [key, value] : v.members()) {
        if (key == "type" || key == "comment") continue;
        if (key == "onClick" && b.type->IsA("Button")) {
            // A new "onClick" replaces the copied calls instead of adding to them, so an empty
            // list leaves the button without any.
            b.clicks.clear();
            ReadClicks(file, b, value);
            continue;
        }
        if (b.type->FindSetting(key) == nullptr) {
            const auto known = b.type->settingNames();
            Refuse(file, value.line(),
                   "behaviour " + b.type->name() + " has no setting \"" + std::string(key) + "\"" +
                       (known.empty() ? std::string(" (it has none)")
                                      : " (known: " + JoinNames(known) + ")"));
        }
        bool replaced = false;
        for (SettingDesc& s : b.settings) {
            // A value from a "set" takes the place of the template's and brings its own file, so
            // the entry names the file that holds it.
            if (s.name == key) {
                s.value = &value;
                s.file = &file;
                replaced = true;
            }
        }
        if (!replaced) b.settings.push_back({key, &value, &file});
    }
}

void SceneReader::ReadClicks(const std::string& file, BehaviourDesc& b, const SceneValue& v) {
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
        if (call == nullptr) {
            Refuse(file, v.line(), "a button call names its \"call\": \"Type.Operation\"");
        }
        c.arg = v.Find("arg");
        if (const SceneValue* o = v.Find("object")) {
            // Read only for its type check: c.object must view the file's own text, as the string
            // returned here is gone after the statement.
            ReadValue<std::string>(file, *o);
            c.object = o->string();
        }
    }
    ReadValue<std::string>(file, *call);
    const std::string_view text = call->string();
    // The last dot divides: "A.B.Open" is type "A.B" and operation "Open". A dot at either end is
    // refused, as one part would be empty.
    const auto dot = text.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
        Refuse(file, call->line(),
               "a button calls \"Type.Operation\", not \"" + std::string(text) + "\"");
    }
    c.type = text.substr(0, dot);
    c.operation = text.substr(dot + 1);
    const BehaviourType* type = library_.catalog().Find(c.type);
    if (type == nullptr) {
        Refuse(file, call->line(), "unknown behaviour \"" + std::string(c.type) + "\"");
    }
    c.bind = type->FindOperation(c.operation);
    if (c.bind == nullptr) {
        const auto known = type->operationNames();
        Refuse(file, call->line(),
               "behaviour " + std::string(c.type) + " has no operation \"" +
                   std::string(c.operation) + "\"" +
                   (known.empty() ? std::string(" (it has none)")
                                  : " (known: " + JoinNames(known) + ")"));
    }
    // A trial binding whose result is dropped: it makes a wrong argument fail while reading,
    // before any object of this build exists. SceneObjectBuilder::Wire binds again for the real
    // listener. A missing "arg" is passed as nullptr, and its error falls back to the line of the
    // call.
    try {
        (void)(*c.bind)(c.arg, NoReferences());
    } catch (const SettingError& e) {
        Refuse(file, e.line() != 0 ? e.line() : (c.arg != nullptr ? c.arg->line() : c.line),
               e.what());
    }
    c.line = call->line();
    c.file = &file;
    b.clicks.push_back(std::move(c));
}

}  // namespace fd

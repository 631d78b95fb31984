/*
 * Keeps the registry through which scene files make and set up behaviours by name, and fills it
 * with the engine's own widgets. Registration creates a type entry, optionally seeded from a base
 * entry, and the builder in the header then adds to it. Lookups by name return that entry, whose
 * stored functions build behaviours, read values into them and bind operations. Going from a live
 * behaviour back to its name relies on the order of registration, so a base comes before the types
 * built on it.
 */
#include "platform/scene/BehaviourCatalog.h"

#include <algorithm>

#include "platform/engine/CountUp.h"
#include "platform/engine/Ui.h"
#include "platform/engine/WalletIcon.h"
#include "platform/scene/TextureSource.h"

namespace fd {

// The default factory calls this for types built from a Framework&, so a scene without a framework
// can still make other types and gets this error when one of those is created.
Framework& SceneContext::RequireFramework() const {
    if (framework == nullptr) {
        throw std::logic_error(
            "this behaviour needs the framework, and the scene is built without one");
    }
    return *framework;
}

// The result points into the settings vector, so it holds only until another setting is added to
// this type, which may move the elements.
const BehaviourType::Apply* BehaviourType::FindSetting(std::string_view name) const {
    for (const auto& s : settings_) {
        if (s.first == name) return &s.second;
    }
    return nullptr;
}

const BehaviourType::Bind* BehaviourType::FindOperation(std::string_view name) const {
    for (const auto& o : operations_) {
        if (o.first == name) return &o.second;
    }
    return nullptr;
}

bool BehaviourType::IsA(std::string_view name) const {
    return std::find(lineage_.begin(), lineage_.end(), name) != lineage_.end();
}

std::vector<std::string> BehaviourType::settingNames() const {
    std::vector<std::string> out;
    for (const auto& s : settings_) out.push_back(s.first);
    return out;
}

std::vector<std::string> BehaviourType::operationNames() const {
    std::vector<std::string> out;
    for (const auto& o : operations_) out.push_back(o.first);
    return out;
}

BehaviourCatalog::BehaviourCatalog() {
    RegisterEngineWidgets(*this);
}

// The base's settings, operations and required list are copied as they stand now: what is added to
// the base afterwards does not reach this type. The factory and the type test are not copied; Add
// fills them in after this returns.
BehaviourType& BehaviourCatalog::NewType(std::string name, std::string_view base) {
    if (name.empty()) throw std::logic_error("a behaviour type needs a name");
    if (byName_.count(name) != 0) {
        throw std::logic_error("behaviour \"" + name + "\" is registered twice");
    }
    auto type = std::make_unique<BehaviourType>();
    if (!base.empty()) {
        const BehaviourType* b = Find(base);
        if (b == nullptr) {
            throw std::logic_error("behaviour \"" + name + "\": no base type named \"" +
                                   std::string(base) + "\"");
        }
        type->settings_ = b->settings_;
        type->operations_ = b->operations_;
        type->lineage_ = b->lineage_;
        type->required_ = b->required_;
    }
    // For a type B on a base A, the copied lineage {A} becomes {B, A}, so IsA accepts both names.
    // `name` is copied here and moved from on the next line, so the order matters.
    type->lineage_.insert(type->lineage_.begin(), name);
    type->name_ = std::move(name);
    // The entry has its own heap allocation, so this address stays good when `types_` grows; the
    // name map and the builder both hold it.
    BehaviourType& t = *type;
    byName_[t.name_] = &t;
    types_.push_back(std::move(type));
    return t;
}

const BehaviourType* BehaviourCatalog::Find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<std::string> BehaviourCatalog::names() const {
    std::vector<std::string> out;
    out.reserve(types_.size());
    for (const auto& t : types_) out.push_back(t->name_);
    std::sort(out.begin(), out.end());
    return out;
}

Behaviour* BehaviourCatalog::FindOn(const GameObject& object, std::string_view name) const {
    const BehaviourType* type = Find(name);
    if (type == nullptr) return nullptr;
    for (const auto& b : object.behaviours()) {
        if (type->Is(*b)) return b.get();
    }
    return nullptr;
}

std::string BehaviourCatalog::NameOf(const Behaviour& b) const {
    // The type registered last among those b is wins: a derived type is registered after
    // its base.
    for (auto it = types_.rbegin(); it != types_.rend(); ++it) {
        if ((*it)->Is(b)) return (*it)->name_;
    }
    return {};
}

// An operation that needs an argument does not give false: binding it with a null argument throws
// SettingError. A behaviour of no registered type gets an empty name, finds no type and gives
// false.
bool BehaviourCatalog::Call(Behaviour& b, std::string_view operation) const {
    const std::string name = NameOf(b);
    const BehaviourType* type = Find(name);
    const BehaviourType::Bind* bind = type != nullptr ? type->FindOperation(operation) : nullptr;
    if (bind == nullptr) return false;
    (*bind)(nullptr, NoReferences())(b);
    return true;
}

namespace {

struct AnimatorBinding {
    std::string parameter;
    Animator::Effect effect = Animator::Effect::None;
    double duration = 0.5;
};

}  // namespace

template <>
struct EnumNames<Animator::Effect> {
    static constexpr std::pair<std::string_view, Animator::Effect> names[] = {
        {"none", Animator::Effect::None},
        {"fadeIn", Animator::Effect::FadeIn},
        {"pulse", Animator::Effect::Pulse}};
};

template <>
struct SettingCodec<AnimatorBinding> {
    // Members may come in any order, and an omitted effect or duration keeps the struct's default,
    // None or 0.5.
    static AnimatorBinding Read(const SceneValue& v, const ReferenceResolver& refs) {
        if (!v.isObject()) {
            throw SettingError(
                std::string("expected {\"parameter\", \"effect\", \"duration\"}, got ") +
                v.kindName());
        }
        AnimatorBinding b;
        for (const auto& [key, value] : v.members()) {
            try {
                if (key == "parameter") {
                    b.parameter = SettingCodec<std::string>::Read(value, refs);
                } else if (key == "duration") {
                    b.duration = SettingCodec<double>::Read(value, refs);
                    if (b.duration < 0.0) throw SettingError("a duration is not negative");
                } else if (key == "effect") {
                    b.effect = SettingCodec<Animator::Effect>::Read(value, refs);
                } else {
                    throw SettingError("unknown key \"" + std::string(key) +
                                       "\" (known: parameter, effect, duration)");
                }
            } catch (const SettingError& e) {
                // An error without a line (0) gets the line of the member being read; one that
                // already carries a line from deeper in the value keeps it.
                throw SettingError(e.what(), e.line() != 0 ? e.line() : value.line());
            }
        }
        // Checked once the loop is over, so it catches an absent parameter as well as an empty
        // one.
        if (b.parameter.empty()) throw SettingError("an animator binding names its \"parameter\"");
        return b;
    }
};

void RegisterEngineWidgets(BehaviourCatalog& catalog) {
    catalog.Add<Image>("Image")
        .Setting<std::string>(
            "texture",
            [&catalog](const std::string& name) {
                // The source is looked up when a value is checked, not at registration, because
                // the catalog's constructor registers the widgets before UseTextures can be called
                // on it. The captured reference stays good because the catalog owns this function
                // and cannot be copied.
                if (catalog.textures() == nullptr) {
                    throw SettingError("this game has no pictures to name (\"" + name + "\")");
                }
                try {
                    catalog.textures()->Resolve(name);
                } catch (const TextureError& e) {
                    throw SettingError(e.what());
                }
            },
            [&catalog](Image& image, const std::string& name) {
                // The source pointer and the name are copied into the loader, so it can run after
                // this call, as long as the source still exists. The pointer is not null here,
                // since the check above has just run on the same value.
                image.SetTexture(
                    [textures = catalog.textures(), name] { return textures->Load(name); });
            })
        .Setting("color", &Image::color)
        .Setting("borderColor", &Image::borderColor)
        .Setting("borderWidth", &Image::borderWidth)
        .Setting("panel", &Image::panel)
        .Setting("raycastTarget", &Image::raycastTarget)
        .Setting("alpha", &Image::alpha);
    catalog.Add<Label>("Label")
        .Setting("text", &Label::text)
        .Setting("fontSize", &Label::fontSize)
        .Setting("color", &Label::color)
        .Setting("alignment", &Label::alignment)
        .Setting("font", &Label::font)
        .Setting("alpha", &Label::alpha);
    catalog.Add<WalletIcon>("WalletIcon")
        .Setting("energy", &WalletIcon::energy)
        .Setting("alpha", &WalletIcon::alpha);
    catalog.Add<CountUp>("CountUp").Setting("duration", &CountUp::duration);
    catalog.Add<Slider>("Slider")
        .Setting("value", &Slider::SetValue)
        .Setting("background", &Slider::background)
        .Setting("fill", &Slider::fill)
        .Setting("alpha", &Slider::alpha);
    // A button's "onClick" is read by the scene library: it names operations of behaviours.
    catalog.Add<Button>("Button")
        .Setting("interactable", &Button::interactable)
        .Setting("onPress", &Button::onPress)
        .Setting("tapSound", &Button::tapSound)
        .Setting("color", &Button::color)
        .Setting("alpha", &Button::alpha)
        .Operation("Click", &Button::Click);
    catalog.Add<Animator>("Animator")
        .Setting<AnimatorBinding>("bind",
                                  [](Animator& a, const AnimatorBinding& b) {
                                      a.Bind(b.parameter, b.effect, b.duration);
                                  })
        .Setting<std::vector<std::string>>("on",
                                           [](Animator& a, const std::vector<std::string>& names) {
                                               // The whole list is decoded before this function
                                               // runs, so a list with a bad entry sets none of its
                                               // parameters.
                                               for (const std::string& n : names)
                                                   a.SetBool(n, true);
                                           });
}

}  // namespace fd

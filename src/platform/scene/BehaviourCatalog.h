// The catalog of behaviours a scene file may name. Every game subsystem registers its
// behaviours here by name, with their settings and the operations buttons may call:
//
//   catalog.Add<CharacterPool>("CharacterPool")
//       .Setting("delayBeforeLoadingNextScreen", &CharacterPool::delayBeforeLoadingNextScreen)
//       .Setting("xpSlider", &CharacterPool::xpSlider)   // a reference: BehaviourRef<Slider>
//       .Operation("OnNext", &CharacterPool::OnNext);    // void(), or void(A) with an "arg"
//
// A setter (`void(V)` or `void(const V&)`) can stand for a field; docs/scenes.md has a whole
// sample, compiled with the tests.
//
// A behaviour is made by its factory: by default `T(const SceneContext&)` when T has that
// constructor, else `T(Framework&)` (every framework screen: it is handed the framework the
// scene is built for), else `T()`; `.Factory(...)` gives another. Settings are applied after every
// object and behaviour of the file exists and before any Awake, so a behaviour sees its settings
// (and the objects they refer to) from Awake on.
//
// Subsystems that may not include each other's headers still reach each other's
// behaviours through the catalog: FindOn(object, "UpdateCardStats") finds a behaviour by the
// name it was registered under, and Call() runs one of its operations.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/scene/SettingCodec.h"

namespace fd {

class Engine;
class Framework;
class SceneLibrary;
class TextureSource;

// What a factory gets: the object the behaviour goes on and the running game.
struct SceneContext {
    Engine& engine;
    GameObject& object;
    // The running framework; nullptr only for scenes built without one (engine tests).
    Framework* framework = nullptr;
    // The scene library that is building, for behaviours that instantiate templates later.
    SceneLibrary* scenes = nullptr;
    // The framework, or std::logic_error when the scene is built without one.
    Framework& RequireFramework() const;
};

// A registered behaviour type: how to make it, its settings and its operations.
class BehaviourType {
  public:
    using Factory = std::function<std::unique_ptr<Behaviour>(const SceneContext&)>;
    // Reads a setting's value and, given a behaviour, puts it there. Reading alone (b ==
    // nullptr) checks the value. Throws SettingError.
    using Apply = std::function<void(Behaviour* b, const SceneValue& v, const ReferenceResolver&)>;
    // Binds an operation to its argument (nullptr: none given); returns the call. Throws
    // SettingError when the argument is missing, not wanted or does not fit.
    using Bind = std::function<std::function<void(Behaviour&)>(const SceneValue* arg,
                                                               const ReferenceResolver&)>;

    const std::string& name() const { return name_; }
    std::unique_ptr<Behaviour> Create(const SceneContext& context) const {
        return factory_(context);
    }
    // Whether b is of this type (or derived from it).
    bool Is(const Behaviour& b) const { return is_(b); }
    // Whether this type is the one registered as `name` or was registered on it as its base.
    bool IsA(std::string_view name) const;
    const Apply* FindSetting(std::string_view name) const;
    const Bind* FindOperation(std::string_view name) const;
    std::vector<std::string> settingNames() const;
    std::vector<std::string> operationNames() const;
    // Settings a scene file must give (references a behaviour cannot do without).
    const std::vector<std::string>& requiredSettings() const { return required_; }

  private:
    template <class T>
    friend class BehaviourTypeBuilder;
    friend class BehaviourCatalog;
    std::string name_;
    Factory factory_;
    std::function<bool(const Behaviour&)> is_;
    // This type's name, then its base's, and so on.
    std::vector<std::string> lineage_;
    std::vector<std::pair<std::string, Apply>> settings_;
    std::vector<std::pair<std::string, Bind>> operations_;
    std::vector<std::string> required_;
};

template <class T>
class BehaviourTypeBuilder {
  public:
    explicit BehaviourTypeBuilder(BehaviourType& type) : type_(type) {}

    BehaviourTypeBuilder& Factory(std::function<std::unique_ptr<T>(const SceneContext&)> make) {
        type_.factory_ =
            [make = std::move(make)](const SceneContext& c) -> std::unique_ptr<Behaviour> {
            return make(c);
        };
        return *this;
    }

    // A field the scene file may set.
    template <class V, class C>
    requires std::is_base_of_v<C, T> BehaviourTypeBuilder& Setting(std::string name, V C::*member) {
        AddSetting(std::move(name),
                   [member](Behaviour* b, const SceneValue& v, const ReferenceResolver& refs) {
                       V value = SettingCodec<V>::Read(v, refs);
                       if (b != nullptr) static_cast<T&>(*b).*member = std::move(value);
                   });
        return *this;
    }
    // A setter the scene file's value is given to.
    template <class A, class C>
    requires std::is_base_of_v<C, T> BehaviourTypeBuilder& Setting(std::string name,
                                                                   void (C::*setter)(A)) {
        using V = std::remove_cvref_t<A>;
        AddSetting(std::move(name),
                   [setter](Behaviour* b, const SceneValue& v, const ReferenceResolver& refs) {
                       V value = SettingCodec<V>::Read(v, refs);
                       if (b != nullptr) (static_cast<T&>(*b).*setter)(std::move(value));
                   });
        return *this;
    }

    // A setting put on the behaviour by a function, for values that need more than a field.
    template <class V>
    BehaviourTypeBuilder& Setting(std::string name, std::function<void(T&, const V&)> set) {
        AddSetting(std::move(name), [set = std::move(set)](Behaviour* b, const SceneValue& v,
                                                           const ReferenceResolver& refs) {
            V value = SettingCodec<V>::Read(v, refs);
            if (b != nullptr) set(static_cast<T&>(*b), value);
        });
        return *this;
    }

    // The same, with the value checked by `check` (which throws SettingError) when the file
    // is loaded, before anything of it is built.
    template <class V>
    BehaviourTypeBuilder& Setting(std::string name, std::function<void(const V&)> check,
                                  std::function<void(T&, const V&)> set) {
        AddSetting(std::move(name),
                   [check = std::move(check), set = std::move(set)](
                       Behaviour* b, const SceneValue& v, const ReferenceResolver& refs) {
                       V value = SettingCodec<V>::Read(v, refs);
                       check(value);
                       if (b != nullptr) set(static_cast<T&>(*b), value);
                   });
        return *this;
    }

    // The setting added last must be given by every file that uses this behaviour.
    BehaviourTypeBuilder& Required() {
        if (!type_.settings_.empty()) type_.required_.push_back(type_.settings_.back().first);
        return *this;
    }

    // An operation without argument, for buttons ("onClick": "Type.Name").
    template <class C>
    requires std::is_base_of_v<C, T> BehaviourTypeBuilder& Operation(std::string name,
                                                                     void (C::*op)()) {
        AddOperation(std::move(name),
                     [op](const SceneValue* arg,
                          const ReferenceResolver&) -> std::function<void(Behaviour&)> {
                         if (arg != nullptr) throw SettingError("this operation takes no argument");
                         return [op](Behaviour& b) { (static_cast<T&>(b).*op)(); };
                     });
        return *this;
    }
    // An operation with one argument ("onClick": {"call": "Type.Name", "arg": 2}).
    template <class A, class C>
    requires std::is_base_of_v<C, T> BehaviourTypeBuilder& Operation(std::string name,
                                                                     void (C::*op)(A)) {
        using V = std::remove_cvref_t<A>;
        AddOperation(std::move(name),
                     [op](const SceneValue* arg,
                          const ReferenceResolver& refs) -> std::function<void(Behaviour&)> {
                         if (arg == nullptr)
                             throw SettingError("this operation needs an argument (\"arg\")");
                         V value = SettingCodec<V>::Read(*arg, refs);
                         return [op, value](Behaviour& b) { (static_cast<T&>(b).*op)(value); };
                     });
        return *this;
    }

  private:
    void AddSetting(std::string name, BehaviourType::Apply apply) {
        for (auto& s : type_.settings_) {
            if (s.first == name) {
                s.second = std::move(apply);  // a derived type's own setting replaces its base's
                return;
            }
        }
        type_.settings_.emplace_back(std::move(name), std::move(apply));
    }
    void AddOperation(std::string name, BehaviourType::Bind bind) {
        for (auto& o : type_.operations_) {
            if (o.first == name) {
                o.second = std::move(bind);
                return;
            }
        }
        type_.operations_.emplace_back(std::move(name), std::move(bind));
    }
    BehaviourType& type_;
};

class BehaviourCatalog {
  public:
    BehaviourCatalog();
    BehaviourCatalog(const BehaviourCatalog&) = delete;
    BehaviourCatalog& operator=(const BehaviourCatalog&) = delete;

    // Registers T under `name`. With `base`, T starts with the settings and operations of
    // the type registered as `base` (T must derive from it). Throws std::logic_error when the
    // name is taken or the base unknown.
    template <class T>
    requires std::is_base_of_v<Behaviour, T> BehaviourTypeBuilder<T> Add(
        std::string name, std::string_view base = {}) {
        BehaviourType& type = NewType(std::move(name), base);
        type.factory_ = [](const SceneContext& c) -> std::unique_ptr<Behaviour> {
            if constexpr (std::is_constructible_v<T, const SceneContext&>) {
                return std::make_unique<T>(c);
            } else if constexpr (std::is_constructible_v<T, Framework&>) {
                return std::make_unique<T>(c.RequireFramework());
            } else {
                return std::make_unique<T>();
            }
        };
        type.is_ = [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; };
        return BehaviourTypeBuilder<T>(type);
    }

    const BehaviourType* Find(std::string_view name) const;

    // Where an Image's "texture" names its picture. Without a source (the default) a scene
    // file that names a picture is refused. The source must outlive the scenes built.
    void UseTextures(TextureSource* textures) { textures_ = textures; }
    TextureSource* textures() const { return textures_; }

    // Every registered name, sorted (for messages).
    std::vector<std::string> names() const;
    // The first behaviour on `object` that is of the type registered as `name`, or nullptr.
    Behaviour* FindOn(const GameObject& object, std::string_view name) const;
    // The registered name of b's type (the most derived registered one), or "" if none.
    std::string NameOf(const Behaviour& b) const;
    // Runs the operation (without argument) `name` of b's registered type. Returns false when
    // the type has no such operation.
    bool Call(Behaviour& b, std::string_view operation) const;

  private:
    BehaviourType& NewType(std::string name, std::string_view base);
    std::vector<std::unique_ptr<BehaviourType>> types_;
    std::map<std::string, BehaviourType*, std::less<>> byName_;
    TextureSource* textures_ = nullptr;
};

// Registers the engine's widgets: Image, Label, Slider, Button, Animator (see docs/scenes.md
// for their settings). A new catalog already holds them.
void RegisterEngineWidgets(BehaviourCatalog& catalog);

}  // namespace fd

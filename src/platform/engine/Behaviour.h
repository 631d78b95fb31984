// A behaviour: game logic attached to a scene object. The engine calls its hooks:
//   Awake           at creation (for a scene being loaded: after every object of the scene exists)
//   OnEnable        each time it becomes active (its object shown and the behaviour enabled)
//   Start           once, before its first Update, in the first frame it is active
//   Update          every frame while active
//   OnGUI           every immediate-mode GUI pass while active
//   OnDisable       when it stops being active
//   OnDestroy       when its object is destroyed
//   OnApplicationQuit  when the application quits
// An exception escaping a hook ends that call only; the engine logs it with the behaviour's name.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"

namespace fd {

class Engine;
class GameObject;
class Gui;

using MessageHandler = std::function<void(const std::any&)>;

class Behaviour {
  public:
    virtual ~Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnGUI(Gui&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const { return *engine_; }
    ObjectRef objectRef() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Active: enabled and the object shown in the hierarchy.
    bool IsActive() const;

    // The class name, for logs.
    std::string TypeName() const;

    // Starts a routine owned by this behaviour's object; its first step runs now.
    void StartRoutine(Routine routine);

    // Declares that this behaviour answers the named message.
    void OnMessage(std::string name, MessageHandler handler) {
        handlers_.emplace_back(std::move(name), std::move(handler));
    }
    // Runs the handler for `name`, if any; returns whether one answered.
    bool ReceiveMessage(std::string_view name, const std::any& arg);

  protected:
    Behaviour() = default;

  private:
    friend class Engine;
    friend class GameObject;
    Engine* engine_ = nullptr;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool wasActive_ = false;
    std::vector<std::pair<std::string, MessageHandler>> handlers_;
};

}  // namespace fd

// A scene object: a name, a place in the parent/children tree, a transform, a shown/hidden
// state and the behaviours attached to it. Objects are created and destroyed through the
// Engine; code that keeps a reference to one across frames keeps an ObjectRef.
//
// Transform: `position` is relative to the parent, in canvas units with y growing upwards;
// `size` is the object's rectangle (UI objects), centred on its position; `localScale`
// scales the object and its children (a label's text too). Objects do not rotate, so an
// object's own axes point the same way as the canvas's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/render/Geometry.h"

namespace fd {

struct Transform {
    Vec3 position;
    Vec3 localScale{1.0f, 1.0f, 1.0f};
    Vec2 size;
    // Moves what the object and its descendants' widgets draw by this much (canvas pixels,
    // x right, y down) and nothing else: positions, rectangles and taps stay where they are
    // (a gallery drawn sliding under the finger).
    Vec2 drawOffset;
};

class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }
    ObjectRef ref() const { return ObjectRef(engine_, index_, generation_); }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Direct child with this name, or nullptr.
    GameObject* FindChild(std::string_view name) const;
    // Descendant reached by a slash-separated path of names, or nullptr.
    GameObject* Find(std::string_view path) const;
    // Slash-separated names from the root down to this object.
    std::string Path() const;

    Transform transform;
    Vec3 WorldPosition() const;
    // Moves the object so that its world position becomes `world`. On an axis where an
    // ancestor's scale is 0 every local position lands on the same point: that coordinate
    // of the local position is left as it is.
    void SetWorldPosition(Vec3 world);
    // Moves the object by `delta` canvas units along its own axes, whatever the scale of its
    // ancestors (x to the right, y up).
    void Translate(Vec3 delta);
    Vec3 WorldScale() const;
    // The object's rectangle in canvas coordinates (origin bottom-left, y up).
    Rect WorldRect() const;

    // Shown state of the object itself, and whether it and all its ancestors are shown.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Marked for destruction (it is freed at the end of the frame).
    bool destroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }

    template <class T, class... Args>
    T& AddBehaviour(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& b = *owned;
        Attach(std::move(owned));
        return b;
    }

    // Attaches a behaviour made elsewhere (by a scene file's factory, say).
    Behaviour& AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
        Behaviour& b = *behaviour;
        Attach(std::move(behaviour));
        return b;
    }

    // The first behaviour of type T (or derived from it) on this object, or nullptr.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_) {
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        }
        return nullptr;
    }
    // The first behaviour of type T on this object or its descendants (depth first).
    template <class T>
    T* GetBehaviourInChildren() const {
        if (T* t = GetBehaviour<T>()) return t;
        for (GameObject* c : children_) {
            if (T* t = c->GetBehaviourInChildren<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  private:
    friend class Engine;
    GameObject(Engine* engine, std::string name, std::uint32_t index, std::uint32_t generation);
    void Attach(std::unique_ptr<Behaviour> behaviour);
    void RefreshActive(bool parentActive);

    Engine* engine_;
    std::string name_;
    std::uint32_t index_;
    std::uint32_t generation_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
};

}  // namespace fd

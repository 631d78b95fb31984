// A reference to a scene object that may die: a slot index plus the generation the slot had
// when the reference was taken. Once the object is destroyed the reference reports it gone;
// it never dangles.
#pragma once

#include <cstdint>

namespace fd {

class Engine;
class GameObject;

class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(Engine* engine, std::uint32_t index, std::uint32_t generation)
        : engine_(engine), index_(index), generation_(generation) {}

    // The object, or nullptr once it was destroyed (or marked for destruction).
    GameObject* Get() const;
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) = default;

  private:
    Engine* engine_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A reference to a behaviour of type T, valid while its object lives.
template <class T>
class BehaviourRef {
  public:
    BehaviourRef() = default;
    BehaviourRef(ObjectRef object, T* behaviour) : object_(object), behaviour_(behaviour) {}
    T* Get() const { return object_.Alive() ? behaviour_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectRef object() const { return object_; }

  private:
    ObjectRef object_;
    T* behaviour_ = nullptr;
};

}  // namespace fd

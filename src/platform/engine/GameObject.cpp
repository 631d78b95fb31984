/*
 * Implements the object tree: lookup by name, positions and scales derived from the parent chain,
 * and the shown state. World values aren't stored; each call walks up the ancestors, so a moved
 * parent needs no update of its children. The shown state is cached instead, and SetActive pushes
 * a change down through RefreshActive, which tells the engine about each object whose state flips.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace fd {

GameObject::GameObject(Engine* engine, std::string name, std::uint32_t index,
                       std::uint32_t generation)
    : engine_(engine), name_(std::move(name)), index_(index), generation_(generation) {}

GameObject::~GameObject() = default;

GameObject* GameObject::FindChild(std::string_view name) const {
    for (GameObject* c : children_) {
        if (!c->destroyed_ && c->name_ == name) return c;
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    // An empty path returns this object itself, and so does a trailing slash for the last name
    // found: "a/" gives the same as "a". The first missing name ends the walk with nullptr.
    while (!path.empty() && at != nullptr) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        at = at->FindChild(head);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    std::vector<const GameObject*> chain;
    for (const GameObject* a = this; a != nullptr; a = a->parent_) chain.push_back(a);
    std::string p;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!p.empty()) p += '/';
        p += (*it)->name_;
    }
    return p;
}

Vec3 GameObject::WorldScale() const {
    Vec3 s = transform.localScale;
    for (const GameObject* a = parent_; a != nullptr; a = a->parent_) {
        s = {s.x * a->transform.localScale.x, s.y * a->transform.localScale.y,
             s.z * a->transform.localScale.z};
    }
    return s;
}

Vec3 GameObject::WorldPosition() const {
    if (parent_ == nullptr) return transform.position;
    const Vec3 base = parent_->WorldPosition();
    // The local offset is scaled by the ancestors only, not by the object's own scale: parent at x
    // 100 with scale 2 and local x 10 gives 120.
    const Vec3 s = parent_->WorldScale();
    return {base.x + transform.position.x * s.x, base.y + transform.position.y * s.y,
            base.z + transform.position.z * s.z};
}

void GameObject::SetWorldPosition(Vec3 world) {
    if (parent_ == nullptr) {
        transform.position = world;
        return;
    }
    const Vec3 base = parent_->WorldPosition();
    const Vec3 s = parent_->WorldScale();
    // Inverse of WorldPosition on one axis: (120 - 100) / 2 gives back 10. The zero test avoids a
    // division by zero.
    const auto local = [](float target, float origin, float scale, float keep) {
        return scale != 0.0f ? (target - origin) / scale : keep;
    };
    Vec3& p = transform.position;
    p = {local(world.x, base.x, s.x, p.x), local(world.y, base.y, s.y, p.y),
         local(world.z, base.z, s.z, p.z)};
}

void GameObject::Translate(Vec3 delta) {
    SetWorldPosition(WorldPosition() + delta);
}

Rect GameObject::WorldRect() const {
    const Vec3 c = WorldPosition();
    const Vec3 s = WorldScale();
    const float w = transform.size.x * s.x;
    const float h = transform.size.y * s.y;
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    RefreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Descendants depend on this object only through this flag, so an unchanged flag ends the
    // walk: toggling a child under a hidden parent notifies nobody.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    engine_->NotifyActiveChanged(*this);
    for (GameObject* c : children_) c->RefreshActive(now);
}

void GameObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour& b = *behaviour;
    b.engine_ = engine_;
    b.object_ = this;
    // The behaviour lives on the heap, so `b` stays valid after the move.
    behaviours_.push_back(std::move(behaviour));
    engine_->RegisterBehaviour(b);
}

}  // namespace fd

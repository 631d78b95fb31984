#include "platform/framework/screens/FightView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
constexpr float kPi = 3.14159265358979f;

const Texture& White() {
    static const auto white = Texture::Solid(1, 1, {1.0f, 1.0f, 1.0f, 1.0f}, "white");
    return *white;
}

// A quad `length` long and `thickness` wide hanging from `p` (renderer coordinates) at
// `degrees` from straight down, turned toward `facing`. Returns its far end.
Vec2 Bone(Renderer& r, Vec2 p, float degrees, float length, float thickness, Color c,
          float facing) {
    const float a = degrees * kPi / 180.0f;
    const Vec2 end{p.x + std::sin(a) * facing * length, p.y + std::cos(a) * length};
    const Matrix4x4 about =
        Matrix4x4::TRS({p.x, p.y, 0.0f}, Quaternion::Euler(0.0f, 0.0f, -degrees * facing),
                       {1.0f, 1.0f, 1.0f}) *
        Matrix4x4::TRS({-p.x, -p.y, 0.0f}, Quaternion::Identity(), {1.0f, 1.0f, 1.0f});
    r.DrawTexture(
        White(),
        {p.x - thickness * 0.5f, p.y - thickness * 0.3f, thickness, length + thickness * 0.6f}, c,
        about);
    return end;
}

}  // namespace

void FightEffects::Register(BehaviourCatalog& catalog) {
    catalog.Add<FightEffects>("FightEffects").Setting("ground", &FightEffects::ground);
}

void FightEffects::Spark(float x, float y, bool blocked, bool heavy, float damage) {
    Burst& b = bursts_[next_];
    next_ = (next_ + 1) % kSlots;
    b.x = x;
    b.y = y;
    b.age = 0.0;
    b.blocked = blocked;
    b.heavy = heavy;
    const double shown = std::isfinite(damage) ? std::clamp<double>(damage, 0.0, 1e6) : 0.0;
    std::snprintf(b.figure, sizeof b.figure, "%.0f", shown);
}

int FightEffects::liveSparks() const {
    return static_cast<int>(
        std::count_if(bursts_.begin(), bursts_.end(), [](const Burst& b) { return b.age >= 0.0; }));
}

void FightEffects::Clear() {
    for (Burst& b : bursts_) b.age = -1.0;
}

void FightEffects::Update() {
    const double dt = engine().time().deltaTime();
    for (Burst& b : bursts_) {
        if (b.age < 0.0) continue;
        b.age += dt;
        if (b.age > 0.9) b.age = -1.0;
    }
}

void FightEffects::Draw(Renderer& renderer, const Rect& r) {
    // This object covers the canvas: canvas (x, y up) is (r.x + x, r.y + height - y).
    auto at = [&](float x, float y) { return Vec2{r.x + x, r.y + kCanvasHeight - y}; };
    if (fight != nullptr) {
        for (const Fight::Shot& s : fight->shots()) {
            if (s.owner == 0) continue;
            const Vec2 p = at(s.x, ground + 250.0f);
            const Color c =
                s.owner == 1 ? Color{1.0f, 0.6f, 0.2f, 0.95f} : Color{0.4f, 0.8f, 1.0f, 0.95f};
            renderer.FillRect({p.x - 34.0f, p.y - 22.0f, 68.0f, 44.0f},
                              Faded({c.r, c.g, c.b, 0.35f}));
            const float spin = s.x * 2.0f;
            for (int i = 0; i < 2; ++i)
                Bone(renderer, p, spin + 90.0f * static_cast<float>(i), 26.0f, 40.0f, Faded(c),
                     1.0f);
            renderer.FillRect({p.x - 12.0f, p.y - 12.0f, 24.0f, 24.0f}, Faded({1, 1, 0.9f, 1}));
        }
    }
    for (const Burst& b : bursts_) {
        if (b.age < 0.0) continue;
        const Vec2 p = at(b.x, b.y);
        const float life = static_cast<float>(b.age);
        if (life < 0.3f) {
            const float grow = life / 0.3f;
            const float fade = 1.0f - grow;
            const float size = (b.blocked ? 45.0f : 80.0f) * (b.heavy ? 1.5f : 1.0f);
            const Color c =
                b.blocked ? Color{0.55f, 0.85f, 1.0f, fade} : Color{1.0f, 0.85f, 0.3f, fade};
            const int rays = b.blocked ? 3 : 4;
            for (int i = 0; i < rays; ++i) {
                const float deg = 180.0f / static_cast<float>(rays) * static_cast<float>(i) + 15.0f;
                for (const float side : {0.0f, 180.0f})
                    Bone(renderer, p, deg + side, size * (0.4f + 0.6f * grow), 14.0f * fade + 4.0f,
                         Faded(c), 1.0f);
            }
            if (b.blocked) {
                renderer.StrokeRect(
                    {p.x - size * grow, p.y - size * grow, 2.0f * size * grow, 2.0f * size * grow},
                    Faded(c), 6.0f);
            }
        }
        const float rise = life / 0.9f;
        const Color text = b.blocked ? Color{0.6f, 0.85f, 1.0f, 1.0f - rise}
                                     : Color{1.0f, 1.0f, 0.8f, 1.0f - rise};
        const float px = b.heavy ? 76.0f : 58.0f;
        renderer.DrawText(b.figure, {p.x - 120.0f, p.y - 140.0f - 130.0f * rise, 240.0f, px * 1.2f},
                          px, Faded(text), TextAlign::Center);
    }
}

}  // namespace fd

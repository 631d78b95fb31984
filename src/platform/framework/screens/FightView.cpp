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

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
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

float Ease(double t, double over) {
    const double k = std::clamp(t / over, 0.0, 1.0);
    return static_cast<float>(k * k * (3.0 - 2.0 * k));
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void FighterFigure::Register(BehaviourCatalog& catalog) {
    catalog.Add<FighterFigure>("FighterFigure").Setting("color", &FighterFigure::color);
}

FighterFigure::Angles FighterFigure::Target(FighterPose pose, double t, int move) {
    const auto bob = static_cast<float>(std::sin(t * 4.0));
    Angles idle{6, 35, 160, 50, 165, -15, -8, 18, 8, 0.012f + 0.006f * bob};
    Angles a = idle;
    switch (pose) {
        case FighterPose::Idle:
            break;
        case FighterPose::StepForward:
            a.frontThigh = 32, a.frontShin = 6, a.backThigh = -30, a.backShin = -16, a.drop = 0.03f;
            a.lean = 12;
            break;
        case FighterPose::StepBack:
            a.frontThigh = 6, a.frontShin = 2, a.backThigh = -36, a.backShin = -20, a.drop = 0.03f;
            a.lean = -4;
            break;
        case FighterPose::Attack: {
            const float strike = Ease(t - 0.12, 0.08);
            const int kind = move < 0 ? 0 : move % 3;
            Angles hit = idle;
            if (kind == 0) {  // a straight punch
                hit.frontUpper = 90, hit.frontFore = 90, hit.lean = 16;
            } else if (kind == 1) {  // a kick
                hit.frontThigh = 100, hit.frontShin = 92, hit.backThigh = -8, hit.lean = -12;
            } else {  // an uppercut
                hit.frontUpper = 140, hit.frontFore = 172, hit.lean = 12, hit.drop = 0.03f;
            }
            Angles wind = idle;
            wind.frontUpper = 18, wind.frontFore = 150, wind.lean = 0;
            const float w = Ease(t, 0.1);
            auto blend = [&](float Angles::*m) {
                a.*m = Lerp(Lerp(idle.*m, wind.*m, w), hit.*m, strike);
            };
            for (auto m :
                 {&Angles::lean, &Angles::backUpper, &Angles::backFore, &Angles::frontUpper,
                  &Angles::frontFore, &Angles::backThigh, &Angles::backShin, &Angles::frontThigh,
                  &Angles::frontShin, &Angles::drop})
                blend(m);
            break;
        }
        case FighterPose::Special: {
            const float release = Ease(t - 0.22, 0.08);
            a.drop = Lerp(0.06f, 0.02f, release);
            a.lean = Lerp(-6, 20, release);
            a.frontUpper = Lerp(-25, 90, release), a.frontFore = Lerp(-10, 88, release);
            a.backUpper = Lerp(-35, 84, release), a.backFore = Lerp(-20, 92, release);
            a.frontThigh = 30, a.backThigh = -28;
            break;
        }
        case FighterPose::Block:
            a.lean = -4, a.frontUpper = 70, a.frontFore = 178, a.backUpper = 58, a.backFore = 176;
            a.drop = 0.035f, a.frontThigh = 24, a.backThigh = -22;
            break;
        case FighterPose::Hit:
            a.lean = -24, a.frontUpper = -20, a.frontFore = 10, a.backUpper = -40, a.backFore = -15;
            a.drop = 0.02f;
            break;
        case FighterPose::KnockedOut: {
            const float fall = Ease(t, 0.45);
            a.lean = Lerp(-24, -90, fall);
            a.frontUpper = Lerp(-20, -110, fall), a.frontFore = Lerp(10, -100, fall);
            a.backUpper = Lerp(-40, -130, fall), a.backFore = Lerp(-15, -120, fall);
            a.frontThigh = Lerp(18, 80, fall), a.frontShin = Lerp(8, 88, fall);
            a.backThigh = Lerp(-15, 70, fall), a.backShin = Lerp(-8, 90, fall);
            a.drop = 0.0f;
            break;
        }
        case FighterPose::Win: {
            const auto hop = static_cast<float>(std::fabs(std::sin(t * 6.0)));
            a.lean = 0, a.frontUpper = 168, a.frontFore = 176, a.backUpper = 140, a.backFore = 165;
            a.drop = 0.02f * hop;
            break;
        }
    }
    return a;
}

void FighterFigure::Update() {
    const double dt = engine().time().deltaTime();
    if (pose != shownPose_ || poseTime != shownPoseTime_) {
        shownPose_ = pose;
        shownPoseTime_ = poseTime;
        clock_ = poseTime;
    } else {
        clock_ += dt;
    }
    const Angles target = Target(pose, clock_, move);
    if (flash > 0.0) flash = std::max(0.0, flash - dt);
    const float k = settled_ ? static_cast<float>(1.0 - std::exp(-dt * 22.0)) : 1.0f;
    settled_ = true;
    for (auto m : {&Angles::lean, &Angles::backUpper, &Angles::backFore, &Angles::frontUpper,
                   &Angles::frontFore, &Angles::backThigh, &Angles::backShin, &Angles::frontThigh,
                   &Angles::frontShin, &Angles::drop}) {
        angles_.*m += (target.*m - angles_.*m) * k;
    }
}

void FighterFigure::Draw(Renderer& renderer, const Rect& r) {
    const float h = r.height;
    const float f = facing < 0.0f ? -1.0f : 1.0f;
    const float foot = r.y + h;
    const float cx = r.x + r.width * 0.5f;
    const Angles& a = angles_;
    const float thigh = 0.2f * h, shin = 0.2f * h, torso = 0.3f * h;
    const float upper = 0.15f * h, fore = 0.14f * h, head = 0.13f * h;
    const float limb = 0.065f * h, body = 0.14f * h;
    auto down = [](float deg) { return std::cos(deg * kPi / 180.0f); };
    const float legs = std::max(thigh * down(a.backThigh) + shin * down(a.backShin),
                                thigh * down(a.frontThigh) + shin * down(a.frontShin));
    const Vec2 hip{cx, foot - std::max(legs, body * 0.5f) + a.drop * h};

    const float white = flash > 0.0 ? static_cast<float>(std::min(flash / 0.12, 1.0)) : 0.0f;
    const Color base = Mix(Faded(color), {1, 1, 1, Faded(color).a}, white * 0.85f);
    const Color back = Mix(base, {0, 0, 0, base.a}, 0.35f);
    const Color skin = Mix(Mix(base, {1.0f, 0.85f, 0.7f, base.a}, 0.6f), {1, 1, 1, base.a}, white);
    const Color belt = Mix(base, {0.1f, 0.08f, 0.08f, base.a}, 0.7f);

    // The shadow on the floor.
    renderer.FillRect({cx - r.width * 0.32f, foot - 8.0f, r.width * 0.64f, 14.0f},
                      Faded({0.0f, 0.0f, 0.0f, 0.35f}));

    const float torsoDeg = 180.0f - a.lean;
    const float t = torsoDeg * kPi / 180.0f;
    const Vec2 shoulder{hip.x + std::sin(t) * f * torso, hip.y + std::cos(t) * torso};

    Bone(renderer, Bone(renderer, hip, a.backThigh, thigh, limb, back, f), a.backShin, shin, limb,
         back, f);
    Bone(renderer, Bone(renderer, shoulder, a.backUpper, upper, limb, back, f), a.backFore, fore,
         limb * 1.1f, back, f);
    Bone(renderer, hip, torsoDeg, torso, body, base, f);
    Bone(renderer, hip, torsoDeg, body * 0.35f, body * 1.05f, belt, f);
    const Vec2 neck = Bone(renderer, shoulder, torsoDeg, head * 0.25f, limb, skin, f);
    Bone(renderer, neck, torsoDeg, head, head, skin, f);
    Bone(renderer, Bone(renderer, hip, a.frontThigh, thigh, limb, base, f), a.frontShin, shin, limb,
         base, f);
    Bone(renderer, Bone(renderer, shoulder, a.frontUpper, upper, limb, base, f), a.frontFore, fore,
         limb * 1.1f, skin, f);
}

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

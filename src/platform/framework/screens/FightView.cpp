/*
 * Draws what goes over the fight: sparks with damage figures, shots, the warning before a blow,
 * and the life bars with their trailing damage. FightEffects keeps its bursts in a fixed ring of
 * slots where a negative age means free; Spark fills a slot, Update ages it and Draw derives size,
 * fade and height from the age alone. LifeBar keeps a second value that lags behind the real one,
 * and Draw paints the gap between the two. Nothing here changes the fight, which is read through a
 * pointer the owner must keep current.
 */
#include "platform/framework/screens/FightView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/Sparkles.h"
#include "platform/render/Painter.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
constexpr float kPi = 3.14159265358979f;

// A single white pixel that takes the colour it is drawn with, made at the first call and shared
// from then on.
const Texture& White() {
    static const auto white = Texture::Solid(1, 1, {1.0f, 1.0f, 1.0f, 1.0f}, "white");
    return *white;
}

// A white disc whose glow fades out toward its rim, 96 x 96, to be tinted; painted once.
const Texture& GlowTexture() {
    static const TexturePtr glow = [] {
        Painter p(96, 96);
        // The radii run from 48 down to 10.5. A pixel near the rim is covered by one faint ring
        // and one in the middle by all 16, which builds up the glow toward the solid core of
        // radius 11.
        for (int ring = 0; ring < 16; ++ring) {
            const float r = 48.0f - 2.5f * static_cast<float>(ring);
            p.FillEllipse({48, 48}, r, r, {1, 1, 1, 0.085f});
        }
        p.FillEllipse({48, 48}, 11, 11, {1, 1, 1, 1});
        return p.ToTexture("shot glow");
    }();
    return *glow;
}

// A quad `length` long and `thickness` wide hanging from `p` (renderer coordinates) at
// `degrees` from straight down, turned toward `facing`. Returns its far end.
Vec2 Bone(Renderer& r, Vec2 p, float degrees, float length, float thickness, Color c,
          float facing) {
    const float a = degrees * kPi / 180.0f;
    // y grows downward here, so 0 degrees ends at (p.x, p.y + length), and 90 degrees with facing
    // 1 at (p.x + length, p.y).
    const Vec2 end{p.x + std::sin(a) * facing * length, p.y + std::cos(a) * length};
    // Read from right to left: move p to the origin, turn, move back. Without the two moves the
    // quad would swing around the screen's corner. The angle is negated so that the turned quad
    // points at `end`.
    const Matrix4x4 about =
        Matrix4x4::TRS({p.x, p.y, 0.0f}, Quaternion::Euler(0.0f, 0.0f, -degrees * facing),
                       {1.0f, 1.0f, 1.0f}) *
        Matrix4x4::TRS({-p.x, -p.y, 0.0f}, Quaternion::Identity(), {1.0f, 1.0f, 1.0f});
    // The quad overshoots both ends by 0.3 of its thickness: 10 thick and 100 long, it runs from 3
    // before p to 3 past the end.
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

// Takes the slots in turn, so with all of them live the one filled longest ago is overwritten.
// Nothing is allocated: the figure is formatted into the slot's own buffer.
void FightEffects::Spark(float x, float y, bool blocked, bool heavy, float damage) {
    Burst& b = bursts_[next_];
    next_ = (next_ + 1) % kSlots;
    b.x = x;
    b.y = y;
    b.age = 0.0;
    b.blocked = blocked;
    b.heavy = heavy;
    // Bounds the text before it is written: a damage that is no number or infinite shows as 0, a
    // negative one as 0, and a huge one as 1000000.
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

// A hit-stop holds the ages, and so the whole picture of the bursts. The limit of 0.9 seconds must
// match the 0.9 that Draw divides by, or figures would vanish before they have faded or be drawn
// with a negative alpha.
void FightEffects::Update() {
    if (frozen) return;
    const double dt = engine().time().deltaTime();
    for (Burst& b : bursts_) {
        if (b.age < 0.0) continue;
        b.age += dt;
        if (b.age > 0.9) b.age = -1.0;
    }
}

void FightEffects::Draw(Renderer& renderer, const Rect& r) {
    // This object covers the stage as the camera shows it, `k` times the canvas' size: stage
    // (x, y up) is (r.x + k x, r.y + k (height - y)), and everything drawn grows with it.
    const float k = r.width / kCanvasWidth;
    // Written as a negation so that a k that is no number is turned away too, along with an empty
    // rectangle.
    if (!(k > 0.0f) || !std::isfinite(k)) return;
    auto at = [&](float x, float y) { return Vec2{r.x + x * k, r.y + (kCanvasHeight - y) * k}; };
    if (fight != nullptr) {
        for (const Fight::Shot& s : fight->shots()) {
            // An owner of 0 marks a slot with no shot in it. The shot's stage x is also passed as
            // its spin, so it turns as it travels and holds still when it does.
            if (s.owner != 0) DrawShot(renderer, at(s.x, ground + kShotHeight), s.owner, s.x, k);
        }
        if (cuePlayer != 0 && fight->windingUp(cuePlayer)) {
            DrawCue(renderer, at(fight->position(cuePlayer), ground + kCueHeight),
                    fight->windupShare(cuePlayer), k);
        }
    }
    for (const Burst& b : bursts_) {
        if (b.age < 0.0) continue;
        const Vec2 p = at(b.x, b.y);
        const float life = static_cast<float>(b.age);
        // The star lasts for the first 0.3 seconds, the figure for all 0.9. At 0.15 a heavy
        // unblocked hit has size 120 k, rays of 0.7 times that, 84 k, and half its opacity.
        if (life < 0.3f) {
            const float grow = life / 0.3f;
            const float fade = 1.0f - grow;
            const float size = (b.blocked ? 45.0f : 80.0f) * (b.heavy ? 1.5f : 1.0f) * k;
            const Color c =
                b.blocked ? Color{0.55f, 0.85f, 1.0f, fade} : Color{1.0f, 0.85f, 0.3f, fade};
            const int rays = b.blocked ? 3 : 4;
            for (int i = 0; i < rays; ++i) {
                // Each ray is drawn together with its opposite, so half a turn is divided among
                // them: four give 15, 60, 105 and 150 degrees and eight arms in all, three give
                // six arms.
                const float deg = 180.0f / static_cast<float>(rays) * static_cast<float>(i) + 15.0f;
                for (const float side : {0.0f, 180.0f})
                    Bone(renderer, p, deg + side, size * (0.4f + 0.6f * grow),
                         (14.0f * fade + 4.0f) * k, Faded(c), 1.0f);
            }
            if (b.blocked) {
                renderer.StrokeRect(
                    {p.x - size * grow, p.y - size * grow, 2.0f * size * grow, 2.0f * size * grow},
                    Faded(c), 6.0f * k);
            }
        }
        const float rise = life / 0.9f;
        const Color text = b.blocked ? Color{0.6f, 0.85f, 1.0f, 1.0f - rise}
                                     : Color{1.0f, 1.0f, 0.8f, 1.0f - rise};
        const float px = (b.heavy ? 76.0f : 58.0f) * k;
        // The box climbs from 140 to 270 above the hit, in units of k; halfway through its life it
        // is at 205 and half faded.
        renderer.DrawText(
            b.figure, {p.x - 120.0f * k, p.y - (140.0f + 130.0f * rise) * k, 240.0f * k, px * 1.2f},
            px, Faded(text), TextAlign::Center);
    }
}

void FightEffects::DrawShot(Renderer& renderer, Vec2 p, int owner, float spin, float scale) {
    // A ball of fire in the thrower's colour: a bright core in a wide glow, a star of sparks
    // turning in it and a tail of fading glows behind, large enough to read at a glance.
    const Color c = owner == 1 ? Color{1.0f, 0.55f, 0.15f, 1.0f} : Color{0.35f, 0.8f, 1.0f, 1.0f};
    const float back = owner == 1 ? -1.0f : 1.0f;
    const float u = scale;
    const Texture& glow = GlowTexture();
    // The quad is centred on the origin and then turned and moved into place, so it spins about
    // its own middle.
    auto disc = [&](const Texture& t, Vec2 at, float size, Color tint, float degrees) {
        const Matrix4x4 place =
            Matrix4x4::TRS({at.x, at.y, 0.0f}, Quaternion::Euler(0.0f, 0.0f, degrees), {1, 1, 1});
        renderer.DrawTexture(t, {-size * 0.5f, -size * 0.5f, size, size}, Faded(tint), place);
    };
    // Farthest first, so that the nearer and brighter glows lie on top: distances 132, 88 and 44,
    // sizes 66, 84 and 102, alpha 0.21, 0.39 and 0.57.
    for (int i = 3; i >= 1; --i) {
        const float k = static_cast<float>(i);
        disc(glow, {p.x + back * 44.0f * k * u, p.y}, (120.0f - 18.0f * k) * u,
             {c.r, c.g, c.b, 0.75f - 0.18f * k}, 0.0f);
    }
    disc(glow, p, 210.0f * u, {c.r, c.g, c.b, 0.8f}, 0.0f);
    disc(SparkleTexture(), p, 150.0f * u, c, spin * 2.0f);
    disc(glow, p, 84.0f * u, {1.0f, 1.0f, 0.92f, 1.0f}, 0.0f);
}

// The clamped share drives everything: from 0 to 1 the size goes from 56 to 96 and the alpha from
// 0.35 to 0.85, with 76 and 0.6 halfway.
void FightEffects::DrawCue(Renderer& renderer, Vec2 p, float share, float scale) {
    // A warning over the fighter's head that swells and brightens until the blow goes.
    const float k = std::clamp(share, 0.0f, 1.0f);
    const float size = (56.0f + 40.0f * k) * scale;
    const Color glow{1.0f, 0.35f + 0.45f * k, 0.15f, 0.35f + 0.5f * k};
    renderer.FillRect({p.x - size * 0.5f, p.y - size * 0.5f, size, size}, Faded(glow));
    renderer.StrokeRect({p.x - size * 0.5f, p.y - size * 0.5f, size, size},
                        Faded({1.0f, 1.0f, 0.85f, 0.9f}), 5.0f * scale);
    renderer.DrawText("!", {p.x - size * 0.5f, p.y - size * 0.55f, size, size}, size * 0.9f,
                      Faded({1.0f, 1.0f, 1.0f, 1.0f}), TextAlign::Center, FontStyle::Bold);
}

void LifeBar::Register(BehaviourCatalog& catalog) {
    catalog.Add<LifeBar>("LifeBar")
        .Setting("value", &LifeBar::SetValue)
        .Setting("background", &LifeBar::background)
        .Setting("fill", &LifeBar::fill)
        .Setting("trail", &LifeBar::trail)
        .Setting("mirrored", &LifeBar::mirrored);
}

// Call it after the new value has been set. It makes the trail equal to the value and forgets the
// last one, so the change is not taken for damage.
void LifeBar::Reset() {
    trailing_ = last_ = value();
    hold_ = 0.0;
}

// A drop in life restarts the hold, so the damage of quick hits piles up in the trail and drains
// together after the last one. A rise lifts the trail at once. The drain stops at the value, so
// the trail never falls below the fill.
void LifeBar::Update() {
    const float v = value();
    if (v > trailing_) trailing_ = v;  // healed, or a fresh fight
    if (v < last_) hold_ = kTrailHoldSeconds;
    last_ = v;
    const double dt = engine().time().deltaTime();
    if (hold_ > 0.0) {
        hold_ = std::max(0.0, hold_ - dt);
        return;
    }
    trailing_ = std::max(v, trailing_ - kDrainPerSecond * static_cast<float>(dt));
}

void LifeBar::Draw(Renderer& renderer, const Rect& r) {
    renderer.FillRect(r, Faded(background));
    const float w = r.width;
    auto span = [&](float from, float to, Color c) {
        if (to <= from) return;
        // Mirrored bars count from the right edge: a span from 0.6 to 0.8 then starts at 0.2 of
        // the width instead of 0.6.
        const float x = mirrored ? r.x + w * (1.0f - to) : r.x + w * from;
        renderer.FillRect({x, r.y, w * (to - from), r.height}, Faded(c));
    };
    // Covers just the part between the value and the trail, so it does not overlap the fill; with
    // no damage trailing, span returns without drawing.
    span(value(), trailing_, trail);
    span(0.0f, value(), fill);
}

}  // namespace fd

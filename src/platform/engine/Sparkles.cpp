/*
 * Paints one star texture on first use and draws it several times per burst, taking each place,
 * angle and size from the arguments alone, so a burst keeps no state between frames.
 */
#include "platform/engine/Sparkles.h"

#include <cmath>

#include "platform/render/Painter.h"

namespace fd {

const Texture& SparkleTexture() {
    static const TexturePtr sparkle = [] {
        Painter p(64, 64);
        p.FillEllipse({32, 32}, 14, 14, {1, 1, 1, 0.25f});
        const Vec2 star[] = {{32, 0},  {37, 27}, {64, 32}, {37, 37},
                             {32, 64}, {27, 37}, {0, 32},  {27, 27}};
        p.FillPolygon(star, {1, 1, 1, 1});
        return p.ToTexture("sparkle");
    }();
    return *sparkle;
}

void DrawSparkleBurst(Renderer& renderer, Vec2 centre, float radius, float t, int count, float size,
                      Color tint) {
    // Written as a negated comparison so that a NaN alpha is turned away too.
    if (count <= 0 || !(tint.a > 0.0f)) return;
    const Texture& sparkle = SparkleTexture();
    constexpr float kTurn = 6.2831853f;
    // Fast at first, then slowing: at t = 0.5 the sparkles are already 0.75 of the way out.
    const float out = 1.0f - (1.0f - t) * (1.0f - t);
    for (int i = 0; i < count; ++i) {
        // Every other sparkle flies a little short, so the burst is not one ring.
        const float reach = radius * out * (i % 2 == 0 ? 1.0f : 0.7f);
        // Spaces the sparkles evenly and turns the ring by half a step over the burst: with 8 of
        // them, 45 degrees apart, by 22.5 degrees.
        const float a = kTurn * (static_cast<float>(i) + 0.5f * t) / static_cast<float>(count);
        const Vec2 at{centre.x + std::cos(a) * reach, centre.y + std::sin(a) * reach};
        const float side = size * (1.0f - 0.6f * t) * (i % 3 == 0 ? 1.3f : 1.0f);
        const Matrix4x4 place = Matrix4x4::TRS(
            {at.x, at.y, 0.0f}, Quaternion::Euler(0.0f, 0.0f, 180.0f * t), {1, 1, 1});
        // The square is centred on the origin, so the rotation in `place` spins it about its own
        // middle.
        renderer.DrawTexture(sparkle, {-side * 0.5f, -side * 0.5f, side, side}, tint, place);
    }
}

}  // namespace fd

/*
 * Paints two pictures in code and draws one beside the text of the Label on the same object. Draw
 * measures that text with the Label's own font, size and alignment on each call, so the picture
 * follows a changing caption. With no Label or an empty text it starts at the rectangle's left
 * edge.
 */
#include "platform/engine/WalletIcon.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Painter.h"

namespace fd {

const Texture& WalletIcon::Coin() {
    // Painted on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const TexturePtr coin = [] {
        Painter p(64, 64);
        p.FillEllipse({32, 32}, 30, 30, {0.55f, 0.36f, 0.05f, 1});
        p.FillEllipse({32, 31}, 27, 27, {1.0f, 0.78f, 0.2f, 1});
        p.FillEllipse({32, 32}, 19, 19, {0.85f, 0.6f, 0.1f, 1});
        p.FillEllipse({32, 31}, 17, 17, {1.0f, 0.84f, 0.3f, 1});
        // A star struck in the middle.
        Vec2 star[10];
        for (int i = 0; i < 10; ++i) {
            // Steps of 36 degrees from -90, radius 12 and 5 in turn: point 0 is (32, 20).
            const float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
            const float radius = i % 2 == 0 ? 12.0f : 5.0f;
            star[i] = {32 + std::cos(a) * radius, 32 + std::sin(a) * radius};
        }
        p.FillPolygon(star, {0.75f, 0.5f, 0.05f, 1});
        p.SetAtop(true);
        p.FillEllipse({22, 18}, 12, 7, {1, 1, 1, 0.45f});
        p.SetAtop(false);
        return p.ToTexture("gold");
    }();
    return *coin;
}

const Texture& WalletIcon::Bolt() {
    static const TexturePtr bolt = [] {
        Painter p(64, 64);
        const Vec2 edge[] = {{38, 1}, {8, 37}, {29, 37}, {22, 63}, {57, 23}, {35, 23}, {45, 1}};
        p.FillPolygon(edge, {0.05f, 0.25f, 0.4f, 1});
        const Vec2 fill[] = {{38, 6}, {14, 34}, {33, 34}, {28, 55}, {51, 26}, {31, 26}, {40, 6}};
        p.FillPolygon(fill, {0.5f, 0.9f, 1.0f, 1});
        p.SetAtop(true);
        p.FillRect({0, 0, 64, 20}, {1, 1, 1, 0.35f});
        p.SetAtop(false);
        return p.ToTexture("energy");
    }();
    return *bolt;
}

void WalletIcon::Draw(Renderer& renderer, const Rect& r) {
    const Label* label = gameObject().GetBehaviour<Label>();
    const float size =
        label != nullptr
            ? std::min(label->fontSize * std::fabs(gameObject().WorldScale().y), r.height)
            : r.height;
    float x = r.x;
    if (label != nullptr && !label->text.empty()) {
        // A text wider than the rectangle counts as filling it, so `start` never falls left of
        // r.x.
        const float w = std::min(renderer.TextWidth(label->text, size, label->font), r.width);
        const float start = label->alignment == TextAlign::Left    ? r.x
                            : label->alignment == TextAlign::Right ? r.x + r.width - w
                                                                   : r.x + (r.width - w) * 0.5f;
        // After a caption that starts at its left edge; before one centred or at the right,
        // where the figure it names follows it closely.
        x = label->alignment == TextAlign::Left ? start + w + size * 0.2f : start - size;
    }
    // At size 20 the side is 16, which leaves a gap of 4: a left-aligned text ending at 50 has its
    // icon at 54, a centred one starting at 50 has it from 30 to 46.
    const float side = size * 0.8f;
    renderer.DrawTexture(energy ? Bolt() : Coin(), {x, r.y + (r.height - side) * 0.5f, side, side},
                         Faded({1, 1, 1, 1}), Matrix4x4::Identity());
}

}  // namespace fd

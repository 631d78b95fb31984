#include "platform/engine/ButtonFace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/render/Painter.h"

namespace fd {

namespace {

// The painted face: kSize square, its corners kCorner pixels round.
constexpr int kSize = 64;
constexpr float kCorner = 18.0f;
// Corners on screen, at most this many canvas pixels.
constexpr float kScreenCorner = 22.0f;

Color Light(Color c) {
    return {c.r + (1.0f - c.r) * 0.5f, c.g + (1.0f - c.g) * 0.5f, c.b + (1.0f - c.b) * 0.5f, c.a};
}

TexturePtr Paint(Color top, Color bottom, Color rim, float rimWidth) {
    Painter p(kSize, kSize);
    const auto s = static_cast<float>(kSize);
    p.FillRoundRect({0, 0, s, s}, kCorner, rim);
    p.SetAtop(true);
    p.VerticalGradient({0, 0, s, s}, Light(rim), rim);
    p.SetAtop(false);
    Painter face(kSize, kSize);
    face.FillRoundRect({rimWidth, rimWidth, s - 2 * rimWidth, s - 2 * rimWidth}, kCorner - rimWidth,
                       {1, 1, 1, 1});
    face.SetAtop(true);
    face.VerticalGradient({0, 0, s, s}, top, bottom);
    face.SetAtop(false);
    p.DrawTexture(*face.ToTexture(), Matrix4x4::TRS({}, Quaternion::Identity(), {s, s, 1}),
                  {1, 1, 1, 1});
    return p.ToTexture("button face");
}

// The face cut in nine: corners, edges and middle, each its own picture, so each can be
// stretched on its own.
struct Pieces {
    TexturePtr piece[9];
    // The middle is one opaque colour: filled rather than drawn as a picture (much cheaper for
    // a large panel).
    bool fillMiddle = false;
    Color middle{};
};

Pieces Cut(const Texture& face, int corner = static_cast<int>(kCorner)) {
    const int cut[4] = {0, corner, kSize - corner, kSize};
    Pieces out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const int w = cut[col + 1] - cut[col];
            const int h = cut[row + 1] - cut[row];
            std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4U);
            for (int y = 0; y < h; ++y) {
                const auto from = (static_cast<std::size_t>(cut[row] + y) * kSize +
                                   static_cast<std::size_t>(cut[col])) *
                                  4U;
                std::copy_n(face.rgba().begin() + static_cast<std::ptrdiff_t>(from), w * 4,
                            px.begin() + static_cast<std::ptrdiff_t>(y * w * 4));
            }
            out.piece[row * 3 + col] = std::make_shared<Texture>(w, h, std::move(px));
        }
    }
    return out;
}

const Pieces& Face(FaceState state) {
    // Grey levels: the tint gives the colour, these give the light and the shade.
    static const Pieces up =
        Cut(*Paint({1.0f, 1.0f, 1.0f, 1}, {0.7f, 0.7f, 0.72f, 1}, {0.85f, 0.85f, 0.88f, 1}, 3.0f));
    static const Pieces pressed = Cut(
        *Paint({0.55f, 0.55f, 0.57f, 1}, {0.75f, 0.75f, 0.77f, 1}, {0.45f, 0.45f, 0.47f, 1}, 3.0f));
    static const Pieces flat = Cut(
        *Paint({0.95f, 0.95f, 0.95f, 1}, {0.88f, 0.88f, 0.88f, 1}, {0.7f, 0.7f, 0.72f, 1}, 2.0f));
    switch (state) {
        case FaceState::Pressed:
            return pressed;
        case FaceState::Dimmed:
            return flat;
        case FaceState::Up:
            break;
    }
    return up;
}

void DrawNine(Renderer& renderer, const Pieces& face, const Rect& r, float corner, Color tint) {
    const float xs[4] = {r.x, r.x + corner, r.x + r.width - corner, r.x + r.width};
    const float ys[4] = {r.y, r.y + corner, r.y + r.height - corner, r.y + r.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (!(piece.width > 0.0f && piece.height > 0.0f)) continue;
            if (row == 1 && col == 1 && face.fillMiddle) {
                const Color m = face.middle;
                renderer.FillRect(piece, {m.r * tint.r, m.g * tint.g, m.b * tint.b, tint.a});
                continue;
            }
            renderer.DrawTexture(*face.piece[row * 3 + col], piece, tint, Matrix4x4::Identity());
        }
    }
}

// Panels are painted in their own colours (not tinted), so the light along the top can be
// lighter than the panel: kPanelCorner texture pixels of corner show as kScreenCorner.
constexpr int kPanelCorner = 24;
constexpr float kPanelTexel = static_cast<float>(kPanelCorner) / kScreenCorner;
// A rim wider than this (canvas pixels) is drawn this wide.
constexpr float kWidestRim = 12.0f;

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

Color Opaque(Color c) {
    return {c.r, c.g, c.b, 1.0f};
}

TexturePtr PaintPanel(const PanelLook& look) {
    const auto s = static_cast<float>(kSize);
    const auto corner = static_cast<float>(kPanelCorner);
    const Color body = Opaque(look.color);
    const Color white{1, 1, 1, 1};
    const Color black{0, 0, 0, 1};
    Painter p(kSize, kSize);
    float rim = 0.0f;
    if (look.borderWidth > 0.0f && look.border.a > 0.0f) {
        // The rim's own alpha is how much of it shows over the panel.
        rim = std::min(look.borderWidth, kWidestRim) * kPanelTexel;
        p.FillRoundRect({0, 0, s, s}, corner, Mix(body, Opaque(look.border), look.border.a));
    }
    // Inside the rim: a lit edge along the top, a shaded one along the bottom, and the face
    // between them, a little lighter at the top than at the bottom.
    const Rect in{rim, rim, s - 2 * rim, s - 2 * rim};
    Painter edge(kSize, kSize);
    edge.FillRoundRect(in, corner - rim, white);
    edge.SetAtop(true);
    edge.VerticalGradient(in, Mix(body, white, 0.32f), Mix(body, black, 0.38f));
    edge.SetAtop(false);
    p.DrawTexture(*edge.ToTexture(), Matrix4x4::TRS({}, Quaternion::Identity(), {s, s, 1}), white);
    const float lit = 2.5f;
    Painter face(kSize, kSize);
    face.FillRoundRect({in.x + 2.0f, in.y + lit, in.width - 4.0f, in.height - 2 * lit},
                       corner - rim - 2.0f, white);
    // Lighter toward the top and darker toward the bottom within the corners' rows; the rows
    // between them are the panel's own colour, so the middle piece is one colour.
    face.SetAtop(true);
    face.FillRect({0, corner, s, s - 2 * corner}, body);
    face.VerticalGradient({0, 0, s, corner}, Mix(body, white, 0.07f), body);
    face.VerticalGradient({0, s - corner, s, corner}, body, Mix(body, black, 0.12f));
    face.SetAtop(false);
    p.DrawTexture(*face.ToTexture(), Matrix4x4::TRS({}, Quaternion::Identity(), {s, s, 1}), white);
    return p.ToTexture("panel");
}

std::uint32_t Packed(Color c) {
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

const Pieces& PanelFace(const PanelLook& look) {
    // One painting per look. Screens use a handful; a look that keeps changing (a colour being
    // animated) would paint a new one every frame, so the cache starts over when it grows.
    using Key = std::tuple<std::uint32_t, std::uint32_t, int>;
    static std::map<Key, Pieces> painted;
    const float width = std::isfinite(look.borderWidth) ? look.borderWidth : 0.0f;
    const Key key{Packed(Opaque(look.color)), width > 0.0f ? Packed(look.border) : 0U,
                  static_cast<int>(std::lround(std::clamp(width, 0.0f, kWidestRim) * 4.0f))};
    if (const auto found = painted.find(key); found != painted.end()) return found->second;
    if (painted.size() >= 64) painted.clear();
    PanelLook clean = look;
    clean.borderWidth = static_cast<float>(std::get<2>(key)) / 4.0f;
    Pieces pieces = Cut(*PaintPanel(clean), kPanelCorner);
    // The middle piece is filled when every texel of it is the same opaque colour.
    const auto& mid = pieces.piece[4]->rgba();
    bool flat = !mid.empty();
    for (std::size_t i = 0; flat && i < mid.size(); ++i) flat = mid[i] == mid[i % 4U];
    if (flat && mid[3] == 255) {
        pieces.fillMiddle = true;
        pieces.middle = {mid[0] / 255.0f, mid[1] / 255.0f, mid[2] / 255.0f, 1.0f};
    }
    return painted.emplace(key, std::move(pieces)).first->second;
}

}  // namespace

Color DimmedColor(Color color) {
    return {0.36f, 0.37f, 0.4f, color.a};
}

void DrawFace(Renderer& renderer, const Rect& box, Color color, FaceState state) {
    if (!(box.width > 0.0f && box.height > 0.0f)) return;
    Rect r = box;
    if (state == FaceState::Pressed) r.y += std::min(4.0f, r.height * 0.05f);
    DrawNine(renderer, Face(state), r, std::min({kScreenCorner, r.width * 0.5f, r.height * 0.5f}),
             color);
}

void DrawPanel(Renderer& renderer, const Rect& r, const PanelLook& look, float scale, float alpha) {
    if (!(r.width > 0.0f && r.height > 0.0f) || !(alpha > 0.0f)) return;
    if (!std::isfinite(scale) || !(scale > 0.0f)) scale = 1.0f;
    const float corner = std::min({kScreenCorner * scale, r.width * 0.5f, r.height * 0.5f});
    // Too small for a corner to show: a plain rectangle of its colour.
    if (corner < 1.0f) {
        renderer.FillRect(r, {look.color.r, look.color.g, look.color.b, look.color.a * alpha});
        return;
    }
    DrawNine(renderer, PanelFace(look), r, corner, {1, 1, 1, look.color.a * alpha});
}

}  // namespace fd

#include "platform/engine/ButtonFace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
};

Pieces Cut(const Texture& face) {
    const int cut[4] = {0, static_cast<int>(kCorner), kSize - static_cast<int>(kCorner), kSize};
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
    static const Pieces panel =
        Cut(*Paint({1.0f, 1.0f, 1.0f, 1}, {0.84f, 0.84f, 0.88f, 1}, {1.0f, 1.0f, 1.0f, 1}, 2.0f));
    switch (state) {
        case FaceState::Pressed:
            return pressed;
        case FaceState::Dimmed:
            return flat;
        case FaceState::Panel:
            return panel;
        case FaceState::Up:
            break;
    }
    return up;
}

}  // namespace

Color DimmedColor(Color color) {
    return {0.36f, 0.37f, 0.4f, color.a};
}

void DrawFace(Renderer& renderer, const Rect& box, Color color, FaceState state) {
    if (!(box.width > 0.0f && box.height > 0.0f)) return;
    Rect r = box;
    if (state == FaceState::Pressed) r.y += std::min(4.0f, r.height * 0.05f);
    const Pieces& face = Face(state);
    const float c = std::min({kScreenCorner, r.width * 0.5f, r.height * 0.5f});
    const float xs[4] = {r.x, r.x + c, r.x + r.width - c, r.x + r.width};
    const float ys[4] = {r.y, r.y + c, r.y + r.height - c, r.y + r.height};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (!(piece.width > 0.0f && piece.height > 0.0f)) continue;
            renderer.DrawTexture(*face.piece[row * 3 + col], piece, color, Matrix4x4::Identity());
        }
    }
}

}  // namespace fd

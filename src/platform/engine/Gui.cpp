/*
 * Turns GUI calls into renderer calls, applying the current matrix and colour; without a renderer
 * they draw nothing. Textures hand the matrix on to the renderer, while boxes and labels first
 * reduce it to an upright rectangle.
 */
#include "platform/engine/Gui.h"

#include <algorithm>

namespace fd {

Rect Gui::Transformed(const Rect& r) const {
    // Boxes and labels are axis-aligned: they take the bounding box of the transformed corners.
    const Vec3 a = matrix.MultiplyPoint({r.x, r.y, 0.0f});
    const Vec3 b = matrix.MultiplyPoint({r.x + r.width, r.y + r.height, 0.0f});
    const Vec3 c = matrix.MultiplyPoint({r.x + r.width, r.y, 0.0f});
    const Vec3 d = matrix.MultiplyPoint({r.x, r.y + r.height, 0.0f});
    // A rotation or a negative scale can make any corner the outermost one, so all four are
    // compared. A 100 by 20 rectangle turned by 90 degrees becomes 20 by 100.
    const float x0 = std::min({a.x, b.x, c.x, d.x});
    const float x1 = std::max({a.x, b.x, c.x, d.x});
    const float y0 = std::min({a.y, b.y, c.y, d.y});
    const float y1 = std::max({a.y, b.y, c.y, d.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

void Gui::DrawTexture(const Rect& r, const Texture& texture) {
    if (renderer_ == nullptr) return;
    renderer_->DrawTexture(texture, r, color, matrix);
}

void Gui::Box(const Rect& r, std::string_view text, const GuiStyle& style) {
    if (renderer_ == nullptr) return;
    const Rect t = Transformed(r);
    renderer_->FillRect(t, Tint(style.background));
    if (style.borderWidth > 0.0f) renderer_->StrokeRect(t, Tint(style.border), style.borderWidth);
    if (!text.empty())
        renderer_->DrawText(text, t, style.fontSize, Tint(style.textColor), style.alignment);
}

void Gui::Label(const Rect& r, std::string_view text, const GuiStyle& style) {
    if (renderer_ == nullptr || text.empty()) return;
    // Only the rectangle follows the matrix; the font size is passed on unscaled.
    renderer_->DrawText(text, Transformed(r), style.fontSize, Tint(style.textColor),
                        style.alignment);
}

}  // namespace fd

// The immediate-mode GUI that behaviours draw with in OnGUI. Coordinates are canvas pixels,
// origin top-left, y down. `matrix` transforms every rectangle drawn (rotation and scale
// included); `color` tints and fades everything drawn. Both stay as set until changed; the
// engine resets them before each GUI pass.
#pragma once

#include <string_view>

#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"

namespace fd {

struct GuiStyle {
    Color background{0.1f, 0.1f, 0.15f, 0.85f};
    Color border{1.0f, 1.0f, 1.0f, 0.9f};
    float borderWidth = 0.0f;
    Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    float fontSize = 40.0f;
    TextAlign alignment = TextAlign::Center;
};

class Gui {
  public:
    explicit Gui(Renderer* renderer) : renderer_(renderer) {}

    Matrix4x4 matrix;
    Color color;

    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    void Reset() {
        matrix = Matrix4x4::Identity();
        color = Color{};
    }

    // The texture stretched into r, alpha-blended and tinted by `color`.
    void DrawTexture(const Rect& r, const Texture& texture);
    // A filled box with an optional border and a centred text.
    void Box(const Rect& r, std::string_view text, const GuiStyle& style = {});
    void Label(const Rect& r, std::string_view text, const GuiStyle& style = {});

  private:
    Rect Transformed(const Rect& r) const;
    Color Tint(Color c) const {
        return {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
    }
    Renderer* renderer_;
};

}  // namespace fd

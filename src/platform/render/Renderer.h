// The drawing interface the engine's UI and immediate-mode GUI draw through.
//
// Coordinates are logical canvas pixels of the portrait canvas (kCanvasWidth x kCanvasHeight),
// origin at the top-left, y growing downwards. An implementation maps the canvas onto its
// output (window or offscreen surface). The game never sees an implementation: the headless
// tests use NullRenderer, the front-end supplies the real ones.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Geometry.h"

namespace fd {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

// A texture: straight (not premultiplied) RGBA8 pixels, row by row from the top. Its pixels
// never change once it is made; a renderer that keeps drawing calls for later holds the
// texture through its shared owner.
class Texture : public std::enable_shared_from_this<Texture> {
  public:
    // Texels [begin, end) of a row, at least one of them with some alpha; `opaque`: all of them
    // fully opaque.
    struct Run {
        int begin;
        int end;
        bool opaque = false;
        friend bool operator==(const Run&, const Run&) = default;
    };

    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = {});
    // A texture of one colour.
    static std::shared_ptr<Texture> Solid(int width, int height, Color c, std::string name = {});

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    const std::string& name() const { return name_; }
    // Where row y has texels that are not fully transparent, ascending; a renderer may skip
    // the rest. Gaps of a few transparent texels stay inside a run. Empty for a row outside
    // the texture and for every row of a texture whose buffer is shorter than its size claims.
    std::span<const Run> VisibleRuns(int y) const {
        if (y < 0 || static_cast<std::size_t>(y) + 1 >= rowStart_.size()) return {};
        const auto i = static_cast<std::size_t>(y);
        return {runs_.data() + rowStart_[i], rowStart_[i + 1] - rowStart_[i]};
    }
    // The smallest box [x0, x1) x [y0, y1) holding every texel that is not fully transparent
    // (empty when there is none).
    struct Bounds {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    const Bounds& VisibleBounds() const { return visible_; }
    // Whether every texel is fully opaque (false for a texture whose buffer is too short).
    bool Opaque() const { return opaque_; }
    // The first of the rows just above y and y itself that hold the same texels as row y
    // (y itself when row y - 1 differs; 0 outside the texture).
    int FirstOfSameRows(int y) const {
        return y >= 0 && static_cast<std::size_t>(y) < sameRows_.size()
                   ? static_cast<int>(sameRows_[static_cast<std::size_t>(y)])
                   : 0;
    }
    // Whether every texel of row y is the same four bytes (false outside the texture).
    bool UniformRow(int y) const {
        return y >= 0 && static_cast<std::size_t>(y) < uniformRows_.size() &&
               uniformRows_[static_cast<std::size_t>(y)] != 0;
    }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    std::string name_;
    std::vector<Run> runs_;
    // Row y's runs are runs_[rowStart_[y] .. rowStart_[y + 1]).
    std::vector<std::uint32_t> rowStart_;
    // One byte a row: 1 when the row is one colour.
    std::vector<std::uint8_t> uniformRows_;
    std::vector<std::uint32_t> sameRows_;
    bool opaque_ = false;
    Bounds visible_;
};

using TexturePtr = std::shared_ptr<const Texture>;

enum class TextAlign { Left, Center, Right };

// The faces a renderer offers for text (the shipped font's regular and bold cuts).
enum class FontStyle { Regular, Bold };

class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void BeginFrame(Color clear) = 0;
    // Alpha-blended solid rectangle.
    virtual void FillRect(const Rect& r, Color c) = 0;
    // Rectangle outline of the given thickness.
    virtual void StrokeRect(const Rect& r, Color c, float thickness) = 0;
    // Texture stretched into r, tinted by (multiplied with) `tint`, alpha-blended, with every
    // corner of r mapped through `transform` first (rotation and scale included).
    virtual void DrawTexture(const Texture& t, const Rect& r, Color tint,
                             const Matrix4x4& transform) = 0;
    // One line of text fitted vertically in `box`, aligned horizontally as asked.
    virtual void DrawText(std::string_view text, const Rect& box, float pixelSize, Color c,
                          TextAlign align, FontStyle font = FontStyle::Regular) = 0;
    virtual float TextWidth(std::string_view text, float pixelSize,
                            FontStyle font = FontStyle::Regular) = 0;
    virtual void EndFrame() = 0;

    // A screen change cross-fades from the old picture: KeepFrame keeps a copy of the frame
    // finished last, and DrawKeptFrame lays that copy over what the frame has drawn so far,
    // `alpha` 0 (nothing of it) .. 1 (the old picture alone), in one pass over the pixels.
    // Both say false where the renderer keeps no pictures (or the kept one no longer fits
    // its output); the caller then fades some other way.
    virtual bool KeepFrame() { return false; }
    virtual bool DrawKeptFrame(float /*alpha*/) { return false; }
};

// Draws nothing; used by the headless tests that never look at pixels.
class NullRenderer final : public Renderer {
  public:
    void BeginFrame(Color) override {}
    void FillRect(const Rect&, Color) override {}
    void StrokeRect(const Rect&, Color, float) override {}
    void DrawTexture(const Texture&, const Rect&, Color, const Matrix4x4&) override {}
    void DrawText(std::string_view, const Rect&, float, Color, TextAlign,
                  FontStyle = FontStyle::Regular) override {}
    float TextWidth(std::string_view text, float pixelSize,
                    FontStyle = FontStyle::Regular) override {
        return static_cast<float>(text.size()) * pixelSize * 0.5f;
    }
    void EndFrame() override {}
};

}  // namespace fd

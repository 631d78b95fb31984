// Paints a picture once, on the CPU, for the game's drawn art (figures, portraits, stages,
// button faces): filled shapes with smooth edges, gradients, and other pictures laid in at an
// angle. The result is a Texture that the renderer then shows every frame like any picture, so
// nothing here runs per frame.
//
//   Painter p(64, 64);
//   p.FillEllipse({32, 32}, 20, 24, skin);
//   p.SetAtop(true);                      // what follows lands only on what is painted
//   p.FillRect({0, 30, 64, 6}, band);
//   TexturePtr head = p.ToTexture("head");
//
// Coordinates are the picture's pixels, origin top-left, y down; a pixel's centre is at
// (x + 0.5, y + 0.5). Shapes out of the picture are clipped; empty or non-finite ones draw
// nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"

namespace fd {

class Painter {
  public:
    // A transparent picture; a negative size is taken as 0.
    Painter(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints only where the picture is already painted, keeping its coverage (for patterns and
    // shading inside a shape); off paints normally, over what is there.
    void SetAtop(bool atop) { atop_ = atop; }
    // Paints only the rows first to end - 1 and leaves the others clear, for a picture of which
    // only those rows are shown: each row comes out as it would in the whole picture.
    void KeepRows(int first, int end);

    void FillRect(const Rect& r, Color c);
    // A polygon of any shape (even-odd), its edges smoothed by coverage.
    void FillPolygon(std::span<const Vec2> points, Color c);
    void FillEllipse(Vec2 centre, float rx, float ry, Color c);
    void FillRoundRect(const Rect& r, float radius, Color c);
    // A bar from a to b with round ends of the given radius.
    void FillCapsule(Vec2 a, Vec2 b, float radius, Color c);
    // A gradient from `top` at r's top edge to `bottom` at its bottom edge.
    void VerticalGradient(const Rect& r, Color top, Color bottom);
    // `t` laid into the picture: its unit square (0..1 across, 0..1 down) goes through `place`
    // (a 2-D affine map in picture pixels), tinted by `tint`.
    void DrawTexture(const Texture& t, const Matrix4x4& place, Color tint);

    // Straight-alpha RGBA8, row by row.
    std::vector<std::uint8_t> Pixels() const;
    TexturePtr ToTexture(std::string name = {}) const;

  private:
    // Blends `c` at `coverage` (0..1) into pixel i.
    void Blend(std::size_t i, Color c, float coverage);

    int width_;
    int height_;
    bool atop_ = false;
    int firstRow_ = 0;
    int endRow_;
    // Premultiplied RGBA in float, so layers of translucent shapes add up without banding.
    std::vector<float> px_;
    std::vector<float> row_;
};

}  // namespace fd

/*
 * Draws shapes, gradients and textures into small in-memory pictures and checks the resulting RGBA
 * bytes. Expected results come from single pixels worked out by hand, from total painted area, or
 * from a second picture that must match byte for byte. Settings that limit painting, such as the
 * kept rows or atop mode, are applied to a painter before the drawing they should affect, and the
 * pixels are read once the drawing is done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "platform/render/Painter.h"

namespace fd {
namespace {

// Opaque, so a fully covered pixel reads as alpha 255 and its alpha measures coverage directly.
constexpr Color kRed{1, 0, 0, 1};

// Straight alpha of pixel (x, y), 0..255.
int AlphaAt(const std::vector<std::uint8_t>& px, int width, int x, int y) {
    // Rows are packed without padding, four bytes a pixel with alpha last: (2, 3) in a picture 8
    // wide is (3 * 8 + 2) * 4 + 3 = 107. Nothing checks the range, so x and y must lie inside the
    // picture.
    return px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)) *
                  4U +
              3U];
}

// Painted area in pixels, as the sum of all alphas scaled to 0..1; two half-covered pixels count
// as one. It equals a shape's area only for opaque paint on a clear picture.
double Coverage(const Painter& p) {
    const auto px = p.Pixels();
    double sum = 0.0;
    for (std::size_t i = 3; i < px.size(); i += 4) sum += px[i] / 255.0;
    return sum;
}

TEST(PainterTest, ARectOnPixelEdgesCoversExactlyItsPixels) {
    Painter p(8, 8);
    p.FillRect({2, 3, 4, 2}, kRed);
    const auto px = p.Pixels();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The far edges are exclusive: x = 2 with width 4 covers columns 2 to 5, and y = 3
            // with height 2 covers rows 3 and 4.
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(AlphaAt(px, 8, x, y), inside ? 255 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(px[(3 * 8 + 2) * 4], 255);  // red stays red: no dark fringe from premultiplying
}

TEST(PainterTest, KeptRowsComeOutAsInTheWholePictureAndTheOthersStayClear) {
    // Both painters run this same sequence, so any difference comes from the row limit alone. The
    // dot has its own painter and is always drawn whole before being laid in rotated.
    auto paint = [](Painter& p) {
        p.FillEllipse({20, 20}, 15, 17, kRed);
        p.VerticalGradient({0, 0, 40, 40}, {0, 0, 1, 0.5f}, {0, 1, 0, 0.5f});
        Painter dot(5, 5);
        dot.FillEllipse({2.5f, 2.5f}, 2, 2, {1, 1, 0, 1});
        p.DrawTexture(*dot.ToTexture(),
                      Matrix4x4::TRS({9, 7, 0}, Quaternion::Euler(0, 0, 30), {20, 20, 1}),
                      {1, 1, 1, 1});
    };
    Painter whole(40, 40);
    paint(whole);
    const auto all = whole.Pixels();
    struct Case {
        int first, end;
    };
    // A band inside the picture, a single row, bands running past the top and the bottom, and a
    // reversed one that keeps no row, so its picture must be entirely clear.
    for (const Case c : {Case{10, 25}, Case{0, 1}, Case{-5, 3}, Case{38, 99}, Case{20, 10}}) {
        Painter part(40, 40);
        part.KeepRows(c.first, c.end);
        paint(part);
        const auto px = part.Pixels();
        for (int y = 0; y < 40; ++y) {
            const bool kept = y >= c.first && y < c.end;
            // One row is 40 pixels of 4 bytes, 160 in all.
            const auto row = static_cast<std::size_t>(y) * 160U;
            for (std::size_t i = row; i < row + 160U; ++i)
                ASSERT_EQ(px[i], kept ? all[i] : 0)
                    << "row " << y << " of " << c.first << ".." << c.end;
        }
    }
}

TEST(PainterTest, ARectangleIsThePolygonOfItsCorners) {
    // FillRect works out an upright rectangle's coverage without walking its edges: its pixels
    // must be those of the polygon of its four corners, byte for byte, over paint and atop.
    const Rect rects[] = {{2, 3, 4, 2},
                          {0.3f, 0.7f, 5.45f, 3.1f},
                          {1.75f, -2.2f, 0.4f, 30},
                          {-3, -3, 50, 50},
                          {7.9f, 7.9f, -3.3f, -2.6f},
                          {5, 5, 0, 4},
                          {5, 5, 4, 0},
                          {3.2f, 1.01f, 9.7f, 0.02f},
                          {15.5f, 2, 9, 1.5f},
                          {0, 1e-7f, 20, 19.999f},
                          {2, 2, std::numeric_limits<float>::quiet_NaN(), 3},
                          {-1e30f, 0, 1e30f, 1e30f}};
    // The rectangles include negative sizes, whose corners run backwards (7.9 with width -3.3 ends
    // at 4.6), zero and NaN sizes, slivers thinner than a pixel and extents far beyond the
    // picture.
    for (const bool atop : {false, true}) {
        // The kept rows end at 13 of 16, so the bottom is always cut off; starting at 4 cuts the
        // top as well.
        for (const int first : {0, 4}) {
            for (const Rect& r : rects) {
                Painter rect(20, 16), polygon(20, 16);
                for (Painter* p : {&rect, &polygon}) {
                    p->KeepRows(first, 13);
                    // The ellipse must be painted before atop is set, since atop paints only over
                    // what is already there and would leave a clear picture clear.
                    p->FillEllipse({9, 8}, 7, 5, {0, 0.5f, 1, 0.7f});
                    p->SetAtop(atop);
                }
                rect.FillRect(r, {1, 0.2f, 0, 0.6f});
                // Corners go round the outline in order; swapping two neighbours would make the
                // polygon cross itself. The far edges are the sums x + width and y + height.
                const std::array<Vec2, 4> corners = {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
                                                     Vec2{r.x + r.width, r.y + r.height},
                                                     Vec2{r.x, r.y + r.height}};
                polygon.FillPolygon(corners, {1, 0.2f, 0, 0.6f});
                EXPECT_TRUE(rect.Pixels() == polygon.Pixels())
                    << r.x << "," << r.y << " " << r.width << "x" << r.height << " atop " << atop
                    << " rows from " << first;
            }
        }
    }
}

TEST(PainterTest, EdgesBetweenPixelsAreSmoothedByCoverage) {
    Painter p(4, 4);
    p.FillRect({0, 0, 1.5f, 4}, kRed);
    const auto px = p.Pixels();
    EXPECT_EQ(AlphaAt(px, 4, 0, 1), 255);
    // Column 1 is covered from 1 to 1.5, and half of 255 is 127.5; the tolerance leaves room for
    // rounding.
    EXPECT_NEAR(AlphaAt(px, 4, 1, 1), 128, 2);
    EXPECT_EQ(AlphaAt(px, 4, 2, 1), 0);
}

TEST(PainterTest, ShapesCoverTheirArea) {
    Painter ellipse(64, 64);
    ellipse.FillEllipse({32, 32}, 20, 10, kRed);
    // An ellipse's area is pi * rx * ry, here about 628 pixels.
    EXPECT_NEAR(Coverage(ellipse), 3.14159 * 20 * 10, 8.0);
    Painter capsule(64, 64);
    capsule.FillCapsule({16, 32}, {48, 32}, 8, kRed);
    // The 32 long segment sweeps a 32 by 16 rectangle, and the two round ends together make a disc
    // of radius 8: 512 + 201, about 713 pixels.
    EXPECT_NEAR(Coverage(capsule), 32 * 16 + 3.14159 * 64, 8.0);
}

TEST(PainterTest, AtopPaintsOnlyWhereThePictureIsPainted) {
    Painter p(10, 1);
    p.FillRect({0, 0, 5, 1}, kRed);
    p.SetAtop(true);
    p.FillRect({0, 0, 10, 1}, {0, 0, 1, 1});
    const auto px = p.Pixels();
    // Byte 2 is the blue channel of pixel (0, 0).
    EXPECT_EQ(px[2], 255);  // blue over the red half
    EXPECT_EQ(AlphaAt(px, 10, 2, 0), 255);
    EXPECT_EQ(AlphaAt(px, 10, 7, 0), 0);  // nothing on the clear half
}

TEST(PainterTest, ShapesOutsideOrNotFiniteDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Painter p(16, 16);
    // All these shapes go onto one painter, so a single stray pixel from any of them makes the sum
    // below non-zero. The first rectangle ends at -50 and the second starts at 20, past the 16
    // pixel edge.
    p.FillRect({-100, -100, 50, 50}, kRed);
    p.FillRect({20, 20, 5, 5}, kRed);
    p.FillEllipse({nan, 4}, 3, 3, kRed);
    p.FillCapsule({0, 0}, {inf, 4}, 3, kRed);
    p.FillRoundRect({2, 2, nan, 4}, 2, kRed);
    p.FillEllipse({8, 8}, -2, 3, kRed);
    EXPECT_EQ(Coverage(p), 0.0);
    // A negative width is taken as 0, leaving a picture without pixels that can still be drawn on.
    Painter empty(-3, 5);
    empty.FillRect({0, 0, 4, 4}, kRed);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_TRUE(empty.Pixels().empty());
}

TEST(PainterTest, APictureIsLaidInThroughItsPlacement) {
    const auto dot = Texture::Solid(2, 2, {0, 1, 0, 1});
    Painter p(10, 10);
    // The unit square onto (4, 6)..(8, 8).
    p.DrawTexture(*dot, Matrix4x4::TRS({4, 6, 0}, Quaternion::Identity(), {4, 2, 1}), {1, 1, 1, 1});
    const auto px = p.Pixels();
    // The square covers columns 4 to 7 and rows 6 and 7, so these two pixels are opposite corners
    // inside it, while (8, 7) and (4, 5) lie just beyond its right and top edges.
    EXPECT_EQ(AlphaAt(px, 10, 4, 6), 255);
    EXPECT_EQ(AlphaAt(px, 10, 7, 7), 255);
    EXPECT_EQ(AlphaAt(px, 10, 8, 7), 0);
    EXPECT_EQ(AlphaAt(px, 10, 4, 5), 0);
    // A placement without an area draws nothing.
    Painter flat(10, 10);
    // An x scale of 0 squeezes the square into a line.
    flat.DrawTexture(*dot, Matrix4x4::TRS({}, Quaternion::Identity(), {0, 3, 1}), {1, 1, 1, 1});
    EXPECT_EQ(Coverage(flat), 0.0);
}

// A picture laid in upright (moved, scaled, mirrored, partly off the picture) takes for each
// pixel the texel that the placement's inverse maps the pixel's centre to.
TEST(PainterTest, AnUprightPictureTakesTheTexelUnderEachPixelCentre) {
    constexpr int kTw = 7, kTh = 5, kW = 24, kH = 20;
    std::vector<std::uint8_t> texels;
    for (int i = 0; i < kTw * kTh; ++i) {
        // Green is the texel's own index, 0 to 34, so each texel is distinct and a wrong pick
        // shows up. The largest red, 34 * 7 = 238, still fits in a byte.
        texels.insert(texels.end(), {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i),
                                     static_cast<std::uint8_t>(255 - i), 255});
    }
    const Texture picture(kTw, kTh, texels);
    struct Case {
        Vec3 at;
        Vec3 scale;
    };
    const Case cases[] = {
        {{0, 0, 0}, {kTw, kTh, 1}},                     // at its size
        {{1.4142135f, -1.4142135f, 0}, {kTw, kTh, 1}},  // an outline's offset
        {{3.3f, 2.7f, 0}, {17.5f, 11.25f, 1}},          // scaled
        {{20.2f, 1.5f, 0}, {-13.0f, 9.0f, 1}},          // mirrored
        {{-4.6f, 12.1f, 0}, {21.0f, 15.0f, 1}},         // partly outside
    };
    for (const Case& c : cases) {
        Painter p(kW, kH);
        p.DrawTexture(picture, Matrix4x4::TRS(c.at, Quaternion::Identity(), c.scale), {1, 1, 1, 1});
        const auto px = p.Pixels();
        const double x0 = c.at.x, y0 = c.at.y;
        // The far edge is added in float and only then widened, so the extent runs between two
        // float positions and may differ slightly from c.scale.x. It is negative for the mirrored
        // case.
        const double sx = static_cast<double>(c.at.x + c.scale.x) - x0;
        const double sy = static_cast<double>(c.at.y + c.scale.y) - y0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // Adding 0.5 samples the pixel's centre. Mirrored, from 20.2 with width -13,
                // column 10 gives (10.5 - 20.2) / -13 = 0.746, which is texel column 5 of 7.
                const double u = (x + 0.5 - x0) / sx, v = (y + 0.5 - y0) / sy;
                const bool inside = u >= 0.0 && u < 1.0 && v >= 0.0 && v < 1.0;
                const auto at = static_cast<std::ptrdiff_t>((y * kW + x) * 4);
                const std::vector<std::uint8_t> got(px.begin() + at, px.begin() + at + 4);
                // Pixels whose centre falls outside the placement must stay fully clear.
                std::vector<std::uint8_t> want(4, 0);
                if (inside) {
                    // u is below 1 here, so truncation gives 0 to 6; the min holds the index to
                    // the last column.
                    const int tx = std::min(kTw - 1, static_cast<int>(u * kTw));
                    const int ty = std::min(kTh - 1, static_cast<int>(v * kTh));
                    const auto t = static_cast<std::ptrdiff_t>((ty * kTw + tx) * 4);
                    want.assign(texels.begin() + t, texels.begin() + t + 4);
                }
                EXPECT_EQ(got, want) << "pixel " << x << "," << y << " placed at " << c.at.x << ","
                                     << c.at.y << " scaled " << c.scale.x << "," << c.scale.y;
            }
        }
    }
}

}  // namespace
}  // namespace fd

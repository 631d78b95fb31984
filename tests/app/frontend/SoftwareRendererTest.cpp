/*
 * Draws into an in-memory SDL surface and checks the result pixel by pixel: fills, strokes,
 * textures, text, letterboxing, clearing and PNG output. Drawing calls take canvas units of 1080 x
 * 1920, while PixelAt and the Ink helpers read output pixels, so at 540 x 960 an expected position
 * is half the drawn one. Fixture tests start in an open frame on black, and another BeginFrame
 * gives them a fresh canvas for the next step. Text tests measure the extent and amount of ink
 * instead of exact glyph shapes, and textRenders shows when text was reused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "FrontendTestSupport.h"
#include "frontend/LoadTexture.h"
#include "frontend/SoftwareRenderer.h"
#include "support/TempDir.h"

namespace fd::test {
namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
const Px kBlackPx{0, 0, 0, 255};

// Blending half of 255 gives 127.5, which may land on 127 or 128, so blended colours get a
// tolerance of one step; exact colours are compared with EXPECT_EQ instead.
void ExpectNear(const Px& got, const Px& want, int tolerance = 1) {
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(got[i], want[i], tolerance) << "channel " << i;
    }
}

// Bounding box of the pixels that differ from black, in output pixels; empty when none.
struct Ink {
    int count = 0;
    // The minimums start above and the maximums below any pixel position, so the first inked pixel
    // sets all four. With no ink the minimums stay larger than the maximums, so check count before
    // using the box.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
// x1 and y1 are exclusive. The region must lie on the surface, because PixelAt does no range
// check.
Ink InkIn(const SoftwareRenderer& r, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (PixelAt(r, x, y) == kBlackPx) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}
Ink InkAll(const SoftwareRenderer& r) {
    return InkIn(r, 0, 0, r.width(), r.height());
}

// 540 x 960 output: every canvas coordinate halves.
class SoftwareRendererTest : public ::testing::Test {
  protected:
    SoftwareRendererTest() { r.BeginFrame(kBlack); }
    SoftwareRenderer r{RendererOptions()};
};

TEST_F(SoftwareRendererTest, FillCoversThePixelsWhoseCentresAreInside) {
    r.FillRect({100, 100, 200, 100}, kRed);  // output 50..150 x 50..100
    EXPECT_EQ(PixelAt(r, 50, 50), (Px{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(r, 149, 99), (Px{255, 0, 0, 255}));
    // Pixel 150 has its centre at 150.5, just past the right edge at 150, while pixel 149 at 149.5
    // is still inside.
    EXPECT_EQ(PixelAt(r, 150, 99), kBlackPx);
    EXPECT_EQ(PixelAt(r, 49, 50), kBlackPx);
    EXPECT_EQ(PixelAt(r, 100, 100), kBlackPx);
    EXPECT_EQ(InkAll(r).count, 100 * 50);
}

TEST_F(SoftwareRendererTest, FillBlendsByAlpha) {
    r.FillRect({0, 0, 1080, 1920}, {0, 0, 1, 1});
    r.FillRect({0, 0, 100, 100}, {1, 0, 0, 0.5f});
    // Half red over blue: 255 * 0.5 = 127.5 in both channels, while the pixel stays opaque.
    ExpectNear(PixelAt(r, 10, 10), {128, 0, 127, 255});
    r.FillRect({0, 0, 100, 100}, {1, 1, 1, 0});
    ExpectNear(PixelAt(r, 10, 10), {128, 0, 127, 255});
}

TEST_F(SoftwareRendererTest, ColoursOutsideTheUnitRangeAreClamped) {
    // 2 becomes 1, -1 and NaN become 0, and the alpha of 7 becomes 1, which leaves opaque red.
    r.FillRect({0, 0, 100, 100}, {2, -1, std::numeric_limits<float>::quiet_NaN(), 7});
    EXPECT_EQ(PixelAt(r, 10, 10), (Px{255, 0, 0, 255}));
    r.FillRect({200, 0, 100, 100}, {1, 1, 1, -0.5f});  // a fade below zero draws nothing
    EXPECT_EQ(PixelAt(r, 110, 10), kBlackPx);
}

TEST_F(SoftwareRendererTest, StrokeBlendsEveryBorderPixelOnce) {
    r.StrokeRect({100, 100, 200, 200}, {1, 1, 1, 0.5f}, 10);  // output 50..150, 5 px thick
    const Px half{128, 128, 128, 255};
    // A corner belongs to two sides; blended twice it would reach about 192 instead of 128.
    ExpectNear(PixelAt(r, 50, 50), half);    // corner
    ExpectNear(PixelAt(r, 52, 100), half);   // left side
    ExpectNear(PixelAt(r, 149, 149), half);  // opposite corner
    ExpectNear(PixelAt(r, 100, 147), half);  // bottom side
    EXPECT_EQ(PixelAt(r, 55, 100), kBlackPx);
    EXPECT_EQ(PixelAt(r, 100, 100), kBlackPx);
    EXPECT_EQ(InkAll(r).count, 100 * 100 - 90 * 90);
}

TEST_F(SoftwareRendererTest, TextureIsStretchedAndTinted) {
    // Two texels: white and mid grey; red tint at half alpha over black.
    const Texture t(2, 1, {255, 255, 255, 255, 128, 128, 128, 255});
    r.DrawTexture(t, {0, 0, 200, 100}, {1, 0, 0, 1}, Matrix4x4::Identity());
    EXPECT_EQ(PixelAt(r, 10, 10), (Px{255, 0, 0, 255}));
    // The tint multiplies each channel: grey 128 times red (1, 0, 0) gives (128, 0, 0).
    ExpectNear(PixelAt(r, 90, 40), {128, 0, 0, 255});
    EXPECT_EQ(PixelAt(r, 100, 10), kBlackPx);

    r.DrawTexture(t, {0, 200, 200, 100}, {1, 1, 1, 0.5f}, Matrix4x4::Identity());
    ExpectNear(PixelAt(r, 10, 110), {128, 128, 128, 255});
    ExpectNear(PixelAt(r, 90, 110), {64, 64, 64, 255});
}

// A one-texel texture (a solid quad, as the fighters' limbs are drawn) covers exactly the
// pixels a larger texture of the same colour covers, turned or not, opaque or see-through.
TEST(SoftwareRendererSolidQuad, OneTexelCoversWhatALargerTextureCovers) {
    SoftwareRenderer one{RendererOptions()};
    SoftwareRenderer four{RendererOptions()};
    const Texture single(1, 1, {200, 120, 40, 255});
    const Texture twoByTwo(
        2, 2, {200, 120, 40, 255, 200, 120, 40, 255, 200, 120, 40, 255, 200, 120, 40, 255});
    for (const float degrees : {0.0f, 17.0f, 90.0f, 143.5f}) {
        for (const float alpha : {1.0f, 0.5f}) {
            SCOPED_TRACE(::testing::Message() << degrees << " degrees, alpha " << alpha);
            // The quad is centred on its own origin, so it turns about its middle and stays at the
            // canvas centre, clear of the surface edges.
            const Matrix4x4 m =
                Matrix4x4::TRS({540, 960, 0}, Quaternion::Euler(0, 0, degrees), {1, 1, 1});
            for (SoftwareRenderer* r : {&one, &four}) r->BeginFrame(kBlack);
            one.DrawTexture(single, {-30, -160, 60, 320}, {1, 0.5f, 1, alpha}, m);
            four.DrawTexture(twoByTwo, {-30, -160, 60, 320}, {1, 0.5f, 1, alpha}, m);
            one.EndFrame();
            four.EndFrame();
            // Whole frames are compared without tolerance, so one extra edge pixel or a different
            // rounding fails.
            EXPECT_EQ(one.ReadPixels(), four.ReadPixels());
        }
    }
}

TEST_F(SoftwareRendererTest, TextureAlphaBlends) {
    r.FillRect({0, 0, 1080, 1920}, {0, 0, 1, 1});
    const Texture t(1, 1, {255, 0, 0, 64});
    r.DrawTexture(t, {0, 0, 100, 100}, kWhite, Matrix4x4::Identity());
    // 64 / 255 is about 0.25, so red gives 64 and blue keeps 255 - 64 = 191.
    ExpectNear(PixelAt(r, 10, 10), {64, 0, 191, 255});
}

TEST_F(SoftwareRendererTest, TransformRotatesAndScalesTheQuad) {
    // Texels red, green / blue, white, drawn 200 x 200 about the canvas centre (output 270, 480).
    const Texture t(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    const Px red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        white{255, 255, 255, 255};
    const Rect local{-100, -100, 200, 200};

    r.DrawTexture(t, local, kWhite,
                  Matrix4x4::TRS({540, 960, 0}, Quaternion::Identity(), {1, 1, 1}));
    // The quad covers output 220..320 x 430..530; each sample is the middle of one texel's
    // 50-pixel quarter, well away from the edges where texels meet.
    EXPECT_EQ(PixelAt(r, 245, 455), red);
    EXPECT_EQ(PixelAt(r, 295, 455), green);
    EXPECT_EQ(PixelAt(r, 245, 505), blue);
    EXPECT_EQ(PixelAt(r, 295, 505), white);

    // A quarter turn (y down: x -> -y, y -> x): the top-left texel ends up top-right.
    r.BeginFrame(kBlack);
    r.DrawTexture(t, local, kWhite,
                  Matrix4x4::TRS({540, 960, 0}, Quaternion::Euler(0, 0, 90), {1, 1, 1}));
    // Red sat at (-25, -25) from the centre, and the turn takes it to (25, -25), which is (295,
    // 455).
    EXPECT_EQ(PixelAt(r, 295, 455), red);
    EXPECT_EQ(PixelAt(r, 295, 505), green);
    EXPECT_EQ(PixelAt(r, 245, 455), blue);
    EXPECT_EQ(PixelAt(r, 245, 505), white);
    EXPECT_EQ(PixelAt(r, 330, 480), kBlackPx);

    // Twice the size: the red texel now reaches 90 output pixels from the centre.
    r.BeginFrame(kBlack);
    r.DrawTexture(t, local, kWhite,
                  Matrix4x4::TRS({540, 960, 0}, Quaternion::Identity(), {2, 2, 1}));
    EXPECT_EQ(PixelAt(r, 185, 395), red);
    EXPECT_EQ(PixelAt(r, 365, 565), white);
    // The half width is now 100 pixels, so an offset of 105 falls outside while 85 and 95 fall
    // inside.
    EXPECT_EQ(PixelAt(r, 375, 575), kBlackPx);

    // A 45 degree turn leaves the corners of the bounding box empty.
    r.BeginFrame(kBlack);
    r.DrawTexture(t, local, kWhite,
                  Matrix4x4::TRS({540, 960, 0}, Quaternion::Euler(0, 0, 45), {1, 1, 1}));
    // The turned corners lie about 71 pixels from the centre, straight up, down, left and right:
    // the point 65 above is covered, the one 70 left and 70 up is not.
    EXPECT_EQ(PixelAt(r, 200, 410), kBlackPx);
    EXPECT_NE(PixelAt(r, 270, 480), kBlackPx);
    EXPECT_NE(PixelAt(r, 270, 415), kBlackPx);  // a corner of the turned square points up
}

TEST_F(SoftwareRendererTest, DrawingOffTheSurfaceWritesNothing) {
    r.FillRect({0, 0, 1080, 1920}, {0.2f, 0.3f, 0.4f, 1});
    const auto before = r.ReadPixels();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Texture t = *Texture::Solid(4, 4, kRed);
    r.FillRect({2000, 3000, 100, 100}, kRed);
    r.FillRect({-500, -500, 400, 400}, kRed);
    r.FillRect({nan, 0, 100, 100}, kRed);
    r.FillRect({0, 0, nan, 100}, kRed);
    // Values like 1e30 do not fit an int, so the renderer has to clip or reject them before it
    // works out pixel indexes.
    r.FillRect({1e30f, 1e30f, 1e30f, 1e30f}, kRed);
    r.StrokeRect({-1e30f, -1e30f, 10, 10}, kRed, 5);
    r.DrawTexture(t, {5000, 5000, 100, 100}, kWhite, Matrix4x4::Identity());
    r.DrawTexture(t, {0, 0, 100, 100}, kWhite,
                  Matrix4x4::TRS({-1e9f, 0, 0}, Quaternion::Identity(), {1, 1, 1}));
    r.DrawTexture(t, {0, 0, 100, 100}, kWhite,
                  Matrix4x4::TRS({nan, 0, 0}, Quaternion::Identity(), {1, 1, 1}));
    // A scale of zero flattens the quad to a point, and its matrix has no inverse to map pixels
    // back to texels with.
    r.DrawTexture(t, {0, 0, 100, 100}, kWhite,
                  Matrix4x4::TRS({}, Quaternion::Identity(), {0, 0, 1}));
    // An infinite width leaves a texture no finite stretch, so nothing is drawn, unlike a plain
    // fill, which is clipped at the surface edge.
    r.DrawTexture(t, {0, 0, inf, 100}, kWhite, Matrix4x4::Identity());
    r.DrawText("off", {-1000, -1000, 300, 100}, 40, kWhite, TextAlign::Left);
    r.DrawText("off", {nan, 0, 300, 100}, 40, kWhite, TextAlign::Left);
    r.DrawText("off", {0, 0, 300, 100}, nan, kWhite, TextAlign::Left);
    EXPECT_EQ(r.ReadPixels(), before);
}

TEST_F(SoftwareRendererTest, ShapesPartlyOffTheSurfaceAreClipped) {
    r.FillRect({-500, -500, 700, 700}, kRed);
    EXPECT_EQ(PixelAt(r, 0, 0), (Px{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(r, 99, 99), (Px{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(r, 100, 100), kBlackPx);
    // Starts at output x = 500 and has no right end, so clipping must stop it at the last column,
    // 539.
    r.FillRect({1000, 0, std::numeric_limits<float>::infinity(), 10}, kWhite);
    EXPECT_EQ(PixelAt(r, 539, 0), (Px{255, 255, 255, 255}));
    const Texture t = *Texture::Solid(8, 8, {0, 1, 0, 1});
    // A turned square centred on the bottom-left corner: only its top-right part shows.
    r.DrawTexture(t, {-200, -200, 400, 400}, kWhite,
                  Matrix4x4::TRS({0, 1920, 0}, Quaternion::Euler(0, 0, 30), {1, 1, 1}));
    EXPECT_EQ(PixelAt(r, 5, 955), (Px{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(r, 100, 955), (Px{0, 255, 0, 255}));
    // The half side is 100 pixels, so even the corners reach only about 141 from the centre; x =
    // 150 is past them at any angle.
    EXPECT_EQ(PixelAt(r, 150, 955), kBlackPx);
}

TEST_F(SoftwareRendererTest, TextureWithTooFewPixelsIsSkipped) {
    // 64 x 64 texels need 16384 bytes and the buffer holds 16, so sampling by the stated size
    // would read past its end.
    const Texture shortBuffer(64, 64, std::vector<std::uint8_t>(16, 255));
    const Texture empty(0, 0, {});
    r.DrawTexture(shortBuffer, {0, 0, 500, 500}, kWhite, Matrix4x4::Identity());
    r.DrawTexture(empty, {0, 0, 500, 500}, kWhite, Matrix4x4::Identity());
    EXPECT_EQ(InkAll(r).count, 0);
}

TEST(SoftwareRendererLetterbox, BarsStayBlackOnAWideOutput) {
    SoftwareRenderer::Options o = RendererOptions();
    o.width = 1000;
    o.height = 1000;  // scale 1000 / 1920, canvas from x = 218.75 to 781.25
    SoftwareRenderer r(o);
    r.BeginFrame({0, 0, 1, 1});
    // The fill reaches 100 units past the canvas on each side, so only clipping to the canvas
    // keeps the bars black. Pixel 218 has its centre at 218.5, left of 218.75, and stays a bar;
    // 219.5 is inside.
    r.FillRect({-100, -100, 1280, 2120}, kRed);
    EXPECT_EQ(PixelAt(r, 100, 500), kBlackPx);
    EXPECT_EQ(PixelAt(r, 218, 500), kBlackPx);
    EXPECT_EQ(PixelAt(r, 219, 500), (Px{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(r, 780, 500), (Px{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(r, 781, 500), kBlackPx);
    r.Resize(540, 960);
    EXPECT_FLOAT_EQ(r.viewport().scale(), 0.5f);
}

// The frame's clear happens once, and not at all under an opaque background; whatever else
// comes first, the canvas is cleared before it.
TEST(SoftwareRendererClear, TheCanvasIsClearedOnceUnlessABackgroundCoversIt) {
    SoftwareRenderer::Options o = RendererOptions();
    o.width = 1000;
    o.height = 1000;  // bars left and right
    SoftwareRenderer r(o);
    const Px red{255, 0, 0, 255};
    const Px blue{0, 0, 255, 255};
    struct Case {
        const char* what;
        Color background;
        Px centre;  // at (500, 500), once the frame is done
    };
    const Case cases[] = {
        {"an opaque background replaces the clear", {0, 0, 1, 1}, blue},
        {"a see-through one goes over the clear", {0, 0, 1, 0.5f}, {128, 0, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.BeginFrame(kWhite);
        r.FillRect({0, 0, kCanvasWidth, kCanvasHeight}, kRed);
        r.EndFrame();
        r.BeginFrame(kRed);
        r.FillRect({0, 0, kCanvasWidth, kCanvasHeight}, c.background);
        r.EndFrame();
        // Opaque blue hides the red clear completely; at half alpha blue mixes with it, giving 255
        // * 0.5 in red and blue.
        ExpectNear(PixelAt(r, 500, 500), c.centre);
        EXPECT_EQ(PixelAt(r, 100, 500), kBlackPx);
    }
    // A frame that draws nothing, or only a part, still shows its clear colour around it.
    r.BeginFrame(kRed);
    // Nothing has been drawn by now, so the clear must be done here at the latest: the last case
    // left a red and blue mix at the centre.
    r.EndFrame();
    EXPECT_EQ(PixelAt(r, 500, 500), red);
    r.BeginFrame({0, 0, 1, 1});
    r.FillRect({0, 0, 100, 100}, kRed);
    r.EndFrame();
    // Far outside the small fill, so the blue can only come from this frame's clear; the last
    // frame left red here.
    EXPECT_EQ(PixelAt(r, 500, 500), blue);
    EXPECT_EQ(PixelAt(r, 100, 500), kBlackPx);
}

TEST(SoftwareRendererSize, OutOfRangeSizesAreRefused) {
    for (const auto& [w, h] : {std::pair{0, 960}, {540, -1}, {20000, 10}}) {
        SoftwareRenderer::Options o = RendererOptions();
        o.width = w;
        o.height = h;
        EXPECT_THROW(SoftwareRenderer{o}, std::invalid_argument) << w << "x" << h;
    }
}

TEST(SoftwareRendererFont, MissingFontFailsNamingIt) {
    SoftwareRenderer::Options o = RendererOptions();
    o.font = "fonts/NoSuchFont.ttf";
    try {
        SoftwareRenderer r(o);
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchFont.ttf"), std::string::npos) << e.what();
    }
}

TEST_F(SoftwareRendererTest, TextInksInsideItsBoxOnly) {
    const Rect box{100, 100, 600, 100};  // output 50..350 x 50..100
    r.DrawText("Fightdeck 123", box, 48, kWhite, TextAlign::Left);
    const Ink inside = InkIn(r, 50, 50, 350, 100);
    EXPECT_GT(inside.count, 100);
    EXPECT_EQ(InkAll(r).count, inside.count);
    EXPECT_LT(inside.minX, 60);  // left-aligned

    // Text far too large for its box is cut at the box.
    r.BeginFrame(kBlack);
    r.DrawText("WWWWWWWWWWWWWWWWWWWWWWWWWW", {100, 400, 200, 40}, 120, kWhite, TextAlign::Center);
    // The box is output 50..150 x 200..220, only 20 pixels high for text of size 120, which is 60
    // pixels here.
    const Ink cut = InkIn(r, 50, 200, 150, 220);
    EXPECT_GT(cut.count, 0);
    EXPECT_EQ(InkAll(r).count, cut.count);
}

TEST_F(SoftwareRendererTest, TextAlignsWithinTheBox) {
    const Rect box{100, 100, 800, 100};  // output 50..450, centre 250
    r.DrawText("Hi", box, 48, kWhite, TextAlign::Right);
    const Ink right = InkAll(r);
    EXPECT_GT(right.minX, 350);
    EXPECT_GT(right.maxX, 430);

    r.BeginFrame(kBlack);
    r.DrawText("Hi", box, 48, kWhite, TextAlign::Center);
    const Ink centre = InkAll(r);
    // Glyphs have uneven margins, so the middle of the ink may miss the middle of the box by a few
    // pixels.
    EXPECT_NEAR((centre.minX + centre.maxX) / 2, 250, 4);
    EXPECT_NEAR((centre.minY + centre.maxY) / 2, 75, 4);  // vertically centred too
}

TEST_F(SoftwareRendererTest, TextBreaksLinesAtNewlines) {
    r.DrawText("Hi", {0, 0, 1080, 400}, 40, kWhite, TextAlign::Left);
    const Ink one = InkAll(r);
    r.BeginFrame(kBlack);
    r.DrawText("Hi\nHi", {0, 0, 1080, 400}, 40, kWhite, TextAlign::Left);
    const Ink two = InkAll(r);
    // Both lines show the same glyphs, so the ink doubles exactly only if neither line is clipped
    // or overlaps the other.
    EXPECT_EQ(two.count, 2 * one.count);
    // The second line starts one line height below the first; the span passes twice the ink height
    // only if there is a gap between the lines.
    EXPECT_GT(two.maxY - two.minY, 2 * (one.maxY - one.minY));
}

TEST_F(SoftwareRendererTest, BoldTextIsHeavierAndWiderThanRegular) {
    const Rect box{0, 0, 1080, 200};
    r.DrawText("Fightdeck", box, 48, kWhite, TextAlign::Left);
    const Ink regular = InkAll(r);
    r.BeginFrame(kBlack);
    r.DrawText("Fightdeck", box, 48, kWhite, TextAlign::Left, FontStyle::Bold);
    const Ink bold = InkAll(r);
    EXPECT_GT(bold.count, regular.count * 5 / 4);
    EXPECT_GT(bold.maxX, regular.maxX);
    EXPECT_GT(r.TextWidth("Fightdeck", 48, FontStyle::Bold), r.TextWidth("Fightdeck", 48));
    // Each face keeps its own runs: drawing both again renders nothing new.
    const std::size_t renders = r.textRenders();
    r.DrawText("Fightdeck", box, 48, kWhite, TextAlign::Left);
    r.DrawText("Fightdeck", box, 48, kWhite, TextAlign::Left, FontStyle::Bold);
    EXPECT_EQ(r.textRenders(), renders);
}

TEST_F(SoftwareRendererTest, SteadyFramesRenderNoText) {
    auto frame = [&](Color c) {
        r.BeginFrame(kBlack);
        r.DrawText("Gold: 1000", {0, 0, 500, 80}, 40, c, TextAlign::Left);
        r.DrawText("Energy: 5", {0, 100, 500, 80}, 40, c, TextAlign::Left);
        // The same words at another size are a run of their own, which makes three renders for the
        // first frame.
        r.DrawText("Gold: 1000", {0, 200, 500, 120}, 64, c, TextAlign::Center);
    };
    frame(kWhite);
    EXPECT_EQ(r.textRenders(), 3u);
    frame(kWhite);
    frame(kRed);  // colour is applied at draw time
    EXPECT_EQ(r.textRenders(), 3u);
}

TEST(SoftwareRendererCache, TextCacheStaysBounded) {
    SoftwareRenderer::Options o = RendererOptions();
    o.textCacheEntries = 8;
    SoftwareRenderer r(o);
    r.BeginFrame(kBlack);
    for (int i = 0; i < 50; ++i) {
        r.DrawText("label " + std::to_string(i), {0, 0, 500, 80}, 40, kWhite, TextAlign::Left);
    }
    // All labels differ, so each is rendered once; with room for only 8, older entries must be
    // dropped along the way.
    EXPECT_EQ(r.textRenders(), 50u);
    EXPECT_LE(r.textCache().size(), 8u);
}

TEST(SoftwareRendererText, WidthIsTheSameOnEveryOutputSize) {
    SoftwareRenderer small{RendererOptions()};
    SoftwareRenderer::Options o = RendererOptions();
    o.width = 1080;
    o.height = 1920;
    SoftwareRenderer large(o);
    const float w = small.TextWidth("Upgrade attack", 40);
    EXPECT_GT(w, 100.0f);
    // Widths are in canvas units, so the output scale of 0.5 or 1 must not show in them; otherwise
    // a layout would change with the window.
    EXPECT_FLOAT_EQ(large.TextWidth("Upgrade attack", 40), w);
    EXPECT_NEAR(small.TextWidth("Upgrade attackUpgrade attack", 40), 2 * w, 2.0f);
    // With several lines the width is that of one line, here the longer first one, not the sum.
    EXPECT_FLOAT_EQ(small.TextWidth("Upgrade attack\nHi", 40), w);
    EXPECT_EQ(small.TextWidth("", 40), 0.0f);
}

TEST_F(SoftwareRendererTest, PngRoundTripsTheFrame) {
    TempDir dir;
    r.FillRect({100, 100, 300, 300}, {0.2f, 0.6f, 0.9f, 1});
    r.DrawText("Saved", {0, 500, 1080, 100}, 60, kWhite, TextAlign::Center);
    const std::string path = dir.path() + "/frame.png";
    r.SavePng(path);
    const TexturePtr back = LoadTexture(path);
    ASSERT_EQ(back->width(), 540);
    ASSERT_EQ(back->height(), 960);
    // PNG is lossless, so the bytes must match exactly, in the same row and channel order.
    EXPECT_EQ(back->rgba(), r.ReadPixels());
}

TEST_F(SoftwareRendererTest, SavePngToAMissingFolderFailsNamingThePath) {
    TempDir dir;
    const std::string path = dir.path() + "/no/such/folder/frame.png";
    try {
        r.SavePng(path);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(LoadTexture, MissingOrCorruptFilesFailNamingThePath) {
    TempDir dir;
    const std::string corrupt = dir.path() + "/corrupt.png";
    // The file opens with a genuine PNG signature, so a check of the first bytes passes and
    // decoding has to fail later. The temporary stream closes at the end of the statement, so the
    // file is complete before it is read.
    std::ofstream(corrupt) << "\x89PNG\r\n\x1a\n definitely not an image";
    for (const std::string& path : {dir.path() + "/missing.png", corrupt}) {
        try {
            LoadTexture(path);
            ADD_FAILURE() << "expected an error for " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace fd::test

/*
 * Paints the fight's backdrops from plain shapes. Each style function fills a far, a middle and a
 * floor layer, and Preview lays the three together into a small picture. StageArt::For is the way
 * in: it matches a style name to its painter, paints on the first request and keeps the result for
 * later ones. Positions are in canvas units, which Layer converts to texture pixels. Shapes cover
 * those painted before them, so the order of calls within a layer matters. Scattered details come
 * from fixed arithmetic instead of random numbers, so a style looks the same in every run.
 */
#include "platform/framework/StageArt.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/render/Painter.h"

namespace fd {

namespace {

// The layers are painted at half the canvas's resolution: soft backgrounds lose nothing by it.
constexpr float kScale = 0.5f;

// Splits 0xRRGGBB into channels from 0 to 1: 0xff4fa3 gives 1.0, 79/255 = 0.31 and 163/255 = 0.64.
Color Hex(unsigned rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
            a};
}

// A painter addressed in canvas units: x from -kStageSlack, y from `top`.
class Layer {
  public:
    // The size is rounded up so that a fractional pixel at the right or bottom edge is not cut
    // off.
    Layer(float top, float bottom)
        : top_(top),
          p_(static_cast<int>(std::ceil((kCanvasWidth + 2.0f * kStageSlack) * kScale)),
             static_cast<int>(std::ceil((bottom - top) * kScale))) {}

    void Rect(float x, float y, float w, float h, Color c) { p_.FillRect(At(x, y, w, h), c); }
    void Round(float x, float y, float w, float h, float r, Color c) {
        p_.FillRoundRect(At(x, y, w, h), r * kScale, c);
    }
    void Ellipse(float x, float y, float rx, float ry, Color c) {
        p_.FillEllipse(Pt(x, y), rx * kScale, ry * kScale, c);
    }
    void Bar(float x0, float y0, float x1, float y1, float r, Color c) {
        p_.FillCapsule(Pt(x0, y0), Pt(x1, y1), r * kScale, c);
    }
    void Poly(std::initializer_list<Vec2> pts, Color c) {
        std::vector<Vec2> out;
        for (Vec2 v : pts) out.push_back(Pt(v.x, v.y));
        p_.FillPolygon(out, c);
    }
    void Gradient(float y, float h, Color top, Color bottom) {
        p_.VerticalGradient(At(-kStageSlack, y, kCanvasWidth + 2 * kStageSlack, h), top, bottom);
    }
    void Atop(bool on) { p_.SetAtop(on); }
    TexturePtr Done(const std::string& name) const { return p_.ToTexture(name); }

  private:
    // The layer's own top left corner becomes pixel (0, 0). In a layer that starts at y 700, a
    // point at y 900 lands on pixel row 100.
    Vec2 Pt(float x, float y) const { return {(x + kStageSlack) * kScale, (y - top_) * kScale}; }
    fd::Rect At(float x, float y, float w, float h) const {
        // Only the corner is shifted; width and height are just scaled.
        const Vec2 o = Pt(x, y);
        return {o.x, o.y, w * kScale, h * kScale};
    }
    float top_;
    Painter p_;
};

// Anything meant to span the picture starts at kLeft and is kWide across, so that the slack on
// both sides is filled too.
constexpr float kLeft = -kStageSlack;
constexpr float kWide = kCanvasWidth + 2 * kStageSlack;
constexpr float kFloor = kStageFloorY;

// Below the floor: the dark ground the controls sit on.
void Ground(Layer& far, Color top, Color bottom) {
    // Called after the scenery, so it also covers whatever a style painted below the floor line.
    far.Gradient(kFloor, kCanvasHeight - kFloor, top, bottom);
}

StageArt Dojo() {
    StageArt art;
    Layer far(0, kCanvasHeight);
    far.Gradient(0, kFloor, Hex(0x1a120c), Hex(0x3b2a1c));
    // Dark wood above, paper screens lit warm from behind at the fighters' height.
    far.Rect(kLeft, 0, kWide, 760, Hex(0x1e140c));
    for (int i = 0; i < 14; ++i)
        far.Rect(kLeft + static_cast<float>(i) * 92.0f, 0, 6, 760, Hex(0x281a10));
    // Seven panels, 160 wide at a pitch of 175, leave gaps of 15. Each gets two crossbars, at y
    // 920 and 1060, and an upright through its centre.
    for (int i = 0; i < 7; ++i) {
        const float x = kLeft + 20 + static_cast<float>(i) * 175.0f;
        far.Rect(x, 780, 160, 420, Hex(0xb48e58, 0.9f));
        for (int r = 1; r < 3; ++r)
            far.Rect(x, 780 + static_cast<float>(r) * 140, 160, 8, Hex(0x3a2414));
        far.Rect(x + 76, 780, 8, 420, Hex(0x3a2414));
    }
    far.Rect(kLeft, 740, kWide, 44, Hex(0x2a190d));
    far.Rect(kLeft, 1190, kWide, 30, Hex(0x2a190d));
    // A hanging scroll in the middle.
    far.Rect(475, 800, 130, 330, Hex(0xefe4c8));
    far.Rect(465, 790, 150, 16, Hex(0x5a3a1e));
    far.Rect(465, 1126, 150, 16, Hex(0x5a3a1e));
    far.Ellipse(540, 920, 38, 38, Hex(0xb83a2a));
    far.Rect(522, 990, 36, 90, Hex(0x2a2220));
    // Roof beams over the top.
    far.Rect(kLeft, 380, kWide, 60, Hex(0x120a05));
    far.Rect(kLeft, 560, kWide, 36, Hex(0x120a05));
    Ground(far, Hex(0x20150d), Hex(0x0d0906));
    art.far = far.Done("Dojo far");

    Layer middle(kStageMiddleTop, kFloor);
    // The lantern hangs on the inner side of each post. For the post at 40 the cord covers 130 to
    // 136 and the lantern is centred on 133; for the one at 1000 they are 904 to 910 and 907.
    for (float x : {40.0f, 1000.0f}) {
        middle.Rect(x - 40, kStageMiddleTop, 80, kFloor - kStageMiddleTop, Hex(0x4a2c16));
        middle.Rect(x - 40, kStageMiddleTop, 18, kFloor - kStageMiddleTop, Hex(0x6b4224));
        // A lantern on its cord.
        middle.Rect(x + (x < 540 ? 90 : -96), kStageMiddleTop, 6, 180, Hex(0x1a1008));
        const float lx = x + (x < 540 ? 93 : -93);
        middle.Round(lx - 42, kStageMiddleTop + 180, 84, 120, 36, Hex(0xd9412b));
        middle.Rect(lx - 30, kStageMiddleTop + 176, 60, 12, Hex(0x2a1a0e));
        middle.Rect(lx - 30, kStageMiddleTop + 294, 60, 12, Hex(0x2a1a0e));
        middle.Ellipse(lx - 10, kStageMiddleTop + 230, 14, 30, Hex(0xffb070, 0.6f));
    }
    art.middle = middle.Done("Dojo middle");

    // The floor layer starts 10 units above the floor line and so overlaps the foot of the middle
    // layer. Preview uses the same bounds.
    Layer floor(kFloor - 10, kStageFloorBottom);
    floor.Gradient(kFloor - 10, kStageFloorBottom - kFloor + 10, Hex(0x8a5a32), Hex(0x3c2414));
    for (int i = 0; i < 5; ++i) {
        const float y =
            kFloor + 4 + static_cast<float>(i * i) * 9.0f + static_cast<float>(i) * 14.0f;
        floor.Rect(kLeft, y, kWide, 3, Hex(0x2e1a0c, 0.7f));
    }
    for (int i = 0; i < 14; ++i) {
        const float x = kLeft + static_cast<float>(i) * 95.0f;
        // The seams fan out from x 540: one starting at 640 ends 35 units further right at the
        // bottom, while one at 540 would run straight down.
        floor.Poly({{x, kFloor},
                    {x + 3, kFloor},
                    {x + (x - 540) * 0.35f + 3, kStageFloorBottom},
                    {x + (x - 540) * 0.35f, kStageFloorBottom}},
                   Hex(0x2e1a0c, 0.45f));
    }
    floor.Rect(kLeft, kFloor - 10, kWide, 12, Hex(0x2b3a22));
    art.floor = floor.Done("Dojo floor");
    return art;
}

StageArt Harbour() {
    StageArt art;
    Layer far(0, kCanvasHeight);
    far.Gradient(0, 700, Hex(0x0a1424), Hex(0x2d3d66));
    // This starts with the colour the gradient above ends in, so no edge shows at y 700.
    far.Gradient(700, 260, Hex(0x2d3d66), Hex(0xd9825a));
    far.Ellipse(860, 420, 55, 55, Hex(0xf5e6c4));
    // A faint dark disc, shifted up and to the left, shades most of the bright one and leaves a
    // crescent at its lower right.
    far.Ellipse(845, 408, 55, 55, Hex(0x1a2744, 0.3f));
    // The far shore: a low town and its lights.
    for (int i = 0; i < 16; ++i) {
        const float x = kLeft + static_cast<float>(i) * 78.0f;
        // The remainder gives uneven roofs without a table: house 1 is 40 + 37 = 77 high, while
        // for house 2 the 74 wraps to 4, which gives 44.
        const float h = 40.0f + std::fmod(static_cast<float>(i) * 37.0f, 70.0f);
        far.Rect(x, 960 - h, 70, h, Hex(0x1c2235));
        far.Rect(x + 20, 960 - h + 14, 8, 8, Hex(0xffd27a, 0.8f));
    }
    // The sea, in bands that catch the sunset.
    far.Gradient(960, kFloor - 960, Hex(0x23304f), Hex(0x0f1a2c));
    // The glints shorten from 160 to 96 as they come nearer, and the remainder scatters them
    // sideways: the first starts at x 120, the second at 331.
    for (int i = 0; i < 9; ++i) {
        const float y = 980 + static_cast<float>(i) * 34.0f;
        const float x = 120 + std::fmod(static_cast<float>(i) * 211.0f, 700.0f);
        far.Rect(x, y, 160 - static_cast<float>(i) * 8, 5, Hex(0xe7a06e, 0.55f));
    }
    Ground(far, Hex(0x141c28), Hex(0x070a10));
    art.far = far.Done("Harbour far");

    Layer middle(kStageMiddleTop, kFloor);
    // A crane on the left: legs, a lattice boom and its hook.
    const Color steel = Hex(0xb8452e);
    middle.Rect(20, 780, 24, kFloor - 780, steel);
    middle.Rect(150, 780, 24, kFloor - 780, steel);
    middle.Rect(10, 770, 180, 30, steel);
    middle.Poly({{60, 770}, {110, 650}, {130, 650}, {150, 770}}, steel);
    middle.Rect(-60, 640, 520, 22, steel);
    for (int i = 0; i < 10; ++i) {
        const float x = -40 + static_cast<float>(i) * 50.0f;
        // Each strut leans across the boom's full height, from its lower edge at 662 to its upper
        // edge at 640.
        middle.Bar(x, 662, x + 25, 640, 3, Hex(0x7a2a1c));
    }
    middle.Rect(400, 662, 4, 180, Hex(0x222222));
    middle.Round(388, 840, 28, 30, 8, Hex(0x333333));
    // Containers stacked on the right.
    const Color boxes[] = {Hex(0x2f6f8f), Hex(0xd9a441), Hex(0x8e3b46), Hex(0x4f7d4a)};
    for (int i = 0; i < 5; ++i) {
        // Boxes 0 and 1 form the bottom row, 2 and 3 the row above, and box 4 sits alone on top,
        // moved 85 units to straddle the two columns. Box 4 therefore has x 845 and its top 360
        // units above the floor, and it reuses the first colour.
        const float x = 760 + static_cast<float>(i % 2) * 170.0f + (i >= 4 ? 85.0f : 0.0f);
        const float y = kFloor - 120.0f * static_cast<float>(i / 2 + 1);
        middle.Rect(x, y, 165, 116, boxes[i % 4]);
        for (int r = 1; r < 8; ++r)
            middle.Rect(x + static_cast<float>(r) * 20.0f, y + 8, 4, 100, Hex(0x000000, 0.2f));
    }
    art.middle = middle.Done("Harbour middle");

    Layer floor(kFloor - 10, kStageFloorBottom);
    floor.Gradient(kFloor - 10, kStageFloorBottom - kFloor + 10, Hex(0x5b6470), Hex(0x232931));
    for (int i = 0; i < 6; ++i) {
        const float y = kFloor + 10 + static_cast<float>(i) * 30.0f;
        floor.Rect(kLeft, y, kWide, 3, Hex(0x1a1f25, 0.7f));
    }
    for (float x : {120.0f, 960.0f}) {
        floor.Round(x - 28, kFloor - 10, 56, 60, 14, Hex(0x2a2f36));
        floor.Rect(x - 36, kFloor - 16, 72, 14, Hex(0x3a4048));
    }
    floor.Rect(kLeft, kFloor - 10, kWide, 8, Hex(0xe0c050, 0.8f));
    art.floor = floor.Done("Harbour floor");
    return art;
}

StageArt Rooftop() {
    StageArt art;
    Layer far(0, kCanvasHeight);
    far.Gradient(0, 1050, Hex(0x0b0716), Hex(0x4a2150));
    for (int i = 0; i < 40; ++i) {
        // Multiplying by the index and wrapping scatters the stars. For star 4, 596 wraps to 76
        // and gives y 336. The towers come later and hide the stars behind them.
        const float x = std::fmod(static_cast<float>(i) * 263.0f, kWide) + kLeft;
        const float y = 260 + std::fmod(static_cast<float>(i) * 149.0f, 520.0f);
        far.Ellipse(x, y, 3, 3, Hex(0xffffff, 0.35f + 0.1f * static_cast<float>(i % 5)));
    }
    // The skyline: towers with lit windows, one neon sign.
    for (int i = 0; i < 11; ++i) {
        const float x = kLeft + static_cast<float>(i) * 112.0f;
        const float h = 260.0f + std::fmod(static_cast<float>(i) * 173.0f, 320.0f);
        const float top = 1150 - h;
        // The extra 200 brings every tower down to y 1350 whatever its height. Tower 2 is 286
        // high, so it starts at 864 and is drawn 486 tall.
        far.Rect(x, top, 104, h + 200, Hex(i % 2 == 0 ? 0x1d1630 : 0x241a3a));
        for (float wy = top + 24; wy < 1150; wy += 46) {
            for (float wx = x + 14; wx < x + 96; wx += 30) {
                // Whether a window is lit depends only on its position, so moving or resizing the
                // towers also changes the pattern of lights.
                const bool lit = std::fmod(wx * 7.0f + wy * 3.0f, 5.0f) < 2.2f;
                far.Rect(wx, wy, 14, 22, lit ? Hex(0xffcf6e, 0.85f) : Hex(0x120c1e));
            }
        }
    }
    // The sign is three nested shapes, from dark frame to pale centre, each inset from the one
    // before.
    far.Round(560, 860, 300, 90, 20, Hex(0x0e0a18));
    far.Round(572, 872, 276, 66, 14, Hex(0xff4fa3, 0.9f));
    far.Round(586, 886, 248, 38, 10, Hex(0xffd0ea));
    Ground(far, Hex(0x1a1420), Hex(0x08060c));
    art.far = far.Done("Rooftop far");

    Layer middle(kStageMiddleTop, kFloor);
    // A water tank on legs to the left, an antenna to the right, and the roof's railing.
    middle.Rect(40, 1000, 12, kFloor - 1000, Hex(0x3a3040));
    middle.Rect(200, 1000, 12, kFloor - 1000, Hex(0x3a3040));
    middle.Bar(46, 1000, 206, 1200, 4, Hex(0x3a3040));
    middle.Bar(206, 1000, 46, 1200, 4, Hex(0x3a3040));
    // The tank is painted after its legs and braces and covers their upper ends, which begin 10
    // units above its base.
    middle.Round(0, 780, 250, 230, 30, Hex(0x5a4636));
    for (int i = 1; i < 5; ++i)
        middle.Rect(0, 780 + static_cast<float>(i) * 46.0f, 250, 6, Hex(0x3e2f24));
    middle.Poly({{-10, 790}, {125, 700}, {260, 790}}, Hex(0x4a3a2e));
    middle.Rect(960, 700, 10, kFloor - 700, Hex(0x6a6a7a));
    middle.Bar(965, 760, 900, 720, 4, Hex(0x6a6a7a));
    middle.Bar(965, 800, 1040, 770, 4, Hex(0x6a6a7a));
    middle.Ellipse(965, 696, 10, 10, Hex(0xff3b3b));
    for (float x = kLeft; x < kCanvasWidth + kStageSlack; x += 60)
        middle.Rect(x, 1160, 8, 140, Hex(0x2e2838));
    // The rail goes on after the posts and overlaps their tops by 4 units.
    middle.Rect(kLeft, 1150, kWide, 14, Hex(0x3c3448));
    art.middle = middle.Done("Rooftop middle");

    Layer floor(kFloor - 10, kStageFloorBottom);
    floor.Gradient(kFloor - 10, kStageFloorBottom - kFloor + 10, Hex(0x5e5662), Hex(0x221e26));
    for (int i = 0; i < 5; ++i) {
        const float y = kFloor + 14 + static_cast<float>(i) * 38.0f;
        floor.Rect(kLeft, y, kWide, 3, Hex(0x1c1820, 0.6f));
    }
    for (int i = 0; i < 12; ++i) {
        const float x = kLeft + static_cast<float>(i) * 110.0f;
        floor.Poly({{x, kFloor},
                    {x + 3, kFloor},
                    {x + (x - 540) * 0.3f + 3, kStageFloorBottom},
                    {x + (x - 540) * 0.3f, kStageFloorBottom}},
                   Hex(0x1c1820, 0.5f));
    }
    floor.Round(820, kFloor + 30, 160, 70, 10, Hex(0x8a8a96));
    floor.Rect(836, kFloor + 42, 128, 8, Hex(0x5a5a66));
    floor.Rect(836, kFloor + 60, 128, 8, Hex(0x5a5a66));
    art.floor = floor.Done("Rooftop floor");
    return art;
}

StageArt Plain() {
    StageArt art;
    Layer far(0, kCanvasHeight);
    far.Gradient(0, kFloor, Hex(0x15161e), Hex(0x2a2c38));
    Ground(far, Hex(0x15161e), Hex(0x08080c));
    art.far = far.Done("plain far");
    // Nothing is drawn in this layer, but it still needs a texture because Preview dereferences
    // all three.
    Layer middle(kStageMiddleTop, kFloor);
    art.middle = middle.Done("plain middle");
    Layer floor(kFloor - 10, kStageFloorBottom);
    floor.Gradient(kFloor - 10, kStageFloorBottom - kFloor + 10, Hex(0x3a3c48), Hex(0x16171e));
    art.floor = floor.Done("plain floor");
    return art;
}

// The three layers as the fight shows them with the fighters in the middle, cut to the stage
// from the floor up, over a band that keeps a caption on it readable.
TexturePtr Preview(const StageArt& art, const std::string& name) {
    // The stage buttons' shape, 15 : 8.
    constexpr float kBottom = kStageFloorY + 120.0f;
    // The window is as wide as the canvas and 8/15 of that in height, ending 120 units below the
    // floor line. At 300 pixels wide the picture is therefore 160 high; rounding keeps a float
    // just under 160 from being cut to 159.
    constexpr float kTop = kBottom - kCanvasWidth * 8.0f / 15.0f;
    constexpr int kWidth = 300;
    const float s = static_cast<float>(kWidth) / kCanvasWidth;
    const int height = static_cast<int>(std::lround((kBottom - kTop) * s));
    Painter p(kWidth, height);
    // Draws one layer, scaled from canvas units to preview pixels, with its slack hanging over
    // both sides. The top and bottom passed in must be the bounds the layer was created with, or
    // it comes out shifted or stretched; changing a Layer's bounds in a style means changing them
    // here too.
    auto lay = [&](const Texture& t, float top, float bottom) {
        const Matrix4x4 at =
            Matrix4x4::TRS({-kStageSlack * s, (top - kTop) * s, 0}, Quaternion::Identity(),
                           {(kCanvasWidth + 2 * kStageSlack) * s, (bottom - top) * s, 1});
        p.DrawTexture(t, at, {1, 1, 1, 1});
    };
    lay(*art.far, 0, kCanvasHeight);
    lay(*art.middle, kStageMiddleTop, kStageFloorY);
    lay(*art.floor, kStageFloorY - 10, kStageFloorBottom);
    // The band covers rows 48 to 112 of the 160.
    p.VerticalGradient({0, static_cast<float>(height) * 0.3f, static_cast<float>(kWidth),
                        static_cast<float>(height) * 0.4f},
                       {0, 0, 0, 0.6f}, {0, 0, 0, 0.72f});
    return p.ToTexture(name + " preview");
}

}  // namespace

namespace {

// The styles by name, and their painters in the same order.
constexpr std::string_view kStyleNames[] = {"dojo", "harbour", "rooftop", kPlainStageArt};
constexpr StageArt (*kPainters[])() = {Dojo, Harbour, Rooftop, Plain};
// This catches a style added to only one of the tables, but not two entries in a different order,
// which would pair a name with the wrong painter.
static_assert(std::size(kStyleNames) == std::size(kPainters));

}  // namespace

std::span<const std::string_view> StageArt::Styles() {
    return kStyleNames;
}

bool StageArt::Has(std::string_view style) {
    return std::find(std::begin(kStyleNames), std::end(kStyleNames), style) !=
           std::end(kStyleNames);
}

const StageArt& StageArt::For(std::string_view style) {
    // A map keeps its entries in place when others are added, so a returned reference stays valid
    // until the program ends.
    static std::map<std::string, StageArt, std::less<>> painted;
    const auto* named = std::find(std::begin(kStyleNames), std::end(kStyleNames), style);
    // The fallback takes the last entry, so the plain style has to stay at the end of both tables.
    // Unknown names share its cached art instead of each adding their own.
    if (named == std::end(kStyleNames)) named = std::end(kStyleNames) - 1;  // the plain room
    if (const auto found = painted.find(*named); found != painted.end()) return found->second;
    StageArt art = kPainters[named - std::begin(kStyleNames)]();
    // The preview is made from the finished layers, so it has to follow the painter.
    art.preview = Preview(art, std::string(*named));
    return painted.emplace(std::string(*named), std::move(art)).first->second;
}

}  // namespace fd

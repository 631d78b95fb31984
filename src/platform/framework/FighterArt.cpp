/*
 * Paints a fighter from its look as separate jointed pictures and hangs them together for a pose.
 * The Paint functions draw each part on a layer sized from the look's proportions, and Finish
 * outlines it and makes the textures. Bones works out every joint from the feet upward; Draw,
 * ReachOf and Portrait all go through it, so they agree on where a part lies. The full set of
 * parts is painted once, when first needed, while Portrait can make do with only the rows it
 * shows. Measures are in picture pixels at kPaintHeight, and the factor k turns them into canvas
 * pixels.
 */
#include "platform/framework/FighterArt.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "platform/render/Painter.h"

namespace fd {

namespace {

constexpr float kPi = 3.14159265358979f;
// The parts are painted for a figure this many pixels tall; the fight shows them at about
// this size on the full canvas, the headless pictures at half of it.
constexpr float kPaintHeight = 600.0f;
// The dark edge every part is outlined with, in picture pixels.
constexpr float kOutline = 3.0f;

// Blends all four channels in a straight line: t of 0 gives a, 1 gives b. t is not clamped, so
// callers keep it within 0 to 1.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
// The black it blends toward carries the colour's own alpha, so only the brightness changes.
// Dark(c, 0.8) leaves a fifth of each channel, which is how the outline colour comes from the main
// one.
Color Dark(Color c, float t) {
    return Mix(c, {0.0f, 0.0f, 0.0f, c.a}, t);
}
Color Light(Color c, float t) {
    return Mix(c, {1.0f, 1.0f, 1.0f, c.a}, t);
}

// The sizes of one look's parts, in picture pixels.
struct Sizes {
    explicit Sizes(const FighterLook& look, float height) {
        // For a look with all factors at 1 and a height of 600 this gives a thigh and a shin of
        // 120 each, a torso of 180, a head of 78, a limb thickness of 39 and shoulders of 100.8.
        // Build changes thickness only, never the lengths, so a broad fighter stands as tall as a
        // slim one.
        const float b = height * look.height;
        thigh = 0.2f * b;
        shin = 0.2f * b;
        // Bones and Portrait divide the torso by this same 0.3 to get the full height back, so the
        // three have to change together.
        torso = 0.3f * b;
        upper = 0.15f * b;
        fore = 0.14f * b;
        head = 0.13f * b * look.head;
        limb = 0.065f * b * look.build;
        body = 0.14f * b * look.build;
        shoulderWidth = body * 1.2f * look.shoulders;
        waistWidth = body * 0.95f;
    }
    float thigh, shin, torso, upper, fore, head, limb, body, shoulderWidth, waistWidth;
};

// A part's picture before it is painted: its size and where its joint lies, in picture pixels.
struct Frame {
    int width, height;
    Vec2 anchor;
};

// The rows of a part's picture that are painted (first to end - 1); the others stay clear.
struct Rows {
    // Only the untouched default counts as whole. A range that happens to cover every row of a
    // picture does not, and Finish then makes no white twin for it.
    bool Whole() const { return first == 0 && end == std::numeric_limits<int>::max(); }
    int first = 0, end = std::numeric_limits<int>::max();
};

// PaintTorso makes the same test for the trunk, so another top that leaves the arms bare has to be
// added in both places.
bool SkinArms(FighterLook::Top top) {
    return top == FighterLook::Top::Bare || top == FighterLook::Top::Tank;
}

// A filled arc of an ellipse closed by its chord; angles in radians, y down (0 points along
// +x, the way the figure faces, pi/2 points down).
void FillArc(Painter& p, Vec2 c, float rx, float ry, float from, float to, Color color) {
    std::vector<Vec2> pts;
    const int steps = 32;
    for (int i = 0; i <= steps; ++i) {
        // With y pointing down, the sine is -1 at 1.5 pi, so an arc from pi to 2 pi runs from the
        // back over the top to the front. The hair and the caps on a head are built from such
        // arcs.
        const float a = from + (to - from) * static_cast<float>(i) / steps;
        pts.push_back({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry});
    }
    p.FillPolygon(pts, color);
}

// The part of an ellipse between the heights y0 and y1 (a band around a head).
void FillEllipseBand(Painter& p, Vec2 c, float rx, float ry, float y0, float y1, Color color) {
    std::vector<Vec2> pts;
    const int steps = 12;
    // Half the ellipse's width at height y. The clamp gives a width of 0 above and below the
    // ellipse, where the square root would otherwise get a negative number.
    auto half = [&](float y) {
        const float t = std::clamp((y - c.y) / ry, -1.0f, 1.0f);
        return rx * std::sqrt(1.0f - t * t);
    };
    for (int i = 0; i <= steps; ++i) {
        const float y = y0 + (y1 - y0) * static_cast<float>(i) / steps;
        pts.push_back({c.x + half(y), y});
    }
    // The right edge was walked downward, so the left one is walked upward: the outline then goes
    // round once and does not cross itself.
    for (int i = steps; i >= 0; --i) {
        const float y = y0 + (y1 - y0) * static_cast<float>(i) / steps;
        pts.push_back({c.x - half(y), y});
    }
    p.FillPolygon(pts, color);
}

// The finished part: the layer outlined in a dark edge, and for a whole part its white twin
// (the fight's flash).
FighterArt::Part Finish(const Painter& layer, Vec2 anchor, Color edge, Rows rows) {
    const bool flash = rows.Whole();
    const TexturePtr picture = layer.ToTexture();
    std::vector<std::uint8_t> white = picture->rgba();
    // Only the colour bytes change; the alpha stays, so the twin has exactly the shape of the
    // painted part and takes on the edge colour when it is drawn tinted.
    for (std::size_t i = 0; i < white.size(); i += 4) white[i] = white[i + 1] = white[i + 2] = 255;
    const auto silhouette =
        std::make_shared<Texture>(picture->width(), picture->height(), std::move(white));
    Painter out(layer.width(), layer.height());
    out.KeepRows(rows.first, rows.end);
    const auto w = static_cast<float>(layer.width());
    const auto h = static_cast<float>(layer.height());
    // Eight copies of the silhouette, shifted by kOutline in steps of 45 degrees, leave a rim on
    // all sides once the picture is drawn over them. The output is no larger than the layer, so
    // every frame has to leave at least kOutline free around what it holds.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f;
        const Matrix4x4 at = Matrix4x4::TRS({std::cos(a) * kOutline, std::sin(a) * kOutline, 0},
                                            Quaternion::Identity(), {w, h, 1});
        out.DrawTexture(*silhouette, at, edge);
    }
    out.DrawTexture(*picture, Matrix4x4::TRS({}, Quaternion::Identity(), {w, h, 1}), {1, 1, 1, 1});
    FighterArt::Part part;
    part.picture = out.ToTexture();
    if (flash) {
        // Taken from the outlined picture and not from the layer, so that the flash covers the
        // dark edge too.
        std::vector<std::uint8_t> twin = part.picture->rgba();
        for (std::size_t i = 0; i < twin.size(); i += 4) twin[i] = twin[i + 1] = twin[i + 2] = 255;
        part.white = std::make_shared<Texture>(out.width(), out.height(), std::move(twin));
    }
    part.anchor = anchor;
    return part;
}

// Light on the front (+x) side, shade on the back, kept inside what is painted: a smooth
// ramp across the part from `back` (darkest) to `front` (lightest).
void Shade(Painter& p, float front, float back) {
    p.SetAtop(true);
    const auto w = static_cast<float>(p.width());
    const auto h = static_cast<float>(p.height());
    // Columns of about two pixels make the ramp. Each is half a pixel wider than its share, which
    // closes the seams between them.
    const int steps = std::max(1, p.width() / 2);
    for (int i = 0; i < steps; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(steps);
        const Rect column{x * w, 0, w / static_cast<float>(steps) + 0.5f, h};
        // The shade fades from 0.28 at the back edge to nothing at `back`, and the light grows
        // from nothing at `front` to 0.16 at the front edge. With `back` at 0.32, a column at 0.16
        // gets 0.14. Between the two limits the colour stays as painted.
        if (x < back) {
            p.FillRect(column, {0, 0, 0, 0.28f * (1.0f - x / back)});
        } else if (x > front) {
            p.FillRect(column, {1, 1, 1, 0.16f * (x - front) / (1.0f - front)});
        }
    }
    p.SetAtop(false);
}

// A pattern in `c` over the whole of what `p` holds.
void Pattern(Painter& p, FighterLook::Pattern pattern, Color c, float unit) {
    const auto w = static_cast<float>(p.width());
    const auto h = static_cast<float>(p.height());
    // Painting atop keeps the pattern within the cloth already on the layer, so the shapes below
    // may run past its edges. It is switched off again at the end, since later shapes must be able
    // to land on clear pixels. `unit` has to be above 0, because the loops advance by multiples of
    // it.
    p.SetAtop(true);
    switch (pattern) {
        case FighterLook::Pattern::Plain:
        case FighterLook::Pattern::Tattoo:
            break;
        case FighterLook::Pattern::Stripes:
            for (float y = unit; y < h; y += unit * 2.4f) p.FillRect({0, y, w, unit * 0.8f}, c);
            break;
        case FighterLook::Pattern::Dots:
            for (float y = unit; y < h; y += unit * 2.0f) {
                // Every second row moves by half the spacing. The quotient is 0.5 for the first
                // row, 1.5 for the second and 2.5 for the third, so the remainder by 2 gives 0.5,
                // 1.5, 0.5 and the shift goes 0, unit, 0.
                const float shift = std::fmod(y / (unit * 2.0f), 2.0f) < 1.0f ? 0.0f : unit;
                for (float x = unit * 0.5f + shift; x < w; x += unit * 2.0f)
                    p.FillEllipse({x, y}, unit * 0.45f, unit * 0.45f, c);
            }
            break;
        case FighterLook::Pattern::Sash: {
            const Vec2 band[] = {{0, h * 0.05f},
                                 {unit * 2.2f, h * 0.05f},
                                 {w, h * 0.8f},
                                 {w, h * 0.8f + unit * 2.6f}};
            const Vec2 quad[] = {band[0], band[1], band[2], band[3]};
            p.FillPolygon(quad, c);
            break;
        }
        case FighterLook::Pattern::Chevron:
            for (float y = unit * 1.5f; y < h; y += unit * 3.5f) {
                const Vec2 v[] = {{0, y},        {w * 0.5f, y + unit * 1.4f}, {w, y},
                                  {w, y + unit}, {w * 0.5f, y + unit * 2.4f}, {0, y + unit}};
                p.FillPolygon(v, c);
            }
            break;
        case FighterLook::Pattern::Flames:
            for (float x = -unit; x < w + unit; x += unit * 1.6f) {
                // The height depends on x alone, so the flames look uneven and still come out the
                // same every time a look is painted. They are 2.2 units wide at a spacing of 1.6,
                // so neighbours overlap at the foot.
                const float tall = unit * (3.0f + std::fmod(x * 0.37f, 2.5f));
                const Vec2 f[] = {{x - unit, h}, {x + unit * 0.2f, h - tall}, {x + unit * 1.2f, h}};
                p.FillPolygon(f, c);
            }
            break;
    }
    p.SetAtop(false);
}

// Ink on skin: a few bands and hooks in the fighter's colour.
void Tattoo(Painter& p, Color c, float unit) {
    const auto w = static_cast<float>(p.width());
    const auto h = static_cast<float>(p.height());
    p.SetAtop(true);
    for (float y = unit * 2.0f; y < h - unit; y += unit * 3.2f) {
        p.FillRect({0, y, w, unit * 0.5f}, c);
        const Vec2 hook[] = {{w * 0.2f, y + unit * 0.5f},
                             {w * 0.55f, y + unit * 0.5f},
                             {w * 0.35f, y + unit * 1.8f}};
        p.FillPolygon(hook, c);
    }
    p.SetAtop(false);
}

// What one limb's picture shows, and its size in picture pixels.
struct Limb {
    // Limbs fills these fields by position and PaintLimb unpacks them by position, so a field that
    // is added or moved has to change in all three places.
    float length, thick;
    Color top, bottom;
    // Where along the length `bottom` takes over from `top` (0: bottom alone).
    float split;
    bool foot, fist;
    Color end;
    bool stripe, tattoo;
    // Above 1, the lower part widens into a bell (wide trousers).
    float flare;
};

// The four limbs of `look`, in PartId order (Thigh, Shin, Upper, Fore).
std::array<Limb, 4> Limbs(const FighterLook& look, const Sizes& s) {
    using Top = FighterLook::Top;
    using Legs = FighterLook::Legs;
    // Wide trousers go with bare feet, so the foot takes the skin colour there.
    const Color shoe = look.legs == Legs::Wide ? look.skin : Dark(look.trim, 0.55f);
    const Color legTop = look.main;
    // Shorts end partway down the thigh: with a split of 0.6, a thigh of 120 has 72 pixels of
    // cloth and skin below. The shin has a split of 0 and shows this lower colour alone.
    const Color legLow = look.legs == Legs::Shorts ? look.skin : look.main;
    const float legThick = s.limb * (look.legs == Legs::Wide     ? 1.22f
                                     : look.legs == Legs::Tights ? 0.92f
                                                                 : 1.05f);
    const bool stripe = look.pattern == FighterLook::Pattern::Stripes && look.legs != Legs::Shorts;
    const bool ink = look.pattern == FighterLook::Pattern::Tattoo;
    const bool bareArms = SkinArms(look.top);
    const Color sleeve = bareArms ? look.skin : look.main;
    const bool longSleeve = look.top == Top::Jacket || look.top == Top::Suit;
    const Color wrist = longSleeve ? look.main : look.skin;
    // Bare arms get fists in the trim colour, sleeved ones in skin.
    const Color fist = bareArms ? look.trim : look.skin;
    // PaintFigure and Portrait store entry i as part i, so this order has to stay that of PartId.
    // One picture serves both the front and the back limb.
    return {{
        {s.thigh, legThick, legTop, legLow, look.legs == Legs::Shorts ? 0.6f : 1.0f, false, false,
         shoe, stripe, ink && look.legs == Legs::Shorts, 1.0f},
        {s.shin, legThick * (look.legs == Legs::Wide ? 1.0f : 0.95f), legLow, legLow, 0.0f, true,
         false, shoe, stripe, false, look.legs == Legs::Wide ? 1.18f : 1.0f},
        {s.upper, s.limb, sleeve, sleeve, 1.0f, false, false, sleeve, false, ink && bareArms, 1.0f},
        {s.fore, s.limb * 1.05f, wrist, wrist, 1.0f, false, true, fist, false, ink && !longSleeve,
         1.0f},
    }};
}

Frame LimbFrame(const Limb& l) {
    // Portrait uses this size and anchor to place a limb before it is painted, so PaintLimb has to
    // build its layer from the same figures. An upper arm 90 long and 39 thick needs 39 + 10 +
    // 11.7 = 60.7, so 61 pixels across and 139 down, with its joint at 30.35, 24.5. The extra 0.3
    // of the thickness is shared between the two sides.
    const float margin = kOutline + 2.0f;
    const float footLength = l.foot ? l.thick * 0.85f : 0.0f;
    const float w = l.thick * l.flare + footLength + margin * 2.0f + l.thick * 0.3f;
    const float h = l.length + l.thick + margin * 2.0f + (l.foot ? l.thick * 0.2f : 0.0f);
    return {static_cast<int>(std::ceil(w)),
            static_cast<int>(std::ceil(h)),
            {margin + l.thick * l.flare * 0.5f + l.thick * 0.15f, margin + l.thick * 0.5f}};
}

FighterArt::Part PaintLimb(const FighterLook& look, const Limb& limb, Rows rows) {
    const auto [length, thick, top, bottom, split, foot, fist, end, stripe, tattoo, flare] = limb;
    const float r = thick * 0.5f;
    const Frame frame = LimbFrame(limb);
    const float margin = kOutline + 2.0f;
    const float footLength = foot ? thick * 0.85f : 0.0f;
    const float h = length + thick + margin * 2.0f + (foot ? thick * 0.2f : 0.0f);
    Painter layer(frame.width, frame.height);
    layer.KeepRows(rows.first, rows.end);
    const Vec2 a = frame.anchor;
    const Vec2 b{a.x, a.y + length};
    const Vec2 mid{a.x, a.y + length * split};
    // The lower part first, the upper part over it.
    if (flare > 1.0f) {
        // The bell leaves the knee at the limb's own width and reaches `flare` times that at the
        // hem. A capsule could not do this, as its width is the same all along.
        const Vec2 bell[] = {{a.x - r, mid.y},
                             {a.x + r, mid.y},
                             {a.x + r * flare, b.y + r * 0.2f},
                             {a.x - r * flare, b.y + r * 0.2f}};
        layer.FillPolygon(bell, bottom);
    } else {
        layer.FillCapsule(mid, b, r, bottom);
    }
    if (split > 0.0f) layer.FillCapsule(a, mid, r * (flare > 1.0f ? 1.08f : 1.0f), top);
    // Ink and stripe go on before the foot and the fist, which therefore cover them and stay
    // plain.
    if (tattoo) Tattoo(layer, Dark(look.main, 0.3f), thick * 0.25f);
    if (stripe) {
        // The stripe's rectangle runs down the whole picture; painting atop cuts it to the shape
        // of the leg.
        layer.SetAtop(true);
        layer.FillRect({a.x + r * 0.35f, 0, r * 0.35f, h}, look.trim);
        layer.SetAtop(false);
    }
    if (foot) {
        // The sole reaches little behind the ankle and far ahead of it, toward +x, the way the
        // figure faces. LimbFrame widens the picture by the same 0.85 of the thickness to hold it.
        const Vec2 sole[] = {{b.x - r * 0.9f, b.y - r * 0.3f},
                             {b.x + r * 0.6f, b.y - r * 0.5f},
                             {b.x + r + footLength, b.y + r * 0.45f},
                             {b.x + r + footLength, b.y + r * 0.9f},
                             {b.x - r * 0.9f, b.y + r * 0.9f}};
        layer.FillPolygon(sole, end);
    }
    if (fist) layer.FillEllipse({b.x + r * 0.15f, b.y}, r * 1.25f, r * 1.2f, end);
    // Comes last so that the light falls across the limb, its foot and its fist as one.
    Shade(layer, 0.62f, 0.32f);
    return Finish(layer, a, Dark(look.main, 0.8f), rows);
}

// The torso's picture: its size, the trunk's middle, top and hip in picture pixels.
struct TorsoBox {
    explicit TorsoBox(const Sizes& s)
        : w(std::max(s.shoulderWidth, s.waistWidth) + s.limb + margin * 2.0f),
          neck(s.head * 0.3f),
          h(s.torso + neck + s.limb * 0.6f + margin * 2.0f),
          iw(static_cast<int>(std::ceil(w))),
          ih(static_cast<int>(std::ceil(h))),
          cx(w * 0.5f),
          top(margin + neck),
          hip(top + s.torso) {}
    // The anchor is the hip, because the torso turns about the hips when the fighter leans.
    Frame frame() const { return {iw, ih, {cx, hip}}; }
    // Members are set in the order they stand here, whatever the constructor's list says, and
    // later ones are computed from earlier ones. margin has to stay first and hip after top.
    const float margin = kOutline + 2.0f;
    const float w, neck, h;
    const int iw, ih;
    const float cx, top, hip;
};

FighterArt::Part PaintTorso(const FighterLook& look, const Sizes& s, Rows rows) {
    const TorsoBox box(s);
    // Named copies, not a structured binding: the lambdas below use them, which the browser
    // build's compiler refuses for bindings.
    const float margin = box.margin, w = box.w, h = box.h;
    const int iw = box.iw, ih = box.ih;
    const float cx = box.cx, top = box.top, hip = box.hip;
    // The radius of the rounded shoulders. The trunk's straight part starts this far below the
    // top, and the rounding fills in above it.
    const float sr = s.limb * 0.55f;
    // Every layer keeps the same rows.
    auto painter = [&] {
        Painter p(iw, ih);
        p.KeepRows(rows.first, rows.end);
        return p;
    };
    Painter layer = painter();
    // The neck, then the trunk.
    layer.FillCapsule({cx, margin + sr * 0.5f}, {cx, top + sr}, s.limb * 0.42f, look.skin);
    auto trunk = [&](Painter& p, Color c) {
        const Vec2 body[] = {{cx - s.shoulderWidth * 0.5f, top + sr},
                             {cx + s.shoulderWidth * 0.5f, top + sr},
                             {cx + s.waistWidth * 0.5f, hip},
                             {cx - s.waistWidth * 0.5f, hip}};
        p.FillPolygon(body, c);
        // The capsule's ends are drawn in by their own radius, so the rounded shoulders are
        // exactly as wide as the trunk's top edge.
        p.FillCapsule({cx - s.shoulderWidth * 0.5f + sr, top + sr},
                      {cx + s.shoulderWidth * 0.5f - sr, top + sr}, sr, c);
    };
    const bool skinTop = look.top == FighterLook::Top::Bare || look.top == FighterLook::Top::Tank;
    // A tank top gets the bare trunk as well: its cloth covers only part of it, and the skin shows
    // around the straps.
    if (skinTop) {
        trunk(layer, look.skin);
        if (look.pattern == FighterLook::Pattern::Tattoo)
            Tattoo(layer, Dark(look.main, 0.3f), s.limb * 0.25f);
        // Chest and belly lines.
        layer.SetAtop(true);
        const Color line = Dark(look.skin, 0.25f);
        layer.FillRect({cx - s.body * 0.05f, top + s.torso * 0.2f, s.body * 0.45f, 2.5f}, line);
        layer.FillRect({cx + s.body * 0.05f, top + s.torso * 0.45f, s.body * 0.25f, 2.0f}, line);
        layer.SetAtop(false);
    }
    if (look.top != FighterLook::Top::Bare) {
        // The cloth is finished on its own layer first. A pattern painted atop would otherwise
        // spread over the neck and the skin already on the main layer.
        Painter cloth = painter();
        trunk(cloth, look.main);
        // A tattoo belongs on skin, so it leaves the cloth plain.
        if (look.pattern != FighterLook::Pattern::Tattoo)
            Pattern(cloth, look.pattern, look.trim, s.limb * 0.32f);
        Painter over = painter();
        over.DrawTexture(*cloth.ToTexture(), Matrix4x4::TRS({}, {}, {w, h, 1}), {1, 1, 1, 1});
        if (look.top == FighterLook::Top::Tank) {
            // Only from the chest down.
            Painter tank = painter();
            const Vec2 shape[] = {{cx - s.shoulderWidth * 0.42f, top + s.torso * 0.12f},
                                  {cx + s.shoulderWidth * 0.42f, top + s.torso * 0.12f},
                                  {cx + s.waistWidth * 0.5f, hip},
                                  {cx - s.waistWidth * 0.5f, hip}};
            // The shape acts as a stencil: it is filled first, and the cloth is then drawn atop,
            // so it appears inside the shape only. The shape starts 0.12 of the torso below the
            // top, which is 21.6 pixels on a torso of 180.
            tank.FillPolygon(shape, {1, 1, 1, 1});
            tank.SetAtop(true);
            tank.DrawTexture(*cloth.ToTexture(), Matrix4x4::TRS({}, {}, {w, h, 1}), {1, 1, 1, 1});
            tank.SetAtop(false);
            // A new layer replaces the full cloth drawn above; drawing the tank over that one
            // would leave the shoulders covered.
            over = painter();
            over.DrawTexture(*tank.ToTexture(), Matrix4x4::TRS({}, {}, {w, h, 1}), {1, 1, 1, 1});
        }
        layer.DrawTexture(*over.ToTexture(), Matrix4x4::TRS({}, {}, {w, h, 1}), {1, 1, 1, 1});
        if (look.top == FighterLook::Top::Gi) {
            // The open collar is skin painted over the cloth, with a light line along its front
            // edge.
            const Vec2 v[] = {{cx - s.body * 0.28f, top + sr * 0.4f},
                              {cx + s.body * 0.32f, top + sr * 0.4f},
                              {cx + s.body * 0.05f, top + s.torso * 0.42f}};
            layer.FillPolygon(v, look.skin);
            layer.FillCapsule({cx + s.body * 0.32f, top + sr * 0.4f},
                              {cx + s.body * 0.05f, top + s.torso * 0.42f}, 3.0f,
                              Light(look.main, 0.35f));
        } else if (look.top == FighterLook::Top::Jacket) {
            layer.FillRoundRect(
                {cx - s.shoulderWidth * 0.35f, top - sr * 0.2f, s.shoulderWidth * 0.7f, sr * 1.1f},
                sr * 0.5f, look.trim);
            layer.FillRect({cx + s.body * 0.12f, top + sr, 3.0f, s.torso - sr}, look.trim);
        }
    }
    // The belt (gi) or the waistband, where the legs begin.
    const Color band = look.top == FighterLook::Top::Gi ? look.trim : Dark(look.main, 0.35f);
    // Painted for every top, a bare one included, since this band belongs to the legs. It comes
    // after the cloth so that the cloth does not hide it.
    layer.FillRoundRect(
        {cx - s.waistWidth * 0.55f, hip - s.limb * 0.45f, s.waistWidth * 1.1f, s.limb * 0.55f},
        4.0f, band);
    if (look.top == FighterLook::Top::Gi) {
        layer.FillCapsule({cx - s.body * 0.1f, hip - s.limb * 0.2f},
                          {cx - s.body * 0.35f, hip + s.limb * 0.5f}, 4.0f, look.trim);
    }
    Shade(layer, 0.6f, 0.3f);
    return Finish(layer, box.frame().anchor, Dark(look.main, 0.8f), rows);
}

// The head's picture: its size and where the neck's joint lies, just below the chin.
Frame HeadFrame(const Sizes& s) {
    // PaintHead works out the same centre and width again, so both have to change together. The
    // wide frame makes room for hair and hats: the hat's brim reaches 2.15 R behind the centre,
    // which stands 2.75 R from the picture's left edge, and leaves 0.6 R for the outline.
    const float R = s.head * 0.5f;
    const float w = R * 5.0f;
    const Vec2 c{w * 0.55f, R * 2.3f};
    return {static_cast<int>(std::ceil(w)),
            static_cast<int>(std::ceil(R * 5.2f)),
            {c.x - R * 0.1f, c.y + R * 1.2f}};
}

FighterArt::Part PaintHead(const FighterLook& look, const Sizes& s, Rows rows) {
    using Hair = FighterLook::Hair;
    using Gear = FighterLook::Headgear;
    const float R = s.head * 0.5f;
    const float w = R * 5.0f;
    const Frame frame = HeadFrame(s);
    Painter layer(frame.width, frame.height);
    layer.KeepRows(rows.first, rows.end);
    const Vec2 c{w * 0.55f, R * 2.3f};
    const Color hair = look.hairColor;
    const Color skin = look.skin;
    // What lies behind the head.
    if (look.hair == Hair::Afro)
        layer.FillEllipse({c.x - R * 0.2f, c.y - R * 0.3f}, R * 1.5f, R * 1.4f, hair);
    // Everything up to the skull is painted before it, so only what sticks out beyond the head
    // stays visible. The hair lying on the head follows after the face.
    if (look.hair == Hair::Long) {
        layer.FillRoundRect({c.x - R * 1.15f, c.y - R * 0.6f, R * 1.2f, R * 2.6f}, R * 0.5f, hair);
    }
    if (look.hair == Hair::Ponytail) {
        layer.FillCapsule({c.x - R * 0.8f, c.y - R * 0.5f}, {c.x - R * 1.9f, c.y + R * 0.9f},
                          R * 0.32f, hair);
        layer.FillEllipse({c.x - R * 1.95f, c.y + R * 1.1f}, R * 0.28f, R * 0.45f, hair);
    }
    if (look.hair == Hair::Bun)
        layer.FillEllipse({c.x - R * 0.7f, c.y - R * 0.95f}, R * 0.5f, R * 0.5f, hair);
    if (look.hair == Hair::Topknot) {
        layer.FillEllipse({c.x - R * 0.15f, c.y - R * 1.2f}, R * 0.32f, R * 0.3f, hair);
        layer.FillCapsule({c.x - R * 0.15f, c.y - R * 1.3f}, {c.x - R * 0.7f, c.y - R * 1.75f},
                          R * 0.14f, hair);
    }
    if (look.headgear == Gear::Headband) {
        layer.FillCapsule({c.x - R * 0.9f, c.y - R * 0.35f}, {c.x - R * 1.9f, c.y + R * 0.2f},
                          R * 0.12f, look.trim);
        layer.FillCapsule({c.x - R * 0.9f, c.y - R * 0.35f}, {c.x - R * 1.7f, c.y + R * 0.55f},
                          R * 0.12f, look.trim);
    }
    // The head: skull, jaw toward the front, ear.
    layer.FillEllipse(c, R * 0.92f, R, skin);
    // The jaw juts toward +x, which together with the eye and the mouth on that side makes the
    // head look to the right. Draw mirrors the whole figure for the other direction.
    const Vec2 jaw[] = {{c.x - R * 0.4f, c.y + R * 0.5f},
                        {c.x + R * 0.95f, c.y + R * 0.35f},
                        {c.x + R * 0.75f, c.y + R * 0.95f},
                        {c.x + R * 0.1f, c.y + R * 1.08f}};
    layer.FillPolygon(jaw, skin);
    layer.FillEllipse({c.x + R * 0.98f, c.y + R * 0.08f}, R * 0.16f, R * 0.14f, skin);
    layer.FillEllipse({c.x - R * 0.15f, c.y + R * 0.08f}, R * 0.17f, R * 0.24f, Dark(skin, 0.15f));
    // The face: brow, eye, mouth.
    const Color ink{0.08f, 0.06f, 0.07f, 1.0f};
    layer.FillCapsule({c.x + R * 0.35f, c.y - R * 0.22f}, {c.x + R * 0.8f, c.y - R * 0.26f},
                      R * 0.07f, look.hair == Hair::None ? Dark(skin, 0.5f) : hair);
    layer.FillEllipse({c.x + R * 0.6f, c.y - R * 0.02f}, R * 0.1f, R * 0.13f, ink);
    layer.FillCapsule({c.x + R * 0.5f, c.y + R * 0.62f}, {c.x + R * 0.78f, c.y + R * 0.58f},
                      R * 0.045f, Dark(skin, 0.45f));
    // Hair on the head.
    switch (look.hair) {
        case Hair::None:
            break;
        case Hair::Short:
        case Hair::Long:
        case Hair::Ponytail:
        case Hair::Bun:
        case Hair::Topknot:
            // The arc stops at 1.9 pi, short of the front, and its chord becomes the hairline: it
            // rises from about ear height at the back to 0.29 R above the centre in front, just
            // clear of the brow.
            FillArc(layer, {c.x - R * 0.05f, c.y + R * 0.05f}, R * 1.02f, R * 1.1f, kPi * 1.0f,
                    kPi * 1.9f, hair);
            // Fills in the hair behind the ear, below the chord.
            layer.FillRoundRect({c.x - R * 0.95f, c.y - R * 0.2f, R * 0.6f, R * 0.75f}, R * 0.2f,
                                hair);
            break;
        case Hair::Spiky: {
            FillArc(layer, {c.x - R * 0.05f, c.y + R * 0.05f}, R * 1.02f, R * 1.1f, kPi * 1.0f,
                    kPi * 1.9f, hair);
            for (int i = 0; i < 6; ++i) {
                // The spikes stand at 0.85 pi to 1.85 pi, from the back over the top to the front.
                // Each tip lies at a slightly smaller angle than its base, which makes them sweep
                // backward.
                const float a = kPi * (0.85f + 0.2f * static_cast<float>(i));
                const Vec2 base{c.x + std::cos(a) * R * 0.9f, c.y + std::sin(a) * R * 0.95f};
                const Vec2 tip{c.x + std::cos(a - 0.2f) * R * 1.75f,
                               c.y + std::sin(a - 0.2f) * R * 1.8f};
                const Vec2 side{c.x + std::cos(a + 0.32f) * R * 0.9f,
                                c.y + std::sin(a + 0.32f) * R * 0.95f};
                const Vec2 spike[] = {base, tip, side};
                layer.FillPolygon(spike, hair);
            }
            break;
        }
        case Hair::Mohawk: {
            // The shaved scalp's arc is wider than the skull; painting atop trims it to the head
            // instead of letting it show as hair.
            layer.SetAtop(true);
            FillArc(layer, c, R * 1.0f, R * 1.05f, kPi * 0.85f, kPi * 1.9f, Dark(skin, 0.2f));
            layer.SetAtop(false);
            std::vector<Vec2> crest;
            for (int i = 0; i <= 8; ++i) {
                const float a = kPi * (1.0f + 0.1f * static_cast<float>(i));
                crest.push_back({c.x + std::cos(a) * R * 1.65f, c.y + std::sin(a) * R * 1.7f});
            }
            // The crest is a piece of a ring: out along the outer radius and back along the inner
            // one, in reverse so that the outline closes without crossing. The inner edge lies
            // inside the skull, which leaves no gap between the two.
            for (int i = 8; i >= 0; --i) {
                const float a = kPi * (1.0f + 0.1f * static_cast<float>(i));
                crest.push_back({c.x + std::cos(a) * R * 0.8f, c.y + std::sin(a) * R * 0.85f});
            }
            layer.FillPolygon(crest, hair);
            break;
        }
        case Hair::Afro:
            // The front of the hair, laid over the skull's edge to join the large ellipse painted
            // behind the head.
            FillArc(layer, {c.x - R * 0.1f, c.y}, R * 1.1f, R * 1.15f, kPi * 0.75f, kPi * 1.9f,
                    hair);
            break;
    }
    // Headgear over the hair.
    switch (look.headgear) {
        case Gear::None:
            break;
        case Gear::Headband:
            FillEllipseBand(layer, c, R * 1.02f, R * 1.08f, c.y - R * 0.55f, c.y - R * 0.28f,
                            look.trim);
            break;
        case Gear::Cap:
            FillArc(layer, {c.x - R * 0.05f, c.y - R * 0.3f}, R * 1.08f, R * 1.05f, kPi * 1.0f,
                    kPi * 2.0f, look.trim);
            layer.FillRoundRect({c.x - R * 1.12f, c.y - R * 0.62f, R * 2.2f, R * 0.3f}, R * 0.15f,
                                Dark(look.trim, 0.25f));
            break;
        case Gear::Hat: {
            layer.FillEllipse({c.x - R * 0.05f, c.y - R * 0.55f}, R * 2.1f, R * 0.36f, look.trim);
            FillArc(layer, {c.x - R * 0.05f, c.y - R * 0.6f}, R * 0.95f, R * 0.95f, kPi, kPi * 2.0f,
                    Dark(look.trim, 0.12f));
            layer.FillRect({c.x - R * 0.95f, c.y - R * 0.85f, R * 1.9f, R * 0.2f}, look.main);
            break;
        }
        case Gear::Goggles:
            layer.FillRect({c.x - R * 1.0f, c.y - R * 0.75f, R * 1.6f, R * 0.22f},
                           {0.15f, 0.13f, 0.12f, 1});
            layer.FillEllipse({c.x + R * 0.45f, c.y - R * 0.62f}, R * 0.36f, R * 0.3f,
                              {0.15f, 0.13f, 0.12f, 1});
            layer.FillEllipse({c.x + R * 0.45f, c.y - R * 0.62f}, R * 0.26f, R * 0.2f, look.trim);
            layer.FillEllipse({c.x + R * 0.38f, c.y - R * 0.68f}, R * 0.08f, R * 0.06f,
                              {1, 1, 1, 0.9f});
            break;
    }
    return Finish(layer, frame.anchor, Dark(look.main, 0.8f), rows);
}

// Where a part goes: its picture's anchor at `joint`, turned by `degrees` (positive turns the
// picture's down toward the front), every picture pixel `k` canvas pixels.
Matrix4x4 Place(const Matrix4x4& mirror, const FighterArt::Part& part, Vec2 joint, float degrees,
                float k) {
    // Read from the right: the anchor moves to the origin, the part turns about it, then goes to
    // its joint, and the mirror comes last so that it flips the finished pose. k scales only the
    // anchor's offset here; the caller has to scale the picture's own size.
    return mirror *
           Matrix4x4::TRS({joint.x, joint.y, 0}, Quaternion::Euler(0, 0, degrees), {1, 1, 1}) *
           Matrix4x4::TRS({-part.anchor.x * k, -part.anchor.y * k, 0}, Quaternion::Identity(),
                          {1, 1, 1});
}

// `part` points into the array handed to Layout, so a Placed must not outlive that array.
struct Placed {
    const FighterArt::Part* part;
    Matrix4x4 at;
    bool back;
};

// Where one part of the figure hangs: its joint (renderer coordinates) and its turn in degrees
// (Place's).
struct Bone {
    FighterArt::PartId part;
    Vec2 joint;
    float degrees;
    bool back;
};

// The figure's parts in drawing order for `angles`, facing right with the feet at `foot`.
std::array<Bone, 10> Bones(const Sizes& s, const JointAngles& a, Vec2 foot, float k) {
    auto rad = [](float deg) { return deg * kPi / 180.0f; };
    // The point `length` away from p, with 0 degrees straight down and positive angles toward the
    // front. Each angle is counted from straight down and not from the limb above, so bending a
    // thigh does not turn its shin.
    auto hang = [&](Vec2 p, float deg, float length) {
        return Vec2{p.x + std::sin(rad(deg)) * length * k, p.y + std::cos(rad(deg)) * length * k};
    };
    // The height of the leg that reaches further down decides how high the hip stands, so that
    // this leg ends at the ground and the other may be lifted.
    const float legs = std::max(
        s.thigh * std::cos(rad(a[Joint::BackThigh])) + s.shin * std::cos(rad(a[Joint::BackShin])),
        s.thigh * std::cos(rad(a[Joint::FrontThigh])) +
            s.shin * std::cos(rad(a[Joint::FrontShin])));
    const float full = s.torso / 0.3f;
    // Half a body's thickness is the least height, which keeps a figure with its legs stretched
    // out flat above the floor. Drop is a share of the full height: with straight legs of 240 and
    // a Drop of 0.1 on a figure of 600, the hip stands 240 - 60 = 180 above the feet.
    const Vec2 hip{foot.x, foot.y - (std::max(legs, s.body * 0.5f) - a[Joint::Drop] * full) * k};
    const float lean = a[Joint::Lean];
    // 180 degrees points straight up, so taking off the lean tips the trunk forward. A lean of 10
    // puts the shoulder of a torso of 180 about 31 pixels ahead of the hip and 177 above it.
    const Vec2 shoulder = hang(hip, 180.0f - lean, s.torso);
    const Vec2 neck = hang(shoulder, 180.0f - lean, s.head * 0.2f);
    using P = FighterArt::PartId;
    // A positive turn carries what lies above the joint forward and what lies below it backward.
    // The torso and the head stand above their joints and take the lean as it is; a limb hangs
    // below its joint, so its angle is negated.
    auto limb = [](P id, Vec2 from, float deg, bool back) { return Bone{id, from, -deg, back}; };
    // Later entries cover earlier ones: the far leg and arm, the trunk and head, then the near leg
    // and arm.
    return {
        limb(P::Thigh, hip, a[Joint::BackThigh], true),
        limb(P::Shin, hang(hip, a[Joint::BackThigh], s.thigh), a[Joint::BackShin], true),
        limb(P::Upper, shoulder, a[Joint::BackUpper], true),
        limb(P::Fore, hang(shoulder, a[Joint::BackUpper], s.upper), a[Joint::BackFore], true),
        Bone{P::Torso, hip, lean, false},
        Bone{P::Head, neck, lean, false},
        limb(P::Thigh, hip, a[Joint::FrontThigh], false),
        limb(P::Shin, hang(hip, a[Joint::FrontThigh], s.thigh), a[Joint::FrontShin], false),
        limb(P::Upper, shoulder, a[Joint::FrontUpper], false),
        limb(P::Fore, hang(shoulder, a[Joint::FrontUpper], s.upper), a[Joint::FrontFore], false),
    };
}

std::array<Placed, 10> Layout(const std::array<FighterArt::Part, FighterArt::kParts>& parts,
                              const Sizes& s, const JointAngles& a, Vec2 foot, float k,
                              const Matrix4x4& mirror) {
    const std::array<Bone, 10> bones = Bones(s, a, foot, k);
    std::array<Placed, 10> out{};
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = bones[i];
        out[i] =
            Placed{&parts[b.part], Place(mirror, parts[b.part], b.joint, b.degrees, k), b.back};
    }
    return out;
}

}  // namespace

// Each look object is painted once and shared. The map is keyed by the pointer and holds on to it,
// so the look stays alive and its address cannot come back as that of another look. Two separate
// looks with equal contents get separate art. A null look gives null and leaves no entry.
std::shared_ptr<const FighterArt> FighterArt::For(const std::shared_ptr<const FighterLook>& look) {
    static std::map<std::shared_ptr<const FighterLook>, std::shared_ptr<const FighterArt>> painted;
    if (!look) return nullptr;
    auto& art = painted[look];
    if (!art) art = std::make_shared<FighterArt>(*look);
    return art;
}

// Paints nothing yet: the pictures are made by PaintFigure and Portrait when they are first asked
// for.
FighterArt::FighterArt(const FighterLook& look) : look_(look) {}

// Draw and ReachOf call this before they touch parts_. The parts are painted with all their rows,
// which is also what gives each its white twin for the flash in Draw.
void FighterArt::PaintFigure() const {
    if (figure_) return;
    const Sizes s(look_, kPaintHeight);
    const std::array<Limb, 4> limbs = Limbs(look_, s);
    for (std::size_t i = 0; i < limbs.size(); ++i) parts_[i] = PaintLimb(look_, limbs[i], {});
    parts_[Torso] = PaintTorso(look_, s, {});
    parts_[Head] = PaintHead(look_, s, {});
    figure_ = true;
}

const TexturePtr& FighterArt::Portrait() const {
    if (portrait_) return portrait_;
    // The standing figure's head and shoulders, at the size they were painted. Until the
    // figure is painted, only the parts and the rows of them the square shows are.
    const Sizes s(look_, kPaintHeight);
    // Only the pose's Drop has an effect; the other angles that Bones reads are replaced below.
    JointAngles idle = look_.poses ? look_.poses->At(FighterPose::Idle, 0.0, -1) : JointAngles{};
    const float side = s.head * 2.5f;
    const int size = static_cast<int>(std::ceil(side));
    // The neck at the middle, a little below the centre.
    const Vec2 neck{side * 0.48f, side * 0.7f};
    const float legsTall = s.thigh + s.shin;
    // Works back from the neck to the feet, the reverse of what Bones does. With a head of 78 the
    // square is 195 wide and the neck sits at 136.5; adding 180, 15.6 and 240 puts the feet at
    // 572.1 when Drop is 0, and Bones climbs back to 136.5 from there.
    const Vec2 foot{neck.x, neck.y + (s.torso + s.head * 0.2f + legsTall) -
                                idle[Joint::Drop] * (s.torso / 0.3f)};
    idle[Joint::Lean] = 0.0f;
    // Straight legs are as tall as legsTall, the height the feet were placed by.
    idle[Joint::BackThigh] = idle[Joint::FrontThigh] = idle[Joint::BackShin] =
        idle[Joint::FrontShin] = 0.0f;
    idle[Joint::Drop] = 0.0f;
    // Arms down, clear of the face.
    idle[Joint::FrontUpper] = 12.0f;
    idle[Joint::FrontFore] = 20.0f;
    idle[Joint::BackUpper] = -12.0f;
    idle[Joint::BackFore] = -6.0f;

    const std::array<Limb, 4> limbs = Limbs(look_, s);
    std::array<Frame, kParts> frames{};
    for (std::size_t i = 0; i < limbs.size(); ++i) frames[i] = LimbFrame(limbs[i]);
    frames[Torso] = TorsoBox(s).frame();
    frames[Head] = HeadFrame(s);
    std::array<Part, kParts> parts{};
    // Place needs only the anchors, so every part can be positioned before it is painted.
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i].anchor = frames[i].anchor;
    const std::array<Bone, 10> bones = Bones(s, idle, foot, 1.0f);
    std::array<Matrix4x4, 10> at{};
    // The rows of each part's picture that land in the square, with room for what the
    // outline and the layers under it read from the rows around them.
    constexpr int kRoom = 12;
    std::array<Rows, kParts> rows;
    // Starts as an empty range, the wrong way round, which the first part that lands in the square
    // replaces. A part that never does stays empty and is not painted.
    for (Rows& r : rows) r = {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Bone& b = bones[i];
        at[i] = Place(Matrix4x4::Identity(), parts[b.part], b.joint, b.degrees, 1.0f);
        // The inverse carries the square's corners into the part's own picture, where the box
        // around them tells which rows can show.
        const std::optional<Matrix4x4> back = at[i].Inverse();
        if (!back) continue;
        const Frame& f = frames[b.part];
        float x0 = std::numeric_limits<float>::max(), x1 = -x0, y0 = x0, y1 = -x0;
        for (const Vec2 corner : {Vec2{0, 0}, Vec2{side, 0}, Vec2{0, side}, Vec2{side, side}}) {
            const Vec3 q = back->MultiplyPoint({corner.x, corner.y, 0});
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        if (!(x1 >= -1.0f && x0 <= static_cast<float>(f.width) + 1.0f && y1 >= -1.0f &&
              y0 <= static_cast<float>(f.height) + 1.0f)) {
            continue;  // wholly outside the square
        }
        Rows& r = rows[b.part];
        // Two bones can share one picture, such as the front and the back arm, so the range grows
        // to cover both. From 50.3 to 80.2 it becomes 38 to 93. It ends at the picture's height at
        // most, so it does not count as whole and no white twin is made.
        r.first = std::min(r.first, std::max(0, static_cast<int>(std::floor(y0)) - kRoom));
        r.end = std::max(r.end, std::min(f.height, static_cast<int>(std::ceil(y1)) + kRoom));
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (rows[i].first >= rows[i].end) continue;
        // Once the full figure exists, its parts are reused; their anchors come from the same
        // frames, so the positions worked out above still fit.
        if (figure_) {
            parts[i] = parts_[i];
        } else if (i == Torso) {
            parts[i] = PaintTorso(look_, s, rows[i]);
        } else if (i == Head) {
            parts[i] = PaintHead(look_, s, rows[i]);
        } else {
            parts[i] = PaintLimb(look_, limbs[i], rows[i]);
        }
    }
    Painter portrait(size, size);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const Part& part = parts[bones[i].part];
        // Parts left unpainted because they lie outside the square have no picture.
        if (!part.picture) continue;
        const Texture& pic = *part.picture;
        portrait.DrawTexture(pic,
                             at[i] * Matrix4x4::TRS({}, Quaternion::Identity(),
                                                    {static_cast<float>(pic.width()),
                                                     static_cast<float>(pic.height()), 1}),
                             bones[i].back ? Color{0.65f, 0.65f, 0.65f, 1} : Color{1, 1, 1, 1});
    }
    portrait_ = portrait.ToTexture(look_.name + " portrait");
    return portrait_;
}

// Stands the figure in the box with its feet at the middle of the bottom edge, scaled by the box's
// height alone; the width serves only to find that middle. `facing` below 0 mirrors it, and
// `flash` fades it toward white.
void FighterArt::Draw(Renderer& renderer, const Rect& box, const JointAngles& angles, float facing,
                      Color tint, float flash) const {
    PaintFigure();
    const Sizes s(look_, kPaintHeight);
    const float k = box.height / kPaintHeight;
    const float cx = box.x + box.width * 0.5f;
    // Moves the box's middle to 0, flips x and moves back, so x becomes 2 cx - x: with cx at 100,
    // a point at 130 lands at 70.
    const Matrix4x4 mirror =
        facing < 0.0f ? Matrix4x4::TRS({cx, 0, 0}, Quaternion::Identity(), {-1, 1, 1}) *
                            Matrix4x4::TRS({-cx, 0, 0}, Quaternion::Identity(), {1, 1, 1})
                      : Matrix4x4::Identity();
    const auto placed = Layout(parts_, s, angles, {cx, box.y + box.height}, k, mirror);
    // The far limbs are darker, with a little more blue left in them, which sets them apart from
    // the near ones that use the same pictures.
    const Color backTint{tint.r * 0.62f, tint.g * 0.62f, tint.b * 0.66f, tint.a};
    // Capped at 0.85, so a full flash still lets some of the picture through.
    const float white = std::clamp(flash, 0.0f, 1.0f) * 0.85f;
    for (const Placed& p : placed) {
        const Texture& pic = *p.part->picture;
        const Rect r{0, 0, static_cast<float>(pic.width()) * k,
                     static_cast<float>(pic.height()) * k};
        renderer.DrawTexture(pic, r, p.back ? backTint : tint, p.at);
        // The white goes on right after its own part and before the next one, so it does not cover
        // parts nearer to the viewer. It follows the tint's alpha, so a fading figure's flash
        // fades too.
        if (white > 0.0f) renderer.DrawTexture(*p.part->white, r, {1, 1, 1, white * tint.a}, p.at);
    }
}

// Measures how far the posed figure extends behind and ahead of its feet when it faces right, in
// the units of `boxHeight`. A height that is zero, negative, infinite or not a number gives an
// empty result before anything is painted.
FighterArt::Reach FighterArt::ReachOf(float boxHeight, const JointAngles& angles) const {
    if (!(boxHeight > 0.0f) || !std::isfinite(boxHeight)) return {};
    PaintFigure();
    const Sizes s(look_, kPaintHeight);
    const float k = boxHeight / kPaintHeight;
    // Starting from the feet's own x keeps both distances at 0 or more, even when the whole figure
    // leans to one side.
    float left = 0.0f, right = 0.0f;
    // Each part's box of visible texels, turned about its joint as Place turns it.
    for (const Bone& bone : Bones(s, angles, {0.0f, boxHeight}, k)) {
        const Part& part = parts_[bone.part];
        const Texture::Bounds& b = part.picture->VisibleBounds();
        // A part without a visible texel has no extent and must not add its joint as a point.
        if (b.x1 <= b.x0 || b.y1 <= b.y0) continue;
        const float t = bone.degrees * kPi / 180.0f;
        const float c = std::cos(t) * k, sn = std::sin(t) * k;
        for (const int x : {b.x0, b.x1}) {
            for (const int y : {b.y0, b.y1}) {
                const float dx = static_cast<float>(x) - part.anchor.x;
                const float dy = static_cast<float>(y) - part.anchor.y;
                // The x half of the turn, with k already in c and sn. For a limb swung 30 degrees
                // forward the bone holds -30, so at k = 1 a texel 10 ahead of and 100 below the
                // anchor lands 8.7 + 50 = 58.7 ahead of the joint.
                const float at = bone.joint.x + c * dx - sn * dy;
                left = std::min(left, at);
                right = std::max(right, at);
            }
        }
    }
    return {-left, right};
}

// Estimates the front of the trunk and head from the proportions alone, so nothing has to be
// painted. The result is for a figure height of 1, to be multiplied by the height in use. Arms and
// legs are left out.
float FighterArt::BodyFront(const FighterLook& look) {
    // The poses a fighter stands in at close quarters; a blow or a fall may lean further in.
    constexpr std::array<FighterPose, 4> kStanding = {FighterPose::Idle, FighterPose::StepForward,
                                                      FighterPose::StepBack, FighterPose::Block};
    const Sizes s(look, 1.0f);
    float front = 0.0f;
    for (const FighterPose pose : kStanding) {
        // Two moments of each pose are tried, since the lean may change while it plays. Without
        // poses the lean is 0 throughout.
        for (const double t : {0.0, 0.5}) {
            const float lean = look.poses ? look.poses->At(pose, t, 0)[Joint::Lean] : 0.0f;
            const float r = lean * kPi / 180.0f;
            // The torso hangs from the hips, turned by the lean; the head sits on it.
            const float shoulders = s.torso * std::sin(r);
            // With all factors at 1 an upright trunk reaches 0.084 and the head 0.0845. A lean of
            // 10 degrees adds 0.3 times 0.174, about 0.052, to both.
            const float torso = shoulders + std::max(s.shoulderWidth, s.waistWidth) * 0.5f;
            const float head = shoulders + s.head * 0.65f;
            front = std::max({front, torso, head});
        }
    }
    return front;
}

}  // namespace fd

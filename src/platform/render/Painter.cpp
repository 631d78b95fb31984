/*
 * Rasterises shapes, gradients and textures into a float buffer of premultiplied colour and turns
 * that buffer into bytes on request. Curved shapes are first made into point lists by Arc and then
 * filled by FillPolygon, which gathers each row's coverage in row_ before blending it; rectangles,
 * gradients and textures go to the pixels directly. Every drawing path ends in Blend, which does
 * no bounds check, so each one clips to the width and to the rows set by KeepRows first. SetAtop
 * and KeepRows act on later drawing calls, so they must come before the shapes they are meant for.
 */
#include "platform/render/Painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace fd {

namespace {
constexpr float kPi = 3.14159265358979f;
// Sub-rows sampled per pixel row: four give edges smooth enough for art drawn once.
constexpr int kSubRows = 4;

// Shapes are tested with this before their coordinates become row and column numbers, because
// casting an infinity or a NaN to int is undefined.
bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// 0..1 to 0..255, rounded half away from zero as std::lround does (without its library call:
// a picture has four of these a pixel); not a number gives 0.
std::uint8_t ToByte(float v) {
    const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    // A NaN fails both comparisons inside the clamp and comes out unchanged, so the negated test
    // catches it before the cast. For an ordinary value such as 0.5, x is 127.5, whole is 127 and
    // the remainder of 0.5 rounds it up to 128.
    if (!(x >= 0.0f)) return 0;
    const int whole = static_cast<int>(x);  // x - whole is exact below 256
    return static_cast<std::uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

// Appends steps + 1 points, both ends included, so steps must not be 0. With y growing downwards,
// a growing angle runs clockwise on screen and -pi/2 points up.
void Arc(std::vector<Vec2>& out, Vec2 c, float rx, float ry, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry});
    }
}

// About one step for each pixel of radius, between 6 and 48. A radius that is not finite gives 6
// here, and FillPolygon later refuses the points made from it.
int Steps(float radius) {
    return std::clamp(static_cast<int>(std::isfinite(radius) ? radius : 0.0f), 6, 48);
}
}  // namespace

// endRow_ starts at the full height, so every row is kept until KeepRows is called. px_ starts at
// zero, which is transparent, and row_ holds one coverage sum per column; FillPolygon relies on
// finding it all zero.
Painter::Painter(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      endRow_(height_),
      px_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4U, 0.0f),
      row_(static_cast<std::size_t>(width_), 0.0f) {}

void Painter::KeepRows(int first, int end) {
    // The end is clamped against the new first row, so a reversed range becomes empty: in a
    // picture 64 high, (50, 40) gives 50 and 50. Rows painted earlier stay in px_, but Pixels
    // leaves out those outside the range.
    firstRow_ = std::clamp(first, 0, height_);
    endRow_ = std::clamp(end, firstRow_, height_);
}

// Takes a pixel index, not an index into the floats, and the caller must have clipped it to the
// picture.
void Painter::Blend(std::size_t i, Color c, float coverage) {
    float* d = &px_[i * 4U];
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (atop_) {
        // The new colour is weighted by the alpha already there, and that alpha is not written.
        // Over a black pixel of alpha 0.5, white at 0.5 stores 1 * 0.5 * 0.5 = 0.25, which reads
        // back as a straight 0.5; over a clear pixel nothing is added.
        const float da = d[3];
        d[0] = c.r * a * da + d[0] * (1.0f - a);
        d[1] = c.g * a * da + d[1] * (1.0f - a);
        d[2] = c.b * a * da + d[2] * (1.0f - a);
        return;
    }
    // Source over destination in premultiplied form. Red at alpha 0.5 on a clear pixel stores red
    // 0.5 and alpha 0.5; a second coat makes both 0.75, so the straight colour is still full red.
    d[0] = c.r * a + d[0] * (1.0f - a);
    d[1] = c.g * a + d[1] * (1.0f - a);
    d[2] = c.b * a + d[2] * (1.0f - a);
    d[3] = a + d[3] * (1.0f - a);
}

void Painter::FillRect(const Rect& r, Color c) {
    const std::array<Vec2, 4> corners = {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
                                         Vec2{r.x + r.width, r.y + r.height},
                                         Vec2{r.x, r.y + r.height}};
    if (width_ == 0 || height_ == 0) return;
    for (const Vec2& p : corners) {
        if (!Finite(p)) return;
    }
    // The polygon of the four corners, without walking its edges: every sub-row the rectangle
    // spans crosses its two upright sides at their x, so a pixel's coverage is the same share
    // added once for each of its row's sub-rows inside, the sums FillPolygon makes.
    const float top = std::min(r.y, r.y + r.height);
    // Taking the smaller and larger of the two edges lets a negative height, or below a negative
    // width, describe the same area as a positive one.
    const float bottom = std::max(r.y, r.y + r.height);
    // The top is held at -1 and the bottom at one past the height before the casts, so a rectangle
    // reaching far beyond the picture does not overflow an int.
    const int y0 = std::max(firstRow_, static_cast<int>(std::floor(std::max(top, -1.0f))));
    const int y1 = std::min(
        endRow_, static_cast<int>(std::ceil(std::min(bottom, static_cast<float>(height_) + 1.0f))));
    const auto w = static_cast<float>(width_);
    const float x0 = std::clamp(std::min(corners[0].x, corners[1].x), 0.0f, w);
    const float x1 = std::clamp(std::max(corners[0].x, corners[1].x), 0.0f, w);
    if (!(x1 > x0) || !(bottom > top)) return;
    const int p0 = static_cast<int>(x0);
    const int p1 = std::min(width_, static_cast<int>(std::ceil(x1)));
    for (int y = y0; y < y1; ++y) {
        int inside = 0;
        for (int s = 0; s < kSubRows; ++s) {
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSubRows;
            // Half-open, so two rectangles that meet at y = 10.375 do not both claim the sub-row
            // there: it belongs to the lower one. The sub-rows of row 10 lie at 10.125, 10.375,
            // 10.625 and 10.875.
            inside += top <= sy && sy < bottom ? 1 : 0;
        }
        if (inside == 0) continue;
        const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int px = p0; px < p1; ++px) {
            const float fx = static_cast<float>(px);
            // With x0 = 2.25, pixel 2 is covered for 0.75 of its width, so each sub-row gives
            // 0.1875 and four give 0.75. Adding the share repeatedly, instead of multiplying,
            // keeps the rounding the same as in FillPolygon.
            const float share = (std::min(x1, fx + 1.0f) - std::max(x0, fx)) / kSubRows;
            float cov = 0.0f;
            for (int k = 0; k < inside; ++k) cov += share;
            if (cov > 0.0f) Blend(base + static_cast<std::size_t>(px), c, std::min(cov, 1.0f));
        }
    }
}

void Painter::FillPolygon(std::span<const Vec2> points, Color c) {
    if (points.size() < 3 || width_ == 0 || height_ == 0) return;
    float top = points[0].y, bottom = points[0].y;
    for (const Vec2& p : points) {
        // Every point is checked before anything is painted, so one bad point drops the whole
        // polygon and not just a part of it.
        if (!Finite(p)) return;
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const int y0 = std::max(firstRow_, static_cast<int>(std::floor(std::max(top, -1.0f))));
    const int y1 = std::min(
        endRow_, static_cast<int>(std::ceil(std::min(bottom, static_cast<float>(height_) + 1.0f))));
    // The edges that are not level, lowest first: a sub-row at height sy crosses an edge
    // from a to b when one end lies at or above sy and the other below. The sub-rows go down
    // the picture, so only the edges that span the current one are kept in `active`.
    struct Edge {
        Vec2 a, b;
        float top, bottom;
    };
    std::vector<Edge> edges;
    edges.reserve(points.size());
    // j trails i and starts at the last point, so the closing edge is included and callers need
    // not repeat the first point. Level edges and repeated points are left out, which also keeps
    // the division by b.y - a.y below away from zero.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 a = points[i], b = points[j];
        if (a.y != b.y) edges.push_back({a, b, std::min(a.y, b.y), std::max(a.y, b.y)});
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& l, const Edge& r) { return l.top < r.top; });
    // These point into edges, which must therefore not grow or be reordered from here on. The sort
    // by top lets next move only forwards.
    std::vector<const Edge*> active;
    std::size_t next = 0;
    std::vector<float> cross;
    cross.reserve(points.size());
    const auto w = static_cast<float>(width_);
    for (int y = y0; y < y1; ++y) {
        int lo = width_, hi = 0;
        for (int s = 0; s < kSubRows; ++s) {
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSubRows;
            while (next < edges.size() && edges[next].top <= sy) active.push_back(&edges[next++]);
            // An edge counts from its top up to but not including its bottom. Where one edge ends
            // and the next begins exactly on sy, just one of them remains, so the crossings stay
            // even in number and can be paired. Edges wholly above the first kept row are added
            // and dropped in the same pass.
            std::erase_if(active, [sy](const Edge* e) { return e->bottom <= sy; });
            cross.clear();
            for (const Edge* e : active) {
                const Vec2 a = e->a, b = e->b;
                // The x at which the edge meets the sub-row: from (10, 0) to (20, 10) at sy =
                // 2.125 it is 12.125.
                cross.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(cross.begin(), cross.end());
            // Sorted crossings are taken in pairs, which is the even-odd rule: 5, 12, 20 and 30
            // fill 5 to 12 and 20 to 30 and leave a hole between.
            for (std::size_t k = 0; k + 1 < cross.size(); k += 2) {
                const float x0 = std::clamp(cross[k], 0.0f, w);
                const float x1 = std::clamp(cross[k + 1], 0.0f, w);
                if (!(x1 > x0)) continue;
                const int p0 = static_cast<int>(x0);
                const int p1 = std::min(width_, static_cast<int>(std::ceil(x1)));
                // lo and hi bound the columns touched in this row, so the blending pass need not
                // walk the full width. When nothing is crossed lo stays above hi and that pass
                // does not run.
                lo = std::min(lo, p0);
                hi = std::max(hi, p1);
                for (int px = p0; px < p1; ++px) {
                    const float fx = static_cast<float>(px);
                    const float overlap = std::min(x1, fx + 1.0f) - std::max(x0, fx);
                    row_[static_cast<std::size_t>(px)] += overlap / kSubRows;
                }
            }
        }
        const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        // Blending waits until all sub-rows are summed, so a pixel is blended once per row.
        // Blending each sub-row by itself would give a translucent or partly covered pixel the
        // wrong alpha.
        for (int px = lo; px < hi; ++px) {
            float& cov = row_[static_cast<std::size_t>(px)];
            if (cov > 0.0f) Blend(base + static_cast<std::size_t>(px), c, std::min(cov, 1.0f));
            // Cleared as it is read, because row_ is reused by the next row and by the next
            // polygon.
            cov = 0.0f;
        }
    }
}

void Painter::FillEllipse(Vec2 centre, float rx, float ry, Color c) {
    if (!(rx > 0.0f && ry > 0.0f)) return;
    std::vector<Vec2> pts;
    const int steps = Steps(std::max(rx, ry)) * 2;
    Arc(pts, centre, rx, ry, 0.0f, 2.0f * kPi, steps);
    // The last point, at a full turn, falls on the first one; FillPolygon closes the outline
    // itself.
    pts.pop_back();
    FillPolygon(pts, c);
}

void Painter::FillRoundRect(const Rect& r, float radius, Color c) {
    // The radius is limited to half the shorter side so that opposite corners cannot overlap: a 40
    // by 10 rectangle with radius 20 gets k = 5 and comes out with fully round ends.
    const float k = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (!(k > 0.0f)) {
        FillRect(r, c);
        return;
    }
    std::vector<Vec2> pts;
    const int steps = Steps(k) / 2 + 3;
    const float x0 = r.x + k, x1 = r.x + r.width - k, y0 = r.y + k, y1 = r.y + r.height - k;
    // The corners follow one another clockwise from the top right, so the straight sides arise as
    // the edges between one arc's last point and the next arc's first. Another order would make
    // the outline cross itself.
    Arc(pts, {x1, y0}, k, k, -kPi * 0.5f, 0.0f, steps);
    Arc(pts, {x1, y1}, k, k, 0.0f, kPi * 0.5f, steps);
    Arc(pts, {x0, y1}, k, k, kPi * 0.5f, kPi, steps);
    Arc(pts, {x0, y0}, k, k, kPi, kPi * 1.5f, steps);
    FillPolygon(pts, c);
}

void Painter::FillCapsule(Vec2 a, Vec2 b, float radius, Color c) {
    if (!(radius > 0.0f) || !Finite(a) || !Finite(b)) return;
    // When a and b coincide atan2 gives 0 and the two half circles below join into a full disc.
    const float angle = std::atan2(b.y - a.y, b.x - a.x);
    std::vector<Vec2> pts;
    const int steps = Steps(radius);
    // Half a turn round b on the side away from a, then half a turn round a; the edges joining
    // them are the bar's long sides.
    Arc(pts, b, radius, radius, angle - kPi * 0.5f, angle + kPi * 0.5f, steps);
    Arc(pts, a, radius, radius, angle + kPi * 0.5f, angle + kPi * 1.5f, steps);
    FillPolygon(pts, c);
}

void Painter::VerticalGradient(const Rect& r, Color top, Color bottom) {
    // The edges are rounded to whole pixels, so unlike the filled shapes a gradient has no partly
    // covered border.
    const int x0 = std::max(0, static_cast<int>(std::lround(std::max(r.x, -1.0f))));
    const int x1 = std::min(width_, static_cast<int>(std::lround(std::min(r.x + r.width, 1e6f))));
    const int y0 = std::max(firstRow_, static_cast<int>(std::lround(std::max(r.y, -1.0f))));
    const int y1 = std::min(endRow_, static_cast<int>(std::lround(std::min(r.y + r.height, 1e6f))));
    if (!(r.height > 0.0f)) return;
    for (int y = y0; y < y1; ++y) {
        // Measured at the pixel's centre from the unclipped top edge, so cutting off rows does not
        // shift the colours. A height of 4 starting at 0 gives t = 0.125, 0.375, 0.625 and 0.875.
        const float t = std::clamp((static_cast<float>(y) + 0.5f - r.y) / r.height, 0.0f, 1.0f);
        const Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                      top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = x0; x < x1; ++x) Blend(base + static_cast<std::size_t>(x), c, 1.0f);
    }
}

void Painter::DrawTexture(const Texture& t, const Matrix4x4& place, Color tint) {
    const int tw = t.width(), th = t.height();
    if (tw <= 0 || th <= 0 ||
        t.rgba().size() < static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4U) {
        return;
    }
    // The unit square's image: origin o, axes u (across) and v (down).
    const Vec3 o = place.MultiplyPoint({0, 0, 0});
    const Vec3 ue = place.MultiplyPoint({1, 0, 0});
    const Vec3 ve = place.MultiplyPoint({0, 1, 0});
    const double ux = ue.x - o.x, uy = ue.y - o.y, vx = ve.x - o.x, vy = ve.y - o.y;
    // The signed area of the placed square in pixels. Near zero the square has collapsed to a line
    // or a point and the map cannot be inverted.
    const double det = ux * vy - uy * vx;
    if (!(std::abs(det) > 1e-9) || !std::isfinite(det)) return;
    const double xs[] = {o.x, ue.x, ve.x, ue.x + ve.x - o.x};
    const double ys[] = {o.y, ue.y, ve.y, ue.y + ve.y - o.y};
    // The box round the four corners only narrows the search; whether a pixel is really inside is
    // decided from its u and v.
    const int x0 = std::max(0, static_cast<int>(std::floor(*std::min_element(xs, xs + 4))));
    const int x1 =
        std::min(width_, static_cast<int>(std::ceil(std::min(*std::max_element(xs, xs + 4),
                                                             static_cast<double>(width_)))));
    const int y0 = std::max(firstRow_, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
    const int y1 =
        std::min(endRow_, static_cast<int>(std::ceil(std::min(*std::max_element(ys, ys + 4),
                                                              static_cast<double>(height_)))));
    const std::uint8_t* texels = t.rgba().data();
    // A texel's channels as the colour's, byte / 255.
    static const std::array<float, 256> kUnit = [] {
        std::array<float, 256> unit{};
        for (int i = 0; i < 256; ++i) {
            unit[static_cast<std::size_t>(i)] = static_cast<float>(i) / 255.0f;
        }
        return unit;
    }();
    auto lay = [&](std::size_t pixel, const std::uint8_t* s) {
        if (s[3] == 0) return;
        const Color c{kUnit[s[0]] * tint.r, kUnit[s[1]] * tint.g, kUnit[s[2]] * tint.b,
                      kUnit[s[3]] * tint.a};
        Blend(pixel, c, 1.0f);
    };
    if (uy == 0.0 && vx == 0.0) {
        // Neither turned nor sheared (how the art lays in its layers and outlines): a pixel's
        // texel column follows from its column alone and its row from its row alone, so each
        // is worked out once, by the same arithmetic as below (whose other terms are zeros).
        std::vector<int> columns;  // the texel column of x0 + i, or -1 outside the picture
        columns.reserve(static_cast<std::size_t>(std::max(0, x1 - x0)));
        for (int x = x0; x < x1; ++x) {
            // With uy and vx zero this is the distance from o.x divided by ux, so mirrored
            // placements work too. Two texels laid over 4 pixels from x = 10 give pixel 12 u = 2.5
            // / 4 = 0.625, which is column 1.
            const double u = ((x + 0.5 - o.x) * vy) / det;
            columns.push_back(u < 0.0 || u >= 1.0 ? -1
                                                  : std::min(tw - 1, static_cast<int>(u * tw)));
        }
        for (int y = y0; y < y1; ++y) {
            const double v = (ux * (y + 0.5 - o.y)) / det;
            if (v < 0.0 || v >= 1.0) continue;
            const auto ty = static_cast<std::size_t>(std::min(th - 1, static_cast<int>(v * th)));
            const std::uint8_t* row = texels + ty * static_cast<std::size_t>(tw) * 4U;
            const std::size_t base = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
            for (int x = x0; x < x1; ++x) {
                const int tx = columns[static_cast<std::size_t>(x - x0)];
                if (tx >= 0)
                    lay(base + static_cast<std::size_t>(x),
                        row + static_cast<std::size_t>(tx) * 4U);
            }
        }
        return;
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double px = x + 0.5 - o.x, py = y + 0.5 - o.y;
            // Solves (px, py) = u * (ux, uy) + v * (vx, vy) for the pixel's centre. For a quarter
            // turn with u axis (0, 10) and v axis (-10, 0), det is 100 and the offset (-2.5, 7.5)
            // gives u = 0.75 and v = 0.25. The nearest texel is taken without filtering.
            const double u = (px * vy - py * vx) / det;
            const double v = (ux * py - uy * px) / det;
            if (u < 0.0 || u >= 1.0 || v < 0.0 || v >= 1.0) continue;
            const auto tx = std::min(tw - 1, static_cast<int>(u * tw));
            const auto ty = std::min(th - 1, static_cast<int>(v * th));
            const std::uint8_t* s =
                texels + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) +
                          static_cast<std::size_t>(tx)) *
                             4U;
            lay(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x),
                s);
        }
    }
}

std::vector<std::uint8_t> Painter::Pixels() const {
    std::vector<std::uint8_t> out(px_.size());
    // Rows left clear are clear in the picture too.
    const std::size_t row = static_cast<std::size_t>(width_) * 4U;
    for (std::size_t i = static_cast<std::size_t>(firstRow_) * row;
         i < static_cast<std::size_t>(endRow_) * row; i += 4) {
        const float a = px_[i + 3];
        if (a == 0.0f) continue;  // clear, whatever its colour channels hold
        // Undoes the premultiplication: a stored red of 0.25 at alpha 0.5 becomes 0.5 and is
        // written as 128.
        const float k = a > 0.0f ? 1.0f / a : 0.0f;
        out[i] = ToByte(px_[i] * k);
        out[i + 1] = ToByte(px_[i + 1] * k);
        out[i + 2] = ToByte(px_[i + 2] * k);
        out[i + 3] = ToByte(a);
    }
    return out;
}

// The pixels are converted afresh on each call, so painting may go on afterwards without changing
// a texture already handed out.
TexturePtr Painter::ToTexture(std::string name) const {
    return std::make_shared<Texture>(width_, height_, Pixels(), std::move(name));
}

}  // namespace fd

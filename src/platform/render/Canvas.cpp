#include "platform/render/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "platform/render/CanvasKernels.h"
#include "platform/render/CanvasTexture.h"
#include "platform/render/WorkerPool.h"

namespace fd {

namespace {

using canvas::Div255;
using canvas::Pack;
using canvas::Pixel;
using canvas::StepsWithin;

using canvas::Rgba;
using canvas::ToRgba;

// Float to int for a pixel coordinate already known to be finite; clamps to lo .. hi first so
// the conversion is always in range.
int ClampToInt(float v, int lo, int hi) {
    if (!(v > static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

// First pixel whose centre is at or right of v.
int FirstCentreAtOrAfter(float v, int lo, int hi) {
    if (std::isnan(v)) return lo;
    const float c = std::ceil(
        std::clamp(v - 0.5f, static_cast<float>(lo) - 1.0f, static_cast<float>(hi) + 1.0f));
    return ClampToInt(c, lo, hi);
}

bool AnyNan(std::initializer_list<float> values) {
    return std::any_of(values.begin(), values.end(), [](float v) { return std::isnan(v); });
}

// Texels [from, to) of a row with the tint (its bytes R, G, B, A) applied, into the same
// places of `out`.
void TintTexels(std::uint8_t* out, const std::uint8_t* in, int from, int to, const int* tint) {
    const int t[4] = {tint[0], tint[1], tint[2], tint[3]};
    for (int i = from * 4, e = to * 4; i < e; i += 4) {
        for (int c = 0; c < 4; ++c) {
            out[i + c] = static_cast<std::uint8_t>(Div255(in[i + c] * t[c]));
        }
    }
}

// A texture row copied whole onto a span: the texture row, the span, and the walk.
struct Copied {
    int row = -1, x0 = 0, x1 = 0;  // row: the first of the texture rows that are the same
    std::int64_t su = 0, dsu = 0;
    friend bool operator==(const Copied&, const Copied&) = default;
};

const canvas::Kernels& Choose(Canvas::Instructions instructions) {
    if (instructions == Canvas::Instructions::Plain) return canvas::PlainKernels();
    if (instructions == Canvas::Instructions::Widest) {
        if (const canvas::Kernels* wide = canvas::WideKernels()) return *wide;
    }
    return canvas::BaselineKernels();
}

// One texture draw over `limit` worked out (the texture's size and buffer already checked).
canvas::TextureDraw Prepared(const Texture& t, Vec2 o, Vec2 a, Vec2 b, Rgba k,
                             const Canvas::Box& box, const Canvas::Box& limit) {
    const int tw = t.width();
    const int th = t.height();
    const double ux = a.x - o.x, uy = a.y - o.y;
    const double vx = b.x - o.x, vy = b.y - o.y;
    const double det = ux * vy - uy * vx;
    const std::uint8_t* texels = t.rgba().data();
    canvas::TextureDraw draw{};
    draw.texture = &t;
    draw.texels = texels;
    draw.tw = tw;
    draw.th = th;
    draw.box = box;
    draw.limit = limit;
    draw.ox = o.x;
    draw.oy = o.y;
    draw.ux = ux;
    draw.uy = uy;
    draw.vx = vx;
    draw.vy = vy;
    draw.det = det;
    draw.duX = vy / det;
    draw.dvX = -uy / det;
    draw.tint[0] = k.r;
    draw.tint[1] = k.g;
    draw.tint[2] = k.b;
    draw.tint[3] = k.a;
    draw.kind = k.r == 255 && k.g == 255 && k.b == 255
                    ? (k.a == 255 ? canvas::Tint::None : canvas::Tint::Alpha)
                    : canvas::Tint::Full;
    draw.solid = tw == 1 && th == 1;
    draw.solidAlpha = Div255(texels[3] * k.a);
    draw.solidColour =
        Pack(Div255(texels[0] * k.r), Div255(texels[1] * k.g), Div255(texels[2] * k.b), 255);
    draw.visible = t.VisibleBounds();
    return draw;
}

// A walk that steps through texture rows along a pixel row (or stands still) is a turned
// texture's: CanvasTurned.cpp draws it.
bool Turned(const canvas::TextureDraw& draw) {
    const canvas::TexelWalk walk = draw.Steps();
    return walk.dsv != 0 || walk.dsu == 0;
}

// The same float, bit for bit (a zero's sign included).
bool Same(Vec2 p, Vec2 q) {
    return std::memcmp(&p, &q, sizeof(Vec2)) == 0;
}

}  // namespace

bool Canvas::WideAvailable() {
    return canvas::WideKernels() != nullptr;
}

Canvas::Canvas(int width, int height, Instructions instructions, WorkerPool* workers)
    : width_(width),
      height_(height),
      tilesX_((width + kTile - 1) / kTile),
      tilesY_((height + kTile - 1) / kTile),
      kernels_(&Choose(instructions)),
      shortcuts_(instructions != Instructions::Plain),
      pool_(workers != nullptr && workers->count() > 1 && shortcuts_ ? workers : nullptr),
      putAllOff_(pool_ != nullptr),
      putOffPerTile_(putAllOff_ ? kPutOffPerTileShared : kPutOffPerTile),
      tinted_(static_cast<std::size_t>(pool_ != nullptr ? pool_->count() : 1)) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        throw std::invalid_argument("canvas size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is outside 1.." +
                                    std::to_string(kMaxSize));
    }
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                   Pack(0, 0, 0, 255));
    tiles_.resize(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_));
    clip_ = {0, 0, width, height};
}

void Canvas::Materialize(const Box& box) const {
    if (owedTiles_ == 0 || box.Empty()) return;
    const int tx0 = box.x0 / kTile, tx1 = (box.x1 - 1) / kTile + 1;
    // Only the rows of tiles that may owe anything.
    const int ty0 = std::max(box.y0 / kTile, owedRow0_);
    const int ty1 = std::min((box.y1 - 1) / kTile + 1, owedRow1_);
    if (ty0 >= ty1) return;
    const int rows = ty1 - ty0;
    Settled settled;
    if (pool_ != nullptr && rows >= kSharedRows) {
        // Bands of tile rows, several for each worker (a row of tiles each, at the canvas'
        // own size), so that one that meets the figures, or a worker the system holds up for
        // a moment, does not hold the rest up. Each band is the tiles' own business: no two
        // write a pixel or a tile in common.
        const int parts = std::min(rows, pool_->count() * 8);
        // Each worker's counts on a cache line of its own.
        struct alignas(64) Counted {
            Settled settled;
        };
        std::array<Counted, WorkerPool::kMaxCount> each{};
        pool_->Run(parts, [&](int part, int worker) {
            const Settled s =
                WriteTiles(tx0, tx1, ty0 + rows * part / parts, ty0 + rows * (part + 1) / parts,
                           tinted_[static_cast<std::size_t>(worker)]);
            Settled& mine = each[static_cast<std::size_t>(worker)].settled;
            mine.owed += s.owed;
            mine.putOff += s.putOff;
        });
        for (const Counted& c : each) {
            settled.owed += c.settled.owed;
            settled.putOff += c.settled.putOff;
        }
    } else {
        settled = WriteTiles(tx0, tx1, ty0, ty1, tinted_[0]);
    }
    owedTiles_ -= settled.owed;
    putOffTiles_ -= settled.putOff;
    if (owedTiles_ == 0) owedRow0_ = owedRow1_ = 0;
}

void Canvas::Owe(int ty) {
    OweRows(ty, ty + 1, 1);
}

void Canvas::Ready() const {
    // A frame limited to a few rows (a title gliding into place) is written quickly enough:
    // the workers' wait for it would cost more than their wake-up saves.
    if (pool_ != nullptr && (clip_.y1 - clip_.y0) * 2 >= height_) pool_->Ready();
}

Canvas::Settled Canvas::WriteTiles(int tx0, int tx1, int ty0, int ty1,
                                   std::vector<std::uint8_t>& tinted) const {
    Settled settled;
    // First the tiles' own colours. Rows that run across the whole canvas in one colour are
    // one stretch of memory: bands of such rows are gathered and written in one go.
    std::size_t stretchStart = 0, stretchEnd = 0;
    Pixel stretchColour = 0;
    auto writeStretch = [&] {
        if (stretchEnd > stretchStart) {
            kernels_->fill(pixels_.data() + stretchStart,
                           static_cast<int>(stretchEnd - stretchStart), stretchColour);
        }
        stretchStart = stretchEnd = 0;
    };
    std::size_t firstCall = putOff_.size(), lastCall = 0;
    for (int ty = ty0; ty < ty1; ++ty) {
        Tile* band = &TileAt(0, ty);
        const int y0 = ty * kTile, y1 = std::min(height_, y0 + kTile);
        for (int tx = tx0; tx < tx1;) {
            Tile& tile = band[tx];
            if (tile.putOff > 0) {
                firstCall = std::min<std::size_t>(firstCall, tile.calls[0]);
                lastCall = std::max<std::size_t>(lastCall, tile.calls[tile.putOff - 1]);
                tile.next = 0;
            }
            if (!tile.uniform) {
                ++tx;
                continue;
            }
            // Neighbours of the same colour are written together.
            const Pixel colour = tile.colour;
            int end = tx;
            for (; end < tx1 && band[end].uniform && band[end].colour == colour; ++end) {
                Tile& same = band[end];
                same.uniform = false;
                if (same.putOff == 0) {
                    ++settled.owed;
                } else if (end > tx) {
                    firstCall = std::min<std::size_t>(firstCall, same.calls[0]);
                    lastCall = std::max<std::size_t>(lastCall, same.calls[same.putOff - 1]);
                    same.next = 0;
                }
            }
            const int x0 = tx * kTile, x1 = std::min(width_, end * kTile);
            if (x0 == 0 && x1 == width_) {
                const std::size_t from = static_cast<std::size_t>(y0) * Stride();
                const std::size_t to = static_cast<std::size_t>(y1) * Stride();
                if (stretchEnd != from || stretchColour != colour) {
                    writeStretch();
                    stretchStart = from;
                    stretchColour = colour;
                }
                stretchEnd = to;
            } else {
                for (int y = y0; y < y1; ++y) kernels_->fill(RawRow(y) + x0, x1 - x0, colour);
            }
            tx = end;
        }
    }
    writeStretch();
    // Then the calls put off, oldest first: each over the runs of tiles, band by band, whose
    // next call it is (a tile's calls are in the order they were made).
    for (std::size_t call = firstCall; call <= lastCall && call < putOff_.size(); ++call) {
        const Box& cb = putOff_[call].box;
        const int cx0 = std::max(tx0, cb.x0 / kTile), cx1 = std::min(tx1, (cb.x1 - 1) / kTile + 1);
        const int cy0 = std::max(ty0, cb.y0 / kTile), cy1 = std::min(ty1, (cb.y1 - 1) / kTile + 1);
        for (int ty = cy0; ty < cy1; ++ty) {
            Tile* band = &TileAt(0, ty);
            auto takes = [&](int tx) {
                const Tile& tile = band[tx];
                return tile.next < tile.putOff && tile.calls[tile.next] == call;
            };
            for (int tx = cx0; tx < cx1;) {
                if (!takes(tx)) {
                    ++tx;
                    continue;
                }
                int end = tx;
                for (; end < cx1 && takes(end); ++end) {
                    Tile& tile = band[end];
                    if (++tile.next == tile.putOff) {
                        tile.putOff = 0;
                        ++settled.putOff;
                        ++settled.owed;
                    }
                }
                DrawCall(putOff_[call],
                         {std::max(cb.x0, tx * kTile), std::max(cb.y0, ty * kTile),
                          std::min(cb.x1, end * kTile), std::min(cb.y1, ty * kTile + kTile)},
                         tinted);
                tx = end;
            }
        }
    }
    return settled;
}

void Canvas::DrawCall(const PutOff& call, const Box& limit,
                      std::vector<std::uint8_t>& tinted) const {
    switch (call.kind) {
        case PutOff::Kind::Set:
            for (int y = limit.y0; y < limit.y1; ++y) {
                kernels_->fill(RawRow(y) + limit.x0, limit.x1 - limit.x0, call.colour);
            }
            break;
        case PutOff::Kind::Blend:
            for (int y = limit.y0; y < limit.y1; ++y) {
                kernels_->blend(RawRow(y) + limit.x0, limit.x1 - limit.x0, call.colour, call.alpha);
            }
            break;
        case PutOff::Kind::Texture:
            if (call.twin != nullptr) {
                PaintPair(call, limit, tinted);
                break;
            }
            Paint(*call.texture, call.o, call.a, call.b, call.tint, call.box, limit, tinted);
            break;
        case PutOff::Kind::Coverage:
            for (int y = limit.y0; y < limit.y1; ++y) {
                const std::uint8_t* cov =
                    call.coverage +
                    static_cast<std::size_t>(y - call.top) * static_cast<std::size_t>(call.width) +
                    static_cast<std::size_t>(limit.x0 - call.left);
                kernels_->coverage(RawRow(y) + limit.x0, limit.x1 - limit.x0, cov, call.colour,
                                   call.alpha);
            }
            break;
    }
}

std::size_t Canvas::NewPutOff(PutOff call) {
    if (putOffTiles_ == 0) putOff_.clear();  // keeps its room: a steady frame allocates nothing
    if (putOff_.size() >= std::numeric_limits<std::uint16_t>::max()) return kNoCall;
    putOff_.push_back(std::move(call));
    return putOff_.size() - 1;
}

bool Canvas::PutOffOver(const Box& box) const {
    if (putOffTiles_ == 0) return false;
    const int tx0 = box.x0 / kTile, tx1 = (box.x1 - 1) / kTile + 1;
    const int ty0 = box.y0 / kTile, ty1 = (box.y1 - 1) / kTile + 1;
    for (int ty = ty0; ty < ty1; ++ty) {
        for (int tx = tx0; tx < tx1; ++tx) {
            if (TileAt(tx, ty).putOff > 0) return true;
        }
    }
    return false;
}

void Canvas::PutOnTiles(std::size_t index) {
    if (index == kNoCall) return;
    const Box& box = putOff_[index].box;
    const int tx0 = box.x0 / kTile, tx1 = (box.x1 - 1) / kTile + 1;
    const int ty0 = box.y0 / kTile, ty1 = (box.y1 - 1) / kTile + 1;
    const auto call = static_cast<std::uint16_t>(index);
    for (int ty = ty0; ty < ty1; ++ty) {
        Tile* band = &TileAt(0, ty);
        // Counted here and added once a row: the tiles' bytes may alias the counts.
        int owed = 0, held = 0;
        for (int tx = tx0; tx < tx1; ++tx) {
            Tile& tile = band[tx];
            if (tile.putOff == putOffPerTile_) {
                putOffTiles_ += held;
                OweRows(ty, ty + 1, owed);
                owed = held = 0;
                Materialize(TileBox(tx, ty));  // a full tile: its calls first
                PutOn(tile, ty, index);
                continue;
            }
            owed += tile.Owes() ? 0 : 1;
            held += tile.putOff == 0 ? 1 : 0;
            tile.calls[tile.putOff++] = call;
        }
        putOffTiles_ += held;
        OweRows(ty, ty + 1, owed);
    }
}

bool Canvas::PutOn(Tile& tile, int ty, std::size_t index) {
    if (index == kNoCall || tile.putOff == putOffPerTile_) return false;
    if (!tile.Owes()) Owe(ty);
    if (tile.putOff == 0) ++putOffTiles_;
    tile.calls[tile.putOff++] = static_cast<std::uint16_t>(index);
    return true;
}

void Canvas::Drop(Tile& tile) {
    if (tile.Owes()) --owedTiles_;
    if (tile.putOff > 0) --putOffTiles_;
    tile.uniform = false;
    tile.putOff = 0;
}

void Canvas::Forget(const Box& box) {
    if (owedTiles_ == 0 || box.Empty()) return;
    const TileRange inside = WholeTiles(box);
    for (int ty = inside.ty0; ty < inside.ty1; ++ty) {
        for (int tx = inside.tx0; tx < inside.tx1; ++tx) Drop(TileAt(tx, ty));
    }
}

void Canvas::Flush() const {
    Materialize({0, 0, width_, height_});
    // Every call is drawn: the textures they kept are let go (the list keeps its room).
    if (putOffTiles_ == 0) putOff_.clear();
}

template <class Pick, class Work>
void Canvas::ForTiles(const Box& b, Pick pick, Work work) {
    const int tx0 = b.x0 / kTile, tx1 = (b.x1 - 1) / kTile + 1;
    const int ty0 = b.y0 / kTile, ty1 = (b.y1 - 1) / kTile + 1;
    // Whether each tile of the band needs its pixels worked on (at most kMaxSize / kTile).
    bool needs[kMaxSize / kTile + 1];
    for (int ty = ty0; ty < ty1; ++ty) {
        Tile* band = &TileAt(0, ty);
        const int tileY0 = ty * kTile, tileY1 = std::min(height_, tileY0 + kTile);
        const bool wholeRows = b.y0 <= tileY0 && b.y1 >= tileY1;
        bool any = false;
        for (int tx = tx0; tx < tx1; ++tx) {
            const int tileX0 = tx * kTile, tileX1 = std::min(width_, tileX0 + kTile);
            const bool whole = wholeRows && b.x0 <= tileX0 && b.x1 >= tileX1;
            const bool need = pick(band[tx], whole, ty);
            needs[tx - tx0] = need;
            if (need && band[tx].Owes()) Materialize({tileX0, tileY0, tileX1, tileY1});
            any = any || need;
        }
        if (!any) continue;
        const int y0 = std::max(b.y0, tileY0), y1 = std::min(b.y1, tileY1);
        for (int tx = tx0; tx < tx1;) {
            if (!needs[tx - tx0]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tx1 && needs[end - tx0]) ++end;
            const int x0 = std::max(b.x0, tx * kTile), x1 = std::min(b.x1, end * kTile);
            for (int y = y0; y < y1; ++y) work(RawRow(y), x0, x1);
            tx = end;
        }
    }
}

void Canvas::SetBox(const Box& box, Pixel p) {
    const Box b = Clipped(box);
    if (b.Empty()) return;
    std::size_t call = kNoCall;
    bool made = false;  // the call is made when a tile first takes it
    auto partly = [&](const Box& part) {
        ForTiles(
            part,
            [&](Tile& tile, bool whole, int ty) {
                if (!shortcuts_) return true;
                if (whole) {
                    Drop(tile);  // every pixel of it would be p
                    tile.uniform = true;
                    tile.colour = p;
                    Owe(ty);
                    return false;
                }
                // Over calls still put off, this one waits its turn too (and every one, when
                // several workers write the tiles).
                if (tile.putOff == 0 && !putAllOff_) return true;
                if (!std::exchange(made, true))
                    call = NewPutOff(PutOff::Filled(PutOff::Kind::Set, b, p, 255));
                return !PutOn(tile, ty, call);
            },
            [this, p](Pixel* row, int x0, int x1) { kernels_->fill(row + x0, x1 - x0, p); });
    };
    const TileRange inside = shortcuts_ ? WholeTiles(b) : TileRange{};
    if (inside.Empty()) {
        partly(b);
        return;
    }
    // The tiles wholly inside only remember the colour, in one pass; the strips around them
    // are drawn or put off as any box is.
    int owed = 0, held = 0;
    for (int ty = inside.ty0; ty < inside.ty1; ++ty) {
        Tile* band = &TileAt(0, ty);
        for (int tx = inside.tx0; tx < inside.tx1; ++tx) {
            Tile& tile = band[tx];
            owed += tile.Owes() ? 0 : 1;
            held += tile.putOff > 0 ? 1 : 0;
            tile.uniform = true;
            tile.putOff = 0;
            tile.colour = p;
        }
    }
    putOffTiles_ -= held;
    OweRows(inside.ty0, inside.ty1, owed);
    for (const Box& strip : Around(b, inside)) {
        if (!strip.Empty()) partly(strip);
    }
}

Canvas::TileRange Canvas::WholeTiles(const Box& box) const {
    if (box.Empty()) return {};
    // From the first tile edge at or after x0 to the last at or before x1 (the canvas' own
    // edge counts as a tile edge).
    return {(box.x0 + kTile - 1) / kTile, box.x1 == width_ ? tilesX_ : box.x1 / kTile,
            (box.y0 + kTile - 1) / kTile, box.y1 == height_ ? tilesY_ : box.y1 / kTile};
}

std::array<Canvas::Box, 4> Canvas::Around(const Box& b, const TileRange& inside) const {
    const int x0 = inside.tx0 * kTile, x1 = std::min(width_, inside.tx1 * kTile);
    const int y0 = inside.ty0 * kTile, y1 = std::min(height_, inside.ty1 * kTile);
    return {Box{b.x0, b.y0, b.x1, y0}, Box{b.x0, y1, b.x1, b.y1}, Box{b.x0, y0, x0, y1},
            Box{x1, y0, b.x1, y1}};
}

void Canvas::OweRows(int ty0, int ty1, int tiles) {
    if (tiles == 0) return;
    if (owedTiles_ == 0) {
        owedRow0_ = ty0;
        owedRow1_ = ty1;
    } else {
        owedRow0_ = std::min(owedRow0_, ty0);
        owedRow1_ = std::max(owedRow1_, ty1);
    }
    owedTiles_ += tiles;
}

bool Canvas::wide() const {
    return kernels_ == canvas::WideKernels();
}

Canvas::Box Canvas::Clipped(const Box& box) const {
    Box b{std::max(box.x0, clip_.x0), std::max(box.y0, clip_.y0), std::min(box.x1, clip_.x1),
          std::min(box.y1, clip_.y1)};
    if (b.Empty()) return {};
    return b;
}

void Canvas::SetClip(const Box& box) {
    clip_ = {0, 0, width_, height_};
    clip_ = Clipped(box);
}

Canvas::Box Canvas::Cover(float x0, float y0, float x1, float y1) const {
    if (AnyNan({x0, y0, x1, y1})) return {clip_.x0, clip_.y0, clip_.x0, clip_.y0};
    return {
        FirstCentreAtOrAfter(x0, clip_.x0, clip_.x1), FirstCentreAtOrAfter(y0, clip_.y0, clip_.y1),
        FirstCentreAtOrAfter(x1, clip_.x0, clip_.x1), FirstCentreAtOrAfter(y1, clip_.y0, clip_.y1)};
}

void Canvas::Clear(const Box& box, Color c) {
    const Box b = Clipped(box);
    if (b.Empty()) return;
    const Rgba k = ToRgba(c);
    SetBox(b, Pack(k.r, k.g, k.b, k.a));
}

void Canvas::Fill(const Box& box, Color c) {
    const Box b = Clipped(box);
    if (b.Empty()) return;
    const Rgba k = ToRgba(c);
    if (k.a == 0) return;
    const Pixel src = Pack(k.r, k.g, k.b, 255);
    if (k.a == 255) {
        SetBox(b, src);
        return;
    }
    const auto blend = kernels_->blend;
    const int alpha = k.a;
    std::size_t call = kNoCall;
    bool made = false;  // the call is made when a tile first takes it
    auto partly = [&](const Box& part) {
        ForTiles(
            part,
            [&](Tile& tile, bool whole, int ty) {
                if (!shortcuts_) return true;
                if (whole && tile.uniform && tile.putOff == 0) {
                    blend(&tile.colour, 1, src, alpha);  // the same arithmetic as for every pixel
                    return false;
                }
                // A whole tile's blend waits for what may cover it; over calls still put off,
                // any blend waits its turn too.
                if (!whole && tile.putOff == 0 && !putAllOff_) return true;
                if (!std::exchange(made, true))
                    call = NewPutOff(PutOff::Filled(PutOff::Kind::Blend, b, src, alpha));
                return !PutOn(tile, ty, call);
            },
            [&](Pixel* row, int x0, int x1) { blend(row + x0, x1 - x0, src, alpha); });
    };
    const TileRange inside = shortcuts_ ? WholeTiles(b) : TileRange{};
    if (inside.Empty()) {
        partly(b);
        return;
    }
    // The tiles wholly inside, in one pass: a tile of one colour blends it (a run of tiles of
    // the same colour blends it once), any other waits for what may cover it.
    Pixel under = 0, blended = 0;
    bool known = false;
    for (int ty = inside.ty0; ty < inside.ty1; ++ty) {
        Tile* band = &TileAt(0, ty);
        for (int tx = inside.tx0; tx < inside.tx1; ++tx) {
            Tile& tile = band[tx];
            if (tile.uniform && tile.putOff == 0) {
                if (!known || tile.colour != under) {
                    under = tile.colour;
                    blended = under;
                    blend(&blended, 1, src, alpha);
                    known = true;
                }
                tile.colour = blended;
                continue;
            }
            if (!std::exchange(made, true))
                call = NewPutOff(PutOff::Filled(PutOff::Kind::Blend, b, src, alpha));
            if (PutOn(tile, ty, call)) continue;
            // No room: what the tile owes first, then the blend.
            const Box t = TileBox(tx, ty);
            Materialize(t);
            for (int y = t.y0; y < t.y1; ++y) blend(RawRow(y) + t.x0, t.x1 - t.x0, src, alpha);
        }
    }
    for (const Box& strip : Around(b, inside)) {
        if (!strip.Empty()) partly(strip);
    }
}

void Canvas::Stroke(float x0, float y0, float x1, float y1, float thickness, Color c) {
    if (!(thickness > 0.0f)) return;
    if (!(x1 > x0) || !(y1 > y0)) return;
    const float t = std::max(thickness, 1.0f);
    // Four bands that partition the border: no pixel is blended twice.
    const float topEnd = std::min(y0 + t, y1);
    const float bottomStart = std::max(y1 - t, topEnd);
    const float leftEnd = std::min(x0 + t, x1);
    const float rightStart = std::max(x1 - t, leftEnd);
    Fill(Cover(x0, y0, x1, topEnd), c);
    Fill(Cover(x0, bottomStart, x1, y1), c);
    Fill(Cover(x0, topEnd, leftEnd, bottomStart), c);
    Fill(Cover(rightStart, topEnd, x1, bottomStart), c);
}

void Canvas::DrawTexture(const Texture& t, Vec2 o, Vec2 a, Vec2 b, Color tint) {
    const int tw = t.width();
    const int th = t.height();
    // A texture whose pixel buffer is shorter than its size claims is skipped, not read past.
    if (tw <= 0 || th <= 0 ||
        t.rgba().size() < static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4U) {
        return;
    }
    const Rgba k = ToRgba(tint);
    if (k.a == 0) return;

    const double ux = a.x - o.x, uy = a.y - o.y;  // texture's x axis in output space
    const double vx = b.x - o.x, vy = b.y - o.y;  // texture's y axis
    const double det = ux * vy - uy * vx;
    if (!(std::abs(det) > 1e-9) || !std::isfinite(det)) return;  // degenerate, or NaN / inf

    const float dx = a.x + b.x - o.x;  // fourth corner
    const float dy = a.y + b.y - o.y;
    const Box box = Cover(std::min({o.x, a.x, b.x, dx}), std::min({o.y, a.y, b.y, dy}),
                          std::max({o.x, a.x, b.x, dx}), std::max({o.y, a.y, b.y, dy}));
    if (box.Empty()) return;
    // An opaque texture drawn upright writes every pixel of its box, surely every one a pixel
    // in from those of its edges that lie inside the clip: what the tiles there owe would be
    // written over at once.
    if (shortcuts_ && t.Opaque() && k.a == 255 && a.y == o.y && b.x == o.x) {
        const float left = std::min(o.x, a.x), right = std::max(o.x, a.x);
        const float top = std::min(o.y, b.y), bottom = std::max(o.y, b.y);
        Forget({left < static_cast<float>(clip_.x0) ? box.x0 : box.x0 + 1,
                top < static_cast<float>(clip_.y0) ? box.y0 : box.y0 + 1,
                right > static_cast<float>(clip_.x1) ? box.x1 : box.x1 - 1,
                bottom > static_cast<float>(clip_.y1) ? box.y1 : box.y1 - 1});
    }
    // A turned texture or a large upright one is put off, where the texture can be kept
    // until then: an opaque cover drawn later (a panel over figures, a floor over a far
    // layer) may make much of it moot. Small upright ones (a button's pieces, under their
    // label) are not worth the bookkeeping.
    const std::int64_t area = static_cast<std::int64_t>(box.x1 - box.x0) * (box.y1 - box.y0);
    const bool upright = a.y == o.y && b.x == o.x;
    // Over tiles that hold calls put off, a texture waits its turn too: drawn now, it would
    // have them written a few tiles at a time.
    if (shortcuts_ && (putAllOff_ || area >= (upright ? kPutOffUprightArea : kPutOffTurnedArea) ||
                       PutOffOver(box))) {
        if (auto kept = t.weak_from_this().lock()) {
            // Every worker may tint a row of it: their scratch grows here, not while they draw.
            for (std::vector<std::uint8_t>& scratch : tinted_) {
                if (scratch.size() < static_cast<std::size_t>(tw) * 4) {
                    scratch.resize(static_cast<std::size_t>(tw) * 4);
                }
            }
            if (PairWithLast(kept, o, a, b, tint, box)) return;
            PutOff drawn;
            drawn.kind = PutOff::Kind::Texture;
            drawn.box = box;
            drawn.texture = std::move(kept);
            drawn.o = o;
            drawn.a = a;
            drawn.b = b;
            drawn.tint = tint;
            const std::size_t call = NewPutOff(std::move(drawn));
            if (call != kNoCall) {
                PutOnTiles(call);
                return;
            }
        }
    }
    Materialize(box);
    Paint(t, o, a, b, tint, box, box, tinted_[0]);
}

bool Canvas::PairWithLast(std::shared_ptr<const Texture>& t, Vec2 o, Vec2 a, Vec2 b, Color tint,
                          const Box& box) {
    if (putOff_.empty()) return false;
    const std::size_t last = putOff_.size() - 1;
    PutOff& call = putOff_[last];
    if (call.kind != PutOff::Kind::Texture || call.twin != nullptr || call.box != box ||
        !Same(call.o, o) || !Same(call.a, a) || !Same(call.b, b) ||
        call.texture->width() != t->width() || call.texture->height() != t->height()) {
        return false;
    }
    // A tile written since (or dropped under a cover) no longer owes the call its pixels.
    const int tx0 = box.x0 / kTile, tx1 = (box.x1 - 1) / kTile + 1;
    const int ty0 = box.y0 / kTile, ty1 = (box.y1 - 1) / kTile + 1;
    for (int ty = ty0; ty < ty1; ++ty) {
        for (int tx = tx0; tx < tx1; ++tx) {
            const Tile& tile = TileAt(tx, ty);
            if (tile.putOff == 0 || tile.calls[tile.putOff - 1] != last) return false;
        }
    }
    call.twin = std::move(t);
    call.twinTint = tint;
    return true;
}

void Canvas::PaintPair(const PutOff& call, const Box& limit,
                       std::vector<std::uint8_t>& tinted) const {
    const canvas::TextureDraw first =
        Prepared(*call.texture, call.o, call.a, call.b, ToRgba(call.tint), call.box, limit);
    const canvas::TextureDraw second =
        Prepared(*call.twin, call.o, call.a, call.b, ToRgba(call.twinTint), call.box, limit);
    auto walked = [](const canvas::TextureDraw& d) {
        return !d.solid && d.visible.x0 < d.visible.x1;
    };
    // The same corners and size: both are turned or neither is.
    if (walked(first) && walked(second) && Turned(first)) {
        DrawTurned(first, &second);
        return;
    }
    Paint(*call.texture, call.o, call.a, call.b, call.tint, call.box, limit, tinted);
    Paint(*call.twin, call.o, call.a, call.b, call.twinTint, call.box, limit, tinted);
}

void Canvas::Paint(const Texture& t, Vec2 o, Vec2 a, Vec2 b, Color tint, const Box& box,
                   const Box& limit, std::vector<std::uint8_t>& tinted) const {
    const int tw = t.width();
    const int th = t.height();
    const Rgba k = ToRgba(tint);
    const std::uint8_t* texels = t.rgba().data();
    const canvas::TextureDraw draw = Prepared(t, o, a, b, k, box, limit);
    const double uy = draw.uy, vx = draw.vx;
    if (draw.solid && draw.solidAlpha == 0) return;
    if (shortcuts_ && draw.visible.x0 >= draw.visible.x1) return;  // nothing in it to see
    if (shortcuts_ && Turned(draw)) {
        DrawTurned(draw);
        return;
    }

    const canvas::Kernels& kernels = *kernels_;
    const int* tintBytes = draw.tint;
    const bool solid = draw.solid;
    const int solidAlpha = draw.solidAlpha;
    const Pixel solidColour = draw.solidColour;
    const canvas::Tint kind = draw.kind;
    const auto shade = kernels.texels[static_cast<int>(kind)];

    Copied copied;  // the last row copied whole
    // Upright, u depends on x alone and v on y alone: every row whose centre is inside in v
    // has the same span, found once.
    const bool upright = uy == 0.0 && vx == 0.0 && shortcuts_;
    // So is the walk across it, but for the texture row it reads.
    bool spanKnown = false;
    int spanX0 = 0, spanX1 = 0;
    canvas::TexelWalk spanWalk{};
    for (int y = limit.y0; y < limit.y1; ++y) {
        double v = 0.0;
        if (upright) {
            v = draw.V(box.x0 + 0.5 - o.x, y + 0.5 - o.y);
            if (!(v >= 0.0 && v < 1.0)) continue;
        }
        int x0 = spanX0, x1 = spanX1;
        if (!spanKnown) {
            std::tie(x0, x1) = draw.RowSpan(y);
            if (upright) {
                spanKnown = true;
                spanX0 = x0;
                spanX1 = x1;
                spanWalk = draw.WalkFrom(x0, y);
            }
        }
        // The span's part inside the limit, each pixel with the texel it has in the whole span.
        const int cut0 = std::max(x0, limit.x0), cut1 = std::min(x1, limit.x1);
        if (cut0 >= cut1) continue;

        Pixel* d = RawRow(y) + cut0;
        const int n = cut1 - cut0;
        if (solid && shortcuts_) {
            if (solidAlpha == 255) {
                std::fill(d, d + n, solidColour);
            } else {
                kernels.blend(d, n, solidColour, solidAlpha);
            }
            continue;
        }

        canvas::TexelWalk walk = spanWalk;
        if (upright) {
            walk.sv = static_cast<std::int64_t>(std::floor(v * th * 65536.0));  // as WalkFrom's
        } else {
            walk = draw.WalkFrom(x0, y);
        }
        walk.su += (cut0 - x0) * walk.dsu;
        walk.sv += (cut0 - x0) * walk.dsv;
        if (!shortcuts_) {
            shade(d, n, walk, tintBytes);
            continue;
        }
        // The span reads one texture row: only its visible runs are walked.
        const int row = static_cast<int>(std::clamp<std::int64_t>(walk.sv >> 16, 0, th - 1));
        const std::int64_t su = walk.su;
        const auto runs = t.VisibleRuns(row);
        const std::uint8_t* rowTexels =
            texels + static_cast<std::size_t>(row) * static_cast<std::size_t>(tw) * 4;
        if (t.UniformRow(row)) {
            // Every pixel of the span gets the same tinted texel: one fill or one blend.
            copied = {};
            const int alpha = Div255(rowTexels[3] * k.a);
            if (alpha == 0) continue;
            const Pixel colour = Pack(Div255(rowTexels[0] * k.r), Div255(rowTexels[1] * k.g),
                                      Div255(rowTexels[2] * k.b), 255);
            if (alpha == 255) {
                kernels.fill(d, n, colour);
            } else {
                kernels.blend(d, n, colour, alpha);
            }
            continue;
        }
        // A tinted span that reads no more texels than it has pixels tints the texels it reads
        // first and draws them untinted: the same bytes, since the tint is applied texel by
        // texel.
        const std::uint8_t* source = rowTexels;
        canvas::Tint spanKind = kind;
        bool opaqueKept = kind == canvas::Tint::None;
        if (kind != canvas::Tint::None &&
            std::abs(walk.dsu) <= 65536 * std::int64_t{1}) {  // at most a texel a pixel
            if (tinted.size() < static_cast<std::size_t>(tw) * 4) {
                tinted.resize(static_cast<std::size_t>(tw) * 4);
            }
            source = tinted.data();
            walk.texels = source;
            walk.th = 1;
            walk.sv = 0;
            spanKind = canvas::Tint::None;
            opaqueKept = k.a == 255;  // opaque texels stay opaque
        }
        // Tints the texels that steps [first, end) read, when the span is drawn tinted first.
        auto tintRead = [&](int first, int end) {
            if (source == rowTexels) return;
            const std::int64_t s0 = su + first * walk.dsu, s1 = su + (end - 1) * walk.dsu;
            const auto from =
                static_cast<int>(std::clamp<std::int64_t>(std::min(s0, s1) >> 16, 0, tw - 1));
            const auto to =
                static_cast<int>(std::clamp<std::int64_t>(std::max(s0, s1) >> 16, 0, tw - 1));
            TintTexels(tinted.data(), rowTexels, from, to + 1, tintBytes);
        };
        const auto spanShade = kernels.texels[static_cast<int>(spanKind)];
        // A row that is one opaque run is copied, whatever lies under it: when the row above
        // was the same copy (a texture drawn larger than it is), its pixels are taken as they are.
        if (opaqueKept && runs.size() == 1 && runs[0].opaque && runs[0].begin == 0 &&
            runs[0].end == tw) {
            // Rows of the same texels draw the same pixels: the row above is taken as it is.
            const Copied now{t.FirstOfSameRows(row), cut0, cut1, su, walk.dsu};
            if (y > limit.y0 && copied == now) {
                std::memcpy(d, RawRow(y - 1) + cut0, static_cast<std::size_t>(n) * sizeof(Pixel));
            } else {
                tintRead(0, n);
                kernels.copy(d, n, source, su, walk.dsu, tw);
            }
            copied = now;
            continue;
        }
        copied = {};
        for (const Texture::Run& run : runs) {
            // Pixel i reads texel clamp((su + i * dsu) >> 16, 0, tw - 1): inside the run when
            // that is at least run.begin and below run.end (no bound at the texture's edges).
            const auto [first, end] =
                StepsWithin(su, walk.dsu, n, run.begin > 0, std::int64_t{run.begin} * 65536,
                            run.end < tw, std::int64_t{run.end} * 65536);
            if (first >= end) continue;
            tintRead(first, end);
            walk.su = su + first * walk.dsu;
            if (opaqueKept && run.opaque) {
                kernels.copy(d + first, end - first, source, walk.su, walk.dsu, tw);
            } else {
                spanShade(d + first, end - first, walk, tintBytes);
            }
        }
    }
}

void Canvas::DrawCoverage(const std::uint8_t* coverage, int width, int height, int left, int top,
                          const Box& box, Color c, bool kept) {
    if (coverage == nullptr || width <= 0 || height <= 0) return;
    const Rgba k = ToRgba(c);
    if (k.a == 0) return;
    const Box b = Clipped(box);
    // In 64 bits: a mask far outside the canvas must not overflow its far edge.
    const int x0 = std::max(b.x0, left);
    const int x1 = static_cast<int>(std::min<std::int64_t>(b.x1, std::int64_t{left} + width));
    const int y0 = std::max(b.y0, top);
    const int y1 = static_cast<int>(std::min<std::int64_t>(b.y1, std::int64_t{top} + height));
    if (x0 >= x1 || y0 >= y1) return;
    PutOff call;
    call.kind = PutOff::Kind::Coverage;
    call.box = {x0, y0, x1, y1};
    call.colour = Pack(k.r, k.g, k.b, 255);
    call.alpha = k.a;
    call.coverage = coverage;
    call.width = width;
    call.left = left;
    call.top = top;
    // Over tiles that hold calls put off, a kept mask waits its turn too.
    if (kept && shortcuts_ && (putAllOff_ || PutOffOver(call.box))) {
        const std::size_t index = NewPutOff(call);
        if (index != kNoCall) {
            PutOnTiles(index);
            return;
        }
    }
    Materialize(call.box);
    DrawCall(call, call.box, tinted_[0]);
}

namespace canvas {

namespace {

int ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<int>(std::lround(v * 255.0f));
}

}  // namespace

Rgba ToRgba(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

}  // namespace canvas

}  // namespace fd

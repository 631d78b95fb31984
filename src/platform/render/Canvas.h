// A picture in memory and the pixel arithmetic the software renderer draws with: opaque and
// translucent fills, outlines, textured parallelograms and coverage masks (rendered text), all
// in output pixels. It knows nothing of fonts, files or windows; the front-end draws text
// runs, writes PNG files and shows frames from its pixels.
//
//   Canvas canvas(540, 960);                                   // opaque black
//   canvas.Fill(canvas.Cover(10.0f, 10.0f, 100.0f, 40.0f), {1, 0, 0, 0.5f});
//   const std::uint8_t* rgba = canvas.bytes();                  // width * height * 4
//
// Pixel coverage: a pixel is drawn when its centre lies inside the shape; everything is
// clipped to clip(). Colours outside 0..1 are clamped; shapes with a NaN coordinate draw
// nothing. Blending is straight-alpha "over", rounded to the nearest byte. Textures are sampled
// nearest-neighbour; their fully transparent texels are skipped.
//
// The inner loops have a baseline build and, where the processor has AVX2, a wider one; a
// canvas uses the widest unless told otherwise. Both draw exactly the same bytes.
//
// Drawing is partly put off: the canvas is kept in tiles of 32 x 32 pixels, and a tile that
// an opaque fill (or a clear) covers whole only remembers its colour; a translucent fill over
// such a tile blends that one colour. Translucent fills over whole tiles, turned textures,
// large upright ones (where the texture is shared, so the canvas can keep it), and anything
// drawn over tiles that already hold such calls are put off too: each tile keeps the calls
// that still owe it pixels, in order, and an opaque fill, or an opaque upright texture, over
// the whole tile drops them all (the figures under a panel, the far stage layer under the
// floor). What a tile owes is written when something else needs its pixels, or when they are
// read (Row, bytes, Flush): each call then over the runs of tiles that still owe it, a band
// of tiles at a time, every pixel exactly as if it had been drawn at once. A texture drawn
// right after a put-off one of the same size over the same corners (a fighter's part and its
// white flash) is put off with it: both are drawn in one walk, each pixel from the first and
// then from the second.
//
// Given a WorkerPool of several workers, the canvas puts off every call it can (whatever its
// size, and over tiles that hold nothing put off yet), and writes what the tiles owe with all
// the workers at once, each a band of tile rows: the caller only sorts calls onto tiles. The
// bytes are the same for every number of workers.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"

namespace fd {

class WorkerPool;

namespace canvas {
struct Kernels;
struct TextureDraw;

// A colour as the bytes 0..255 the canvas draws it with (each channel clamped, NaN as 0).
struct Rgba {
    int r, g, b, a;
};
Rgba ToRgba(Color c);
}  // namespace canvas

class Canvas {
  public:
    // The bytes R, G, B, A of a pixel, in memory order.
    using Pixel = std::uint32_t;

    // Half-open pixel box.
    struct Box {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
        friend bool operator==(const Box&, const Box&) = default;
    };

    // Baseline and Widest: the inner loops built for the baseline processor or the widest this
    // one has, with every shortcut (put-off tiles, one-colour rows, copied runs, several
    // pixels at a time). Plain: none of the shortcuts, every pixel worked out on its own: what
    // the others are checked against.
    enum class Instructions { Plain, Baseline, Widest };

    static constexpr int kMaxSize = 16384;

    // Whether this processor runs the wider build of the inner loops.
    static bool WideAvailable();

    // Opaque black, clipped to the whole canvas. Throws std::invalid_argument for a side
    // outside 1 .. kMaxSize. `workers` (kept, not owned: it outlives the canvas) write the
    // put-off pixels with the caller; none, or a pool of one, is the caller alone.
    Canvas(int width, int height, Instructions instructions = Instructions::Widest,
           WorkerPool* workers = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    // Bytes from one row to the next (width * 4).
    int pitch() const { return width_ * 4; }
    // The pixels, every one written (see Flush); valid until the next drawing call.
    Pixel* Row(int y) {
        Flush();
        return RawRow(y);
    }
    const Pixel* Row(int y) const {
        Flush();
        return RawRow(y);
    }
    // The picture as RGBA bytes, row by row from the top; valid until the next drawing call.
    std::uint8_t* bytes() {
        Flush();
        return reinterpret_cast<std::uint8_t*>(pixels_.data());
    }
    const std::uint8_t* bytes() const {
        Flush();
        return reinterpret_cast<const std::uint8_t*>(pixels_.data());
    }
    // Writes every pixel that drawing has put off. The picture does not change.
    void Flush() const;
    // A frame (within the clip) is about to be drawn: workers that write its pixels get ready
    // for them (see WorkerPool::Ready) when it covers at least half the canvas' rows. Changes
    // nothing in the picture.
    void Ready() const;
    // Whether the wider build draws on this canvas.
    bool wide() const;
    // Whether the shortcuts are taken (all but Instructions::Plain).
    bool shortcuts() const { return shortcuts_; }
    // How many threads write put-off pixels (1: the caller alone).
    int workers() const { return static_cast<int>(tinted_.size()); }

    // Everything drawn from now on stays inside `box` (itself cut to the canvas).
    void SetClip(const Box& box);
    const Box& clip() const { return clip_; }

    // The pixels whose centres lie in the box from (x0, y0) to (x1, y1), within the clip.
    Box Cover(float x0, float y0, float x1, float y1) const;

    // Sets every pixel of the box (within the clip) to the colour, alpha included.
    void Clear(const Box& box, Color c);
    // Blends the colour over the box (within the clip).
    void Fill(const Box& box, Color c);
    // The outline of the rectangle from (x0, y0) to (x1, y1), `thickness` pixels wide inside
    // it (at least one), each pixel blended once.
    void Stroke(float x0, float y0, float x1, float y1, float thickness, Color c);
    // The texture stretched over the parallelogram with corners `origin` (the texture's
    // top-left), `xEnd` (its top-right) and `yEnd` (its bottom-left), tinted by (multiplied
    // with) `tint`. A texture whose pixel buffer is shorter than its size claims draws nothing.
    void DrawTexture(const Texture& t, Vec2 origin, Vec2 xEnd, Vec2 yEnd, Color tint);
    // A coverage mask (one byte a pixel, 0 transparent .. 255 opaque, `width` bytes a row)
    // with its top-left pixel at (left, top), in the colour, within `box` and the clip.
    // `kept`: the mask stays where it is, unchanged, until the pixels are next read or
    // flushed, so its drawing may be put off like any other.
    void DrawCoverage(const std::uint8_t* coverage, int width, int height, int left, int top,
                      const Box& box, Color c, bool kept = false);

  private:
    static constexpr int kTile = 32;
    // The most drawing calls one tile keeps put off, drawn by the caller alone and by several
    // workers (everything is put off then); one more writes them first.
    static constexpr int kPutOffPerTile = 15;
    static constexpr int kPutOffPerTileShared = 31;
    // A Materialize over at least this many tile rows is shared among the workers.
    static constexpr int kSharedRows = 4;
    // Textures drawn over at least this many pixels (their box) are put off.
    static constexpr std::int64_t kPutOffTurnedArea = 2 * kTile * kTile;
    static constexpr std::int64_t kPutOffUprightArea = 16 * kTile * kTile;
    // A drawing call put off: every pixel of `box` (the call's, within the clip it was made
    // under) it still has to write is written when its tiles are.
    struct PutOff {
        enum class Kind : std::uint8_t { Set, Blend, Texture, Coverage };
        Kind kind = Kind::Set;
        Box box;
        // Set: the pixel; Blend and Coverage: the colour, blended with `alpha`.
        Pixel colour = 0;
        int alpha = 0;
        // Coverage: DrawCoverage's mask, its width and its top-left pixel.
        const std::uint8_t* coverage = nullptr;
        int width = 0, left = 0, top = 0;
        std::shared_ptr<const Texture> texture;  // Texture: DrawTexture's arguments
        Vec2 o, a, b;
        Color tint;
        // Texture: a texture of the same size drawn right after it over the same corners (a
        // fighter's part and its white flash), with its tint; drawn in the same walk.
        std::shared_ptr<const Texture> twin;
        Color twinTint;
        static PutOff Filled(Kind kind, const Box& box, Pixel colour, int alpha) {
            PutOff call;
            call.kind = kind;
            call.box = box;
            call.colour = colour;
            call.alpha = alpha;
            return call;
        }
    };
    // What a tile owes its pixels. `uniform`: none of them is written; every one is `colour`.
    // Then the calls put off over it, oldest first (indices into putOff_), each to be drawn
    // over the tile's part of its box; an opaque fill or texture over the whole tile makes
    // them all moot.
    struct Tile {
        bool uniform = false;
        std::uint8_t putOff = 0;
        std::uint8_t next = 0;  // while Materialize writes the tile: its next call
        Pixel colour = 0;
        std::uint16_t calls[kPutOffPerTileShared] = {};
        bool Owes() const { return uniform || putOff > 0; }
    };

    std::size_t Stride() const { return static_cast<std::size_t>(width_); }
    Pixel* RawRow(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * Stride(); }
    Tile& TileAt(int tx, int ty) const {
        return tiles_[static_cast<std::size_t>(ty) * static_cast<std::size_t>(tilesX_) +
                      static_cast<std::size_t>(tx)];
    }
    Box TileBox(int tx, int ty) const {
        return {tx * kTile, ty * kTile, std::min(width_, tx * kTile + kTile),
                std::min(height_, ty * kTile + kTile)};
    }
    Box Clipped(const Box& box) const;
    // Writes the put-off pixels of every tile that meets the box.
    void Materialize(const Box& box) const;
    // Tiles that wrote everything they owed, and tiles whose put-off calls are all drawn.
    struct Settled {
        int owed = 0;
        int putOff = 0;
    };
    // Materialize's work over the tiles [tx0, tx1) x [ty0, ty1), with a worker's scratch (the
    // tinted texels of a row); it touches no tile or pixel outside them.
    Settled WriteTiles(int tx0, int tx1, int ty0, int ty1, std::vector<std::uint8_t>& tinted) const;
    // Draws the call over `limit` (within its box).
    void DrawCall(const PutOff& call, const Box& limit, std::vector<std::uint8_t>& tinted) const;
    // Whether a tile that meets the box (within the canvas) holds calls put off.
    bool PutOffOver(const Box& box) const;
    // Puts the call off on every tile its box meets.
    void PutOnTiles(std::size_t index);
    static constexpr std::size_t kNoCall = ~std::size_t{0};
    // A new put-off call, or kNoCall when the list is full. Starts the list over when no
    // tile holds a call any more.
    std::size_t NewPutOff(PutOff call);
    // Adds the put-off call to the tile (in the row of tiles ty), if it has room.
    bool PutOn(Tile& tile, int ty, std::size_t index);
    // A tile of the row of tiles ty, which owed nothing, owes something now.
    void Owe(int ty);
    // The tile owes nothing: its pixels are about to be written over, every one of them.
    void Drop(Tile& tile);
    // Tiles [tx0, tx1) x [ty0, ty1).
    struct TileRange {
        int tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;
        bool Empty() const { return tx0 >= tx1 || ty0 >= ty1; }
    };
    // The tiles wholly inside the box (within the canvas; its edge counts as a tile edge).
    TileRange WholeTiles(const Box& box) const;
    // The rest of the box around the tiles wholly inside it (not empty): above, below, left
    // and right of them; some may be empty.
    std::array<Box, 4> Around(const Box& box, const TileRange& inside) const;
    // `tiles` tiles of the rows of tiles [ty0, ty1), which owed nothing, owe something now.
    void OweRows(int ty0, int ty1, int tiles);
    // Forgets what the tiles wholly inside the box owe: their pixels are about to be written
    // over, every one of them.
    void Forget(const Box& box);
    // For every tile that meets the box (already clipped): `pick(tile, whole, ty)` says
    // whether its pixels in the box need `work(row, x0, x1)`; a put-off tile that does is
    // written first. `whole`: the box covers the tile; ty: its row of tiles.
    template <class Pick, class Work>
    void ForTiles(const Box& b, Pick pick, Work work);
    // Sets the pixels of the box (clipped) to p.
    void SetBox(const Box& box, Pixel p);
    // Draws the texture over the pixels of `limit` (within `box`, the pixels its corners span
    // under the clip it was drawn with), each from the texel it would take without the limit.
    void Paint(const Texture& t, Vec2 o, Vec2 a, Vec2 b, Color tint, const Box& box,
               const Box& limit, std::vector<std::uint8_t>& tinted) const;
    // Takes the texture as the twin of the last call put off, when that call is a texture of
    // the same size over the same corners and box that every tile of the box still has to
    // draw last: drawn right after it, it is drawn with it.
    bool PairWithLast(std::shared_ptr<const Texture>& t, Vec2 o, Vec2 a, Vec2 b, Color tint,
                      const Box& box);
    // Draws a texture put off with its twin over `limit`: both in one walk where they are
    // turned, else one after the other; every pixel as if they were drawn in turn.
    void PaintPair(const PutOff& call, const Box& limit, std::vector<std::uint8_t>& tinted) const;
    // Draws a texture whose walk along a row steps through its rows (CanvasTurned.cpp) over
    // the draw's limit, and then, when there is one, a twin with the same corners and size,
    // each pixel of both in turn; the tiles there are written.
    void DrawTurned(const canvas::TextureDraw& draw,
                    const canvas::TextureDraw* twin = nullptr) const;

    int width_;
    int height_;
    int tilesX_;
    int tilesY_;
    // The pixels and the tiles change in Flush, which leaves the picture as it is.
    mutable std::vector<Pixel> pixels_;
    mutable std::vector<Tile> tiles_;
    // Tiles that owe anything, and tiles that hold put-off calls.
    mutable int owedTiles_ = 0;
    mutable int putOffTiles_ = 0;
    // The rows of tiles [owedRow0_, owedRow1_) hold every tile that owes anything.
    mutable int owedRow0_ = 0;
    mutable int owedRow1_ = 0;
    mutable std::vector<PutOff> putOff_;
    Box clip_;
    const canvas::Kernels* kernels_;
    bool shortcuts_;
    WorkerPool* pool_;
    // Several workers: every call that can be is put off, up to kPutOffPerTileShared a tile.
    bool putAllOff_;
    int putOffPerTile_;
    // For each worker, one texture row's texels with a tint applied (grows to the widest
    // texture tinted).
    mutable std::vector<std::vector<std::uint8_t>> tinted_;
};

}  // namespace fd

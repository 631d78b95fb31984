/*
 * Turns canvas-space drawing calls into pixels on a Canvas that an SDL surface views without
 * owning. Rectangles are mapped through the viewport and handed to the canvas in output
 * coordinates. BeginFrame only records the clear colour; the first drawing either pays for the
 * clear through Settle or, as an opaque fill of the whole clip, cancels it. Text takes a longer
 * path: each line is looked up in the run cache, rasterised by SDL_ttf on a miss, and drawn as
 * coverage. A frame runs from BeginFrame to EndFrame, and its pixels are complete after that.
 */
#include "frontend/SoftwareRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/render/FrameBlend.h"

namespace fd {

namespace {

using canvas::Rgba;
using canvas::ToRgba;

// Float to int for a pixel coordinate already known to be finite; clamps to lo .. hi first so
// the conversion is always in range.
int ClampToInt(float v, int lo, int hi) {
    // The negated test also sends NaN to lo; written as v <= lo it would let NaN reach the cast.
    if (!(v > static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

bool AnyNan(std::initializer_list<float> values) {
    return std::any_of(values.begin(), values.end(), [](float v) { return std::isnan(v); });
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(const Options& options)
    : instructions_(options.instructions),
      pool_(std::make_unique<WorkerPool>(options.workers > 0 ? options.workers
                                                             : WorkerPool::DefaultCount())),
      fonts_((options.assets / options.font).string()),
      boldFonts_((options.assets / options.boldFont).string()),
      textCache_(options.textCacheEntries, options.textCacheBytes) {
    // Runs in the body because the canvas needs the worker pool, which the initialisers have made
    // by now.
    MakeSurface(options.width, options.height);
}

SoftwareRenderer::~SoftwareRenderer() {
    // Frees only SDL's view; the pixels belong to canvas_, which is destroyed after this body.
    SDL_FreeSurface(surface_);
}

// Builds the new canvas and surface in locals first, so a throw leaves the current pair in place.
void SoftwareRenderer::MakeSurface(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxOutputSize || height > kMaxOutputSize) {
        throw std::invalid_argument("output size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is outside 1.." +
                                    std::to_string(kMaxOutputSize));
    }
    Canvas canvas(width, height, instructions_, pool_.get());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(canvas.bytes(), width, height, 32,
                                                        canvas.pitch(), SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        throw std::runtime_error(std::string("cannot create a drawing surface: ") + SDL_GetError());
    }
    // The old surface points into the old canvas' pixels, so it goes before emplace destroys that
    // canvas.
    SDL_FreeSurface(surface_);
    surface_ = s;
    canvas_.emplace(std::move(canvas));  // the pixels stay where they are
    viewport_ = Viewport::Fit(width, height);
    LimitRows(0, height);
}

// On a 600 x 960 output the scale is 0.5 and the canvas area spans columns 30 to 570; the limit
// then narrows only its rows.
void SoftwareRenderer::LimitRows(int top, int bottom) {
    // Opens the clip to the whole output, so that the area is not worked out inside an earlier
    // limit.
    canvas_->SetClip({0, 0, width(), height()});
    const Vec2 a = viewport_.CanvasToOutput({0.0f, 0.0f});
    const Vec2 b = viewport_.CanvasToOutput({kCanvasWidth, kCanvasHeight});
    Canvas::Box area = canvas_->Cover(a.x, a.y, b.x, b.y);
    area.y0 = std::max(area.y0, top);
    area.y1 = std::min(area.y1, bottom);
    canvas_->SetClip(area);
}

void SoftwareRenderer::Resize(int width, int height) {
    // An unchanged size keeps the surface and its pixels, so calling this repeatedly costs
    // nothing.
    if (width == this->width() && height == this->height()) return;
    MakeSurface(width, height);
}

Canvas::Box SoftwareRenderer::Cover(const Rect& r) const {
    const Vec2 a = viewport_.CanvasToOutput({r.x, r.y});
    const Vec2 b = viewport_.CanvasToOutput({r.x + r.width, r.y + r.height});
    return canvas_->Cover(a.x, a.y, b.x, b.y);
}

void SoftwareRenderer::BeginFrame(Color clear) {
    canvas_->Ready();  // the frame's pixels are written by the end of it
    clearOwed_ = true;
    clear_ = clear;
}

void SoftwareRenderer::Settle() {
    if (!clearOwed_) return;
    clearOwed_ = false;
    // Clears the clip, not the whole output, so a row limit holds for the clear too.
    canvas_->Clear(canvas_->clip(), clear_);
}

void SoftwareRenderer::FillRect(const Rect& r, Color c) {
    const Canvas::Box box = Cover(r);
    // Opacity matters because a translucent fill would blend with what the previous frame left
    // there.
    if (clearOwed_ && ToRgba(c).a == 255 && box == canvas_->clip()) {
        clearOwed_ = false;  // an opaque background covers the whole canvas
    } else {
        Settle();
    }
    canvas_->Fill(box, c);
}

void SoftwareRenderer::StrokeRect(const Rect& r, Color c, float thickness) {
    Settle();
    // Written as a negation so that a NaN thickness is turned away along with zero and negative
    // ones.
    if (!(thickness > 0.0f)) return;
    const Vec2 a = viewport_.CanvasToOutput({r.x, r.y});
    const Vec2 b = viewport_.CanvasToOutput({r.x + r.width, r.y + r.height});
    // At least one output pixel thick, so thin borders survive a small output.
    canvas_->Stroke(a.x, a.y, b.x, b.y, thickness * viewport_.scale(), c);
}

void SoftwareRenderer::DrawTexture(const Texture& t, const Rect& r, Color tint,
                                   const Matrix4x4& transform) {
    Settle();
    auto out = [&](float x, float y) {
        const Vec3 p = transform.MultiplyPoint({x, y, 0.0f});
        return viewport_.CanvasToOutput({p.x, p.y});
    };
    // Three corners (top left, top right, bottom left) are enough: they fix a parallelogram, so a
    // rotation or shear in the transform carries over.
    canvas_->DrawTexture(t, out(r.x, r.y), out(r.x + r.width, r.y), out(r.x, r.y + r.height), tint);
}

// Returns a reference into the cache that the next insertion may invalidate, so a caller uses one
// run before asking for another.
const TextCache::Run& SoftwareRenderer::RunFor(std::string_view text, int pixelSize,
                                               FontStyle font) {
    const int face = static_cast<int>(font);
    if (const TextCache::Run* hit = textCache_.Find(text, pixelSize, face)) return *hit;
    ++textRenders_;
    TextCache::Run run;
    const std::string line(text);  // SDL_ttf wants a terminated string
    // Rendered in opaque white because only the alpha is kept; the colour is applied when the run
    // is drawn.
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(Fonts(font).At(pixelSize), line.c_str(),
                                                 SDL_Color{255, 255, 255, 255});
    if (glyphs != nullptr) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (rgba != nullptr) {
            run.width = rgba->w;
            run.height = rgba->h;
            run.coverage.resize(static_cast<std::size_t>(rgba->w) *
                                static_cast<std::size_t>(rgba->h));
            const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
            for (int y = 0; y < rgba->h; ++y) {
                // Rows are stepped by pitch, which may exceed width * 4, while the coverage is
                // packed without gaps.
                const std::uint8_t* row =
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch);
                std::uint8_t* dst = run.coverage.data() +
                                    static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w);
                // RGBA32 names the byte order in memory, so alpha is byte 3 of each pixel on any
                // machine.
                for (int x = 0; x < rgba->w; ++x) dst[x] = row[static_cast<std::size_t>(x) * 4 + 3];
            }
            SDL_FreeSurface(rgba);
        }
    }
    // A run that could not be rendered (say, only zero-width characters) is kept empty, so
    // it is not retried every frame. The canvas may still hold text drawn from runs the
    // insertion drops: it writes them first.
    canvas_->Flush();
    return textCache_.Insert(text, pixelSize, face, std::move(run));
}

void SoftwareRenderer::DrawText(std::string_view text, const Rect& box, float pixelSize, Color c,
                                TextAlign align, FontStyle fontStyle) {
    Settle();
    if (text.empty() || AnyNan({box.x, box.y, box.width, box.height})) return;
    const float outSize = pixelSize * viewport_.scale();
    if (!(outSize > 0.0f)) return;
    // Text is rasterised at its output size: 30 canvas pixels at scale 0.5 give 15. The lower
    // bound keeps tiny text at 1 where rounding would give 0.
    const int size = ClampToInt(std::round(outSize), 1, FontSet::kMaxPixelSize);
    const Rgba k = ToRgba(c);
    if (k.a == 0) return;

    const Vec2 a = viewport_.CanvasToOutput({box.x, box.y});
    const Vec2 b = viewport_.CanvasToOutput({box.x + box.width, box.y + box.height});
    const Canvas::Box clip = canvas_->Cover(a.x, a.y, b.x, b.y);
    if (clip.Empty()) return;

    TTF_Font* font = Fonts(fontStyle).At(size);
    const int lineSkip = std::max(TTF_FontLineSkip(font), 1);
    const int fontHeight = std::max(TTF_FontHeight(font), 1);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    // The last line counts with its font height, not a full skip: two lines with skip 20 and
    // height 18 make 38, so a box from 100 to 200 puts the top at 131.
    const float blockHeight = static_cast<float>((lines - 1) * lineSkip + fontHeight);
    // Far outside the clip a position is meaningless; the clamp keeps the int conversion defined.
    const int top = ClampToInt(std::round(a.y + (b.y - a.y - blockHeight) * 0.5f),
                               -kMaxOutputSize * 4, kMaxOutputSize * 4);

    std::size_t start = 0;
    for (int lineIndex = 0; lineIndex < lines; ++lineIndex) {
        // On the last line find returns npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // After the last line this is one past the text's size, where substr would throw; the line
        // count ends the loop first.
        start = end + 1;
        // An empty line draws nothing but keeps its place, since lineTop is worked out from
        // lineIndex.
        if (line.empty()) continue;
        const TextCache::Run& run = RunFor(line, size, fontStyle);
        if (run.width == 0) continue;
        float lineX = a.x;
        // A run wider than the box gets a negative margin and overhangs both sides equally; the
        // clip cuts it there.
        if (align == TextAlign::Center)
            lineX = a.x + (b.x - a.x - static_cast<float>(run.width)) * 0.5f;
        if (align == TextAlign::Right) lineX = b.x - static_cast<float>(run.width);
        const int left = ClampToInt(std::round(lineX), -kMaxOutputSize * 4, kMaxOutputSize * 4);
        const int lineTop = top + lineIndex * lineSkip;

        canvas_->DrawCoverage(run.coverage.data(), run.width, run.height, left, lineTop, clip, c,
                              true);
    }
}

// Returns the widest line. The viewport's scale plays no part, which keeps layout the same on
// every output. A width of 100 measured at size 20 for a requested 20.4 comes back as 102, and
// sizes above the font limit are scaled up the same way.
float SoftwareRenderer::TextWidth(std::string_view text, float pixelSize, FontStyle fontStyle) {
    if (text.empty() || !(pixelSize > 0.0f)) return 0.0f;
    const int size = ClampToInt(std::round(pixelSize), 1, FontSet::kMaxPixelSize);
    TTF_Font* font = Fonts(fontStyle).At(size);
    int widest = 0;
    std::size_t start = 0;
    std::string line;
    // The test includes start == size, so text ending in a newline has an empty last line, which
    // adds no width.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        line.assign(text.substr(start, end - start));
        int w = 0;
        // A line that cannot be measured counts as zero wide.
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, nullptr) == 0)
            widest = std::max(widest, w);
        start = end + 1;
    }
    // Measured at round(pixelSize); scaled to the size asked for.
    return static_cast<float>(widest) * pixelSize / static_cast<float>(size);
}

bool SoftwareRenderer::KeepFrame() {
    const int w = width(), h = height();
    const auto rowPixels = static_cast<std::size_t>(w);
    // Holds the rows tightly packed, bars included; DrawKeptFrame relies on this layout.
    kept_.resize(rowPixels * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const Canvas::Pixel* row = canvas_->Row(y);
        std::copy(row, row + rowPixels, kept_.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    keptWidth_ = w;
    keptHeight_ = h;
    return true;
}

bool SoftwareRenderer::DrawKeptFrame(float alpha) {
    const int w = width(), h = height();
    // The kept rows are indexed with the current width, so the sizes must match. Before the first
    // KeepFrame they are 0, which no output has, so this returns false then too.
    if (keptWidth_ != w || keptHeight_ != h) return false;
    // The owed clear has to land before the blend, or a later Settle would wipe the picture out.
    Settle();
    const auto rowPixels = static_cast<std::size_t>(w);
    for (int y = 0; y < h; ++y) {
        BlendPicture(canvas_->Row(y), kept_.data() + static_cast<std::size_t>(y) * rowPixels,
                     rowPixels, alpha);
    }
    return true;
}

std::vector<std::uint8_t> SoftwareRenderer::ReadPixels() const {
    const std::uint8_t* bytes = canvas_->bytes();
    return {bytes, bytes + static_cast<std::size_t>(canvas_->pitch()) *
                               static_cast<std::size_t>(canvas_->height())};
}

void SoftwareRenderer::SavePng(const std::string& path) const {
    // surface() flushes the canvas but does not pay an owed clear, so save after EndFrame.
    if (IMG_SavePNG(surface(), path.c_str()) != 0) {
        throw std::runtime_error("cannot write PNG '" + path + "': " + IMG_GetError());
    }
}

}  // namespace fd

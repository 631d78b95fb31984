// The renderer of the front-end: draws the canvas, scaled uniformly to fit and centred, into a
// 32-bit RGBA SDL surface of a given output size (bars outside the canvas stay black). The
// headless runs use it offscreen (540 x 960 by default, half the canvas) to write PNG frames;
// SdlWindow uses it at the window's size and shows the surface.
//
// A frame clears the canvas area once, and only when something is drawn on it that is not an
// opaque fill of the whole canvas (a screen's background): the clear is put off until the
// first drawing and skipped when that drawing covers it. The bars never need clearing:
// nothing is ever drawn outside the canvas area, and they are black from the start.
//
// The pixels are a Canvas (platform/render/Canvas.h), which does the drawing: coverage,
// clipping to the canvas area, blending, nearest-neighbour textures (crisp at the sizes the
// UI uses, cheap, and exact to test). This class maps the canvas onto the output, sends a
// texture's rectangle through its 4 x 4 transform (z is dropped), draws text, and hands the
// pixels to SDL for PNG files and windows.
// Text is drawn with the shipped font, vertically centred in its box and clipped to it; lines
// break at '\n'. Rendered text runs are cached by (text, output pixel size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/FontSet.h"
#include "frontend/TextCache.h"
#include "frontend/Viewport.h"
#include "platform/render/Canvas.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorkerPool.h"

struct SDL_Surface;

namespace fd {

class SoftwareRenderer final : public Renderer {
  public:
    struct Options {
        int width = 540;
        int height = 960;
        // The game's assets folder (ROOT/assets, see AssetLocator.h); the fonts are found
        // relative to it.
        std::filesystem::path assets;
        std::string font = "fonts/DejaVuSans.ttf";
        std::string boldFont = "fonts/DejaVuSans-Bold.ttf";
        std::size_t textCacheEntries = 1024;
        std::size_t textCacheBytes = 32u << 20;
        // Baseline: the canvas' baseline loops even where wider instructions are there.
        Canvas::Instructions instructions = Canvas::Instructions::Widest;
        // The threads that write a frame's pixels, the caller among them; 0: the machine's
        // default (WorkerPool::DefaultCount). The same pictures for every count.
        int workers = 0;
    };

    static constexpr int kMaxOutputSize = Canvas::kMaxSize;

    // Throws std::invalid_argument for a size outside 1 .. kMaxOutputSize and
    // std::runtime_error when the font or the surface cannot be made.
    explicit SoftwareRenderer(const Options& options);
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // A new output size; the surface is replaced and its contents are lost.
    void Resize(int width, int height);
    // Drawing from now on changes only the output rows from `top` to `bottom` within the canvas
    // area (the frame's clear included), each of them exactly as without the limit: a frame
    // recorder redraws only the rows a changed frame reaches. LimitRows(0, height()) and a
    // Resize lift the limit.
    void LimitRows(int top, int bottom);

    void BeginFrame(Color clear) override;
    void FillRect(const Rect& r, Color c) override;
    void StrokeRect(const Rect& r, Color c, float thickness) override;
    void DrawTexture(const Texture& t, const Rect& r, Color tint,
                     const Matrix4x4& transform) override;
    void DrawText(std::string_view text, const Rect& box, float pixelSize, Color c, TextAlign align,
                  FontStyle font = FontStyle::Regular) override;
    // Width in canvas pixels, measured at the canvas size (the same on every output size).
    float TextWidth(std::string_view text, float pixelSize,
                    FontStyle font = FontStyle::Regular) override;
    // Every pixel of the frame is written by the end of it.
    void EndFrame() override {
        Settle();
        canvas_->Flush();
    }
    // A copy of the output's pixels, kept until the next KeepFrame (its memory is reused);
    // a Resize makes it unfit, and DrawKeptFrame then draws nothing.
    bool KeepFrame() override;
    bool DrawKeptFrame(float alpha) override;

    const Viewport& viewport() const { return viewport_; }
    int width() const { return viewport_.outputWidth(); }
    int height() const { return viewport_.outputHeight(); }
    // The pixels, as an SDL surface (valid until the next Resize) and as the canvas.
    SDL_Surface* surface() const {
        canvas_->Flush();
        return surface_;
    }
    const Canvas& canvas() const { return *canvas_; }
    // How many threads write the frame's pixels.
    int workers() const { return pool_->count(); }

    // The frame as RGBA bytes, row by row from the top (width * height * 4).
    std::vector<std::uint8_t> ReadPixels() const;
    // Throws std::runtime_error naming the path when the file cannot be written.
    void SavePng(const std::string& path) const;

    // How many text runs have been rasterised so far (cache misses).
    std::size_t textRenders() const { return textRenders_; }
    const TextCache& textCache() const { return textCache_; }

  private:
    void MakeSurface(int width, int height);
    // The canvas pixels the canvas-space rectangle covers.
    Canvas::Box Cover(const Rect& r) const;
    const TextCache::Run& RunFor(std::string_view text, int pixelSize, FontStyle font);
    FontSet& Fonts(FontStyle font) { return font == FontStyle::Bold ? boldFonts_ : fonts_; }

    Viewport viewport_;
    // Clears the canvas area if the frame's clear is still owed.
    void Settle();
    bool clearOwed_ = false;
    Color clear_{};
    Canvas::Instructions instructions_;
    std::unique_ptr<WorkerPool> pool_;  // the canvas' workers, kept across a Resize
    std::optional<Canvas> canvas_;
    SDL_Surface* surface_ = nullptr;  // a view of canvas_'s pixels
    FontSet fonts_;
    FontSet boldFonts_;
    TextCache textCache_;
    std::size_t textRenders_ = 0;
    std::vector<Canvas::Pixel> kept_;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
};

}  // namespace fd

// The desktop window: shows the frames that its SoftwareRenderer draws, at the window's own
// size, with the portrait canvas letterboxed when the window is resized to another shape.
// Without a size the window is as large as fits the desktop at 9:16; `ParseSize` reads a
// "WIDTHxHEIGHT" option. The input layer maps pointer positions through `viewport()`.
//
// Construction throws std::runtime_error when there is no display, so the caller can fall back
// to running headless.
//
// The game draws through a FrameRecorder in front of the SoftwareRenderer: a frame whose
// drawing calls equal the last frame's (a screen standing still) is not drawn at all. The frames
// that are drawn go to the window's own surface (no GL: on X11 the rows are put straight into
// the window), and only what changed: the rows the frame was drawn in are written into the
// window's surface, compared with what it held in the same pass, the rows that differ are
// updated, and a frame with none is not presented, unless the window was resized or uncovered.
// Frames are paced by the caller (60 a second); nothing waits for the display's refresh.
#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/FrameRecorder.h"
#include "frontend/SoftwareRenderer.h"
#include "frontend/Viewport.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace fd {

class SdlWindow {
  public:
    struct Size {
        int width = 0;
        int height = 0;
        friend bool operator==(const Size&, const Size&) = default;
    };
    struct Options {
        std::optional<Size> size;  // none: fit the desktop
        std::string title = "fightdeck";
        // The game's assets folder (see SoftwareRenderer::Options).
        std::filesystem::path assets;
        // Draw at the display's own pixels where they are finer than the window's units
        // (a browser's device pixel ratio): the renderer follows the output size.
        bool highDpi = false;
        // Draw and compare every frame, as before frames were recorded (for measuring).
        bool drawEveryFrame = false;
        // The threads that write a frame's pixels (see SoftwareRenderer::Options).
        int workers = 0;
    };

    // "540x960" (or "540X960"); each side 1 .. SoftwareRenderer::kMaxOutputSize. Throws
    // std::invalid_argument quoting the text otherwise.
    static Size ParseSize(std::string_view text);
    // The largest 9:16 size within 90% of a desktop area of the given size.
    static Size FitToDesktop(int desktopWidth, int desktopHeight);

    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // What the game draws with, and the pixels it draws into.
    Renderer& renderer() { return *recorder_; }
    const SoftwareRenderer& output() const { return *renderer_; }
    const Viewport& viewport() const { return renderer_->viewport(); }
    std::uint32_t id() const { return id_; }
    // Output pixels per window unit (1 unless highDpi made them finer); mouse positions come
    // in window units.
    float pixelRatio() const;

    // Follows this window's size changes; every other event is ignored.
    void HandleEvent(const SDL_Event& event);
    // Shows the renderer's current frame.
    void Present();

    // Frames drawn, left out (they equalled the last), presented, and rows sent to the window
    // so far.
    std::uint64_t drawnFrames() const { return recorder_->drawnFrames(); }
    std::uint64_t skippedFrames() const { return recorder_->skippedFrames(); }
    std::uint64_t presentedFrames() const { return presentedFrames_; }
    std::uint64_t uploadedRows() const { return uploadedRows_; }
    // The rows the last drawn frame changed (FrameRecorder::drawnRows).
    std::span<const FrameRecorder::Rows> drawnRows() const { return recorder_->drawnRows(); }

    // Puts the given rows of the frame (RGBA) into the window's surface and appends the
    // rectangles of the window that changed to `changed` (all the given rows when `whole`),
    // adjoining rows joined; returns how many rows they hold. On a surface of 32 bits a pixel
    // only rows that differ count; on any other SDL converts and every given row counts.
    static int ShowRows(SDL_Surface& frame, SDL_Surface& window,
                        std::span<const FrameRecorder::Rows> rows, bool whole,
                        std::vector<SDL_Rect>& changed);

  private:
    void Resize(int width, int height);

    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr;  // the window's surface the frame went to last
    std::optional<SoftwareRenderer> renderer_;
    std::optional<FrameRecorder> recorder_;
    std::uint64_t comparedFrame_ = 0;  // the drawn frame the window was last compared with
    std::uint32_t id_ = 0;
    bool controllers_ = false;
    bool highDpi_ = false;
    // Whether the window's surface holds the frame last shown, and whether it must be shown
    // again whatever changed.
    bool targetShows_ = false;
    bool showAgain_ = true;
    std::vector<SDL_Rect> changed_;
    std::uint64_t presentedFrames_ = 0;
    std::uint64_t uploadedRows_ = 0;
};

}  // namespace fd

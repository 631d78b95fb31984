#include "frontend/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <span>
#include <stdexcept>

#include "platform/engine/Log.h"

namespace fd {

namespace {

std::optional<int> ParseSide(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    if (v < 1 || v > SoftwareRenderer::kMaxOutputSize) return std::nullopt;
    return v;
}

// Releases what the constructor made so far when a later step throws.
struct Cleanup {
    SDL_Window* window = nullptr;
    bool video = false;
    bool* controllers = nullptr;
    ~Cleanup() {
        if (window != nullptr) SDL_DestroyWindow(window);
        if (controllers != nullptr && *controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

}  // namespace

SdlWindow::Size SdlWindow::ParseSize(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x != std::string_view::npos) {
        const auto w = ParseSide(text.substr(0, x));
        const auto h = ParseSide(text.substr(x + 1));
        if (w && h) return {*w, *h};
    }
    throw std::invalid_argument("window size must be WIDTHxHEIGHT with sides 1.." +
                                std::to_string(SoftwareRenderer::kMaxOutputSize) +
                                " (for example 540x960), not '" + std::string(text) + "'");
}

SdlWindow::Size SdlWindow::FitToDesktop(int desktopWidth, int desktopHeight) {
    const int maxW = std::max(desktopWidth, 1) * 9 / 10;
    const int maxH = std::max(desktopHeight, 1) * 9 / 10;
    int h = maxH;
    int w = h * 9 / 16;
    if (w > maxW) {
        w = maxW;
        h = w * 16 / 9;
    }
    return {std::max(w, 90), std::max(h, 160)};
}

SdlWindow::SdlWindow(const Options& options) {
    Cleanup made;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("no display available: ") + SDL_GetError());
    }
    made.video = true;
    // Without a display SDL falls back to drivers that draw nowhere; unless one was asked for
    // by name (as the tests do), that means there is no display.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") &&
        (asked == nullptr || SDL_strcasecmp(asked, driver.c_str()) != 0)) {
        throw std::runtime_error("no display available (only SDL's " + driver + " video driver)");
    }
    made.controllers = &controllers_;
    // Controllers are optional: without them the keyboard and the mouse still work.
    controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllers_) Log::Warning(std::string("game controllers unavailable: ") + SDL_GetError());

    Size size;
    if (options.size) {
        size = *options.size;
    } else {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
            SDL_DisplayMode mode{};
            if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
                throw std::runtime_error(std::string("no display available: ") + SDL_GetError());
            }
            usable.w = mode.w;
            usable.h = mode.h;
        }
        size = FitToDesktop(usable.w, usable.h);
    }

    made.window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
        size.height, SDL_WINDOW_RESIZABLE | (options.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
    if (made.window == nullptr) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    // On X11 the window's surface can be put straight into the window (shared memory); SDL
    // would otherwise go through GL, which a software driver pays for on every frame. Where
    // there is no such path (Wayland), SDL's GL one serves.
    if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(made.window) == nullptr) {
        throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
    }

    // The window manager may not grant the size asked for.
    int w = 0, h = 0;
    SDL_GetWindowSize(made.window, &w, &h);
    // A high-density output has more pixels than window units (a browser's surface counts
    // window units, so its pixels are asked for, not the surface's size).
    if (options.highDpi) SDL_GetWindowSizeInPixels(made.window, &w, &h);
    SoftwareRenderer::Options ro;
    ro.assets = options.assets;
    ro.width = std::clamp(w, 1, SoftwareRenderer::kMaxOutputSize);
    ro.height = std::clamp(h, 1, SoftwareRenderer::kMaxOutputSize);
    ro.workers = options.workers;
    renderer_.emplace(ro);
    recorder_.emplace(*renderer_);
    recorder_->SetDrawEveryFrame(options.drawEveryFrame);

    window_ = made.window;
    made.window = nullptr;
    made.video = false;
    made.controllers = nullptr;
    id_ = SDL_GetWindowID(window_);
    highDpi_ = options.highDpi;
}

SdlWindow::~SdlWindow() {
    SDL_DestroyWindow(window_);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::Resize(int width, int height) {
    const int w = std::clamp(width, 1, SoftwareRenderer::kMaxOutputSize);
    const int h = std::clamp(height, 1, SoftwareRenderer::kMaxOutputSize);
    if (w == renderer_->width() && h == renderer_->height()) return;
    renderer_->Resize(w, h);
    recorder_->Invalidate();
    targetShows_ = false;  // the window's surface is a new one: the next frame goes whole
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != id_) return;
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The event counts window units; a high-density output has more pixels.
        int w = event.window.data1, h = event.window.data2;
        if (highDpi_) SDL_GetWindowSizeInPixels(window_, &w, &h);
        Resize(w, h);
    }
    if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
        event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        showAgain_ = true;
    }
}

float SdlWindow::pixelRatio() const {
    int windowWidth = 0, h = 0;
    SDL_GetWindowSize(window_, &windowWidth, &h);
    return windowWidth > 0
               ? static_cast<float>(renderer_->width()) / static_cast<float>(windowWidth)
               : 1.0f;
}

void SdlWindow::Present() {
    SDL_Surface* s = renderer_->surface();
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;  // the window is being remade; the next frame goes whole
    if (target != target_ || target->w != s->w || target->h != s->h) {
        target_ = target;
        targetShows_ = false;
    }
    // Nothing drawn since the last comparison: the window shows this frame already. One frame
    // drawn: only the rows it was drawn in can differ.
    const std::uint64_t drawn = recorder_->drawnFrames();
    const bool fresh = !targetShows_ || drawn != comparedFrame_;
    const bool oneFrame = targetShows_ && drawn == comparedFrame_ + 1;
    comparedFrame_ = drawn;
    if (!fresh && !showAgain_) return;
    const FrameRecorder::Rows all{0, std::min(s->h, target->h)};
    const std::span<const FrameRecorder::Rows> rows =
        oneFrame && fresh ? recorder_->drawnRows() : std::span<const FrameRecorder::Rows>(&all, 1);
    changed_.clear();
    uploadedRows_ +=
        static_cast<std::uint64_t>(ShowRows(*s, *target, rows, !targetShows_, changed_));
    targetShows_ = true;
    if (changed_.empty() && !showAgain_) return;
    showAgain_ = false;
    ++presentedFrames_;
    if (changed_.empty()) {
        SDL_UpdateWindowSurface(window_);
    } else {
        SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size()));
    }
}

namespace {

// Writes a row of the frame (RGBA bytes) into a row of the window, red and blue swapped or
// not, and says whether the window's row changed. The rows are compared a block of pixels at a
// time up to the first difference, and written from there: a row that changed is read once
// and written once, one that did not is only read.
template <bool kSwapRedBlue>
bool StoreRow(const std::uint32_t* from, std::uint32_t* to, int width) {
    const auto convert = [](std::uint32_t p) {
        if constexpr (kSwapRedBlue) {
            return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        } else {
            return p;
        }
    };
    constexpr int kBlock = 16;
    const auto differ = [&](int first, int end) {
        std::uint32_t bits = 0;
        for (int i = first; i < end; ++i) bits |= convert(from[i]) ^ to[i];
        return bits != 0;
    };
    int x = 0;
    while (x < width && !differ(x, std::min(x + kBlock, width))) x += kBlock;
    if (x >= width) return false;
    for (; x < width; ++x) to[x] = convert(from[x]);
    return true;
}

}  // namespace

int SdlWindow::ShowRows(SDL_Surface& frame, SDL_Surface& window,
                        std::span<const FrameRecorder::Rows> rows, bool whole,
                        std::vector<SDL_Rect>& changed) {
    const int width = std::min(frame.w, window.w), height = std::min(frame.h, window.h);
    // The window's surfaces of 32 bits a pixel hold the frame's bytes as they are (red first
    // in memory) or with red and blue swapped (blue first, as X11's do); SDL converts for any
    // other.
    int store = 0;  // 1: as they are, 2: swapped
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN && frame.format->format == SDL_PIXELFORMAT_RGBA32) {
        const Uint32 f = window.format->format;
        if (f == SDL_PIXELFORMAT_ABGR8888 || f == SDL_PIXELFORMAT_XBGR8888) store = 1;
        if (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_XRGB8888) store = 2;
    }
    const auto row = [](SDL_Surface& surface, int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface.pitch);
    };
    int shown = 0;
    const auto add = [&](int top, int bottom) {
        if (!changed.empty() && changed.back().y + changed.back().h == top) {
            changed.back().h += bottom - top;
        } else {
            changed.push_back(SDL_Rect{0, top, width, bottom - top});
        }
        shown += bottom - top;
    };
    for (const FrameRecorder::Rows& range : rows) {
        const int top = std::max(range.top, 0), bottom = std::min(range.bottom, height);
        if (top >= bottom) continue;
        if (store == 0) {
            // The frame is copied, not blended, onto the window.
            SDL_SetSurfaceBlendMode(&frame, SDL_BLENDMODE_NONE);
            SDL_Rect band{0, top, width, bottom - top};
            SDL_BlitSurface(&frame, &band, &window, &band);
            add(top, bottom);
            continue;
        }
        // Each run of rows that differ from what the window holds goes as one rectangle.
        for (int y = top; y < bottom; ++y) {
            const bool differs = store == 1 ? StoreRow<false>(row(frame, y), row(window, y), width)
                                            : StoreRow<true>(row(frame, y), row(window, y), width);
            if (differs || whole) add(y, y + 1);
        }
    }
    return shown;
}

}  // namespace fd

#include "frontend/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstring>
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
    SDL_Renderer* renderer = nullptr;
    bool video = false;
    bool* controllers = nullptr;
    ~Cleanup() {
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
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
    const Uint32 vsync = options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u;
    made.renderer =
        SDL_CreateRenderer(made.window, -1, static_cast<Uint32>(SDL_RENDERER_ACCELERATED) | vsync);
    if (made.renderer == nullptr) made.renderer = SDL_CreateRenderer(made.window, -1, vsync);
    if (made.renderer == nullptr) made.renderer = SDL_CreateRenderer(made.window, -1, 0);
    if (made.renderer == nullptr) {
        throw std::runtime_error(std::string("cannot draw into the window: ") + SDL_GetError());
    }

    // The window manager may not grant the size asked for.
    int w = 0, h = 0;
    if (!options.highDpi || SDL_GetRendererOutputSize(made.renderer, &w, &h) != 0) {
        SDL_GetWindowSize(made.window, &w, &h);
    }
    SoftwareRenderer::Options ro;
    ro.assets = options.assets;
    ro.width = std::clamp(w, 1, SoftwareRenderer::kMaxOutputSize);
    ro.height = std::clamp(h, 1, SoftwareRenderer::kMaxOutputSize);
    renderer_.emplace(ro);

    window_ = made.window;
    sdlRenderer_ = made.renderer;
    MakeTexture();  // may throw; the destructor of `made` still owns everything until below
    made.window = nullptr;
    made.renderer = nullptr;
    made.video = false;
    made.controllers = nullptr;
    id_ = SDL_GetWindowID(window_);
    highDpi_ = options.highDpi;
}

SdlWindow::~SdlWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (sdlRenderer_ != nullptr) SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::MakeTexture() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                 renderer_->width(), renderer_->height());
    if (texture_ == nullptr) {
        throw std::runtime_error(std::string("cannot create the window's frame texture: ") +
                                 SDL_GetError());
    }
    // A new texture holds nothing yet: the next frame goes up whole.
    shown_.clear();
    showAgain_ = true;
}

void SdlWindow::Resize(int width, int height) {
    const int w = std::clamp(width, 1, SoftwareRenderer::kMaxOutputSize);
    const int h = std::clamp(height, 1, SoftwareRenderer::kMaxOutputSize);
    if (w == renderer_->width() && h == renderer_->height()) return;
    renderer_->Resize(w, h);
    MakeTexture();
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        shown_.clear();  // the texture's contents may be gone
        showAgain_ = true;
        return;
    }
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != id_) return;
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The event counts window units; a high-density output has more pixels.
        int w = event.window.data1, h = event.window.data2;
        if (highDpi_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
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
    const SDL_Surface* s = renderer_->surface();
    const auto pitch = static_cast<std::size_t>(s->pitch);
    const auto rowBytes = static_cast<std::size_t>(s->w) * 4;
    const auto* pixels = static_cast<const std::uint8_t*>(s->pixels);
    const bool whole = shown_.size() != pitch * static_cast<std::size_t>(s->h);
    if (whole) shown_.assign(pitch * static_cast<std::size_t>(s->h), 0);
    bool changed = false;
    // Each run of rows that differ from the shown frame goes up as one rectangle.
    for (int y = 0; y < s->h;) {
        const auto at = [&](int row) { return static_cast<std::size_t>(row) * pitch; };
        if (!whole && std::memcmp(pixels + at(y), shown_.data() + at(y), rowBytes) == 0) {
            ++y;
            continue;
        }
        int end = y + 1;
        while (end < s->h &&
               (whole || std::memcmp(pixels + at(end), shown_.data() + at(end), rowBytes) != 0)) {
            ++end;
        }
        const SDL_Rect rows{0, y, s->w, end - y};
        SDL_UpdateTexture(texture_, &rows, pixels + at(y), s->pitch);
        std::memcpy(shown_.data() + at(y), pixels + at(y), at(end) - at(y));
        uploadedRows_ += static_cast<std::uint64_t>(end - y);
        changed = true;
        y = end;
    }
    if (!changed && !showAgain_) return;
    showAgain_ = false;
    ++presentedFrames_;
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_);
}

}  // namespace fd

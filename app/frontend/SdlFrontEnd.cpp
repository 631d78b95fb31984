// The SDL implementation of the front-end, and the entry the module exports.
#include "frontend/SdlFrontEnd.h"

#include <SDL_stdinc.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "frontend/LoadTexture.h"
#include "frontend/SdlAudio.h"
#include "frontend/SdlInput.h"
#include "frontend/SdlWindow.h"
#include "frontend/SoftwareRenderer.h"
#include "platform/engine/Log.h"
#include "platform/render/WorkerPool.h"

namespace fd {

namespace {

// FIGHTDECK_DRAW_WORKERS: how many threads draw a frame, 1 to WorkerPool::kMaxCount; unset,
// the machine's default (0). A value that is not such a count is said once and left out.
int DrawWorkers() {
    const char* asked = SDL_getenv("FIGHTDECK_DRAW_WORKERS");
    if (asked == nullptr || *asked == '\0') return 0;
    if (const std::optional<int> count = WorkerPool::ParseCount(asked)) return *count;
    static bool said = false;
    // std::exchange raises the flag as it reads it, so only the first bad value is logged; both
    // openers below share the flag.
    if (!std::exchange(said, true)) {
        Log::Warning("FIGHTDECK_DRAW_WORKERS=" + std::string(asked) + " is not a count from 1 to " +
                     std::to_string(WorkerPool::kMaxCount) + "; drawing with " +
                     std::to_string(WorkerPool::DefaultCount()));
    }
    return 0;
}

class SdlFrontEndWindow final : public FrontEndWindow {
  public:
    explicit SdlFrontEndWindow(const SdlWindow::Options& options) : window_(options) {}
    // This is the window's FrameRecorder rather than its SoftwareRenderer, so the game's drawing
    // calls pass the check that leaves out repeated frames.
    Renderer& renderer() override { return window_.renderer(); }
    AudioDevice& audio() override { return audio_; }
    void Present() override { window_.Present(); }
    void Poll(Input& input) override { input_.Poll(window_, input); }
    bool quitRequested() const override { return input_.quitRequested(); }

  private:
    // Members are destroyed in reverse order, so input_ closes its controllers before window_
    // shuts down SDL's controller subsystem. Declaring window_ after input_ would turn that round.
    SdlWindow window_;
    SdlAudio audio_;
    SdlInput input_;
};

// Passes each call straight to a SoftwareRenderer, with no window and no FrameRecorder in between,
// so a frame equal to the last is still handed over for drawing.
class SdlPictureRenderer final : public PictureRenderer {
  public:
    explicit SdlPictureRenderer(const SoftwareRenderer::Options& options) : renderer_(options) {}
    void BeginFrame(Color clear) override { renderer_.BeginFrame(clear); }
    void FillRect(const Rect& r, Color c) override { renderer_.FillRect(r, c); }
    void StrokeRect(const Rect& r, Color c, float thickness) override {
        renderer_.StrokeRect(r, c, thickness);
    }
    void DrawTexture(const Texture& t, const Rect& r, Color tint,
                     const Matrix4x4& transform) override {
        renderer_.DrawTexture(t, r, tint, transform);
    }
    void DrawText(std::string_view text, const Rect& box, float pixelSize, Color c, TextAlign align,
                  FontStyle font = FontStyle::Regular) override {
        renderer_.DrawText(text, box, pixelSize, c, align, font);
    }
    float TextWidth(std::string_view text, float pixelSize,
                    FontStyle font = FontStyle::Regular) override {
        return renderer_.TextWidth(text, pixelSize, font);
    }
    void EndFrame() override { renderer_.EndFrame(); }
    // A script that draws every frame catches a screen change's cross-fade in its pictures.
    bool KeepFrame() override { return renderer_.KeepFrame(); }
    bool DrawKeptFrame(float alpha) override { return renderer_.DrawKeptFrame(alpha); }
    void SavePng(const std::string& path) const override { renderer_.SavePng(path); }

  private:
    SoftwareRenderer renderer_;
};

// Holds no state: each opening reads the environment afresh and returns a new object that the
// caller owns.
class SdlFrontEnd final : public FrontEnd {
  public:
    std::unique_ptr<FrontEndWindow> OpenWindow(std::optional<WindowSize> size,
                                               const std::filesystem::path& assets) const override {
        SdlWindow::Options options;
        // Without a size the window fits itself to the desktop: a usable area of 1920x1080 gives a
        // height of 1080 * 9 / 10 = 972 and a width of 972 * 9 / 16 = 546.
        if (size) options.size = SdlWindow::Size{size->width, size->height};
        options.assets = assets;
        // For measuring what skipping unchanged frames saves.
        const char* every = SDL_getenv("FIGHTDECK_DRAW_EVERY_FRAME");
        // Just the exact text "1" turns this on. The null test comes first because a string_view
        // cannot be made from a null pointer.
        options.drawEveryFrame = every != nullptr && std::string_view(every) == "1";
        options.workers = DrawWorkers();
        // The window's constructor throws when there is no display; nothing here catches it, so
        // the caller must.
        return std::make_unique<SdlFrontEndWindow>(options);
    }
    std::unique_ptr<PictureRenderer> OpenPictureRenderer(
        int width, int height, const std::filesystem::path& assets) const override {
        SoftwareRenderer::Options options;
        options.width = width;
        options.height = height;
        options.assets = assets;
        options.workers = DrawWorkers();
        return std::make_unique<SdlPictureRenderer>(options);
    }
    TexturePtr LoadImage(const std::string& path) const override { return LoadTexture(path); }
};

}  // namespace

const FrontEnd& SdlFrontEndInstance() {
    // Built on the first call and kept until the program exits, so the reference stays valid
    // between calls.
    static const SdlFrontEnd kFrontEnd;
    return kFrontEnd;
}

}  // namespace fd

// C linkage keeps the exported name unmangled, so a loader can look it up as fd_front_end. The
// pointer is to the shared static instance and must not be deleted.
extern "C" const fd::FrontEnd* fd_front_end() {
    return &fd::SdlFrontEndInstance();
}

#include "frontend/web/BrowserWindow.h"

#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "frontend/SdlAudio.h"
#include "frontend/SdlInput.h"
#include "frontend/SdlWindow.h"

namespace fd {

namespace {

class BrowserWindow final : public FrontEndWindow {
  public:
    explicit BrowserWindow(const std::filesystem::path& assets) : window_(Options(assets)) {}
    Renderer& renderer() override { return window_.renderer(); }
    AudioDevice& audio() override { return audio_; }
    void Present() override { window_.Present(); }
    void Poll(Input& input) override {
        input_.BeginFrame(input);
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            window_.HandleEvent(e);
            ScaleMouse(e, window_.pixelRatio());
            input_.Handle(e, window_.viewport(), input);
        }
    }
    bool quitRequested() const override { return false; }

  private:
    static SdlWindow::Options Options(const std::filesystem::path& assets) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SdlWindow::Options options;
        // The page sizes the canvas to the whole view; the window follows it.
        options.size = SdlWindow::Size{EM_ASM_INT({ return window.innerWidth; }),
                                       EM_ASM_INT({ return window.innerHeight; })};
        options.highDpi = true;
        options.assets = assets;
        return options;
    }
    // Mouse positions come in page units; the viewport counts device pixels.
    static void ScaleMouse(SDL_Event& e, float ratio) {
        const auto scale = [ratio](Sint32& v) {
            v = static_cast<Sint32>(static_cast<float>(v) * ratio);
        };
        if (e.type == SDL_MOUSEMOTION) {
            scale(e.motion.x);
            scale(e.motion.y);
        } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            scale(e.button.x);
            scale(e.button.y);
        }
    }

    SdlWindow window_;
    SdlAudio audio_;
    SdlInput input_;
};

class BrowserUrlOpener final : public UrlOpener {
  protected:
    bool Launch(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
};

}  // namespace

std::unique_ptr<FrontEndWindow> OpenBrowserWindow(const std::filesystem::path& assets) {
    return std::make_unique<BrowserWindow>(assets);
}

std::unique_ptr<UrlOpener> MakeBrowserUrlOpener() {
    return std::make_unique<BrowserUrlOpener>();
}

}  // namespace fd

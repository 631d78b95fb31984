// The game in a browser page (the web build's entry; see web/page/index.html).
//
// The page has mounted the player's saves (the browser's IndexedDB, as /saves) and read them
// in before main runs; the game's own files are preloaded at /fightdeck. main opens the canvas
// as a window at the page's device pixel ratio and hands the frames to the browser: each
// animation frame polls the input, runs one frame of the game and shows it. Every durable save
// is copied out to IndexedDB at once, so a tab closed right after a save keeps it.
//
// What the page may call (JS `Module.ccall`): fd_dump() returns the game's state as the
// script command `dump` writes it (the page's tests find objects by name through it).
#include <SDL.h>
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>

#include "AssetLocator.h"
#include "FrontEnd.h"
#include "Game.h"
#include "Play.h"
#include "StateDump.h"
#include "frontend/SdlAudio.h"
#include "frontend/SdlInput.h"
#include "frontend/SdlWindow.h"
#include "platform/io/File.h"
#include "platform/io/UrlOpener.h"

namespace fd {

namespace {

constexpr const char* kAssetRoot = "/fightdeck";
constexpr const char* kSaveFolder = "/saves";

// The canvas as a window: drawn at the device's pixels, fingers reported by position, no
// finger also reported as a mouse.
class BrowserWindow final : public FrontEndWindow {
  public:
    BrowserWindow() : window_(Options()) {}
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
    static SdlWindow::Options Options() {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SdlWindow::Options options;
        // The page sizes the canvas to the whole view; the window follows it.
        options.size = SdlWindow::Size{EM_ASM_INT({ return window.innerWidth; }),
                                       EM_ASM_INT({ return window.innerHeight; })};
        options.highDpi = true;
        options.assets = Assets().root() / "assets";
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

// The rate link opens in a new tab.
class BrowserUrlOpener final : public UrlOpener {
  protected:
    bool Launch(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
};

struct Running {
    std::unique_ptr<BrowserWindow> window;
    BrowserUrlOpener urls;
    std::unique_ptr<Game> game;
    bool firstFrameShown = false;
};

Running* running = nullptr;

void CopySavesOut(const std::string& /*path*/) {
    EM_ASM({
        if (Module.fdSyncSaves) Module.fdSyncSaves();
    });
}

void Step(void* /*unused*/) {
    Game& game = *running->game;
    if (game.quit()) return;
    running->window->Poll(game.engine().input());
    game.Frame();
    running->window->Present();
    if (!running->firstFrameShown) {
        running->firstFrameShown = true;
        EM_ASM({
            if (Module.fdFirstFrame) Module.fdFirstFrame();
        });
    }
}

int Start() {
    PlayOptions play;
    play.assets = kAssetRoot;
    play.dataDir = kSaveFolder;
    std::optional<GameOptions> options = PrepareGame(play, std::cerr);
    if (!options) return kAssetExit;
    running = new Running;  // lives as long as the page
    running->window = std::make_unique<BrowserWindow>();
    options->headless = false;
    options->audio = &running->window->audio();
    options->urlOpener = &running->urls;
    running->game = std::make_unique<Game>(*options);
    running->game->engine().SetRenderer(&running->window->renderer());
    SetDurableChangeListener(CopySavesOut);
    // The browser calls Step once per displayed frame.
    emscripten_set_main_loop_arg(Step, nullptr, 0, 0);
    return 0;
}

}  // namespace

}  // namespace fd

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* fd_dump() {
    static std::string text;
    if (fd::running == nullptr || fd::running->game == nullptr) return "null";
    text = fd::DumpState(*fd::running->game).dump();
    return text.c_str();
}

}  // extern "C"

int main() {
    try {
        return fd::Start();
    } catch (const std::exception& e) {
        std::cerr << "fightdeck: " << e.what() << "\n";
        return 1;
    }
}

// The game in a browser page (the web build's entry; see web/page/index.html).
//
// The page has mounted the player's saves (the browser's IndexedDB, as /saves) and read them
// in before main runs; the game's own files are preloaded at /fightdeck. main opens the canvas
// as a window at the page's device pixel ratio and hands the frames to the browser: each
// animation frame polls the input, runs one frame of the game and shows it. Every durable save
// is copied out to IndexedDB at once, so a tab closed right after a save keeps it.
//
// What the page may call (JS `Module.ccall`): fd_dump() returns the game's state as the
// script command `dump` writes it (the page's tests find objects by name through it);
// fd_saves_picked(folder, names) hands over the files picked for an import
// (BrowserSaveTransfer.h); fd_frame_times() the work of each frame since the last call, in
// ms, and fd_shown(path) 1 when an object the path names is shown, a look far cheaper than
// a dump for polling every frame (web/bench/figures.mjs).
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "AssetLocator.h"
#include "FrontEnd.h"
#include "Game.h"
#include "Play.h"
#include "StateDump.h"
#include "frontend/web/BrowserWindow.h"
#include "platform/io/File.h"
#include "web/BrowserSaveTransfer.h"

namespace fd {

namespace {

constexpr const char* kAssetRoot = "/fightdeck";
constexpr const char* kSaveFolder = "/saves";

struct Running {
    std::unique_ptr<FrontEndWindow> window;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<BrowserSaveTransfer> saves;
    std::unique_ptr<Game> game;
    bool firstFrameShown = false;
    // The game has ended: refused data (the page stays as it is, the line on the console) or
    // its Exit (handed to the page, Module.fdQuit).
    bool ended = false;
    // How long each frame's work took (ms), since fd_frame_times last took them.
    std::vector<double> frameMs;
};

Running* running = nullptr;

void CopySavesOut(const std::string& /*path*/) {
    EM_ASM({
        if (Module.fdSyncSaves) Module.fdSyncSaves();
    });
}

void Step(void* /*unused*/) {
    Game& game = *running->game;
    if (running->ended) return;
    if (game.quit()) {
        running->ended = true;
        EM_ASM({
            if (Module.fdQuit) Module.fdQuit();
        });
        return;
    }
    const double start = emscripten_get_now();
    running->window->Poll(game.engine().input());
    try {
        game.Frame();
    } catch (const AssetError& e) {
        // A screen's files were refused when it was first shown: the game has quit.
        std::cerr << "fightdeck: " << e.what() << "\n";
        running->ended = true;
        return;
    }
    running->window->Present();
    if (running->frameMs.size() < 100000) running->frameMs.push_back(emscripten_get_now() - start);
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
    running->window = OpenBrowserWindow(Assets().root() / "assets");
    running->urls = MakeBrowserUrlOpener();
    options->headless = false;
    options->audio = &running->window->audio();
    options->urlOpener = running->urls.get();
    running->saves = std::make_unique<BrowserSaveTransfer>(options->dataDirectory);
    options->saveTransfer = running->saves.get();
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

EMSCRIPTEN_KEEPALIVE int fd_shown(const char* path) {
    if (fd::running == nullptr || fd::running->game == nullptr || path == nullptr) return 0;
    for (const fd::GameObject* o : fd::running->game->engine().FindAll(path)) {
        if (o->activeInHierarchy()) return 1;
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* fd_frame_times() {
    static std::string text;
    if (fd::running == nullptr) return "[]";
    text = nlohmann::json(fd::running->frameMs).dump();
    fd::running->frameMs.clear();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void fd_saves_picked(const char* folder, const char* names) {
    if (fd::running != nullptr && fd::running->saves != nullptr) {
        fd::running->saves->Picked(folder, names);
    }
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

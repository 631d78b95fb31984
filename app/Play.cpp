#include "Play.h"

#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#include "AssetLocator.h"
#include "DemoScript.h"
#include "Game.h"
#include "Scenes.h"
#include "ScriptRunner.h"
#include "frontend/SdlAudio.h"
#include "frontend/SdlInput.h"
#include "frontend/SdlWindow.h"
#include "platform/engine/Log.h"
#include "platform/io/DataDirectory.h"

namespace fd {

namespace {

int RunScript(ScriptRunner& runner, const PlayOptions& options) {
    if (options.script) return runner.RunFile(*options.script);
    std::cerr << "fightdeck: playing the built-in demo; its screenshots go to ./fightdeck-demo/\n";
    std::istringstream demo{std::string(DemoScript())};
    return runner.Run(demo, "demo");
}

int PlayInWindow(SdlWindow& window, GameOptions game, const PlayOptions& options, std::ostream& out,
                 std::ostream& err) {
    SdlAudio audio;
    SdlInput input;
    game.headless = false;
    game.audio = &audio;
    if (options.script) {
        // The script drives the frames; the window shows them and may stop the run.
        ScriptRunner::Hooks hooks;
        hooks.started = [&window](Game& g) { g.engine().SetRenderer(&window.renderer()); };
        hooks.afterFrame = [&window, &input](Game& g) {
            window.Present();
            input.Poll(window, g.engine().input());
            if (input.quitRequested()) g.Quit();
        };
        ScriptRunner runner(game, out, err, hooks);
        return RunScript(runner, options);
    }
    Game running(game);
    running.engine().SetRenderer(&window.renderer());
    // Presenting waits for the display's refresh; where it does not, frames are held to
    // 60 per second so the loop does not spin.
    auto next = std::chrono::steady_clock::now();
    while (!running.quit()) {
        input.Poll(window, running.engine().input());
        if (input.quitRequested()) break;
        running.Frame();
        window.Present();
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(Game::kFrameSeconds));
        const auto now = std::chrono::steady_clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else {
            next = now;
        }
    }
    running.Quit();
    return 0;
}

}  // namespace

int Play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    try {
        GameOptions game;
        // The game's own files first: without them it stops here, before anything is written.
        try {
            AssetFolder assets = LocateAssets(options.assets, ExecutablePath());
            game.stockDataPath = assets.Data("fighters.json").string();
            LoadStockFighters(game.stockDataPath);
            UseAssets(std::move(assets));
        } catch (const std::runtime_error& e) {
            err << "fightdeck: " << e.what() << "\n";
            return kAssetExit;
        }
        game.dataDirectory = OpenDataDirectory(options.dataDir, SystemEnvironment);
        game.seed = options.seed;
        // Debug lines are for tests and scripts that read the log back, not for the terminal.
        Log::SetEchoLevel(LogLevel::Warning);
        if (!options.headless) {
            SdlWindow::Options windowOptions;
            if (options.window) {
                windowOptions.size = SdlWindow::Size{options.window->width, options.window->height};
            }
            std::unique_ptr<SdlWindow> window;
            try {
                window = std::make_unique<SdlWindow>(windowOptions);
            } catch (const std::runtime_error& e) {
                err << "fightdeck: " << e.what() << "; running headless\n";
            }
            if (window) return PlayInWindow(*window, game, options, out, err);
        } else if (options.window) {
            err << "fightdeck: --window has no effect with --headless\n";
        }
        ScriptRunner runner(game, out, err);
        return RunScript(runner, options);
    } catch (const std::exception& e) {
        err << "fightdeck: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace fd

#include "Play.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "AssetLocator.h"
#include "DemoScript.h"
#include "FrontEnd.h"
#include "Game.h"
#include "GameDataCheck.h"
#include "Scenes.h"
#include "ScriptRunner.h"
#include "core/FighterStockData.h"
#include "platform/engine/Log.h"
#include "platform/io/DataDirectory.h"
#include "platform/io/PrintableText.h"

namespace fd {

namespace {

int RunScript(ScriptRunner& runner, const PlayOptions& options) {
    if (options.script) return runner.RunFile(*options.script);
    std::cerr << "fightdeck: playing the built-in demo; its screenshots go to ./fightdeck-demo/\n";
    std::istringstream demo{std::string(DemoScript())};
    return runner.Run(demo, "demo");
}

int PlayInWindow(FrontEndWindow& window, GameOptions game, const PlayOptions& options,
                 std::ostream& out, std::ostream& err) {
    game.headless = false;
    game.audio = &window.audio();
    if (options.script) {
        // The script drives the frames; the window shows them and may stop the run.
        ScriptRunner::Hooks hooks;
        hooks.started = [&window](Game& g) { g.engine().SetRenderer(&window.renderer()); };
        hooks.afterFrame = [&window](Game& g) {
            window.Present();
            window.Poll(g.engine().input());
            if (window.quitRequested()) g.Quit();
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
        window.Poll(running.engine().input());
        if (window.quitRequested()) break;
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

std::optional<GameOptions> PrepareGame(const PlayOptions& options, std::ostream& err) {
    GameOptions game;
    // The game's own files first: without them it stops here, before anything is written.
    try {
        AssetFolder assets = LocateAssets(options.assets, ExecutablePath());
        game.stockDataPath = assets.Data("fighters.json").string();
        game.stockFighters = std::make_shared<const std::vector<FighterDefinition>>(
            LoadFighterStockData(game.stockDataPath));
        game.sceneFiles = CheckSceneFiles(assets);
        UseAssets(std::move(assets));
    } catch (const std::runtime_error& e) {
        err << "fightdeck: " << e.what() << "\n";
        return std::nullopt;
    }
    game.dataDirectory = OpenDataDirectory(options.dataDir, SystemEnvironment);
    game.seed = options.seed;
    // Debug lines are for tests and scripts that read the log back, not for the terminal.
    Log::SetEchoLevel(LogLevel::Warning);
    return game;
}

int Play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    try {
        std::optional<GameOptions> prepared = PrepareGame(options, err);
        if (!prepared) return kAssetExit;
        GameOptions& game = *prepared;
        if (!options.headless) {
            std::unique_ptr<FrontEndWindow> window;
            try {
                window = LoadFrontEnd().OpenWindow(options.window);
            } catch (const std::runtime_error& e) {
                err << "fightdeck: " << PrintableText(e.what()) << "; running headless\n";
            }
            if (window) return PlayInWindow(*window, game, options, out, err);
        } else if (options.window) {
            err << "fightdeck: --window has no effect with --headless\n";
        }
        ScriptRunner runner(game, out, err);
        return RunScript(runner, options);
    } catch (const std::exception& e) {
        err << "fightdeck: " << PrintableText(e.what()) << "\n";
        return 1;
    }
}

}  // namespace fd

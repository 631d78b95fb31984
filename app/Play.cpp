#include "Play.h"

#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "AssetLocator.h"
#include "DemoScript.h"
#include "FrontEnd.h"
#include "Game.h"
#include "GameDataCheck.h"
#include "Scenes.h"
#include "ScriptRunner.h"
#include "core/FighterStockData.h"
#include "core/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/framework/Stages.h"
#include "platform/io/DataDirectory.h"
#include "platform/io/PrintableText.h"
#include "platform/io/SaveFolder.h"

namespace fd {

namespace {

// A new folder in the temporary directory, named PREFIX and six random characters.
std::string MakeTemporaryFolder(const std::string& prefix) {
    std::string path = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (mkdtemp(path.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder " + path + ": " +
                                 std::strerror(errno));
    }
    return path;
}

// The built-in demo plays on saves of its own, so it neither spends the player's daily reward
// nor depends on it; its screenshots go where --shots says, else to a new temporary folder.
int PlayDemo(GameOptions game, const PlayOptions& options, std::ostream& out, std::ostream& err) {
    const std::string shots =
        options.shots ? *options.shots : MakeTemporaryFolder("fightdeck-demo-");
    if (shots.find_first_of(" \t") != std::string::npos) {
        err << "fightdeck: the demo's screenshot folder may not contain blanks: "
            << PrintableText(shots) << "\n";
        return 1;
    }
    // The demo's own saves go with it, however it ends.
    struct OwnSaves {
        std::string folder;
        ~OwnSaves() {
            std::error_code ec;
            if (!folder.empty()) std::filesystem::remove_all(folder, ec);
        }
    } saves;
    if (!options.dataDir) {
        game.dataDirectory = saves.folder = MakeTemporaryFolder("fightdeck-demo-saves-");
    }
    err << "fightdeck: playing the built-in demo; its screenshots go to " << PrintableText(shots)
        << "\n";
    ScriptRunner runner(game, out, err);
    std::istringstream demo{DemoScript(shots)};
    return runner.Run(demo, "demo");
}

// Holds a window's frames to 60 a second: presenting does not wait for the display, so a
// loop that only presented would spin (and a script's frames would race the real clock).
class FramePacer {
  public:
    void Wait() {
        next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(Game::kFrameSeconds));
        const auto now = std::chrono::steady_clock::now();
        if (next_ > now) {
            std::this_thread::sleep_until(next_);
        } else {
            next_ = now;
        }
    }

  private:
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

int PlayInWindow(FrontEndWindow& window, GameOptions game, const PlayOptions& options,
                 std::ostream& out, std::ostream& err) {
    game.headless = false;
    game.audio = &window.audio();
    if (options.script) {
        // The script drives the frames; the window shows them and may stop the run.
        ScriptRunner::Hooks hooks;
        hooks.started = [&window](Game& g) { g.engine().SetRenderer(&window.renderer()); };
        hooks.afterFrame = [&window, pacer = std::make_shared<FramePacer>()](Game& g) {
            window.Present();
            pacer->Wait();
            window.Poll(g.engine().input());
            if (window.quitRequested()) g.Quit();
        };
        ScriptRunner runner(game, out, err, hooks);
        return runner.RunFile(*options.script);
    }
    Game running(game);
    running.engine().SetRenderer(&window.renderer());
    FramePacer pacer;
    while (!running.quit()) {
        window.Poll(running.engine().input());
        if (window.quitRequested()) break;
        running.Frame();
        window.Present();
        pacer.Wait();
    }
    running.Quit();
    return 0;
}

}  // namespace

namespace {

// The game's own files read and checked into `game` (of the scene files, `which`). Throws
// std::runtime_error naming the file and why.
void ReadGameFiles(const AssetFolder& assets, SceneCheck which, GameOptions& game) {
    game.stockDataPath = assets.Data("fighters.json").string();
    game.stockFighters = std::make_shared<const std::vector<FighterDefinition>>(
        LoadFighterStockData(game.stockDataPath));
    game.sceneFiles = CheckSceneFiles(assets, which);
    game.stages = std::make_shared<const Stages>(ReadStages(assets));
    game.bindings = std::make_shared<const ActionMap>(ReadBindings(assets));
}

}  // namespace

std::optional<GameOptions> PrepareGame(const PlayOptions& options, std::ostream& err) {
    GameOptions game;
    // The game's own files first: without them it stops here, before anything is written.
    try {
        AssetFolder assets = LocateAssets(options.assets, ExecutablePath());
        ReadGameFiles(assets, SceneCheck::Start, game);
        UseAssets(std::move(assets));
    } catch (const std::runtime_error& e) {
        err << "fightdeck: " << PrintableText(e.what()) << "\n";
        return std::nullopt;
    }
    game.dataDirectory = OpenDataDirectory(options.dataDir, SystemEnvironment);
    game.seed = options.seed;
    // Debug lines are for tests and scripts that read the log back, not for the terminal.
    Log::SetEchoLevel(LogLevel::Warning);
    return game;
}

namespace {

int PlayAndQuit(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    try {
        std::optional<GameOptions> prepared = PrepareGame(options, err);
        if (!prepared) return kAssetExit;
        GameOptions& game = *prepared;
        // One game per data directory, and only on save files it can read: otherwise it stops
        // here, before anything is written (the headless demo plays on saves of its own).
        std::optional<DataDirectoryLock> lock;
        if (options.script || options.dataDir || !options.headless) {
            lock = DataDirectoryLock::TryTake(game.dataDirectory, true);
            if (!lock) {
                err << "fightdeck: the saves in " << PrintableText(game.dataDirectory)
                    << " are in use by another fightdeck; close it first\n";
                return 1;
            }
            try {
                CheckSaveFiles(game.dataDirectory, kSaveFileNames);
            } catch (const IoError& e) {
                err << "fightdeck: cannot play on the saves in "
                    << PrintableText(game.dataDirectory) << ": " << PrintableText(e.what())
                    << "; nothing was changed (move the file away, or fix its permissions)\n";
                return 1;
            }
        }
        if (!options.headless) {
            std::unique_ptr<FrontEndWindow> window;
            try {
                window = LoadFrontEnd().OpenWindow(options.window, Assets().root() / "assets");
            } catch (const std::runtime_error& e) {
                err << "fightdeck: " << PrintableText(e.what()) << "; running headless\n";
            }
            if (window) return PlayInWindow(*window, game, options, out, err);
        } else if (options.window) {
            err << "fightdeck: --window has no effect with --headless\n";
        }
        if (!options.script) return PlayDemo(game, options, out, err);
        ScriptRunner runner(game, out, err);
        return runner.RunFile(*options.script);
    } catch (const AssetError& e) {
        // A screen's files, checked when it was first shown, were refused: as at the start.
        err << "fightdeck: " << PrintableText(e.what()) << "\n";
        return kAssetExit;
    } catch (const std::exception& e) {
        err << "fightdeck: " << PrintableText(e.what()) << "\n";
        return 1;
    }
}

}  // namespace

int Play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    const int failedBefore = GameManager::FailedSavesInProcess();
    const int status = PlayAndQuit(options, out, err);
    const int failed = GameManager::FailedSavesInProcess() - failedBefore;
    // A scripted run in which progress could not be saved did not do what it was asked,
    // whatever the script expected.
    if (status != 0 || failed == 0 || (!options.headless && !options.script)) return status;
    err << "fightdeck: " << failed << (failed == 1 ? " save" : " saves")
        << " failed during the run; the log says why\n";
    return 1;
}

int CheckData(const std::optional<std::string>& assetsDir, std::ostream& out, std::ostream& err) {
    try {
        const AssetFolder assets = LocateAssets(assetsDir, ExecutablePath());
        GameOptions read;
        ReadGameFiles(assets, SceneCheck::Every, read);
        out << "fightdeck: the game data in " << PrintableText(assets.root().string())
            << " checks\n";
        return 0;
    } catch (const std::runtime_error& e) {
        err << "fightdeck: " << PrintableText(e.what()) << "\n";
        return kAssetExit;
    }
}

}  // namespace fd

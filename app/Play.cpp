#include "Play.h"

#include <iostream>
#include <sstream>

#include "DemoScript.h"
#include "Game.h"
#include "ScriptRunner.h"
#include "platform/engine/Log.h"
#include "platform/io/DataDirectory.h"

namespace fd {

namespace {

int PlayHeadless(const GameOptions& game, const PlayOptions& options, std::ostream& out,
                 std::ostream& err) {
    ScriptRunner runner(game, out, err);
    if (options.script) return runner.RunFile(*options.script);
    std::istringstream demo{std::string(DemoScript())};
    return runner.Run(demo, "demo");
}

}  // namespace

int Play(const PlayOptions& options, std::ostream& out, std::ostream& err) {
    try {
        GameOptions game;
        game.dataDirectory = OpenDataDirectory(options.dataDir, SystemEnvironment);
        game.seed = options.seed;
        // Debug lines are for tests and scripts that read the log back, not for the terminal.
        Log::SetEchoLevel(LogLevel::Warning);
        if (options.headless) {
            if (options.window) err << "fightdeck: --window has no effect with --headless\n";
            return PlayHeadless(game, options, out, err);
        }
        // Seam: the desktop window opens here once the front-end is built in.
        err << "fightdeck: the window is not there yet; running headless\n";
        return PlayHeadless(game, options, out, err);
    } catch (const std::exception& e) {
        err << "fightdeck: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace fd

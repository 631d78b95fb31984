// The screens that draw the most, each reached from a fresh headless game by a few script
// lines: the drawing benchmarks (bench_render natively, browser_frames in both builds) time
// their frames.
#pragma once

#include <exception>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Game.h"
#include "ScriptRunner.h"

namespace fd::bench {

struct BusyScreen {
    const char* name;
    std::vector<std::string> script;  // from a fresh start
    int candidates;                   // frames after the script, of which the costliest is kept
};

inline std::vector<std::string> FromMainMenu(std::initializer_list<std::string> more) {
    std::vector<std::string> lines = {
        "await PlayButton shown",      "tap PlayButton", "await day1 shown", "tap day1",
        "await StoryModeButton shown", "wait 1"};
    lines.insert(lines.end(), more);
    return lines;
}

inline const std::vector<BusyScreen>& BusyScreens() {
    static const std::vector<BusyScreen> screens = {
        // The main menu with the daily-reward panel over its dim, a translucent fill of the
        // whole canvas.
        {"reward_panel", {"await PlayButton shown", "tap PlayButton", "await day1 shown"}, 1},
        // The pages follow the real-time clock: 2.5 s a page, so a page cycle's frames hold
        // every point of a glide.
        {"credits_fade",
         FromMainMenu({"tap CreditsButton", "await screen CreditsScreen", "wait 16"}), 150},
        {"fight",
         FromMainMenu({"tap FightModeButton", "await screen VersusModeScreen", "tap OnVersusCPU",
                       "await screen DefaultVSModeCharacterSelectionGUI", "tap OnFight",
                       "await screen StageSelectionScreen", "tap Stage1",
                       "await screen FightScreen", "wait 2"}),
         1},
        {"card_collection",
         FromMainMenu({"tap StoryModeButton", "await screen CharacterPool", "wait 1"}), 1},
        {"versus_selection",
         FromMainMenu({"tap FightModeButton", "await screen VersusModeScreen", "tap OnVersusCPU",
                       "await screen DefaultVSModeCharacterSelectionGUI", "wait 1"}),
         1},
    };
    return screens;
}

// A fresh headless game (seed 1, its data in `dataDirectory`) that has played the screen's
// script; a line that fails throws, naming the screen, the line and what the game wrote.
inline std::unique_ptr<ScriptRunner> PlayTo(const BusyScreen& screen,
                                            const std::filesystem::path& dataDirectory,
                                            std::ostream& out, std::ostringstream& err) {
    GameOptions options;
    options.dataDirectory = dataDirectory;
    options.seed = 1;
    auto runner = std::make_unique<ScriptRunner>(options, out, err);
    for (const std::string& line : screen.script) {
        try {
            runner->Execute(line);
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string(screen.name) + ": " + line + ": " + e.what() +
                                     "\n" + err.str());
        }
    }
    return runner;
}

}  // namespace fd::bench

// The executable's command line:
//
//   fightdeck play [--headless] [--data-dir DIR] [--assets DIR] [--script FILE] [--seed N]
//                  [--window WxH] [--shots DIR]
//   fightdeck save ...
//   fightdeck check [--assets DIR]
//   fightdeck --help | --version
//
// Values follow their flag as the next argument or after '=' (--seed=7). An unknown command
// or flag, a flag given twice, or a missing or malformed value is a UsageError; the caller
// prints it with the usage and exits with kUsageExit.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fd {

inline constexpr int kUsageExit = 2;

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

struct PlayOptions {
    bool headless = false;
    std::optional<std::string> dataDir;
    // The game's asset folder (see AssetLocator.h); none: found beside the executable.
    std::optional<std::string> assets;
    std::optional<std::string> script;
    std::uint32_t seed = 1;
    std::optional<WindowSize> window;
    // Where the built-in demo (a headless run without a script) writes its screenshots.
    std::optional<std::string> shots;
};

struct CommandLine {
    enum class Command { Help, Version, Play, Save, Check };
    Command command = Command::Help;
    // For play; for check only `assets` is used.
    PlayOptions play;
    // The arguments after "save".
    std::vector<std::string> saveArgs;
};

// `args` without the program name. Throws UsageError.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// "WIDTHxHEIGHT", each side 1 .. 16384. Throws UsageError.
WindowSize ParseWindowSize(const std::string& text);

extern const char* const kUsage;

// "fightdeck VERSION", the line --version prints.
std::string VersionLine();

}  // namespace fd

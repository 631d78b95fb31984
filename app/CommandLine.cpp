/*
 * Turns the argument list into a CommandLine, or throws UsageError with the reason.
 * ParseCommandLine picks the command from the first argument; for play and check it hands the
 * whole list to ParsePlay, which walks the flags and fills PlayOptions, while the arguments of
 * save are passed on unread. Numbers go through ParseUnsigned, for the seed directly and for the
 * window through ParseWindowSize. No state is kept between calls.
 */
#include "CommandLine.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "Version.h"

namespace fd {

// Kept in step by hand: a flag added to ParsePlay needs its line here too.
const char* const kUsage =
    "usage:\n"
    "  fightdeck play [--headless] [--data-dir DIR] [--assets DIR] [--script FILE] [--seed N]\n"
    "                 [--window WxH] [--shots DIR]\n"
    "      --headless      no window and no sound; every frame is 1/60 s\n"
    "      --data-dir DIR  where the saves and preferences live\n"
    "      --assets DIR    the game's data folder (default: ../share/fightdeck beside the\n"
    "                      executable, then the build tree's)\n"
    "      --script FILE   play a script (\"-\" reads the standard input), then exit\n"
    "      --seed N        seed of the game's random choices (default 1)\n"
    "      --window WxH    the window's size in pixels, e.g. 540x960\n"
    "      --shots DIR     where the built-in demo (headless, no script) puts its\n"
    "                      screenshots (default: a new temporary folder)\n"
    "  fightdeck save show FILE\n"
    "      print a save file as one JSON object\n"
    "  fightdeck save write JSON_FILE OUT\n"
    "      write the save file the JSON describes\n"
    "  fightdeck check [--assets DIR]\n"
    "      read and check every file of the game's data, as the screens will use them\n"
    "  fightdeck --help      this text\n"
    "  fightdeck --version   the version\n";

std::string VersionLine() {
    return std::string("fightdeck ") + kVersion;
}

namespace {

constexpr int kMaxWindowSide = 16384;

// True only when the whole text is a decimal number no greater than `max`. from_chars takes no
// sign or leading blank for an unsigned type, so "-1" and " 7" fail; "7x" fails because parsing
// stops before the end. `value` may have been written even when the result is false: 4294967296
// against a 32-bit limit is stored, then refused.
bool ParseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && value <= max;
}

// The flags after `command` (play; check, which takes only --assets).
PlayOptions ParsePlay(const std::vector<std::string>& args, const std::string& command) {
    PlayOptions play;
    bool seedGiven = false;
    // args[0] is the command itself, so the flags start at 1.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first '=' only: --data-dir=a=b becomes the flag --data-dir with the value
        // "a=b".
        if (const std::size_t eq = flag.find('=');
            flag.starts_with("--") && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        // Call this at most once per flag: without an inline value it moves `i` on, so that the
        // loop does not read the value as a flag. The next argument is taken whatever it looks
        // like: after --script, "--headless" is a file name.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError(command + ": " + flag + " needs a value");
            return args[++i];
        };
        auto once = [&](bool given) {
            if (given) throw UsageError(command + ": " + flag + " given twice");
        };
        if (command == "check" && flag != "--assets") {
            throw UsageError("check: unknown option \"" + args[i] + "\" (only --assets DIR)");
        } else if (flag == "--headless" && !inlineValue) {
            // --headless=1 does not get here; having an inline value, it falls through to the
            // unknown option error.
            once(play.headless);
            play.headless = true;
        } else if (flag == "--data-dir") {
            once(play.dataDir.has_value());
            play.dataDir = value();
            // --data-dir= carries an inline value that is empty, so value() accepts it and the
            // refusal has to come here.
            if (play.dataDir->empty()) throw UsageError(command + ": --data-dir needs a directory");
        } else if (flag == "--assets") {
            once(play.assets.has_value());
            play.assets = value();
            if (play.assets->empty()) throw UsageError(command + ": --assets needs a directory");
        } else if (flag == "--script") {
            once(play.script.has_value());
            play.script = value();
            if (play.script->empty()) throw UsageError(command + ": --script needs a file");
        } else if (flag == "--seed") {
            once(seedGiven);
            // The seed has a default of 1 instead of being optional, so a repeat has to be tracked
            // apart from its value.
            seedGiven = true;
            const std::string text = value();
            // Parsed in 64 bits and checked against the 32-bit maximum, so the cast below cannot
            // lose digits.
            std::uint64_t seed = 0;
            if (!ParseUnsigned(text, std::numeric_limits<std::uint32_t>::max(), seed)) {
                throw UsageError(command + ": --seed needs a whole number 0 .. 4294967295, not \"" +
                                 text + "\"");
            }
            play.seed = static_cast<std::uint32_t>(seed);
        } else if (flag == "--shots") {
            once(play.shots.has_value());
            play.shots = value();
            if (play.shots->empty()) throw UsageError(command + ": --shots needs a directory");
        } else if (flag == "--window") {
            once(play.window.has_value());
            play.window = ParseWindowSize(value());
        } else {
            throw UsageError(command + ": unknown option \"" + args[i] + "\"");
        }
    }
    return play;
}

}  // namespace

WindowSize ParseWindowSize(const std::string& text) {
    const std::size_t x = text.find_first_of("xX");
    std::uint64_t w = 0;
    std::uint64_t h = 0;
    // The missing separator must be tested first, since the substr calls rely on `x`. "540x960"
    // splits into "540" and "960"; "540x960x2" fails because "960x2" is not a whole number. Zero
    // passes ParseUnsigned and is refused separately.
    if (x == std::string::npos ||
        !ParseUnsigned(std::string_view(text).substr(0, x), kMaxWindowSide, w) ||
        !ParseUnsigned(std::string_view(text).substr(x + 1), kMaxWindowSide, h) || w == 0 ||
        h == 0) {
        throw UsageError("play: --window needs WIDTHxHEIGHT (1 .. " +
                         std::to_string(kMaxWindowSide) + " each), not \"" + text + "\"");
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    if (args.empty()) throw UsageError("no command given");
    const std::string& command = args.front();
    if (command == "--help" || command == "-h" || command == "help") {
        if (args.size() > 1) throw UsageError("--help takes no arguments");
        line.command = CommandLine::Command::Help;
    } else if (command == "--version" || command == "-V") {
        if (args.size() > 1) throw UsageError("--version takes no arguments");
        line.command = CommandLine::Command::Version;
    } else if (command == "play" || command == "check") {
        for (const std::string& a : args) {
            // `line` still holds its default command, Help. The scan runs before ParsePlay, so
            // help wins even beside a bad flag, and also where -h stands as another flag's value.
            if (a == "--help" || a == "-h") return line;
        }
        line.command = command == "play" ? CommandLine::Command::Play : CommandLine::Command::Check;
        line.play = ParsePlay(args, command);
    } else if (command == "save") {
        line.command = CommandLine::Command::Save;
        // A bare "save" is accepted here and leaves saveArgs empty.
        line.saveArgs.assign(args.begin() + 1, args.end());
    } else if (command.starts_with("-")) {
        throw UsageError("unknown option \"" + command + "\"");
    } else {
        throw UsageError("unknown command \"" + command + "\"");
    }
    return line;
}

}  // namespace fd

/*
 * Tests the command line at two levels: the parser called directly, and the built executable run
 * through a shell. RunExe joins the program's two output streams and returns them with its exit
 * status, so the tests can demand an exact status and a single line of output. The later tests
 * spoil a private copy of the shipped data and compare `check` with a real start, using the save
 * directory's existence as the sign that something was written. Each test keeps its files in its
 * own temporary directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AssetLocator.h"
#include "CommandLine.h"
#include "support/TempDir.h"

namespace fd {
namespace {

TEST(CommandLineTest, ReadsPlayOptions) {
    // Mixes both spellings of an option with a value, "--name value" and "--name=value". The seed
    // is 2^32 - 1, the largest a 32-bit unsigned number holds.
    const CommandLine line =
        ParseCommandLine({"play", "--headless", "--data-dir", "/tmp/d", "--script=s.fds", "--seed",
                          "4294967295", "--window", "540x960", "--assets=/opt/fd"});
    EXPECT_EQ(line.command, CommandLine::Command::Play);
    EXPECT_TRUE(line.play.headless);
    EXPECT_EQ(line.play.dataDir, "/tmp/d");
    EXPECT_EQ(line.play.script, "s.fds");
    EXPECT_EQ(line.play.assets, "/opt/fd");
    EXPECT_EQ(line.play.seed, 4294967295U);
    ASSERT_TRUE(line.play.window.has_value());
    EXPECT_EQ(line.play.window->width, 540);
    EXPECT_EQ(line.play.window->height, 960);

    // Without options the seed is 1 and the data directory stays unset, not empty, so a caller can
    // tell "not given" apart.
    const CommandLine plain = ParseCommandLine({"play"});
    EXPECT_FALSE(plain.play.headless);
    EXPECT_EQ(plain.play.seed, 1U);
    EXPECT_FALSE(plain.play.dataDir.has_value());

    // What follows `save` is handed on unparsed, so an option that `play` would refuse is kept as
    // it is.
    const CommandLine save = ParseCommandLine({"save", "--anything", "x"});
    EXPECT_EQ(save.command, CommandLine::Command::Save);
    EXPECT_EQ(save.saveArgs, (std::vector<std::string>{"--anything", "x"}));
    EXPECT_EQ(ParseCommandLine({"--help"}).command, CommandLine::Command::Help);
    EXPECT_EQ(ParseCommandLine({"--version"}).command, CommandLine::Command::Version);
    // Help wins over the command before it.
    EXPECT_EQ(ParseCommandLine({"play", "--help"}).command, CommandLine::Command::Help);
    // `check` has no options structure of its own; its folder arrives in the `play` part.
    const CommandLine check = ParseCommandLine({"check", "--assets=/opt/fd"});
    EXPECT_EQ(check.command, CommandLine::Command::Check);
    EXPECT_EQ(check.play.assets, "/opt/fd");
    EXPECT_FALSE(ParseCommandLine({"check"}).play.assets.has_value());
}

TEST(CommandLineTest, RefusesWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The rows sit on the limits: 4294967296 is one past the largest seed, "1x" starts as a number
    // but does not end as one, and "0x960" is a width of zero. A flag without a value refuses
    // "=yes", and "--data-dir=" differs from a missing value because an empty one was given.
    const Case cases[] = {
        {{}, "no command given"},
        {{"fly"}, "unknown command \"fly\""},
        {{"--verbose"}, "unknown option \"--verbose\""},
        {{"play", "--fast"}, "play: unknown option \"--fast\""},
        {{"play", "headless"}, "play: unknown option \"headless\""},
        {{"play", "--headless=yes"}, "play: unknown option \"--headless=yes\""},
        {{"play", "--data-dir"}, "play: --data-dir needs a value"},
        {{"play", "--data-dir="}, "play: --data-dir needs a directory"},
        {{"play", "--script"}, "play: --script needs a value"},
        {{"play", "--seed", "-1"}, "play: --seed needs a whole number 0 .. 4294967295, not \"-1\""},
        {{"play", "--seed", "4294967296"}, "--seed needs a whole number"},
        {{"play", "--seed", "1x"}, "--seed needs a whole number"},
        {{"play", "--seed", "1", "--seed", "2"}, "play: --seed given twice"},
        {{"play", "--headless", "--headless"}, "play: --headless given twice"},
        {{"play", "--window", "540"}, "--window needs WIDTHxHEIGHT"},
        {{"play", "--window", "0x960"}, "--window needs WIDTHxHEIGHT"},
        {{"play", "--window", "99999x960"}, "--window needs WIDTHxHEIGHT"},
        {{"play", "--window", "540x"}, "--window needs WIDTHxHEIGHT"},
        {{"--help", "me"}, "--help takes no arguments"},
        {{"--version", "now"}, "--version takes no arguments"},
        {{"play", "--assets"}, "play: --assets needs a value"},
        {{"play", "--assets="}, "play: --assets needs a directory"},
        {{"play", "--assets", "a", "--assets", "b"}, "play: --assets given twice"},
        {{"check", "--headless"}, "check: unknown option \"--headless\" (only --assets DIR)"},
        {{"check", "--assets"}, "check: --assets needs a value"},
        {{"check", "x"}, "check: unknown option \"x\""},
    };
    for (const Case& c : cases) {
        try {
            ParseCommandLine(c.args);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const UsageError& e) {
            // Matched as a part of the message, so a row may give only the words that matter to
            // it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << "expected: " << c.message << "\ngot: " << e.what();
        }
    }
}

// The exit status and the combined output of one run. A status of -1 means the shell could not be
// started or did not exit normally; real exit codes are 0 to 255, so the two cannot be confused.
struct Outcome {
    int status;
    std::string output;
};

// Runs the built executable with the arguments (already quoted for the shell), after `prefix`
// (shell words such as "cd DIR && env VAR=VALUE").
Outcome RunExe(const std::string& args, const std::string& prefix = "") {
    // The prefix comes first so that `cd` and `env` apply to the program. "2>&1" comes last, after
    // any redirection in `args`, so errors follow the standard output wherever that was sent.
    const std::string command = prefix + " '" + FD_EXE + "' " + args + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    if (p == nullptr) return {-1, "popen failed"};
    std::string output;
    char buffer[4096];
    // Reads until the end of the output before closing, so a run that prints more than one buffer
    // is neither cut short nor stopped by a closed pipe.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
        output.append(buffer, n);
    // pclose gives a wait status, not an exit code: an exit with 2 has to be unpacked before it
    // compares equal to 2.
    const int raw = ::pclose(p);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output};
}

TEST(CommandLineTest, TheExecutableExitsWithTwoOnAnUnknownFlag) {
    const Outcome bad = RunExe("play --headless --bogus");
    EXPECT_EQ(bad.status, kUsageExit);
    EXPECT_NE(bad.output.find("fightdeck: play: unknown option \"--bogus\""), std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("usage:"), std::string::npos);

    // No command at all and an unknown one end with the same status as an unknown option.
    EXPECT_EQ(RunExe("").status, kUsageExit);
    EXPECT_EQ(RunExe("conquer").status, kUsageExit);
    const Outcome help = RunExe("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("fightdeck play"), std::string::npos);
    EXPECT_NE(help.output.find("fightdeck save write JSON_FILE OUT"), std::string::npos);
    const Outcome version = RunExe("--version");
    EXPECT_EQ(version.status, 0);
    // Compared whole, so this also shows that nothing went to the error stream.
    EXPECT_EQ(version.output, VersionLine() + "\n");
}

// The built-in demo writes its screenshots where it is asked and plays on saves of its own: the
// player's data directory and the current folder are left as they were.
TEST(CommandLineTest, TheDemoWritesWhereAskedAndLeavesThePlayersSavesAlone) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    // This folder serves as both the current directory and HOME, so one emptiness test at the end
    // covers both. The other two folders are not created here; the screenshot folder has to be
    // made by the run.
    const fs::path here = fs::path(dir.path()) / "here";
    const fs::path xdg = fs::path(dir.path()) / "xdg";
    const fs::path shots = fs::path(dir.path()) / "shots";
    fs::create_directories(here);
    // FIGHTDECK_DATA_DIR is unset so that the environment of whoever runs the tests cannot
    // redirect the saves, and XDG_DATA_HOME points to a place the test can inspect.
    const Outcome run = RunExe("play --headless --shots '" + shots.string() + "'",
                               "cd '" + here.string() + "' && env -u FIGHTDECK_DATA_DIR HOME='" +
                                   here.string() + "' XDG_DATA_HOME='" + xdg.string() + "'");
    // Ends the test on failure, because listing a screenshot folder that was never made would
    // throw further down.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("its screenshots go to " + shots.string()), std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(shots / "0-daily-reward.png"));
    EXPECT_TRUE(fs::exists(shots / "7-versus.png"));
    // Every picture shows its screen, not the black a screen comes up out of (a black picture
    // packs into 4 KB, the plainest screen, the options, into 22).
    for (const auto& shot : fs::directory_iterator(shots)) {
        // 16 KB lies between the two sizes given above, with room on both sides for small changes
        // in a picture.
        EXPECT_GT(fs::file_size(shot.path()), 16U * 1024U) << shot.path();
    }
    EXPECT_TRUE(fs::is_empty(here));
    EXPECT_FALSE(fs::exists(xdg / "fightdeck" / "Data.dat"));
    EXPECT_FALSE(fs::exists(xdg / "fightdeck" / "CharacterData1.dat"));
}

// Three stages of failure share one exit status: a folder that does not exist, one that lacks the
// required files, and one that has them all but whose fighters file cannot be parsed. Each must
// end the run before the save directory is created.
TEST(CommandLineTest, TheExecutableStopsBeforeWritingWithoutItsData) {
    test::TempDir dir;
    const std::string data = dir.path() + "/data";
    const std::string damaged = dir.path() + "/damaged";
    std::filesystem::create_directories(damaged + "/assets/fonts");
    std::ofstream(damaged + "/assets/fonts/DejaVuSans.ttf") << "x";
    std::filesystem::create_directories(damaged + "/data/scenes");
    std::ofstream(damaged + "/data/fighters.json") << "{ not json";
    struct Case {
        std::string assets;
        std::string line;
    };
    // The second case uses the temporary directory itself, which exists but holds none of the
    // three required entries at its top level.
    const Case cases[] = {
        {dir.path() + "/nowhere", "fightdeck: no game data folder at " + dir.path() + "/nowhere\n"},
        {dir.path(),
         "fightdeck: the game data in " + dir.path() +
             " is damaged: data/fighters.json, data/scenes/, assets/fonts/DejaVuSans.ttf "
             "missing\n"},
        {damaged, "fightdeck: " + damaged + "/data/fighters.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        const Outcome run =
            RunExe("play --headless --data-dir '" + data + "' --assets '" + c.assets + "'");
        EXPECT_EQ(run.status, kAssetExit) << run.output;
        // Only the start is compared. The first two expected texts include the final newline,
        // while the third leaves the rest of its line open.
        EXPECT_EQ(run.output.substr(0, c.line.size()), c.line);
        // Exactly one newline means no usage text and no log lines come with the message.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        // The test never makes this directory, so finding it would mean the game had begun to
        // write.
        EXPECT_FALSE(std::filesystem::exists(data));
    }
}

// A copy of the shipped game data under `dir` (its pictures linked, not copied).
std::filesystem::path CopyOfShippedData(const test::TempDir& dir) {
    namespace fs = std::filesystem;
    const fs::path shipped = LocateAssets(std::nullopt, ExecutablePath()).root();
    const fs::path copy = fs::path(dir.path()) / "copy";
    fs::create_directories(copy);
    // The link's target is made absolute first, since a relative one would be resolved from the
    // folder that holds the link. Only the assets are shared with the shipped folder; the data is
    // a real copy that a test may damage.
    fs::create_directory_symlink(fs::canonical(shipped / "assets"), copy / "assets");
    fs::copy(shipped / "data", copy / "data", fs::copy_options::recursive);
    return copy;
}

std::string Contents(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are, so text read here can be written back unchanged. A
    // file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of the shipped data with one scene file spoiled: `check` refuses it at that file's
// line, writing nothing; a start refuses it the same way, before anything is written, when the
// start builds it (the opening scene, the main menu), and otherwise starts.
TEST(CommandLineTest, ADamagedSceneFileIsRefusedAtItsLine) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const fs::path copy = CopyOfShippedData(dir);
    const std::string data = dir.path() + "/data";
    struct Case {
        const char* file;  // under data/scenes
        std::string text;
        std::string line;
        bool start;  // built by the start
    };
    // The card collection's base stats are checked with its scene: a reset to 0 life points
    // is refused at the line that gives it.
    const std::string pool = Contents(copy / "data/scenes/cards/CharacterPool.json");
    // Matched literally, spacing included, so a change to this value or its layout in the shipped
    // file stops the test at the assertion below.
    const std::string life = "\"baseLifePoints\": 1000";
    const std::size_t at = pool.find(life);
    ASSERT_NE(at, std::string::npos);
    const std::string lifeLine =
        std::to_string(std::count(pool.begin(), pool.begin() + static_cast<long>(at), '\n') + 1);
    const Case cases[] = {
        {"cards/CharacterPool.json",
         pool.substr(0, at) + "\"baseLifePoints\": 0" + pool.substr(at + life.size()),
         "cards/CharacterPool.json:" + lifeLine +
             ": CharacterPool.baseLifePoints: life points of 1 or more",
         false},
        {"OptionsScreen.json", "{\"objects\": [\n{\"name\": \"OptionsScreen\", \"colour\": 1}]}",
         "OptionsScreen.json:2: unknown key \"colour\"", false},
        {"templates/FighterCard.json",
         "{\"object\": {\"name\": \"Card\",\n\n \"behaviours\": "
         "[{\"type\": \"Image\", \"texture\": \"no/such.png\"}]}}",
         "templates/FighterCard.json:3: ", false},
        {"match/Player1Cards.json", "{ not json", "match/Player1Cards.json:1: malformed JSON",
         false},
        {"Opening.json", "{\"objects\": [\n{\"nam\": 1}]}", "Opening.json:2: ", true},
        {"MainMenuScreen.json", "{ not json", "MainMenuScreen.json:1: malformed JSON", true},
        {"menu/MainMenuExtension.json", "{\"objects\": [\n\n{\"name\": \"A\", \"x\": 1}]}",
         "menu/MainMenuExtension.json:3: unknown key \"x\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = copy / "data/scenes" / c.file;
        const std::string before = Contents(file);
        std::ofstream(file) << c.text;
        // Both runs see the same spoiled file. The empty script of the second lets a start that
        // succeeds end at once with status 0.
        const Outcome check = RunExe("check --assets '" + copy.string() + "'");
        const Outcome start = RunExe("play --headless --data-dir '" + data + "' --assets '" +
                                     copy.string() + "' --script /dev/null");
        // Restored before anything is compared, so each case has just one spoiled file.
        std::ofstream(file) << before;
        const std::string want =
            "fightdeck: the game data in " + copy.string() + " is damaged: data/scenes/" + c.line;
        EXPECT_EQ(check.status, kAssetExit) << check.output;
        EXPECT_EQ(check.output.substr(0, want.size()), want) << check.output;
        EXPECT_EQ(std::count(check.output.begin(), check.output.end(), '\n'), 1) << check.output;
        // A file the start does not build must not stop it, although `check` refuses the same
        // copy.
        if (c.start) {
            EXPECT_EQ(start.status, kAssetExit) << start.output;
            EXPECT_EQ(start.output.substr(0, want.size()), want) << start.output;
            EXPECT_EQ(std::count(start.output.begin(), start.output.end(), '\n'), 1)
                << start.output;
            EXPECT_FALSE(fs::exists(data));
        } else {
            EXPECT_EQ(start.status, 0) << start.output;
        }
        // A start that succeeds may leave saves here, which would break the next case's test that
        // nothing was written.
        fs::remove_all(data);
    }
    // Mended, the same copy checks.
    const Outcome check = RunExe("check --assets '" + copy.string() + "'");
    // Every spoiled file has been put back, so passing here ties the refusals above to the spoiled
    // texts and not to the copy.
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, "fightdeck: the game data in " + copy.string() + " checks\n");
    // A line it could not print is no pass.
    if (std::filesystem::exists("/dev/full")) {
        // Writes to /dev/full fail for lack of space. Both output streams go there, so only the
        // status can tell, and 1 sets this apart from damaged data.
        EXPECT_EQ(RunExe("check --assets '" + copy.string() + "' >/dev/full").status, 1);
    }
}

// A screen whose files were spoiled after the start ends the game when it is first shown,
// with the line a start would give and exit 2: the screen shown stays until then, and every
// save made before is whole.
TEST(CommandLineTest, ADamagedScreenEndsTheGameWhenFirstShownAndLosesNothing) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const fs::path copy = CopyOfShippedData(dir);
    const fs::path data = fs::path(dir.path()) / "data";
    fs::create_directories(data);
    std::ofstream(copy / "data/scenes/menu/DefaultStoreManager.json")
        << "{\"objects\": [\n{\"name\": \"DefaultStoreManager\", \"size\": \"big\"}]}";
    const fs::path script = fs::path(dir.path()) / "store.fds";
    // The daily reward is claimed first, so there is a save worth keeping by the time the store
    // button brings up the spoiled screen. The frames after the tap give that screen time to be
    // shown.
    std::ofstream(script) << "await PlayButton shown\ntap PlayButton\nawait day1 shown\n"
                             "tap day1\nawait DailyRewards hidden\nexpect energy 3\n"
                             "await StoreButton shown\ntap StoreButton\nframes 10\n"
                             "expect screen MainMenuScreen\n";
    const Outcome run = RunExe("play --headless --data-dir '" + data.string() + "' --assets '" +
                               copy.string() + "' --script '" + script.string() + "'");
    EXPECT_EQ(run.status, kAssetExit) << run.output;
    const std::string want = "fightdeck: the game data in " + copy.string() +
                             " is damaged: data/scenes/menu/DefaultStoreManager.json:2: ";
    EXPECT_EQ(run.output.substr(0, want.size()), want) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    // The reward claimed before is saved whole, and nothing was left half-written.
    const Outcome wallet = RunExe("save show '" + (data / "Data.dat").string() + "'");
    // The save is read back by a separate run of the executable, so the check rests on what
    // reached the disk and not on the state of the game that ended.
    EXPECT_EQ(wallet.status, 0) << wallet.output;
    EXPECT_NE(wallet.output.find("\"energy\":3"), std::string::npos) << wallet.output;
    EXPECT_EQ(RunExe("save show '" + (data / "CharacterData1.dat").string() + "'").status, 0);
    // The first two marks are looked for anywhere in a name, the journal by its full name, so one
    // leftover of any of these kinds fails the test.
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
        EXPECT_NE(name, "saves.journal");
    }
}

// What an edited data folder holds instead of its files stops `check`, and the start when it
// reads that file, at once, with exit 2 and one printable line: nothing is waited on, read
// without end or printed raw.
TEST(CommandLineTest, HostileDataFilesStopTheStartWithOnePrintableLine) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const fs::path shipped = LocateAssets(std::nullopt, ExecutablePath()).root();
    const fs::path copy = CopyOfShippedData(dir);
    const std::string data = dir.path() + "/data";
    const fs::path scenes = copy / "data/scenes";
    struct Case {
        // Kept as a function because the damage must be done after the loop has laid down a fresh
        // copy, not when the table is built.
        std::function<void()> spoil;
        std::string line;
        bool start;  // a file the start reads
    };
    // A fifo in the place of a file (or beside them), and the line that names it.
    const auto fifo = [](const fs::path& file) {
        // mkfifo refuses a name that is already taken. Removing a file that is not there is no
        // error, so the same helper can also add an extra entry.
        fs::remove(file);
        // Opening a fifo to read waits until someone writes to it, so a reader that did not look
        // at the kind of file first would hang here. A failed assertion leaves only this lambda,
        // not the test.
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    };
    const auto notRegular = [&](const char* name) {
        return "data/scenes/" + std::string(name) + ":0: " + (scenes / name).string() +
               ": not a regular file";
    };
    // A fifo in place of the fighters file is reported as missing, unlike one among the scenes.
    // The last file name holds an escape, a bell and a newline; the doubled backslashes expect
    // them as visible text such as \x1b, since a raw newline would split the message.
    const Case cases[] = {
        {[&] { fifo(scenes / "OptionsScreen.json"); }, notRegular("OptionsScreen.json"), false},
        {[&] { fifo(scenes / "MainMenuScreen.json"); }, notRegular("MainMenuScreen.json"), true},
        {[&] { fifo(scenes / "Extra.json"); }, notRegular("Extra.json"), false},
        {[&] { fifo(copy / "data/fighters.json"); }, "data/fighters.json missing", true},
        {[&] { std::ofstream(scenes / "bad\x1b]0;owned\x07\n.json") << "{"; },
         "data/scenes/bad\\x1b]0;owned\\x07\\n.json:1: malformed JSON", false},
    };
    for (const Case& c : cases) {
        // The whole folder is replaced, which removes the fifo or extra file of the previous case;
        // copying over files still in place would throw.
        fs::remove_all(copy / "data");
        fs::copy(shipped / "data", copy / "data", fs::copy_options::recursive);
        c.spoil();
        std::vector<Outcome> runs{RunExe("check --assets '" + copy.string() + "'")};
        // `check` runs for every case, the start only where it reads the spoiled file.
        if (c.start) {
            runs.push_back(RunExe("play --headless --data-dir '" + data + "' --assets '" +
                                  copy.string() + "' --script /dev/null"));
        }
        for (const Outcome& run : runs) {
            EXPECT_EQ(run.status, kAssetExit) << run.output;
            const std::string want =
                "fightdeck: the game data in " + copy.string() + " is damaged: ";
            EXPECT_EQ(run.output.substr(0, want.size()), want) << run.output;
            // Searched for and not compared as a prefix, so further text may stand on either side
            // of it within the one line.
            EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
            EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        }
        EXPECT_FALSE(fs::exists(data));
    }
}

// A script error is told apart from bad data by its status, 1, and is reported with the script's
// path and line. The first line is valid, so the number 2 shows that lines are counted and not
// merely defaulted.
TEST(CommandLineTest, TheExecutableReportsAFailedScriptLine) {
    test::TempDir dir;
    const std::string script = dir.path() + "/bad.fds";
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("frames 1\nwobble\n", f);
    // Closing flushes the text to disk, so the game started next reads the complete script.
    std::fclose(f);
    const Outcome run =
        RunExe("play --headless --data-dir '" + dir.path() + "/data' --script '" + script + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(script + ":2: unknown command \"wobble\""), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace fd

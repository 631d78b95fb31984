/*
 * Tests how the data directory is chosen and then opened. The cases pass a made-up environment
 * through Env, so their expectations do not rest on the real variables of the test process. The
 * opening cases work in a temporary directory and look at modes and contents on disk. Failures are
 * expected as IoError, with a message that names the option or the path concerned.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/io/DataDirectory.h"
#include "platform/io/File.h"
#include "platform/io/TestFiles.h"

namespace fd {
namespace {

using test::TempDir;

// The getter owns its map, so it can outlive the argument. A name absent from the map gives
// nullopt, while one mapped to an empty string gives that empty string, which lets cases tell
// unset from set but empty.
EnvironmentGetter Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

std::string Cwd() {
    return std::filesystem::current_path().string();
}

struct ResolveCase {
    const char* label;
    std::optional<std::string> commandLine;
    std::map<std::string, std::string> env;
    std::string expected;  // a leading "./" stands for the current directory
};

TEST(DataDirectoryTest, ResolvesInOrderOfPrecedence) {
    // The sources have different roots, so the result shows which one won.
    const std::map<std::string, std::string> all = {
        {"FIGHTDECK_DATA_DIR", "/own"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
    const ResolveCase cases[] = {
        {"command line first", "/cli", all, "/cli"},
        {"then own variable", std::nullopt, all, "/own"},
        {"then XDG",
         std::nullopt,
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}},
         "/xdg/fightdeck"},
        {"then HOME", std::nullopt, {{"HOME", "/home/p"}}, "/home/p/.local/share/fightdeck"},
        {"empty values count as unset",
         "",
         {{"FIGHTDECK_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/fightdeck"},
        {"relative XDG ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/h"}},
         "/h/.local/share/fightdeck"},
        {"trailing separators dropped", "/cli//", all, "/cli"},
        {"root stays root", "/", {}, "/"},
        {"relative made absolute", "data/run", {}, "./data/run"},
        {"relative own variable", std::nullopt, {{"FIGHTDECK_DATA_DIR", "d/"}}, "./d"},
    };
    for (const ResolveCase& c : cases) {
        std::string expected = c.expected;
        // With the current directory /w, "./data/run" loses its dot and becomes /w/data/run; the
        // table cannot hold the full path because it depends on where the test runs.
        if (expected.rfind("./", 0) == 0) expected = Cwd() + expected.substr(1);
        EXPECT_EQ(ResolveDataDirectory(c.commandLine, Env(c.env)), expected) << c.label;
    }
}

TEST(DataDirectoryTest, NoSourceIsAClearError) {
    try {
        // HOME is present but empty, which counts as unset, so no source is left.
        ResolveDataDirectory(std::nullopt, Env({{"HOME", ""}}));
        FAIL() << "expected IoError";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("--data-dir"), std::string::npos) << e.what();
    }
}

TEST(DataDirectoryTest, CreatesMissingParentsOwnerOnly) {
    TempDir tmp;
    const std::string want = tmp / "a/b/fightdeck";
    const std::string got =
        OpenDataDirectory(std::nullopt, Env({{"FIGHTDECK_DATA_DIR", want + "/"}}));
    EXPECT_EQ(got, want);
    for (const std::string& d : {tmp / "a", tmp / "a/b", want}) {
        struct stat st {};
        ASSERT_EQ(::stat(d.c_str(), &st), 0) << d;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << d;
        // Masked to the permission bits, since st_mode also holds the file type. The created
        // parents must be 0700 too, not just the last directory.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << d;
    }
}

// The mode is set with chmod because the umask affects the mode create_directory gives. Finding
// 0755 afterwards shows that opening does not tighten a directory that was already there.
TEST(DataDirectoryTest, AnExistingDirectoryIsUsedAsItIs) {
    TempDir tmp;
    const std::string d = tmp / "shared";
    std::filesystem::create_directory(d);
    ::chmod(d.c_str(), 0755);
    EXPECT_EQ(OpenDataDirectory(d, Env({})), d);
    struct stat st {};
    ASSERT_EQ(::stat(d.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST(DataDirectoryTest, RefusesWhatIsNotADirectory) {
    TempDir tmp;
    test::WriteText(tmp / "file", "x");
    // One path is a regular file itself, the other has a regular file as its parent, so neither
    // can be used or created as a directory.
    for (const std::string& bad : {tmp / "file", tmp / "file/below"}) {
        try {
            OpenDataDirectory(bad, Env({}));
            ADD_FAILURE() << "expected IoError for " << bad;
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(test::ReadText(tmp / "file"), "x");
}

}  // namespace
}  // namespace fd

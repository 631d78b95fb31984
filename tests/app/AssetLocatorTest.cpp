/*
 * Checks where the game looks for its data folder and how it words a refusal. The first test
 * compares candidate paths alone, the second builds whole and damaged folders in a temporary
 * directory and matches the messages, and the last confirms that the folder shared by the tests
 * holds real files. Within the second test the order matters: the same prefix is first empty, then
 * whole, then damaged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AssetLocator.h"
#include "support/TempDir.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

// A folder laid out as an installed share/fightdeck, holding the given files.
void MakeFolder(const fs::path& root, const std::vector<std::string>& files) {
    // The root is made even for an empty list, which gives the case of a folder that exists but
    // lacks everything.
    fs::create_directories(root);
    for (const std::string& f : files) {
        fs::create_directories((root / f).parent_path());
        // One byte is enough, because locating the folder tests presence and not content: "x" is
        // no valid JSON, yet the folder is accepted below.
        std::ofstream(root / f) << "x";
    }
}

const std::vector<std::string> kWhole = {"data/fighters.json", "data/scenes/MainMenu.json",
                                         "assets/fonts/DejaVuSans.ttf"};

TEST(AssetLocator, LooksBesideTheExecutableOnly) {
    // The executable's `bin` folder is replaced by its sibling `share/fightdeck`. The paths are
    // compared as text, so they need not exist.
    EXPECT_EQ(AssetCandidates(std::nullopt, "/opt/fd/bin/fightdeck"),
              std::vector<fs::path>{"/opt/fd/share/fightdeck"});
    // An explicit folder is the only place looked at.
    EXPECT_EQ(AssetCandidates("/my/assets", "/opt/fd/bin/fightdeck"),
              std::vector<fs::path>{"/my/assets"});
    // Run from the build, that is the build's share/fightdeck.
    EXPECT_EQ(AssetCandidates(std::nullopt, ExecutablePath()),
              std::vector<fs::path>{fs::path(FD_BUILD_SHARE_DIR).lexically_normal()});
}

TEST(AssetLocator, TakesTheFirstFolderThatExistsAndChecksIt) {
    test::TempDir dir;
    const fs::path prefix = fs::path(dir.path()) / "prefix";
    const fs::path exe = prefix / "bin" / "fightdeck";
    const fs::path installed = prefix / "share" / "fightdeck";

    // Nothing installed: nothing is found, and the message says where the game looked.
    try {
        LocateAssets(std::nullopt, exe);
        // Reached only if nothing was thrown; without it, a wrongly accepted folder would pass the
        // test unnoticed.
        ADD_FAILURE() << "found game data in an empty prefix";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("looked in " + installed.string()), std::string::npos)
            << e.what();
    }

    MakeFolder(installed, kWhole);
    const AssetFolder found = LocateAssets(std::nullopt, exe);
    EXPECT_EQ(found.root(), installed);
    EXPECT_EQ(found.Data("fighters.json"), installed / "data" / "fighters.json");
    EXPECT_EQ(found.Asset("fonts/DejaVuSans.ttf"), installed / "assets/fonts/DejaVuSans.ttf");

    struct Case {
        std::vector<std::string> files;
        std::optional<std::string> explicitRoot;
        std::string message;
    };
    const fs::path damaged = fs::path(dir.path()) / "damaged";
    // The second case makes `data/scenes` a plain file, which must count as a missing folder. The
    // third folder is empty and must list all it lacks in one message. The last names a folder
    // that is never created and gets a different message.
    const Case cases[] = {
        {{"data/fighters.json", "data/scenes/MainMenu.json"},
         damaged.string(),
         "the game data in " + damaged.string() +
             " is damaged: assets/fonts/DejaVuSans.ttf missing"},
        {{"data/fighters.json", "data/scenes", "assets/fonts/DejaVuSans.ttf"},
         damaged.string(),
         "the game data in " + damaged.string() + " is damaged: data/scenes/ missing"},
        {{},
         damaged.string(),
         "the game data in " + damaged.string() +
             " is damaged: data/fighters.json, data/scenes/, assets/fonts/DejaVuSans.ttf missing"},
        {{},
         (fs::path(dir.path()) / "none").string(),
         "no game data folder at " + dir.path() + "/none"},
    };
    for (const Case& c : cases) {
        // Each case starts afresh: the first leaves `data/scenes` as a directory, where the second
        // needs to write a file of that name.
        fs::remove_all(damaged);
        if (!c.files.empty() || c.message.find("damaged") != std::string::npos) {
            MakeFolder(damaged, c.files);
        }
        try {
            LocateAssets(c.explicitRoot, exe);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }

    // A damaged installation is reported, not replaced by the build tree's copy.
    fs::remove(installed / "assets/fonts/DejaVuSans.ttf");
    // The same call succeeded above, so the removed font is the one difference that makes it
    // throw.
    EXPECT_THROW(LocateAssets(std::nullopt, exe), AssetError);
}

TEST(AssetLocator, TheTestsUseTheBuildTreesFolder) {
    EXPECT_TRUE(fs::is_regular_file(Assets().Asset("fonts/DejaVuSans-Bold.ttf")));
    EXPECT_TRUE(fs::is_regular_file(Assets().Data("fighters.json")));
}

}  // namespace
}  // namespace fd

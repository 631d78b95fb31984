#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "frontend/AssetPath.h"
#include "support/TempDir.h"

namespace fd::test {
namespace {

TEST(AssetPath, TheOverrideFolderWinsOnlyForFilesItHas) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() + "/fonts");
    std::ofstream(dir.path() + "/fonts/Mine.ttf") << "x";
    setenv("FIGHTDECK_ASSETS", dir.path().c_str(), 1);
    EXPECT_EQ(AssetPath("fonts/Mine.ttf"), dir.path() + "/fonts/Mine.ttf");
    EXPECT_EQ(AssetPath("fonts/DejaVuSans.ttf"), FD_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf");
    unsetenv("FIGHTDECK_ASSETS");
    EXPECT_EQ(AssetPath("fonts/Mine.ttf"), FD_SOURCE_DIR "/assets/fonts/Mine.ttf");
    EXPECT_TRUE(std::filesystem::exists(AssetPath("fonts/DejaVuSans-Bold.ttf")));
}

}  // namespace
}  // namespace fd::test

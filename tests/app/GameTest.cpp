/*
 * Starts whole games on a throwaway data folder and checks what starting, stepping and quitting
 * do. The tests take their options from the fixture, which points the game at its own temporary
 * folder, then build a Game and, where needed, drive it by hand with Frame(). No window or script
 * takes part, so the state after a given number of frames is exact. Failed starts show up as
 * exceptions from the Game constructor, and these must name the file at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AssetLocator.h"
#include "Game.h"
#include "Scenes.h"
#include "platform/io/File.h"
#include "platform/scene/TextureSource.h"
#include "support/TempDir.h"

namespace fd {
namespace {

class QuitProbe : public Behaviour {
  public:
    explicit QuitProbe(int& quits) : quits_(quits) {}
    void OnApplicationQuit() override { ++quits_; }

  private:
    // Refers to the test's own counter, because the probe is gone with all other objects once the
    // game has quit and could not be asked afterwards.
    int& quits_;
};

class GameTest : public ::testing::Test {
  protected:
    GameTest() { Log::SetEcho(false); }
    ~GameTest() override { Log::SetEcho(true); }
    GameOptions Options() const {
        GameOptions o;
        o.dataDirectory = dir.path();
        return o;
    }
    test::TempDir dir;
};

// However a game is started (a script's restart, the browser, a test), it does not start over
// on a save file that is there but cannot be read: it stops before anything is written.
TEST_F(GameTest, AGameNeverStartsOverOnASaveFileItCannotRead) {
    for (const char* name : {"Data.dat", "CharacterData1.dat", "preferences.txt"}) {
        SCOPED_TRACE(name);
        const std::string path = dir.path() + "/" + name;
        // A folder in the file's place exists but cannot be read as a file, whatever the user's
        // permissions. Starting must fail rather than treat it as a missing save.
        std::filesystem::create_directory(path);
        try {
            Game game(Options());
            ADD_FAILURE() << "started";
        } catch (const IoError& e) {
            EXPECT_NE(std::string(e.what()).find(path + ": not a regular file"), std::string::npos)
                << e.what();
        }
        // Nothing was written inside the folder. Once it is removed, the data folder must be empty
        // too, which shows that no other save was created and leaves a clean start for the next
        // name.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "/" + name));
        std::filesystem::remove(path);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
}

TEST_F(GameTest, OpensOnTheGameManagerThenShowsTheMainMenu) {
    Game game(Options());
    EXPECT_EQ(game.framework().screenFlow().currentScreenName(), kOpeningScene);
    EXPECT_EQ(game.engine().FindAll(kGameManagerObject).size(), 1U);
    EXPECT_EQ(game.framework().rosters().GetStoryModeRoster().size(), 10U);
    game.Frame();
    EXPECT_EQ(game.framework().screenFlow().currentScreenName(),
              game.framework().screenFlow().NameOf(ScreenRole::MainMenu));
    EXPECT_TRUE(game.framework().once);
}

// Scene files' images and the credit pages come from the assets folder, decoded by the front-end.
TEST_F(GameTest, PicturesComeFromTheAssetsFolderThroughTheFrontEnd) {
    Game game(Options());
    TextureSource* pictures = game.framework().behaviours().textures();
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(pictures->folder(), Assets().root() / "assets");
    const TexturePtr page = pictures->Load("credits/page0.png");
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->width(), 0);
}

TEST_F(GameTest, HeadlessFramesAreASixtiethOfASecond) {
    Game game(Options());
    // 120 frames of 1/60 s make 2.0 s; the tolerance allows for rounding in the sum.
    for (int i = 0; i < 120; ++i) game.Frame();
    EXPECT_NEAR(game.engine().time().realtimeSinceStartup(), 2.0, 1e-9);
    EXPECT_NEAR(game.engine().time().unscaledDeltaTime(), 1.0 / 60.0, 1e-12);
}

TEST_F(GameTest, QuitRunsTheQuitHooksOnceAndStopsTheFrames) {
    // Declared before the game so that it outlives the probe that counts into it.
    int quits = 0;
    Game game(Options());
    game.Frame();
    game.engine().CreateObject("probe").AddBehaviour<QuitProbe>(quits);
    game.Frame();
    game.engine().RequestQuit();
    // Read after the request but before the next frame. Of the two Frame() calls that follow only
    // the first may count, hence frames + 1 at the end, and the extra Quit() must not run the hook
    // again.
    const auto frames = game.engine().time().frameCount();
    game.Frame();  // the frame in which the game asked to quit still runs
    EXPECT_TRUE(game.quit());
    EXPECT_EQ(quits, 1);
    game.Frame();
    game.Quit();
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(game.engine().time().frameCount(), frames + 1);
    EXPECT_EQ(game.engine().ObjectCount(), 0U);
}

TEST_F(GameTest, UnreadableStockDataStopsTheStartNamingTheFile) {
    GameOptions options = Options();
    // The folder "nowhere" is never created, so the path cannot be opened.
    options.stockDataPath = dir.path() + "/nowhere/fighters.json";
    try {
        Game game(options);
        ADD_FAILURE() << "the game started without its fighters";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(options.stockDataPath), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace fd

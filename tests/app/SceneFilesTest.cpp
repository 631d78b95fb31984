// Every scene file under data/scenes is read and checked, and every screen the game shows
// (its scene file built through the game's registry) is laid out on the portrait canvas:
// its objects on the canvas, its buttons big enough for a thumb, its texts inside their
// boxes as the shipped font draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AssetLocator.h"
#include "Game.h"
#include "frontend/SoftwareRenderer.h"
#include "platform/engine/Ui.h"
#include "support/TempDir.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

// A finger's width on the canvas of a phone held upright (about 7 mm).
constexpr float kMinTap = 100.0f;

class SceneFilesTest : public ::testing::Test {
  protected:
    SceneFilesTest() { Log::SetEcho(false); }
    ~SceneFilesTest() override { Log::SetEcho(true); }
    GameOptions Options() const {
        GameOptions o;
        o.dataDirectory = dir.path();
        return o;
    }
    // Both fighters set before each screen, as the flows set them (a selection screen
    // clears them when it is shown).
    static void SetBothPlayers(Framework& f) {
        f.rosters().SetPlayerCharacter(1, f.rosters().GetStoryModeRoster().at(0));
        f.rosters().SetPlayerCharacter(2, f.rosters().GetStoryModeRoster().at(1));
    }
    test::TempDir dir;
};

TEST_F(SceneFilesTest, EverySceneFileIsAccepted) {
    Game game(Options());
    SceneLibrary& scenes = game.framework().scenes();
    const ScreenRegistry& screens = game.framework().screenRegistry();
    std::vector<std::string> screenFiles;
    for (const std::string& n : screens.names()) screenFiles.push_back(screens.sceneFileOf(n));
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scenes.directory())) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string name = fs::relative(entry.path(), scenes.directory()).generic_string();
        const bool screen =
            std::find(screenFiles.begin(), screenFiles.end(), name) != screenFiles.end();
        ++files;
        EXPECT_NO_THROW(scenes.Check(name, !screen)) << name;
    }
    EXPECT_GE(files, 10);
}

TEST_F(SceneFilesTest, EveryScreenIsLaidOutOnThePortraitCanvas) {
    Game game(Options());
    Framework& f = game.framework();
    std::vector<std::string> names = f.screenRegistry().names();
    SoftwareRenderer measure({.assets = Assets().root() / "assets"});
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        SetBothPlayers(f);
        f.screenFlow().ShowScreen(name);
        for (int i = 0; i < 3 && (f.screenFlow().currentScreenName() != name ||
                                  f.screenFlow().screenChangePending());
             ++i) {
            game.Frame();
        }
        ASSERT_EQ(f.screenFlow().currentScreenName(), name);
        const auto roots = game.engine().FindAll(name);
        ASSERT_EQ(roots.size(), 1U);
        GameObject& root = *roots[0];
        for (GameObject* o : root.children()) {
            if (!o->activeInHierarchy()) continue;
            const Rect r = o->WorldRect();
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= kCanvasWidth + 0.5f &&
                        r.y + r.height <= kCanvasHeight + 0.5f)
                << o->name() << " leaves the canvas";
        }
        game.engine().ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy() || o.Path().rfind(name, 0) != 0) return;
            const Rect r = o.WorldRect();
            if (const Button* b = o.GetBehaviour<Button>(); b != nullptr && b->interactable) {
                EXPECT_GE(r.width, kMinTap) << o.Path() << " is too small to tap";
                EXPECT_GE(r.height, kMinTap) << o.Path() << " is too small to tap";
            }
            const Label* l = o.GetBehaviour<Label>();
            if (l == nullptr || l->text.empty() || l->text.find('\n') != std::string::npos) return;
            const float size = l->fontSize * o.WorldScale().y;
            EXPECT_LE(measure.TextWidth(l->text, size), r.width + 0.5f)
                << o.Path() << ": \"" << l->text << "\" is wider than its box";
            EXPECT_LE(size, r.height + 0.5f) << o.Path() << " is taller than its box";
        });
    }
}

// Scripts and outside checks find a screen's figures by their bare names: on every screen
// each of them names at most one shown object (a card on a screen shows no second wallet).
TEST_F(SceneFilesTest, EveryShownFigureIsFoundByItsBareName) {
    Game game(Options());
    Framework& f = game.framework();
    const std::string figures[] = {"coin",      "energy",     "gold",      "level",     "xpSlider",
                                   "firstStar", "secondStar", "thirdStar", "rewardText"};
    for (const std::string& name : f.screenRegistry().names()) {
        SCOPED_TRACE(name);
        SetBothPlayers(f);
        f.screenFlow().ShowScreen(name);
        for (int i = 0; i < 3 && (f.screenFlow().currentScreenName() != name ||
                                  f.screenFlow().screenChangePending());
             ++i) {
            game.Frame();
        }
        for (int i = 0; i < 90; ++i) game.Frame();  // past the rewards paid a second later
        ASSERT_EQ(f.screenFlow().currentScreenName(), name);
        for (const std::string& figure : figures) {
            std::vector<std::string> shown;
            for (GameObject* o : game.engine().FindAll(figure)) {
                if (o->activeInHierarchy()) shown.push_back(o->Path());
            }
            EXPECT_LE(shown.size(), 1U) << figure << " names " << ::testing::PrintToString(shown);
        }
    }
}

}  // namespace
}  // namespace fd

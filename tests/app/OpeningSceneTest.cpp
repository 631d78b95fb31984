// The opening scene as its file describes it: the game manager with the settings written
// there, and a refused file stopping the start before anything is built or saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Scenes.h"
#include "core/CoreRegistration.h"
#include "core/GameManager.h"
#include "core/SaveRecords.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/GameRegistry.h"
#include "platform/io/File.h"
#include "platform/io/PreferenceStore.h"
#include "support/TempDir.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

// A game on a fresh data directory whose scene folder holds only the given Opening.json.
class OpeningSceneTest : public ::testing::Test {
  protected:
    OpeningSceneTest() { Log::SetEcho(false); }
    // The engine quits while the framework still exists, since the framework was built on the
    // engine and its objects may be torn down only with both in place. Echo comes back last, so
    // the shutdown stays quiet too.
    ~OpeningSceneTest() override {
        engine.Quit();
        framework.reset();
        Log::SetEcho(true);
    }

    // Writes the opening scene with `behaviour` as the manager's behaviour and registers it.
    void Register(const std::string& behaviour) {
        fs::create_directories(scenes());
        std::ofstream(scenes() + "/" + kOpeningSceneFile) << "{\"objects\": [\n"
                                                             "  {\"name\": \"GameManager\",\n"
                                                             "   \"behaviours\": ["
                                                          << behaviour << "]}\n]}\n";
        PlatformServices services;
        services.preferences = &prefs;
        services.dataDirectory = dir.path();
        services.sceneDirectory = scenes();
        framework = std::make_unique<Framework>(engine, services);
        framework->rosters().SetFighters(LoadStockFighters(FD_SOURCE_DIR "/data/fighters.json"));
        GameRegistry registry(*framework);
        RegisterCore(registry);
        RegisterOpeningScene(*framework);
    }
    // Needs Register() first. The manual clock moves only when told to, so one frame's worth of
    // time is added before the frame runs.
    void Open() {
        engine.LoadScene(kOpeningScene);
        clock.Advance(1.0 / 60.0);
        engine.Frame();
    }
    std::string scenes() const { return dir.path() + "/scenes"; }
    std::string wallet() const { return dir.path() + "/Data.dat"; }

    // Members are built in this order and destroyed in reverse: the preferences need the folder's
    // path, the engine needs the clock, and the folder goes last.
    test::TempDir dir;
    PreferenceStore prefs{dir.path() + "/preferences.txt"};
    ManualClock clock;
    Engine engine{clock};
    std::unique_ptr<Framework> framework;
};

TEST_F(OpeningSceneTest, TheFilesSettingsReachTheManagerAndReenteringKeepsOne) {
    Register(R"({"type": "GameManager", "debug": true, "tempGold": 5000, "tempEnergy": 40,
                 "setup": true})");
    Open();
    GameManager* manager = GameManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->dataPath(), dir.path());
    EXPECT_EQ(manager->GetGold(), 5000);
    EXPECT_EQ(manager->GetEnergy(), 40);
    // Decoding the wallet file shows that the gold was saved, not just held by the manager.
    EXPECT_EQ(DecodeGameCurrency(ReadFile(wallet())).gold, 5000);
    EXPECT_TRUE(prefs.HasKey("Setup"));

    // 12 differs from the 5000 in the scene file, so a second manager or a repeat of the file's
    // settings on entering the scene again would change the figure.
    manager->SetGold(12);
    Open();
    Open();
    EXPECT_EQ(GameManager::GetInstance(), manager);
    EXPECT_EQ(manager->GetGold(), 12);
    EXPECT_EQ(engine.FindAll(kGameManagerObject).size(), 1U);
}

TEST_F(OpeningSceneTest, ARefusedFileStopsTheStartNamingItsLineAndWritesNothing) {
    // One case each for an unknown setting, a number too large (3000000000 is above 2147483647,
    // the 32-bit signed limit), text where true or false belongs, and an unknown behaviour type.
    // The second string is the part of the reason that must point to the culprit.
    const struct {
        const char* behaviour;
        const char* why;
    } cases[] = {
        {R"({"type": "GameManager", "gold": 5})", "no setting \"gold\""},
        {R"({"type": "GameManager", "tempGold": 3000000000})", "tempGold"},
        {R"({"type": "GameManager", "debug": "yes"})", "debug"},
        {R"({"type": "GameManger"})", "GameManger"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        // Register() builds the new framework before the assignment drops the old one, and a
        // refusal leaves that framework in place. Clearing it here keeps two from sharing the
        // engine.
        framework.reset();
        try {
            Register(c.behaviour);
            ADD_FAILURE() << "the opening scene was accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file(), kOpeningSceneFile);
            EXPECT_EQ(e.line(), 3);
            EXPECT_NE(e.why().find(c.why), std::string::npos) << e.what();
        }
        // Open() was not called, so the refusal came at registration, with no manager built and no
        // wallet written.
        EXPECT_EQ(GameManager::GetInstance(), nullptr);
        EXPECT_FALSE(FileExists(wallet()));
    }
}

}  // namespace
}  // namespace fd

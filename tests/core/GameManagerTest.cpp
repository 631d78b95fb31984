/*
 * Plays whole start, save and restart cycles of GameManager in a temporary directory, to check
 * what happens to wallet, roster and preferences when one of them is missing, damaged or out of
 * step. A GameRun stands for one process: it loads the stock fighters, opens the scene that
 * creates the manager, runs a frame, and quits when destroyed. Tests chain runs on the same
 * directory, and each run must end before the next begins because the manager is reached through a
 * single global instance. What a later run knows of an earlier one comes from the files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/FighterStockData.h"
#include "core/GameManager.h"
#include "core/SaveRecords.h"
#include "platform/engine/Engine.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/io/File.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/TestFiles.h"
#include "support/TempDir.h"

namespace fd {
namespace {

// One run of the game on a data directory: engine, framework, preferences, the stock
// fighters and the opening scene with the manager. Destroying it is quitting the process.
struct GameRun {
    // The roster has to be set before the scene loads, because the manager created there writes
    // saved levels and offsets onto those fighters.
    explicit GameRun(const std::string& dir, bool debug = false, bool setup = false,
                     std::int32_t tempGold = 0, std::int32_t tempEnergy = 0)
        : prefs(dir + "/preferences.txt"), engine(clock) {
        PlatformServices services;
        // Hands over the address of a member, so prefs has to outlive the framework.
        services.preferences = &prefs;
        services.dataDirectory = dir;
        framework = std::make_unique<Framework>(engine, services);
        std::vector<std::shared_ptr<FighterDefinition>> fighters;
        // Read from the stock file for every run, so damage values begin at stock and a saved
        // offset is added once, not on top of the previous run's result.
        for (FighterDefinition& f : LoadFighterStockData(FD_SOURCE_DIR "/data/fighters.json")) {
            fighters.push_back(std::make_shared<FighterDefinition>(std::move(f)));
        }
        framework->rosters().SetFighters(std::move(fighters));
        // The engine calls this again whenever "Opening" is loaded, possibly long after the
        // constructor has returned. The parameters are therefore captured by value.
        engine.RegisterScene("Opening", [=, this](Engine& e) {
            auto& gm = e.CreateObject("GameManager").AddBehaviour<GameManager>(*framework);
            // Set after the behaviour is attached, so the start that reads these fields has to
            // come later than this callback.
            gm.debug = debug;
            gm.setup = setup;
            gm.tempGold = tempGold;
            gm.tempEnergy = tempEnergy;
        });
        engine.LoadScene("Opening");
        // One frame lets the manager go through its start before a test looks at it.
        Frame();
    }
    // Runs before the members are destroyed, so the engine shuts down while framework, clock and
    // prefs still exist.
    ~GameRun() { engine.Quit(); }
    void Frame() {
        // The clock is advanced first, so the frame sees a sixtieth of a second gone by.
        clock.Advance(1.0 / 60.0);
        engine.Frame();
    }
    GameManager& gm() { return *GameManager::GetInstance(); }
    // Returns the live definition that the roster shares, so a change a test makes through it is
    // what SaveCharacters stores.
    FighterDefinition& fighter(std::size_t i) {
        return *framework->rosters().GetStoryModeRoster()[i];
    }

    // The declaration order matters. The clock must be built before the engine that receives it,
    // and framework comes last so that it is destroyed first, while the engine and prefs it was
    // given still exist.
    PreferenceStore prefs;
    ManualClock clock;
    Engine engine;
    std::unique_ptr<Framework> framework;
};

std::vector<float> NormalHitDamage(const FighterDefinition& f) {
    std::vector<float> v;
    const auto& moves = f.moveSets[0].attackMoves;
    // Skips the last three moves: 15 moves give indices 0 to 11. Adding to m instead of
    // subtracting from size() avoids unsigned wrap-around when there are fewer than three moves.
    for (std::size_t m = 0; m + 3 < moves.size(); ++m) v.push_back(moves[m].hits[0].hitDamage);
    return v;
}

class GameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Many tests provoke errors on purpose, hence no echo. Clearing matters for Log::Contains,
        // which would otherwise find messages from an earlier test.
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }
    test::TempDir dir;
    // The two file names must match those that GameManager writes, because tests read, damage and
    // delete the files directly.
    std::string wallet() const { return dir.path() + "/Data.dat"; }
    std::string roster() const { return dir.path() + "/CharacterData1.dat"; }
};

TEST_F(GameManagerTest, FirstRunWritesEmptyWalletAndStockRosterThenSecondStartRestores) {
    std::vector<float> stock;
    {
        GameRun run(dir.path());
        EXPECT_EQ(run.gm().GetGold(), 0);
        // This preference marks that a roster has been set up; later starts depend on its
        // presence.
        EXPECT_EQ(run.prefs.GetString("Setup"), "true");
        const GameCurrency w = DecodeGameCurrency(ReadFile(wallet()));
        EXPECT_EQ(w.gold, 0);
        EXPECT_EQ(w.energy, 0);
        const CharacterList list = DecodeCharacterList(ReadFile(roster()));
        ASSERT_EQ(list.characterList.size(), 10U);
        for (std::size_t i = 0; i < 10; ++i) {
            const Characters& r = list.characterList[i];
            // Records carry no name, so a record belongs to the fighter at the same index and the
            // roster order must stay stable between versions of the data.
            EXPECT_FALSE(r.characterName.has_value());
            EXPECT_EQ(r.lifePoints, run.fighter(i).lifePoints);
            EXPECT_EQ(r.goldNeededToUpgradeHP, run.fighter(i).goldNeededToUpgradeHP);
            EXPECT_EQ(r.attackOffset + r.specialAttackOffset + r.toughnessOffset + r.healthOffset,
                      0);
        }
        // Taken while the damage is still at stock. Setting an offset does not touch the damage of
        // the running game; the next start adds it, so a hit of 100 would come back as 104.
        stock = NormalHitDamage(run.fighter(3));
        // Play raises fighter 3's attack by 4 and Vodidav's special attack by 6, and saves.
        run.gm().attackOffset[3] = 4;
        run.gm().specialAttackOffset[9] = 6;
        run.fighter(3).currentLevel = 5;
        run.gm().SetGold(1500);
        run.gm().SetEnergy(7);
        // Wallet and roster are separate files with separate saves: SaveData writes the first,
        // SaveCharacters the second.
        run.gm().SaveData();
        run.gm().SaveCharacters();
    }
    GameRun again(dir.path());
    EXPECT_EQ(again.gm().GetGold(), 1500);
    EXPECT_EQ(again.gm().GetEnergy(), 7);
    EXPECT_EQ(again.gm().attackOffset[3], 4);
    EXPECT_EQ(again.gm().specialAttackOffset[9], 6);
    EXPECT_EQ(again.gm().healthOffset[3], 0);
    EXPECT_EQ(again.fighter(3).currentLevel, 5);
    const std::vector<float> now = NormalHitDamage(again.fighter(3));
    ASSERT_EQ(now.size(), stock.size());
    for (std::size_t m = 0; m < now.size(); ++m) EXPECT_FLOAT_EQ(now[m], stock[m] + 4.0f);
}

TEST_F(GameManagerTest, VodidavSpecialOffsetHitsMove12AndProjectilesOf13And14) {
    float hit12 = 0, proj13 = 0, proj14 = 0;
    {
        GameRun run(dir.path());
        const auto& m = run.fighter(9).moveSets[0].attackMoves;
        // Copied into plain floats because m refers to a fighter that is gone once this run ends.
        hit12 = m[12].hits[0].hitDamage;
        proj13 = m[13].projectiles[0].hitDamage;
        proj14 = m[14].projectiles[0].hitDamage;
        run.gm().specialAttackOffset[9] = 6;
        run.gm().SaveCharacters();
    }
    GameRun again(dir.path());
    const auto& m = again.fighter(9).moveSets[0].attackMoves;
    EXPECT_FLOAT_EQ(m[12].hits[0].hitDamage, hit12 + 6.0f);
    EXPECT_FLOAT_EQ(m[13].projectiles[0].hitDamage, proj13 + 6.0f);
    EXPECT_FLOAT_EQ(m[14].projectiles[0].hitDamage, proj14 + 6.0f);
}

// Three runs follow each other. The first saves 10 gold and level 7, the debug run replaces the
// wallet with 999 and 42 but keeps the level, and the setup run keeps that wallet but returns the
// roster to stock.
TEST_F(GameManagerTest, DebugStartReplacesTheWalletAndSetupStartDiscardsProgression) {
    {
        GameRun run(dir.path());
        run.gm().SetGold(10);
        run.gm().SaveData();
        run.fighter(0).currentLevel = 7;
        run.gm().SaveCharacters();
    }
    {
        GameRun debug(dir.path(), /*debug=*/true, false, 999, 42);
        EXPECT_EQ(debug.gm().GetGold(), 999);
        // Read from the file, which shows that the debug wallet was saved and not just held in
        // memory.
        EXPECT_EQ(DecodeGameCurrency(ReadFile(wallet())).energy, 42);
        EXPECT_EQ(debug.fighter(0).currentLevel, 7);
    }
    GameRun fresh(dir.path(), false, /*setup=*/true);
    EXPECT_EQ(fresh.gm().GetGold(), 999);
    // Memory and file must agree, so the setup start has to rewrite the roster file as well as
    // ignore the old one.
    EXPECT_EQ(fresh.fighter(0).currentLevel,
              DecodeCharacterList(ReadFile(roster())).characterList[0].currentLevel);
    EXPECT_NE(fresh.fighter(0).currentLevel, 7);
    EXPECT_TRUE(fresh.prefs.HasKey("Setup"));
}

// A debug start overwrites the wallet during the start itself, so the unreadable file has to be
// moved to ".corrupt" before that, without waiting for a save.
TEST_F(GameManagerTest, ADebugStartKeepsADamagedWalletAsideBeforeReplacingIt) {
    { GameRun run(dir.path()); }
    const std::string_view damaged = "not a wallet";
    WriteFileDurably(wallet(), damaged);
    GameRun debug(dir.path(), /*debug=*/true, false, 999, 42);
    const auto kept = ReadFile(wallet() + ".corrupt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
    EXPECT_EQ(DecodeGameCurrency(ReadFile(wallet())).gold, 999);
}

TEST_F(GameManagerTest, SetupKeyWithoutRosterFileKeepsStockAndWritesNothing) {
    {
        PreferenceStore prefs(dir.path() + "/preferences.txt");
        // The value is deliberately not "true": the presence of the key decides, not its content.
        prefs.SetString("Setup", "anything");
    }
    GameRun run(dir.path());
    // With the marker present this does not count as a first run, so no stock roster is written.
    // The wallet is handled independently and is still created.
    EXPECT_FALSE(FileExists(roster()));
    EXPECT_TRUE(FileExists(wallet()));
}

TEST_F(GameManagerTest, ReenteringTheOpeningSceneKeepsOneManager) {
    GameRun run(dir.path());
    GameManager* first = &run.gm();
    // Neither value is saved, so finding them later proves that the same manager lived on and was
    // not rebuilt from the files.
    run.gm().SetGold(77);
    run.gm().attackOffset[2] = 8;
    // The scene callback creates another GameManager object. The two frames give the duplicate
    // time to start and be removed, which leaves the first instance in charge.
    run.engine.LoadScene("Opening");
    run.Frame();
    run.Frame();
    EXPECT_EQ(GameManager::GetInstance(), first);
    EXPECT_EQ(run.gm().GetGold(), 77);
    EXPECT_EQ(run.gm().attackOffset[2], 8);
    EXPECT_EQ(run.engine.FindAll("GameManager").size(), 1U);
}

// Play that grew the roster and the wallet, saved as the game saves.
void GrowAndSave(GameRun& run) {
    // The values differ from a fresh start, which has level 1, fuse level 1 and an empty wallet,
    // so a restored roster cannot be mistaken for a stock one.
    run.fighter(2).currentLevel = 6;
    run.fighter(2).fuseLevel = 3;
    run.gm().attackOffset[2] = 8;
    run.gm().SetGold(4321);
    run.gm().SetEnergy(12);
    run.gm().SaveData();
    run.gm().SaveCharacters();
}

TEST_F(GameManagerTest, LostPreferencesRestoreTheRosterInsteadOfOverwritingIt) {
    {
        GameRun run(dir.path());
        GrowAndSave(run);
    }
    const auto saved = ReadFile(roster());
    for (const char* prefs : {"deleted", "emptied", "damaged"}) {
        SCOPED_TRACE(prefs);
        const std::string path = dir.path() + "/preferences.txt";
        // Each pass starts by deleting the file, because the run before it has written the marker
        // again.
        std::filesystem::remove(path);
        if (std::string_view(prefs) == "emptied") WriteFileDurably(path, std::string_view(""));
        if (std::string_view(prefs) == "damaged") {
            WriteFileDurably(path, std::string_view("\x01garbage\ns:Set"));
        }
        GameRun run(dir.path());
        EXPECT_EQ(run.fighter(2).currentLevel, 6);
        EXPECT_EQ(run.fighter(2).fuseLevel, 3);
        EXPECT_EQ(run.gm().attackOffset[2], 8);
        EXPECT_EQ(run.gm().GetGold(), 4321);
        // Compares the bytes, so a stock roster written over the saved one would show up even if
        // the fields checked above happened to match.
        EXPECT_EQ(ReadFile(roster()), saved);
        EXPECT_EQ(run.prefs.GetString("Setup"), "true");
    }
}

TEST_F(GameManagerTest, AnUnreadableRosterWithoutTheMarkerIsKeptAsideBeforeAFreshOne) {
    { GameRun run(dir.path()); }
    std::filesystem::remove(dir.path() + "/preferences.txt");
    // The explicit length of 17 is needed because the text starts with a zero byte, which would
    // otherwise end the string at once.
    const std::string damaged("\0\1 damaged roster", 17);
    WriteFileDurably(roster(), std::string_view(damaged));
    GameRun run(dir.path());
    const auto kept = ReadFile(roster() + ".corrupt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
    // Without the marker the start itself creates a fresh roster, so the old file is moved aside
    // during the start and not at a later save.
    EXPECT_EQ(DecodeCharacterList(ReadFile(roster())).characterList.size(), 10U);
    EXPECT_TRUE(Log::Contains("kept as " + roster() + ".corrupt"));
    EXPECT_EQ(run.prefs.GetString("Setup"), "true");
}

TEST_F(GameManagerTest, ADamagedWalletDoesNotStopTheStartAndIsKeptAsideAtTheNextSave) {
    {
        GameRun run(dir.path());
        GrowAndSave(run);
    }
    const std::string_view damaged = "not a save file";
    WriteFileDurably(wallet(), damaged);
    GameRun run(dir.path());
    EXPECT_TRUE(Log::Contains(wallet()));
    // That text appears when an error stops the start, as the damaged roster test shows. An
    // unreadable wallet must be logged by path without having that effect.
    EXPECT_FALSE(Log::Contains("Start of GameManager"));
    EXPECT_EQ(run.gm().GetGold(), 0);
    // The roster was restored all the same, so saving it keeps the progress.
    EXPECT_EQ(run.fighter(2).currentLevel, 6);
    EXPECT_EQ(run.gm().attackOffset[2], 8);
    EXPECT_EQ(ReadFile(wallet()).size(), damaged.size());  // reading alone changes nothing
    // The file is moved aside by the first save that would overwrite it. Until then the damaged
    // bytes stay in place under the original name.
    run.gm().SetEnergy(3);
    run.gm().SaveData();
    const auto kept = ReadFile(wallet() + ".corrupt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
    EXPECT_TRUE(Log::Contains("kept as " + wallet() + ".corrupt"));
    EXPECT_EQ(DecodeGameCurrency(ReadFile(wallet())).energy, 3);
    // Kept once: the next save replaces the new wallet as usual.
    run.gm().SaveData();
    // A second set-aside would leave this numbered file; its absence shows that the healthy wallet
    // was simply replaced.
    EXPECT_FALSE(std::filesystem::exists(wallet() + ".corrupt.2"));
}

// Unlike the case without the marker, the start stops here and writes no fresh roster. The damaged
// bytes remain until SaveCharacters moves them aside and writes ten records from the fighters in
// memory.
TEST_F(GameManagerTest, ADamagedRosterStopsTheStartAndIsKeptAsideAtTheNextSave) {
    { GameRun run(dir.path()); }
    const std::string_view damaged = "\x01\x02 not a roster";
    WriteFileDurably(roster(), damaged);
    GameRun run(dir.path());
    EXPECT_TRUE(Log::Contains("Start of GameManager"));
    EXPECT_TRUE(Log::Contains(roster()));
    EXPECT_EQ(ReadFile(roster()).size(), damaged.size());
    run.gm().SaveCharacters();
    const auto kept = ReadFile(roster() + ".corrupt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damaged);
    EXPECT_EQ(DecodeCharacterList(ReadFile(roster())).characterList.size(), 10U);
}

TEST_F(GameManagerTest, StartRemovesTemporaryFilesThatKilledSavesLeft) {
    { GameRun run(dir.path()); }
    // Three names extend a save file's own name with ".tmp" or ".tmp-" and six characters, and
    // must be removed. keep.tmp is not derived from a save file, so the cleanup has to leave it
    // alone.
    for (const std::string& stale : {wallet() + ".tmp", wallet() + ".tmp-a1B2c3",
                                     roster() + ".tmp-ZZZZZZ", dir.path() + "/keep.tmp"}) {
        WriteFileDurably(stale, std::string_view("half a save"));
    }
    GameRun run(dir.path());
    EXPECT_FALSE(std::filesystem::exists(wallet() + ".tmp"));
    EXPECT_FALSE(std::filesystem::exists(wallet() + ".tmp-a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(roster() + ".tmp-ZZZZZZ"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/keep.tmp"));
}

TEST_F(GameManagerTest, RosterFileWithWrongRootOrExtraRecords) {
    { GameRun run(dir.path()); }
    // A wallet where the roster should be: the load stops with an error.
    WriteFileDurably(roster(), EncodeGameCurrency({5, 6}));
    {
        GameRun run(dir.path());
        EXPECT_TRUE(Log::Contains("Start of GameManager"));
        EXPECT_EQ(run.gm().GetGold(), 0);
    }
    // Twelve records: the ten with a roster entry apply, then a warning.
    CharacterList list;
    // Record i gets level i + 1, so fighter 9 must end at level 10. Records 10 and 11 have no
    // fighter and lead to the warning.
    for (int i = 0; i < 12; ++i) {
        Characters r;
        r.currentLevel = i + 1;
        r.maxLevel = 20;
        list.characterList.push_back(r);
    }
    WriteFileDurably(roster(), EncodeCharacterList(list));
    // Drops the messages of the previous runs, so the warning found below comes from this start.
    Log::Clear();
    GameRun run(dir.path());
    EXPECT_EQ(run.fighter(9).currentLevel, 10);
    EXPECT_TRUE(Log::Contains("12 records"));
}

TEST_F(GameManagerTest, LoadModesApplyOnlyTheirOffset) {
    { GameRun run(dir.path()); }
    CharacterList list = DecodeCharacterList(ReadFile(roster()));
    // Edits the file and not a running game, so the offsets can only arrive through loading.
    list.characterList[1].healthOffset = 50;
    list.characterList[1].toughnessOffset = 3;
    WriteFileDurably(roster(), EncodeCharacterList(list));
    const auto walletBefore = ReadFile(wallet());
    GameRun run(dir.path());  // mode 5 at start: health offset neither set nor applied
    EXPECT_EQ(run.fighter(1).lifePoints, list.characterList[1].lifePoints);
    EXPECT_EQ(run.gm().healthOffset[1], 0);
    EXPECT_EQ(run.gm().toughnessOffset[1], 3);
    run.gm().LoadCharacters(4);
    // The load takes lifePoints from the record and then adds the offset of 50.
    EXPECT_EQ(run.fighter(1).lifePoints, list.characterList[1].lifePoints + 50);
    EXPECT_EQ(run.gm().healthOffset[1], 50);
    EXPECT_EQ(ReadFile(wallet()), walletBefore);
}

TEST_F(GameManagerTest, FailedSaveIsReportedAndKeepsTheOldFile) {
    GameRun run(dir.path());
    const auto before = ReadFile(wallet());
    run.gm().SetGold(5);
    {
        // The limit of 8 bytes lasts for this block only, so the reads afterwards work normally.
        // The failed save must leave the earlier wallet complete, not cut short.
        const test::FileSizeLimit full(8);
        EXPECT_THROW(run.gm().SaveData(), IoError);
    }
    EXPECT_EQ(ReadFile(wallet()), before);
}

}  // namespace
}  // namespace fd

// Kills a game manager that keeps saving, at random moments, and checks after every kill that
// both save files load and hold a value the game saved: the wallet the newest or the one
// before, the roster the wallet's value or the one before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/SaveRecords.h"
#include "platform/io/File.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace fd {
namespace {

constexpr int kRounds = 300;
constexpr std::uint32_t kSeed = 7;
constexpr int kMinDelayMicros = 15000;
constexpr int kMaxDelayMicros = 250000;

TEST(SaveFileCrashTest, KilledSavesLeaveLoadableOldOrNewFiles) {
    test::TempDir dir;
    const std::string wallet = dir.path() + "/Data.dat";
    const std::string roster = dir.path() + "/CharacterData1.dat";
    const std::vector<std::string> args = {FD_SAVE_WRITER_CHILD, dir.path(),
                                           FD_SOURCE_DIR "/data/fighters.json"};
    std::mt19937 random(kSeed);
    // Kills come within this many microseconds of the child's start. A round that finds no
    // new save widens the window and one that does narrows it again, so that a slow machine
    // (sanitizers, parallel tests) still kills after and during saves, not only before them.
    int maxDelayMicros = kMinDelayMicros;
    std::int32_t lastGold = -1;
    int changedRounds = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(kSeed));
        test::ChildProcess child;
        ASSERT_TRUE(child.StartAndAwaitReady(args)) << "the child did not start";
        std::uniform_int_distribution<int> delayMicros(0, maxDelayMicros);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        child.Kill();
        if (!FileExists(wallet)) {
            maxDelayMicros = std::min(maxDelayMicros * 5 / 4, kMaxDelayMicros);
            ASSERT_EQ(lastGold, -1) << "the wallet disappeared";
            ASSERT_FALSE(FileExists(roster));
            continue;
        }
        GameCurrency w;
        ASSERT_NO_THROW(w = DecodeGameCurrency(ReadFile(wallet)));
        ASSERT_EQ(w.gold, w.energy) << "the wallet mixes two saves";
        ASSERT_GE(w.gold, lastGold) << "the wallet went back";
        if (w.gold != lastGold) {
            ++changedRounds;
            maxDelayMicros = std::max(maxDelayMicros * 4 / 5, kMinDelayMicros);
        } else {
            maxDelayMicros = std::min(maxDelayMicros * 5 / 4, kMaxDelayMicros);
        }
        lastGold = w.gold;
        if (!FileExists(roster)) {
            ASSERT_EQ(w.gold, 0) << "the roster is missing after the first round";
            continue;
        }
        CharacterList list;
        ASSERT_NO_THROW(list = DecodeCharacterList(ReadFile(roster)));
        ASSERT_EQ(list.characterList.size(), 10U);
        const float xp = list.characterList[0].currentXP;
        for (const Characters& r : list.characterList)
            ASSERT_EQ(r.currentXP, xp) << "the roster mixes two saves";
        // The roster follows the wallet: it holds the wallet's value or the one before.
        ASSERT_TRUE(xp == static_cast<float>(w.gold) || xp == static_cast<float>(w.gold - 1))
            << "roster " << xp << " against wallet " << w.gold;
    }
    // Enough kills must have come after some saves, or the test proved little.
    EXPECT_GT(changedRounds, kRounds / 10) << "final value " << lastGold;
    RecordProperty("changed_rounds", changedRounds);
}

}  // namespace
}  // namespace fd

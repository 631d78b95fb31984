// Kills a child that keeps rewriting two files durably, at random moments, and checks after
// every kill that each file holds one whole value, old or new, never a torn mix.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/File.h"
#include "platform/io/TestFiles.h"
#include "support/ChildProcess.h"

namespace fd {
namespace {

constexpr int kRounds = 300;
constexpr long kCopies = 2000;  // about 22 kB per file
constexpr std::uint32_t kSeed = 20240501;

// The value a file holds when it is whole; nothing when it is torn or damaged.
std::optional<std::uint64_t> WholeValue(const std::string& path) {
    const auto bytes = ReadFile(path);
    const std::string text(bytes.begin(), bytes.end());
    if (text.size() != static_cast<std::size_t>(kCopies) * 11) return std::nullopt;
    const std::string line = text.substr(0, 11);
    if (line.back() != '\n') return std::nullopt;
    for (std::size_t i = 0; i < 10; ++i) {
        if (line[i] < '0' || line[i] > '9') return std::nullopt;
    }
    for (std::size_t at = 11; at < text.size(); at += 11) {
        if (text.compare(at, 11, line) != 0) return std::nullopt;
    }
    return std::stoull(line);
}

TEST(DurableWriteCrashTest, KilledWritesLeaveWholeOldOrNewFiles) {
    test::TempDir dir;
    const std::string a = dir / "A";
    const std::string b = dir / "B";
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delayMicros(0, 8000);
    std::uint64_t lastA = 0;
    std::uint64_t lastB = 0;
    bool seenA = false;
    bool seenB = false;
    int changedRounds = 0;
    const std::vector<std::string> args = {FD_DURABLE_WRITER_CHILD, dir.path(),
                                           std::to_string(kCopies)};

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(kSeed));
        test::ChildProcess child;
        ASSERT_TRUE(child.StartAndAwaitReady(args)) << "the child did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        child.Kill();

        // A before B: the child writes B only with values A already had.
        const bool hasA = FileExists(a);
        const bool hasB = FileExists(b);
        ASSERT_TRUE(hasA || !hasB);
        if (!hasA) {
            ASSERT_FALSE(seenA) << "A disappeared";
            continue;
        }
        const auto valueA = WholeValue(a);
        ASSERT_TRUE(valueA.has_value()) << "A is torn";
        ASSERT_TRUE(!seenA || *valueA >= lastA) << "A went back from " << lastA;
        if (seenA && *valueA != lastA) ++changedRounds;
        lastA = *valueA;
        seenA = true;
        if (!hasB) {
            ASSERT_FALSE(seenB) << "B disappeared";
            continue;
        }
        const auto valueB = WholeValue(b);
        ASSERT_TRUE(valueB.has_value()) << "B is torn";
        ASSERT_TRUE(!seenB || *valueB >= lastB) << "B went back from " << lastB;
        ASSERT_LE(*valueB, *valueA);
        lastB = *valueB;
        seenB = true;
    }
    // Most kills must have come after some writes, or the test proved little.
    EXPECT_GT(changedRounds, kRounds / 4) << "final value " << lastA;
    RecordProperty("changed_rounds", changedRounds);
    RecordProperty("final_value", std::to_string(lastA));
}

}  // namespace
}  // namespace fd

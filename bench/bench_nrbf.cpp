// Encoding and decoding the roster save file: the ten-record roster the game writes and a
// 100,000-record list, reported per record. DecodeRosterGraph times the general reader alone,
// which takes every file not in the writer's own layout.
#include <benchmark/benchmark.h>

#include "core/SaveFileDecoder.h"
#include "core/SaveRecords.h"

namespace {

// Builds the same roster for the same n, with fields cycling at different lengths so that
// neighbouring records differ. The index is 32 bits wide, so n must fit in that.
fd::CharacterList MakeRoster(std::int64_t n) {
    fd::CharacterList roster;
    roster.characterList.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        fd::Characters c;
        c.lifePoints = 1000 + i;
        c.currentLevel = 1 + i % 3;
        c.maxLevel = 10;
        c.currentXP = 25.0f * static_cast<float>(i % 9);
        c.XPForNextLevel = 200;
        c.fuseLevel = 1 + i % 3;
        c.overall = 50 + i % 10;
        c.maxHP = 5000 + i;
        // Cycles through 2000, 4000, 8000 and 16000. Record 10, for example, gets 2000 << 2 =
        // 8000, level 2 and 25 XP.
        c.goldNeededToUpgradeAttack = 2000 << (i % 4);
        c.attackOffset = 2 * (i % 10);
        roster.characterList.push_back(c);
    }
    return roster;
}

// Call it after the timing loop, when the iteration count is final. The inverted rate is seconds
// per record: 10 records in 2 us show as 200 ns. Items processed gives the opposite view, records
// per second.
void PerRecord(benchmark::State& state) {
    state.counters["per_record"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EncodeRoster(benchmark::State& state) {
    const fd::CharacterList roster = MakeRoster(state.range(0));
    for (auto _ : state) {
        auto bytes = fd::EncodeCharacterList(roster);
        // Using the result's address keeps the compiler from dropping the encoding as unused work.
        benchmark::DoNotOptimize(bytes.data());
    }
    PerRecord(state);
}

void BM_DecodeRoster(benchmark::State& state) {
    // Encoded once, outside the loop, so only decoding is timed.
    const auto bytes = fd::EncodeCharacterList(MakeRoster(state.range(0)));
    for (auto _ : state) {
        auto roster = fd::DecodeCharacterList(bytes);
        benchmark::DoNotOptimize(roster.characterList.data());
    }
    PerRecord(state);
}

void BM_DecodeRosterGraph(benchmark::State& state) {
    const auto bytes = fd::EncodeCharacterList(MakeRoster(state.range(0)));
    for (auto _ : state) {
        // Reads the same bytes as BM_DecodeRoster, so the two can be compared at equal sizes.
        auto roster = fd::SaveFileDecoder::RosterFromGraph(bytes);
        benchmark::DoNotOptimize(roster.characterList.data());
    }
    PerRecord(state);
}

BENCHMARK(BM_EncodeRoster)->Arg(10)->Arg(100000);
BENCHMARK(BM_DecodeRoster)->Arg(10)->Arg(100000);
BENCHMARK(BM_DecodeRosterGraph)->Arg(10)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();

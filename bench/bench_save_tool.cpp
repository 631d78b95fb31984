// The save tool at two sizes, to show that its cost grows linearly with the records: `save
// write` (JSON to save file) and `save show` (save file to JSON) of a roster of 100 and of
// 10,000 records (near the largest file the game reads), and the preferences part of `dump`
// with 1,000 and 60,000 keys (near the largest preferences file). Compare the per_record
// (per_key) figures of the two sizes of each: within 1.5x of each other.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "SaveTool.h"
#include "StateDump.h"
#include "core/SaveRecords.h"
#include "platform/engine/Log.h"
#include "platform/io/File.h"
#include "platform/io/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

fd::CharacterList Roster(long count) {
    fd::CharacterList roster;
    for (long i = 0; i < count; ++i) {
        fd::Characters c;
        c.lifePoints = static_cast<std::int32_t>(1000 + i);
        c.currentLevel = 1;
        c.currentXP = 0.5f;
        c.XPForNextLevel = 200.0f;
        roster.characterList.push_back(c);
    }
    roster.capacity = static_cast<std::int32_t>(count);
    return roster;
}

void PerItem(benchmark::State& state, const char* name) {
    state.counters[name] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SaveWrite(benchmark::State& state) {
    fd::test::TempDir dir;
    const std::string file = dir.path() + "/roster.dat";
    fd::WriteFileDurably(file, fd::EncodeCharacterList(Roster(state.range(0))));
    std::ostringstream json, err;
    fd::RunSaveTool({"show", file}, json, err);
    const std::string text = json.str();
    for (auto _ : state) benchmark::DoNotOptimize(fd::SaveFileFromJson(text));
    PerItem(state, "per_record");
}
BENCHMARK(BM_SaveWrite)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SaveShow(benchmark::State& state) {
    fd::test::TempDir dir;
    const std::string file = dir.path() + "/roster.dat";
    fd::WriteFileDurably(file, fd::EncodeCharacterList(Roster(state.range(0))));
    for (auto _ : state) {
        std::ostringstream out, err;
        fd::RunSaveTool({"show", file}, out, err);
        benchmark::DoNotOptimize(out.str().size());
    }
    PerItem(state, "per_record");
}
BENCHMARK(BM_SaveShow)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DumpPreferences(benchmark::State& state) {
    fd::Log::SetEcho(false);
    fd::test::TempDir dir;
    std::string text;
    for (long i = 0; i < state.range(0); ++i) text += "i:key" + std::to_string(i) + "=1\n";
    fd::WriteFileDurably(dir.path() + "/preferences.txt", text);
    const fd::PreferenceStore prefs = fd::PreferenceStore::InDirectory(dir.path());
    for (auto _ : state) benchmark::DoNotOptimize(fd::PreferencesJson(prefs).dump().size());
    PerItem(state, "per_key");
}
BENCHMARK(BM_DumpPreferences)->Arg(1000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

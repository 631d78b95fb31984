// Starting a screen from its scene file (reading, checking and building it, then its first
// frame) at two sizes, to show that the cost grows linearly with the objects: every object
// has a button whose call names the object before it, so each check looks an object up by
// its name. Compare the per_object figures of the two sizes (within about 1.5x of each
// other).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/scene/BehaviourCatalog.h"
#include "platform/scene/SceneLibrary.h"
#include "support/TempDir.h"

namespace {

void WriteScreen(const std::string& path, long count) {
    std::ofstream out(path);
    out << "{\"objects\": [{\"name\": \"Screen\", \"children\": [\n";
    for (long i = 0; i < count; ++i) {
        out << (i == 0 ? "" : ",\n") << "{\"name\": \"o" << i
            << "\", \"behaviours\": [{\"type\": \"Button\", \"onClick\": "
            << "{\"call\": \"Button.Click\", \"object\": \"o" << (i == 0 ? 0 : i - 1) << "\"}}]}";
    }
    out << "]}]}\n";
}

void BM_ScreenStart(benchmark::State& state) {
    fd::Log::SetEcho(false);
    const long count = state.range(0);
    fd::test::TempDir dir;
    WriteScreen(dir.path() + "/Screen.json", count);
    fd::BehaviourCatalog catalog;
    fd::ManualClock clock;
    fd::Engine engine(clock);
    for (auto _ : state) {
        fd::SceneLibrary scenes(dir.path(), catalog);
        scenes.Check("Screen.json");
        const auto made = scenes.Build(engine, "Screen.json");
        clock.Advance(1.0 / 60.0);
        engine.Frame();
        state.PauseTiming();
        for (fd::GameObject* o : made) engine.Destroy(*o);
        engine.Frame();
        state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScreenStart)->Arg(3'000)->Arg(30'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

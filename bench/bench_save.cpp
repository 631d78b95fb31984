// SaveCharacters with its durable replace (temporary file, flush, rename, directory sync)
// against a bare write, flush and rename of the same bytes. Target: at most 1.5 times the
// bare cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/FighterStockData.h"
#include "core/GameManager.h"
#include "core/SaveRecords.h"
#include "platform/engine/Engine.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/io/File.h"
#include "support/TempDir.h"

namespace {

struct SaveFixture {
    SaveFixture() : engine(clock) {
        fd::PlatformServices services;
        services.dataDirectory = dir.path();
        framework = std::make_unique<fd::Framework>(engine, services);
        std::vector<std::shared_ptr<fd::FighterDefinition>> fighters;
        for (auto& f : fd::LoadFighterStockData(FD_SOURCE_DIR "/data/fighters.json")) {
            fighters.push_back(std::make_shared<fd::FighterDefinition>(std::move(f)));
        }
        framework->rosters().SetFighters(std::move(fighters));
        gm = &engine.CreateObject("GameManager").AddBehaviour<fd::GameManager>(*framework);
    }
    fd::test::TempDir dir;
    fd::ManualClock clock;
    fd::Engine engine;
    std::unique_ptr<fd::Framework> framework;
    fd::GameManager* gm = nullptr;
};

void BM_SaveCharacters(benchmark::State& state) {
    fd::Log::SetEcho(false);
    SaveFixture f;
    for (auto _ : state) f.gm->SaveCharacters();
}
BENCHMARK(BM_SaveCharacters)->Unit(benchmark::kMicrosecond);

// The same bytes written, flushed and renamed over the file, without the temporary-file
// bookkeeping, the directory sync and the error handling.
void BM_BareWriteFlushRename(benchmark::State& state) {
    fd::Log::SetEcho(false);
    SaveFixture f;
    f.gm->SaveCharacters();
    const std::string path = f.gm->RosterFile();
    const std::string tmp = path + ".bare";
    const std::vector<std::uint8_t> bytes = fd::ReadFile(path);
    for (auto _ : state) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::fsync(fd);
        ::close(fd);
        std::rename(tmp.c_str(), path.c_str());
    }
}
BENCHMARK(BM_BareWriteFlushRename)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Plays tests/scripts/stages.fds headless and compares its pictures: every stage's fight
// differs from the others' over most of the stage, so no two stages read as one.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/TempDir.h"

namespace fd {
namespace {

namespace fs = std::filesystem;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

SurfacePtr LoadRgba(const fs::path& path) {
    SurfacePtr loaded(IMG_Load(path.string().c_str()));
    if (!loaded) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// A pixel differs when a channel is off by more than this.
constexpr int kTolerance = 24;
// The stage: below the clock, down to the fighters' feet (a share of the picture's height).
constexpr double kStageTop = 0.17;
constexpr double kStageBottom = 0.67;
// What "most of" the stage means.
constexpr double kMostOf = 0.6;

double DifferingShare(const SDL_Surface& a, const SDL_Surface& b) {
    const int y0 = static_cast<int>(a.h * kStageTop);
    const int y1 = static_cast<int>(a.h * kStageBottom);
    long differing = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
        const auto* pa = static_cast<const std::uint8_t*>(a.pixels) + y * a.pitch;
        const auto* pb = static_cast<const std::uint8_t*>(b.pixels) + y * b.pitch;
        for (int x = 0; x < a.w; ++x, pa += 4, pb += 4) {
            ++all;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(pa[c] - pb[c]) > kTolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(differing) / static_cast<double>(all);
}

TEST(StagePicturesTest, EveryStageDiffersFromTheOthersOverMostOfItsBackground) {
    test::TempDir dir;
    const std::string command = "cd '" + dir.path() + "' && '" + FD_EXE +
                                "' play --headless --data-dir data --seed 1 --script '" +
                                FD_SOURCE_DIR + "/tests/scripts/stages.fds' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const char* stages[] = {"dojo", "harbour", "rooftop"};
    SurfacePtr pictures[3];
    for (int i = 0; i < 3; ++i) {
        pictures[i] =
            LoadRgba(fs::path(dir.path()) / "shots" / ("stage-" + std::string(stages[i]) + ".png"));
        ASSERT_TRUE(pictures[i]) << stages[i];
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            ASSERT_EQ(pictures[i]->w, pictures[j]->w);
            ASSERT_EQ(pictures[i]->h, pictures[j]->h);
            EXPECT_GE(DifferingShare(*pictures[i], *pictures[j]), kMostOf)
                << stages[i] << " and " << stages[j];
        }
    }
}

}  // namespace
}  // namespace fd

// A steady frame through the frame recorder allocates nothing. Allocations are counted by the
// benchmarks' operator new, which is why this test is a program of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrontendTestSupport.h"
#include "frontend/FrameRecorder.h"
#include "frontend/SoftwareRenderer.h"
#include "support/AllocationCounter.h"

namespace fd::test {
namespace {

TEST(FrameRecorderAllocations, AFrameLikeTheLastAllocatesNothing) {
    SoftwareRenderer target(RendererOptions());
    FrameRecorder recorder(target);
    std::vector<std::uint8_t> rgba(16 * 16 * 4, 200);
    const auto texture = std::make_shared<const Texture>(16, 16, std::move(rgba), "tile");
    const std::string label = "a label longer than any short-string buffer";
    auto frame = [&] {
        recorder.BeginFrame({0, 0, 0, 1});
        for (int i = 0; i < 50; ++i) {
            const float y = static_cast<float>(i) * 30;
            recorder.FillRect({10, y, 500, 20}, {0.5f, 0.5f, 0.5f, 0.5f});
            recorder.StrokeRect({10, y, 500, 20}, {1, 1, 1, 1}, 2);
            recorder.DrawTexture(*texture, {600, y, 20, 20}, {1, 1, 1, 1}, Matrix4x4::Identity());
            recorder.DrawText(label, {0, y, 1080, 30}, 24, {1, 1, 1, 1}, TextAlign::Left);
        }
        recorder.EndFrame();
    };
    for (int i = 0; i < 3; ++i) frame();
    const long before = bench::allocations.load();
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(bench::allocations.load() - before, 0);
    EXPECT_EQ(recorder.drawnFrames(), 1u);
}

}  // namespace
}  // namespace fd::test

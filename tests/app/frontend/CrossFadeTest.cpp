// A screen change cross-fades from the picture of the screen before: the renderer keeps the
// last frame and lays it over the new one, and the engine does so over the first quarter
// second of every new scene, on the manual clock.
#include <gtest/gtest.h>

#include "FrontendTestSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/render/FrameBlend.h"
#include "support/EngineFixture.h"

namespace fd::test {
namespace {

constexpr Color kBlack{0, 0, 0, 1};
constexpr Rect kWhole{0, 0, kCanvasWidth, kCanvasHeight};

TEST(BlendPicture, LaysThePictureOverAtOneOpacity) {
    struct Case {
        float alpha;
        std::uint32_t want;
    };
    // under: R 200, G 0, B 100, A 255; over: R 0, G 100, B 200, A 255.
    const std::uint32_t under = 0xff6400c8u, over = 0xffc86400u;
    for (const Case c : {Case{0.0f, under}, Case{1.0f, over}, Case{0.5f, 0xff963264u},
                         Case{-1.0f, under}, Case{2.0f, over}, Case{std::nanf(""), under}}) {
        std::uint32_t px = under;
        BlendPicture(&px, &over, 1, c.alpha);
        EXPECT_EQ(px, c.want) << "alpha " << c.alpha;
    }
}

TEST(SoftwareRendererKeptFrame, IsLaidOverTheNewFrameUntilTheOutputChangesSize) {
    UseDummyDrivers();
    SoftwareRenderer r{RendererOptions()};
    r.BeginFrame(kBlack);
    r.FillRect(kWhole, {1, 0, 0, 1});
    r.EndFrame();
    ASSERT_TRUE(r.KeepFrame());
    auto frame = [&](float alpha) {
        r.BeginFrame(kBlack);
        r.FillRect(kWhole, {0, 0, 1, 1});
        EXPECT_TRUE(r.DrawKeptFrame(alpha));
        r.EndFrame();
        return PixelAt(r, 270, 480);
    };
    EXPECT_EQ(frame(1.0f), (Px{255, 0, 0, 255}));
    EXPECT_EQ(frame(0.0f), (Px{0, 0, 255, 255}));
    EXPECT_EQ(frame(0.5f), (Px{128, 0, 128, 255}));
    // The kept picture stays the same however often it is drawn.
    EXPECT_EQ(frame(1.0f), (Px{255, 0, 0, 255}));
    r.Resize(300, 300);
    EXPECT_FALSE(r.DrawKeptFrame(0.5f));
}

class CrossFadeTest : public EngineFixture {
  protected:
    CrossFadeTest() {
        UseDummyDrivers();
        auto panel = [](Color c) {
            return [c](Engine& e) {
                GameObject& o = e.CreateObject("panel");
                o.transform.position = {540, 960, 0};
                o.transform.size = {1080, 1920};
                o.AddBehaviour<Image>(c);
            };
        };
        engine.RegisterScene("red", panel({1, 0, 0, 1}));
        engine.RegisterScene("blue", panel({0, 0, 1, 1}));
    }
    Px Middle() const { return PixelAt(renderer, 270, 480); }
    SoftwareRenderer renderer{RendererOptions()};
};

TEST_F(CrossFadeTest, ANewScreenComesUpOverThePictureOfTheOldOne) {
    engine.SetRenderer(&renderer);
    engine.LoadScene("red");
    Run(0.5);
    const Px before = Middle();
    ASSERT_EQ(before, (Px{255, 0, 0, 255}));
    engine.LoadScene("blue");
    // Half-way through the fade both pictures show, and the old one fades frame by frame.
    Run(Engine::kSceneFadeSeconds / 2);
    const Px mid = Middle();
    EXPECT_NE(mid, before);
    EXPECT_GT(mid[0], 40);
    EXPECT_GT(mid[2], 40);
    Step();
    EXPECT_LT(Middle()[0], mid[0]);
    Run(Engine::kSceneFadeSeconds);
    EXPECT_EQ(Middle(), (Px{0, 0, 255, 255}));
    EXPECT_NE(mid, Middle());
    engine.SetRenderer(nullptr);
}

TEST_F(CrossFadeTest, WithoutAPictureOfTheOldScreenTheNewOneComesUpOutOfBlack) {
    // The red screen ran without being drawn, so there is no picture of it to fade from.
    engine.LoadScene("red");
    Run(0.5);
    engine.LoadScene("blue");
    Step();
    engine.SetRenderer(&renderer);
    Run(Engine::kSceneFadeSeconds / 2);
    const Px mid = Middle();
    EXPECT_EQ(mid[0], 0);
    EXPECT_GT(mid[2], 20);
    EXPECT_LT(mid[2], 235);
    engine.SetRenderer(nullptr);
}

}  // namespace
}  // namespace fd::test

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrontendTestSupport.h"
#include "frontend/FrameRecorder.h"
#include "frontend/SoftwareRenderer.h"

namespace fd::test {
namespace {

// 4 x 4 texels; `opaque`: every one of them, else one is transparent and the rest translucent.
std::shared_ptr<const Texture> Checkers(std::uint8_t shade, bool opaque = false) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16; ++i) {
        const bool light = (i + i / 4) % 2 == 0;
        const int alpha = opaque ? 255 : i == 5 ? 0 : 180 + i;
        rgba.insert(rgba.end(),
                    {light ? shade : std::uint8_t{20}, 90, 200, static_cast<std::uint8_t>(alpha)});
    }
    return std::make_shared<const Texture>(4, 4, std::move(rgba), "checkers");
}

// Everything one test frame draws.
struct Scene {
    Color clear{0.1f, 0.1f, 0.2f, 1};
    std::shared_ptr<const Texture> backdrop = Checkers(60, true);  // magnified over the canvas
    Rect box{100, 300, 400, 200};
    Color fill{0.8f, 0.3f, 0.1f, 0.6f};
    float stroke = 6;
    std::shared_ptr<const Texture> texture;
    const Texture* drawn = nullptr;  // when set, drawn instead of `texture`
    Rect picture{300, 700, 320, 320};
    Color tint{1, 1, 1, 0.9f};
    Matrix4x4 transform = Matrix4x4::TRS({40, 10, 0}, Quaternion::Euler(0, 0, 15), {1, 1, 1});
    std::string text = "Round 1";
    std::string more = "Fight!";
    Rect textBox{0, 1200, 1080, 160};
};

void DrawScene(Renderer& r, const Scene& s) {
    r.BeginFrame(s.clear);
    r.FillRect({0, 0, 1080, 1920}, {0.2f, 0.25f, 0.3f, 1});
    r.DrawTexture(*s.backdrop, {0, 0, 1080, 1920}, {1, 1, 1, 1}, Matrix4x4::Identity());
    r.FillRect(s.box, s.fill);
    r.StrokeRect(s.box, {1, 1, 1, 1}, s.stroke);
    r.DrawTexture(s.drawn != nullptr ? *s.drawn : *s.texture, s.picture, s.tint, s.transform);
    r.DrawText(s.text, s.textBox, 90, {1, 1, 0.5f, 1}, TextAlign::Center);
    r.DrawText(s.more, {0, 1500, 1080, 100}, 60, {1, 1, 1, 1}, TextAlign::Left, FontStyle::Bold);
    r.EndFrame();
}

// Frames drawn through a recorder into one renderer and straight into another.
class FrameRecorderTest : public ::testing::Test {
  protected:
    FrameRecorderTest() { base_.texture = Checkers(240); }

    void Draw(const Scene& s) {
        DrawScene(recorder_, s);
        DrawScene(direct_, s);
    }
    // The first byte where the two pictures differ, or -1.
    long Mismatch() const {
        const std::vector<std::uint8_t> a = recorded_.ReadPixels(), b = direct_.ReadPixels();
        if (a.size() != b.size()) return 0;
        const auto at = std::mismatch(a.begin(), a.end(), b.begin());
        return at.first == a.end() ? -1 : static_cast<long>(at.first - a.begin());
    }

    Scene base_;
    SoftwareRenderer recorded_{RendererOptions()};
    SoftwareRenderer direct_{RendererOptions()};
    FrameRecorder recorder_{recorded_};
};

TEST_F(FrameRecorderTest, AFrameLikeTheLastIsNotDrawn) {
    Draw(base_);
    EXPECT_EQ(recorder_.drawnFrames(), 1u);
    for (int i = 0; i < 3; ++i) Draw(base_);
    EXPECT_EQ(recorder_.drawnFrames(), 1u);
    EXPECT_EQ(recorder_.skippedFrames(), 3u);
    EXPECT_EQ(Mismatch(), -1);
}

// Any change to any call is drawn, to the same pixels as drawing directly; and so is the
// frame that changes it back.
TEST_F(FrameRecorderTest, EveryChangeIsDrawnAsDrawingDirectlyWould) {
    const std::shared_ptr<const Texture> other = Checkers(100);
    const std::vector<std::pair<const char*, std::function<void(Scene&)>>> changes = {
        {"clear colour", [](Scene& s) { s.clear.g = 0.5f; }},
        {"fill colour", [](Scene& s) { s.fill.a = 0.61f; }},
        {"fill moved", [](Scene& s) { s.box.y += 3.5f; }},
        {"stroke thickness", [](Scene& s) { s.stroke = 2; }},
        {"another texture", [&](Scene& s) { s.texture = other; }},
        {"tint", [](Scene& s) { s.tint.r = 0.5f; }},
        {"turned further", [](Scene& s) { s.transform.m[1] += 0.01f; }},
        {"text", [](Scene& s) { s.text = "Round 2"; }},
        {"longer text before another", [](Scene& s) { s.text = "Round 10"; }},
        {"text moved", [](Scene& s) { s.textBox.y -= 40; }},
    };
    Draw(base_);
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Scene changed = base_;
        change(changed);
        const std::uint64_t drawn = recorder_.drawnFrames();
        Draw(changed);
        EXPECT_EQ(recorder_.drawnFrames(), drawn + 1);
        EXPECT_EQ(Mismatch(), -1);
        Draw(base_);
        EXPECT_EQ(recorder_.drawnFrames(), drawn + 2);
        EXPECT_EQ(Mismatch(), -1);
    }
}

// A change is drawn only in the rows it reaches: where the fill was and where it is now (the
// output is half the canvas, so canvas rows 300 .. 503.5 are output rows 150 .. 252).
TEST_F(FrameRecorderTest, AChangeIsDrawnOnlyInTheRowsItReaches) {
    Draw(base_);
    Scene moved = base_;
    moved.box.y += 3.5f;
    Draw(moved);
    ASSERT_EQ(recorder_.drawnRows().size(), 1u);
    const FrameRecorder::Rows rows = recorder_.drawnRows()[0];
    EXPECT_LE(rows.top, 150);
    EXPECT_GE(rows.bottom, 252);
    EXPECT_LT(rows.bottom - rows.top, 110);
    EXPECT_EQ(Mismatch(), -1);

    // Two changes far apart are drawn in two passes; one that covers most rows in one.
    Scene twice = moved;
    twice.box.y = base_.box.y;
    twice.text = "Round 3";
    Draw(twice);
    EXPECT_EQ(recorder_.drawnRows().size(), 2u);
    EXPECT_EQ(Mismatch(), -1);
    Scene tall = twice;
    tall.box = {0, 100, 1080, 1700};
    Draw(tall);
    EXPECT_EQ(recorder_.drawnRows().size(), 1u);
    EXPECT_EQ(recorder_.drawnRows()[0], (FrameRecorder::Rows{0, 960}));
    EXPECT_EQ(Mismatch(), -1);
}

// A texture nobody shares cannot be kept for the next frame's comparison: it is drawn
// straight away, the calls before it first, and the next frame is drawn again.
TEST_F(FrameRecorderTest, ATextureWithoutASharedOwnerGoesStraightToTheTarget) {
    const Texture onStack(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 128});
    Scene s = base_;
    s.drawn = &onStack;
    for (std::uint64_t i = 1; i <= 2; ++i) {
        Draw(s);
        EXPECT_EQ(recorder_.drawnFrames(), i);
        EXPECT_EQ(Mismatch(), -1);
    }
    Draw(base_);
    Draw(base_);
    EXPECT_EQ(recorder_.drawnFrames(), 3u);
    EXPECT_EQ(Mismatch(), -1);
}

// A screen change's cross-fade lays the picture the target kept over the new frame.
TEST_F(FrameRecorderTest, ACrossFadeLaysTheKeptPictureOver) {
    Draw(base_);
    Draw(base_);
    ASSERT_TRUE(recorder_.KeepFrame());
    ASSERT_TRUE(direct_.KeepFrame());
    Scene next = base_;
    next.clear = {0.5f, 0, 0, 1};
    next.box.y = 900;
    for (const float alpha : {0.75f, 0.25f, 0.25f}) {
        SCOPED_TRACE(alpha);
        for (Renderer* r : std::initializer_list<Renderer*>{&recorder_, &direct_}) {
            r->BeginFrame(next.clear);
            r->FillRect(next.box, next.fill);
            EXPECT_TRUE(r->DrawKeptFrame(alpha));
            r->EndFrame();
        }
        EXPECT_EQ(Mismatch(), -1);
    }
    EXPECT_EQ(recorder_.drawnFrames(), 4u);
    Draw(base_);
    EXPECT_EQ(recorder_.drawnFrames(), 5u);
    EXPECT_EQ(Mismatch(), -1);
}

// What is drawn outside a frame lands on the target, and so does part of a frame that went
// straight there and was never ended: the next frame covers either.
TEST_F(FrameRecorderTest, AStrayCallIsDrawnOverByTheNextFrame) {
    Draw(base_);
    recorder_.FillRect({0, 0, 1080, 1920}, {1, 0, 0, 1});
    EXPECT_NE(Mismatch(), -1);
    Draw(base_);
    EXPECT_EQ(recorder_.drawnFrames(), 2u);
    EXPECT_EQ(Mismatch(), -1);

    const Texture onStack(1, 1, {0, 255, 0, 255});
    recorder_.BeginFrame(base_.clear);
    recorder_.DrawTexture(onStack, {0, 0, 1080, 1920}, {1, 1, 1, 1}, Matrix4x4::Identity());
    Draw(base_);
    EXPECT_EQ(Mismatch(), -1);
}

// A target that lost its picture (a new size) is drawn whole however alike the frames are.
TEST_F(FrameRecorderTest, AnInvalidatedTargetIsDrawnAgain) {
    Draw(base_);
    recorded_.Resize(300, 500);
    direct_.Resize(300, 500);
    recorder_.Invalidate();
    Draw(base_);
    EXPECT_EQ(recorder_.drawnFrames(), 2u);
    EXPECT_EQ(Mismatch(), -1);
}

TEST_F(FrameRecorderTest, DrawingEveryFrameDrawsTheSameFrameAgain) {
    recorder_.SetDrawEveryFrame(true);
    Draw(base_);
    Draw(base_);
    EXPECT_EQ(recorder_.drawnFrames(), 2u);
    EXPECT_EQ(recorder_.skippedFrames(), 0u);
    EXPECT_EQ(Mismatch(), -1);
}

}  // namespace
}  // namespace fd::test

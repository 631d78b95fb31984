/*
 * Tests the two boxes that cover the screen above and below an open band, and the order in which
 * other widgets are drawn around them. The fixture records the fills of each frame; Add makes the
 * band's object, with or without the swipe control whose matrix moves the boxes. The tests look at
 * the fills by index, so the order of drawing is part of what they check.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "support/RecordingRenderer.h"
#include "widgets/DrawOverGui.h"
#include "widgets/ExampleGUIBorders.h"
#include "widgets/WidgetsFixture.h"

namespace fd::test {
namespace {

class ExampleGUIBordersTest : public WidgetsFixture {
  protected:
    ExampleGUIBordersTest() { engine.SetRenderer(&renderer); }
    ~ExampleGUIBordersTest() override { engine.SetRenderer(nullptr); }

    // The control goes on before the borders; without it, swipe stays null and the borders have no
    // transform to take.
    ExampleGUIBorders& Add(bool withSwipe) {
        GameObject& object = engine.CreateObject("Band");
        if (withSwipe) {
            swipe = &object.AddBehaviour<SwipeControl>();
            swipe->skipAutoSetup = true;
        }
        return object.AddBehaviour<ExampleGUIBorders>();
    }

    RecordingRenderer renderer;
    SwipeControl* swipe = nullptr;
};

TEST_F(ExampleGUIBordersTest, BoxesCoverAllButTheBandOnAPortraitScreen) {
    auto& borders = Add(true);
    Step();
    ASSERT_EQ(renderer.fills.size(), 2u);
    // The upper box ends at -1920 + 1820 = -100 and the lower one starts at 100, which leaves a
    // band 200 high.
    EXPECT_EQ(renderer.fills[0].rect, (Rect{-1080, -1920, 2160, 1820}));
    EXPECT_EQ(renderer.fills[1].rect, (Rect{-1080, 100, 2160, 1920}));

    // Drawn in their style, under the swipe control's transform.
    borders.borderStyle.background = {0, 0, 0, 1};
    borders.borderOffsetTop = 300;
    swipe->matrix = Matrix4x4::TRS({540, 960, 0}, Quaternion::Identity(), {1, 1, 1});
    Step();
    ASSERT_EQ(renderer.fills.size(), 2u);
    // The matrix shifts the corner to -1080 + 540 = -540 and -1920 + 960 = -960, and the top
    // offset of 300 cuts the height to 1920 - 300 = 1620.
    EXPECT_EQ(renderer.fills[0].rect, (Rect{-540, -960, 2160, 1620}));
    EXPECT_EQ(renderer.fills[0].color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(renderer.fills[1].rect, (Rect{-540, 1060, 2160, 1920}));
}

TEST_F(ExampleGUIBordersTest, HiddenBordersDrawNothingAndLeaveTheTransform) {
    auto& borders = Add(true);
    borders.displayBorders = false;
    swipe->matrix = Matrix4x4::TRS({540, 960, 0}, Quaternion::Identity(), {1, 1, 1});
    Step();
    EXPECT_TRUE(renderer.fills.empty());
    // Entry (0, 3) is the shift in x; 540 here would mean that the control's matrix was left in
    // the GUI.
    EXPECT_EQ(engine.gui().matrix.At(0, 3), 0.0f);
}

TEST_F(ExampleGUIBordersTest, WithoutASwipeControlDrawsNothingAndWarnsOnce) {
    Add(false);
    Step();
    Step();
    EXPECT_TRUE(renderer.fills.empty());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
}

// Opaque boxes cover the whole screen outside the band, so a title or a button there must be
// drawn after them: the widgets DrawOverGui names (and those below them) come last, the
// others before the GUI pass.
TEST_F(ExampleGUIBordersTest, WidgetsMarkedOverGuiAreDrawnOverTheBoxes) {
    const Color behind{0, 1, 0, 1}, title{1, 0, 0, 1}, caption{0, 0, 1, 1};
    GameObject& background = engine.CreateObject("Background");
    background.AddBehaviour<Image>(behind);
    GameObject& top = engine.CreateObject("Title");
    top.AddBehaviour<Image>(title);
    engine.CreateObject("Caption", &top).AddBehaviour<Image>(caption);
    auto& borders = Add(true);
    borders.borderStyle.background = {0, 0, 0, 1};
    // Title alone is named; Caption comes along as its child, and Background is left to draw
    // before the boxes.
    borders.gameObject().AddBehaviour<DrawOverGui>().objects = {top.ref()};
    Step();
    ASSERT_EQ(renderer.fills.size(), 5u);
    EXPECT_EQ(renderer.fills[0].color, behind);
    EXPECT_EQ(renderer.fills[1].color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(renderer.fills[2].color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(renderer.fills[3].color, title);
    EXPECT_EQ(renderer.fills[4].color, caption);
}

}  // namespace
}  // namespace fd::test

/*
 * Drives a swipe control with mouse and finger input, frame by frame, and checks the page it
 * settles on and the fractional position it shows. The fixture gives it five pages of 128 units,
 * so drag distances divide into exact floats and most positions can be compared for equality.
 * While a pointer is held, the position follows it; after the release, currentValue is the target
 * and smoothValue glides towards it. Tests that need another starting page call SetUpAt first,
 * which puts both values on the same page.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/Log.h"
#include "support/RecordingRenderer.h"
#include "widgets/SmoothDamp.h"
#include "widgets/SwipeControl.h"
#include "widgets/WidgetsFixture.h"

namespace fd::test {
namespace {

using SwipeControlTest = SwipeFixture;

TEST_F(SwipeControlTest, SetupPreparesPageFactorPositionEdgesAndTransform) {
    swipe->currentValue = 3;
    swipe->startValue = 1;
    swipe->leftEdgeRectForClickSwitch = {};
    // An empty left rectangle makes Setup replace both, each with one half of the 640 wide area.
    swipe->rightEdgeRectForClickSwitch = {1, 2, 3, 4};  // set alone: replaced
    // A matrix of zeros counts as not set and becomes the identity.
    for (float& v : swipe->matrix.m) v = 0.0f;
    swipe->Setup();
    EXPECT_EQ(swipe->partFactor(), 1.0f / 128.0f);
    EXPECT_EQ(swipe->smoothValue, 3.0f);  // glides from the page current before
    EXPECT_EQ(swipe->currentValue, 1);
    EXPECT_EQ(swipe->leftEdgeRectForClickSwitch, (Rect{0, 0, 320, 300}));
    EXPECT_EQ(swipe->rightEdgeRectForClickSwitch, (Rect{320, 0, 320, 300}));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(swipe->matrix.m[i], Matrix4x4::Identity().m[i]);

    // Edge rectangles of the scene's own are kept, and so is a transform that is not zero.
    swipe->SetEdgeRects({0, 0, 10, 10}, {600, 0, 40, 300});
    swipe->matrix = Matrix4x4::TRS({5, 6, 0}, Quaternion::Identity(), {1, 1, 1});
    swipe->Setup();
    EXPECT_EQ(swipe->leftEdgeRectForClickSwitch, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(swipe->rightEdgeRectForClickSwitch, (Rect{600, 0, 40, 300}));
    // The x translation is in row 0, column 3.
    EXPECT_EQ(swipe->matrix.At(0, 3), 5.0f);
}

TEST_F(SwipeControlTest, ZeroPartWidthLeavesDragsWithoutEffect) {
    swipe->partWidth = 0.0f;
    SetUpAt(2);
    // The factor is 0 instead of the result of a division by zero, so the drag of 200 units adds 0
    // pages.
    EXPECT_EQ(swipe->partFactor(), 0.0f);
    EXPECT_TRUE(Log::Contains("partWidth is 0"));
    Press({300, 100});
    MoveTo({100, 100});
    EXPECT_EQ(swipe->smoothValue, 2.0f);
}

TEST_F(SwipeControlTest, StartRoutineWarnsThenRunsSetupAfterItsDelay) {
    GameObject& object = engine.CreateObject("Late");
    auto& late = object.AddBehaviour<SwipeControl>();
    late.partWidth = 100.0f;
    late.startValue = 3;
    late.allowInput = false;
    Step();  // start
    EXPECT_TRUE(Log::Contains(SwipeControl::kInputWarning));
    // The two runs bracket the delay: no setup after 0.15 s, setup done 0.1 s later.
    Run(0.15);
    EXPECT_EQ(late.currentValue, 0);
    Run(0.1);
    EXPECT_EQ(late.currentValue, 3);
    EXPECT_EQ(late.partFactor(), 0.01f);

    auto& skipped = engine.CreateObject("Skipped").AddBehaviour<SwipeControl>();
    skipped.partWidth = 100.0f;
    skipped.startValue = 3;
    skipped.skipAutoSetup = true;
    Run(0.5);
    EXPECT_EQ(skipped.currentValue, 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);  // the second one's input is on
}

TEST_F(SwipeControlTest, PressOutsideTheAreaStartsNothing) {
    SetUpAt(2);
    // x 700 is beyond the 640 wide area. Moving into the area afterwards does not start a drag,
    // since only the press position counts.
    Press({700, 100});
    MoveTo({100, 100});
    EXPECT_FALSE(swipe->touched());
    EXPECT_EQ(swipe->smoothValue, 2.0f);
    ReleaseAt({100, 100});
    EXPECT_EQ(swipe->currentValue, 2);
}

TEST_F(SwipeControlTest, DragThatLeavesTheAreaIsStillTracked) {
    SetUpAt(2);
    Press({600, 100});
    // 600 - 344 = 256 units to the left are two pages, so 2 becomes 4.
    MoveTo({344, 500});  // below the area: still dragging, one page per 128 units
    EXPECT_TRUE(swipe->touched());
    EXPECT_EQ(swipe->smoothValue, 4.0f);
    // The distance still counts from the press, not from the last move: 600 - 472 = 128 is one
    // page, so 2 becomes 3.
    MoveTo({472, -50});
    EXPECT_EQ(swipe->smoothValue, 3.0f);
}

TEST_F(SwipeControlTest, DragIsHeldWithinAnOvershootOfEitherEnd) {
    SetUpAt(2);
    Press({320, 100});
    // 2320 units would be about 18 pages; the position stops 0.12 beyond the last page, 4.
    MoveTo({-2000, 100});  // far left: towards the last page
    EXPECT_EQ(swipe->smoothValue, 4.0f + 0.12f);
    MoveTo({3000, 100});
    EXPECT_EQ(swipe->smoothValue, -0.12f);
}

// A release from a drag that stood still at `from` for several frames and jumped to `to` in
// its last frame projects to 2 * to - from.
struct ReleaseCase {
    const char* name;
    int from;
    float to;
    int page;
    // In the cases that set it, this equals to - from, the amount the projection adds to `to`.
    float velocity;  // xVelocity after the release (0: left as it was)
};

class SwipeReleaseTest : public SwipeFixture, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(SwipeReleaseTest, ProjectsTheDragAndRoundsHalfToEven) {
    const ReleaseCase& c = GetParam();
    SetUpAt(c.from);
    Press({0, 100});
    // Standing still for kHistory frames keeps the press itself out of the measured velocity,
    // leaving just the jump of the last frame.
    MoveTo({0, 100}, SwipeControl::kHistory);
    // Dragging left raises the page, hence the minus: from 0 to 1.25 ends at x = -160.
    ReleaseAt({-(c.to - static_cast<float>(c.from)) * kPartWidth, 100});
    EXPECT_EQ(swipe->currentValue, c.page);
    EXPECT_EQ(swipe->xVelocity(), c.velocity);
}

// Halves go to the even page: 2.5 gives 2 and 3.5 gives 4. Projections outside the pages are
// clamped: 2 * 4 - 2 = 6 gives 4, and 2 * 1 - 3 = -1 gives 0. The two cases around 0.1 both stay
// on page 0, so only the velocity tells whether the release rule ran.
INSTANTIATE_TEST_SUITE_P(Releases, SwipeReleaseTest,
                         ::testing::Values(
                             // 0 - 0.2 is not below -0.2: the page stays and nothing is set.
                             ReleaseCase{"ExactlyTheDragOffsetAway", 0, 0.1f, 0, 0.0f},
                             ReleaseCase{"JustBeyondTheDragOffset", 0, std::nextafter(0.1f, 1.0f),
                                         0, std::nextafter(0.1f, 1.0f)},
                             ReleaseCase{"ProjectionOfTwoAndAHalf", 0, 1.25f, 2, 1.25f},
                             ReleaseCase{"ProjectionOfThreeAndAHalf", 0, 1.75f, 4, 1.75f},
                             ReleaseCase{"ProjectionPastTheLastPage", 2, 4.0f, 4, 2.0f},
                             ReleaseCase{"ProjectionBeforeTheFirstPage", 3, 1.0f, 0, -2.0f}),
                         [](const auto& test) { return std::string(test.param.name); });

struct ClickCase {
    const char* name;
    int page;
    float x;
    // How far the mouse moves between press and release, in GUI units; less than 5 is still a
    // click.
    float travel;
    bool clickEdgeToSwitch;
    int expected;
};

class SwipeClickTest : public SwipeFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(SwipeClickTest, ClickOnAnEdgeSwitchesOnePage) {
    const ClickCase& c = GetParam();
    SetUpAt(c.page);
    swipe->clickEdgeToSwitch = c.clickEdgeToSwitch;
    Press({c.x, 100});
    ReleaseAt({c.x + c.travel, 100});
    EXPECT_EQ(swipe->currentValue, c.expected);
}

// Setup made the edges the two halves of the area, split at x 320. A click steps one page but not
// past either end. With five units of travel the drag projects to 2 - 2 * 5 / 128, about 1.92,
// which stays on page 2.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SwipeClickTest,
    ::testing::Values(ClickCase{"LeftHalfOnTheFirstPage", 0, 100, 0, true, 0},
                      ClickCase{"RightHalfOnTheLastPage", 4, 500, 0, true, 4},
                      ClickCase{"LeftHalf", 2, 100, 0, true, 1},
                      ClickCase{"RightHalf", 2, 500, 0, true, 3},
                      ClickCase{"EdgeSwitchingOff", 2, 500, 0, false, 2},
                      ClickCase{"JustUnderFiveUnits", 2, 500, 4.9f, true, 3},
                      // Five units of travel is a drag: the release rule keeps page 2.
                      ClickCase{"FiveUnits", 2, 500, 5.0f, true, 2}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SwipeControlTest, ClickOnOverlappingEdgesGoesBack) {
    SetUpAt(2);
    // x 300 lies in both rectangles, and the left one wins.
    swipe->SetEdgeRects({0, 0, 400, 300}, {200, 0, 440, 300});
    Press({300, 100});
    ReleaseAt({300, 100});
    EXPECT_EQ(swipe->currentValue, 1);
}

// The same spot clicked with the mouse goes from page 2 to page 3, as the RightHalf case shows.
TEST_F(SwipeControlTest, FingerTapNeverSwitchesByEdge) {
    SetUpAt(2);
    Finger(0, {500, 100}, TouchPhase::Began);
    EXPECT_TRUE(swipe->touched());
    EXPECT_TRUE(Log::Contains("hit!"));
    EXPECT_TRUE(Log::Contains("(500, 100) inside (x:0, y:0, width:640, height:300)?"));
    Finger(0, {500, 100}, TouchPhase::Ended);
    EXPECT_EQ(swipe->currentValue, 2);
}

TEST_F(SwipeControlTest, FingerDragGoesThroughTheReleaseRuleAndACancelDoesNot) {
    Finger(0, {0, 100}, TouchPhase::Began);
    Finger(0, {0, 100}, TouchPhase::Moved);
    Finger(0, {-160, 100}, TouchPhase::Ended);  // projects to 2.5
    EXPECT_EQ(swipe->currentValue, 2);

    Finger(1, {0, 100}, TouchPhase::Began);
    // 500 units are about 3.9 pages, enough to reach the hold beyond the last page.
    Finger(1, {-500, 100}, TouchPhase::Moved);
    EXPECT_EQ(swipe->smoothValue, 4.0f + 0.12f);
    Finger(1, {-500, 100}, TouchPhase::Canceled);
    // The cancel leaves the target from the first finger's release, so the position glides back to
    // it.
    EXPECT_EQ(swipe->currentValue, 2);
    Run(2.0);
    EXPECT_NEAR(swipe->smoothValue, 2.0f, 1e-3f);
}

TEST_F(SwipeControlTest, FingersWithoutASlotAreIgnored) {
    SetUpAt(2);
    // A tracked finger would move 300 - 44 = 256 units, two pages, so an unchanged position shows
    // that the id was ignored.
    for (int id : {5, 9, -1}) {
        Finger(id, {300, 100}, TouchPhase::Began);
        Finger(id, {44, 100}, TouchPhase::Moved);
        EXPECT_FALSE(swipe->touched()) << id;
        EXPECT_EQ(swipe->smoothValue, 2.0f) << id;
        Finger(id, {44, 100}, TouchPhase::Ended);
        EXPECT_EQ(swipe->currentValue, 2) << id;
    }
    EXPECT_FALSE(Log::Contains("hit!"));
}

TEST_F(SwipeControlTest, DisabledControlFreezesAndCatchesUpInOneStep) {
    swipe->currentValue = 3;
    swipe->controlEnabled = false;
    // Time goes on while the control is off, and its next update takes in all of it.
    Run(1.0);
    EXPECT_EQ(swipe->smoothValue, 0.0f);
    swipe->controlEnabled = true;
    Step();
    EXPECT_GT(swipe->smoothValue, 2.5f);  // the whole pause in one step
    EXPECT_LE(swipe->smoothValue, 3.0f);
}

TEST_F(SwipeControlTest, WithoutInputThePositionGlidesToWhatOthersSet) {
    swipe->allowInput = false;
    swipe->currentValue = 2;
    Press({300, 100});
    // The 120 frames both try a drag and give the glide time to arrive.
    MoveTo({0, 100}, 120);
    EXPECT_FALSE(swipe->touched());
    EXPECT_NEAR(swipe->smoothValue, 2.0f, 1e-3f);
    ReleaseAt({0, 100});
    EXPECT_EQ(swipe->currentValue, 2);
}

TEST_F(SwipeControlTest, TargetOutsideThePagesIsNotClamped) {
    // Both targets lie outside pages 0 to 4. The clamp applies to drags and releases, not to a
    // currentValue set from outside.
    for (int target : {7, -2}) {
        swipe->currentValue = target;
        Run(3.0);
        EXPECT_NEAR(swipe->smoothValue, static_cast<float>(target), 1e-3f);
    }
}

TEST_F(SwipeControlTest, GlideStepIsTheSmoothingStep) {
    swipe->currentValue = 1;
    Step();
    float velocity = 0.0f;
    // The first update measures its time from the engine's start.
    const float dt = static_cast<float>(engine.time().realtimeSinceStartup());
    // Exact equality holds only if the control passes the same arguments, in the same precision,
    // as this call.
    EXPECT_EQ(swipe->smoothValue, SmoothDamp(0.0f, 1.0f, velocity, 0.3f, 20.0f, dt));
    EXPECT_EQ(swipe->xVelocity(), velocity);
}

TEST_F(SwipeControlTest, PointersAreMappedThroughTheInverseTransform) {
    // Moved, turned a quarter and doubled: 256 screen pixels along the strip are one page.
    swipe->matrix = Matrix4x4::TRS({540, 960, 0}, Quaternion::Euler(0, 0, 90), {2, 2, 1});
    SetUpAt(1);
    // Maps a point of the control's own space to the GUI screen; the control has to undo it with
    // the inverse matrix.
    auto screen = [&](float x, float y) {
        const Vec3 p = swipe->matrix.MultiplyPoint({x, y, 0});
        return Vec2{p.x, p.y};
    };
    Press(screen(700, 100));  // outside the area
    EXPECT_FALSE(swipe->touched());
    ReleaseAt(screen(700, 100));

    Press(screen(300, 100));
    // 300 - 172 = 128 units in the control's space are one page. The tolerance covers rounding in
    // the rotation and its inverse.
    MoveTo(screen(172, 100));
    EXPECT_NEAR(swipe->smoothValue, 2.0f, 1e-4f);
    MoveTo(screen(300, 100));
    EXPECT_NEAR(swipe->smoothValue, 1.0f, 1e-4f);
}

TEST_F(SwipeControlTest, DebugDrawingShowsTheAreaAndTheTouch) {
    RecordingRenderer renderer;
    engine.SetRenderer(&renderer);
    swipe->debug = true;
    swipe->matrix = Matrix4x4::TRS({10, 20, 0}, Quaternion::Identity(), {1, 1, 1});
    Finger(0, {30, 40}, TouchPhase::Began);
    ASSERT_EQ(renderer.fills.size(), 1u);
    // The area is drawn through the matrix, so its origin moves to (10, 20); the touch goes the
    // other way, from (30, 40) to (20, 20).
    EXPECT_EQ(renderer.fills[0].rect, (Rect{10, 20, 640, 300}));
    ASSERT_EQ(renderer.texts.size(), 1u);
    EXPECT_EQ(renderer.texts[0], "pos : (30, 40, 0)\ntPos: (20, 20)");

    swipe->debug = false;
    Step();
    EXPECT_TRUE(renderer.fills.empty());
    // The renderer is a local that goes before the engine does, so the engine must not keep its
    // address.
    engine.SetRenderer(nullptr);
}

}  // namespace
}  // namespace fd::test

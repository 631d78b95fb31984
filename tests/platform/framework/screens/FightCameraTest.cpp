#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "platform/framework/screens/FightCamera.h"

namespace fd {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(FightCameraTest, ItComesNearerAsTheFightersCloseWithinItsLimits) {
    struct Case {
        float gap;
        float zoom;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {
             Case{0.0f, FightCamera::kNearest},
             Case{150.0f, FightCamera::kNearest},  // the closest two fighters stand
             Case{500.0f, 1080.0f / (500.0f + 2.0f * FightCamera::kRoom)},
             Case{-500.0f, 1080.0f / (500.0f + 2.0f * FightCamera::kRoom)},
             Case{780.0f, 1.0f},  // the whole stage
             Case{5000.0f, 1.0f},
             Case{inf, 1.0f},
             Case{nan, 1.0f},
         }) {
        EXPECT_FLOAT_EQ(FightCamera::ZoomFor(c.gap), c.zoom) << c.gap;
    }
}

TEST(FightCameraTest, BothFightersStayInTheFrameAndTheStageCoversIt) {
    // Fighters anywhere on the stage, jumping about at every frame: after the camera's glide
    // settles both are in the picture with room beside them, and at every frame the floor layer
    // reaches past both sides of the screen.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(150.0f, 930.0f);
    FightCamera camera;
    camera.Snap(390.0f, 690.0f);
    for (int i = 0; i < 400; ++i) {
        float a = place(random), b = place(random);
        if (a > b) std::swap(a, b);
        for (int frame = 0; frame < 90; ++frame) {
            camera.Follow(a, b, kFrame);
            ASSERT_LE(camera.ScreenX(-FightCamera::kSlack), 0.01f) << i;
            ASSERT_GE(camera.ScreenX(kCanvasWidth + FightCamera::kSlack), kCanvasWidth - 0.01f);
            ASSERT_GE(camera.zoom(), 1.0f);
            ASSERT_LE(camera.zoom(), FightCamera::kNearest);
        }
        EXPECT_GE(camera.ScreenX(a - 150.0f), -1.0f) << a << " " << b;
        EXPECT_LE(camera.ScreenX(b + 150.0f), kCanvasWidth + 1.0f) << a << " " << b;
    }
}

TEST(FightCameraTest, ItGlidesAfterAStepInsteadOfJumping) {
    FightCamera camera;
    camera.Snap(390.0f, 690.0f);
    const float zoom = camera.zoom();
    // Player 1 steps back and player 2 is knocked away in the same frame.
    float lastZoom = camera.zoom(), lastCentre = camera.centre();
    for (int frame = 0; frame < 120; ++frame) {
        camera.Follow(230.0f, 830.0f, kFrame);
        EXPECT_LT(std::fabs(camera.zoom() - lastZoom), 0.04f) << frame;
        EXPECT_LT(std::fabs(camera.centre() - lastCentre), 10.0f) << frame;
        lastZoom = camera.zoom();
        lastCentre = camera.centre();
    }
    EXPECT_LT(camera.zoom(), zoom);
    EXPECT_NEAR(camera.zoom(), FightCamera::ZoomFor(600.0f), 0.01f);
    // A frame of no time, or of a time that is no number, moves nothing.
    camera.Follow(400.0f, 550.0f, 0.0);
    camera.Follow(400.0f, 550.0f, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(camera.zoom(), lastZoom);
    EXPECT_EQ(camera.centre(), lastCentre);
}

TEST(FightCameraTest, ItComesToRestExactlyOnItsAimWithoutAJump) {
    // The aim is where a snap puts it. The glide ends there, slowing down all the way: no frame
    // moves the picture (the stage's ends on the screen) more than a tenth of a pixel farther
    // than the frame before, and the last one, onto the aim, moves it less than a tenth of a
    // pixel. From then on it stands still to the bit.
    auto moved = [](const FightCamera& a, const FightCamera& b) {
        return std::max(std::fabs(a.ScreenX(0.0f) - b.ScreenX(0.0f)),
                        std::fabs(a.ScreenX(kCanvasWidth) - b.ScreenX(kCanvasWidth)));
    };
    for (const float from : {150.0f, 390.0f, 700.0f}) {
        FightCamera camera, aim;
        camera.Snap(from, from + 150.0f);
        aim.Snap(230.0f, 830.0f);
        float last = 1e9f;
        int frames = 0;
        for (; frames < 600; ++frames) {
            if (camera.zoom() == aim.zoom() && camera.centre() == aim.centre()) break;
            const FightCamera before = camera;
            camera.Follow(230.0f, 830.0f, kFrame);
            const float step = moved(before, camera);
            const bool atRest = camera.zoom() == aim.zoom() && camera.centre() == aim.centre();
            if (atRest) {
                EXPECT_LT(step, 0.1f) << from;
            } else {
                EXPECT_LE(step, last + 0.1f) << from << " " << frames;
            }
            last = step;
        }
        EXPECT_LT(frames, 120) << from;  // within two seconds
        ASSERT_EQ(camera.zoom(), aim.zoom()) << from;
        ASSERT_EQ(camera.centre(), aim.centre()) << from;
        camera.Follow(230.0f, 830.0f, kFrame);
        EXPECT_EQ(camera.zoom(), aim.zoom());
        EXPECT_EQ(camera.centre(), aim.centre());
    }
}

TEST(FightCameraTest, MoreRoomOnOneSideDrawsBackAndLooksThatWay) {
    // A knocked-out fighter falling to the right: the picture takes in the room beside it.
    FightCamera even, fall;
    even.Snap(400.0f, 600.0f);
    fall.Snap(400.0f, 600.0f, FightCamera::kRoom, FightCamera::kRoom + 260.0f);
    EXPECT_LT(fall.zoom(), even.zoom());
    EXPECT_GT(fall.centre(), even.centre());
    EXPECT_LE(fall.ScreenX(600.0f + FightCamera::kRoom + 260.0f), kCanvasWidth + 0.01f);
    // Rooms that are no number, or below none, count as the usual room, or none.
    FightCamera odd;
    odd.Snap(400.0f, 600.0f, std::numeric_limits<float>::quiet_NaN(), -50.0f);
    EXPECT_FLOAT_EQ(odd.zoom(), FightCamera::ZoomFor(200.0f, FightCamera::kRoom));
    EXPECT_TRUE(std::isfinite(odd.centre()));
}

TEST(FightCameraTest, ContainMovesAsLittleAsItMustToShowASpan) {
    // The camera near, on the middle of the stage: it shows 800 px of it, 140 .. 940.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float left, right;
        float zoom, centre;  // after
    };
    const float half = 540.0f / FightCamera::kNearest;
    for (const Case& c : {
             Case{300.0f, 700.0f, FightCamera::kNearest, 540.0f},         // on the screen
             Case{100.0f, 700.0f, FightCamera::kNearest, 100.0f + half},  // aside to the left
             Case{300.0f, 990.0f, FightCamera::kNearest, 990.0f - half},  // aside to the right
             Case{0.0f, 900.0f, 1080.0f / 900.0f, 450.0f},                // out, then aside
             Case{-400.0f, 900.0f, 1.0f, 540.0f - FightCamera::kSlack},   // past the slack
             Case{nan, 700.0f, FightCamera::kNearest, 540.0f},
             Case{700.0f, 300.0f, FightCamera::kNearest, 540.0f},
         }) {
        FightCamera camera;
        camera.Snap(465.0f, 615.0f);
        ASSERT_FLOAT_EQ(camera.zoom(), FightCamera::kNearest);
        ASSERT_FLOAT_EQ(camera.centre(), 540.0f);
        camera.Contain(c.left, c.right);
        EXPECT_FLOAT_EQ(camera.zoom(), c.zoom) << c.left << " " << c.right;
        EXPECT_FLOAT_EQ(camera.centre(), c.centre) << c.left << " " << c.right;
        if (std::isfinite(c.left) && c.left >= -FightCamera::kSlack && c.left < c.right) {
            EXPECT_GE(camera.ScreenX(c.left), -0.01f);
            EXPECT_LE(camera.ScreenX(c.right), kCanvasWidth + 0.01f);
        }
    }
}

TEST(FightCameraTest, FartherLayersFollowItLess) {
    FightCamera camera;
    camera.Snap(150.0f, 300.0f);  // both at the left end: it looks there, near
    ASSERT_GT(camera.zoom(), 1.0f);
    ASSERT_LT(camera.centre(), 540.0f);
    // A point of the stage's middle moves right on the screen, the nearer the layer the more,
    // and grows with it; at depth 0 nothing moves.
    EXPECT_FLOAT_EQ(camera.ScreenX(540.0f, 0.0f), 540.0f);
    EXPECT_FLOAT_EQ(camera.Scale(0.0f), 1.0f);
    EXPECT_GT(camera.ScreenX(540.0f, 0.5f), 540.0f);
    EXPECT_GT(camera.ScreenX(540.0f, 1.0f), camera.ScreenX(540.0f, 0.5f));
    EXPECT_FLOAT_EQ(camera.Scale(1.0f), camera.zoom());
    // The floor line stays where it is; what stands on it grows upwards.
    const Rect figure = camera.Place({100.0f, FightCamera::kFloorY - 520.0f, 240.0f, 520.0f});
    EXPECT_FLOAT_EQ(figure.y + figure.height, FightCamera::kFloorY);
    EXPECT_FLOAT_EQ(figure.height, 520.0f * camera.zoom());
    EXPECT_FLOAT_EQ(figure.x, camera.ScreenX(100.0f));
}

}  // namespace
}  // namespace fd

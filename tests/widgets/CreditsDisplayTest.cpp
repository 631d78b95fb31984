/*
 * Tests a display that cycles through credit pages by the real-time clock while a SwipeControl
 * slides and fades them. Build makes a scene with pages of known size, FrameAt pins the clock and
 * the swipe position for one frame, and Pictures reads back what the renderer recorded as page
 * name, y and alpha. Other tests let the swipe control run and follow the clock or a drag, or
 * leave out a page or the control.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "support/RecordingRenderer.h"
#include "widgets/CreditsDisplay.h"
#include "widgets/WidgetsFixture.h"

namespace fd::test {
namespace {

class CreditsDisplayTest : public WidgetsFixture {
  protected:
    CreditsDisplayTest() { engine.SetRenderer(&renderer); }
    // The renderer is a member here and dies before the engine in the base fixture, so it is taken
    // off first.
    ~CreditsDisplayTest() override { engine.SetRenderer(nullptr); }

    using Configure = std::function<void(CreditsDisplay&, SwipeControl*)>;

    // An object "Credits" with a swipe control (unless withSwipe is false) and a display of
    // `pages` pages named "page0".., the second 400 x 300, the others 200 x 100.
    void Build(int pages, const Configure& configure = {}, bool withSwipe = true) {
        // A fresh scene name for each call, since a test may build twice.
        const std::string scene = "credits" + std::to_string(builds_++);
        engine.RegisterScene(scene, [=, this](Engine& e) {
            GameObject& object = e.CreateObject("Credits");
            swipe = withSwipe ? &object.AddBehaviour<SwipeControl>() : nullptr;
            if (swipe != nullptr) swipe->skipAutoSetup = true;
            display = &object.AddBehaviour<CreditsDisplay>();
            for (int i = 0; i < pages; ++i) {
                display->img.push_back(Texture::Solid(i == 1 ? 400 : 200, i == 1 ? 300 : 100,
                                                      Color{}, "page" + std::to_string(i)));
            }
            // Runs after the pages are in place, so a test can change or drop one; the control is
            // null when withSwipe is false.
            if (configure) configure(*display, swipe);
        });
        engine.LoadScene(scene);
    }

    // One frame at `seconds` of real time since the start, the position held at `position`.
    void FrameAt(double seconds, float position) {
        swipe->controlEnabled = false;
        swipe->smoothValue = position;
        // The time is absolute and the clock moves by the difference, so a test must not pass an
        // earlier time than in its last call.
        clock.Advance(seconds - clock.Now());
        engine.Frame();
    }

    struct Drawn {
        std::string page;
        float y;
        float alpha;
        friend bool operator==(const Drawn&, const Drawn&) = default;
        friend void PrintTo(const Drawn& d, std::ostream* os) {
            *os << d.page << " at y " << d.y << " alpha " << d.alpha;
        }
    };
    std::vector<Drawn> Pictures() const {
        std::vector<Drawn> out;
        for (const auto& p : renderer.pictures) {
            out.push_back({p.texture->name(), p.rect.y, p.tint.a});
        }
        return out;
    }

    RecordingRenderer renderer;
    SwipeControl* swipe = nullptr;
    CreditsDisplay* display = nullptr;
    int builds_ = 0;
};

TEST_F(CreditsDisplayTest, SizesTheSwipeControlFromTheSecondPage) {
    Build(5);
    // The 400 x 300 second page centred on the origin: x = -400 / 2 and y = -300 / 2.
    EXPECT_EQ(display->myRect, (Rect{-200, -150, 400, 300}));
    EXPECT_EQ(display->matrixPosition, (Vec3{540, 960, 0}));
    EXPECT_EQ(swipe->partWidth, 400.0f);
    EXPECT_EQ(swipe->partFactor(), 1.0f / 400.0f);  // Setup ran
    EXPECT_EQ(swipe->maxValue, 4);
    EXPECT_EQ(swipe->mouseRect, display->myRect);
    EXPECT_EQ(swipe->leftEdgeRectForClickSwitch, (Rect{-200, -150, 200, 300}));
}

TEST_F(CreditsDisplayTest, KeepsARectAndPositionOfTheScenesOwn) {
    Build(3, [](CreditsDisplay& d, SwipeControl*) {
        d.myRect = {-450, -600, 900, 1200};
        d.matrixPosition = {10, -40, 0};
    });
    EXPECT_EQ(display->myRect, (Rect{-450, -600, 900, 1200}));
    // The scene's own position is added to the screen centre: 540 + 10 and 960 - 40.
    EXPECT_EQ(display->matrixPosition, (Vec3{550, 920, 0}));
    EXPECT_EQ(swipe->partWidth, 400.0f);  // the second page's width all the same
    EXPECT_EQ(swipe->mouseRect, display->myRect);
    EXPECT_EQ(swipe->maxValue, 2);
}

TEST_F(CreditsDisplayTest, CentresOnTheScreenWithTiesToEven) {
    EXPECT_EQ(CreditsDisplay::ScreenCentre(1080, 1920), (Vec2{540, 960}));
    // 1081 / 2 = 540.5 and 1921 / 2 = 960.5 go down to the even 540 and 960; in the next check
    // 541.5 and 961.5 go up to 542 and 962.
    EXPECT_EQ(CreditsDisplay::ScreenCentre(1081, 1921), (Vec2{540, 960}));
    EXPECT_EQ(CreditsDisplay::ScreenCentre(1083, 1923), (Vec2{542, 962}));
}

TEST_F(CreditsDisplayTest, ClockCyclesFiveImagesInFifteenSeconds) {
    // The expected pages follow (t mod 15) / 2.5, rounded with ties to even, minus 1. At 3.75 that
    // is 1.5, rounded to 2, so page 1; at 162.5 the remainder is 12.5, which gives 5 and so page
    // 4. Pages -1 and 5 lie outside the five images, one at each end of the cycle.
    const struct {
        float at;
        int page;
    } points[] = {
        {0.0f, -1},  {1.2f, -1}, {1.25f, -1},  // 0.5 rounds to 0: still -1
        {1.3f, 0},   {3.7f, 0},  {3.75f, 1},   // 1.5 rounds to 2
        {6.25f, 1},  {6.3f, 2},  {8.7f, 2},   {8.75f, 3},  {11.25f, 3}, {11.3f, 4},  {13.7f, 4},
        {13.75f, 5}, {14.9f, 5}, {15.0f, -1}, {16.2f, -1}, {16.3f, 0},  {162.5f, 4},  // ten cycles
                                                                                      // later
    };
    for (const auto& p : points) {
        EXPECT_EQ(CreditsDisplay::ClockPage(p.at, 4), p.page) << p.at;
    }
}

TEST_F(CreditsDisplayTest, TargetPageFollowsTheRealTimeClock) {
    Build(5);
    clock.Advance(7.5);
    engine.time().SetTimeScale(0.0);  // game time stands still; the clock does not
    Step();
    EXPECT_EQ(swipe->currentValue, 2);
}

TEST_F(CreditsDisplayTest, DrawsTheCurrentPageAndItsNeighboursByTheOffset) {
    Build(5);
    // Pages are 300 high and rest at y = -150, so a page's y is -150 + (page - position) * 300: at
    // position 2.25, page 2 is at -225 and page 3 at 75. The clock's page comes first with alpha 1
    // - |page - position|, and its neighbour towards the position gets the rest, here 0.75 and
    // 0.25.
    const struct {
        const char* name;
        double at;
        float position;
        std::vector<Drawn> drawn;
    } cases[] = {
        {"before the first page", 0.5, 0.0f, {}},
        {"first page rising", 2.5, -0.5f, {{"page0", 0, 0.5f}}},
        {"resting", 7.5, 2.0f, {{"page2", -150, 1}}},
        {"half way from page 1", 7.5, 1.5f, {{"page2", 0, 0.5f}, {"page1", -300, 0.5f}}},
        {"a quarter past", 7.5, 2.25f, {{"page2", -225, 0.75f}, {"page3", 75, 0.25f}}},
        // More than a page away: the alpha goes below 0 unchanged.
        {"far behind", 7.5, 0.5f, {{"page2", 300, -0.5f}, {"page1", 0, 1.5f}}},
        {"last page leaving", 14.5, 4.5f, {{"page4", -300, 0.5f}}},
        {"past the last page", 14.5, 4.95f, {}},
    };
    for (const auto& c : cases) {
        FrameAt(c.at, c.position);
        EXPECT_EQ(Pictures(), c.drawn) << c.name;
        EXPECT_EQ(engine.gui().color, (Color{1, 1, 1, 1})) << c.name;
    }
}

TEST_F(CreditsDisplayTest, DrawsUnderItsTransformAndHandsItToTheSwipeControl) {
    Build(3, [](CreditsDisplay& d, SwipeControl*) {
        // With centring off, the position is used as it stands, without the 540 and 960 of the
        // screen centre.
        d.centerMatrixOnScreen = false;
        d.matrixPosition = {300, 700, 0};
        d.matrixAngle = 30.0f;
    });
    FrameAt(2.5, 0.0f);
    const Matrix4x4 expected =
        Matrix4x4::TRS({300, 700, 0}, Quaternion::Euler(0, 0, 30), {1, 1, 1});
    ASSERT_EQ(renderer.pictures.size(), 1u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(renderer.pictures[0].transform.m[i], expected.m[i]);
        EXPECT_EQ(swipe->matrix.m[i], expected.m[i]);
    }
    EXPECT_EQ(display->quat().z, Quaternion::Euler(0, 0, 30).z);
}

TEST_F(CreditsDisplayTest, DragMovesThePagesAndTheyGlideBackToTheClocksPage) {
    Build(5);
    clock.Advance(6.3);
    // Ends at 7.5 s. The clock stays on page 2 until 8.75 s, which leaves room for the drag and
    // the second of gliding back before it moves on.
    Run(1.2);  // page 2, settled
    ASSERT_EQ(swipe->currentValue, 2);
    Press({540, 960});
    MoveTo({340, 960});  // half a page
    EXPECT_NEAR(swipe->smoothValue, 2.5f, 0.02f);
    ASSERT_FALSE(renderer.pictures.empty());
    EXPECT_NEAR(renderer.pictures[0].tint.a, 0.5f, 0.02f);
    ReleaseAt({340, 960});
    Run(1.0);
    EXPECT_EQ(swipe->currentValue, 2);
    EXPECT_NEAR(swipe->smoothValue, 2.0f, 0.02f);
}

TEST_F(CreditsDisplayTest, WithoutTwoPagesOrASwipeControlDrawsNothingAndWarnsOnce) {
    Build(1);
    Run(5.0);
    EXPECT_TRUE(renderer.pictures.empty());
    EXPECT_EQ(swipe->partWidth, 0.0f);  // left alone
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(Log::Contains("needs at least two pages"));

    Log::Clear();
    Build(4, {}, false);
    Run(5.0);
    EXPECT_TRUE(renderer.pictures.empty());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(Log::Contains("no SwipeControl"));
}

TEST_F(CreditsDisplayTest, AMissingPictureIsSkippedAndTheOthersStillFollowTheClock) {
    // Five pages, the second picture unreadable: the pages take the first picture's size.
    Build(5, [](CreditsDisplay& d, SwipeControl*) { d.img[1] = nullptr; });
    EXPECT_EQ(display->myRect, (Rect{-100, -50, 200, 100}));
    EXPECT_EQ(swipe->partWidth, 200.0f);
    // The missing page still counts, so the clock's page numbers and the remaining pictures stay
    // in step.
    EXPECT_EQ(swipe->maxValue, 4);
    EXPECT_TRUE(Log::Contains("the pages take the size of page 1"));
    // Pages are 100 high here and rest at -50. At 5.0 s the clock names page 1, which has no
    // picture; at position 1.5 its neighbour page 2 is still drawn, at -50 + 0.5 * 100 = 0.
    const struct {
        double at;
        float position;
        std::vector<Drawn> drawn;
    } cases[] = {
        {2.5, 0.0f, {{"page0", -50, 1}}},  {5.0, 1.0f, {}},  // page 1 has no picture
        {5.0, 1.5f, {{"page2", 0, 0.5f}}}, {7.5, 2.0f, {{"page2", -50, 1}}},
        {12.5, 4.0f, {{"page4", -50, 1}}},
    };
    for (const auto& c : cases) {
        FrameAt(c.at, c.position);
        EXPECT_EQ(Pictures(), c.drawn) << c.at << " s";
    }
}

TEST_F(CreditsDisplayTest, UsesASwipeControlOnAnotherObject) {
    SwipeControl* other = nullptr;
    Build(
        3,
        [&other](CreditsDisplay& d, SwipeControl*) {
            GameObject& strip = d.engine().CreateObject("Strip");
            other = &strip.AddBehaviour<SwipeControl>();
            // The display's own object has no control, so this reference is what leads it to the
            // one on Strip.
            d.swipeCtrl = BehaviourRef<SwipeControl>(strip.ref(), other);
        },
        false);
    EXPECT_EQ(other->maxValue, 2);
    EXPECT_EQ(other->partWidth, 400.0f);
}

}  // namespace
}  // namespace fd::test

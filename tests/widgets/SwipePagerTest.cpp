#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/GameRegistry.h"
#include "support/TempDir.h"
#include "widgets/SwipePager.h"
#include "widgets/WidgetsRegistration.h"

namespace fd::test {
namespace {

// A gallery that only counts its page changes.
class Gallery : public Behaviour {
  public:
    int page = 0;
    void OnNext() { ++page; }
    void OnPrevious() { --page; }
};

class SwipePagerTest : public FrameworkFixture {
  protected:
    SwipePagerTest() {
        Rebuild({}, [](GameRegistry& registry) {
            RegisterWidgets(registry);
            registry.behaviours()
                .Add<Gallery>("Gallery")
                .Operation("OnNext", &Gallery::OnNext)
                .Operation("OnPrevious", &Gallery::OnPrevious);
        });
    }

    // A gallery of 900 x 600 canvas units centred on the screen, the pager on a child that
    // covers it; returns the error of the file, if any.
    std::string Build(const std::string& pager) {
        std::ofstream(dir.path() + "/g.json")
            << R"({"objects": [{"name": "Cards", "behaviours": [{"type": "Gallery"}],
                   "children": [{"name": "Swipe", "position": [540, 960], "size": [900, 600],
                   "behaviours": [{"type": "SwipeControl", "partWidth": 200,
                                   "clickEdgeToSwitch": false},
                                  )" +
                   pager + "]}]}]}";
        SceneLibrary library(dir.path(), framework->behaviours(), framework.get());
        try {
            library.Build(engine, "g.json");
        } catch (const SceneError& e) {
            return e.what();
        }
        gallery = engine.FindAll("Cards").at(0)->GetBehaviour<Gallery>();
        return {};
    }

    // A finger from x0 to x1 across the middle of the screen (GUI x, y down), in three frames.
    void Swipe(float x0, float x1) {
        auto at = [&](float x, TouchPhase phase) {
            engine.input().SetTouches({Touch{0, {x, 960}, {}, phase}});
            Step();
        };
        at(x0, TouchPhase::Began);
        at((x0 + x1) * 0.5f, TouchPhase::Moved);
        at(x1, TouchPhase::Ended);
        Run(0.5);
    }

    TempDir dir;
    Gallery* gallery = nullptr;
};

constexpr const char* kPager =
    R"({"type": "SwipePager", "onPrevious": "Gallery.OnPrevious", "onNext": "Gallery.OnNext"})";

TEST_F(SwipePagerTest, SwipesRunTheGallerysOperationsOncePerSwipe) {
    ASSERT_EQ(Build(kPager), "");
    Swipe(540, 340);  // to the left: the next card
    EXPECT_EQ(gallery->page, 1);
    Swipe(540, 140);  // a long flick still moves one card
    EXPECT_EQ(gallery->page, 2);
    Swipe(340, 640);
    EXPECT_EQ(gallery->page, 1);
    Swipe(540, 500);   // too short
    Swipe(1000, 600);  // begins outside the gallery
    EXPECT_EQ(gallery->page, 1);
}

TEST_F(SwipePagerTest, CallsAreCheckedAtLoad) {
    EXPECT_EQ(Build(R"({"type": "SwipePager", "onNext": "Gallery.OnNope"})"),
              "g.json:5: SwipePager.onNext: Gallery has no operation OnNope");
    EXPECT_EQ(Build(R"({"type": "SwipePager", "onNext": "OnNext"})"),
              "g.json:5: SwipePager.onNext: expected \"Type.Operation\", got \"OnNext\"");
    EXPECT_EQ(Build(R"({"type": "SwipePager", "onNext": "Nobody.OnNext"})"),
              "g.json:5: SwipePager.onNext: no behaviour is registered as Nobody");
}

}  // namespace
}  // namespace fd::test

/*
 * Loads a small scene from JSON in which a swipe control, a pager and a gallery slide sit on one
 * object, and checks the horizontal draw offset they give a gallery of three cards. Touches go
 * through the engine to the swipe control, the pager calls the operations of Cards, and the offset
 * is read back from the gallery's transform. The first test follows one finger drag to its
 * release; the second turns pages without touch input.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/GameRegistry.h"
#include "support/TempDir.h"
#include "widgets/GallerySlide.h"
#include "widgets/WidgetsRegistration.h"

namespace fd::test {
namespace {

// The screen: three cards on its first child, one of them shown; the pager turns them.
class Cards : public Behaviour {
  public:
    int page = 0;
    void OnNext() { Show(page + 1); }
    // Two forward is one back among three cards, and the sum stays non-negative for the remainder
    // in Show: from page 0, 2 % 3 gives 2.
    void OnPrevious() { Show(page + 2); }
    void Show(int p) {
        page = p % 3;
        // The gallery has to stay the first child of Screen in the JSON below.
        const auto& cards = gameObject().children().at(0)->children();
        for (std::size_t i = 0; i < cards.size(); ++i) {
            cards[i]->SetActive(static_cast<int>(i) == page);
        }
    }
};

class GallerySlideTest : public FrameworkFixture {
  protected:
    GallerySlideTest() {
        // Cards is registered before the scene is built, because the pager's "Cards.OnNext" is
        // looked up while loading.
        Rebuild({}, [](GameRegistry& registry) {
            RegisterWidgets(registry);
            registry.behaviours()
                .Add<Cards>("Cards")
                .Operation("OnNext", &Cards::OnNext)
                .Operation("OnPrevious", &Cards::OnPrevious);
        });
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the library reads it.
        std::ofstream(dir.path() + "/g.json") << R"({"objects": [{"name": "Screen",
            "behaviours": [{"type": "Cards"}], "children": [
            {"name": "Cards", "position": [540, 960], "size": [400, 500],
             "children": [{"name": "c0", "size": [400, 500], "behaviours": [{"type": "Image"}]},
                          {"name": "c1", "size": [400, 500], "behaviours": [{"type": "Image"}],
                           "shown": false},
                          {"name": "c2", "size": [400, 500], "behaviours": [{"type": "Image"}],
                           "shown": false}]},
            {"name": "Swipe", "position": [540, 960], "size": [900, 600],
             "behaviours": [{"type": "SwipeControl", "partWidth": 200, "clickEdgeToSwitch": false},
                            {"type": "SwipePager", "onPrevious": "Cards.OnPrevious",
                             "onNext": "Cards.OnNext"},
                            {"type": "GallerySlide", "gallery": "Cards"}]}]}]})";
        SceneLibrary library(dir.path(), framework->behaviours(), framework.get());
        library.Build(engine, "g.json");
        // "Cards" names both this object and the behaviour type, which sits on its parent Screen.
        gallery = engine.FindAll("Cards").at(0);
        cards = engine.FindAll("Screen").at(0)->GetBehaviour<Cards>();
        // The swipe control sets itself up only after a delay, so touches have to wait for it.
        Run(0.5);
    }
    float Offset() const { return gallery->transform.drawOffset.x; }
    void Finger(float x, TouchPhase phase) {
        engine.input().SetTouches({Touch{0, {x, 960}, {}, phase}});
        Step();
    }

    TempDir dir;
    GameObject* gallery = nullptr;
    Cards* cards = nullptr;
};

TEST_F(GallerySlideTest, TheCardFollowsTheFingerAndTheNextOneEasesInFromTheRight) {
    const Vec3 at = gallery->transform.position;
    Finger(540, TouchPhase::Began);
    Finger(490, TouchPhase::Moved);
    Finger(440, TouchPhase::Moved);
    EXPECT_NEAR(Offset(), -100.0f, 1.0f);
    EXPECT_EQ(cards->page, 0);  // held: nothing pages yet
    Finger(340, TouchPhase::Moved);
    EXPECT_NEAR(Offset(), -200.0f, 1.0f);
    Finger(340, TouchPhase::Ended);
    // Paged as the pager decides; the new card is drawn to the right, where it lay in the
    // strip (one gallery width after the old one, now 200 to the left), and comes to the middle.
    EXPECT_EQ(cards->page, 1);
    const float first = Offset();
    EXPECT_GT(first, 150.0f);  // its first frame of easing in
    // The gallery is 400 wide and was dragged 200 to the left, so the new card starts at 400 - 200
    // = 200.
    EXPECT_LE(first, 200.0f);
    Run(0.1);
    EXPECT_LT(Offset(), first);
    EXPECT_GT(Offset(), 0.0f);
    Run(1.5);
    EXPECT_NEAR(Offset(), 0.0f, 1.0f);
    // Drawing only: the objects stay where they are.
    EXPECT_EQ(gallery->transform.position.x, at.x);
    // The centre at 540 less half the width of 400.
    EXPECT_EQ(gallery->children()[1]->WorldRect().x, 340.0f);
}

TEST_F(GallerySlideTest, APageTurnedByAButtonSlidesInFromItsSide) {
    const struct {
        int to;
        bool fromTheRight;
    } turns[] = {{1, true}, {0, false}, {2, false}, {0, true}};  // 2 -> 0 wraps to the next
    for (const auto& turn : turns) {
        // This bypasses the pager: only the active card and the page number change.
        cards->Show(turn.to);
        Step();
        EXPECT_EQ(Offset() > 0.0f, turn.fromTheRight) << "to " << turn.to;
        EXPECT_GT(std::fabs(Offset()), 50.0f);
        // Running just past the easing brings the offset to exactly 0, so the next turn starts
        // from rest.
        Run(GallerySlide::kEaseSeconds + 0.05);
        EXPECT_EQ(Offset(), 0.0f);
    }
}

}  // namespace
}  // namespace fd::test

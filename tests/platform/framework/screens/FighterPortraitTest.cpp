#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/framework/FighterArt.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/screens/FighterPortrait.h"
#include "support/EngineFixture.h"
#include "support/RecordingRenderer.h"

namespace fd::test {
namespace {

class FighterPortraitTest : public EngineFixture {
  protected:
    FighterPortraitTest() {
        fighter.figure = std::make_shared<FighterLook>();
        portrait.backdrop = false;
        portrait.Show(&fighter);
    }
    FighterDefinition fighter;
    FighterPortrait& portrait = engine.CreateObject("portrait").AddBehaviour<FighterPortrait>();
    RecordingRenderer renderer;
};

TEST_F(FighterPortraitTest, ASquarePortraitSitsInTheMiddleOfItsRectangle) {
    portrait.Draw(renderer, {0, 0, 330, 124});
    ASSERT_EQ(renderer.pictures.size(), 1U);
    EXPECT_EQ(renderer.pictures[0].texture, FighterArt::For(fighter.figure)->Portrait().get());
    EXPECT_FLOAT_EQ(renderer.pictures[0].rect.x, 103.0f);
    EXPECT_FLOAT_EQ(renderer.pictures[0].rect.width, 124.0f);
}

// A card's wide, low rectangle: the portrait larger, cut to the rectangle, painted at the size
// it is drawn and only again when the size or the fighter changes.
TEST_F(FighterPortraitTest, AZoomedPortraitIsCutToItsRectangleAndPaintedOnce) {
    portrait.zoom = 1.7f;
    portrait.Draw(renderer, {10, 20, 330, 124});
    ASSERT_EQ(renderer.pictures.size(), 1U);
    const Texture* cut = renderer.pictures[0].texture;
    EXPECT_EQ(cut->width(), 330);
    EXPECT_EQ(cut->height(), 124);
    EXPECT_FLOAT_EQ(renderer.pictures[0].rect.x, 10.0f);
    EXPECT_FLOAT_EQ(renderer.pictures[0].rect.height, 124.0f);
    renderer.Clear();
    portrait.Draw(renderer, {10, 20, 330, 124});
    EXPECT_EQ(renderer.pictures[0].texture, cut);
    renderer.Clear();
    portrait.Draw(renderer, {10, 20, 200, 100});
    EXPECT_EQ(renderer.pictures[0].texture->width(), 200);
    // Rectangles that cannot be painted draw nothing; a zoom that is not finite is 1.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    renderer.Clear();
    portrait.Draw(renderer, {0, 0, nan, 100});
    portrait.Draw(renderer, {0, 0, 100, 0});
    EXPECT_TRUE(renderer.pictures.empty());
    portrait.zoom = nan;
    portrait.Draw(renderer, {0, 0, 330, 124});
    ASSERT_EQ(renderer.pictures.size(), 1U);
    EXPECT_EQ(renderer.pictures[0].texture, FighterArt::For(fighter.figure)->Portrait().get());
}

}  // namespace
}  // namespace fd::test

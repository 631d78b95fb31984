/*
 * Checks the fighter card twice: built directly, by reading the text of its labels, and as placed
 * by the stage selection screen, by looking the cards up by path.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "platform/framework/screens/FighterCardView.h"

namespace fd {
namespace {

using FighterCardViewTest = test::FrameworkFixture;

TEST_F(FighterCardViewTest, CardShowsTheFightersFiguresUnderItsName) {
    auto roster = UseFighters(3);
    roster[1]->currentLevel = 4;
    roster[1]->fuseLevel = 2;
    roster[1]->lifePoints = 1234;
    GameObject& parent = engine.CreateObject("parent");
    GameObject& card = FighterCardView::Add(parent, *roster[1], {0.0f, 0.0f});
    EXPECT_EQ(card.name(), "F1");
    auto text = [&](const char* name) { return card.FindChild(name)->GetBehaviour<Label>()->text; };
    EXPECT_EQ(text("cardLevel"), "Level 4");
    // The fuse level is shown as a Roman numeral, unlike the plain number of the level.
    EXPECT_EQ(text("cardFuse"), "Fuse II");
    EXPECT_EQ(text("cardLife"), "Life 1234");
    EXPECT_EQ(text("cardAttack"), "Attack 10");
}

TEST_F(FighterCardViewTest, FrameworkCardsShowWhereTheGameAddsNone) {
    auto roster = UseFighters(3);
    // The players get different fighters, so a card under the wrong player would not be found.
    f().SetPlayerCharacter(1, roster[0]);
    f().SetPlayerCharacter(2, roster[2]);
    Show(f().screens.stageSelection);
    EXPECT_NE(Find("player1Cards/F0"), nullptr);
    EXPECT_NE(Find("player2Cards/F2"), nullptr);
}

}  // namespace
}  // namespace fd

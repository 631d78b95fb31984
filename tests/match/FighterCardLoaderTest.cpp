/*
 * Checks that showing the stage selection or the battle loading screen leaves one fighter card
 * shown per player, and that a missing player 2 leaves that player's cards as they are. Fighters
 * go into the rosters before the screen is shown, and the result is read back as the names of the
 * active children.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/FighterCardLoader.h"
#include "match/MatchFixture.h"

namespace fd {
namespace {

using Names = std::vector<std::string>;

class CardLoaderTest : public test::MatchFixture {};

TEST_F(CardLoaderTest, BothScreensShowEachPlayersFighterCard) {
    for (const std::string& screen : {f().screenFlow().NameOf(ScreenRole::StageSelection),
                                      f().screenFlow().NameOf(ScreenRole::LoadingBattle)}) {
        f().gameMode = GameMode::VersusMode;
        f().rosters().SetPlayerCharacter(1, &fighter("Vodidav"));
        f().rosters().SetPlayerCharacter(2, &fighter("Raina"));
        Show(screen);
        EXPECT_EQ(ShownCards("player1Cards"), Names{"Vodidav"}) << screen;
        EXPECT_EQ(ShownCards("player2Cards"), Names{"Raina"}) << screen;
        EXPECT_EQ(Find("player1Cards")->children().size(), 10U);
    }
}

TEST_F(CardLoaderTest, WithoutPlayerTwoItsCardsStayAsTheyWere) {
    f().rosters().SetPlayerCharacter(1, &fighter("Tania"));
    f().rosters().SetPlayerCharacter(2, nullptr);
    Show(f().screenFlow().NameOf(ScreenRole::StageSelection));
    EXPECT_EQ(ShownCards("player1Cards"), Names{"Tania"});
    EXPECT_TRUE(ShownCards("player2Cards").empty());
    auto* loader = Find(f().screenFlow().NameOf(ScreenRole::StageSelection))
                       ->GetBehaviour<FighterCardLoader>();
    ASSERT_NE(loader, nullptr);
    // Entry 4 is the "Shakti" card. It is switched on by hand so that the reload has something to
    // disturb: player 2 is still null, so "Shakti" must remain shown.
    loader->player2Cards[4].Get()->SetActive(true);
    f().rosters().SetPlayerCharacter(1, &fighter("Imani"));
    loader->LoadPlayerCards();
    EXPECT_EQ(ShownCards("player1Cards"), Names{"Imani"});
    EXPECT_EQ(ShownCards("player2Cards"), Names{"Shakti"});
}

}  // namespace
}  // namespace fd

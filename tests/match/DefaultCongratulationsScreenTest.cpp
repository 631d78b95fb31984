/*
 * Checks what the congratulations screen shows and pays after a story fight. ShowCongratulations
 * picks the fighter and brings the screen up; a test that needs a known wallet or fighter sets it
 * before that call. Running time in pieces then places the checks just before and just after each
 * deadline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/DefaultCongratulationsScreen.h"
#include "match/MatchFixture.h"

namespace fd {
namespace {

class CongratulationsTest : public test::MatchFixture {
  protected:
    // A failed ASSERT here returns only from this helper, so the calling test still goes on.
    void ShowCongratulations(const std::string& name) {
        f().gameMode = GameMode::StoryMode;
        f().rosters().SetPlayerCharacter(1, &fighter(name));
        Show(f().screenFlow().NameOf(ScreenRole::Congratulations));
        ASSERT_NE(dynamic_cast<DefaultCongratulationsScreen*>(f().screenFlow().currentScreen()),
                  nullptr);
    }
};

TEST_F(CongratulationsTest, FiveEnergyOneSecondLaterSavedAtOnce) {
    StoreWallet(300, 12);
    ShowCongratulations("Shakti");
    EXPECT_EQ(Text("energy"), "12");
    EXPECT_EQ(Text("coin"), "300");
    // 0.95 s is just short of the one-second mark and the next 0.1 s crosses it: 12 + 5 = 17.
    Run(0.95);
    EXPECT_EQ(SavedWallet().energy, 12);
    Run(0.1);
    EXPECT_EQ(Text("energy"), "17");
    EXPECT_EQ(SavedWallet(), (GameCurrency{300, 17}));
    EXPECT_EQ(Text("rewardText"), "+5 energy");
}

TEST_F(CongratulationsTest, ShowsTheCardAndTheStoryEntrysExperienceWithoutChangingIt) {
    FighterDefinition& shakti = fighter("Shakti");
    shakti.currentXP = 50.0f;
    shakti.XPForNextLevel = 200.0f;
    shakti.currentLevel = 3;
    // With the file gone first, RosterSaved() can only report a save made by this screen.
    RemoveRosterFile();
    ShowCongratulations("Shakti");
    EXPECT_EQ(ShownCards("player1Cards"), std::vector<std::string>{"Shakti"});
    // 50 of 200 experience fills a quarter of the bar.
    EXPECT_FLOAT_EQ(Widget<Slider>("xpSlider")->value(), 0.25f);
    EXPECT_EQ(Text("level"), "3");
    Run(1.5);
    EXPECT_FLOAT_EQ(shakti.currentXP, 50.0f);
    EXPECT_FALSE(RosterSaved());
}

TEST_F(CongratulationsTest, TakenDownWithinTheFirstSecondItPaysNothing) {
    StoreWallet(0, 12);
    ShowCongratulations("Shakti");
    Run(0.6);
    f().screenFlow().Show(ScreenRole::MainMenu);
    // Runs to 1.6 s, past the moment the reward was due.
    Run(1.0);
    EXPECT_EQ(SavedWallet().energy, 12);
    EXPECT_EQ(gm().GetEnergy(), 12);
}

TEST_F(CongratulationsTest, TheMainMenuButtonChangesScreenThreeSecondsLater) {
    ShowCongratulations("Shakti");
    Tap("GoToMainMenu");
    Run(2.9);
    EXPECT_EQ(f().screenFlow().currentScreenName(),
              f().screenFlow().NameOf(ScreenRole::Congratulations));
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::MainMenu), 0.2));
}

}  // namespace
}  // namespace fd

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/framework/Framework.h"
#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/FrameworkScreen.h"

namespace fd {
namespace {

using test::FrameworkFixture;

// A screen that writes its framework calls into the fixture's journal.
class JournalScreen : public StoryScreen {
  public:
    JournalScreen(std::vector<std::string>& journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}
    void OnShow() override { journal_.push_back(tag_ + ":OnShow"); }
    void OnHide() override { journal_.push_back(tag_ + ":OnHide"); }
    void OnOptionSelected(int player, int option) override {
        journal_.push_back(tag_ + ":option " + std::to_string(player) + "/" +
                           std::to_string(option));
    }
    Routine Later(double seconds) {
        co_await WaitForSeconds(seconds);
        journal_.push_back(tag_ + ":routine");
    }
    std::vector<std::string>& journal_;
    std::string tag_;
};

class FrameworkTest : public FrameworkFixture {
  protected:
    FrameworkTest() {
        for (const char* name : {"A", "B", "C"}) {
            f().RegisterScreen(name, [this, name](Engine& e) {
                e.CreateObject(name).AddBehaviour<JournalScreen>(journal, name);
            });
        }
    }
    JournalScreen* Shown() { return dynamic_cast<JournalScreen*>(f().currentScreen()); }
};

TEST_F(FrameworkTest, DelayedActionRunsAtItsTimeAndNotBefore) {
    int runs = 0;
    f().DelayLocalAction([&] { ++runs; }, 1.0);
    Run(0.95);
    EXPECT_EQ(runs, 0);
    Run(0.05);
    EXPECT_EQ(runs, 1);
    Run(1.0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(f().pendingDelayedActions(), 0U);
}

TEST_F(FrameworkTest, DelayedActionOutlivesTheScreenThatScheduledIt) {
    Show("A");
    JournalScreen* a = Shown();
    ASSERT_NE(a, nullptr);
    // The screen's part is guarded by the screen's object; the framework part is not.
    f().DelaySynchronizedAction([a] { a->journal_.push_back("screen part"); }, 1.0, a->objectRef());
    f().DelaySynchronizedAction(
        [this] {
            journal.push_back("framework part");
            f().ShowScreen("C");
        },
        1.0);
    Show("B");
    ASSERT_EQ(f().currentScreenName(), "B");
    Run(1.0);
    Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "screen part"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "framework part"), 1);
    EXPECT_EQ(f().currentScreenName(), "C");
}

TEST_F(FrameworkTest, RoutineOfATakenDownScreenNeverRunsAgain) {
    Show("A");
    Shown()->StartRoutine(Shown()->Later(1.0));
    Step(0.5);
    Show("B");
    journal.clear();
    Run(2.0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(FrameworkTest, OptionSelectionsReachTheShownScreen) {
    Show("A");
    journal.clear();
    f().GetInputController(2).RequestOptionSelection(3);
    f().GetInputController(1).RequestOptionSelection(0);
    EXPECT_TRUE(journal.empty());  // delivered in the frame, not at the request
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"A:option 2/3", "A:option 1/0"}));
}

TEST_F(FrameworkTest, ScreenChangesAreQueuedAndAppliedOnePerFrameInOrder) {
    f().ShowScreen("A");
    f().ShowScreen("B");
    f().ShowScreen("C");
    EXPECT_EQ(f().currentScreenName(), "");
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(f().currentScreenName(), "A");
    Step();
    EXPECT_EQ(f().currentScreenName(), "B");
    Step();
    EXPECT_EQ(f().currentScreenName(), "C");
    EXPECT_EQ(journal, (std::vector<std::string>{"A:OnShow", "A:OnHide", "B:OnShow", "B:OnHide",
                                                 "C:OnShow"}));
    EXPECT_FALSE(f().screenChangePending());
    EXPECT_EQ(engine.FindAll("A").size(), 0U);
}

TEST_F(FrameworkTest, ShowingAnUnknownScreenIsRefusedWithAnError) {
    f().ShowScreen("Nowhere");
    EXPECT_FALSE(f().screenChangePending());
    EXPECT_TRUE(Log::Contains("Nowhere"));
}

TEST_F(FrameworkTest, StoryScreenWithoutAnActionDoesNothing) {
    Show("A");
    ASSERT_FALSE(Shown()->HasNextScreenAction());
    Shown()->GoToNextScreen();
    Step();
    EXPECT_EQ(f().currentScreenName(), "A");
    EXPECT_FALSE(f().screenChangePending());
}

TEST_F(FrameworkTest, StoryScreenRunsTheActionItWasShownWith) {
    f().ShowScreen("A", [this] { f().ShowScreen("C"); });
    Step();
    ASSERT_TRUE(Shown()->HasNextScreenAction());
    Shown()->GoToNextScreen();
    Step();
    EXPECT_EQ(f().currentScreenName(), "C");
}

// The whole story through the framework's screens and the stand-ins.
class StoryFlowTest : public FrameworkFixture {
  protected:
    // From the story loading screen of the current fight to the fight screen.
    void ToTheFight() {
        ASSERT_TRUE(Await(f().screens.storyModeLoading));
        Tap("OnNext");
        ASSERT_TRUE(Await(f().screens.loadingBattle));
        Tap("OnContinue");
        ASSERT_TRUE(Await(f().screens.fight));
    }
};

TEST_F(StoryFlowTest, ThreeOpponentsWinsVictoriesAndCongratulations) {
    const auto roster = UseFighters(5);
    f().SetPlayerCharacter(1, roster[1]);
    f().StartStoryMode();
    EXPECT_EQ(f().gameMode, GameMode::StoryMode);
    EXPECT_EQ(f().storyOpponents(),
              (std::vector<FighterDefinition*>{roster[0], roster[2], roster[3]}));
    ASSERT_TRUE(Await(f().screens.storyModeOpening));
    Tap("OnContinue");
    for (std::size_t fight = 0; fight < 3; ++fight) {
        ToTheFight();
        EXPECT_EQ(f().GetPlayerCharacter(2), f().storyOpponents()[fight]);
        EXPECT_TRUE(f().fightRunning());
        f().EndFight(1, 40.0f);
        EXPECT_FALSE(f().fightRunning());
        EXPECT_FLOAT_EQ(f().GetCurrentLifePoints(1), 40.0f);
        ASSERT_TRUE(Await(f().screens.victory)) << "fight " << fight;
        Tap("OnNext");
    }
    ASSERT_TRUE(Await(f().screens.congratulations));
    Tap("OnNext");
    ASSERT_TRUE(Await(f().screens.mainMenu));
    EXPECT_EQ(f().gameMode, GameMode::None);
}

TEST_F(StoryFlowTest, ALossShowsGameOverAndRetryFightsTheSameOpponent) {
    const auto roster = UseFighters(4);
    f().SetPlayerCharacter(1, roster[0]);
    f().StartStoryMode();
    ASSERT_TRUE(Await(f().screens.storyModeOpening));
    Tap("OnContinue");
    ToTheFight();
    f().EndFight(1, 10.0f);
    ASSERT_TRUE(Await(f().screens.victory));
    Tap("OnNext");
    ToTheFight();
    ASSERT_EQ(f().GetPlayerCharacter(2), roster[2]);
    f().EndFight(2, 0.0f);
    ASSERT_TRUE(Await(f().screens.gameOver));
    Tap("OnRetry");
    ToTheFight();
    EXPECT_EQ(f().GetPlayerCharacter(2), roster[2]);
    EXPECT_EQ(f().storyStage(), 1);
}

TEST_F(StoryFlowTest, AStoryEnteredThroughTheOpeningHasItsOpponents) {
    const auto roster = UseFighters(3);
    f().SetPlayerCharacter(1, roster[2]);
    Show(f().screens.storyModeOpening);
    EXPECT_EQ(f().gameMode, GameMode::StoryMode);
    EXPECT_EQ(f().storyOpponents(), (std::vector<FighterDefinition*>{roster[0], roster[1]}));
    EXPECT_EQ(Widget<Label>("storyOpponents")->text, "Rivals: F0, F1");
}

TEST_F(StoryFlowTest, EndFightRefusesAWinnerOtherThanOneOrTwo) {
    UseFighters(2);
    f().SetPlayerCharacter(1, f().GetStoryModeRoster()[0]);
    f().SetPlayerCharacter(2, f().GetStoryModeRoster()[1]);
    f().StartFight();
    ASSERT_TRUE(Await(f().screens.fight));
    f().EndFight(3, 10.0f);
    EXPECT_TRUE(f().fightRunning());
    EXPECT_FALSE(f().screenChangePending());
    EXPECT_TRUE(Log::Contains("EndFight"));
    f().EndFight(1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(f().fightRunning());
    EXPECT_EQ(f().GetCurrentLifePoints(1), 0.0f);
}

}  // namespace
}  // namespace fd

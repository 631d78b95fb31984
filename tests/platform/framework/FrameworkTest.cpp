/*
 * Tests when things happen in the framework: delayed actions, routines, input, queued screen
 * changes and the course of a story. FrameworkTest registers three journal screens, and the order
 * of the journal's entries shows which calls reached which screen. StoryFlowTest plays the story
 * through the real screens, ending fights through the session instead of fighting them. Requests
 * take effect in a later frame, so the tests have to step or await before they look at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "platform/framework/Framework.h"
#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/FrameworkScreen.h"
#include "platform/framework/screens/FighterPortrait.h"
#include "platform/framework/screens/StageBackdrop.h"
#include "platform/framework/screens/StoryModeOpeningScreen.h"

namespace fd {
namespace {

using test::FrameworkFixture;

// A screen that writes its framework calls into the fixture's journal.
class JournalScreen : public StoryScreen {
  public:
    // The journal is held by reference because its entries must outlast the screen: the tests read
    // them after the screen has been taken down.
    JournalScreen(Framework& framework, std::vector<std::string>& journal, std::string tag)
        : StoryScreen(framework), journal_(journal), tag_(std::move(tag)) {}
    void OnShow() override { journal_.push_back(tag_ + ":OnShow"); }
    void OnHide() override { journal_.push_back(tag_ + ":OnHide"); }
    void OnOptionSelected(int player, int option) override {
        journal_.push_back(tag_ + ":option " + std::to_string(player) + "/" +
                           std::to_string(option));
    }
    // The entry is written only after the wait, so its absence shows that the routine was never
    // resumed.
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
        // The name is captured by value. It points to a string literal, so it is still good when
        // the builder runs after the loop has ended.
        for (const char* name : {"A", "B", "C"}) {
            f().screenFlow().RegisterScreen(name, [this, name](Engine& e) {
                e.CreateObject(name).AddBehaviour<JournalScreen>(f(), journal, name);
            });
        }
    }
    // Null when no screen is shown or when the shown one is not a journal screen.
    JournalScreen* Shown() {
        return dynamic_cast<JournalScreen*>(f().screenFlow().currentScreen());
    }
};

TEST_F(FrameworkTest, DelayedActionRunsAtItsTimeAndNotBefore) {
    int runs = 0;
    f().delayedActions().DelayLocalAction([&] { ++runs; }, 1.0);
    // 0.95 s and then 0.05 s add up to the full second, so the action may run only in the second
    // part. The further second shows that it runs once and is not repeated.
    Run(0.95);
    EXPECT_EQ(runs, 0);
    Run(0.05);
    EXPECT_EQ(runs, 1);
    Run(1.0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(f().delayedActions().pending(), 0U);
}

TEST_F(FrameworkTest, DelayedActionOutlivesTheScreenThatScheduledIt) {
    Show("A");
    // The first action below captures this raw pointer, so it is scheduled with the screen's
    // object as its guard. Once B has replaced A the action is dropped; without the guard it would
    // write through a destroyed screen.
    JournalScreen* a = Shown();
    ASSERT_NE(a, nullptr);
    // The screen's part is guarded by the screen's object; the framework part is not.
    f().delayedActions().DelaySynchronizedAction([a] { a->journal_.push_back("screen part"); }, 1.0,
                                                 a->objectRef());
    // This one captures only the fixture and has no guard, so it still runs after screen A is
    // gone.
    f().delayedActions().DelaySynchronizedAction(
        [this] {
            journal.push_back("framework part");
            f().screenFlow().ShowScreen("C");
        },
        1.0);
    Show("B");
    ASSERT_EQ(f().screenFlow().currentScreenName(), "B");
    Run(1.0);
    // The action merely queues the change to C; this extra frame makes sure that it has been
    // applied.
    Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "screen part"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "framework part"), 1);
    EXPECT_EQ(f().screenFlow().currentScreenName(), "C");
}

TEST_F(FrameworkTest, RoutineOfATakenDownScreenNeverRunsAgain) {
    Show("A");
    Shown()->StartRoutine(Shown()->Later(1.0));
    // Half of the routine's second passes first, so it is suspended in the middle of its wait when
    // its screen is taken down.
    Step(0.5);
    Show("B");
    // Drops the show and hide entries, so that anything written from here on could only come from
    // the routine.
    journal.clear();
    Run(2.0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(FrameworkTest, OptionSelectionsReachTheShownScreen) {
    Show("A");
    journal.clear();
    // Player 2 asks before player 1, so the expected journal shows that selections arrive in the
    // order of the requests and not by player number.
    f().GetInputController(2).RequestOptionSelection(3);
    f().GetInputController(1).RequestOptionSelection(0);
    EXPECT_TRUE(journal.empty());  // delivered in the frame, not at the request
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"A:option 2/3", "A:option 1/0"}));
}

TEST_F(FrameworkTest, ScreenChangesAreQueuedAndAppliedOnePerFrameInOrder) {
    f().screenFlow().ShowScreen("A");
    f().screenFlow().ShowScreen("B");
    f().screenFlow().ShowScreen("C");
    EXPECT_EQ(f().screenFlow().currentScreenName(), "");
    EXPECT_TRUE(journal.empty());
    // Each frame takes one change from the queue, so even A, which is replaced at once, is really
    // shown and hidden again.
    Step();
    EXPECT_EQ(f().screenFlow().currentScreenName(), "A");
    Step();
    EXPECT_EQ(f().screenFlow().currentScreenName(), "B");
    Step();
    EXPECT_EQ(f().screenFlow().currentScreenName(), "C");
    // The old screen is hidden before the new one is shown, and no screen in the queue is skipped.
    EXPECT_EQ(journal, (std::vector<std::string>{"A:OnShow", "A:OnHide", "B:OnShow", "B:OnHide",
                                                 "C:OnShow"}));
    EXPECT_FALSE(f().screenFlow().screenChangePending());
    // A screen that has been left is removed from the scene, not just hidden.
    EXPECT_EQ(engine.FindAll("A").size(), 0U);
}

TEST_F(FrameworkTest, ShowingAnUnknownScreenIsRefusedWithAnError) {
    // The name is checked at the request, so nothing is queued and no frame is needed to see the
    // refusal.
    f().screenFlow().ShowScreen("Nowhere");
    EXPECT_FALSE(f().screenFlow().screenChangePending());
    EXPECT_TRUE(Log::Contains("Nowhere"));
}

TEST_F(FrameworkTest, StoryScreenWithoutAnActionDoesNothing) {
    Show("A");
    ASSERT_FALSE(Shown()->HasNextScreenAction());
    // A was shown by name alone and so has no action to run; the call must neither fail nor queue
    // a change.
    Shown()->GoToNextScreen();
    Step();
    EXPECT_EQ(f().screenFlow().currentScreenName(), "A");
    EXPECT_FALSE(f().screenFlow().screenChangePending());
}

TEST_F(FrameworkTest, StoryScreenRunsTheActionItWasShownWith) {
    // The action is handed over with the request and is kept until GoToNextScreen runs it; showing
    // A does not set it off.
    f().screenFlow().ShowScreen("A", [this] { f().screenFlow().ShowScreen("C"); });
    Step();
    ASSERT_TRUE(Shown()->HasNextScreenAction());
    Shown()->GoToNextScreen();
    Step();
    EXPECT_EQ(f().screenFlow().currentScreenName(), "C");
}

// The whole story through the framework's screens and the stand-ins.
class StoryFlowTest : public FrameworkFixture {
  protected:
    // From the story loading screen of the current fight to the fight screen.
    void ToTheFight() {
        // Taps through both loading screens in turn, so the caller must already have set a change
        // to the story loading screen going. The battle screen's button is used so as not to wait
        // for its delay.
        ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::StoryModeLoading)));
        Tap("OnNext");
        ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::LoadingBattle)));
        Tap("OnContinue");
        ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::Fight)));
    }
};

TEST_F(StoryFlowTest, ThreeOpponentsWinsVictoriesAndCongratulations) {
    const auto roster = UseFighters(5);
    f().rosters().SetPlayerCharacter(1, roster[1]);
    // The story goes round the stages the game has.
    f().SetStages(Stages({{"A", {}, ""}, {"B", {}, ""}}));
    f().story().Start();
    EXPECT_EQ(f().gameMode, GameMode::StoryMode);
    // The opponents are the first three fighters in roster order without the player's own: with
    // roster[1] playing they are 0, 2 and 3, and roster[4] is never met.
    EXPECT_EQ(f().story().opponents(),
              (std::vector<FighterDefinition*>{roster[0], roster[2], roster[3]}));
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::StoryModeOpening)));
    Tap("OnContinue");
    for (std::size_t fight = 0; fight < 3; ++fight) {
        ToTheFight();
        EXPECT_EQ(f().rosters().GetPlayerCharacter(2), f().story().opponents()[fight]);
        // Two stages for three fights, so the numbers go 1, 2, 1.
        EXPECT_EQ(f().selectedStage, static_cast<int>(fight % 2) + 1);
        EXPECT_TRUE(f().fightSession().running());
        // Ends the fight with player 1 as winner and 40 life points left; the rosters must then
        // report those points for player 1.
        f().fightSession().End(1, 40.0f);
        EXPECT_FALSE(f().fightSession().running());
        EXPECT_FLOAT_EQ(f().rosters().GetCurrentLifePoints(1), 40.0f);
        ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::Victory))) << "fight " << fight;
        Tap("OnNext");
    }
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::Congratulations)));
    Tap("OnNext");
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::MainMenu)));
    EXPECT_EQ(f().gameMode, GameMode::None);
}

TEST_F(StoryFlowTest, ALossShowsGameOverAndRetryFightsTheSameOpponent) {
    const auto roster = UseFighters(4);
    f().rosters().SetPlayerCharacter(1, roster[0]);
    f().story().Start();
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::StoryModeOpening)));
    Tap("OnContinue");
    ToTheFight();
    // The first fight is won so that the loss falls on the second opponent. Retrying can then be
    // told apart from starting the story over.
    f().fightSession().End(1, 10.0f);
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::Victory)));
    Tap("OnNext");
    ToTheFight();
    ASSERT_EQ(f().rosters().GetPlayerCharacter(2), roster[2]);
    // Clears what was recorded so far, so only sounds and music from the loss onwards are looked
    // at.
    audio.Clear();
    f().fightSession().End(2, 0.0f);
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::GameOver)));
    // The fight's loop stops and the loss plays its own sound.
    bool stopped = false;
    bool lost = false;
    // The loop only gathers whether both events occurred; it does not ask in which order.
    for (const auto& e : audio.events()) {
        using Kind = RecordingAudioDevice::Event::Kind;
        stopped = stopped || (e.kind == Kind::Music && e.clip.empty());
        lost = lost || (e.kind == Kind::Sound && e.clip == "game_over");
    }
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(lost);
    Tap("OnRetry");
    ToTheFight();
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), roster[2]);
    // The story counts its fights from 0, so 1 is the second fight, the same one as before the
    // loss.
    EXPECT_EQ(f().story().stage(), 1);
}

TEST_F(StoryFlowTest, AStoryLeftBetweenFightsResumesAtTheNextOpponent) {
    const auto roster = UseFighters(5);
    f().rosters().SetPlayerCharacter(1, roster[0]);
    f().story().Start();
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::StoryModeOpening)));
    EXPECT_EQ(Widget<Label>("storyProgress")->text, "Fight 1 of 3");
    Tap("OnContinue");
    ToTheFight();
    f().fightSession().End(1, 10.0f);
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::Victory)));
    // Off to the store to spend the gold, then story mode again: the second opponent.
    Show(f().screenFlow().NameOf(ScreenRole::Store));
    // OnNext was never tapped on the victory screen, yet the story goes on at the second fight:
    // the win counts without it.
    f().story().Start();
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::StoryModeOpening)));
    EXPECT_EQ(Widget<Label>("storyProgress")->text, "Fight 2 of 3");
    Tap("OnContinue");
    ToTheFight();
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), roster[2]);
    // Quitting the fight (from pause) keeps the place too, and so does a lost fight.
    Show(f().screenFlow().NameOf(ScreenRole::MainMenu));
    // The second fight was left without a result, so starting again neither counts it as won nor
    // goes back to the first.
    f().story().Start();
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::StoryModeOpening)));
    EXPECT_EQ(Widget<Label>("storyProgress")->text, "Fight 2 of 3");
    // Another fighter starts the story over.
    f().rosters().SetPlayerCharacter(1, roster[4]);
    f().story().Start();
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::StoryModeOpening)));
    EXPECT_EQ(Widget<Label>("storyProgress")->text, "Fight 1 of 3");
    // With roster[4] playing, the list of opponents begins at roster[0], who was the player
    // before.
    EXPECT_EQ(f().story().opponents()[0], roster[0]);
}

TEST_F(StoryFlowTest, TheOpeningShowsTheRivalsAheadOnTheComingFightsStage) {
    // Three fighters: two rivals, so the third frame has nobody and is hidden.
    const auto roster = UseFighters(3);
    // The colours differ only in red, at 0.1, 0.2 and 0.3, which is enough to tell from a
    // portrait's colour whose it is.
    for (std::size_t i = 0; i < roster.size(); ++i) {
        roster[i]->color = {0.1f * static_cast<float>(i + 1), 0.5f, 0.5f, 1.0f};
    }
    f().rosters().SetPlayerCharacter(1, roster[0]);
    using S = StoryModeOpeningScreen;
    // The rim and the alpha matter only for a rival who is shown; a hidden one is written as
    // {false} and keeps the defaults.
    struct Rival {
        bool shown;
        Color rim = {};
        float alpha = 0.0f;
    };
    // Starts or resumes the story and compares the opening screen with what is expected. Rival i
    // is roster[i + 1], because roster[0] is the player.
    auto check = [&](const char* when, const std::string& art, std::vector<Rival> rivals) {
        f().story().Start();
        ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::StoryModeOpening))) << when;
        EXPECT_EQ(Widget<StageBackdrop>("storyStage")->art, art) << when;
        EXPECT_EQ(Widget<FighterPortrait>("storyPortrait")->color, roster[0]->color) << when;
        for (std::size_t i = 0; i < rivals.size(); ++i) {
            const std::string name = "rival" + std::to_string(i + 1);
            const auto found = engine.FindAll(name);
            ASSERT_EQ(found.size(), 1U) << name;
            EXPECT_EQ(found[0]->activeInHierarchy(), rivals[i].shown) << when << " " << name;
            // A hidden frame has no rival, so its rim and portrait are not compared.
            if (!rivals[i].shown) continue;
            EXPECT_EQ(found[0]->GetBehaviour<Image>()->borderColor, rivals[i].rim) << when << name;
            const auto* face = Widget<FighterPortrait>(name + "Portrait");
            ASSERT_NE(face, nullptr) << name;
            EXPECT_EQ(face->color, roster[i + 1]->color) << when << " " << name;
            EXPECT_EQ(face->alpha, rivals[i].alpha) << when << " " << name;
        }
    };
    // The first rival is next and has the special rim, the second waits with the plain one. After
    // the win below, the first takes the beaten alpha and the special rim moves on to the second.
    check("at the start", "dojo", {{true, S::kNextRim, 1.0f}, {true, S::kRim, 1.0f}, {false}});
    Tap("OnContinue");
    ToTheFight();
    f().fightSession().End(1, 10.0f);
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::Victory)));
    // The opening has to be shown anew to take up the win, so the test goes back to the menu
    // before check resumes the story.
    Show(f().screenFlow().NameOf(ScreenRole::MainMenu));
    check("after a win", "harbour",
          {{true, S::kRim, S::kBeatenAlpha}, {true, S::kNextRim, 1.0f}, {false}});
}

TEST_F(StoryFlowTest, AStoryEnteredThroughTheOpeningHasItsOpponents) {
    const auto roster = UseFighters(3);
    f().rosters().SetPlayerCharacter(1, roster[2]);
    // The opening is shown without a call to Start, so the mode and the opponents must be set up
    // by showing it. With three fighters only two rivals remain.
    Show(f().screenFlow().NameOf(ScreenRole::StoryModeOpening));
    EXPECT_EQ(f().gameMode, GameMode::StoryMode);
    EXPECT_EQ(f().story().opponents(), (std::vector<FighterDefinition*>{roster[0], roster[1]}));
    EXPECT_EQ(Widget<Label>("storyOpponents")->text, "Rivals: F0, F1");
}

TEST_F(StoryFlowTest, EndFightRefusesAWinnerOtherThanOneOrTwo) {
    UseFighters(2);
    f().rosters().SetPlayerCharacter(1, f().rosters().GetStoryModeRoster()[0]);
    f().rosters().SetPlayerCharacter(2, f().rosters().GetStoryModeRoster()[1]);
    f().StartFight();
    ASSERT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::Fight)));
    // A winner of 3 is turned down with a log entry: the fight goes on and no screen change is
    // queued.
    f().fightSession().End(3, 10.0f);
    EXPECT_TRUE(f().fightSession().running());
    EXPECT_FALSE(f().screenFlow().screenChangePending());
    EXPECT_TRUE(Log::Contains("EndFight"));
    // The winner is valid here, so the fight does end, but the life points that are not a number
    // are kept as 0. A stored NaN would fail the comparison below, since it equals nothing.
    f().fightSession().End(1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(f().fightSession().running());
    EXPECT_EQ(f().rosters().GetCurrentLifePoints(1), 0.0f);
}

}  // namespace
}  // namespace fd

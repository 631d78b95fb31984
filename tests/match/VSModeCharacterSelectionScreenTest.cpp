/*
 * Exercises the character selection by calling OnOptionSelected, where an option from 0 up picks
 * the fighter at that place in the roster and -1 takes the choice back. A choice lands in the
 * shared rosters, moves the player's hover and plays sounds. Once the mode has the fighters it
 * needs, the screen is closing and a delayed action shows the next one. The screen is registered
 * under a name of its own, and `screen` is set by its builder, so it has to be shown before the
 * pointer is used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/ArgumentOutOfRange.h"
#include "match/VSModeCharacterSelectionScreen.h"
#include "platform/framework/FrameworkFixture.h"

namespace fd {
namespace {

constexpr const char* kScreen = "SelectionUnderTest";

class SelectionTest : public test::FrameworkFixture {
  protected:
    SelectionTest() {
        // Ten fighters give the indices 0 to 9. Each gets a voice named after its index, so a
        // recorded clip tells which fighter was chosen.
        roster = UseFighters(10);
        for (std::size_t i = 0; i < roster.size(); ++i)
            roster[i]->selectionSound = "voice" + std::to_string(i);
        f().screenFlow().RegisterScreen(kScreen, [this](Engine& e) {
            screen = &e.CreateObject(kScreen).AddBehaviour<VSModeCharacterSelectionScreen>(f());
            screen->selectSound = "select";
            screen->cancelSound = "cancel";
        });
    }
    void ShowSelection(GameMode mode) {
        // The mode is set before showing, because the roster used for the starting hovers depends
        // on it. The sounds are cleared afterwards, so Sounds() lists just what the test itself
        // causes.
        f().gameMode = mode;
        Show(kScreen);
        audio.Clear();
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> s;
        for (const auto& e : audio.events()) s.push_back(e.clip);
        return s;
    }
    // The screen shown `seconds` from now, with the frames in between run.
    std::string ScreenAfter(double seconds) {
        Run(seconds);
        Step();
        return f().screenFlow().currentScreenName();
    }

    std::vector<FighterDefinition*> roster;
    VSModeCharacterSelectionScreen* screen = nullptr;
};

TEST_F(SelectionTest, ShowingClearsTheFightersAndHoversFirstAndLast) {
    f().rosters().SetPlayerCharacter(1, roster[4]);
    f().rosters().SetPlayerCharacter(2, roster[5]);
    ShowSelection(GameMode::VersusMode);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), nullptr);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), nullptr);
    EXPECT_EQ(screen->GetHoverIndex(1), 0);
    // The last of ten fighters, index 9.
    EXPECT_EQ(screen->GetHoverIndex(2), 9);
}

TEST_F(SelectionTest, AnEmptyRosterLeavesBothHoversWhereTheyWere) {
    f().rosters().SetVersusModeRoster({});
    ShowSelection(GameMode::VersusMode);
    EXPECT_EQ(screen->GetHoverIndex(1), 0);
    // With no fighters there is no last index: player 2 stays at 0 and does not end up at -1.
    EXPECT_EQ(screen->GetHoverIndex(2), 0);
}

TEST_F(SelectionTest, GetHoverIndexOfAnotherPlayerNamesTheParameter) {
    ShowSelection(GameMode::VersusMode);
    // The numbers on either side of the valid players 1 and 2, and a negative one; each must throw
    // and not return some hover.
    for (const int player : {0, 3, -1}) {
        try {
            (void)screen->GetHoverIndex(player);
            ADD_FAILURE() << "player " << player << " answered";
        } catch (const ArgumentOutOfRange& e) {
            EXPECT_EQ(e.paramName(), "player");
        }
    }
}

TEST_F(SelectionTest, TheRosterFollowsTheGameMode) {
    const std::vector<FighterDefinition*> training = {roster[7], roster[8]};
    const std::vector<FighterDefinition*> versus = {roster[1], roster[2], roster[3]};
    f().rosters().SetTrainingRoomRoster(training);
    f().rosters().SetVersusModeRoster(versus);
    const struct {
        GameMode mode;
        std::vector<FighterDefinition*> expected;
    } cases[] = {{GameMode::StoryMode, roster},
                 {GameMode::TrainingRoom, training},
                 {GameMode::VersusMode, versus},
                 {GameMode::NetworkGame, versus},
                 {GameMode::None, versus}};
    ShowSelection(GameMode::VersusMode);
    for (const auto& c : cases) {
        // The mode changes without the screen being shown again, so the roster has to be looked up
        // on each call and not kept from the showing.
        f().gameMode = c.mode;
        EXPECT_EQ(screen->GetSelectableCharacters(), c.expected) << GameModeName(c.mode);
    }
}

TEST_F(SelectionTest, BothPlayersSelectedMoveOnToTheStageSelectionAfterADelay) {
    ShowSelection(GameMode::VersusMode);
    screen->OnOptionSelected(1, 3);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), roster[3]);
    EXPECT_EQ(screen->GetHoverIndex(1), 3);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), nullptr);
    EXPECT_EQ(screen->GetHoverIndex(2), 9);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"select", "voice3"}));
    // One fighter is not enough in versus mode, so no move to another screen is waiting yet.
    EXPECT_EQ(f().delayedActions().pending(), 0U);

    screen->OnOptionSelected(2, 5);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), roster[5]);
    EXPECT_TRUE(screen->isClosing());
    // The two waits bracket the delay: still this screen after 0.7 s, the next one after a further
    // 0.15 s.
    EXPECT_EQ(ScreenAfter(0.7), kScreen);
    EXPECT_EQ(ScreenAfter(0.15), f().screenFlow().NameOf(ScreenRole::StageSelection));
}

TEST_F(SelectionTest, InStoryModePlayerOneAloneMovesOnToTheStoryOpening) {
    ShowSelection(GameMode::StoryMode);
    // Index 0 is a valid choice, not "none". Player 2 stays unset, which does not hold up story
    // mode.
    screen->OnOptionSelected(1, 0);
    EXPECT_EQ(ScreenAfter(0.85), f().screenFlow().NameOf(ScreenRole::StoryModeOpening));
}

TEST_F(SelectionTest, PlayerTwoFirstThenPlayerOneMovesOn) {
    ShowSelection(GameMode::VersusMode);
    screen->OnOptionSelected(2, 1);
    // Player 2's choice alone does not close the screen; the order of the two choices does not
    // matter, only that both are made.
    EXPECT_FALSE(screen->isClosing());
    screen->OnOptionSelected(1, 2);
    EXPECT_TRUE(screen->isClosing());
    EXPECT_EQ(ScreenAfter(0.85), f().screenFlow().NameOf(ScreenRole::StageSelection));
}

TEST_F(SelectionTest, RefusedSelectionsChangeNothingAndAreSilent) {
    ShowSelection(GameMode::VersusMode);
    screen->OnOptionSelected(1, 3);
    audio.Clear();
    // In turn: player 1 already has fighter 3, option 10 is one past the last of ten, and players
    // 3 and 0 do not exist.
    const struct {
        int player;
        int option;
    } refused[] = {{1, 4}, {1, 10}, {3, 2}, {0, 2}};
    for (const auto& r : refused) screen->OnOptionSelected(r.player, r.option);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), roster[3]);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), nullptr);
    EXPECT_EQ(screen->GetHoverIndex(1), 3);
    EXPECT_TRUE(audio.events().empty());
    EXPECT_FALSE(screen->isClosing());
}

TEST_F(SelectionTest, DeselectingUnsetsWithTheCancelSound) {
    ShowSelection(GameMode::VersusMode);
    screen->OnOptionSelected(2, 4);
    audio.Clear();
    screen->OnOptionSelected(1, -1);  // player 1 has none: nothing
    screen->OnOptionSelected(5, -1);  // nobody's player: nothing
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), roster[4]);
    EXPECT_TRUE(audio.events().empty());
    // Player 2 does have a fighter, so this -1 only takes it back. With nobody selected the same
    // call would leave the screen.
    screen->OnOptionSelected(2, -1);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), nullptr);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"cancel"});
    EXPECT_FALSE(screen->isClosing());
}

TEST_F(SelectionTest, DeselectingWithNobodySelectedGoesBackByGameMode) {
    const struct {
        GameMode mode;
        bool versusScreenExists;
        // The player number plays no part when going back: even 7 does it.
        int player;
        std::string expected;
    } cases[] = {
        {GameMode::VersusMode, true, 1, "VersusModeScreen"},
        {GameMode::VersusMode, false, 2, "MainMenuScreen"},
        {GameMode::NetworkGame, true, 7, "NetworkGameScreen"},
        {GameMode::None, true, 1, "MainMenuScreen"},
        {GameMode::TrainingRoom, true, 1, "MainMenuScreen"},
    };
    for (const auto& c : cases) {
        // The role is pointed at a name without a screen to play a game that lacks the versus
        // screen; going back then falls through to the main menu.
        f().screenFlow().SetRole(ScreenRole::VersusMode,
                                 c.versusScreenExists ? "VersusModeScreen" : "NoVersusScreen");
        ShowSelection(c.mode);
        screen->OnOptionSelected(c.player, -1);
        EXPECT_TRUE(screen->isClosing());
        EXPECT_EQ(ScreenAfter(0.7), kScreen);
        EXPECT_EQ(ScreenAfter(0.15), c.expected) << GameModeName(c.mode);
    }
}

TEST_F(SelectionTest, OnceClosingEverySelectionAndHoverChangeIsIgnored) {
    ShowSelection(GameMode::VersusMode);
    screen->OnOptionSelected(1, 1);
    screen->OnOptionSelected(2, 2);
    ASSERT_TRUE(screen->isClosing());
    // Drops the select sounds of the two choices, so whatever is recorded from here on comes from
    // the calls that should be ignored.
    audio.Clear();
    screen->OnOptionSelected(1, -1);
    screen->OnOptionSelected(2, -1);
    screen->SetHoverIndex(1, 6);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), roster[1]);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), roster[2]);
    EXPECT_EQ(screen->GetHoverIndex(1), 1);
    EXPECT_TRUE(audio.events().empty());
    // Still the one move scheduled by the second choice; the ignored calls neither cancel it nor
    // add another.
    EXPECT_EQ(f().delayedActions().pending(), 1U);
}

TEST_F(SelectionTest, RequestsGoThroughTheLocalPlayersController) {
    ShowSelection(GameMode::VersusMode);
    screen->SetHoverIndex(1, 6);
    // Without arguments the request is for the local player and the hovered fighter, here player 1
    // and index 6.
    screen->TrySelectCharacter();
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), nullptr);  // only once the framework delivers it
    Step();
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), roster[6]);
    screen->TrySelectCharacter(2, 2);  // player 2 is not played here
    screen->TryDeselectCharacter();
    // Delivers both requests in one frame: the one for player 2 is dropped and player 1's fighter
    // is taken back, so both end up without one.
    Step();
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), nullptr);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), nullptr);
}

// The screen's own calls go through the overridable operations.
class TwoFighterSelection : public VSModeCharacterSelectionScreen {
  public:
    using VSModeCharacterSelectionScreen::VSModeCharacterSelectionScreen;
    std::vector<FighterDefinition*> GetSelectableCharacters() const override {
        auto all = VSModeCharacterSelectionScreen::GetSelectableCharacters();
        // Cuts the roster to its first two entries. On a shorter roster, resize would fill up with
        // null pointers, so this needs at least two fighters.
        all.resize(2);
        return all;
    }
    // Counts and stays on the screen, so the call can be seen without a screen change.
    void GoToPreviousScreen() override { ++backs; }
    int backs = 0;
};

TEST_F(SelectionTest, ADerivedScreensOperationsTakeEffect) {
    TwoFighterSelection* derived = nullptr;
    f().screenFlow().RegisterScreen("Derived", [&](Engine& e) {
        derived = &e.CreateObject("Derived").AddBehaviour<TwoFighterSelection>(f());
    });
    f().gameMode = GameMode::VersusMode;
    Show("Derived");
    // The last of the two remaining fighters, which shows that the starting hover uses the
    // overridden list.
    EXPECT_EQ(derived->GetHoverIndex(2), 1);
    // Option 5 exists among the ten fighters but not among the two, so it is refused.
    derived->OnOptionSelected(1, 5);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), nullptr);
    // Nobody is selected, so this goes back, through the override.
    derived->OnOptionSelected(1, -1);
    EXPECT_EQ(derived->backs, 1);
}

}  // namespace
}  // namespace fd

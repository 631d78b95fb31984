/*
 * Drives the versus-mode selection panel, in which the player and the CPU each page through a
 * gallery of cards. The fixture's constructor shows the panel, so each test starts with both
 * galleries at position 0. Tests page by calling the panel's operations or by tapping its buttons,
 * then read back the shown card, the position, the dimmed buttons or the two fighters that OnFight
 * stores in the rosters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/DefaultVSModeCharacterSelectionGUI.h"
#include "match/MatchFixture.h"

namespace fd {
namespace {

class VersusPanelTest : public test::MatchFixture {
  protected:
    // GoogleTest skips the test body after a fatal failure in the constructor, so no test runs
    // with a null panel from here. That does not cover a later ShowPanel call made inside a test.
    VersusPanelTest() { ShowPanel(); }
    void ShowPanel() {
        f().gameMode = GameMode::VersusMode;
        Show(f().screenFlow().NameOf(ScreenRole::VersusModeSelection));
        Step();  // start
        panel = dynamic_cast<DefaultVSModeCharacterSelectionGUI*>(f().screenFlow().currentScreen());
        ASSERT_NE(panel, nullptr);
    }
    std::vector<std::string> Player() const { return ShownCards("player1Card"); }
    std::vector<std::string> Cpu() const { return ShownCards("CPUCard"); }
    using Names = std::vector<std::string>;

    DefaultVSModeCharacterSelectionGUI* panel = nullptr;
};

TEST_F(VersusPanelTest, StartsWithTheFirstCardOfEachGallery) {
    EXPECT_EQ(Player(), Names{"Zahak"});
    EXPECT_EQ(Cpu(), Names{"Zahak"});
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), nullptr);
}

TEST_F(VersusPanelTest, PagingStopsAtBothEndsAndLeavesTheOtherGalleryAlone) {
    // The buttons that would page past an end are drawn dimmed: player ◀ ▶, CPU ◀ ▶.
    auto dimmed = [&]() {
        std::vector<bool> d;
        for (const char* b : {"OnPlayerPrev", "OnPlayerNext1", "OnCPUPrev", "OnCPUNext1"})
            d.push_back(Widget<Button>(b)->dimmed);
        return d;
    };
    // True means dimmed: at position 0 both "previous" buttons are dimmed and both "next" buttons
    // are not.
    EXPECT_EQ(dimmed(), (std::vector<bool>{true, false, true, false}));
    panel->OnPlayerPrev();
    EXPECT_EQ(Player(), Names{"Zahak"});
    // Nine presses go from position 0 to 9, the last card; the tenth below must change nothing.
    for (int i = 0; i < 9; ++i) panel->OnPlayerNext1();
    EXPECT_EQ(Player(), Names{"Vodidav"});
    EXPECT_EQ(dimmed(), (std::vector<bool>{false, true, true, false}));
    panel->OnPlayerNext1();
    EXPECT_EQ(Player(), Names{"Vodidav"});
    EXPECT_EQ(panel->playerPosition(), 9);
    panel->OnPlayerPrev();
    EXPECT_EQ(Player(), Names{"Jolie"});
    EXPECT_EQ(Cpu(), Names{"Zahak"});
    EXPECT_EQ(panel->cpuPosition(), 0);
}

TEST_F(VersusPanelTest, EachGalleryStopsAtItsOwnLastCard) {
    // Shortens only the CPU gallery, to positions 0 to 7. Twelve presses therefore stop at 7, and
    // a single step back shows another card, which proves the five surplus presses were not
    // counted.
    panel->CPUCard.resize(8);
    for (int i = 0; i < 12; ++i) panel->OnCPUNext1();
    EXPECT_EQ(panel->cpuPosition(), 7);
    EXPECT_EQ(Cpu(), Names{"Imani"});
    panel->OnCPUPrev();
    EXPECT_EQ(Cpu(), Names{"Tattoo"});
}

TEST_F(VersusPanelTest, FightTakesTheShownFightersAndShowsTheStageSelectionAtOnce) {
    for (int i = 0; i < 2; ++i) panel->OnPlayerNext1();
    for (int i = 0; i < 7; ++i) panel->OnCPUNext1();
    panel->OnFight();
    const auto versus = f().rosters().GetVersusModeRoster();
    // A gallery position is also the index into the versus roster: two presses give versus[2],
    // seven give versus[7].
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), versus[2]);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), versus[7]);
    // Unlike OnBack, OnFight does not put the panel into its closing state; one step is enough for
    // the new screen.
    EXPECT_FALSE(panel->isClosing());
    Step();
    EXPECT_EQ(f().screenFlow().currentScreenName(),
              f().screenFlow().NameOf(ScreenRole::StageSelection));
    EXPECT_EQ(ShownCards("player1Cards"), Names{"Flins"});
    EXPECT_EQ(ShownCards("player2Cards"), Names{"Imani"});
}

TEST_F(VersusPanelTest, ACardWithoutAFighterInTheRosterStartsNoFight) {
    // Only roster entries 0 to 2 remain, so CPU card 5 has no fighter. The player's card 0 still
    // has one, yet neither player character may be set: OnFight takes both or none.
    f().rosters().SetVersusModeRoster({roster[0], roster[1], roster[2]});
    ShowPanel();
    for (int i = 0; i < 5; ++i) panel->OnCPUNext1();
    panel->OnFight();
    EXPECT_EQ(f().rosters().GetPlayerCharacter(1), nullptr);
    EXPECT_EQ(f().rosters().GetPlayerCharacter(2), nullptr);
    EXPECT_FALSE(f().screenFlow().screenChangePending());
    EXPECT_TRUE(Log::Contains("OnFight: card 5 has no fighter"));
}

TEST_F(VersusPanelTest, BackGoesToTheVersusModeScreenAfterTheDelay) {
    Tap("OnBack");
    EXPECT_TRUE(panel->isClosing());
    // The panel is still up at 0.7 s and must be gone by 0.9 s.
    Run(0.7);
    EXPECT_EQ(f().screenFlow().currentScreenName(),
              f().screenFlow().NameOf(ScreenRole::VersusModeSelection));
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::VersusMode), 0.2));
}

TEST_F(VersusPanelTest, TheButtonsPageAndFight) {
    // Goes through the named buttons instead of the panel's methods, so a button bound to the
    // wrong operation fails here. One press shows card 1, two show card 2.
    Tap("OnPlayerNext1");
    Tap("OnCPUNext1");
    Tap("OnCPUNext1");
    EXPECT_EQ(Player(), Names{"Raina"});
    EXPECT_EQ(Cpu(), Names{"Flins"});
    Tap("OnFight");
    EXPECT_TRUE(Await(f().screenFlow().NameOf(ScreenRole::StageSelection), 0.1));
}

}  // namespace
}  // namespace fd

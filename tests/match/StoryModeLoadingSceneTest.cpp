/*
 * Shows the registered story loading screen for two chosen fighters and checks the names, the skip
 * hint and that a key press moves the story on once.
 */
#include <gtest/gtest.h>

#include "match/MatchFixture.h"
#include "match/StoryModeLoadingScreen.h"

namespace fd {
namespace {

class StoryLoadingSceneTest : public test::MatchFixture {};

// The game's loading screen says who fights next and that a tap goes on.
TEST_F(StoryLoadingSceneTest, ShowsBothFightersAndTheSkipHint) {
    f().rosters().SetPlayerCharacter(1, &fighter("Tulip"));
    f().rosters().SetPlayerCharacter(2, &fighter("Imani"));
    int movesOn = 0;
    f().screenFlow().Show(ScreenRole::StoryModeLoading, [&movesOn] { ++movesOn; });
    Step();
    auto* screen = dynamic_cast<StoryModeLoadingScreen*>(f().screenFlow().currentScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->skippable);
    EXPECT_EQ(Text("player1Name"), "Tulip");
    EXPECT_EQ(Text("player2Name"), "Imani");
    EXPECT_TRUE(Shown("skipHint"));
    // A press straight after showing does not count yet; 0.2 s is past that minimum but well
    // before the screen moves on by itself.
    Run(0.2);
    engine.input().PressKey();
    Step();
    EXPECT_EQ(movesOn, 1);
}

}  // namespace
}  // namespace fd

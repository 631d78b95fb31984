/*
 * Times the loading screen against the fixture's clock: it moves on by itself after three seconds,
 * earlier on a tap if it is skippable, and not at all once another screen has replaced it. The
 * registered builder creates the screen and applies `configure`, so the settings have to be stored
 * before the screen is asked for. The callback handed to ShowScreen counts into `movesOn`, which
 * the looping timing tests reset before each showing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/StoryModeLoadingScreen.h"
#include "platform/framework/FrameworkFixture.h"

namespace fd {
namespace {

constexpr const char* kScreen = "LoadingUnderTest";

class LoadingScreenTest : public test::FrameworkFixture {
  protected:
    LoadingScreenTest() {
        f().screenFlow().RegisterScreen(kScreen, [this](Engine& e) {
            screen = &e.CreateObject(kScreen).AddBehaviour<StoryModeLoadingScreen>(f());
            screen->music = "music";
            screen->onLoadSound = "loading";
            configure(*screen);
        });
    }
    // Shows the screen with the given settings; the story's next step counts the moves on.
    void ShowLoading(std::function<void(StoryModeLoadingScreen&)> settings = {}) {
        // Replaced on every call, also when no settings are given, so those of an earlier showing
        // do not carry over.
        configure = settings ? std::move(settings) : [](StoryModeLoadingScreen&) {};
        f().screenFlow().ShowScreen(kScreen, [this] { ++movesOn; });
        Step();
    }
    // Runs frames until the screen has moved on; the seconds of real time that took.
    double TimeToMoveOn(double limit = 10.0) {
        const double start = clock.Now();
        while (movesOn == 0 && clock.Now() - start < limit) Step();
        return clock.Now() - start;
    }

    std::function<void(StoryModeLoadingScreen&)> configure = [](StoryModeLoadingScreen&) {};
    StoryModeLoadingScreen* screen = nullptr;
    int movesOn = 0;
};

TEST_F(LoadingScreenTest, MovesOnAfterThreeSecondsOfRealTimeWhateverTheTimeScale) {
    for (const double scale : {1.0, 0.25, 0.0, 4.0}) {
        movesOn = 0;
        engine.time().SetTimeScale(scale);
        ShowLoading();
        // Timing starts after ShowLoading's own frame and ends on a whole frame, hence the
        // tolerance of one and a half frames, 0.025 s.
        EXPECT_NEAR(TimeToMoveOn(), 3.0, 1.5 / 60.0) << "time scale " << scale;
        // Well past the delay again, to show that the story is moved on once and not repeatedly.
        Run(5.0);
        EXPECT_EQ(movesOn, 1);
    }
}

TEST_F(LoadingScreenTest, ATapSkipsOnlyAfterTheMinimumAndOnlyWhenSkippable) {
    const struct {
        bool skippable;
        double tapAt;
        bool skips;
    } cases[] = {{true, 0.0, false},
                 {true, 0.05, false},
                 {true, 0.2, true},
                 {false, 0.2, false},
                 {false, 2.5, false}};
    for (const auto& c : cases) {
        movesOn = 0;
        if (c.tapAt == 0.0) engine.input().PressKey();  // in the frame that shows the screen
        ShowLoading([&](StoryModeLoadingScreen& s) { s.skippable = c.skippable; });
        if (c.tapAt > 0.0) {
            Run(c.tapAt);
            engine.input().PressKey();
            Step();
        }
        EXPECT_EQ(movesOn, c.skips ? 1 : 0) << c.skippable << " tap at " << c.tapAt;
        // Returns at once if the tap has skipped; otherwise it waits out the rest of the delay.
        // Either way the count must end at one.
        TimeToMoveOn();
        Run(1.0);
        EXPECT_EQ(movesOn, 1);
    }
}

TEST_F(LoadingScreenTest, NoDelayMovesOnInTheFrameItIsShown) {
    ShowLoading([](StoryModeLoadingScreen& s) { s.delayBeforeGoingToNextScreen = 0.0f; });
    EXPECT_EQ(movesOn, 1);
}

TEST_F(LoadingScreenTest, TakenDownFirstItDoesNotMoveTheStoryOn) {
    ShowLoading();
    Run(1.0);
    f().screenFlow().Show(ScreenRole::MainMenu);
    // 1 s and 4 s together pass the three-second mark, so a timer that outlived its screen would
    // have counted by now.
    Run(4.0);
    EXPECT_EQ(movesOn, 0);
}

TEST_F(LoadingScreenTest, SilencesTheSoundsBeforeItsOwnMusicAndSoundPlay) {
    using Kind = RecordingAudioDevice::Event::Kind;
    for (const bool stop : {true, false}) {
        audio.Clear();
        ShowLoading([&](StoryModeLoadingScreen& s) { s.stopPreviousSoundEffectsOnLoad = stop; });
        // Looked at right after showing: the stop comes at once, while the music and the sound
        // follow within the next 0.12 s. If they came first, the stop would silence them too.
        EXPECT_EQ(audio.events().size(), stop ? 1U : 0U);
        Run(0.12);
        std::vector<Kind> kinds;
        for (const auto& e : audio.events()) kinds.push_back(e.kind);
        const std::vector<Kind> played = {Kind::Music, Kind::Sound};
        std::vector<Kind> expected = stop ? std::vector<Kind>{Kind::StopAll} : std::vector<Kind>{};
        expected.insert(expected.end(), played.begin(), played.end());
        EXPECT_EQ(kinds, expected) << stop;
    }
}

}  // namespace
}  // namespace fd

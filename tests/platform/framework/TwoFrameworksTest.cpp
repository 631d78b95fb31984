// Two games in one process: each framework drives the screens built for it, and one going
// away leaves the other whole.
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/FrameworkFixture.h"
#include "platform/framework/FrameworkScreens.h"
#include "platform/framework/screens/OptionsScreen.h"
#include "platform/framework/standins/StandInScreens.h"

namespace fd {
namespace {

// One game: its engine on its own clock, its sound device and its framework with every screen.
struct OneGame {
    OneGame() : engine(clock) {
        PlatformServices services;
        services.audio = &audio;
        services.sceneDirectory = FD_SOURCE_DIR "/data/scenes";
        framework = std::make_unique<Framework>(engine, services);
        RegisterFrameworkScreens(*framework);
        // Both sets of screens have to be in before Install, since a started registry refuses
        // further ones.
        RegisterStandIns(framework->screenRegistry());
        framework->screenRegistry().Install();
        framework->rosters().SetFighters({test::MakeFighter("F0"), test::MakeFighter("F1")});
    }
    ~OneGame() {
        // The engine is told to quit first, then the framework goes while the engine, the clock
        // and the audio device it was built on still exist.
        engine.Quit();
        framework.reset();
    }
    void Show(ScreenRole role) {
        framework->screenFlow().Show(role);
        // The flow changes screens during frames, so a request has to be stepped before its screen
        // can be looked at.
        for (int i = 0; i < 2; ++i) Step();
    }
    void Step() {
        // The clock is moved by hand, 1/60 s a frame, so this game's time passes only when this
        // game is stepped.
        clock.Advance(1.0 / 60.0);
        engine.Frame();
    }
    template <class T>
    T* Shown() const {
        // Null when no screen is shown or it is of another type. The EXPECT does not stop the
        // test, so the test asserts on the pointers before using them.
        auto* screen = dynamic_cast<T*>(framework->screenFlow().currentScreen());
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // The order matters: the engine takes the clock and the framework is given the engine and the
    // audio device, so each member is built before what uses it.
    ManualClock clock;
    Engine engine;
    RecordingAudioDevice audio;
    std::unique_ptr<Framework> framework;
};

TEST(TwoFrameworks, EachDrivesItsOwnScreensAndOutlivesTheOther) {
    Log::SetEcho(false);
    // On the heap, so that it can be destroyed in the middle of the test while the second game
    // lives on.
    auto first = std::make_unique<OneGame>();
    OneGame second;
    first->Show(ScreenRole::Options);
    second.Show(ScreenRole::Options);
    auto* firstOptions = first->Shown<OptionsScreen>();
    auto* secondOptions = second.Shown<OptionsScreen>();
    ASSERT_TRUE(firstOptions != nullptr && secondOptions != nullptr);
    EXPECT_EQ(&firstOptions->framework(), first->framework.get());
    EXPECT_EQ(&secondOptions->framework(), second.framework.get());
    EXPECT_TRUE(firstOptions->IsVisible());
    EXPECT_TRUE(secondOptions->IsVisible());

    // A button on one game's screen changes that game alone.
    firstOptions->OnMusicDown();
    // One press takes 0.1 off the full 1.0. The framework's value and the device's both follow.
    EXPECT_FLOAT_EQ(first->framework->audio().musicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(first->audio.musicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(second.framework->audio().musicVolume(), 1.0f);
    firstOptions->OnBack();
    first->Step();
    EXPECT_EQ(first->framework->screenFlow().currentScreenName(), "MainMenuScreen");
    EXPECT_EQ(second.framework->screenFlow().currentScreenName(), "OptionsScreen");

    // The first game goes; the second plays on through its flows.
    first.reset();
    // firstOptions was a screen of the game just destroyed and must not be used from here on.
    EXPECT_TRUE(secondOptions->IsVisible());
    secondOptions->OnSoundDown();
    EXPECT_FLOAT_EQ(second.audio.soundVolume(), 0.9f);
    second.Show(ScreenRole::VersusMode);
    ASSERT_NE(second.engine.FindAll("OnTraining").size(), 0U);
    second.framework->story().Start();
    for (int i = 0; i < 3; ++i) second.Step();
    EXPECT_EQ(second.framework->screenFlow().currentScreenName(), "StoryModeOpeningScreen");
    // The roster of two fighters set in the constructor gives this story a single opponent.
    EXPECT_EQ(second.framework->story().opponents().size(), 1U);
    Log::SetEcho(true);
}

}  // namespace
}  // namespace fd

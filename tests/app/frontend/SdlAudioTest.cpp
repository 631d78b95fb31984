/*
 * Checks the audio front end against SDL_mixer itself: tests open a SdlAudio on the dummy driver
 * and read the channels back with Mix_Playing and Mix_Volume, where channel 0 carries the music
 * and higher channels the sounds. One test runs without a device, and another covers the choice of
 * clips, which needs none.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "FrontendTestSupport.h"
#include "frontend/SdlAudio.h"
#include "platform/engine/Log.h"

namespace fd::test {
namespace {

class SdlAudioTest : public ::testing::Test {
  protected:
    SdlAudioTest() {
        Log::SetEcho(false);
        Log::Clear();
    }
    // The driver choice lives in the process environment, so the dummy drivers are put back after
    // a test that named another.
    ~SdlAudioTest() override {
        Log::SetEcho(true);
        UseDummyDrivers();
    }
};

TEST_F(SdlAudioTest, PlaysMusicAndSoundsOnSeparateChannels) {
    UseDummyDrivers();
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    audio.PlayMusic("menu", true);
    audio.PlaySound("hit");
    audio.PlaySound("coin");
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(Mix_Playing(-1), 3);

    audio.StopAllSounds();  // the music goes on
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Playing(0), 1);
    // An empty name stops the music.
    audio.PlayMusic("", false);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, VolumesAreClampedAndKeptApart) {
    UseDummyDrivers();
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    audio.SetMusicVolume(0.25f);
    audio.SetSoundVolume(2.0f);
    // A volume of -1 only queries: 0.25 of SDL_mixer's 128 steps is 32.
    EXPECT_EQ(Mix_Volume(0, -1), 32);
    EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);
    audio.SetSoundVolume(std::numeric_limits<float>::quiet_NaN());
    audio.SetMusicVolume(-1.0f);
    EXPECT_EQ(Mix_Volume(0, -1), 0);
    EXPECT_EQ(Mix_Volume(5, -1), 0);
}

TEST_F(SdlAudioTest, WithoutADeviceItWarnsAndStaysSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    SdlAudio audio;
    EXPECT_FALSE(audio.isOpen());
    EXPECT_TRUE(Log::Contains("playing silent"));
    audio.PlayMusic("menu", true);
    audio.PlaySound("hit");
    audio.SetMusicVolume(0.5f);
    audio.StopAllSounds();
}

TEST(SdlAudioClips, NamesPickStableClipsThatDiffer) {
    EXPECT_EQ(SdlAudio::Pick("hit", 13), SdlAudio::Pick("hit", 13));
    EXPECT_EQ(SdlAudio::Pick("hit", 0), 0u);
    std::set<std::size_t> picked;
    for (const char* name : {"hit", "coin", "upgrade", "fuse", "victory", "click", "star"}) {
        picked.insert(SdlAudio::Pick(name, 13));
    }
    // Names may share a clip, so only four distinct picks of seven are required.
    EXPECT_GE(picked.size(), 4u);
}

}  // namespace
}  // namespace fd::test

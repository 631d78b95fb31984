// The desktop audio device: plays music and sound clips by name through SDL2_mixer. The game
// ships no sound files, so the clips are synthesised when the device opens: the fight's own
// sounds by name (tap, hit, heavy_hit, block, whiff, special, round, fight, time, ko, victory)
// and the two music loops (menu, fight); for any other name a set of short tones and noise
// bursts and a few looping arpeggio patterns, of which a name always picks the same one (by a
// hash of the name), so different clips sound different. Music asked for again while it loops
// goes on without restarting.
//
// Mixed sound never clips: every clip is made with its peak under full scale, and before a
// clip starts the volumes of all channels are set so that the peaks of everything playing,
// at their volumes, add up to less than full scale (louder mixes play a little quieter).
//
// When no audio device can be opened the constructor logs a warning and the device stays
// silent; it never stops the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace fd {

class SdlAudio final : public AudioDevice {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Plays `clip` on the music channel, replacing what was playing; an empty name stops it.
    void PlayMusic(const std::string& clip, bool loop) override;
    void PlaySound(const std::string& clip) override;
    // Stops the sounds; the music goes on.
    void StopAllSounds() override;
    // Clamped to 0..1.
    void SetMusicVolume(float volume) override;
    void SetSoundVolume(float volume) override;

    // Whether a device is open (false: everything is silently ignored).
    bool isOpen() const { return open_; }
    // Index of the clip among `count` that a name plays (0 when count is 0).
    static std::size_t Pick(std::string_view clip, std::size_t count);

  private:
    struct Clip {
        std::vector<std::int16_t> samples;  // interleaved stereo; outlives `chunk`
        Mix_Chunk* chunk = nullptr;
        std::string name;   // empty: one of the generic clips
        float peak = 0.0f;  // the largest sample, 0..1 of full scale
    };
    static const Clip* Named(const std::vector<Clip>& clips, std::string_view name);
    static const Clip* Choose(const std::vector<Clip>& clips, std::string_view name);

    void Synthesise();
    void Add(std::vector<Clip>& to, std::vector<float> mono, std::string name = {});
    // Sets the channels' volumes so that what plays, and `starting` on a sound channel (or
    // on the music channel), cannot add up past full scale.
    void ApplyVolumes(const Clip* starting = nullptr, bool music = false);

    bool open_ = false;
    int rate_ = 44100;
    float musicVolume_ = 1.0f;
    float soundVolume_ = 1.0f;
    std::vector<Clip> sounds_;
    std::vector<Clip> music_;
    std::string looping_;
    // What each channel plays (or last played): its peak counts while it is playing.
    std::vector<const Clip*> playing_;
};

}  // namespace fd

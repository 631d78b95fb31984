// The desktop audio device: plays music and sound clips by name through SDL2_mixer. The game
// ships no sound files, so the clips are synthesised when the device opens: the fight's own
// sounds by name (tap, hit, heavy_hit, block, whiff, special, round, fight, time, ko, victory)
// and the two music loops (menu, fight); for any other name a set of short tones and noise
// bursts and a few looping arpeggio patterns, of which a name always picks the same one (by a
// hash of the name), so different clips sound different. Music asked for again while it loops
// goes on without restarting.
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
        std::string name;  // empty: one of the generic clips
    };
    static const Clip* Named(const std::vector<Clip>& clips, std::string_view name);
    static const Clip* Choose(const std::vector<Clip>& clips, std::string_view name);

    void Synthesise();
    void Add(std::vector<Clip>& to, std::vector<float> mono, std::string name = {});
    void ApplyVolumes();

    bool open_ = false;
    int rate_ = 44100;
    float musicVolume_ = 1.0f;
    float soundVolume_ = 1.0f;
    std::vector<Clip> sounds_;
    std::vector<Clip> music_;
    std::string looping_;
};

}  // namespace fd

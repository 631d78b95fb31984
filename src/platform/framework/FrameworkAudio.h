// Music, sounds and their volumes. Volumes are in 0..1 (a NaN reads as 0), applied to the
// audio device at once and kept in the preference store, when there is one, as whole
// percents under "MusicVolume" and "SoundVolume"; it starts with the kept values. Part of
// the Framework (Framework::audio()).
#pragma once

#include <string>

namespace fd {

class AudioDevice;
class PreferenceStore;

class FrameworkAudio {
  public:
    // Either may be nullptr: then nothing plays, or nothing is kept.
    FrameworkAudio(AudioDevice* device, PreferenceStore* preferences);

    void PlayMusic(const std::string& clip);
    // The music stops (an empty name to the device).
    void StopMusic();
    void PlaySound(const std::string& clip);
    void StopAllSounds();
    void SetMusicVolume(float v);
    void SetSoundVolume(float v);
    float musicVolume() const { return musicVolume_; }
    float soundVolume() const { return soundVolume_; }

  private:
    void ApplyMusicVolume(float v);
    void ApplySoundVolume(float v);
    void StoreVolume(const char* key, float volume);
    AudioDevice* device_;
    PreferenceStore* preferences_;
    float musicVolume_ = 1.0f;
    float soundVolume_ = 1.0f;
};

}  // namespace fd

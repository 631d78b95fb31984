// Where music and sound clips go. Clips are named; the device decides how a name sounds.
// The headless build uses RecordingAudioDevice, which plays nothing and keeps a list of what
// was asked, so tests and scripts can check it.
#pragma once

#include <string>
#include <vector>

namespace fd {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void PlayMusic(const std::string& clip, bool loop) = 0;
    virtual void PlaySound(const std::string& clip) = 0;
    virtual void StopAllSounds() = 0;
    // Volumes in 0..1.
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetSoundVolume(float volume) = 0;
};

class RecordingAudioDevice final : public AudioDevice {
  public:
    struct Event {
        enum class Kind { Music, Sound, StopAll } kind;
        std::string clip;
    };
    void PlayMusic(const std::string& clip, bool) override {
        events_.push_back({Event::Kind::Music, clip});
    }
    void PlaySound(const std::string& clip) override {
        events_.push_back({Event::Kind::Sound, clip});
    }
    void StopAllSounds() override { events_.push_back({Event::Kind::StopAll, {}}); }
    void SetMusicVolume(float v) override { musicVolume_ = v; }
    void SetSoundVolume(float v) override { soundVolume_ = v; }

    const std::vector<Event>& events() const { return events_; }
    void Clear() { events_.clear(); }
    float musicVolume() const { return musicVolume_; }
    float soundVolume() const { return soundVolume_; }

  private:
    std::vector<Event> events_;
    float musicVolume_ = 1.0f;
    float soundVolume_ = 1.0f;
};

}  // namespace fd

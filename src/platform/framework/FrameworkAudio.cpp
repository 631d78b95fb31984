/*
 * Passes music and sound requests to the device and keeps both volumes in step with it and the
 * preferences. A volume change runs in two steps: Apply limits the value, remembers it and tells
 * the device, then StoreVolume saves the limited value. Loading at construction uses the Apply
 * step alone, so reading a setting never writes it back.
 */
#include "platform/framework/FrameworkAudio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/AudioDevice.h"
#include "platform/engine/Log.h"
#include "platform/io/File.h"
#include "platform/io/PreferenceStore.h"

namespace fd {

namespace {
constexpr const char* kMusicVolumeKey = "MusicVolume";
constexpr const char* kSoundVolumeKey = "SoundVolume";

// Volumes are kept as whole percents.
std::int32_t ToPercent(float volume) {
    // Rounds to the nearest percent: 0.456 becomes 46 and is read back as 0.46. Callers pass a
    // value already free of NaN, which clamp would let through to lround.
    return static_cast<std::int32_t>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f));
}
float FromPercent(std::int32_t percent) {
    return static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
}
}  // namespace

FrameworkAudio::FrameworkAudio(AudioDevice* device, PreferenceStore* preferences)
    : device_(device), preferences_(preferences) {
    if (preferences_ != nullptr) {
        // Without a stored key the field keeps its 1.0 and the device is not called.
        if (preferences_->HasKey(kMusicVolumeKey))
            ApplyMusicVolume(FromPercent(preferences_->GetInt(kMusicVolumeKey, 100)));
        if (preferences_->HasKey(kSoundVolumeKey))
            ApplySoundVolume(FromPercent(preferences_->GetInt(kSoundVolumeKey, 100)));
    }
}

void FrameworkAudio::StopMusic() {
    if (device_ != nullptr) device_->PlayMusic("", false);
}

void FrameworkAudio::PlayMusic(const std::string& clip) {
    // An empty clip is ignored here, since passing it on would stop the music as StopMusic does.
    if (device_ != nullptr && !clip.empty()) device_->PlayMusic(clip, true);
}

void FrameworkAudio::PlaySound(const std::string& clip) {
    if (device_ != nullptr && !clip.empty()) device_->PlaySound(clip);
}

void FrameworkAudio::StopAllSounds() {
    if (device_ != nullptr) device_->StopAllSounds();
}

void FrameworkAudio::SetMusicVolume(float v) {
    ApplyMusicVolume(v);
    StoreVolume(kMusicVolumeKey, musicVolume_);
}

void FrameworkAudio::SetSoundVolume(float v) {
    ApplySoundVolume(v);
    StoreVolume(kSoundVolumeKey, soundVolume_);
}

void FrameworkAudio::ApplyMusicVolume(float v) {
    // NaN needs its own test: its comparisons are all false, so clamp would return it unchanged.
    musicVolume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (device_ != nullptr) device_->SetMusicVolume(musicVolume_);
}

void FrameworkAudio::ApplySoundVolume(float v) {
    soundVolume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (device_ != nullptr) device_->SetSoundVolume(soundVolume_);
}

void FrameworkAudio::StoreVolume(const char* key, float volume) {
    if (preferences_ == nullptr) return;
    const std::int32_t percent = ToPercent(volume);
    // Skips the write when the percent is unchanged, so moving from 0.501 to 0.504 (both 50)
    // stores nothing. HasKey tells a missing setting from a stored one.
    if (preferences_->HasKey(key) && preferences_->GetInt(key, -1) == percent) return;
    try {
        preferences_->SetInt(key, percent);
    } catch (const IoError& e) {
        // The volume is in effect all the same; only keeping it for the next run failed.
        Log::Error(std::string("Could not keep the volume setting ") + key + ": " + e.what());
    }
}

}  // namespace fd

#include "frontend/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace fd {

namespace {

constexpr int kMusicChannel = 0;  // reserved: sounds never take it
constexpr int kChannels = 16;
constexpr float kPi = 3.14159265358979f;
// The loudest a clip is made, and the loudest a mix of them may get.
constexpr float kClipPeak = 0.9f;
constexpr float kMixCeiling = 0.97f;

float Volume01(float v) {
    return v > 0.0f ? std::min(v, 1.0f) : 0.0f;
}  // NaN gives 0

// Deterministic noise, so every run sounds the same.
struct Noise {
    std::uint32_t state = 0x12345678u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

std::vector<float> Tone(int rate, float hz, float seconds) {
    const auto n = static_cast<std::size_t>(static_cast<float>(rate) * seconds);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float attack = std::min(t / 0.005f, 1.0f);
        const float env = attack * std::exp(-t * 18.0f);
        const float s = std::sin(2.0f * kPi * hz * t) + 0.3f * std::sin(4.0f * kPi * hz * t);
        out[i] = 0.45f * env * s;
    }
    return out;
}

std::vector<float> Burst(int rate, float seconds, float decay, std::uint32_t seed) {
    const auto n = static_cast<std::size_t>(static_cast<float>(rate) * seconds);
    std::vector<float> out(n);
    Noise noise{seed};
    float low = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        low += (noise.Next() - low) * 0.25f;  // a little darker than white noise
        out[i] = 0.5f * std::exp(-t * decay) * low;
    }
    return out;
}

// An eight-step arpeggio over `root` with a bass note, two seconds, seamless when looped.
std::vector<float> Pattern(int rate, float root, const float (&steps)[8]) {
    const float step = 0.25f;
    const auto perStep = static_cast<std::size_t>(static_cast<float>(rate) * step);
    std::vector<float> out(perStep * 8);
    for (std::size_t k = 0; k < 8; ++k) {
        const float hz = root * std::pow(2.0f, steps[k] / 12.0f);
        const float bass = root * 0.5f;
        for (std::size_t i = 0; i < perStep; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float fade = std::min({t / 0.01f, 1.0f, (step - t) / 0.01f});
            const float env = fade * std::exp(-t * 6.0f);
            out[k * perStep + i] = 0.18f * env * std::sin(2.0f * kPi * hz * t) +
                                   0.12f * fade * std::sin(2.0f * kPi * bass * t);
        }
    }
    return out;
}

// A tone gliding from `from` to `to` Hz, with a quick attack and an exponential decay.
std::vector<float> Sweep(int rate, float from, float to, float seconds, float decay, float gain) {
    const auto n = static_cast<std::size_t>(static_cast<float>(rate) * seconds);
    std::vector<float> out(n);
    float phase = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float hz = from + (to - from) * (t / seconds);
        phase += 2.0f * kPi * hz / static_cast<float>(rate);
        const float env = std::min(t / 0.004f, 1.0f) * std::exp(-t * decay);
        out[i] = gain * env * (std::sin(phase) + 0.25f * std::sin(2.0f * phase));
    }
    return out;
}

// Adds `b` into `a` from sample `at` on, growing `a` as needed.
std::vector<float> Mixed(std::vector<float> a, const std::vector<float>& b, std::size_t at = 0) {
    if (a.size() < at + b.size()) a.resize(at + b.size());
    for (std::size_t i = 0; i < b.size(); ++i) a[at + i] += b[i];
    return a;
}

// Notes (Hz) one after the other, each `step` long; the last one rings `tail` seconds.
std::vector<float> Notes(int rate, std::initializer_list<float> hz, float step, float tail) {
    std::vector<float> out;
    std::size_t at = 0;
    const auto stepSamples = static_cast<std::size_t>(static_cast<float>(rate) * step);
    std::size_t k = 0;
    for (const float f : hz) {
        const bool last = ++k == hz.size();
        out = Mixed(std::move(out), Tone(rate, f, last ? tail : step * 1.6f), at);
        at += stepSamples;
    }
    return out;
}

// The fight loop: a driving minor bass line with a kick on every beat and a noise hat
// between, two seconds, seamless when looped.
std::vector<float> FightLoop(int rate) {
    const float beat = 0.25f;
    const auto perBeat = static_cast<std::size_t>(static_cast<float>(rate) * beat);
    const float bass[8] = {110.0f, 110.0f, 130.81f, 110.0f, 146.83f, 130.81f, 98.0f, 103.83f};
    std::vector<float> out(perBeat * 8);
    Noise noise{7u};
    for (std::size_t k = 0; k < 8; ++k) {
        for (std::size_t i = 0; i < perBeat; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float fade = std::min({t / 0.005f, 1.0f, (beat - t) / 0.005f});
            const float kickHz = 50.0f + 90.0f * std::exp(-t * 30.0f);
            const float kick = 0.35f * std::exp(-t * 14.0f) * std::sin(2.0f * kPi * kickHz * t);
            const float hatT = t - beat * 0.5f;
            const float hat = hatT >= 0.0f ? 0.08f * std::exp(-hatT * 60.0f) * noise.Next() : 0.0f;
            const float line =
                0.14f * std::exp(-t * 5.0f) *
                (std::sin(2.0f * kPi * bass[k] * t) + 0.5f * std::sin(4.0f * kPi * bass[k] * t));
            out[k * perBeat + i] = fade * (kick + hat + line);
        }
    }
    return out;
}

}  // namespace

const SdlAudio::Clip* SdlAudio::Named(const std::vector<Clip>& clips, std::string_view name) {
    for (const Clip& c : clips) {
        if (!c.name.empty() && c.name == name) return &c;
    }
    return nullptr;
}

const SdlAudio::Clip* SdlAudio::Choose(const std::vector<Clip>& clips, std::string_view name) {
    if (const Clip* c = Named(clips, name)) return c;
    const auto generic = static_cast<std::size_t>(
        std::count_if(clips.begin(), clips.end(), [](const Clip& c) { return c.name.empty(); }));
    if (generic == 0) return nullptr;
    std::size_t k = Pick(name, generic);
    for (const Clip& c : clips) {
        if (c.name.empty() && k-- == 0) return &c;
    }
    return nullptr;
}

std::size_t SdlAudio::Pick(std::string_view clip, std::size_t count) {
    if (count == 0) return 0;
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (const char c : clip) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h % count;
}

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device (") + SDL_GetError() + "); playing silent");
        return;
    }
    // No format changes allowed: SDL converts, and the clips can be made in this one format.
    if (Mix_OpenAudioDevice(rate_, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("cannot open the audio device (") + Mix_GetError() +
                     "); playing silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    playing_.assign(kChannels, nullptr);
    Mix_ReserveChannels(1);
    Synthesise();
    ApplyVolumes();
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto* clips : {&sounds_, &music_}) {
        for (Clip& c : *clips) Mix_FreeChunk(c.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Add(std::vector<Clip>& to, std::vector<float> mono, std::string name) {
    Clip clip;
    clip.name = std::move(name);
    clip.samples.resize(mono.size() * 2);
    float peak = 0.0f;
    for (const float v : mono) peak = std::max(peak, std::fabs(v));
    // Made loud as designed, but never at full scale: a clip of its own never clips.
    const float gain = peak > kClipPeak ? kClipPeak / peak : 1.0f;
    clip.peak = std::min(peak * gain, 1.0f);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        const float v = std::clamp(mono[i] * gain, -1.0f, 1.0f) * 32767.0f;
        const auto s = static_cast<std::int16_t>(std::lround(v));
        clip.samples[2 * i] = s;
        clip.samples[2 * i + 1] = s;
    }
    clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.samples.data()),
                                   static_cast<Uint32>(clip.samples.size() * sizeof(std::int16_t)));
    if (clip.chunk == nullptr) {
        Log::Warning(std::string("cannot make an audio clip: ") + Mix_GetError());
        return;
    }
    // The chunk points into the vector's buffer, which moves with the vector unchanged.
    to.push_back(std::move(clip));
}

void SdlAudio::Synthesise() {
    // A pentatonic run, so any two sounds played together stay in tune.
    const float pentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    for (const float semis : pentatonic) {
        Add(sounds_, Tone(rate_, 392.0f * std::pow(2.0f, semis / 12.0f), 0.18f));
    }
    Add(sounds_, Burst(rate_, 0.12f, 30.0f, 1u));
    Add(sounds_, Burst(rate_, 0.25f, 14.0f, 2u));
    Add(sounds_, Burst(rate_, 0.08f, 60.0f, 3u));

    const float major[8] = {0, 4, 7, 12, 7, 4, 0, 4};
    const float minor[8] = {0, 3, 7, 10, 12, 10, 7, 3};
    const float sus[8] = {0, 5, 7, 12, 14, 12, 7, 5};
    Add(music_, Pattern(rate_, 220.0f, major));
    Add(music_, Pattern(rate_, 196.0f, minor));
    Add(music_, Pattern(rate_, 246.94f, sus));
    Add(music_, Pattern(rate_, 174.61f, major));

    // The fight's own sounds and the two loops.
    const int r = rate_;
    Add(sounds_, Sweep(r, 1400.0f, 900.0f, 0.05f, 70.0f, 0.3f), "tap");
    Add(sounds_, Mixed(Sweep(r, 180.0f, 70.0f, 0.14f, 22.0f, 0.55f), Burst(r, 0.08f, 45.0f, 4u)),
        "hit");
    Add(sounds_, Mixed(Sweep(r, 140.0f, 45.0f, 0.3f, 10.0f, 0.7f), Burst(r, 0.2f, 18.0f, 5u)),
        "heavy_hit");
    Add(sounds_, Mixed(Tone(r, 910.0f, 0.16f), Tone(r, 1370.0f, 0.12f)), "block");
    Add(sounds_, Burst(r, 0.16f, 16.0f, 6u), "whiff");
    Add(sounds_, Sweep(r, 260.0f, 1250.0f, 0.42f, 4.0f, 0.4f), "special");
    Add(sounds_,
        Mixed(Sweep(r, 196.0f, 190.0f, 0.9f, 3.5f, 0.4f),
              Sweep(r, 294.0f, 290.0f, 0.9f, 4.5f, 0.2f)),
        "round");
    Add(sounds_, Notes(r, {659.26f, 880.0f}, 0.09f, 0.3f), "fight");
    Add(sounds_, Sweep(r, 880.0f, 870.0f, 0.7f, 5.0f, 0.35f), "time");
    Add(sounds_, Mixed(Sweep(r, 620.0f, 70.0f, 0.9f, 3.0f, 0.5f), Burst(r, 0.45f, 7.0f, 8u)), "ko");
    Add(sounds_, Notes(r, {523.25f, 659.26f, 783.99f, 1046.5f}, 0.14f, 0.7f), "victory");
    // A falling minor line over a low drone: the fight is lost.
    Add(sounds_,
        Mixed(Notes(r, {392.0f, 349.23f, 311.13f, 261.63f}, 0.22f, 0.9f),
              Sweep(r, 98.0f, 92.0f, 1.6f, 2.2f, 0.25f)),
        "game_over");
    Add(music_, Pattern(rate_, 220.0f, major), "menu");
    Add(music_, FightLoop(rate_), "fight");
}

void SdlAudio::ApplyVolumes(const Clip* starting, bool music) {
    if (!open_) return;
    // The peaks of what plays, at the volumes asked for, add up to `sum`; the whole mix is
    // scaled so that the sum stays under the ceiling. The new clip counts before it starts.
    float sum = 0.0f;
    for (int ch = 0; ch < kChannels; ++ch) {
        const Clip* c = playing_[static_cast<std::size_t>(ch)];
        if (c == nullptr || Mix_Playing(ch) == 0) continue;
        if (music && ch == kMusicChannel) continue;  // about to be replaced
        sum += c->peak * (ch == kMusicChannel ? musicVolume_ : soundVolume_);
    }
    if (starting != nullptr) sum += starting->peak * (music ? musicVolume_ : soundVolume_);
    const float scale = sum > kMixCeiling ? kMixCeiling / sum : 1.0f;
    // Rounded down, so the scaled volumes never add up past the ceiling. All channels first,
    // then the music channel on its own: the order matters.
    auto mixVolume = [scale](float v) {
        return static_cast<int>(std::floor(Volume01(v) * scale * MIX_MAX_VOLUME));
    };
    Mix_Volume(-1, mixVolume(soundVolume_));
    Mix_Volume(kMusicChannel, mixVolume(musicVolume_));
}

void SdlAudio::PlayMusic(const std::string& clip, bool loop) {
    if (!open_) return;
    if (loop && !clip.empty() && clip == looping_ && Mix_Playing(kMusicChannel) != 0) return;
    Mix_HaltChannel(kMusicChannel);
    looping_.clear();
    const Clip* c = clip.empty() ? nullptr : Choose(music_, clip);
    playing_[kMusicChannel] = nullptr;
    if (c == nullptr) return;
    ApplyVolumes(c, true);
    playing_[kMusicChannel] = c;
    Mix_PlayChannel(kMusicChannel, c->chunk, loop ? -1 : 0);
    if (loop) looping_ = clip;
}

void SdlAudio::PlaySound(const std::string& clip) {
    if (!open_) return;
    // With every channel busy the sound is dropped, as a busy mixer would.
    const Clip* c = Choose(sounds_, clip);
    if (c == nullptr) return;
    ApplyVolumes(c);
    const int ch = Mix_PlayChannel(-1, c->chunk, 0);
    if (ch >= 0 && ch < kChannels) playing_[static_cast<std::size_t>(ch)] = c;
}

void SdlAudio::StopAllSounds() {
    if (!open_) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (ch != kMusicChannel) Mix_HaltChannel(ch);
    }
}

void SdlAudio::SetMusicVolume(float volume) {
    musicVolume_ = Volume01(volume);
    ApplyVolumes();
}

void SdlAudio::SetSoundVolume(float volume) {
    soundVolume_ = Volume01(volume);
    ApplyVolumes();
}

}  // namespace fd

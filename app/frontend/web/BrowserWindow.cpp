#include "frontend/web/BrowserWindow.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "frontend/FrameRecorder.h"
#include "frontend/SdlAudio.h"
#include "frontend/SdlInput.h"
#include "frontend/SdlWindow.h"

namespace fd {

namespace {

// The sound device, opened once the page has been touched (or a key pressed): a browser lets
// no sound play before that, and making its audio context and the game's clips is the largest
// part of the start. Until then the volumes and the looping music asked for are kept and
// handed over when it opens; sounds asked for before are dropped (none could be heard).
class LateAudio final : public AudioDevice {
  public:
    void PlayMusic(const std::string& clip, bool loop) override {
        music_ = loop ? clip : std::string();
        if (device_) device_->PlayMusic(clip, loop);
    }
    void PlaySound(const std::string& clip) override {
        if (device_) device_->PlaySound(clip);
    }
    void StopAllSounds() override {
        if (device_) device_->StopAllSounds();
    }
    void SetMusicVolume(float volume) override {
        musicVolume_ = volume;
        if (device_) device_->SetMusicVolume(volume);
    }
    void SetSoundVolume(float volume) override {
        soundVolume_ = volume;
        if (device_) device_->SetSoundVolume(volume);
    }

    // Opens the device once the page has had the player's activation (the page's
    // Module.fdActivated, web/page/pre.js).
    void OpenWhenActivated() {
        if (device_ || EM_ASM_INT({ return Module.fdActivated ? 1 : 0; }) == 0) return;
        device_ = std::make_unique<SdlAudio>();
        device_->SetMusicVolume(musicVolume_);
        device_->SetSoundVolume(soundVolume_);
        if (!music_.empty()) device_->PlayMusic(music_, true);
    }

  private:
    std::unique_ptr<SdlAudio> device_;
    std::string music_;  // the looping music playing, if any
    float musicVolume_ = 1.0f;
    float soundVolume_ = 1.0f;
};

class BrowserWindow final : public FrontEndWindow {
  public:
    explicit BrowserWindow(const std::filesystem::path& assets) : window_(Options(assets)) {}
    Renderer& renderer() override { return window_.renderer(); }
    AudioDevice& audio() override { return audio_; }
    // The frame goes onto the page's canvas at its full pixel size (SDL's window surface in
    // a browser counts page units, a quarter of the pixels at a ratio of 2), by the page's
    // Module.fdPresent (web/page/pre.js): a frame that drew nothing new is not put again, and
    // one drawn just after the frame put last puts only the rows it drew in.
    void Present() override {
        const std::uint64_t drawn = window_.drawnFrames();
        if (drawn == shownFrame_) return;
        const SDL_Surface* s = window_.output().surface();
        const FrameRecorder::Rows all{0, s->h};
        const std::span<const FrameRecorder::Rows> rows =
            drawn == shownFrame_ + 1 ? window_.drawnRows()
                                     : std::span<const FrameRecorder::Rows>(&all, 1);
        shownFrame_ = drawn;
        static_assert(sizeof(FrameRecorder::Rows) == 2 * sizeof(int), "rows are int pairs");
        EM_ASM({ Module.fdPresent($0, $1, $2, $3, $4, $5); }, s->pixels, s->w, s->h, s->pitch,
               rows.data(), rows.size());
    }
    void Poll(Input& input) override {
        audio_.OpenWhenActivated();
        input_.BeginFrame(input);
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
            window_.HandleEvent(e);
            ScaleMouse(e, window_.pixelRatio());
            input_.Handle(e, window_.viewport(), input);
        }
    }
    bool quitRequested() const override { return false; }

  private:
    static SdlWindow::Options Options(const std::filesystem::path& assets) {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SdlWindow::Options options;
        // The page sizes the canvas to the whole view; the window follows it.
        options.size = SdlWindow::Size{EM_ASM_INT({ return window.innerWidth; }),
                                       EM_ASM_INT({ return window.innerHeight; })};
        options.highDpi = true;
        options.assets = assets;
        return options;
    }
    // Mouse positions come in page units; the viewport counts device pixels.
    static void ScaleMouse(SDL_Event& e, float ratio) {
        const auto scale = [ratio](Sint32& v) {
            v = static_cast<Sint32>(static_cast<float>(v) * ratio);
        };
        if (e.type == SDL_MOUSEMOTION) {
            scale(e.motion.x);
            scale(e.motion.y);
        } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            scale(e.button.x);
            scale(e.button.y);
        }
    }

    SdlWindow window_;
    std::uint64_t shownFrame_ = 0;
    LateAudio audio_;
    SdlInput input_;
};

class BrowserUrlOpener final : public UrlOpener {
  protected:
    bool Launch(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
};

}  // namespace

std::unique_ptr<FrontEndWindow> OpenBrowserWindow(const std::filesystem::path& assets) {
    return std::make_unique<BrowserWindow>(assets);
}

std::unique_ptr<UrlOpener> MakeBrowserUrlOpener() {
    return std::make_unique<BrowserUrlOpener>();
}

}  // namespace fd

/*
 * Each volume button handler reads the current volume from the framework's audio, moves it one
 * step with Stepped, writes it back and calls Refresh, which reads both volumes again and copies
 * them to the sliders, the labels and the dimming of the buttons. The screen holds no volume of
 * its own, so what it shows is what the audio reports. The save transfer service is fetched anew
 * at each use and may be null; Update copies its status to the label.
 */
#include "platform/framework/screens/OptionsScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/SetShown.h"
#include "platform/engine/Ui.h"
#include "platform/framework/Framework.h"
#include "platform/io/SaveTransfer.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
// Goes to the nearest whole percent instead of cutting off: 0.346 shows as 35%.
std::string Percent(float volume) {
    return std::to_string(std::lround(volume * 100.0f)) + "%";
}
}  // namespace

void OptionsScreen::Register(BehaviourCatalog& catalog) {
    using S = OptionsScreen;
    // The sliders and the value labels are Required because Refresh uses them without a null test;
    // the step buttons and the status label may be absent and are tested before use.
    catalog.Add<S>("OptionsScreen")
        .Setting<BehaviourRef<Slider>>("musicVolume", [](S& s, const auto& r) { s.music_ = r; })
        .Required()
        .Setting<BehaviourRef<Slider>>("soundVolume", [](S& s, const auto& r) { s.sound_ = r; })
        .Required()
        .Setting<BehaviourRef<Label>>("musicValue", [](S& s, const auto& r) { s.musicValue_ = r; })
        .Required()
        .Setting<BehaviourRef<Label>>("soundValue", [](S& s, const auto& r) { s.soundValue_ = r; })
        .Required()
        .Setting<BehaviourRef<Button>>("musicDownButton",
                                       [](S& s, const auto& r) { s.musicDown_ = r; })
        .Setting<BehaviourRef<Button>>("musicUpButton", [](S& s, const auto& r) { s.musicUp_ = r; })
        .Setting<BehaviourRef<Button>>("soundDownButton",
                                       [](S& s, const auto& r) { s.soundDown_ = r; })
        .Setting<BehaviourRef<Button>>("soundUpButton", [](S& s, const auto& r) { s.soundUp_ = r; })
        .Operation("OnMusicDown", &S::OnMusicDown)
        .Operation("OnMusicUp", &S::OnMusicUp)
        .Operation("OnSoundDown", &S::OnSoundDown)
        .Operation("OnSoundUp", &S::OnSoundUp)
        .Setting<ObjectRef>("saveTransfer", [](S& s, const auto& r) { s.transferGroup_ = r; })
        .Setting<BehaviourRef<Label>>("saveTransferStatus",
                                      [](S& s, const auto& r) { s.transferStatus_ = r; })
        .Operation("OnBack", &S::OnBack)
        .Operation("OnExportSaves", &S::OnExportSaves)
        .Operation("OnImportSaves", &S::OnImportSaves);
}

// Adds first, then rounds to whole tenths, then clamps, so a volume off the grid lands on it with
// its first step: 0.34 up is 4.4 tenths and gives 0.4, and 0.97 up rounds to 1.1 and is cut to 1.
float OptionsScreen::Stepped(float volume, float delta) {
    // Comparisons with NaN are false, so std::clamp would let it through; it counts as 0 here.
    const float v = std::isnan(volume) ? 0.0f : volume;
    return std::clamp(std::round((v + delta) * 10.0f) / 10.0f, 0.0f, 1.0f);
}

void OptionsScreen::OnShow() {
    FrameworkScreen::OnShow();
    SetShown(transferGroup_, framework().services().saveTransfer != nullptr);
    Refresh();
}

void OptionsScreen::OnExportSaves() {
    if (SaveTransfer* transfer = framework().services().saveTransfer) transfer->Export();
}

void OptionsScreen::OnImportSaves() {
    if (SaveTransfer* transfer = framework().services().saveTransfer) transfer->Import();
}

// The status is copied on each call and not just after a press, so a text that changes later still
// reaches the label.
void OptionsScreen::Update() {
    const SaveTransfer* transfer = framework().services().saveTransfer;
    if (transfer != nullptr && transferStatus_) transferStatus_->text = transfer->status();
}

void OptionsScreen::OnMusicDown() {
    framework().audio().SetMusicVolume(Stepped(framework().audio().musicVolume(), -kStep));
    Refresh();
}

void OptionsScreen::OnMusicUp() {
    framework().audio().SetMusicVolume(Stepped(framework().audio().musicVolume(), kStep));
    Refresh();
}

void OptionsScreen::OnSoundDown() {
    framework().audio().SetSoundVolume(Stepped(framework().audio().soundVolume(), -kStep));
    Refresh();
}

void OptionsScreen::OnSoundUp() {
    framework().audio().SetSoundVolume(Stepped(framework().audio().soundVolume(), kStep));
    Refresh();
}

void OptionsScreen::OnBack() {
    framework().screenFlow().Show(ScreenRole::MainMenu);
}

// Needs the sliders and value labels set. Called on show and after each step, it updates both
// volumes even when one changed.
void OptionsScreen::Refresh() {
    const float music = framework().audio().musicVolume();
    const float sound = framework().audio().soundVolume();
    music_->SetValue(music);
    sound_->SetValue(sound);
    musicValue_->text = Percent(music);
    soundValue_->text = Percent(sound);
    // A step past the end would change nothing: its button says so before the press.
    auto can = [](BehaviourRef<Button>& button, bool acts) {
        if (Button* b = button.Get()) b->dimmed = !acts;
    };
    // Comparing with exactly 0 and 1 works because Stepped clamps to these very values: at 0 the
    // down button is dimmed, at 1 the up button.
    can(musicDown_, music > 0.0f);
    can(musicUp_, music < 1.0f);
    can(soundDown_, sound > 0.0f);
    can(soundUp_, sound < 1.0f);
}

}  // namespace fd

#include "platform/framework/screens/OptionsScreen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "platform/framework/Framework.h"
#include "platform/framework/screens/ScreenLayout.h"

namespace fd {

namespace {
std::string Percent(float volume) {
    return std::to_string(std::lround(volume * 100.0f)) + "%";
}
}  // namespace

void OptionsScreen::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.options);
    auto& screen = root.AddBehaviour<OptionsScreen>();
    ScreenLayout::Background(root);
    ScreenLayout::Title(root, "Options");
    const Vec2 stepSize{160.0f, 160.0f};
    const Vec2 sliderSize{560.0f, 60.0f};
    const Vec2 valueSize{300.0f, 70.0f};
    // A lone minus or plus at the button font is a speck on a square this size.
    auto step = [&root, stepSize](std::string name, std::string caption, Vec2 centre,
                                  std::function<void()> onClick) {
        Button& b = ScreenLayout::AddButton(root, std::move(name), std::move(caption), centre,
                                            stepSize, std::move(onClick));
        b.gameObject().GetBehaviour<Label>()->fontSize = 96.0f;
    };

    ScreenLayout::AddLabel(root, "musicLabel", "Music volume", {540.0f, 1560.0f}, {1000.0f, 80.0f});
    step("OnMusicDown", "\u2212", {150.0f, 1400.0f}, [&screen] { screen.OnMusicDown(); });
    screen.music_ = &ScreenLayout::AddSlider(root, "musicVolume", {540.0f, 1400.0f}, sliderSize);
    step("OnMusicUp", "+", {930.0f, 1400.0f}, [&screen] { screen.OnMusicUp(); });
    screen.musicValue_ =
        &ScreenLayout::AddLabel(root, "musicValue", "", {540.0f, 1270.0f}, valueSize);

    ScreenLayout::AddLabel(root, "soundLabel", "Sound volume", {540.0f, 1060.0f}, {1000.0f, 80.0f});
    step("OnSoundDown", "\u2212", {150.0f, 900.0f}, [&screen] { screen.OnSoundDown(); });
    screen.sound_ = &ScreenLayout::AddSlider(root, "soundVolume", {540.0f, 900.0f}, sliderSize);
    step("OnSoundUp", "+", {930.0f, 900.0f}, [&screen] { screen.OnSoundUp(); });
    screen.soundValue_ =
        &ScreenLayout::AddLabel(root, "soundValue", "", {540.0f, 770.0f}, valueSize);

    ScreenLayout::AddButton(root, "OnBack", "Back", ScreenLayout::kBackCentre,
                            ScreenLayout::kBackSize, [&screen] { screen.OnBack(); });
}

float OptionsScreen::Stepped(float volume, float delta) {
    const float v = std::isnan(volume) ? 0.0f : volume;
    return std::clamp(std::round((v + delta) * 10.0f) / 10.0f, 0.0f, 1.0f);
}

void OptionsScreen::OnShow() {
    FrameworkScreen::OnShow();
    Refresh();
}

void OptionsScreen::OnMusicDown() {
    framework().SetMusicVolume(Stepped(framework().musicVolume(), -kStep));
    Refresh();
}

void OptionsScreen::OnMusicUp() {
    framework().SetMusicVolume(Stepped(framework().musicVolume(), kStep));
    Refresh();
}

void OptionsScreen::OnSoundDown() {
    framework().SetSoundVolume(Stepped(framework().soundVolume(), -kStep));
    Refresh();
}

void OptionsScreen::OnSoundUp() {
    framework().SetSoundVolume(Stepped(framework().soundVolume(), kStep));
    Refresh();
}

void OptionsScreen::OnBack() {
    framework().ShowMainMenuScreen();
}

void OptionsScreen::Refresh() {
    music_->SetValue(framework().musicVolume());
    sound_->SetValue(framework().soundVolume());
    musicValue_->text = Percent(framework().musicVolume());
    soundValue_->text = Percent(framework().soundVolume());
}

}  // namespace fd

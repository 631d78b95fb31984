// Music and sound volume, each a slider with a down and an up button in steps of 0.1 (the
// button that would go past 0 or 100 % is drawn dimmed, when the scene names it). Every
// change goes to the framework at once (FrameworkAudio::SetMusicVolume / SetSoundVolume), which
// keeps it in the preference store when there is one. Where the platform can move the save
// files in and out (PlatformServices::saveTransfer), the `saveTransfer` group offers
// OnExportSaves and OnImportSaves and its `saveTransferStatus` label says how the last one went;
// elsewhere the group is hidden.
#pragma once

#include "platform/framework/FrameworkScreen.h"

namespace fd {

class BehaviourCatalog;
class Button;
class Label;
class Slider;

class OptionsScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;

    static constexpr float kStep = 0.1f;
    static void Register(BehaviourCatalog& catalog);

    void OnShow() override;
    void OnMusicDown();
    void OnMusicUp();
    void OnSoundDown();
    void OnSoundUp();
    void OnBack();
    void OnExportSaves();
    void OnImportSaves();
    void Update() override;

    // `volume` moved by `delta` and kept on the 0.1 grid within 0..1.
    static float Stepped(float volume, float delta);

  private:
    void Refresh();
    BehaviourRef<Slider> music_;
    BehaviourRef<Slider> sound_;
    BehaviourRef<Label> musicValue_;
    BehaviourRef<Label> soundValue_;
    BehaviourRef<Button> musicDown_, musicUp_, soundDown_, soundUp_;
    ObjectRef transferGroup_;
    BehaviourRef<Label> transferStatus_;
};

}  // namespace fd

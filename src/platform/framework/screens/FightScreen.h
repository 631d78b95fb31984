// The fight: both fighters' names and life bars (the damage just taken trails behind), the
// round clock, the two fighters drawn as moving figures on the stage with the blows' sparks,
// damage figures and hit-stop, the count of hits in a row (`comboCounter`), and the player's
// buttons (step back and forward, attack, special with its meter, block, pause). Keys and
// controller buttons act through the game's actions (left, right, down, attack, special,
// block, pause), whatever the bindings press them with.
//
// A fight is one round. It opens with "Ready?", then "Fight!" (nobody acts yet); a knockout shows
// `KOBanner` in slow motion and the winner's pose, a round ended by the clock "Time"; then the
// flow goes on. Outside story mode the screen shows the result over the stage (`FightResult`
// with `OnRematch` and `OnBack`) instead. `OnPause` opens `PausePanel` (`OnResume`,
// `OnQuitFight` to the main menu) and stops game time while it is open. In training there is
// no round clock and a back button leaves.
//
// The fight itself is the framework's (Framework::BeginFight when shown, FightSession::Advance
// every tick with the frame's game time, Abandon when taken down); the screen only shows it and
// hands it the presses. Once shown it allocates nothing per frame.
#pragma once

#include <cstdint>

#include "platform/engine/ObjectRef.h"
#include "platform/framework/FrameworkScreen.h"
#include "platform/framework/screens/FightCamera.h"

namespace fd {

class Button;
class BehaviourCatalog;
class FightEffects;
class FighterFigure;
class StageBackdrop;
class Image;
class Label;
class LifeBar;
class Slider;
enum class FightAction;

class FightScreen : public FrameworkScreen {
  public:
    using FrameworkScreen::FrameworkScreen;

    static void Register(BehaviourCatalog& catalog);

    // How long the camera shakes after a heavy blow, and how far.
    static constexpr double kShakeSeconds = 0.25;
    static constexpr float kShakePixels = 14.0f;
    // A figure follows its fighter's place on the stage with this time constant (a step or a
    // knockback moves the fighter at once).
    static constexpr double kGlideSeconds = 0.05;
    // The camera keeps this much more room on the side a knocked-out fighter falls to.
    static constexpr float kFallRoom = 260.0f;
    // And at least this much beyond the farthest the figures reach as they are drawn.
    static constexpr float kFrameMargin = 12.0f;
    // A strike pressed while the fighter is busy is kept this long and goes once it is free.
    static constexpr double kBufferSeconds = 0.25;

    void Awake() override;
    void OnShow() override;
    void OnHide() override;
    void DoFixedUpdate() override;
    bool ShowFightResult(int winner) override;

    void OnAttack();
    void OnSpecial();
    void OnBlock();
    void OnStepForward();
    void OnStepBack();
    void OnPause();
    void OnResume();
    void OnQuitFight();
    void OnRematch();
    void OnBack();

    bool paused() const { return paused_; }
    // Frames the fighters (and the blows' effects) and the stage; the HUD stays put.
    const FightCamera& camera() const { return camera_; }

  private:
    static constexpr int kNothingBuffered = -1;
    // A press of a strike: taken now, or kept for when the fighter is free.
    void Press(FightAction action);
    // A held control: acts now if the fight takes it.
    bool Act(FightAction action);
    void ReadControls();
    void Refresh();
    void ShowBlow();
    // The figures glide after their fighters and the camera follows them (both stand still
    // with the fight in a hit-stop); it places what it films and the stage, and the arena
    // shakes after a heavy blow. `snap`: straight there (a new fight).
    void Film(double dt, bool snap);
    void ApplyTimeScale();
    BehaviourRef<Image> background_;
    BehaviourRef<Label> names_[2];
    BehaviourRef<LifeBar> lives_[2];
    BehaviourRef<FighterFigure> figures_[2];
    BehaviourRef<StageBackdrop> stage_;
    BehaviourRef<Label> clock_;
    BehaviourRef<Label> combo_;
    double comboLeft_ = 0.0;
    BehaviourRef<Button> special_;
    BehaviourRef<Button> stepBack_;
    BehaviourRef<Button> stepForward_;
    BehaviourRef<Button> block_;
    // The game's actions the fight reads (ActionMap::kNone for one the bindings lack).
    struct Controls {
        int left, right, down, attack, special, block, pause;
    };
    Controls actions_{-1, -1, -1, -1, -1, -1, -1};
    int buffered_ = kNothingBuffered;
    double bufferLeft_ = 0.0;
    BehaviourRef<Slider> specialMeter_;
    BehaviourRef<Label> roundBanner_;
    BehaviourRef<FightEffects> effects_;
    // `arena` shakes; `camera`, inside it, holds the fighters and effects in stage
    // coordinates and is scaled and moved by the camera.
    ObjectRef arena_;
    ObjectRef view_;
    ObjectRef koBanner_;
    ObjectRef pausePanel_;
    ObjectRef fightResult_;
    BehaviourRef<Label> resultText_;
    ObjectRef trainingBack_;
    ObjectRef controls_;
    ObjectRef pauseButton_;
    int shownSeconds_ = -1;
    std::uint32_t shownBlow_ = 0;
    bool shownEnd_ = false;
    bool paused_ = false;
    bool resultShown_ = false;
    bool announcedFight_ = false;
    double shake_ = 0.0;
    std::uint32_t shakeStep_ = 0;
    FightCamera camera_;
    // Where the figures stand (stage x), gliding after the fighters.
    float shownX_[2] = {0.0f, 0.0f};
};

}  // namespace fd

/*
 * Shows a running fight and turns the player's input into fight actions. A fixed update reads the
 * controls, advances the session, takes the time scale from it, copies the fight's state into the
 * HUD, figures and effects (Refresh), and lastly moves the figures and the camera (Film). Blows
 * and the end of the fight are noticed by comparing the fight with what was shown last, so the
 * following ticks do not repeat their sounds. paused_ and resultShown_ both shut off the player's
 * actions; paused_ also stops the session and game time. OnShow must begin the fight before its
 * first Refresh and Film, since both read it.
 */
#include "platform/framework/screens/FightScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/engine/Mathf.h"
#include "platform/engine/SetShown.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/FightView.h"
#include "platform/framework/screens/FighterFigure.h"
#include "platform/framework/screens/StageBackdrop.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
// The pointer is borrowed from the definition's own string, or is a literal when the player has no
// fighter: copy or format it at once rather than keep it. Two missing fighters still get different
// names, so ShowFightResult does not take them for a mirror match.
const char* NameOf(const FighterDefinition* f, int player) {
    if (f != nullptr) return f->characterName.c_str();
    return player == 1 ? "Player 1" : "Player 2";
}

// How long "Fight!" stays up once the fighters may act.
constexpr double kFightBannerSeconds = 0.6;
// The opening's last stretch says "Fight!"; before it, "Ready?".
constexpr double kFightCallSeconds = 0.8;
}  // namespace

// Registers the behaviours this screen refers to along with the screen itself. Required marks the
// setting just before it. `stage` alone goes without, so stage_ may be empty and its users test
// Get() first, while labels, bars and figures are used unchecked; a new reference used that way
// needs Required as well.
void FightScreen::Register(BehaviourCatalog& catalog) {
    FighterFigure::Register(catalog);
    StageBackdrop::Register(catalog);
    FightEffects::Register(catalog);
    LifeBar::Register(catalog);
    using S = FightScreen;
    using LabelRef = BehaviourRef<Label>;
    using ImageRef = BehaviourRef<Image>;
    using SliderRef = BehaviourRef<Slider>;
    using LifeRef = BehaviourRef<LifeBar>;
    using FigureRef = BehaviourRef<FighterFigure>;
    catalog.Add<S>("FightScreen")
        .Setting<ImageRef>("background", [](S& s, const auto& r) { s.background_ = r; })
        .Required()
        .Setting<LabelRef>("player1Name", [](S& s, const auto& r) { s.names_[0] = r; })
        .Required()
        .Setting<LabelRef>("player2Name", [](S& s, const auto& r) { s.names_[1] = r; })
        .Required()
        .Setting<LifeRef>("player1Life", [](S& s, const auto& r) { s.lives_[0] = r; })
        .Required()
        .Setting<LifeRef>("player2Life", [](S& s, const auto& r) { s.lives_[1] = r; })
        .Required()
        .Setting<FigureRef>("player1Figure", [](S& s, const auto& r) { s.figures_[0] = r; })
        .Required()
        .Setting<FigureRef>("player2Figure", [](S& s, const auto& r) { s.figures_[1] = r; })
        .Required()
        .Setting<LabelRef>("roundClock", [](S& s, const auto& r) { s.clock_ = r; })
        .Required()
        .Setting<LabelRef>("comboCounter", [](S& s, const auto& r) { s.combo_ = r; })
        .Required()
        .Setting<BehaviourRef<Button>>("specialButton", [](S& s, const auto& r) { s.special_ = r; })
        .Required()
        .Setting<BehaviourRef<Button>>("stepBackButton",
                                       [](S& s, const auto& r) { s.stepBack_ = r; })
        .Required()
        .Setting<BehaviourRef<Button>>("stepForwardButton",
                                       [](S& s, const auto& r) { s.stepForward_ = r; })
        .Required()
        .Setting<BehaviourRef<Button>>("blockButton", [](S& s, const auto& r) { s.block_ = r; })
        .Required()
        .Setting<SliderRef>("specialMeter", [](S& s, const auto& r) { s.specialMeter_ = r; })
        .Required()
        .Setting<LabelRef>("roundBanner", [](S& s, const auto& r) { s.roundBanner_ = r; })
        .Required()
        .Setting<BehaviourRef<FightEffects>>("effects", [](S& s, const auto& r) { s.effects_ = r; })
        .Required()
        .Setting<ObjectRef>("arena", [](S& s, const ObjectRef& r) { s.arena_ = r; })
        .Required()
        .Setting<ObjectRef>("camera", [](S& s, const ObjectRef& r) { s.view_ = r; })
        .Required()
        .Setting<BehaviourRef<StageBackdrop>>("stage", [](S& s, const auto& r) { s.stage_ = r; })
        .Setting<ObjectRef>("KOBanner", [](S& s, const ObjectRef& r) { s.koBanner_ = r; })
        .Required()
        .Setting<ObjectRef>("PausePanel", [](S& s, const ObjectRef& r) { s.pausePanel_ = r; })
        .Required()
        .Setting<ObjectRef>("FightResult", [](S& s, const ObjectRef& r) { s.fightResult_ = r; })
        .Required()
        .Setting<LabelRef>("resultText", [](S& s, const auto& r) { s.resultText_ = r; })
        .Required()
        .Setting<ObjectRef>("trainingBack", [](S& s, const ObjectRef& r) { s.trainingBack_ = r; })
        .Required()
        .Setting<ObjectRef>("controls", [](S& s, const ObjectRef& r) { s.controls_ = r; })
        .Required()
        .Setting<ObjectRef>("pauseButton", [](S& s, const ObjectRef& r) { s.pauseButton_ = r; })
        .Required()
        .Operation("OnAttack", &S::OnAttack)
        .Operation("OnSpecial", &S::OnSpecial)
        .Operation("OnBlock", &S::OnBlock)
        .Operation("OnStepForward", &S::OnStepForward)
        .Operation("OnStepBack", &S::OnStepBack)
        .Operation("OnPause", &S::OnPause)
        .Operation("OnResume", &S::OnResume)
        .Operation("OnQuitFight", &S::OnQuitFight)
        .Operation("OnRematch", &S::OnRematch)
        .Operation("OnBack", &S::OnBack);
}

void FightScreen::Awake() {
    // Room for the longest texts up front, so a running fight never allocates for them.
    combo_->text.reserve(96);
    // Sixteen characters hold the banner's words and the longest clock text, 2147483647 with its
    // ten digits.
    roundBanner_->text.reserve(16);
    clock_->text.reserve(16);
}

// Sets everything a previous fight may have left behind, since the same screen object can be shown
// again for a rematch. The steps up to BeginFight prepare the look and the flags; those after it
// read the new fight.
void FightScreen::OnShow() {
    FrameworkScreen::OnShow();
    Framework& f = framework();
    const Stage& stage = f.stages().Get(f.selectedStage);
    background_->color = stage.color;
    if (StageBackdrop* backdrop = stage_.Get()) backdrop->art = stage.art;
    const FighterDefinition* one = f.rosters().GetPlayerCharacter(1);
    const FighterDefinition* two = f.rosters().GetPlayerCharacter(2);
    const bool twins = one != nullptr && two != nullptr && one->characterName == two->characterName;
    for (int p = 0; p < 2; ++p) {
        const FighterDefinition* fighter = p == 0 ? one : two;
        names_[p]->text = NameOf(fighter, p + 1);
        figures_[p]->twin = twins;
        // Without a definition the figure keeps the colour and look it had; the fight itself then
        // does not start, and the message below says so.
        if (fighter != nullptr) {
            figures_[p]->color = fighter->color;
            figures_[p]->look = fighter->figure;
        }
    }
    const ActionMap& map = engine().input().actions();
    // Filled by position, so this list must keep the order of the fields in Controls (left, right,
    // down, attack, special, block, pause). All are ints, and a swap would compile and silently
    // exchange two controls.
    actions_ = {map.Find("left"),    map.Find("right"), map.Find("down"), map.Find("attack"),
                map.Find("special"), map.Find("block"), map.Find("pause")};
    // shownEnd_ and announcedFight_ let Refresh play the end and "Fight!" sounds once a fight, so
    // they must be cleared before the Refresh below.
    paused_ = resultShown_ = shownEnd_ = announcedFight_ = false;
    buffered_ = kNothingBuffered;
    SetShown(koBanner_, false);
    SetShown(pausePanel_, false);
    SetShown(fightResult_, false);
    SetShown(roundBanner_.object(), true);
    SetShown(controls_, true);
    SetShown(pauseButton_, true);
    const bool training = f.gameMode == GameMode::TrainingRoom;
    SetShown(trainingBack_, training);
    SetShown(clock_.object(), !training);
    // The combo label doubles as the place for the error. With comboLeft_ at 0 the countdown in
    // DoFixedUpdate never clears it, so the message stays up.
    combo_->text = f.BeginFight() ? "" : "No fight: a fighter is missing";
    comboLeft_ = 0.0;
    f.audio().PlayMusic("fight");
    if (f.fightSession().fight() != nullptr) f.audio().PlaySound("round");
    Refresh();
    // Refresh has just put the current life in the bars, and Reset starts the trail from that
    // value. In the reverse order the trail would start from the life the bars showed before.
    for (const auto& life : lives_) life->Reset();
    shake_ = 0.0;
    // Snapped, so that the figures and the camera do not glide in from where the last fight left
    // them. It follows Refresh, which gives the figures the poses they are framed in.
    Film(0.0, true);
}

// The fight may be left while paused or in slow motion; the engine's time scale outlives this
// screen, so it goes back to 1 here.
void FightScreen::OnHide() {
    framework().fightSession().Abandon();
    engine().time().SetTimeScale(1.0);
}

// Controls come before Advance so that a press counts in the same tick, and Refresh and Film come
// after it so that they show its outcome. dt is read once at the top: a time scale changed by
// ApplyTimeScale does not alter the step already under way.
void FightScreen::DoFixedUpdate() {
    ReadControls();
    const double dt = engine().time().deltaTime();
    if (!paused_) framework().fightSession().Advance(dt);
    ApplyTimeScale();
    Refresh();
    // The first test keeps the countdown from running once it has ended, so the text is cleared a
    // single time, on the tick that crosses zero.
    if (comboLeft_ > 0.0 && (comboLeft_ -= dt) <= 0.0) combo_->text.clear();
    Film(dt, false);
}

// Works in three stages: the figures glide to their fighters, the camera frames them, and the
// result is handed to the backdrop, the filmed object and the arena. Without a fight the first two
// are skipped and the camera stays as it was.
void FightScreen::Film(double dt, bool snap) {
    const FightSession& session = framework().fightSession();
    if (const Fight* fight = session.fight()) {
        const float x1 = fight->position(1), x2 = fight->position(2);
        // In a hit-stop the glide is 0 and Follow is not called, so the picture holds. Otherwise
        // the share covered is 1 - exp(-dt / 0.05): a dt of 0.05 covers about 63% of the way, and
        // two steps of 0.025 come to the same, so the speed does not depend on the tick length.
        const bool still = fight->frozen() || session.knockoutFreeze();
        // A step or a knockback moves a fighter at once; its figure gets there in a glide.
        const float glide = snap    ? 1.0f
                            : still ? 0.0f
                                    : static_cast<float>(1.0 - std::exp(-dt / kGlideSeconds));
        for (int p = 0; p < 2; ++p) {
            float& x = shownX_[p];
            const float to = fight->position(p + 1);
            // A place that is no number would stay so through any glide, so it is replaced by the
            // target outright.
            x = std::isfinite(x) ? x + (to - x) * glide : to;
            // An exponential glide gets ever nearer without arriving; this ends it.
            if (std::fabs(to - x) < FightCamera::kRestPan) x = to;  // come to rest
            figures_[p]->gameObject().transform.position.x = x;
        }
        // A fighter knocked out falls away from the other: room for the fall on its side.
        const int fallen = fight->over() && fight->knockOut() ? 3 - fight->winner() : 0;
        // With winner 1, fallen is 2 and the right side gets 210 + 260 = 470 while the left keeps
        // 210. A round ended by the clock leaves fallen at 0 and both sides at 210.
        const float left = FightCamera::kRoom + (fallen == 1 ? kFallRoom : 0.0f);
        const float right = FightCamera::kRoom + (fallen == 2 ? kFallRoom : 0.0f);
        if (snap) {
            camera_.Snap(x1, x2, left, right);
        } else if (!still) {
            camera_.Follow(x1, x2, dt, left, right);
        }
        // Whatever the room and the glide, the whole of both figures is on the screen: a
        // limb reaching out further, or a fall the glide has not caught up with, takes the
        // camera with it.
        float from = kCanvasWidth, to = 0.0f;
        // from and to start at the opposite edges so that the first figure can replace both. The
        // span is measured around shownX_, where the figures are drawn, not around the fighters'
        // own places, which may be a glide ahead.
        for (int p = 0; p < 2; ++p) {
            FighterFigure& figure = *figures_[p].Get();
            const FighterFigure::Span reach = figure.Reach(figure.gameObject().transform.size.y);
            from = std::min(from, shownX_[p] - reach.left - kFrameMargin);
            to = std::max(to, shownX_[p] + reach.right + kFrameMargin);
        }
        // Comes after Snap or Follow because it corrects their result; a later Follow could move a
        // limb off the screen again. It runs in a hit-stop too.
        camera_.Contain(from, to);
    }
    // Handed over once the camera has finished moving for this tick, so the backdrop and the
    // fighters are placed by the same zoom and centre.
    if (StageBackdrop* stage = stage_.Get()) stage->camera = camera_;
    if (GameObject* view = view_.Get()) {
        // What it films stands in stage coordinates: stage x lands at ScreenX(x), and the
        // floor line (canvas y up) stays where it is.
        const float zoom = camera_.zoom();
        const float floor = kCanvasHeight - FightCamera::kFloorY;
        view->transform.localScale = {zoom, zoom, 1.0f};
        // The shift in y undoes what the scaling does to the floor. With a floor at 100 and a zoom
        // of 1.2 it is 100 - 120 = -20, and the floor lands at 120 - 20 = 100 again.
        view->transform.position = {camera_.ScreenX(0.0f), floor - floor * zoom, 0.0f};
    }
    GameObject* arena = arena_.Get();
    if (arena == nullptr) return;
    shake_ = std::max(0.0, shake_ - dt);
    // The swing shrinks in proportion to the time left: 14 pixels at 0.25 seconds, 7 at 0.125. At
    // 0 the offsets below are 0 as well, which puts the arena back exactly where it belongs.
    const float k = static_cast<float>(shake_ / kShakeSeconds) * kShakePixels;
    ++shakeStep_;
    // Taking the step modulo 64 keeps the phase small enough for exact floats however long the
    // screen runs. 64 divides the counter's range, so its wrap-around does not break the sequence.
    // The different factors keep x and y from swinging together.
    const float phase = static_cast<float>(shakeStep_ % 64U);
    arena->transform.position.x = k * std::sin(phase * 2.1f);
    arena->transform.position.y = k * std::cos(phase * 1.7f);
}

// The scale is derived afresh from paused_ and the session at every call, so resuming in the
// middle of a slow motion goes back to the slow motion and not to full speed.
void FightScreen::ApplyTimeScale() {
    engine().time().SetTimeScale(paused_ ? 0.0 : framework().fightSession().timeScale());
}

void FightScreen::ReadControls() {
    const Input& in = engine().input();
    // Read before the paused_ test below, so that the same control that pauses can also resume.
    if (in.GetActionDown(actions_.pause) && !resultShown_) {
        if (paused_) {
            OnResume();
        } else {
            OnPause();
        }
    }
    if (paused_ || resultShown_) {
        // A strike kept from before a pause must not go off when the fight resumes.
        buffered_ = kNothingBuffered;
        return;
    }
    // A strike pressed while the fighter was still busy goes as soon as it is free.
    if (buffered_ != kNothingBuffered) {
        // The kept strike is tried before the held controls are read, so a held step or guard does
        // not get in ahead of it. Time is taken off first but Act is still called on the tick that
        // runs out: with 0.25 seconds and ticks of 0.1 it is tried at 0.15, 0.05 and -0.05, then
        // dropped.
        bufferLeft_ -= engine().time().deltaTime();
        if (framework().fightSession().Act(Framework::kLocalPlayer,
                                           static_cast<FightAction>(buffered_)) ||
            bufferLeft_ <= 0.0)
            buffered_ = kNothingBuffered;
    }
    // Player 1 faces right: right steps in, left steps away. Held (a key or a finger on the
    // button), the steps go on and the guard stays up.
    const Controls& a = actions_;
    // Held controls go straight to Act and a refusal is ignored, because the next tick asks again.
    // Strikes use GetActionDown and Press instead, so holding the key does not repeat them.
    if (in.GetAction(a.right) || stepForward_->pressed()) Act(FightAction::StepForward);
    if (in.GetAction(a.left) || stepBack_->pressed()) Act(FightAction::StepBack);
    if (in.GetAction(a.block) || in.GetAction(a.down) || block_->pressed()) Act(FightAction::Block);
    if (in.GetActionDown(a.attack)) Press(FightAction::Attack);
    if (in.GetActionDown(a.special)) Press(FightAction::Special);
}

// False means the action was not taken, either by the session or because the screen is paused or
// showing the result. Press uses that to decide whether to keep a strike.
bool FightScreen::Act(FightAction action) {
    if (paused_ || resultShown_) return false;
    return framework().fightSession().Act(Framework::kLocalPlayer, action);
}

// A newer strike replaces one still waiting and starts its time again, so there is at most one in
// the buffer. Steps and blocks are never kept. An action that is taken empties the buffer, so an
// older strike does not follow it.
void FightScreen::Press(FightAction action) {
    if (Act(action)) {
        buffered_ = kNothingBuffered;
    } else if (!paused_ && !resultShown_ &&
               (action == FightAction::Attack || action == FightAction::Special)) {
        buffered_ = static_cast<int>(action);
        bufferLeft_ = kBufferSeconds;
    }
    // Shows the effect of the press at once instead of on the next tick.
    Refresh();
}

void FightScreen::OnAttack() {
    Press(FightAction::Attack);
}

void FightScreen::OnSpecial() {
    Press(FightAction::Special);
}

void FightScreen::OnBlock() {
    Press(FightAction::Block);
}

void FightScreen::OnStepForward() {
    Press(FightAction::StepForward);
}

void FightScreen::OnStepBack() {
    Press(FightAction::StepBack);
}

// Ignored once the result is up, so the pause panel cannot open over it. The time scale is set
// right here rather than at the next tick.
void FightScreen::OnPause() {
    if (paused_ || resultShown_) return;
    paused_ = true;
    SetShown(pausePanel_, true);
    ApplyTimeScale();
}

void FightScreen::OnResume() {
    if (!paused_) return;
    paused_ = false;
    SetShown(pausePanel_, false);
    ApplyTimeScale();
}

// Sets the scale to 1 directly, since ApplyTimeScale would give the session's, which may still be
// in slow motion. The pause panel is left as it is; OnShow hides it.
void FightScreen::OnQuitFight() {
    paused_ = false;
    engine().time().SetTimeScale(1.0);
    framework().screenFlow().Show(ScreenRole::MainMenu);
}

// Valid only from the result panel. resultShown_ stays set until OnShow clears it for the new
// fight.
void FightScreen::OnRematch() {
    if (!resultShown_) return;
    framework().StartFight();
}

void FightScreen::OnBack() {
    paused_ = false;
    engine().time().SetTimeScale(1.0);
    framework().story().LeaveFight();
}

// Swaps the fight's controls and banners for the result panel. resultShown_ is set first: from
// then on input is ignored and Refresh keeps the K.O. banner down, which it would otherwise raise
// again on the next tick.
bool FightScreen::ShowFightResult(int winner) {
    Framework& f = framework();
    resultShown_ = true;
    paused_ = false;
    SetShown(pausePanel_, false);
    SetShown(trainingBack_, false);
    SetShown(controls_, false);
    SetShown(pauseButton_, false);
    SetShown(fightResult_, true);
    // The panel takes the banners' place: "Time" or "K.O." would only show around it.
    SetShown(roundBanner_.object(), false);
    SetShown(koBanner_, false);
    // A mirror match names the winner by side.
    const char* name = NameOf(f.rosters().GetPlayerCharacter(winner), winner);
    const bool mirror = std::strcmp(NameOf(f.rosters().GetPlayerCharacter(1), 1),
                                    NameOf(f.rosters().GetPlayerCharacter(2), 2)) == 0;
    // snprintf cuts a line that does not fit, so a very long name loses its end and the text is
    // still terminated.
    char line[96];
    if (mirror) {
        std::snprintf(line, sizeof line, "Player %d (%s) wins", winner, name);
    } else {
        std::snprintf(line, sizeof line, "%s wins", name);
    }
    resultText_->text.assign(line);
    ApplyTimeScale();
    return true;
}

// Needs a running fight; Refresh calls it after its null check, when the blow's number has
// changed. Players are 1 and 2, so 3 - attacker is the other one: attacker 1 gives target 2, at
// index 1 of figures_.
void FightScreen::ShowBlow() {
    Framework& f = framework();
    const Fight* fight = f.fightSession().fight();
    const Fight::Blow& blow = fight->lastBlow();
    const int target = 3 - blow.attacker;
    FighterFigure* victim = figures_[target - 1].Get();
    const float height = victim->gameObject().transform.size.y;
    const float y =
        effects_->ground + (blow.projectile ? FightEffects::kShotHeight : height * 0.62f);
    // A miss gets a sound and no spark, flash or shake. A heavy blow shakes the arena and has its
    // own sound even when blocked; the flash is for blows that got through.
    if (blow.missed) {
        f.audio().PlaySound("whiff");
    } else {
        effects_->Spark(blow.x, y, blow.blocked, blow.heavy, blow.damage);
        if (!blow.blocked) victim->flash = FighterFigure::kFlashSeconds;
        if (blow.heavy) {
            shake_ = kShakeSeconds;
            f.audio().PlaySound("heavy_hit");
        } else {
            f.audio().PlaySound(blow.blocked ? "block" : "hit");
        }
    }
    if (blow.combo < 2) return;
    // Hits in a row: the count, on the striker's side, in its colour. Written into a fixed
    // buffer, so the label reuses its storage.
    char line[32];
    std::snprintf(line, sizeof line, "%d hits", blow.combo);
    combo_->text.assign(line);
    combo_->color =
        blow.attacker == 1 ? Color{1.0f, 0.8f, 0.3f, 1.0f} : Color{0.5f, 0.85f, 1.0f, 1.0f};
    combo_->alignment = blow.attacker == 1 ? TextAlign::Left : TextAlign::Right;
    comboLeft_ = Fight::kComboSeconds;
}

// Copies the fight's state to what is drawn and compares it with what was shown last to find new
// events. It can run more than once in a tick, after a press and again from DoFixedUpdate, so
// anything that must happen once sits behind a remembered value.
void FightScreen::Refresh() {
    Framework& f = framework();
    const Fight* fight = f.fightSession().fight();
    // Passed on even when null, so that the effects stop drawing shots and cues from a fight that
    // is gone.
    effects_->fight = fight;
    if (fight == nullptr) {
        special_->interactable = false;
        return;
    }
    // The hit-stop of a blow, the knockout's included: the figures and sparks hold too.
    const bool frozen = fight->frozen() || f.fightSession().knockoutFreeze();
    for (int p = 0; p < 2; ++p) {
        const float max = fight->maxLife(p + 1);
        // A maximum of 0 shows an empty bar instead of dividing by zero.
        lives_[p]->SetValue(max > 0.0f ? fight->life(p + 1) / max : 0.0f);
        FighterFigure& figure = *figures_[p].Get();
        figure.facing = fight->facing(p + 1);
        figure.pose = fight->pose(p + 1);
        figure.poseTime = fight->poseTime(p + 1);
        figure.move = fight->currentMove(p + 1);
        figure.frozen = frozen;
        figure.windup = fight->windupShare(p + 1);
    }
    effects_->frozen = frozen;
    // A round longer than an int of seconds shows the largest one.
    const int seconds = Mathf::TruncToInt(std::ceil(std::max(fight->timeLeft(), 0.0)));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        char text[16];
        std::snprintf(text, sizeof text, "%d", seconds);
        clock_->text.assign(text);
    }
    // Ready whenever it is charged, also while a blow is still under way: a press then waits
    // for the fighter to be free.
    special_->interactable = fight->specialCharged(1) && !paused_ && !resultShown_;
    specialMeter_->SetValue(fight->specialCharge(1));

    const char* banner = "";
    if (fight->opening()) {
        // One round a fight: no round number to call.
        banner = fight->openingLeft() > kFightCallSeconds ? "Ready?" : "Fight!";
        if (!announcedFight_ && fight->openingLeft() <= kFightCallSeconds) {
            announcedFight_ = true;
            f.audio().PlaySound("fight");
        }
    } else if (fight->over()) {
        // A knockout leaves the text empty because koBanner_ is shown for it instead.
        banner = fight->knockOut() ? "" : "Time";
    } else if (fight->elapsed() < kFightBannerSeconds) {
        banner = "Fight!";
    }
    if (roundBanner_->text != banner) roundBanner_->text.assign(banner);
    SetShown(koBanner_, fight->over() && fight->knockOut() && !resultShown_);

    // The blow comes before the end of the fight, so the final hit gets its spark and sound ahead
    // of "ko".
    if (fight->lastBlow().number != shownBlow_) {
        shownBlow_ = fight->lastBlow().number;
        ShowBlow();
    }
    if (fight->over() && !shownEnd_) {
        shownEnd_ = true;
        f.audio().PlaySound(fight->knockOut() ? "ko" : "time");
        if (fight->winner() == 1) f.audio().PlaySound("victory");
    }
}

}  // namespace fd

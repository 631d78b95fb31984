#include "platform/framework/screens/FightScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Mathf.h"
#include "platform/engine/Ui.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

namespace {
Color StageColor(int stage) {
    switch (stage) {
        case 2:
            return {0.06f, 0.12f, 0.2f, 1.0f};
        case 3:
            return {0.16f, 0.09f, 0.12f, 1.0f};
        default:
            return {0.12f, 0.1f, 0.07f, 1.0f};
    }
}

const char* NameOf(const FighterDefinition* f, int player) {
    if (f != nullptr) return f->characterName.c_str();
    return player == 1 ? "Player 1" : "Player 2";
}
}  // namespace

void FightScreen::Register(BehaviourCatalog& catalog) {
    using S = FightScreen;
    using LabelRef = BehaviourRef<Label>;
    using ImageRef = BehaviourRef<Image>;
    using SliderRef = BehaviourRef<Slider>;
    catalog.Add<S>("FightScreen")
        .Setting<ImageRef>("background", [](S& s, const auto& r) { s.background_ = r; })
        .Required()
        .Setting<LabelRef>("player1Name", [](S& s, const auto& r) { s.names_[0] = r; })
        .Required()
        .Setting<LabelRef>("player2Name", [](S& s, const auto& r) { s.names_[1] = r; })
        .Required()
        .Setting<SliderRef>("player1Life", [](S& s, const auto& r) { s.lives_[0] = r; })
        .Required()
        .Setting<SliderRef>("player2Life", [](S& s, const auto& r) { s.lives_[1] = r; })
        .Required()
        .Setting<ImageRef>("player1Figure", [](S& s, const auto& r) { s.figures_[0] = r; })
        .Required()
        .Setting<ImageRef>("player2Figure", [](S& s, const auto& r) { s.figures_[1] = r; })
        .Required()
        .Setting<LabelRef>("roundClock", [](S& s, const auto& r) { s.clock_ = r; })
        .Required()
        .Setting<LabelRef>("fightMessage", [](S& s, const auto& r) { s.message_ = r; })
        .Required()
        .Setting<BehaviourRef<Button>>("specialButton", [](S& s, const auto& r) { s.special_ = r; })
        .Required()
        .Operation("OnAttack", &S::OnAttack)
        .Operation("OnSpecial", &S::OnSpecial)
        .Operation("OnBlock", &S::OnBlock);
}

void FightScreen::Awake() {
    // Room for the longest message up front, so a running fight never allocates for it.
    message_->text.reserve(96);
}

void FightScreen::OnShow() {
    FrameworkScreen::OnShow();
    Framework& f = framework();
    background_->color = StageColor(f.selectedStage);
    for (int p = 0; p < 2; ++p) {
        const FighterDefinition* fighter = f.GetPlayerCharacter(p + 1);
        names_[p]->text = NameOf(fighter, p + 1);
        if (fighter != nullptr) figures_[p]->color = fighter->color;
    }
    message_->text = f.BeginFight() ? "Fight!" : "No fight: a fighter is missing";
    Refresh();
}

void FightScreen::OnHide() {
    framework().AbandonFight();
}

void FightScreen::DoFixedUpdate() {
    framework().AdvanceFight(engine().time().deltaTime());
    Refresh();
}

void FightScreen::OnAttack() {
    framework().Act(FightAction::Attack);
    Refresh();
}

void FightScreen::OnSpecial() {
    framework().Act(FightAction::Special);
    Refresh();
}

void FightScreen::OnBlock() {
    framework().Act(FightAction::Block);
    Refresh();
}

void FightScreen::Refresh() {
    Framework& f = framework();
    const Fight* fight = f.fight();
    if (fight == nullptr) {
        special_->interactable = false;
        return;
    }
    for (int p = 0; p < 2; ++p) {
        const float max = fight->maxLife(p + 1);
        lives_[p]->SetValue(max > 0.0f ? fight->life(p + 1) / max : 0.0f);
    }
    // A round longer than an int of seconds shows the largest one.
    const int seconds = Mathf::TruncToInt(std::ceil(std::max(fight->timeLeft(), 0.0)));
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        clock_->text = std::to_string(seconds);
    }
    special_->interactable = fight->specialReady(1);
    // The message is written into a fixed buffer, so the label reuses its storage.
    char line[96];
    const Fight::Blow& blow = fight->lastBlow();
    if (fight->over() && !shownEnd_) {
        shownEnd_ = true;
        const int w = fight->winner();
        std::snprintf(line, sizeof line, "%s%s wins", fight->knockOut() ? "" : "Time! ",
                      NameOf(f.GetPlayerCharacter(w), w));
        message_->text.assign(line);
    } else if (!fight->over() && blow.number != shownBlow_) {
        shownBlow_ = blow.number;
        std::snprintf(line, sizeof line, "%s: %s%s %.0f",
                      NameOf(f.GetPlayerCharacter(blow.attacker), blow.attacker),
                      blow.special ? "special" : "hit", blow.blocked ? " (blocked)" : "",
                      static_cast<double>(blow.damage));
        message_->text.assign(line);
    }
}

}  // namespace fd

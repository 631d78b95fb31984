#include "platform/framework/screens/FightScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/Mathf.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/screens/ScreenLayout.h"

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

void FightScreen::Build(Framework& framework, Engine& engine) {
    GameObject& root = ScreenLayout::Root(engine, framework.screens.fight);
    auto& screen = root.AddBehaviour<FightScreen>();
    screen.background_ = &ScreenLayout::Background(root);
    for (int p = 0; p < 2; ++p) {
        const float x = p == 0 ? 270.0f : 810.0f;
        const std::string n = std::to_string(p + 1);
        screen.names_[p] =
            &ScreenLayout::AddLabel(root, "player" + n + "Name", "", {x, 1840.0f}, {480.0f, 60.0f});
        screen.lives_[p] =
            &ScreenLayout::AddSlider(root, "player" + n + "Life", {x, 1770.0f}, {480.0f, 50.0f});
        // Lost life shows as red, so a hit reads at a glance on any stage's background.
        screen.lives_[p]->background = {0.5f, 0.1f, 0.12f, 1.0f};
        screen.figures_[p] = &ScreenLayout::AddImage(root, "player" + n + "Figure",
                                                     {p == 0 ? 300.0f : 780.0f, 1100.0f},
                                                     {260.0f, 520.0f}, {0.5f, 0.5f, 0.5f, 1.0f});
    }
    screen.clock_ =
        &ScreenLayout::AddLabel(root, "roundClock", "", {540.0f, 1660.0f}, {200.0f, 100.0f}, 72.0f);
    screen.message_ =
        &ScreenLayout::AddLabel(root, "fightMessage", "", {540.0f, 1480.0f}, {1000.0f, 90.0f});
    // Room for the longest message up front, so a running fight never allocates for it.
    screen.message_->text.reserve(96);
    const Vec2 size{300.0f, 260.0f};
    ScreenLayout::AddButton(root, "OnAttack", "Attack", {200.0f, 300.0f}, size,
                            [&screen] { screen.OnAttack(); });
    screen.special_ = &ScreenLayout::AddButton(root, "OnSpecial", "Special", {540.0f, 300.0f}, size,
                                               [&screen] { screen.OnSpecial(); });
    ScreenLayout::AddButton(root, "OnBlock", "Block", {880.0f, 300.0f}, size,
                            [&screen] { screen.OnBlock(); });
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

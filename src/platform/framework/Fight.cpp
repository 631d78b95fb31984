#include "platform/framework/Fight.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/FighterDefinition.h"

namespace fd {

namespace {
constexpr double kTimeEpsilon = 1e-9;
// The computer never thinks more often than this, whatever the rules say.
constexpr double kShortestInterval = 0.05;

float CleanDamage(float d) {
    return std::isnan(d) || d < 0.0f ? 0.0f : d;
}

double CleanDuration(double d, double fallback) {
    return std::isfinite(d) && d >= 0.0 ? d : fallback;
}
}  // namespace

Fight::Side Fight::MakeSide(const FighterDefinition& fighter, FighterControl control) {
    Side s;
    s.control = control;
    s.maxLife = s.life = static_cast<float>(std::max(fighter.lifePoints, 0));
    if (fighter.moveSets.empty()) return s;
    const auto& moves = fighter.moveSets[0].attackMoves;
    const std::size_t firstSpecial = moves.size() > 3 ? moves.size() - 3 : 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        MoveDamage d{0.0f, 0.0f};
        if (!moves[i].hits.empty()) {
            d = {CleanDamage(moves[i].hits[0].hitDamage),
                 CleanDamage(moves[i].hits[0].blockDamage)};
        } else if (!moves[i].projectiles.empty()) {
            d = {CleanDamage(moves[i].projectiles[0].hitDamage),
                 CleanDamage(moves[i].projectiles[0].blockDamage)};
        }
        (i < firstSpecial ? s.normals : s.specials).push_back(d);
    }
    return s;
}

Fight::Fight(const FighterDefinition& player1, const FighterDefinition& player2, std::uint32_t seed,
             FightRules rules, FighterControl control1, FighterControl control2)
    : rules_(rules), random_(seed) {
    const FightRules defaults;
    rules_.roundSeconds = CleanDuration(rules_.roundSeconds, defaults.roundSeconds);
    rules_.attackRecovery = CleanDuration(rules_.attackRecovery, defaults.attackRecovery);
    rules_.specialCooldown = CleanDuration(rules_.specialCooldown, defaults.specialCooldown);
    rules_.blockSeconds = CleanDuration(rules_.blockSeconds, defaults.blockSeconds);
    rules_.computerInterval = std::max(
        CleanDuration(rules_.computerInterval, defaults.computerInterval), kShortestInterval);
    sides_[0] = MakeSide(player1, control1);
    sides_[1] = MakeSide(player2, control2);
    for (Side& s : sides_) s.nextChoice = rules_.computerInterval;
    CheckEnd();
}

bool Fight::specialReady(int player) const {
    const Side& s = side(player);
    return !over() && !s.specials.empty() && s.recovery <= 0.0 && s.cooldown <= 0.0;
}

bool Fight::Act(int player, FightAction action) {
    if (over() || (player != 1 && player != 2)) return false;
    switch (action) {
        case FightAction::Attack:
            return Strike(player, false);
        case FightAction::Special:
            return Strike(player, true);
        case FightAction::Block:
            sides_[player - 1].block = rules_.blockSeconds;
            return true;
    }
    return false;
}

bool Fight::Strike(int player, bool special) {
    Side& me = sides_[player - 1];
    Side& other = sides_[2 - player];
    if (me.recovery > 0.0) return false;
    if (special && (me.cooldown > 0.0 || me.specials.empty())) return false;
    const std::vector<MoveDamage>& group = special || me.normals.empty() ? me.specials : me.normals;
    const bool blocked = other.block > 0.0;
    float damage = 0.0f;
    if (!group.empty()) {
        const MoveDamage& move = group[static_cast<std::size_t>(random_() % group.size())];
        damage = blocked ? move.block : move.hit;
    }
    other.life = std::max(0.0f, other.life - damage);
    me.block = 0.0;
    me.recovery = rules_.attackRecovery;
    if (special) me.cooldown = rules_.specialCooldown;
    lastBlow_ = {player, special, blocked, damage, lastBlow_.number + 1};
    CheckEnd();
    return true;
}

void Fight::ComputerChoice(int player) {
    const auto roll = random_() % 100U;
    if (specialReady(player) && roll < 25U) {
        Strike(player, true);
    } else if (roll < 75U) {
        Strike(player, false);
    } else {
        Act(player, FightAction::Block);
    }
}

void Fight::Advance(double seconds) {
    if (over() || !(seconds > 0.0)) return;
    double remaining = seconds;
    while (remaining > 0.0 && !over()) {
        // Stop at the next computer choice or the bell, whichever comes first, so one long
        // step plays out exactly like many short ones.
        double step = std::min(remaining, std::max(timeLeft(), 0.0));
        for (const Side& s : sides_) {
            if (s.control == FighterControl::Computer)
                step = std::min(step, std::max(s.nextChoice, 0.0));
        }
        for (Side& s : sides_) {
            s.recovery = std::max(0.0, s.recovery - step);
            s.cooldown = std::max(0.0, s.cooldown - step);
            s.block = std::max(0.0, s.block - step);
            if (s.control == FighterControl::Computer) s.nextChoice -= step;
        }
        elapsed_ += step;
        remaining -= step;
        for (int p = 1; p <= 2 && !over(); ++p) {
            Side& s = sides_[p - 1];
            if (s.control != FighterControl::Computer || s.nextChoice > kTimeEpsilon) continue;
            s.nextChoice += rules_.computerInterval;
            ComputerChoice(p);
        }
        if (!over() && elapsed_ + kTimeEpsilon >= rules_.roundSeconds) {
            elapsed_ = rules_.roundSeconds;
            winner_ = sides_[0].life > sides_[1].life ? 1 : 2;
        }
    }
}

void Fight::CheckEnd() {
    if (over()) return;
    if (sides_[0].life <= 0.0f) {
        winner_ = 2;
        knockOut_ = true;
    } else if (sides_[1].life <= 0.0f) {
        winner_ = 1;
        knockOut_ = true;
    }
}

}  // namespace fd

#include "platform/framework/Fight.h"

#include <algorithm>
#include <cmath>

#include "platform/framework/FighterArt.h"
#include "platform/framework/FighterDefinition.h"

namespace fd {

namespace {
// The computer never thinks more often than this, whatever the rules say.
constexpr double kShortestInterval = 0.05;
// No duration is longer than this (about 30 000 years): tick counts stay far inside int64.
constexpr double kLongestDuration = 1e12;
// One Advance plays at most this much fight time; a longer one stops there.
constexpr double kLongestAdvance = 3600.0;
// Where a projectile meets the fighter it flies at, from the fighter's centre line.
constexpr float kBodyHalfWidth = 45.0f;
// Where a projectile leaves its thrower.
constexpr float kThrowOffset = 70.0f;

float CleanDamage(float d) {
    return std::isnan(d) || d < 0.0f ? 0.0f : d;
}

double CleanDuration(double d, double fallback) {
    if (!std::isfinite(d) || d < 0.0) return fallback;
    return std::min(d, kLongestDuration);
}

float CleanLength(float d, float fallback) {
    return std::isfinite(d) && d >= 0.0f && d <= 1e6f ? d : fallback;
}

// One row a difficulty: think interval; reaction (the quickest, and how much slower it may
// be); chances in 100 of guarding a blow seen coming, of a special when ready, of a normal
// attack; then, in seconds, the wind-up of its normal blows (a special's is longer by the
// rules' difference) and how much shorter it may be, and how long it stays open after a blow
// (and how much shorter that may be).
// A person who sees the wind-up and reacts in a quarter of a second blocks it; one who then
// strikes back at once lands the counter against the first opponent, mostly against the
// second, and only when quick against the third.
struct SkillRow {
    double interval;
    double reaction;
    double reactionSpread;
    unsigned guard;
    unsigned special;
    unsigned attack;
    unsigned punish;
    unsigned streakGuard;
    unsigned surestGuard;
    double windup;
    double windupSpread;
    double open;
    double openSpread;
};
constexpr SkillRow kSkills[] = {
    {0.75, 0.12, 0.14, 30, 15, 60, 30, 3, 45, 0.60, 0.10, 0.40, 0.10},
    {0.60, 0.08, 0.10, 60, 25, 65, 60, 8, 80, 0.50, 0.10, 0.30, 0.20},
    {0.50, 0.05, 0.06, 85, 35, 70, 75, 12, 95, 0.42, 0.08, 0.24, 0.16},
};

// Up to `spread` ticks drawn from the generator.
std::int64_t Spread(std::mt19937& random, std::int64_t spread) {
    return spread > 0 ? static_cast<std::int64_t>(random() % static_cast<std::uint32_t>(spread + 1))
                      : 0;
}
// How long a guard the computer meant to raise still comes up once it is free again.
constexpr double kGuardWindow = 0.4;
// Blows closer together than this count as a run; each one in a run makes the guard likelier
// (by the skill's streak chance, up to its surest guard).
constexpr double kStreakSeconds = 1.0;
}  // namespace

Fight::Side Fight::MakeSide(const FighterDefinition& fighter, FighterControl control) {
    Side s;
    s.control = control;
    s.maxLife = s.life = static_cast<float>(std::max(fighter.lifePoints, 0));
    s.toughness = static_cast<float>(fighter.maxToughness);
    if (fighter.moveSets.empty()) return s;
    const auto& moves = fighter.moveSets[0].attackMoves;
    const std::size_t firstSpecial = moves.size() > 3 ? moves.size() - 3 : 0;
    // The card's figure: the block damage averaged over the normal moves, as it stands (a
    // toughness bought past 0 still counts).
    float blockSum = 0.0f;
    for (std::size_t i = 0; i < firstSpecial; ++i) {
        if (moves[i].hits.empty()) continue;
        const float b = moves[i].hits[0].blockDamage;
        if (std::isfinite(b)) blockSum += b;
    }
    if (firstSpecial > 0) s.toughness -= blockSum / static_cast<float>(firstSpecial);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        Move m;
        m.index = static_cast<int>(i);
        if (!moves[i].hits.empty()) {
            m.hit = CleanDamage(moves[i].hits[0].hitDamage);
            m.block = CleanDamage(moves[i].hits[0].blockDamage);
        } else if (!moves[i].projectiles.empty()) {
            m.hit = CleanDamage(moves[i].projectiles[0].hitDamage);
            m.block = CleanDamage(moves[i].projectiles[0].blockDamage);
            m.projectile = true;
        }
        (i < firstSpecial ? s.normals : s.specials).push_back(m);
    }
    return s;
}

Fight::Fight(const FighterDefinition& player1, const FighterDefinition& player2, std::uint32_t seed,
             FightRules rules, FighterControl control1, FighterControl control2)
    : rules_(rules), random_(seed) {
    const FightRules d;
    FightRules& r = rules_;
    r.roundSeconds = CleanDuration(r.roundSeconds, d.roundSeconds);
    r.introSeconds = CleanDuration(r.introSeconds, d.introSeconds);
    r.attackRecovery = CleanDuration(r.attackRecovery, d.attackRecovery);
    r.specialCooldown = CleanDuration(r.specialCooldown, d.specialCooldown);
    r.blockSeconds = CleanDuration(r.blockSeconds, d.blockSeconds);
    r.attackWindup = CleanDuration(r.attackWindup, d.attackWindup);
    r.specialWindup = CleanDuration(r.specialWindup, d.specialWindup);
    r.staggerSeconds = CleanDuration(r.staggerSeconds, d.staggerSeconds);
    r.stepSeconds = CleanDuration(r.stepSeconds, d.stepSeconds);
    r.computerInterval =
        std::max(CleanDuration(r.computerInterval, d.computerInterval), kShortestInterval);
    r.difficulty = std::clamp(r.difficulty, 0, 2);
    r.stageLeft = CleanLength(r.stageLeft, d.stageLeft);
    r.stageRight = CleanLength(r.stageRight, d.stageRight);
    if (r.stageRight <= r.stageLeft) {
        r.stageLeft = d.stageLeft;
        r.stageRight = d.stageRight;
    }
    const float width = r.stageRight - r.stageLeft;
    r.startGap = std::min(CleanLength(r.startGap, d.startGap), width);
    r.closestGap = CleanLength(r.closestGap, d.closestGap);
    r.figureHeight = CleanLength(r.figureHeight, d.figureHeight);
    r.bodyRoom = CleanLength(r.bodyRoom, d.bodyRoom);
    if (player1.figure && player2.figure) {
        const float bodies =
            (FighterArt::BodyFront(*player1.figure) + FighterArt::BodyFront(*player2.figure)) *
                r.figureHeight +
            r.bodyRoom;
        r.closestGap = std::max(r.closestGap, bodies);
    }
    r.closestGap = std::min(r.closestGap, r.startGap);
    r.reach = CleanLength(r.reach, d.reach);
    r.stepDistance = CleanLength(r.stepDistance, d.stepDistance);
    r.knockback = CleanLength(r.knockback, d.knockback);
    r.blockedKnockback = CleanLength(r.blockedKnockback, d.blockedKnockback);
    r.projectileSpeed = std::max(CleanLength(r.projectileSpeed, d.projectileSpeed), 1.0f);
    r.chipShare = std::min(CleanLength(r.chipShare, d.chipShare), 1.0f);
    r.specialChipShare = std::min(CleanLength(r.specialChipShare, d.specialChipShare), 1.0f);
    r.toughestGuard = std::min(CleanLength(r.toughestGuard, d.toughestGuard), 100.0f);
    r.hitStop = std::min(CleanDuration(r.hitStop, d.hitStop), 1.0);
    r.heavyHitStop = std::min(CleanDuration(r.heavyHitStop, d.heavyHitStop), 1.0);
    r.blockedHitStop = std::min(CleanDuration(r.blockedHitStop, d.blockedHitStop), 1.0);
    r.heavyDamage = CleanLength(r.heavyDamage, d.heavyDamage);
    r.blockedRecoil = std::min(CleanDuration(r.blockedRecoil, d.blockedRecoil), 10.0);

    const SkillRow& row = kSkills[r.difficulty];
    const double pace = r.computerInterval / d.computerInterval;
    skill_ = {std::max<std::int64_t>(Ticks(std::max(row.interval * pace, kShortestInterval)), 1),
              Ticks(row.reaction),
              Ticks(row.reactionSpread),
              row.guard,
              row.special,
              row.attack,
              row.punish,
              row.streakGuard,
              row.surestGuard,
              Ticks(row.windup),
              Ticks(row.windupSpread),
              Ticks(row.open),
              Ticks(row.openSpread)};
    introTicks_ = Ticks(r.introSeconds);
    roundTicks_ = Ticks(r.roundSeconds);

    sides_[0] = MakeSide(player1, control1);
    sides_[1] = MakeSide(player2, control2);
    const float middle = (r.stageLeft + r.stageRight) * 0.5f;
    sides_[0].x = middle - r.startGap * 0.5f;
    sides_[1].x = middle + r.startGap * 0.5f;
    // The first choices fall at different moments, so neither side always moves first.
    for (Side& s : sides_) {
        s.nextChoice =
            skill_.interval / 2 +
            static_cast<std::int64_t>(random_() % static_cast<std::uint32_t>(skill_.interval + 1));
    }
    CheckEnd();
}

std::int64_t Fight::Ticks(double seconds) const {
    return static_cast<std::int64_t>(std::llround(CleanDuration(seconds, 0.0) / kTick));
}

double Fight::openingLeft() const {
    return opening() ? static_cast<double>(introTicks_ - tick_) * kTick : 0.0;
}

double Fight::elapsed() const {
    return static_cast<double>(std::max<std::int64_t>(tick_ - introTicks_, 0)) * kTick;
}

bool Fight::Busy(const Side& s) {
    return s.recovery > 0 || s.windup > 0 || s.stagger > 0;
}

bool Fight::specialCharged(int player) const {
    const Side& s = side(player);
    return !over() && !opening() && !s.specials.empty() && s.cooldown <= 0;
}

bool Fight::specialReady(int player) const {
    return specialCharged(player) && !Busy(side(player));
}

float Fight::windupShare(int player) const {
    const Side& s = side(player);
    if (s.windup <= 0 || s.windupFull <= 0) return 0.0f;
    return 1.0f - static_cast<float>(s.windup) / static_cast<float>(s.windupFull);
}

float Fight::specialCharge(int player) const {
    const Side& s = side(player);
    if (s.specials.empty()) return 0.0f;
    const std::int64_t full = Ticks(rules_.specialCooldown);
    if (full <= 0 || s.cooldown <= 0) return 1.0f;
    return 1.0f - static_cast<float>(s.cooldown) / static_cast<float>(full);
}

FighterPose Fight::pose(int player) const {
    return side(player).pose;
}

double Fight::poseTime(int player) const {
    return static_cast<double>(tick_ - side(player).poseStart) * kTick;
}

void Fight::SetPose(Side& s, FighterPose pose) {
    s.pose = pose;
    s.poseStart = tick_;
}

bool Fight::Act(int player, FightAction action) {
    if (over() || opening() || (player != 1 && player != 2)) return false;
    Side& me = side(player);
    switch (action) {
        case FightAction::Attack:
            return Strike(player, false);
        case FightAction::Special:
            return Strike(player, true);
        case FightAction::Block:
            if (Busy(me)) return false;
            // Blocking again while the guard is up keeps it up, in the same pose: a held
            // block button guards for as long as it is held.
            me.block = std::max({me.block, Ticks(rules_.blockSeconds), std::int64_t{1}});
            me.step = 0;
            if (me.pose != FighterPose::Block) SetPose(me, FighterPose::Block);
            return true;
        case FightAction::StepForward:
        case FightAction::StepBack:
            if (Busy(me) || me.step > 0) return false;
            Step(player, action == FightAction::StepForward);
            return true;
    }
    return false;
}

void Fight::Step(int player, bool forward) {
    Side& me = side(player);
    const Side& other = side(3 - player);
    const float toward = other.x > me.x ? 1.0f : -1.0f;
    float x = me.x + (forward ? toward : -toward) * rules_.stepDistance;
    x = std::clamp(x, rules_.stageLeft, rules_.stageRight);
    if (std::abs(other.x - x) < rules_.closestGap) x = other.x - toward * rules_.closestGap;
    me.x = x;
    me.block = 0;
    me.step = Ticks(rules_.stepSeconds);
    SetPose(me, forward ? FighterPose::StepForward : FighterPose::StepBack);
}

bool Fight::Strike(int player, bool special, std::int64_t longestWindup) {
    Side& me = side(player);
    if (Busy(me)) return false;
    if (special && (me.cooldown > 0 || me.specials.empty())) return false;
    std::vector<Move>& group = special || me.normals.empty() ? me.specials : me.normals;
    std::size_t& next = special || me.normals.empty() ? me.nextSpecial : me.nextNormal;
    me.pending = {};
    if (!group.empty()) {
        me.pending = group[next % group.size()];
        next = (next + 1) % group.size();
    }
    me.pendingSpecial = special;
    me.lastMove = me.pending.index;
    me.block = 0;
    me.step = 0;
    if (special) me.cooldown = Ticks(rules_.specialCooldown);
    SetPose(me, special ? FighterPose::Special : FighterPose::Attack);
    if (me.control == FighterControl::Computer) {
        const std::int64_t longer =
            special ? std::max<std::int64_t>(
                          Ticks(rules_.specialWindup) - Ticks(rules_.attackWindup), 0)
                    : 0;
        me.windup = std::clamp<std::int64_t>(
            skill_.windup + longer - Spread(random_, skill_.windupSpread), 0, longestWindup);
        me.recovery = me.windup + skill_.open - Spread(random_, skill_.openSpread);
    } else {
        me.windup = Ticks(special ? rules_.specialWindup : rules_.attackWindup);
        me.recovery = Ticks(rules_.attackRecovery);
    }
    me.windupFull = me.windup;
    SeeBlowComing(3 - player);
    if (me.windup <= 0) Resolve(player);
    return true;
}

void Fight::SeeBlowComing(int defender) {
    Side& d = side(defender);
    if (d.control != FighterControl::Computer) return;
    d.streak = tick_ - d.lastSeen <= Ticks(kStreakSeconds) ? d.streak + 1 : 1;
    d.lastSeen = tick_;
    if (d.reaction >= 0) return;
    const unsigned chance = std::min(
        skill_.surestGuard,
        skill_.guard + skill_.streakGuard * static_cast<unsigned>(std::min(d.streak - 1, 5)));
    if (random_() % 100U < chance) {
        d.reaction = skill_.reaction + Spread(random_, skill_.reactionSpread);
        d.guardWindow = Ticks(kGuardWindow);
    }
}

void Fight::Resolve(int player) {
    Side& me = side(player);
    Side& other = side(3 - player);
    me.windup = 0;
    const Move move = me.pending;
    const bool special = me.pendingSpecial;
    me.pending = {};
    if (move.projectile) {
        Shot* slot = &shots_[0];
        for (Shot& s : shots_) {
            if (s.owner == 0) {
                slot = &s;
                break;
            }
        }
        *slot = {player, me.x + facing(player) * kThrowOffset, move.hit, move.block, move.index};
        return;
    }
    if (!inReach()) {
        me.combo = 0;
        lastBlow_ = {player, special, false,   true,       false,
                     false,  0.0f,    other.x, move.index, lastBlow_.number + 1};
        return;
    }
    Land(player, move, special, other.x - facing(player) * kBodyHalfWidth);
}

float Fight::GuardShare(const Side& defender) const {
    return 1.0f - std::clamp(defender.toughness, 0.0f, rules_.toughestGuard) / 100.0f;
}

void Fight::Land(int attacker, const Move& move, bool special, float x) {
    Side& other = side(3 - attacker);
    const bool blocked = other.block > 0;
    const float guard = GuardShare(other);
    const float damage =
        blocked ? move.hit * (special ? rules_.specialChipShare : rules_.chipShare) * guard
                : move.hit;
    other.life = std::max(0.0f, other.life - damage);
    float push = blocked ? rules_.blockedKnockback : rules_.knockback;
    if (special) push *= 2.0f;
    other.x = std::clamp(other.x + facing(attacker) * push, rules_.stageLeft, rules_.stageRight);
    Separate();
    const bool heavy = !blocked && (special || damage >= rules_.heavyDamage);
    hitStop_ = std::max(hitStop_, Ticks(blocked ? rules_.blockedHitStop
                                        : heavy ? rules_.heavyHitStop
                                                : rules_.hitStop));
    // A melee blow stopped by the guard throws its striker off: it stays committed longer,
    // and the defender may answer.
    if (blocked && !move.projectile) side(attacker).recovery += Ticks(rules_.blockedRecoil);
    if (!blocked) {
        other.stagger = Ticks(rules_.staggerSeconds * guard);
        other.windup = 0;
        other.pending = {};
        other.block = 0;
        SetPose(other, FighterPose::Hit);
    } else if (other.control == FighterControl::Computer && rules_.computerAttacks) {
        // A blow on the guard is the moment to answer.
        other.nextChoice = std::min(other.nextChoice, std::max<std::int64_t>(skill_.reaction, 1));
    }
    Side& me = side(attacker);
    if (blocked) {
        me.combo = 0;
    } else {
        me.combo = me.combo > 0 && tick_ - me.lastHit <= Ticks(kComboSeconds) ? me.combo + 1 : 1;
        me.lastHit = tick_;
        other.combo = 0;
    }
    lastBlow_ = {attacker,
                 special,
                 blocked,
                 false,
                 move.projectile,
                 heavy,
                 damage,
                 x,
                 move.index,
                 lastBlow_.number + 1,
                 blocked ? 0 : me.combo};
    CheckEnd();
}

void Fight::Separate() {
    Side& left = sides_[0];
    Side& right = sides_[1];
    const float short_ = rules_.closestGap - (right.x - left.x);
    if (!(short_ > 0.0f)) return;
    left.x -= short_ * 0.5f;
    right.x += short_ * 0.5f;
    if (left.x < rules_.stageLeft) {
        right.x += rules_.stageLeft - left.x;
        left.x = rules_.stageLeft;
    }
    if (right.x > rules_.stageRight) {
        left.x = std::max(rules_.stageLeft, left.x - (right.x - rules_.stageRight));
        right.x = rules_.stageRight;
    }
}

void Fight::Tick() {
    if (tick_ < introTicks_) {
        ++tick_;
        return;
    }
    // Hit-stop: the whole fight, its clock included, stands still.
    if (hitStop_ > 0) {
        --hitStop_;
        return;
    }
    ++tick_;
    for (int p = 1; p <= 2 && !over(); ++p) {
        Side& s = side(p);
        if (s.recovery > 0) --s.recovery;
        if (s.step > 0) --s.step;
        if (s.cooldown > 0) --s.cooldown;
        if (s.stagger > 0) --s.stagger;
        if (s.block > 0) --s.block;
        if (s.windup > 0 && --s.windup == 0) Resolve(p);
        switch (s.pose) {
            case FighterPose::Block:
                if (s.block <= 0) SetPose(s, FighterPose::Idle);
                break;
            case FighterPose::Hit:
                if (s.stagger <= 0) SetPose(s, FighterPose::Idle);
                break;
            case FighterPose::StepForward:
            case FighterPose::StepBack:
                if (s.step <= 0) SetPose(s, FighterPose::Idle);
                break;
            case FighterPose::Attack:
            case FighterPose::Special:
                if (s.recovery <= 0 && s.windup <= 0) SetPose(s, FighterPose::Idle);
                break;
            default:
                break;
        }
    }
    for (Shot& shot : shots_) {
        if (shot.owner == 0 || over()) continue;
        const float dir = facing(shot.owner);
        shot.x += dir * rules_.projectileSpeed * static_cast<float>(kTick);
        const float target = side(3 - shot.owner).x - dir * kBodyHalfWidth;
        if ((dir > 0.0f && shot.x >= target) || (dir < 0.0f && shot.x <= target)) {
            const Shot done = shot;
            shot = {};
            Land(done.owner, {done.hit, done.block, true, done.move}, true, target);
        }
    }
    for (int p = 1; p <= 2 && !over(); ++p) {
        Side& s = side(p);
        if (s.control != FighterControl::Computer) continue;
        if (s.reaction > 0) --s.reaction;
        if (s.reaction == 0) {
            if (!Busy(s)) {
                s.reaction = -1;
                s.block = std::max<std::int64_t>(Ticks(rules_.blockSeconds), 1);
                s.step = 0;
                SetPose(s, FighterPose::Block);
            } else if (--s.guardWindow <= 0) {
                s.reaction = -1;
            }
        }
        if (--s.nextChoice <= 0) s.nextChoice = ComputerChoice(p) ? skill_.interval : 1;
    }
    Separate();
    if (!over() && rules_.timed && tick_ - introTicks_ >= roundTicks_) {
        winner_ = sides_[0].life > sides_[1].life ? 1 : 2;
        SetPose(side(winner_), FighterPose::Win);
    }
}

bool Fight::ComputerChoice(int player) {
    if (!rules_.computerAttacks) return true;
    const Side& me = side(player);
    if (Busy(me)) return false;
    if (!inReach()) {
        Step(player, true);
        return true;
    }
    const Side& other = side(3 - player);
    const auto roll = random_() % 100U;
    // A blow on its way, or a run of blows, is met with the guard first; a blow thrown into
    // one already coming would only be cut short.
    const bool coming = other.windup > 0;
    if (coming || (me.streak >= 2 && tick_ - me.lastSeen <= Ticks(kStreakSeconds))) {
        if (me.block <= 0 && roll < skill_.guard) Act(player, FightAction::Block);
        if (coming) return true;
    }
    // The other side is committed to a spent blow or reeling: it could not guard anyway, so a
    // blow timed to land as it comes free punishes it (a person's quickest wind-up at least).
    // With no time for that the guard waits for its answer.
    const std::int64_t otherFree = std::max(other.recovery, other.stagger);
    if (otherFree > 0) {
        if (otherFree >= Ticks(rules_.attackWindup) && roll < skill_.punish) {
            Strike(player, specialReady(player) && roll < skill_.special, otherFree);
        } else if (me.block <= 0 && roll < skill_.guard) {
            Act(player, FightAction::Block);
        }
        return true;
    }
    if (specialReady(player) && roll < skill_.special) {
        Strike(player, true);
    } else if (roll < skill_.special + skill_.attack) {
        Strike(player, false);
    } else if (roll < 92U) {
        Act(player, FightAction::Block);
    } else {
        Step(player, false);
    }
    return true;
}

void Fight::Advance(double seconds) {
    if (over() || !(seconds > 0.0)) return;
    carry_ += std::min(seconds, kLongestAdvance);
    const auto ticks = static_cast<std::int64_t>(std::floor((carry_ + 1e-9) / kTick));
    carry_ = std::max(0.0, carry_ - static_cast<double>(ticks) * kTick);
    for (std::int64_t i = 0; i < ticks && !over(); ++i) Tick();
    if (over()) carry_ = 0.0;
}

void Fight::CheckEnd() {
    if (over()) return;
    if (sides_[0].life <= 0.0f) {
        winner_ = 2;
    } else if (sides_[1].life <= 0.0f) {
        winner_ = 1;
    } else {
        return;
    }
    knockOut_ = true;
    // The fight is over: the knockout's own freeze belongs to the ending (FightSession).
    hitStop_ = 0;
    SetPose(side(winner_), FighterPose::Win);
    SetPose(side(3 - winner_), FighterPose::KnockedOut);
    for (Shot& s : shots_) s = {};
}

}  // namespace fd

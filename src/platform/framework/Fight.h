// One round between two fighters, as pure logic: no engine, no clock of its own. The fight
// screen feeds it the frame time and the player's presses; the computer side acts on its own
// timers with choices drawn from the fight's own generator, so a fight is the same for the
// same seed, fighters and sequence of calls. Time runs in fixed ticks of kTick seconds: one
// long Advance plays out exactly like many short ones.
//
// The stage is a line from `stageLeft` to `stageRight`; player 1 starts on the left facing
// right, player 2 `startGap` further right facing left. A fighter steps forward (never
// closer than `closestGap`) or back (never off the stage).
//
// The round opens with `introSeconds` in which nobody acts (the screen shows "Ready?" and
// "Fight!"); the round clock starts after it. With `timed` off (training) there is no clock.
//
// Moves come straight from the fighter records, read once at construction. With L attack
// moves in the first move set:
//   normal moves:  0 .. L-4, special moves: L-3 .. L-1 (a fighter with fewer than four moves
//   has only special moves, and its normal attack draws from them too).
// Normal attacks go through the normal moves in turn, special attacks through the special
// moves. A move with a hit strikes in melee with its first hit's damage; a move with a
// projectile and no hit throws it with that projectile's damage; a move with neither deals
// nothing. A blow starts with a wind-up; a melee blow then lands only when the opponent
// stands within `reach`, a projectile travels at `projectileSpeed` until it meets the
// opponent. A landed blow knocks the opponent back (less when blocked) and staggers it,
// cancelling its own wind-up, and freezes the whole fight for a moment (hit-stop: longer for
// a heavy blow, shorter on the guard). Damage values that are negative or not a number count
// as 0; life points below 0 count as 0.
//
// Toughness: a fighter's toughness is the figure its card shows, `maxToughness` less the
// average block damage of its normal moves (so every toughness bought raises it). Against a
// guard a blow deals a share of its hit damage (`chipShare`, `specialChipShare` for specials),
// less one hundredth for every point of the defender's toughness (at most `toughestGuard`);
// toughness also shortens the stagger of a blow taken, by the same share.
//
// Timing: after starting a blow its fighter is committed for `attackRecovery` seconds (it can
// neither strike nor block), longer by `blockedRecoil` when the guard stopped it; a special attack
// then waits `specialCooldown` seconds before it can be used again; a block holds the guard for
// `blockSeconds` (attacking drops it). The computer's blows wind up longer, long enough for a
// person to see them coming (its pose stays Attack or Special and windingUp() is true), and leave
// it open for a while after they go: how long both take depends on the difficulty. The round ends
// when a life reaches 0 (the other fighter wins: a knockout) or when the round clock runs out: the
// fighter with more life left wins, and on equal life player 2 wins (player 1 has to win outright).
//
// The fighters never overlap: player 1 stays left of player 2, at least `closestGap` apart,
// whatever pushes them. Fighters that have figures keep their bodies apart as well: the gap
// grows to the two bodies' fronts at `figureHeight` (FighterArt::BodyFront) and `bodyRoom`
// besides, so that a broad fighter is never drawn inside the other.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace fd {

struct FighterDefinition;

struct FightRules {
    double roundSeconds = 60.0;
    // Without the clock the round lasts until a knockout (training).
    bool timed = true;
    double introSeconds = 2.0;
    double attackRecovery = 0.4;
    double specialCooldown = 3.0;
    double blockSeconds = 1.0;
    double attackWindup = 0.2;
    double specialWindup = 0.3;
    double staggerSeconds = 0.25;
    double stepSeconds = 0.2;
    // The computer makes one choice this often (before its difficulty shortens it).
    double computerInterval = 0.8;
    // The computer side strikes and steps; off, it only blocks or stands (training).
    bool computerAttacks = true;
    // 0 (first story opponent) .. 2 (the last): faster reactions, more guard, more specials.
    int difficulty = 1;
    float stageLeft = 150.0f;
    float stageRight = 930.0f;
    float startGap = 300.0f;
    float closestGap = 150.0f;
    // How tall a figure of height 1 stands on the stage (the fight screen's figure box), and
    // the room kept between two bodies' fronts (the guard's fists, mostly).
    float figureHeight = 520.0f;
    float bodyRoom = 60.0f;
    float reach = 370.0f;
    float stepDistance = 80.0f;
    float knockback = 35.0f;
    float blockedKnockback = 12.0f;
    float projectileSpeed = 1100.0f;
    // A blow on the guard deals this share of its hit damage, before toughness.
    float chipShare = 0.25f;
    float specialChipShare = 0.5f;
    // Toughness above this does no more.
    float toughestGuard = 60.0f;
    // The freeze of a landed blow: a normal one, a heavy one (a special, or at least
    // `heavyDamage`), one on the guard.
    double hitStop = 0.07;
    double heavyHitStop = 0.14;
    double blockedHitStop = 0.035;
    float heavyDamage = 45.0f;
    // How much longer a melee blow stopped by the guard keeps its striker committed.
    double blockedRecoil = 0.3;
};

enum class FightAction { Attack, Special, Block, StepForward, StepBack };
enum class FighterControl { Human, Computer };
// What a fighter is doing, for the figure on screen.
enum class FighterPose {
    Idle,
    StepForward,
    StepBack,
    Attack,
    Special,
    Block,
    Hit,
    KnockedOut,
    Win
};

class Fight {
  public:
    static constexpr double kTick = 1.0 / 120.0;

    struct Blow {
        int attacker = 0;  // 0: no blow yet
        bool special = false;
        bool blocked = false;
        // Out of reach: a melee blow that met nothing.
        bool missed = false;
        bool projectile = false;
        // A special, or a blow of at least heavyDamage, that was not blocked.
        bool heavy = false;
        float damage = 0.0f;
        // Where it met the other fighter (or would have).
        float x = 0.0f;
        // Index of the move in the fighter's first move set, -1 for none.
        int move = -1;
        // Counts the blows of the fight: 1 for the first.
        std::uint32_t number = 0;
        // The attacker's hits in a row with this one (0 when it did not land): each within
        // kComboSeconds of the last, none blocked or missed between, none taken.
        int combo = 0;
    };
    static constexpr double kComboSeconds = 1.5;

    struct Shot {
        int owner = 0;  // 0: none in flight
        float x = 0.0f;
        float hit = 0.0f;
        float block = 0.0f;
        int move = -1;
    };
    static constexpr std::size_t kMaxShots = 4;

    Fight(const FighterDefinition& player1, const FighterDefinition& player2, std::uint32_t seed,
          FightRules rules = {}, FighterControl control1 = FighterControl::Human,
          FighterControl control2 = FighterControl::Computer);

    // Player 1 or 2 acts now. Returns whether the action was taken (during the opening, a
    // fighter still committed to a blow, a special still cooling down, a finished fight or
    // another player refuse).
    bool Act(int player, FightAction action);
    // Lets `seconds` of fight time pass; the computer sides act on their timers meanwhile.
    // Negative or not-a-number durations count as 0.
    void Advance(double seconds);

    bool over() const { return winner_ != 0; }
    // Nobody may act yet: "Ready?", then "Fight!".
    bool opening() const { return !over() && tick_ < introTicks_; }
    double openingLeft() const;
    // 1 or 2 once the round is over, 0 before.
    int winner() const { return winner_; }
    bool knockOut() const { return knockOut_; }
    float life(int player) const { return side(player).life; }
    float maxLife(int player) const { return side(player).maxLife; }
    bool blocking(int player) const { return side(player).block > 0; }
    // A special may go now: charged, and the fighter is free.
    bool specialReady(int player) const;
    // The special's cooldown has run out (it goes as soon as the fighter is free).
    bool specialCharged(int player) const;
    // 0 just after a special .. 1 when the next one may go.
    float specialCharge(int player) const;
    // The fighter winds up a blow: the cue a person reacts to. windupShare() runs from 0 as
    // it begins to 1 as it goes (0 when there is none).
    bool windingUp(int player) const { return side(player).windup > 0; }
    float windupShare(int player) const;
    // The fight stands still for a landed blow (hit-stop); the frozen ticks left.
    bool frozen() const { return hitStop_ > 0; }
    std::int64_t hitStopTicks() const { return hitStop_; }
    // The fighter's toughness figure (see above).
    float toughness(int player) const { return side(player).toughness; }
    // The fighter's place on the stage and the way it faces (+1 right, -1 left).
    float position(int player) const { return side(player).x; }
    float facing(int player) const { return player == 2 ? -1.0f : 1.0f; }
    float gap() const { return sides_[1].x - sides_[0].x; }
    bool inReach() const { return gap() <= rules_.reach; }
    FighterPose pose(int player) const;
    // The move of the fighter's latest blow (its index in the first move set), -1 for none.
    int currentMove(int player) const { return side(player).lastMove; }
    // Seconds since the current pose began.
    double poseTime(int player) const;
    // Fight time since the opening ended (the round clock's time).
    double elapsed() const;
    double timeLeft() const { return rules_.roundSeconds - elapsed(); }
    const FightRules& rules() const { return rules_; }
    const Blow& lastBlow() const { return lastBlow_; }
    const std::array<Shot, kMaxShots>& shots() const { return shots_; }

  private:
    struct Move {
        float hit = 0.0f;
        float block = 0.0f;
        bool projectile = false;
        int index = -1;
    };
    struct Side {
        std::vector<Move> normals;
        std::vector<Move> specials;
        std::size_t nextNormal = 0;
        std::size_t nextSpecial = 0;
        float life = 0.0f;
        float maxLife = 0.0f;
        float toughness = 0.0f;
        float x = 0.0f;
        FighterControl control = FighterControl::Human;
        // Every timer counts ticks down to 0.
        std::int64_t recovery = 0;
        // A step under way: no other step before it ends, but a blow or the guard may
        // break it off.
        std::int64_t step = 0;
        std::int64_t cooldown = 0;
        std::int64_t block = 0;
        std::int64_t windup = 0;
        std::int64_t windupFull = 0;
        std::int64_t stagger = 0;
        std::int64_t nextChoice = 0;
        // A guard the computer raises in answer to a blow it saw coming: it comes up when
        // `reaction` has run down, as soon as the fighter is free, unless the chance passed.
        std::int64_t reaction = -1;
        std::int64_t guardWindow = 0;
        // The other fighter's blows in a row (each within a second of the last).
        int streak = 0;
        std::int64_t lastSeen = -1000000;
        Move pending;
        bool pendingSpecial = false;
        int lastMove = -1;
        int combo = 0;
        std::int64_t lastHit = 0;
        FighterPose pose = FighterPose::Idle;
        std::int64_t poseStart = 0;
    };
    struct Skill {
        std::int64_t interval;
        std::int64_t reaction;
        std::int64_t reactionSpread;
        unsigned guard;    // chance in 100 of answering a blow with the guard
        unsigned special;  // chance in 100 of a special when it is ready
        unsigned attack;   // chance in 100 of a normal attack otherwise
        unsigned punish;   // chance in 100 of striking at a spent blow
        unsigned streakGuard;
        unsigned surestGuard;
        std::int64_t windup;  // the computer's wind-up
        std::int64_t windupSpread;
        std::int64_t open;  // how long it stays committed after its blow went
        std::int64_t openSpread;
    };
    static Side MakeSide(const FighterDefinition& fighter, FighterControl control);
    // Committed to a blow, winding one up or staggered: it can neither strike, step nor block.
    // A step is no commitment.
    static bool Busy(const Side& s);
    const Side& side(int player) const { return sides_[player == 2 ? 1 : 0]; }
    Side& side(int player) { return sides_[player == 2 ? 1 : 0]; }
    std::int64_t Ticks(double seconds) const;
    void SetPose(Side& s, FighterPose pose);
    // A computer's wind-up lasts at most `longestWindup` ticks.
    bool Strike(int player, bool special,
                std::int64_t longestWindup = std::numeric_limits<std::int64_t>::max());
    void Step(int player, bool forward);
    void Land(int attacker, const Move& move, bool special, float x);
    // The share of a blow's chip damage that gets through this fighter's guard.
    float GuardShare(const Side& defender) const;
    void Resolve(int player);
    void Tick();
    // False when the fighter was busy and should choose again at the next tick.
    bool ComputerChoice(int player);
    void SeeBlowComing(int defender);
    void CheckEnd();
    // Pushes the fighters apart when they stand closer than closestGap.
    void Separate();

    FightRules rules_;
    Skill skill_{};
    std::mt19937 random_;
    Side sides_[2];
    std::array<Shot, kMaxShots> shots_{};
    std::int64_t tick_ = 0;
    std::int64_t introTicks_ = 0;
    std::int64_t roundTicks_ = 0;
    std::int64_t hitStop_ = 0;
    double carry_ = 0.0;
    int winner_ = 0;
    bool knockOut_ = false;
    Blow lastBlow_;
};

}  // namespace fd

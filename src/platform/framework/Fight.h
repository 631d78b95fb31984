// One round between two fighters, as pure logic: no engine, no clock of its own. The fight
// screen feeds it the frame time and the player's taps; the computer side acts on a timer
// with choices drawn from the fight's own generator, so a fight is the same for the same
// seed, fighters and sequence of calls.
//
// Damage comes straight from the fighter records, read once at construction. With L attack
// moves in the first move set:
//   normal moves:  0 .. L-4, special moves: L-3 .. L-1 (a fighter with fewer than four moves
//   has only special moves, and its normal attack draws from them too);
//   a move's damage is that of its first hit, or of its first projectile when it has no hit,
//   or none when it has neither.
// A normal attack deals a random normal move's hit damage, a special attack a random special
// move's; against a blocking opponent either deals the move's block damage instead. Damage
// values that are negative or not a number count as 0; life points below 0 count as 0.
//
// Timing: after any blow its fighter recovers for `attackRecovery` seconds before the next
// one; a special attack then waits `specialCooldown` seconds before it can be used again; a
// block holds the guard for `blockSeconds` (attacking drops it). The round ends when a life
// reaches 0 (the other fighter wins) or when the round clock runs out: the fighter with more
// life left wins, and on equal life player 2 wins (player 1 has to win outright).
#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace fd {

struct FighterDefinition;

struct FightRules {
    double roundSeconds = 60.0;
    double attackRecovery = 0.4;
    double specialCooldown = 3.0;
    double blockSeconds = 1.0;
    // The computer makes one choice this often.
    double computerInterval = 0.8;
};

enum class FightAction { Attack, Special, Block };
enum class FighterControl { Human, Computer };

class Fight {
  public:
    struct Blow {
        int attacker = 0;  // 0: no blow yet
        bool special = false;
        bool blocked = false;
        float damage = 0.0f;
        // Counts the blows of the fight: 1 for the first.
        std::uint32_t number = 0;
    };

    Fight(const FighterDefinition& player1, const FighterDefinition& player2, std::uint32_t seed,
          FightRules rules = {}, FighterControl control1 = FighterControl::Human,
          FighterControl control2 = FighterControl::Computer);

    // Player 1 or 2 acts now. Returns whether the action was taken (a fighter still
    // recovering, a special still cooling down, a finished fight or another player refuse).
    bool Act(int player, FightAction action);
    // Lets `seconds` of fight time pass; the computer sides act on their timers meanwhile.
    // Negative or not-a-number durations count as 0.
    void Advance(double seconds);

    bool over() const { return winner_ != 0; }
    // 1 or 2 once the round is over, 0 before.
    int winner() const { return winner_; }
    bool knockOut() const { return knockOut_; }
    float life(int player) const { return side(player).life; }
    float maxLife(int player) const { return side(player).maxLife; }
    bool blocking(int player) const { return side(player).block > 0.0; }
    bool specialReady(int player) const;
    double elapsed() const { return elapsed_; }
    double timeLeft() const { return rules_.roundSeconds - elapsed_; }
    const FightRules& rules() const { return rules_; }
    const Blow& lastBlow() const { return lastBlow_; }

  private:
    struct MoveDamage {
        float hit;
        float block;
    };
    struct Side {
        std::vector<MoveDamage> normals;
        std::vector<MoveDamage> specials;
        float life = 0.0f;
        float maxLife = 0.0f;
        FighterControl control = FighterControl::Human;
        double recovery = 0.0;
        double cooldown = 0.0;
        double block = 0.0;
        double nextChoice = 0.0;
    };
    static Side MakeSide(const FighterDefinition& fighter, FighterControl control);
    const Side& side(int player) const { return sides_[player == 2 ? 1 : 0]; }
    bool Strike(int player, bool special);
    void ComputerChoice(int player);
    void CheckEnd();

    FightRules rules_;
    std::mt19937 random_;
    Side sides_[2];
    double elapsed_ = 0.0;
    int winner_ = 0;
    bool knockOut_ = false;
    Blow lastBlow_;
};

}  // namespace fd

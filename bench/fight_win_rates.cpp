// Win rates of scripted players against the computer's three story opponents, over many
// seeded fights (the first story fighter at level 1 against the next three, at difficulty 0,
// 1 and 2), printed as tables. Not a benchmark of speed: it shows whether the computer can be
// beaten by a person's skill, that no single button wins by itself, and that the card's stats
// win fights in the direction they promise.
//
//   build/release/bench/fight_win_rates [--fights N] [--reaction S]... [--spread S]
//                                       [--data FILE] [--no-stats]
//
// --fights     seeded fights per cell (default 2000)
// --reaction   the scripted person's mean reaction time in seconds; given more than once, one
//              table each (default 0.20, 0.25 and 0.30)
// --spread     the spread of that reaction: each one is drawn from a normal distribution of
//              this standard deviation around the mean, never below 0.12 s (default 0.05)
// --data       the fighters' stock data (default: the source tree's data/fighters.json)
// --no-stats   leaves out the table of stat upgrades
//
// The scripted person sees what the screen shows and acts a reaction time later: the
// computer's wind-up (its telegraphed blow) or a projectile coming, the computer left open
// after its blow, the computer idle within reach. Each reaction is drawn afresh.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/FighterStockData.h"
#include "core/MoveGroups.h"
#include "platform/framework/Fight.h"
#include "platform/framework/FighterDefinition.h"

namespace {

using fd::Fight;
using fd::FightAction;
using fd::FighterPose;

constexpr double kQuickestReaction = 0.12;

// A person's reactions: a mean and a spread, drawn from their own generator.
struct Reactions {
    double mean = 0.25;
    double spread = 0.05;
    std::mt19937 random;
    double Draw() {
        std::normal_distribution<double> d(mean, spread);
        return std::max(kQuickestReaction, d(random));
    }
};

// A scripted player 1, asked once every tick. `memory` is its own state.
struct Memory {
    // The moment (fight seconds) at which the pending response goes, < 0 for none.
    double guardAt = -1.0;
    double counterAt = -1.0;
    double pokeAt = -1.0;
    bool sawThreat = false;
    bool sawOpening = false;
};

struct Player {
    const char* name;
    void (*act)(Fight& fight, Memory& memory, Reactions& reactions, double now);
};

bool ShotComing(const Fight& fight) {
    for (const Fight::Shot& s : fight.shots()) {
        if (s.owner == 2) return true;
    }
    return false;
}

void Mash(Fight& fight, Memory&, Reactions&, double) {
    if (!fight.inReach()) {
        fight.Act(1, FightAction::StepForward);
    } else {
        fight.Act(1, FightAction::Attack);
    }
}

// Guards a reaction after the computer's wind-up shows (or a projectile is thrown) and holds
// the guard until the blow has gone; strikes back a reaction after the computer is left open
// (its blow spent, or staggered); walks in when out of reach, and pokes an idle computer.
void BlockThenCounter(Fight& fight, Memory& m, Reactions& reactions, double now) {
    const FighterPose cpu = fight.pose(2);
    const bool threat = fight.windingUp(2) || ShotComing(fight);
    if (threat && !m.sawThreat) m.guardAt = now + reactions.Draw();
    m.sawThreat = threat;
    if (!threat) m.guardAt = -1.0;
    if (m.guardAt >= 0.0 && now >= m.guardAt) {
        fight.Act(1, FightAction::Block);
        return;
    }
    // Open: the blow has gone and the computer is still committed to it, or it reels.
    const bool open =
        (!fight.windingUp(2) && (cpu == FighterPose::Attack || cpu == FighterPose::Special)) ||
        cpu == FighterPose::Hit;
    if (open && !m.sawOpening) m.counterAt = now + reactions.Draw();
    m.sawOpening = open;
    if (!open) m.counterAt = -1.0;
    if (!fight.inReach()) {
        fight.Act(1, FightAction::StepForward);
        return;
    }
    if (m.counterAt >= 0.0 && now >= m.counterAt) {
        if (fight.Act(1, FightAction::Special) || fight.Act(1, FightAction::Attack))
            m.counterAt = -1.0;
        return;
    }
    if (cpu == FighterPose::Idle && !threat) {
        if (m.pokeAt < 0.0) m.pokeAt = now + reactions.Draw() + 0.3;
        if (now >= m.pokeAt && fight.Act(1, FightAction::Attack)) m.pokeAt = -1.0;
    } else {
        m.pokeAt = -1.0;
    }
}

void Idle(Fight&, Memory&, Reactions&, double) {}

double WinRate(const fd::FighterDefinition& me, const fd::FighterDefinition& rival, int difficulty,
               const Player& player, double reaction, double spread, int fights) {
    fd::FightRules rules;
    rules.difficulty = difficulty;
    int wins = 0;
    for (int seed = 1; seed <= fights; ++seed) {
        Fight fight(me, rival, static_cast<std::uint32_t>(seed), rules);
        Reactions reactions{reaction, spread,
                            std::mt19937(static_cast<std::uint32_t>(seed) ^ 0x9e3779b9U)};
        Memory memory;
        while (!fight.over()) {
            if (!fight.opening() && !fight.frozen())
                player.act(fight, memory, reactions, fight.elapsed());
            fight.Advance(Fight::kTick);
        }
        wins += fight.winner() == 1 ? 1 : 0;
    }
    return 100.0 * wins / fights;
}

void Header(const std::vector<fd::FighterDefinition>& roster, const char* first) {
    std::printf("%-28s", first);
    for (int d = 0; d < 3; ++d) {
        const std::string head =
            roster[static_cast<std::size_t>(d) + 1].characterName + " (" + std::to_string(d) + ")";
        std::printf("%14s", head.c_str());
    }
    std::printf("\n");
}

// The same fighter with a stat bought up, as the card collection leaves it.
fd::FighterDefinition Upgraded(const fd::FighterDefinition& stock, const char* what) {
    fd::FighterDefinition f = stock;
    if (std::strcmp(what, "+20 attack") == 0) {
        fd::ForEachNormalAttackHit(f, [](fd::Hit& h) { h.hitDamage += 20.0f; });
    } else if (std::strcmp(what, "+20 toughness") == 0) {
        fd::ApplyToughnessOffset(f, 20);
    } else if (std::strcmp(what, "two fuse levels") == 0) {
        // Fusing at level 1, then at 2: the damage steps and the life points doubled plus
        // twenty steps, as the card collection's fuse does.
        for (const float step : {10.0f, 20.0f}) {
            fd::ForEachNormalAttackHit(f, [step](fd::Hit& h) { h.hitDamage += step; });
            fd::ForEachSpecialAttack(f,
                                     [step](fd::MoveSlot, fd::Damage& d) { d.hitDamage += step; });
            fd::ApplyToughnessOffset(f, static_cast<std::int32_t>(step));
            f.lifePoints = f.lifePoints * 2 + static_cast<std::int32_t>(20.0f * step);
            ++f.fuseLevel;
        }
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int fights = 2000;
    std::vector<double> reactionTimes;
    double spread = 0.05;
    std::string data = std::string(FD_SOURCE_DIR) + "/data/fighters.json";
    bool stats = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        char* end = nullptr;
        if (arg == "--fights" && hasValue) {
            fights = static_cast<int>(std::strtol(argv[++i], &end, 10));
        } else if (arg == "--reaction" && hasValue) {
            reactionTimes.push_back(std::strtod(argv[++i], &end));
        } else if (arg == "--spread" && hasValue) {
            spread = std::strtod(argv[++i], &end);
        } else if (arg == "--data" && hasValue) {
            data = argv[++i];
        } else if (arg == "--no-stats") {
            continue;
        } else {
            std::fprintf(stderr,
                         "usage: fight_win_rates [--fights N] [--reaction S]... [--spread S] "
                         "[--data FILE] [--no-stats]\n");
            return 2;
        }
        if (end != nullptr && *end != '\0') {
            std::fprintf(stderr, "fight_win_rates: %s wants a number, not '%s'\n", arg.c_str(),
                         argv[i]);
            return 2;
        }
    }
    for (int i = 1; i < argc; ++i) stats = stats && std::strcmp(argv[i], "--no-stats") != 0;
    if (reactionTimes.empty()) reactionTimes = {0.20, 0.25, 0.30};
    if (fights <= 0 || fights > 1000000) {
        std::fprintf(stderr, "fight_win_rates: --fights must be 1 .. 1000000\n");
        return 2;
    }
    for (const double r : reactionTimes) {
        if (!(r >= kQuickestReaction && r <= 2.0)) {
            std::fprintf(stderr, "fight_win_rates: --reaction must be %.2f .. 2 seconds\n",
                         kQuickestReaction);
            return 2;
        }
    }
    if (!(spread >= 0.0 && spread <= 1.0)) {
        std::fprintf(stderr, "fight_win_rates: --spread must be 0 .. 1 seconds\n");
        return 2;
    }
    std::vector<fd::FighterDefinition> roster;
    try {
        roster = fd::LoadFighterStockData(data);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fight_win_rates: %s\n", e.what());
        return 2;
    }
    if (roster.size() < 4) {
        std::fprintf(stderr, "fight_win_rates: %s: four fighters needed\n", data.c_str());
        return 2;
    }
    const Player players[] = {
        {"block, then counter", BlockThenCounter}, {"mash attack", Mash}, {"idle", Idle}};
    std::printf(
        "%d seeded fights per cell, %s (level 1) against the story opponents; "
        "reactions spread %.2f s\n\n",
        fights, roster[0].characterName.c_str(), spread);
    Header(roster, "player 1 (reaction)");
    for (const double reaction : reactionTimes) {
        for (const Player& p : players) {
            if (p.act != BlockThenCounter && reaction != reactionTimes.front()) continue;
            char row[64];
            if (p.act == BlockThenCounter) {
                std::snprintf(row, sizeof row, "%s (%.2f s)", p.name, reaction);
            } else {
                std::snprintf(row, sizeof row, "%s", p.name);
            }
            std::printf("%-28s", row);
            for (int d = 0; d < 3; ++d) {
                std::printf("%13.1f%%", WinRate(roster[0], roster[static_cast<std::size_t>(d) + 1],
                                                d, p, reaction, spread, fights));
            }
            std::printf("\n");
        }
    }
    if (!stats) return 0;
    std::printf("\nStats: block, then counter (%.2f s), %s as it comes and bought up\n",
                reactionTimes.size() > 1 ? reactionTimes[1] : reactionTimes[0],
                roster[0].characterName.c_str());
    Header(roster, "player 1's fighter");
    const double reaction = reactionTimes.size() > 1 ? reactionTimes[1] : reactionTimes[0];
    for (const char* what : {"stock", "+20 attack", "+20 toughness", "two fuse levels"}) {
        const fd::FighterDefinition me = Upgraded(roster[0], what);
        std::printf("%-28s", what);
        for (int d = 0; d < 3; ++d) {
            std::printf("%13.1f%%", WinRate(me, roster[static_cast<std::size_t>(d) + 1], d,
                                            players[0], reaction, spread, fights));
        }
        std::printf("\n");
    }
    return 0;
}

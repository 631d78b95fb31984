// Win rates of scripted players against the computer's three story opponents, over many
// seeded fights of the stock fighters (the first story fighter against the next three, at
// difficulty 0, 1 and 2), printed as a table. Not a benchmark of speed: it shows whether the
// computer is worth beating and that no single button wins by itself.
//
//   build/release/bench/fight_win_rates [FIGHTS] [DATA_FILE]
//
// FIGHTS per cell (default 1000); DATA_FILE defaults to the source tree's data/fighters.json.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/FighterStockData.h"
#include "platform/framework/Fight.h"
#include "platform/framework/FighterDefinition.h"

namespace {

using fd::Fight;
using fd::FightAction;
using fd::FighterPose;

// A scripted player 1, asked once every tick.
struct Player {
    const char* name;
    void (*act)(Fight& fight, double& memory);
};

void Mash(Fight& fight, double&) {
    if (!fight.inReach()) {
        fight.Act(1, FightAction::StepForward);
    } else {
        fight.Act(1, FightAction::Attack);
    }
}

// Raises the guard a human reaction (0.15 s) after the computer starts a blow or throws,
// and strikes back while the computer is still committed to its blow.
void BlockThenCounter(Fight& fight, double& seen) {
    const FighterPose cpu = fight.pose(2);
    const bool throwing = cpu == FighterPose::Attack || cpu == FighterPose::Special;
    bool shotComing = false;
    for (const Fight::Shot& s : fight.shots()) shotComing = shotComing || s.owner == 2;
    if ((throwing && fight.poseTime(2) < 0.2) || shotComing) {
        seen += Fight::kTick;
        if (seen >= 0.15) fight.Act(1, FightAction::Block);
        return;
    }
    seen = 0.0;
    if (!fight.inReach()) {
        fight.Act(1, FightAction::StepForward);
    } else if (throwing || cpu == FighterPose::Block || fight.blocking(1)) {
        // The computer is committed (or just blocked): answer now.
        if (!fight.Act(1, FightAction::Special)) fight.Act(1, FightAction::Attack);
    } else if (cpu == FighterPose::Hit || cpu == FighterPose::Idle) {
        fight.Act(1, FightAction::Attack);
    }
}

void Idle(Fight&, double&) {}

}  // namespace

int main(int argc, char** argv) {
    const int fights = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::string data =
        argc > 2 ? argv[2] : std::string(FD_SOURCE_DIR) + "/data/fighters.json";
    if (fights <= 0 || fights > 1000000) {
        std::fprintf(stderr, "FIGHTS must be 1 .. 1000000\n");
        return 2;
    }
    std::vector<fd::FighterDefinition> roster;
    try {
        roster = fd::LoadFighterStockData(data);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    if (roster.size() < 4) {
        std::fprintf(stderr, "%s: four fighters needed\n", data.c_str());
        return 2;
    }
    const Player players[] = {
        {"mash attack", Mash}, {"block, then counter", BlockThenCounter}, {"idle", Idle}};
    std::printf("%d seeded fights per cell, %s against the story opponents\n", fights,
                roster[0].characterName.c_str());
    std::printf("%-22s", "player 1 \\ opponent");
    for (int d = 0; d < 3; ++d) {
        const std::string head =
            roster[static_cast<std::size_t>(d) + 1].characterName + " (" + std::to_string(d) + ")";
        std::printf("%16s", head.c_str());
    }
    std::printf("\n");
    for (const Player& p : players) {
        std::printf("%-22s", p.name);
        for (int d = 0; d < 3; ++d) {
            fd::FightRules rules;
            rules.difficulty = d;
            int wins = 0;
            for (int seed = 1; seed <= fights; ++seed) {
                Fight fight(roster[0], roster[static_cast<std::size_t>(d) + 1],
                            static_cast<std::uint32_t>(seed), rules);
                double memory = 0.0;
                while (!fight.over()) {
                    if (!fight.opening()) p.act(fight, memory);
                    fight.Advance(Fight::kTick);
                }
                wins += fight.winner() == 1 ? 1 : 0;
            }
            std::printf("%15.1f%%", 100.0 * wins / fights);
        }
        std::printf("\n");
    }
    return 0;
}

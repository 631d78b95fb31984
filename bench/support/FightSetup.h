// Getting a headless game into a running fight, for the benchmarks that measure one.
#pragma once

#include "Game.h"
#include "platform/framework/Framework.h"

namespace fd::bench {

// The fight screen is shown and no screen change is waiting.
inline bool InFight(Game& game) {
    Framework& f = game.framework();
    // Fighting: the fight screen with its fight still going (not its ending or its result).
    return f.screenFlow().currentScreenName() == f.screenFlow().NameOf(ScreenRole::Fight) &&
           !f.screenFlow().screenChangePending() && f.fightSession().running();
}

// Puts the first two versus fighters into a fight, runs frames until it is on screen, then
// the opening and a second of fighting so the measured frames are steady ones.
inline void EnterFight(Game& game) {
    Framework& f = game.framework();
    const auto roster = f.rosters().GetVersusModeRoster();
    if (roster.size() >= 2) {
        f.gameMode = GameMode::VersusMode;
        f.rosters().SetPlayerCharacter(1, roster[0]);
        f.rosters().SetPlayerCharacter(2, roster[1]);
    }
    f.StartFight();
    for (int i = 0; i < 600 && !InFight(game); ++i) game.Frame();
    // Past "Round 1" and "Fight!", into the blows.
    for (int i = 0;
         i < 600 && f.fightSession().fight() != nullptr && f.fightSession().fight()->opening(); ++i)
        game.Frame();
    for (int i = 0; i < 60; ++i) game.Frame();
}

}  // namespace fd::bench

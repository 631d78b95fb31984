/*
 * Looks its fighter up by name once, in Start, and copies the figure and colour into the fields it
 * inherits from FighterFigure. Changing `fighter` after that has no effect on the drawing.
 */
#include "platform/framework/screens/StandingFighter.h"

#include "platform/engine/Log.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/io/PrintableText.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void StandingFighter::Register(BehaviourCatalog& catalog) {
    catalog.Add<StandingFighter>("StandingFighter")
        .Setting("fighter", &StandingFighter::fighter)
        .Setting("facing", &StandingFighter::facing)
        .Setting("color", &StandingFighter::color);
}

void StandingFighter::Start() {
    for (const FighterDefinition* f : framework_.rosters().GetStoryModeRoster()) {
        if (f != nullptr && f->characterName == fighter) {
            look = f->figure;
            // Replaces the colour set in the scene, which therefore counts only when no name
            // matches.
            color = f->color;
            return;
        }
    }
    Log::Error("no fighter called \"" + PrintableText(fighter) + "\" to stand on the screen");
}

}  // namespace fd

#include "platform/framework/screens/ArtAhead.h"

#include "platform/framework/FighterArt.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/framework/StageArt.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void ArtAhead::Register(BehaviourCatalog& catalog) {
    catalog.Add<ArtAhead>("ArtAhead");
}

void ArtAhead::Draw(Renderer&, const Rect&) {
    // The screen's first frame paints what it shows itself (the main menu's figures).
    if (!drawn_) {
        drawn_ = true;
        return;
    }
    // Read in place: a copy would allocate in every drawn frame.
    const auto& roster = framework_.rosters().storyModeRoster();
    while (nextFighter_ < roster.size()) {
        const FighterDefinition* f = roster[nextFighter_++];
        if (f == nullptr || !f->figure) continue;
        const auto art = FighterArt::For(f->figure);
        if (art->HasPortrait()) continue;
        art->Portrait();
        return;  // one a frame
    }
    // A style painted before is only looked up.
    const Stages& stages = framework_.stages();
    if (nextStage_ <= stages.count()) StageArt::For(stages.Get(nextStage_++).art);
}

}  // namespace fd

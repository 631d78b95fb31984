#include "platform/framework/screens/PortraitsAhead.h"

#include "platform/framework/FighterArt.h"
#include "platform/framework/FighterDefinition.h"
#include "platform/framework/Framework.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd {

void PortraitsAhead::Register(BehaviourCatalog& catalog) {
    catalog.Add<PortraitsAhead>("PortraitsAhead");
}

void PortraitsAhead::Draw(Renderer&, const Rect&) {
    // The screen's first frame paints what it shows itself (the main menu's figures).
    if (!drawn_) {
        drawn_ = true;
        return;
    }
    const auto roster = framework_.rosters().GetStoryModeRoster();
    while (next_ < roster.size()) {
        const FighterDefinition* f = roster[next_++];
        if (f == nullptr || !f->figure) continue;
        const auto art = FighterArt::For(f->figure);
        if (art->HasPortrait()) continue;
        art->Portrait();
        return;  // one a frame
    }
}

}  // namespace fd

// The code sample of docs/scenes.md, compiled: ScenesDocTest checks that the document shows
// exactly the lines between the two markers below, and loads the document's scene files
// against what they register.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Ui.h"
#include "platform/scene/BehaviourCatalog.h"

namespace fd::docs {

// docs/scenes.md: begin
// A behaviour: what a scene file sets are its fields (or setters), what its buttons call are
// its operations.
class Scoreboard : public Behaviour {
  public:
    int points = 0;
    float delayBeforeLoadingNextScreen = 0.8f;
    std::vector<ObjectRef> cards;
    BehaviourRef<Label> pointsText;
    std::string title;

    void SetTitle(const std::string& text) { title = text; }
    void OnReset() { points = 0; }
    void OnAdd(int n) { points += n; }
};

void RegisterScoreboard(BehaviourCatalog& catalog) {
    catalog
        .Add<Scoreboard>("Scoreboard")  // made as T(const SceneContext&), T(Framework&) or T()
        .Setting("points", &Scoreboard::points)
        .Setting("delayBeforeLoadingNextScreen", &Scoreboard::delayBeforeLoadingNextScreen)
        .Setting("cards", &Scoreboard::cards)            // std::vector<ObjectRef>
        .Setting("pointsText", &Scoreboard::pointsText)  // BehaviourRef<Label>: a Label's object
        .Required()                                      // the file must give the one above
        .Setting("title", &Scoreboard::SetTitle)         // a setter: void(V) or void(const V&)
        .Operation("OnReset", &Scoreboard::OnReset)      // void()
        .Operation("OnAdd", &Scoreboard::OnAdd);         // void(A): "arg" in the file
}
// docs/scenes.md: end

}  // namespace fd::docs

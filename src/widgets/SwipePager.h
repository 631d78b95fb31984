// Lets a gallery page by finger or mouse without knowing the swipe control: a horizontal
// swipe over the area runs the gallery's own "previous" or "next" operation, by name, once
// per swipe. A swipe to the left (dragging the next card in from the right) is "next".
//
//   {"type": "SwipeControl", "partWidth": 200, "clickEdgeToSwitch": false},
//   {"type": "SwipePager", "onPrevious": "CharacterPool.OnPrevious",
//                          "onNext": "CharacterPool.OnNext"}
//
// The operations are looked for on the pager's object and then its ancestors. The swipe
// control (set, or on the same object) is given three pages and kept on the middle one;
// without a `mouseRect` of its own it takes the pager object's rectangle. A swipe counts
// when the swipe control's release rule moves off the middle page: dragged or flicked more
// than half of `partWidth`.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "widgets/SwipeControl.h"

namespace fd {

class BehaviourCatalog;
struct SceneContext;

class SwipePager : public Behaviour {
  public:
    // Runs the operations through the catalog of the scene library that builds it.
    explicit SwipePager(const SceneContext& context);

    BehaviourRef<SwipeControl> swipeCtrl;
    // "Type.Operation" of an operation without argument; empty: nothing is run.
    std::string onPrevious;
    std::string onNext;

    void Awake() override;
    void Update() override;

    // Splits "Type.Operation"; false when either half is empty.
    static bool SplitCall(const std::string& call, std::string& type, std::string& operation);

  private:
    void Run(const std::string& call);
    const BehaviourCatalog* catalog_;
};

}  // namespace fd

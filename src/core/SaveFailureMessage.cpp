/*
 * Watches the manager's count of failed saves and, when it differs from the count last shown,
 * copies both texts into the labels and opens the panel. Start hides the panel until then.
 */
#include "core/SaveFailureMessage.h"

#include "core/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SetShown.h"

namespace fd {

namespace {

void DrawAboveEverything(GameObject& object) {
    for (const auto& b : object.behaviours()) {
        if (auto* w = dynamic_cast<UiWidget*>(b.get())) w->overGui = true;
    }
    // Children are visited too, so nested widgets also draw on top.
    for (GameObject* child : object.children()) DrawAboveEverything(*child);
}

}  // namespace

void SaveFailureMessage::Start() {
    if (GameObject* p = panel.Get()) DrawAboveEverything(*p);
    SetShown(panel, false);
}

void SaveFailureMessage::Update() {
    const GameManager* manager = GameManager::GetInstance();
    if (manager == nullptr || manager->failedSaves() == shownFailures_) return;
    // Remembered first, so a closed message stays closed until another save fails.
    shownFailures_ = manager->failedSaves();
    if (Label* l = reason.Get()) l->text = manager->saveFailure().reason;
    if (Label* l = outcome.Get()) l->text = manager->saveFailure().outcome;
    SetShown(panel, true);
}

void SaveFailureMessage::OnCloseMessage() {
    SetShown(panel, false);
}

}  // namespace fd

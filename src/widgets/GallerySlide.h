// Makes a card gallery slide as it pages: while a finger or the mouse drags over the swipe
// area the shown card follows it sideways, and once the gallery has paged the new card eases
// in from where it would lie in a strip of cards `spacing` apart (from the right for the next
// card, from the left for the previous one). A page turned by a button slides in the same way,
// from `buttonSlide` off the middle.
//
// Drawing only: it moves what the gallery draws (GameObject::drawOffset), never the objects,
// so positions, taps, `dump` and the paging itself stay exactly as they are; the pager still
// decides when and whether the gallery pages.
//
//   {"type": "GallerySlide", "gallery": "Characters"}
//
// The swipe control is the one on the same object unless `swipeCtrl` names another.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "widgets/SwipeControl.h"

namespace fd {

class GallerySlide : public Behaviour {
  public:
    static constexpr float kEaseSeconds = 0.3f;

    // The object whose children are the gallery's cards, exactly one of them shown.
    ObjectRef gallery;
    BehaviourRef<SwipeControl> swipeCtrl;
    // Canvas pixels from one card of the strip to the next; 0: the gallery's width.
    float spacing = 0.0f;
    // How far a card turned by a button comes in from, in canvas pixels.
    float buttonSlide = 160.0f;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The drawn offset for a swipe at `smoothValue` (the pager keeps page 1 in the middle):
    // the card moves with the finger, one `partWidth` per page.
    static float SwipeOffset(float smoothValue, float partWidth);

  private:
    // The card shown now, or null.
    const GameObject* ShownCard() const;
    const GameObject* shown_ = nullptr;
    // Whether a finger or the mouse held the swipe in the frame before.
    bool wasTouched_ = false;
    // A page turned without a swipe: where it slides in from, and how far along it is.
    float kickFrom_ = 0.0f;
    float kickTime_ = kEaseSeconds;
};

}  // namespace fd

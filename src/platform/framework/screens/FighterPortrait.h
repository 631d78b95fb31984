// A fighter's portrait: head and shoulders from its drawing (FighterArt::Portrait) over a
// backdrop of its colour, shaded toward the bottom. Without a drawing it shows the colour alone.
// Whoever shows a fighter calls Show; the portrait is painted once per fighter, not per frame.
#pragma once

#include <memory>

#include "platform/engine/Ui.h"

namespace fd {

class BehaviourCatalog;
struct FighterDefinition;
class FighterArt;

class FighterPortrait : public UiWidget {
  public:
    static void Register(BehaviourCatalog& catalog);
    // Shows `fighter` (nullptr: nobody, an empty backdrop).
    void Show(const FighterDefinition* fighter);
    Color color{0.3f, 0.3f, 0.34f, 1.0f};
    // Draws the backdrop too; off, the portrait lies on whatever is below it.
    bool backdrop = true;
    // Faces left (the portrait faces right otherwise): for the one of two facing each other.
    bool mirrored = false;
    // Above 1, the portrait is drawn this much larger, cut to the rectangle and kept to its
    // top (the face and the shoulders' top): for a wide, low rectangle such as a card's.
    float zoom = 1.0f;
    void Draw(Renderer& renderer, const Rect& r) override;
    // The drawing shown (nullptr: none).
    const std::shared_ptr<const FighterArt>& art() const { return art_; }

  private:
    // The portrait zoomed and cut to a w x h picture, painted again only when the fighter or
    // the size changes.
    const Texture& Cut(int w, int h, float zoom);

    std::shared_ptr<const FighterArt> art_;
    TexturePtr cut_;
    const FighterArt* cutArt_ = nullptr;
    float cutZoom_ = 0.0f;
};

}  // namespace fd

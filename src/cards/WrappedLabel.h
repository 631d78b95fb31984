// A label whose text breaks into lines at spaces so that it fits the width of its object
// (a fighter's description, say). `text` keeps the text as set; only the drawing wraps. The
// wrapped lines are worked out again only when the text, the size or the width changes, so
// a steady frame allocates nothing.
#pragma once

#include <string>

#include "platform/engine/Ui.h"

namespace fd {

class WrappedLabel : public Label {
  public:
    using Label::Label;
    void Draw(Renderer& renderer, const Rect& r) override;

    // `text` broken into lines of at most `width` as `renderer` measures them at `pixelSize`
    // in `font`. A word wider than the line stands on a line of its own.
    static std::string Wrap(Renderer& renderer, const std::string& text, float pixelSize,
                            float width, FontStyle font = FontStyle::Regular);

  private:
    std::string wrappedFrom_;
    std::string wrapped_;
    float wrappedSize_ = -1.0f;
    float wrappedWidth_ = -1.0f;
};

}  // namespace fd

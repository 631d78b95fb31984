/*
 * Breaks a label's text greedily: Wrap puts words on the current line until the next one would
 * overflow it, and Draw keeps the result between frames.
 */
#include "cards/WrappedLabel.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace fd {

std::string WrappedLabel::Wrap(Renderer& renderer, const std::string& text, float pixelSize,
                               float width, FontStyle font) {
    std::string out;
    std::string line;
    std::size_t start = 0;
    // With <=, text that ends in a separator yields one last empty word, so "a " keeps its space.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string candidate = line.empty() ? word : line + " " + word;
        // An empty line takes its word unmeasured, so an overlong first word gets no blank line
        // above it.
        if (!line.empty() && renderer.TextWidth(candidate, pixelSize, font) > width) {
            out += line;
            out += '\n';
            line = word;
        } else {
            line = candidate;
        }
        if (end < text.size() && text[end] == '\n') {
            out += line;
            out += '\n';
            line.clear();
        }
        start = end + 1;
    }
    out += line;
    return out;
}

void WrappedLabel::Draw(Renderer& renderer, const Rect& r) {
    if (text.empty()) return;
    // A mirrored object has a negative scale; fabs keeps the size from going negative.
    const float pixelSize = fontSize * std::fabs(gameObject().WorldScale().y);
    if (text != wrappedFrom_ || pixelSize != wrappedSize_ || r.width != wrappedWidth_) {
        wrappedFrom_ = text;
        wrappedSize_ = pixelSize;
        wrappedWidth_ = r.width;
        wrapped_ = Wrap(renderer, text, pixelSize, r.width, font);
    }
    renderer.DrawText(wrapped_, r, pixelSize, Faded(color), alignment, font);
}

}  // namespace fd

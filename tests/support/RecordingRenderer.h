// A renderer that draws nothing and keeps every call, for tests that check what was drawn.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Renderer.h"

namespace fd::test {

class RecordingRenderer final : public Renderer {
  public:
    struct Fill {
        Rect rect;
        Color color;
    };
    struct Picture {
        const Texture* texture;
        Rect rect;
        Color tint;
        Matrix4x4 transform;
    };

    std::vector<Fill> fills;
    std::vector<Picture> pictures;
    std::vector<std::string> texts;
    std::vector<FontStyle> fonts;  // one per text
    std::vector<float> textSizes;  // one per text

    // The calls in the order they came, each as its kind and its index in the list above.
    enum class Kind { Fill, Picture, Text };
    struct Call {
        Kind kind;
        std::size_t index;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;

    void Clear() {
        fills.clear();
        pictures.clear();
        texts.clear();
        fonts.clear();
        textSizes.clear();
        calls.clear();
    }

    void BeginFrame(Color) override { Clear(); }
    void FillRect(const Rect& r, Color c) override {
        calls.push_back({Kind::Fill, fills.size()});
        fills.push_back({r, c});
    }
    void StrokeRect(const Rect&, Color, float) override {}
    void DrawTexture(const Texture& t, const Rect& r, Color tint,
                     const Matrix4x4& transform) override {
        calls.push_back({Kind::Picture, pictures.size()});
        pictures.push_back({&t, r, tint, transform});
    }
    void DrawText(std::string_view text, const Rect&, float pixelSize, Color, TextAlign,
                  FontStyle font = FontStyle::Regular) override {
        calls.push_back({Kind::Text, texts.size()});
        texts.emplace_back(text);
        textSizes.push_back(pixelSize);
        fonts.push_back(font);
    }
    float TextWidth(std::string_view text, float pixelSize,
                    FontStyle = FontStyle::Regular) override {
        return static_cast<float>(text.size()) * pixelSize * 0.5f;
    }
    void EndFrame() override {}
};

}  // namespace fd::test

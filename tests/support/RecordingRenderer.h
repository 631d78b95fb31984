// A renderer that draws nothing and keeps every call, for tests that check what was drawn.
#pragma once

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

    void Clear() {
        fills.clear();
        pictures.clear();
        texts.clear();
        fonts.clear();
        textSizes.clear();
    }

    void BeginFrame(Color) override { Clear(); }
    void FillRect(const Rect& r, Color c) override { fills.push_back({r, c}); }
    void StrokeRect(const Rect&, Color, float) override {}
    void DrawTexture(const Texture& t, const Rect& r, Color tint,
                     const Matrix4x4& transform) override {
        pictures.push_back({&t, r, tint, transform});
    }
    void DrawText(std::string_view text, const Rect&, float pixelSize, Color, TextAlign,
                  FontStyle font = FontStyle::Regular) override {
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

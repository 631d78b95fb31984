// A renderer that hands every call to another one; a test derives from it to look at or
// leave out some of the calls on their way (the texts drawn, say).
#pragma once

#include "platform/render/Renderer.h"

namespace fd::test {

class ForwardingRenderer : public Renderer {
  public:
    explicit ForwardingRenderer(Renderer& target) : target_(target) {}
    void BeginFrame(Color c) override { target_.BeginFrame(c); }
    void FillRect(const Rect& r, Color c) override { target_.FillRect(r, c); }
    void StrokeRect(const Rect& r, Color c, float t) override { target_.StrokeRect(r, c, t); }
    void DrawTexture(const Texture& t, const Rect& r, Color c, const Matrix4x4& m) override {
        target_.DrawTexture(t, r, c, m);
    }
    void DrawText(std::string_view text, const Rect& box, float size, Color c, TextAlign align,
                  FontStyle font) override {
        target_.DrawText(text, box, size, c, align, font);
    }
    float TextWidth(std::string_view text, float size, FontStyle font) override {
        return target_.TextWidth(text, size, font);
    }
    void EndFrame() override { target_.EndFrame(); }
    bool KeepFrame() override { return target_.KeepFrame(); }
    bool DrawKeptFrame(float alpha) override { return target_.DrawKeptFrame(alpha); }

  private:
    Renderer& target_;
};

}  // namespace fd::test

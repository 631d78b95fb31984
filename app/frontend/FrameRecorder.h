// A renderer in front of the software renderer that draws a frame only where it differs from
// the last one. The frame's drawing calls are written down as they come (texts copied, textures
// held), and at EndFrame they are compared with the previous frame's: when every call is the
// same, bit for bit, the target keeps the picture it has and nothing is drawn. Otherwise the
// calls that changed are found (the calls the two frames share at the start and at the end are
// left aside; between them, two lists of the same length are compared call by call), and the
// whole frame is played into the target with its drawing limited to the output rows those
// calls reach, before and after the change. A row is drawn exactly as drawing the whole frame
// would draw it, and the rows no changed call reaches hold what they held, so the target ends
// with exactly the picture drawing into it directly would have made.
//
//   FrameRecorder recorder(softwareRenderer);
//   engine.SetRenderer(&recorder);
//   ... engine.Frame(); if (recorder.drawnFrames() != shown) present recorder.drawnRows() ...
//
// A screen standing still costs a comparison of its calls instead of a rasterised frame, and a
// small animation the rows it moves through. The buffers are kept from frame to frame, so a
// frame the size of the ones before allocates nothing. Text is measured by the target, straight
// away.
//
// A texture is held by its owner for as long as its calls are kept, so a texture drawn in the
// last frame cannot be replaced by another at the same address. One that has no shared owner
// (a texture on the stack) cannot be held: the frame is then drawn whole, straight into the
// target, from that call on, and counts as changed. Calls outside a frame go straight to the
// target too, and the frame after them is drawn whole. So does a frame that lays the kept
// picture over (DrawKeptFrame, a screen change's cross-fade), which covers every row anyway.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/SoftwareRenderer.h"
#include "platform/render/Renderer.h"

namespace fd {

class FrameRecorder final : public Renderer {
  public:
    // Output rows [top, bottom).
    struct Rows {
        int top = 0;
        int bottom = 0;
        friend bool operator==(const Rows&, const Rows&) = default;
    };

    // The target must outlive the recorder.
    explicit FrameRecorder(SoftwareRenderer& target) : target_(target) {}

    void BeginFrame(Color clear) override;
    void FillRect(const Rect& r, Color c) override;
    void StrokeRect(const Rect& r, Color c, float thickness) override;
    void DrawTexture(const Texture& t, const Rect& r, Color tint,
                     const Matrix4x4& transform) override;
    void DrawText(std::string_view text, const Rect& box, float pixelSize, Color c, TextAlign align,
                  FontStyle font = FontStyle::Regular) override;
    float TextWidth(std::string_view text, float pixelSize,
                    FontStyle font = FontStyle::Regular) override {
        return target_.TextWidth(text, pixelSize, font);
    }
    void EndFrame() override;
    // The target keeps the picture it shows; a frame that lays it over goes straight to the
    // target (a cross-fade changes every frame anyway).
    bool KeepFrame() override { return target_.KeepFrame(); }
    bool DrawKeptFrame(float alpha) override;

    // The target's picture is gone (a new output size): the next frame is drawn whole.
    void Invalidate() { stale_ = true; }

    // Frames drawn into the target, and frames left out because they equalled the last (or
    // changed only calls that draw nothing).
    std::uint64_t drawnFrames() const { return drawnFrames_; }
    std::uint64_t skippedFrames() const { return skippedFrames_; }
    // The rows the last drawn frame was drawn in, ascending and apart; outside them the target
    // did not change. Every row when it was drawn whole.
    std::span<const Rows> drawnRows() const { return drawnRows_; }

    // Draws every frame, as the target alone would (for measuring what the recording saves).
    void SetDrawEveryFrame(bool every) { drawEveryFrame_ = every; }

  private:
    enum class Kind : std::uint32_t { Fill, Stroke, Texture, Text };
    // One drawing call. Every member is 4 or 8 bytes and the whole has no padding, so two
    // frames compare as bytes: a call is the same when its bits are.
    struct Call {
        const Texture* texture = nullptr;
        Kind kind = Kind::Fill;
        std::uint32_t align = 0;
        std::uint32_t font = 0;
        std::uint32_t textBegin = 0;  // into text_
        std::uint32_t textSize = 0;
        float size = 0.0f;  // a stroke's thickness, a text's pixel size
        Rect rect;
        Color color;
        Matrix4x4 transform;
    };
    struct Frame {
        Color clear;
        std::vector<Call> calls;
        std::string text;
        // What keeps the frame's textures alive; calls[i].texture are their pointers.
        std::vector<std::shared_ptr<const Texture>> textures;
        void Clear();
        bool SameAs(const Frame& other) const;
    };

    // The calls so far go to the target, and the rest of the frame follows them there.
    void GoStraight();
    void Play(const Call& call, const Frame& frame);
    // The output rows a call can change; false when that cannot be told (a coordinate that is
    // not finite).
    bool RowsOf(const Call& call, Rows& rows) const;
    // drawnRows_ for frame_ against last_.
    void FindChangedRows();
    void DrawWhole() { drawnRows_.assign(1, Rows{0, OutputHeight()}); }
    int OutputHeight() const;

    SoftwareRenderer& target_;
    Frame frame_;  // being recorded
    Frame last_;   // the frame the target shows
    bool inFrame_ = false;
    bool straight_ = false;  // this frame goes straight to the target
    bool stale_ = true;      // the target's picture is not last_'s
    bool drawEveryFrame_ = false;
    std::vector<Rows> changed_;  // the changed calls' rows, before they are joined
    std::vector<Rows> drawnRows_;
    std::vector<Rows> callRows_;  // frame_.calls[i]'s rows
    std::uint64_t drawnFrames_ = 0;
    std::uint64_t skippedFrames_ = 0;
};

}  // namespace fd

#include "frontend/FrameRecorder.h"

#include <cstring>
#include <type_traits>

namespace fd {

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void FrameRecorder::Frame::Clear() {
    calls.clear();
    text.clear();
    textures.clear();
}

bool FrameRecorder::Frame::SameAs(const Frame& other) const {
    static_assert(sizeof(Call) == sizeof(const Texture*) + 6 * 4 + sizeof(Rect) + sizeof(Color) +
                                      sizeof(Matrix4x4),
                  "a call must have no padding: its bytes are compared");
    return SameBits(clear, other.clear) && calls.size() == other.calls.size() &&
           text == other.text &&
           (calls.empty() ||
            std::memcmp(calls.data(), other.calls.data(), calls.size() * sizeof(Call)) == 0);
}

void FrameRecorder::BeginFrame(Color clear) {
    // A frame begun before the last one ended replaces it.
    frame_.Clear();
    frame_.clear = clear;
    inFrame_ = true;
    straight_ = drawEveryFrame_;
    if (straight_) target_.BeginFrame(clear);
}

void FrameRecorder::FillRect(const Rect& r, Color c) {
    if (!inFrame_ || straight_) {
        stale_ = stale_ || !inFrame_;
        target_.FillRect(r, c);
        return;
    }
    Call& call = frame_.calls.emplace_back();
    call.kind = Kind::Fill;
    call.rect = r;
    call.color = c;
}

void FrameRecorder::StrokeRect(const Rect& r, Color c, float thickness) {
    if (!inFrame_ || straight_) {
        stale_ = stale_ || !inFrame_;
        target_.StrokeRect(r, c, thickness);
        return;
    }
    Call& call = frame_.calls.emplace_back();
    call.kind = Kind::Stroke;
    call.rect = r;
    call.color = c;
    call.size = thickness;
}

void FrameRecorder::DrawTexture(const Texture& t, const Rect& r, Color tint,
                                const Matrix4x4& transform) {
    if (inFrame_ && !straight_) {
        std::shared_ptr<const Texture> held = t.weak_from_this().lock();
        if (held == nullptr) {
            GoStraight();
        } else {
            frame_.textures.push_back(std::move(held));
            Call& call = frame_.calls.emplace_back();
            call.kind = Kind::Texture;
            call.texture = &t;
            call.rect = r;
            call.color = tint;
            call.transform = transform;
            return;
        }
    }
    stale_ = stale_ || !inFrame_;
    target_.DrawTexture(t, r, tint, transform);
}

void FrameRecorder::DrawText(std::string_view text, const Rect& box, float pixelSize, Color c,
                             TextAlign align, FontStyle font) {
    if (!inFrame_ || straight_) {
        stale_ = stale_ || !inFrame_;
        target_.DrawText(text, box, pixelSize, c, align, font);
        return;
    }
    Call& call = frame_.calls.emplace_back();
    call.kind = Kind::Text;
    call.textBegin = static_cast<std::uint32_t>(frame_.text.size());
    call.textSize = static_cast<std::uint32_t>(text.size());
    call.rect = box;
    call.size = pixelSize;
    call.color = c;
    call.align = static_cast<std::uint32_t>(align);
    call.font = static_cast<std::uint32_t>(font);
    frame_.text.append(text);
}

bool FrameRecorder::DrawKeptFrame(float alpha) {
    if (inFrame_ && !straight_) GoStraight();
    stale_ = stale_ || !inFrame_;
    return target_.DrawKeptFrame(alpha);
}

void FrameRecorder::EndFrame() {
    if (!inFrame_) {
        stale_ = true;
        target_.EndFrame();
        return;
    }
    inFrame_ = false;
    if (straight_) {
        target_.EndFrame();
        ++drawnFrames_;
        stale_ = true;  // last_ is not what the target shows
        frame_.Clear();
        return;
    }
    if (!stale_ && frame_.SameAs(last_)) {
        ++skippedFrames_;
        frame_.Clear();
        return;
    }
    target_.BeginFrame(frame_.clear);
    for (const Call& call : frame_.calls) Play(call, frame_);
    target_.EndFrame();
    ++drawnFrames_;
    stale_ = false;
    std::swap(frame_, last_);
    frame_.Clear();
}

void FrameRecorder::GoStraight() {
    straight_ = true;
    target_.BeginFrame(frame_.clear);
    for (const Call& call : frame_.calls) Play(call, frame_);
    frame_.Clear();
}

void FrameRecorder::Play(const Call& call, const Frame& frame) {
    switch (call.kind) {
        case Kind::Fill:
            target_.FillRect(call.rect, call.color);
            break;
        case Kind::Stroke:
            target_.StrokeRect(call.rect, call.color, call.size);
            break;
        case Kind::Texture:
            target_.DrawTexture(*call.texture, call.rect, call.color, call.transform);
            break;
        case Kind::Text:
            target_.DrawText(std::string_view(frame.text).substr(call.textBegin, call.textSize),
                             call.rect, call.size, call.color, static_cast<TextAlign>(call.align),
                             static_cast<FontStyle>(call.font));
            break;
    }
}

}  // namespace fd

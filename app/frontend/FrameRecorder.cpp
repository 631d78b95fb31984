#include "frontend/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace fd {

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Rows this close together are drawn in one pass: each pass goes through every call.
constexpr int kJoinGap = 16;
constexpr std::size_t kMaxPasses = 4;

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
    // A frame begun before the last one ended replaces it; if that one went straight to the
    // target, the target holds part of it.
    stale_ = stale_ || (inFrame_ && straight_);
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
        DrawWhole();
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
    FindChangedRows();
    if (drawnRows_.empty()) {
        // Only calls that draw nothing changed: the picture is the same.
        ++skippedFrames_;
    } else {
        const int height = OutputHeight();
        for (const Rows& pass : drawnRows_) {
            const bool whole = pass.top == 0 && pass.bottom == height;
            target_.LimitRows(pass.top, pass.bottom);
            target_.BeginFrame(frame_.clear);
            for (std::size_t i = 0; i < frame_.calls.size(); ++i) {
                const Rows& rows = callRows_[i];
                if (!whole && (rows.bottom <= pass.top || rows.top >= pass.bottom)) continue;
                Play(frame_.calls[i], frame_);
            }
            target_.EndFrame();
        }
        target_.LimitRows(0, height);
        ++drawnFrames_;
    }
    stale_ = false;
    std::swap(frame_, last_);
    frame_.Clear();
}

int FrameRecorder::OutputHeight() const {
    return target_.height();
}

bool FrameRecorder::RowsOf(const Call& call, Rows& rows) const {
    float top = call.rect.y, bottom = call.rect.y + call.rect.height;
    if (call.kind == Kind::Texture) {
        // The picture's corners, where its transform puts them.
        const float xs[2] = {call.rect.x, call.rect.x + call.rect.width};
        const float ys[2] = {call.rect.y, call.rect.y + call.rect.height};
        top = INFINITY;
        bottom = -INFINITY;
        for (const float x : xs) {
            for (const float y : ys) {
                const float at = call.transform.MultiplyPoint({x, y, 0.0f}).y;
                top = std::min(top, at);
                bottom = std::max(bottom, at);
            }
        }
    }
    if (!std::isfinite(top) || !std::isfinite(bottom)) return false;
    const Viewport& view = target_.viewport();
    // A pixel is drawn when its centre is inside: a row beyond each end is room enough for
    // the rounding on the way to output pixels.
    const double height = OutputHeight();
    const double from = std::floor(view.offsetY() + double{std::min(top, bottom)} * view.scale());
    const double to = std::ceil(view.offsetY() + double{std::max(top, bottom)} * view.scale());
    rows.top = static_cast<int>(std::clamp(from - 1.0, 0.0, height));
    rows.bottom = static_cast<int>(std::clamp(to + 1.0, 0.0, height));
    return true;
}

void FrameRecorder::FindChangedRows() {
    const int height = OutputHeight();
    callRows_.resize(frame_.calls.size());
    bool known = true;
    for (std::size_t i = 0; i < frame_.calls.size(); ++i) {
        if (!RowsOf(frame_.calls[i], callRows_[i])) {
            callRows_[i] = Rows{0, height};
            known = false;
        }
    }
    if (stale_ || !known || !SameBits(frame_.clear, last_.clear)) return DrawWhole();

    // A call is the same as another when its bits are, apart from where its text is kept.
    const auto same = [this](std::size_t now, std::size_t before) {
        Call a = frame_.calls[now], b = last_.calls[before];
        if (a.kind == Kind::Text && b.kind == Kind::Text &&
            frame_.text.compare(a.textBegin, a.textSize, last_.text, b.textBegin, b.textSize) !=
                0) {
            return false;
        }
        a.textBegin = b.textBegin = 0;
        return SameBits(a, b);
    };
    const std::size_t n = frame_.calls.size(), m = last_.calls.size();
    const std::size_t shorter = std::min(n, m);
    std::size_t start = 0;
    while (start < shorter && same(start, start)) ++start;
    std::size_t end = 0;  // calls alike at the end
    while (end < shorter - start && same(n - 1 - end, m - 1 - end)) ++end;

    changed_.clear();
    Rows rows;
    const auto before = [&](std::size_t i) {
        if (!RowsOf(last_.calls[i], rows)) return false;
        changed_.push_back(rows);
        return true;
    };
    if (n == m) {
        for (std::size_t i = start; i < n - end; ++i) {
            if (same(i, i)) continue;
            changed_.push_back(callRows_[i]);
            if (!before(i)) return DrawWhole();
        }
    } else {
        for (std::size_t i = start; i < n - end; ++i) changed_.push_back(callRows_[i]);
        for (std::size_t i = start; i < m - end; ++i) {
            if (!before(i)) return DrawWhole();
        }
    }

    std::erase_if(changed_, [](const Rows& r) { return r.top >= r.bottom; });
    std::sort(changed_.begin(), changed_.end(),
              [](const Rows& a, const Rows& b) { return a.top < b.top; });
    drawnRows_.clear();
    for (const Rows& r : changed_) {
        if (!drawnRows_.empty() && r.top <= drawnRows_.back().bottom + kJoinGap) {
            drawnRows_.back().bottom = std::max(drawnRows_.back().bottom, r.bottom);
        } else {
            drawnRows_.push_back(r);
        }
    }
    // Few passes: the two closest apart become one until there are few enough.
    while (drawnRows_.size() > kMaxPasses) {
        std::size_t closest = 0;
        for (std::size_t i = 1; i + 1 < drawnRows_.size(); ++i) {
            if (drawnRows_[i + 1].top - drawnRows_[i].bottom <
                drawnRows_[closest + 1].top - drawnRows_[closest].bottom) {
                closest = i;
            }
        }
        drawnRows_[closest].bottom = drawnRows_[closest + 1].bottom;
        drawnRows_.erase(drawnRows_.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
    }
    // Most of the picture: one pass over all of it costs less.
    int covered = 0;
    for (const Rows& r : drawnRows_) covered += r.bottom - r.top;
    if (covered * 4 > height * 3) DrawWhole();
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

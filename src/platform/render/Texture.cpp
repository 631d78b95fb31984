/*
 * Builds a texture and, in its constructor, works out once what a renderer can use to skip or
 * shorten work: the visible runs of each row, repeated and one-colour rows, the visible box and
 * whether everything is opaque. The runs come first, since the opacity flags and the box are
 * derived from them.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"

namespace fd {

namespace {
std::uint8_t ToByte(float v) {
    const float c = std::clamp(v, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}
// Transparent gaps this short stay inside a run: walking them costs less than a new run.
constexpr int kShortGap = 8;

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width_(width), height_(height), rgba_(std::move(rgba)), name_(std::move(name)) {
    // The tables stay empty after this return, so the accessors answer with no runs, false or 0
    // instead of reading past the buffer.
    if (width_ <= 0 || height_ <= 0 ||
        rgba_.size() < static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4U) {
        return;
    }
    rowStart_.reserve(static_cast<std::size_t>(height_) + 1);
    // Points at the alpha byte of the current texel and moves on by four bytes through all rows
    // without a break.
    const std::uint8_t* texel = rgba_.data() + 3;
    for (int y = 0; y < height_; ++y) {
        rowStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
        const std::size_t rowRuns = runs_.size();
        for (int x = 0; x < width_; ++x, texel += 4) {
            if (*texel == 0) continue;
            // The first test keeps a run from being joined to one of the row above. After a run
            // ending at 5, a visible texel at 12 leaves a gap of 7 and extends it; one at 13
            // leaves 8 and starts a new run.
            if (runs_.size() > rowRuns && x - runs_.back().end < kShortGap) {
                runs_.back().end = x + 1;
            } else {
                runs_.push_back({x, x + 1});
            }
        }
    }
    // One closing entry, so the last row's end can be read like any other's.
    rowStart_.push_back(static_cast<std::uint32_t>(runs_.size()));
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    uniformRows_.resize(static_cast<std::size_t>(height_));
    for (std::size_t y = 0; y < uniformRows_.size(); ++y) {
        const std::uint8_t* row = rgba_.data() + y * rowBytes;
        bool same = true;
        for (std::size_t i = 4; i < rowBytes && same; i += 4)
            same = std::equal(row, row + 4, row + i);
        uniformRows_[y] = same ? 1 : 0;
    }
    sameRows_.resize(static_cast<std::size_t>(height_));
    // Row 0 keeps the 0 it got from resize. Each equal row copies its predecessor's answer, so if
    // rows 3, 4 and 5 match, all three hold 3.
    for (std::size_t y = 1; y < sameRows_.size(); ++y) {
        const std::uint8_t* row = rgba_.data() + y * rowBytes;
        sameRows_[y] = std::equal(row, row + rowBytes, row - rowBytes)
                           ? sameRows_[y - 1]
                           : static_cast<std::uint32_t>(y);
    }
    for (std::size_t y = 0; y + 1 < rowStart_.size(); ++y) {
        const std::uint8_t* row = rgba_.data() + y * static_cast<std::size_t>(width_) * 4 + 3;
        for (std::uint32_t i = rowStart_[y]; i < rowStart_[y + 1]; ++i) {
            Run& run = runs_[i];
            // Checked once the runs are complete; a run that took in a transparent gap fails here.
            run.opaque = true;
            for (int x = run.begin; x < run.end && run.opaque; ++x) {
                run.opaque = row[static_cast<std::size_t>(x) * 4] == 255;
            }
        }
    }
    // Starts inside out so that the first visible row sets the limits; if there is none, x0 stays
    // at or above x1 and the box is reset to empty below.
    visible_ = {width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y) {
        const auto runs = VisibleRuns(y);
        if (runs.empty()) continue;
        visible_.x0 = std::min(visible_.x0, runs.front().begin);
        visible_.x1 = std::max(visible_.x1, runs.back().end);
        visible_.y0 = std::min(visible_.y0, y);
        visible_.y1 = y + 1;
    }
    if (visible_.x0 >= visible_.x1) visible_ = {};
    opaque_ = true;
    for (std::size_t y = 0; y + 1 < rowStart_.size() && opaque_; ++y) {
        const auto runs = VisibleRuns(static_cast<int>(y));
        // A row is opaque only as a single opaque run over the full width; the first row that is
        // not ends the loop.
        opaque_ = runs.size() == 1 && runs[0].opaque && runs[0].begin == 0 && runs[0].end == width_;
    }
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color c, std::string name) {
    // A negative size becomes 0, which gives an empty buffer and a texture without runs.
    const int w = std::max(width, 0);
    const int h = std::max(height, 0);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4U);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = ToByte(c.r);
        px[i + 1] = ToByte(c.g);
        px[i + 2] = ToByte(c.b);
        px[i + 3] = ToByte(c.a);
    }
    return std::make_shared<Texture>(w, h, std::move(px), std::move(name));
}

}  // namespace fd

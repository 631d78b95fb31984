#include "frontend/SoftwareRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "frontend/AssetPath.h"

namespace fd {

namespace {

struct Rgba {
    int r, g, b, a;  // 0..255 each
};

int ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<int>(std::lround(v * 255.0f));
}

Rgba ToRgba(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// x / 255, rounded, for x in 0 .. 255 * 255.
int Div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

std::uint8_t U8(int v) {
    return static_cast<std::uint8_t>(v);
}

// A surface pixel as one word: the bytes R, G, B, A in memory order.
using Pixel = std::uint32_t;

Pixel Pack(int r, int g, int b, int a) {
    const std::uint8_t bytes[4] = {U8(r), U8(g), U8(b), U8(a)};
    Pixel p;
    std::memcpy(&p, bytes, 4);
    return p;
}

const Pixel kAlphaByte = Pack(0, 0, 0, 255);

// Straight-alpha "over": source s (its alpha byte 255) with alpha a onto d. Two bytes at a
// time, each getting (s * a + d * (255 - a)) / 255 rounded; for the alpha byte that is the
// "over" alpha a + d * (255 - a) / 255. Independent of byte order.
Pixel Over(Pixel d, Pixel s, int a) {
    if (a <= 0) return d;
    if (a >= 255) return s;
    const auto ua = static_cast<std::uint32_t>(a);
    const std::uint32_t ia = 255u - ua;
    std::uint32_t lo = (s & 0x00FF00FFu) * ua + (d & 0x00FF00FFu) * ia + 0x00800080u;
    std::uint32_t hi = ((s >> 8) & 0x00FF00FFu) * ua + ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    lo = ((lo + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    hi = (hi + ((hi >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return lo | hi;
}

Pixel* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Pixel*>(static_cast<std::uint8_t*>(s->pixels) +
                                    static_cast<std::size_t>(y) *
                                        static_cast<std::size_t>(s->pitch));
}

// Float to int for a pixel coordinate already known to be finite; clamps to lo .. hi first so
// the conversion is always in range.
int ClampToInt(float v, int lo, int hi) {
    if (!(v > static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

// First pixel whose centre is at or right of v.
int FirstCentreAtOrAfter(float v, int lo, int hi) {
    if (std::isnan(v)) return lo;
    const float c = std::ceil(
        std::clamp(v - 0.5f, static_cast<float>(lo) - 1.0f, static_cast<float>(hi) + 1.0f));
    return ClampToInt(c, lo, hi);
}

bool AnyNan(std::initializer_list<float> values) {
    return std::any_of(values.begin(), values.end(), [](float v) { return std::isnan(v); });
}

}  // namespace

SoftwareRenderer::SoftwareRenderer() : SoftwareRenderer(Options{}) {}

SoftwareRenderer::SoftwareRenderer(const Options& options)
    : fonts_(AssetPath(options.font)),
      boldFonts_(AssetPath(options.boldFont)),
      textCache_(options.textCacheEntries, options.textCacheBytes) {
    MakeSurface(options.width, options.height);
}

SoftwareRenderer::~SoftwareRenderer() {
    SDL_FreeSurface(surface_);
}

void SoftwareRenderer::MakeSurface(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxOutputSize || height > kMaxOutputSize) {
        throw std::invalid_argument("output size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is outside 1.." +
                                    std::to_string(kMaxOutputSize));
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        throw std::runtime_error(std::string("cannot create a drawing surface: ") + SDL_GetError());
    }
    SDL_FreeSurface(surface_);
    surface_ = s;
    SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0, 0, 0, 255));
    viewport_ = Viewport::Fit(width, height);
    clip_ = {0, 0, width, height};
    const Vec2 a = viewport_.CanvasToOutput({0.0f, 0.0f});
    const Vec2 b = viewport_.CanvasToOutput({kCanvasWidth, kCanvasHeight});
    clip_ = Cover(a.x, a.y, b.x, b.y);
}

void SoftwareRenderer::Resize(int width, int height) {
    if (width == this->width() && height == this->height()) return;
    MakeSurface(width, height);
}

SoftwareRenderer::PixelBox SoftwareRenderer::Cover(float x0, float y0, float x1, float y1) const {
    if (AnyNan({x0, y0, x1, y1})) return {clip_.x0, clip_.y0, clip_.x0, clip_.y0};
    return {
        FirstCentreAtOrAfter(x0, clip_.x0, clip_.x1), FirstCentreAtOrAfter(y0, clip_.y0, clip_.y1),
        FirstCentreAtOrAfter(x1, clip_.x0, clip_.x1), FirstCentreAtOrAfter(y1, clip_.y0, clip_.y1)};
}

void SoftwareRenderer::Fill(const PixelBox& box, Color c) {
    if (box.Empty()) return;
    const Rgba k = ToRgba(c);
    if (k.a == 0) return;
    const Pixel src = Pack(k.r, k.g, k.b, 255);
    for (int y = box.y0; y < box.y1; ++y) {
        Pixel* p = Row(surface_, y);
        if (k.a == 255) {
            std::fill(p + box.x0, p + box.x1, src);
        } else {
            for (int x = box.x0; x < box.x1; ++x) p[x] = Over(p[x], src, k.a);
        }
    }
}

void SoftwareRenderer::BeginFrame(Color clear) {
    clearOwed_ = true;
    clear_ = clear;
}

void SoftwareRenderer::Settle() {
    if (!clearOwed_) return;
    clearOwed_ = false;
    const Rgba k = ToRgba(clear_);
    SDL_Rect r{clip_.x0, clip_.y0, clip_.x1 - clip_.x0, clip_.y1 - clip_.y0};
    SDL_FillRect(surface_, &r, SDL_MapRGBA(surface_->format, U8(k.r), U8(k.g), U8(k.b), U8(k.a)));
}

void SoftwareRenderer::FillRect(const Rect& r, Color c) {
    const Vec2 a = viewport_.CanvasToOutput({r.x, r.y});
    const Vec2 b = viewport_.CanvasToOutput({r.x + r.width, r.y + r.height});
    const PixelBox box = Cover(a.x, a.y, b.x, b.y);
    if (clearOwed_ && ToRgba(c).a == 255 && box.x0 == clip_.x0 && box.y0 == clip_.y0 &&
        box.x1 == clip_.x1 && box.y1 == clip_.y1) {
        clearOwed_ = false;  // an opaque background covers the whole canvas
    } else {
        Settle();
    }
    Fill(box, c);
}

void SoftwareRenderer::StrokeRect(const Rect& r, Color c, float thickness) {
    Settle();
    if (!(thickness > 0.0f)) return;
    const Vec2 a = viewport_.CanvasToOutput({r.x, r.y});
    const Vec2 b = viewport_.CanvasToOutput({r.x + r.width, r.y + r.height});
    if (!(b.x > a.x) || !(b.y > a.y)) return;
    // At least one output pixel thick, so thin borders survive a small output.
    const float t = std::max(thickness * viewport_.scale(), 1.0f);
    // Four bands that partition the border: no pixel is blended twice.
    const float topEnd = std::min(a.y + t, b.y);
    const float bottomStart = std::max(b.y - t, topEnd);
    const float leftEnd = std::min(a.x + t, b.x);
    const float rightStart = std::max(b.x - t, leftEnd);
    Fill(Cover(a.x, a.y, b.x, topEnd), c);
    Fill(Cover(a.x, bottomStart, b.x, b.y), c);
    Fill(Cover(a.x, topEnd, leftEnd, bottomStart), c);
    Fill(Cover(rightStart, topEnd, b.x, bottomStart), c);
}

void SoftwareRenderer::DrawTexture(const Texture& t, const Rect& r, Color tint,
                                   const Matrix4x4& transform) {
    Settle();
    const int tw = t.width();
    const int th = t.height();
    // A texture whose pixel buffer is shorter than its size claims is skipped, not read past.
    if (tw <= 0 || th <= 0 ||
        t.rgba().size() < static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4U) {
        return;
    }
    const Rgba k = ToRgba(tint);
    if (k.a == 0) return;

    auto out = [&](float x, float y) {
        const Vec3 p = transform.MultiplyPoint({x, y, 0.0f});
        return viewport_.CanvasToOutput({p.x, p.y});
    };
    const Vec2 o = out(r.x, r.y);
    const Vec2 a = out(r.x + r.width, r.y);
    const Vec2 b = out(r.x, r.y + r.height);
    const double ux = a.x - o.x, uy = a.y - o.y;  // texture's x axis in output space
    const double vx = b.x - o.x, vy = b.y - o.y;  // texture's y axis
    const double det = ux * vy - uy * vx;
    if (!(std::abs(det) > 1e-9) || !std::isfinite(det)) return;  // degenerate, or NaN / inf

    const float dx = a.x + b.x - o.x;  // fourth corner
    const float dy = a.y + b.y - o.y;
    const PixelBox box = Cover(std::min({o.x, a.x, b.x, dx}), std::min({o.y, a.y, b.y, dy}),
                               std::max({o.x, a.x, b.x, dx}), std::max({o.y, a.y, b.y, dy}));
    if (box.Empty()) return;

    // Inverse mapping: a pixel centre P = O + u * U + v * V is inside when u, v are in [0, 1).
    // Along a row u and v are linear, so the inside pixels form one span; its ends are found
    // exactly, and the texels across it are stepped in 16.16 fixed point.
    const double duX = vy / det, dvX = -uy / det;
    auto uAt = [&](double px, double py) { return (px * vy - py * vx) / det; };
    auto vAt = [&](double px, double py) { return (ux * py - uy * px) / det; };
    const std::uint8_t* texels = t.rgba().data();
    const auto texStride = static_cast<std::size_t>(tw);
    const bool plainTint = k.r == 255 && k.g == 255 && k.b == 255 && k.a == 255;
    const bool alphaTint = k.r == 255 && k.g == 255 && k.b == 255;
    for (int y = box.y0; y < box.y1; ++y) {
        const double py = y + 0.5 - o.y;
        auto inside = [&](int x) {
            const double px = x + 0.5 - o.x;
            const double u = uAt(px, py), v = vAt(px, py);
            return u >= 0.0 && u < 1.0 && v >= 0.0 && v < 1.0;
        };
        // Estimate the span from where u and v cross 0 and 1, then settle its ends exactly.
        double lo = box.x0, hi = box.x1;
        const double u0 = uAt(box.x0 + 0.5 - o.x, py), v0 = vAt(box.x0 + 0.5 - o.x, py);
        for (const auto& [f0, df] : {std::pair{u0, duX}, std::pair{v0, dvX}}) {
            if (df == 0.0) {
                if (f0 < 0.0 || f0 >= 1.0) hi = lo;
                continue;
            }
            const double a0 = box.x0 + (0.0 - f0) / df, a1 = box.x0 + (1.0 - f0) / df;
            lo = std::max(lo, std::min(a0, a1));
            hi = std::min(hi, std::max(a0, a1) + 1.0);
        }
        if (!(hi > lo)) continue;
        int x0 = static_cast<int>(std::ceil(lo)), x1 = static_cast<int>(std::ceil(hi));
        x0 = std::clamp(x0, box.x0, box.x1);
        x1 = std::clamp(x1, x0, box.x1);
        while (x0 < x1 && !inside(x0)) ++x0;
        while (x1 > x0 && !inside(x1 - 1)) --x1;
        while (x0 > box.x0 && inside(x0 - 1)) --x0;
        while (x1 < box.x1 && inside(x1)) ++x1;
        if (x0 >= x1) continue;

        const double px = x0 + 0.5 - o.x;
        constexpr double kOne = 65536.0;
        auto su = static_cast<std::int64_t>(std::floor(uAt(px, py) * tw * kOne));
        auto sv = static_cast<std::int64_t>(std::floor(vAt(px, py) * th * kOne));
        // A span is at most kMaxOutputSize long, so steps bounded by 2^40 cannot overflow.
        constexpr double kMaxStep = 1099511627776.0;
        const auto dsu =
            static_cast<std::int64_t>(std::clamp(duX * tw * kOne, -kMaxStep, kMaxStep));
        const auto dsv =
            static_cast<std::int64_t>(std::clamp(dvX * th * kOne, -kMaxStep, kMaxStep));
        Pixel* d = Row(surface_, y);
        // One loop per kind of tint, so the per-pixel work has no branch on it.
        auto span = [&](auto shade) {
            for (int x = x0; x < x1; ++x, su += dsu, sv += dsv) {
                const auto sx =
                    static_cast<std::size_t>(std::clamp<std::int64_t>(su >> 16, 0, tw - 1));
                const auto sy =
                    static_cast<std::size_t>(std::clamp<std::int64_t>(sv >> 16, 0, th - 1));
                const std::uint8_t* s = texels + (sy * texStride + sx) * 4;
                d[x] = shade(d[x], s);
            }
        };
        if (tw == 1 && th == 1) {
            // One texel (a tinted solid quad, the fighters' limbs): one colour across the span.
            const int alpha = Div255(texels[3] * k.a);
            if (alpha == 0) continue;
            const Pixel src = Pack(Div255(texels[0] * k.r), Div255(texels[1] * k.g),
                                   Div255(texels[2] * k.b), 255);
            if (alpha == 255) {
                std::fill(d + x0, d + x1, src);
            } else {
                for (int x = x0; x < x1; ++x) d[x] = Over(d[x], src, alpha);
            }
        } else if (plainTint) {
            span([](Pixel dst, const std::uint8_t* s) {
                Pixel texel;
                std::memcpy(&texel, s, 4);
                return Over(dst, texel | kAlphaByte, s[3]);
            });
        } else if (alphaTint) {
            span([&k](Pixel dst, const std::uint8_t* s) {
                Pixel texel;
                std::memcpy(&texel, s, 4);
                return Over(dst, texel | kAlphaByte, Div255(s[3] * k.a));
            });
        } else {
            span([&k](Pixel dst, const std::uint8_t* s) {
                return Over(dst,
                            Pack(Div255(s[0] * k.r), Div255(s[1] * k.g), Div255(s[2] * k.b), 255),
                            Div255(s[3] * k.a));
            });
        }
    }
}

const TextCache::Run& SoftwareRenderer::RunFor(std::string_view text, int pixelSize,
                                               FontStyle font) {
    const int face = static_cast<int>(font);
    if (const TextCache::Run* hit = textCache_.Find(text, pixelSize, face)) return *hit;
    ++textRenders_;
    TextCache::Run run;
    const std::string line(text);  // SDL_ttf wants a terminated string
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(Fonts(font).At(pixelSize), line.c_str(),
                                                 SDL_Color{255, 255, 255, 255});
    if (glyphs != nullptr) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (rgba != nullptr) {
            run.width = rgba->w;
            run.height = rgba->h;
            run.coverage.resize(static_cast<std::size_t>(rgba->w) *
                                static_cast<std::size_t>(rgba->h));
            const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
            for (int y = 0; y < rgba->h; ++y) {
                const std::uint8_t* row =
                    src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->pitch);
                std::uint8_t* dst = run.coverage.data() +
                                    static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w);
                for (int x = 0; x < rgba->w; ++x) dst[x] = row[static_cast<std::size_t>(x) * 4 + 3];
            }
            SDL_FreeSurface(rgba);
        }
    }
    // A run that could not be rendered (say, only zero-width characters) is kept empty, so
    // it is not retried every frame.
    return textCache_.Insert(text, pixelSize, face, std::move(run));
}

void SoftwareRenderer::DrawText(std::string_view text, const Rect& box, float pixelSize, Color c,
                                TextAlign align, FontStyle fontStyle) {
    Settle();
    if (text.empty() || AnyNan({box.x, box.y, box.width, box.height})) return;
    const float outSize = pixelSize * viewport_.scale();
    if (!(outSize > 0.0f)) return;
    const int size = ClampToInt(std::round(outSize), 1, FontSet::kMaxPixelSize);
    const Rgba k = ToRgba(c);
    if (k.a == 0) return;

    const Vec2 a = viewport_.CanvasToOutput({box.x, box.y});
    const Vec2 b = viewport_.CanvasToOutput({box.x + box.width, box.y + box.height});
    const PixelBox clip = Cover(a.x, a.y, b.x, b.y);
    if (clip.Empty()) return;

    TTF_Font* font = Fonts(fontStyle).At(size);
    const int lineSkip = std::max(TTF_FontLineSkip(font), 1);
    const int fontHeight = std::max(TTF_FontHeight(font), 1);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const float blockHeight = static_cast<float>((lines - 1) * lineSkip + fontHeight);
    // Far outside the clip a position is meaningless; the clamp keeps the int conversion defined.
    const int top = ClampToInt(std::round(a.y + (b.y - a.y - blockHeight) * 0.5f),
                               -kMaxOutputSize * 4, kMaxOutputSize * 4);

    const Pixel src = Pack(k.r, k.g, k.b, 255);
    std::size_t start = 0;
    for (int lineIndex = 0; lineIndex < lines; ++lineIndex) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const TextCache::Run& run = RunFor(line, size, fontStyle);
        if (run.width == 0) continue;
        float lineX = a.x;
        if (align == TextAlign::Center)
            lineX = a.x + (b.x - a.x - static_cast<float>(run.width)) * 0.5f;
        if (align == TextAlign::Right) lineX = b.x - static_cast<float>(run.width);
        const int left = ClampToInt(std::round(lineX), -kMaxOutputSize * 4, kMaxOutputSize * 4);
        const int lineTop = top + lineIndex * lineSkip;

        const int x0 = std::max(clip.x0, left), x1 = std::min(clip.x1, left + run.width);
        const int y0 = std::max(clip.y0, lineTop), y1 = std::min(clip.y1, lineTop + run.height);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* cov =
                run.coverage.data() +
                static_cast<std::size_t>(y - lineTop) * static_cast<std::size_t>(run.width) +
                static_cast<std::size_t>(x0 - left);
            Pixel* d = Row(surface_, y);
            for (int x = x0; x < x1; ++x, ++cov) {
                if (*cov != 0) d[x] = Over(d[x], src, k.a == 255 ? *cov : Div255(*cov * k.a));
            }
        }
    }
}

float SoftwareRenderer::TextWidth(std::string_view text, float pixelSize, FontStyle fontStyle) {
    if (text.empty() || !(pixelSize > 0.0f)) return 0.0f;
    const int size = ClampToInt(std::round(pixelSize), 1, FontSet::kMaxPixelSize);
    TTF_Font* font = Fonts(fontStyle).At(size);
    int widest = 0;
    std::size_t start = 0;
    std::string line;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        line.assign(text.substr(start, end - start));
        int w = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, nullptr) == 0)
            widest = std::max(widest, w);
        start = end + 1;
    }
    // Measured at round(pixelSize); scaled to the size asked for.
    return static_cast<float>(widest) * pixelSize / static_cast<float>(size);
}

std::vector<std::uint8_t> SoftwareRenderer::ReadPixels() const {
    const auto w = static_cast<std::size_t>(surface_->w);
    const auto h = static_cast<std::size_t>(surface_->h);
    std::vector<std::uint8_t> out(w * h * 4);
    const auto* src = static_cast<const std::uint8_t*>(surface_->pixels);
    for (std::size_t y = 0; y < h; ++y) {
        std::memcpy(out.data() + y * w * 4, src + y * static_cast<std::size_t>(surface_->pitch),
                    w * 4);
    }
    return out;
}

void SoftwareRenderer::SavePng(const std::string& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        throw std::runtime_error("cannot write PNG '" + path + "': " + IMG_GetError());
    }
}

}  // namespace fd

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/Canvas.h"
#include "platform/render/CanvasKernels.h"
#include "platform/render/CanvasTexture.h"
#include "platform/render/WorkerPool.h"

namespace fd {
namespace {

using Bytes = std::array<int, 4>;

constexpr Canvas::Instructions kEvery[] = {
    Canvas::Instructions::Plain, Canvas::Instructions::Baseline, Canvas::Instructions::Widest};

std::string NameOf(Canvas::Instructions i) {
    switch (i) {
        case Canvas::Instructions::Plain:
            return "plain";
        case Canvas::Instructions::Baseline:
            return "baseline";
        case Canvas::Instructions::Widest:
            break;
    }
    return "widest";
}

std::size_t Offset(const Canvas& c, int x, int y) {
    return static_cast<std::size_t>(y * c.width() + x) * 4;
}

Bytes At(const Canvas& c, int x, int y) {
    const std::uint8_t* p = c.bytes() + Offset(c, x, y);
    return {p[0], p[1], p[2], p[3]};
}

void Set(Canvas& c, int x, int y, Bytes b) {
    std::uint8_t* p = c.bytes() + Offset(c, x, y);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(b[static_cast<std::size_t>(i)]);
}

// Straight-alpha "over" of one channel, rounded to the nearest byte (255 is odd: no ties).
int Over(int s, int d, int a) {
    return (2 * (s * a + d * (255 - a)) + 255) / 510;
}

float Unit(int byte) {
    return static_cast<float>(byte) / 255.0f;
}

TEST(Canvas, StartsOpaqueBlackAndRefusesSizesOutOfRange) {
    const Canvas c(3, 2);
    EXPECT_EQ(At(c, 2, 1), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(c.clip(), (Canvas::Box{0, 0, 3, 2}));
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {Canvas::kMaxSize + 1, 5}}) {
        EXPECT_THROW(Canvas(w, h), std::invalid_argument) << w << "x" << h;
    }
}

// Every alpha over every destination byte, through the coverage path (whose coverage byte is
// the alpha) and the fill path, on both builds of the inner loops: exact "over", and so exact
// at alpha 0 (nothing changes) and 255 (the colour itself).
TEST(Canvas, BlendingIsExactOverEveryAlphaAndDestination) {
    const Bytes colours[] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {200, 17, 99, 255}};
    for (Canvas::Instructions instructions : kEvery) {
        SCOPED_TRACE(NameOf(instructions));
        for (const Bytes& s : colours) {
            Canvas c(256, 256, instructions);
            std::vector<std::uint8_t> coverage(256 * 256);
            for (int y = 0; y < 256; ++y) {
                for (int x = 0; x < 256; ++x) {
                    Set(c, x, y, {x, 255 - x, (x * 7) & 255, y});
                    coverage[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)] =
                        static_cast<std::uint8_t>(y);
                }
            }
            Canvas filled = c;
            c.DrawCoverage(coverage.data(), 256, 256, 0, 0, c.clip(),
                           {Unit(s[0]), Unit(s[1]), Unit(s[2]), 1.0f});
            for (int a = 0; a < 256; ++a) {
                filled.Fill({0, a, 256, a + 1}, {Unit(s[0]), Unit(s[1]), Unit(s[2]), Unit(a)});
            }
            int wrong = 0;
            for (int y = 0; y < 256 && wrong < 5; ++y) {
                for (int x = 0; x < 256 && wrong < 5; ++x) {
                    const Bytes want{Over(s[0], x, y), Over(s[1], 255 - x, y),
                                     Over(s[2], (x * 7) & 255, y), Over(255, y, y)};
                    if (At(c, x, y) != want || At(filled, x, y) != want) {
                        ++wrong;
                        ADD_FAILURE() << "alpha " << y << " over byte " << x;
                    }
                }
            }
        }
    }
}

// The clip and the box both bound a fill; clear sets the colour, alpha included.
TEST(Canvas, FillsAndClearsStayInsideTheBoxAndTheClip) {
    Canvas c(8, 8);
    c.SetClip({2, 2, 6, 20});  // cut to the canvas
    EXPECT_EQ(c.clip(), (Canvas::Box{2, 2, 6, 8}));
    c.Fill({-100, -100, 4, 100}, {1, 0, 0, 1});
    c.Clear({5, 0, 100, 3}, {0, 0, 1, 0.5f});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            Bytes want{0, 0, 0, 255};
            if (x >= 2 && x < 4 && y >= 2) want = {255, 0, 0, 255};
            if (x == 5 && y == 2) want = {0, 0, 255, 128};
            EXPECT_EQ(At(c, x, y), want) << x << "," << y;
        }
    }
}

TEST(Canvas, CoverTakesThePixelsWhoseCentresAreInside) {
    const Canvas c(10, 10);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x0, y0, x1, y1;
        Canvas::Box want;
    } cases[] = {
        {1.5f, 1.5f, 3.5f, 2.5f, {1, 1, 3, 2}},  // centres on the left/top edge are in
        {1.6f, 0.0f, 3.4f, 1.0f, {2, 0, 3, 1}},
        {-50.0f, -inf, 50.0f, inf, {0, 0, 10, 10}},
        {5.0f, 5.0f, 5.2f, 5.2f, {5, 5, 5, 5}},  // no centre inside
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.Cover(k.x0, k.y0, k.x1, k.y1), k.want) << k.x0 << "," << k.y0;
    }
    EXPECT_TRUE(c.Cover(nan, 0, 5, 5).Empty());
}

TEST(Canvas, ACoverageMaskFarOutsideDrawsOnlyWhatOverlaps) {
    Canvas c(4, 4);
    const std::vector<std::uint8_t> mask(16, 255);
    const int far = std::numeric_limits<int>::max() - 2;
    c.DrawCoverage(mask.data(), 4, 4, far, 0, c.clip(), {1, 1, 1, 1});
    c.DrawCoverage(mask.data(), 4, 4, -far, -far, c.clip(), {1, 1, 1, 1});
    c.DrawCoverage(mask.data(), 4, 4, 3, -3, c.clip(), {1, 1, 1, 1});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(At(c, x, y)[0], x == 3 && y == 0 ? 255 : 0) << x << "," << y;
        }
    }
}

TEST(Texture, VisibleRunsSkipTransparentTexelsAndKeepShortGaps) {
    struct Case {
        std::vector<int> alpha;  // one row
        std::vector<Texture::Run> want;
    } cases[] = {
        {{0, 0, 0, 0}, {}},
        {{9, 0, 0, 0}, {{0, 1}}},
        {{0, 0, 0, 1}, {{3, 4}}},
        {{5, 0, 0, 0, 0, 0, 0, 0, 5}, {{0, 9}}},  // a gap of 7 stays inside
        {{5, 0, 0, 0, 0, 0, 0, 0, 0, 5}, {{0, 1}, {9, 10}}},
        {{255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 9}, {{0, 2, true}, {10, 12}}},
    };
    for (const Case& k : cases) {
        std::vector<std::uint8_t> rgba;
        for (int a : k.alpha) {
            for (int v : {1, 2, 3, a}) rgba.push_back(static_cast<std::uint8_t>(v));
        }
        const Texture t(static_cast<int>(k.alpha.size()), 1, rgba);
        const auto runs = t.VisibleRuns(0);
        EXPECT_EQ(std::vector<Texture::Run>(runs.begin(), runs.end()), k.want)
            << "width " << k.alpha.size();
        EXPECT_TRUE(t.VisibleRuns(1).empty());
        EXPECT_TRUE(t.VisibleRuns(-1).empty());
    }
    const Texture shortBuffer(4, 4, std::vector<std::uint8_t>(12, 255));
    EXPECT_TRUE(shortBuffer.VisibleRuns(0).empty());
}

// A texture with holes, gaps and opaque runs, drawn at whole and half scales (mirrored too)
// with the pixel centres never on a texel edge, so every pixel's texel is plain arithmetic.
TEST(Canvas, TexturesDrawEveryVisibleTexelAndSkipOnlyTransparentOnes) {
    // Visible runs far enough apart to stay runs of their own, at the edges and inside; row 3
    // is opaque across (copied, and repeated when magnified); rows 1 and 4 are one colour
    // each, translucent and opaque.
    constexpr int kW = 40, kH = 5;
    auto alphaAt = [](int x, int y) {
        if (y == 0) {
            if ((x >= 2 && x < 4) || x == 14) return 90;
            if ((x >= 25 && x < 30) || x == 39) return 255;
        }
        if (y == 1) return 150;
        if (y == 2 && (x == 0 || x == 20)) return 200;
        if (y >= 3) return 255;
        return 0;
    };
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool oneColour = y == 1 || y == 4;
            for (int v : {oneColour ? 77 : x * 6, y * 50, 200, alphaAt(x, y)}) {
                rgba.push_back(static_cast<std::uint8_t>(v));
            }
        }
    }
    const Texture t(kW, kH, rgba);
    struct Case {
        float scale;  // output pixels a texel, negative: mirrored
        Color tint;
    } cases[] = {{1, {1, 1, 1, 1}},    {2, {1, 1, 1, 0.5f}}, {3, {0.5f, 1, 0.25f, 1}},
                 {0.5f, {1, 1, 1, 1}}, {-2, {1, 1, 1, 1}},   {-1, {1, 1, 1, 0.75f}}};
    for (Canvas::Instructions instructions : kEvery) {
        for (const Case& k : cases) {
            SCOPED_TRACE(NameOf(instructions) + " scale " + std::to_string(k.scale));
            const float w = kW * k.scale, h = kH * std::abs(k.scale);
            // The texture's left edge at x 4.25, its top at y 1.25 (its origin on the right
            // when mirrored).
            const float ox = k.scale > 0 ? 4.25f : 4.25f - w;
            Canvas c(130, 16, instructions);
            for (int y = 0; y < c.height(); ++y) {
                for (int x = 0; x < c.width(); ++x) Set(c, x, y, {x, y, 50, 255});
            }
            c.DrawTexture(t, {ox, 1.25f}, {ox + w, 1.25f}, {ox, 1.25f + h}, k.tint);
            const int tint[4] = {static_cast<int>(std::lround(k.tint.r * 255)),
                                 static_cast<int>(std::lround(k.tint.g * 255)),
                                 static_cast<int>(std::lround(k.tint.b * 255)),
                                 static_cast<int>(std::lround(k.tint.a * 255))};
            auto scaled = [](int v, int by) { return (2 * v * by + 255) / 510; };
            for (int y = 0; y < c.height(); ++y) {
                for (int x = 0; x < c.width(); ++x) {
                    Bytes want{x, y, 50, 255};
                    const float u = (static_cast<float>(x) + 0.5f - ox) / w;
                    const float v = (static_cast<float>(y) + 0.5f - 1.25f) / h;
                    if (u >= 0 && u < 1 && v >= 0 && v < 1) {
                        const int tx = static_cast<int>(u * kW);
                        const int ty = static_cast<int>(v * kH);
                        const std::uint8_t* p = &rgba[static_cast<std::size_t>(ty * kW + tx) * 4];
                        const int a = scaled(p[3], tint[3]);
                        for (std::size_t i = 0; i < 3; ++i) {
                            want[i] = Over(scaled(p[i], tint[i]), want[i], a);
                        }
                        want[3] = Over(255, 255, a);
                    }
                    ASSERT_EQ(At(c, x, y), want) << x << "," << y;
                }
            }
        }
    }
}

// Fills and clears put off on whole tiles, checked pixel by pixel against plain arithmetic
// after every step: opaque and translucent, tile-aligned and not, over the whole canvas and
// past its edges, with masks drawn on the put-off tiles between them.
TEST(Canvas, PutOffFillsLeaveTheSamePixelsAsPlainOnes) {
    constexpr int kW = 200, kH = 150;  // not whole tiles
    std::mt19937 random(11);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (auto [instructions, clipped] :
         {std::pair{kEvery[1], true}, {kEvery[2], true}, {kEvery[1], false}, {kEvery[2], false}}) {
        SCOPED_TRACE(NameOf(instructions) + (clipped ? " clipped" : ""));
        Canvas c(kW, kH, instructions);
        const Canvas::Box clip =
            clipped ? Canvas::Box{3, 0, kW, kH - 5} : Canvas::Box{0, 0, kW, kH};
        c.SetClip(clip);
        std::vector<Bytes> want(kW * kH, Bytes{0, 0, 0, 255});
        auto at = [&](int x, int y) -> Bytes& {
            return want[static_cast<std::size_t>(y * kW + x)];
        };
        const std::vector<std::uint8_t> mask(40 * 30, 200);
        for (int step = 0; step < 300; ++step) {
            const int kind = pick(4);
            Canvas::Box box{pick(kW + 40) - 20, pick(kH + 40) - 20, 0, 0};
            box.x1 = box.x0 + pick(kW + 40);
            box.y1 = box.y0 + pick(kH + 40);
            if (pick(3) == 0)
                box = {pick(4) * 64, pick(3) * 64, pick(4) * 64 + 64 * (1 + pick(3)),
                       pick(3) * 64 + 64 * (1 + pick(2))};
            if (pick(5) == 0) box = {-5, -5, kW + 5, kH + 5};
            const Bytes colour{pick(256), pick(256), pick(256), kind == 1 ? 255 : pick(256)};
            const Color unit{Unit(colour[0]), Unit(colour[1]), Unit(colour[2]), Unit(colour[3])};
            const Canvas::Box inside{std::max(box.x0, clip.x0), std::max(box.y0, clip.y0),
                                     std::min(box.x1, clip.x1), std::min(box.y1, clip.y1)};
            if (kind == 3) {
                const int left = box.x0, top = box.y0;
                c.DrawCoverage(mask.data(), 40, 30, left, top, c.clip(), unit);
                for (int y = std::max(top, clip.y0); y < std::min(top + 30, clip.y1); ++y) {
                    for (int x = std::max(left, clip.x0); x < std::min(left + 40, clip.x1); ++x) {
                        const int a = (2 * 200 * colour[3] + 255) / 510;
                        Bytes& p = at(x, y);
                        for (std::size_t i = 0; i < 3; ++i) p[i] = Over(colour[i], p[i], a);
                        p[3] = Over(255, p[3], a);
                    }
                }
            } else {
                if (kind == 2) {
                    c.Clear(box, unit);
                } else {
                    c.Fill(box, unit);
                }
                for (int y = inside.y0; y < inside.y1; ++y) {
                    for (int x = inside.x0; x < inside.x1; ++x) {
                        Bytes& p = at(x, y);
                        if (kind == 2) {
                            p = colour;
                        } else {
                            for (std::size_t i = 0; i < 3; ++i) {
                                p[i] = Over(colour[i], p[i], colour[3]);
                            }
                            p[3] = Over(255, p[3], colour[3]);
                        }
                    }
                }
            }
            if (step % 7 != 0) continue;
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    ASSERT_EQ(At(c, x, y), at(x, y)) << "step " << step << " at " << x << "," << y;
                }
            }
        }
    }
}

// Turned, scaled and tinted textures, opaque ones, text masks, and fills over parts and the
// whole, drawn at random under changing clips: both builds of the inner loops, with their
// shortcuts (put-off calls and tiles, one-colour rows, copied runs and rows), leave the same
// bytes as the plain arithmetic, read now and then along the way and at the end, whether the
// caller alone or several workers write them. The textures are shared, so the canvas may keep
// them and put their drawing off; the masks are kept until the pixels are read.
TEST(Canvas, EveryBuildDrawsTheSameBytes) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::uint8_t> rgba(37 * 23 * 4);
    for (auto& b : rgba) b = static_cast<std::uint8_t>(random() % 3 == 0 ? 0 : random());
    // Rows of one colour: opaque, translucent and transparent.
    for (auto [row, alpha] : {std::pair{4, 255}, {9, 130}, {15, 0}}) {
        for (std::size_t x = 0; x < 37; ++x) {
            const std::size_t i = (static_cast<std::size_t>(row) * 37 + x) * 4;
            rgba[i] = 10;
            rgba[i + 1] = 200;
            rgba[i + 2] = 99;
            rgba[i + 3] = static_cast<std::uint8_t>(alpha);
        }
    }
    // Opaque rows, copied when untinted.
    for (std::size_t i = 18 * 37 * 4; i < 21 * 37 * 4; i += 4) rgba[i + 3] = 255;
    const auto t = std::make_shared<const Texture>(37, 23, rgba);
    ASSERT_TRUE(t->UniformRow(9));
    ASSERT_FALSE(t->UniformRow(10));
    ASSERT_FALSE(t->Opaque());
    std::vector<std::uint8_t> opaqueRgba = rgba;
    for (std::size_t i = 3; i < opaqueRgba.size(); i += 4) opaqueRgba[i] = 255;
    // Rows 6 to 8 the same as row 5: drawn larger, the rows that repeat it are copied.
    for (std::size_t row = 6; row <= 8; ++row) {
        std::copy_n(opaqueRgba.begin() + 5 * 37 * 4, 37 * 4,
                    opaqueRgba.begin() + static_cast<std::ptrdiff_t>(row * 37 * 4));
    }
    const auto opaque = std::make_shared<const Texture>(37, 23, opaqueRgba);
    ASSERT_TRUE(opaque->Opaque());
    ASSERT_EQ(opaque->FirstOfSameRows(8), 5);
    ASSERT_EQ(opaque->FirstOfSameRows(9), 9);
    std::vector<std::uint8_t> mask(90 * 40);
    for (auto& b : mask) b = static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random());

    constexpr int kW = 301, kH = 257;  // 9 x 9 tiles, the last ones partial
    Canvas plain(kW, kH, Canvas::Instructions::Plain);
    // Each build with the caller alone, and with 2, 3 and 8 workers (more than the bands).
    std::vector<std::unique_ptr<WorkerPool>> pools;
    std::vector<std::unique_ptr<Canvas>> builds;
    for (int workers : {1, 2, 3, 8}) {
        pools.push_back(std::make_unique<WorkerPool>(workers));
        for (Canvas::Instructions i :
             {Canvas::Instructions::Baseline, Canvas::Instructions::Widest})
            builds.push_back(std::make_unique<Canvas>(kW, kH, i, pools.back().get()));
        // A build without threads (the browser's) draws with the caller alone.
        ASSERT_EQ(builds.back()->workers(), pools.back()->count());
    }
    ASSERT_EQ(builds[1]->wide(), Canvas::WideAvailable());
    ASSERT_FALSE(builds[0]->wide());
    ASSERT_FALSE(plain.shortcuts());
    std::vector<Canvas*> every = {&plain};
    for (const auto& c : builds) every.push_back(c.get());
    auto same = [&](const char* when, int step) {
        for (const auto& c : builds) {
            const auto differ =
                std::mismatch(plain.bytes(), plain.bytes() + kW * kH * 4, c->bytes());
            EXPECT_EQ(differ.first - plain.bytes(), kW * kH * 4)
                << when << " step " << step << (c->wide() ? ", widest" : ", baseline") << ", "
                << c->workers() << " workers";
        }
    };
    for (int i = 0; i < 600; ++i) {
        const Color colour{unit(random), unit(random), unit(random), unit(random)};
        const float x = unit(random) * 300 - 20, y = unit(random) * 260 - 20;
        const float angle = unit(random) * 6.3f, size = unit(random) * 150 + 1;
        // Upright at one or two pixels a texel, or any size; turned.
        const float scale = i % 4 == 0 ? 37.0f * static_cast<float>(1 + i % 2) : size;
        const float turn = i % 6 == 2 ? angle : 0.0f;
        const Vec2 o{x, y};
        const Vec2 a{x + std::cos(turn) * scale, y + std::sin(turn) * scale};
        const Vec2 b{x - std::sin(turn) * scale * 0.7f, y + std::cos(turn) * scale * 0.7f};
        // Every fifth one untinted, every fifth opaque.
        const Color tint = i % 5 == 0   ? Color{1, 1, 1, 1}
                           : i % 5 == 1 ? Color{colour.r, colour.g, colour.b, 1}
                                        : colour;
        // Now and then the clip changes: what was put off keeps the clip it was drawn under.
        const Canvas::Box clip = i % 23 == 0    ? Canvas::Box{0, 0, kW, kH}
                                 : i % 23 == 11 ? Canvas::Box{20, 40, kW - 30, kH - 7}
                                                : plain.clip();
        for (Canvas* c : every) {
            c->SetClip(clip);
            switch (i % 7) {
                case 0:
                    c->Fill(c->Cover(x, y, x + size, y + size * 0.5f), colour);
                    break;
                case 1:
                case 2:
                    c->DrawTexture(*t, o, a, b, tint);
                    break;
                case 3:
                    // Over the tiles, past the edges now and then.
                    c->DrawTexture(*opaque, {o.x - size, o.y - size}, {a.x + size, o.y - size},
                                   {o.x - size, b.y + size}, tint);
                    break;
                case 4:
                    // The whole canvas dimmed, or a box cleared.
                    if (i % 4 == 0) {
                        c->Fill(c->clip(), {colour.r, colour.g, colour.b, 0.6f});
                    } else {
                        c->Clear(c->Cover(x - 64, y - 64, x + 2 * size, y + 2 * size), colour);
                    }
                    break;
                case 5:
                    c->DrawCoverage(mask.data(), 90, 40, static_cast<int>(x), static_cast<int>(y),
                                    c->Cover(x, y, x + size, y + size), colour, true);
                    break;
                default:
                    c->DrawTexture(*opaque, o, a, b, tint);
            }
        }
        if (i % 37 == 36) same("along the way,", i);
    }
    same("at the end,", 600);
}

// Turned textures, where the shortcuts work out spans and walks without dividing and gather
// texels without clamps: quarter turns that put edges exactly on pixel centres, half-texel
// origins, slivers, mirrors, textures magnified far and shrunk, visible texels that touch the
// edges or sit inside a transparent margin, tinted and not, then a few hundred at random.
// Every build leaves the plain arithmetic's bytes after every draw.
TEST(Canvas, TurnedTexturesDrawThePlainArithmeticsBytes) {
    auto texture = [](int w, int h, int margin) {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= margin && y >= margin && x < w - margin && y < h - margin;
                const int alpha = !inside             ? 0
                                  : (x + y) % 7 == 0  ? 120
                                  : (x * y) % 11 == 0 ? 0
                                                      : 255;
                for (int v : {x * 37 % 256, y * 53 % 256, (x + y) * 11 % 256, alpha}) {
                    rgba.push_back(static_cast<std::uint8_t>(v));
                }
            }
        }
        return Texture(w, h, rgba);
    };
    const Texture edges = texture(23, 17, 0), margin = texture(40, 31, 6), tiny = texture(3, 2, 0);
    // 49 times the nearest double to 1 / 49 is just below 1: its quarter turns at half-pixel
    // origins have an edge where a product lands below 1 and the quotient on it.
    const Texture seven = texture(7, 7, 0);
    constexpr int kSize = 160;
    std::vector<Canvas> canvases;
    for (Canvas::Instructions i : kEvery) canvases.emplace_back(kSize, kSize, i);
    for (Canvas& c : canvases) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) Set(c, x, y, {x, y, 90, 255});
        }
    }
    int step = 0;
    auto corners = [&](const Texture& t, Vec2 o, Vec2 a, Vec2 b, Color tint, const char* what) {
        for (Canvas& c : canvases) c.DrawTexture(t, o, a, b, tint);
        for (std::size_t i = 1; i < canvases.size(); ++i) {
            const std::uint8_t* want = canvases[0].bytes();
            const auto differ = std::mismatch(want, want + kSize * kSize * 4, canvases[i].bytes());
            ASSERT_EQ(differ.first - want, kSize * kSize * 4)
                << NameOf(kEvery[i]) << ", draw " << step << ": " << what << " at " << o.x << ","
                << o.y;
        }
        ++step;
    };
    auto draw = [&](const Texture& t, Vec2 o, float degrees, float sx, float sy, Color tint) {
        const float r = degrees * 3.14159265f / 180.0f;
        const float cs = degrees == 90.0f || degrees == 270.0f ? 0.0f : std::cos(r);
        const float sn = degrees == 180.0f ? 0.0f : std::sin(r);
        const float w = static_cast<float>(t.width()) * sx, h = static_cast<float>(t.height()) * sy;
        const std::string what = std::to_string(degrees) + " degrees, scale " + std::to_string(sx) +
                                 " x " + std::to_string(sy);
        corners(t, o, {o.x + cs * w, o.y + sn * w}, {o.x - sn * h, o.y + cs * h}, tint,
                what.c_str());
    };
    const Color white{1, 1, 1, 1}, shaded{0.62f, 0.62f, 0.66f, 1}, faded{1, 1, 1, 0.5f};
    for (const Texture* t : {&edges, &margin, &seven}) {
        for (float degrees : {90.0f, 180.0f, 270.0f, 45.0f, 30.0f, 0.001f, 89.999f, 200.0f}) {
            for (Vec2 o : {Vec2{80, 80}, Vec2{80.5f, 79.5f}, Vec2{80.25f, 80.75f}}) {
                for (float scale : {1.0f, 2.0f, 0.5f, 1.35f}) {
                    draw(*t, o, degrees, scale, scale, white);
                    draw(*t, o, degrees, -scale, scale, shaded);  // mirrored
                }
            }
            draw(*t, {80, 80}, degrees, 3.0f, 0.05f, faded);  // a sliver
        }
    }
    // Edges that pass through pixel centres along rows, not only at quarter turns: slopes 1, 2
    // and 1/2 from a pixel centre, and their mirrors, so a row's ends lie exactly on pixels.
    for (const Texture* t : {&edges, &margin}) {
        for (auto [dx, dy] : {std::pair{24.0f, 24.0f},
                              {12.0f, 24.0f},
                              {24.0f, 12.0f},
                              {-24.0f, 24.0f},
                              {24.0f, -12.0f}}) {
            for (Vec2 o : {Vec2{70.5f, 60.5f}, Vec2{91.5f, 77.5f}}) {
                corners(*t, o, {o.x + dx, o.y + dy}, {o.x - dy, o.y + dx}, white,
                        "through centres");
                corners(*t, o, {o.x + dx, o.y + dy}, {o.x - 2 * dy, o.y + 2 * dx}, shaded,
                        "through centres, taller");
            }
        }
    }
    draw(tiny, {70, 10}, 10.0f, 40.0f, 60.0f, white);  // a texel is tens of pixels
    draw(tiny, {20, 150}, -35.0f, 25.0f, 25.0f, shaded);
    draw(edges, {150, 5}, 120.0f, 9.0f, 9.0f, faded);  // far past the canvas' edges
    // A hair-thin texture whose far end lies tens of millions of pixels away: at the canvas'
    // corner its texel coordinates are far beyond what a 64-bit walk holds (no walk may start
    // there), and no pixel centre is inside it.
    const Canvas::Pixel before = canvases[0].Row(0)[0];
    corners(margin, {0.25f, 0.25f}, {0.250001f, 0.25f}, {3e7f, 1.25f}, white, "a far sliver");
    EXPECT_EQ(canvases[0].Row(0)[0], before);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 300; ++i) {
        const Texture& t = i % 3 == 0 ? edges : i % 3 == 1 ? margin : tiny;
        const float scale = 0.2f + unit(random) * (i % 3 == 2 ? 20.0f : 3.0f);
        draw(t, {unit(random) * 200 - 20, unit(random) * 200 - 20}, unit(random) * 360, scale,
             scale * (0.5f + unit(random)),
             i % 4 == 0   ? shaded
             : i % 4 == 1 ? faded
                          : white);
    }
}

// A texture drawn again at once over the same corners (a fighter's part and its white flash)
// is drawn in the same walk as the first: each pixel takes the first texture and then the
// second, as when they are drawn in turn. Twins white or of other texels, tinted and faded,
// turned and upright, with a third over the same corners, with the first's pixels read or
// covered in between, over tiles that hold many calls: every build leaves the plain bytes.
TEST(Canvas, ATextureDrawnAgainOverTheSameCornersLeavesThePlainBytes) {
    auto texture = [](int w, int h, int margin, bool white) {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool inside = x >= margin && y >= margin && x < w - margin && y < h - margin;
                const int alpha = !inside ? 0 : (x + 2 * y) % 9 == 0 ? 90 : x % 13 == 5 ? 0 : 255;
                for (int v : {white ? 255 : x * 29 % 256, white ? 255 : y * 41 % 256,
                              white ? 255 : (x ^ y) * 7 % 256, alpha}) {
                    rgba.push_back(static_cast<std::uint8_t>(v));
                }
            }
        }
        return std::make_shared<const Texture>(w, h, rgba);
    };
    const auto part = texture(61, 47, 3, false), white = texture(61, 47, 3, true);
    const auto other = texture(61, 47, 9, false), wide = texture(62, 47, 3, true);
    constexpr int kSize = 200;
    // Every build with the caller alone, and the two with shortcuts with three workers.
    WorkerPool three(3);
    std::vector<Canvas> canvases;
    for (Canvas::Instructions i : kEvery) canvases.emplace_back(kSize, kSize, i);
    for (Canvas::Instructions i : {Canvas::Instructions::Baseline, Canvas::Instructions::Widest})
        canvases.emplace_back(kSize, kSize, i, &three);
    for (Canvas& c : canvases) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) Set(c, x, y, {x, y, 90, 255});
        }
    }
    const Color plain{1, 1, 1, 1}, shaded{0.62f, 0.62f, 0.66f, 1}, flash{1, 1, 1, 0.85f},
        faded{1, 1, 1, 0.4f}, red{1, 0.2f, 0.1f, 0.7f};
    struct Case {
        const char* what;
        const Texture *first, *second;
        Color tint, then;
        float degrees;
        // What differs for the second: nothing, or the first's pixels are read or an opaque
        // fill covers a tile of them in between; or it is clipped, or turned a degree further
        // about the same origin; or one of its corners moves by a fraction of a pixel (the box
        // stays the same).
        enum { Same, Read, Covered, Clipped, Turned, Moved, Wider, Taller } between = Same;
        bool third = false;  // a third over the same corners
    };
    const Case cases[] = {
        {"a white flash", part.get(), white.get(), plain, flash, 30.0f},
        {"a white flash over shaded", part.get(), white.get(), shaded, flash, 150.0f},
        {"a white flash, turned back", part.get(), white.get(), shaded, flash, -100.0f},
        {"a wider margin second", part.get(), other.get(), faded, red, 65.0f},
        {"a narrower margin second", other.get(), part.get(), red, shaded, 200.0f},
        {"a quarter turn", part.get(), white.get(), plain, faded, 90.0f},
        {"upright", part.get(), white.get(), shaded, flash, 0.0f},
        {"another size", part.get(), wide.get(), plain, flash, 30.0f},
        {"read in between", part.get(), white.get(), plain, flash, 30.0f, Case::Read},
        {"covered in between", part.get(), white.get(), plain, flash, 30.0f, Case::Covered},
        {"clipped", part.get(), white.get(), plain, flash, 30.0f, Case::Clipped},
        {"turned further", part.get(), white.get(), plain, flash, 30.0f, Case::Turned},
        {"its origin moved", part.get(), white.get(), plain, flash, 30.0f, Case::Moved},
        {"wider", part.get(), white.get(), plain, flash, 30.0f, Case::Wider},
        {"taller", part.get(), white.get(), plain, flash, 30.0f, Case::Taller},
        {"three times", part.get(), white.get(), shaded, flash, 300.0f, Case::Same, true},
    };
    int step = 0;
    for (const Case& k : cases) {
        for (Vec2 o : {Vec2{100, 40}, Vec2{60.5f, 120.25f}}) {
            for (float scale : {1.0f, 1.35f, 2.5f}) {
                auto corners = [&](float degrees, float w, float h) {
                    const float r = degrees * 3.14159265f / 180.0f;
                    const float cs = degrees == 90.0f ? 0.0f : std::cos(r), sn = std::sin(r);
                    return std::pair{Vec2{o.x + cs * w * scale, o.y + sn * w * scale},
                                     Vec2{o.x - sn * h * scale, o.y + cs * h * scale}};
                };
                const auto [a, b] = corners(k.degrees, 61, 47);
                const auto [a2, b2] = corners(
                    k.between == Case::Turned ? k.degrees + 1.0f : k.degrees,
                    k.between == Case::Wider ? 61.1f : 61, k.between == Case::Taller ? 47.1f : 47);
                const Vec2 o2 = k.between == Case::Moved ? Vec2{o.x + 0.1f, o.y + 0.05f} : o;
                for (Canvas& c : canvases) {
                    // Tiles that already hold many calls: a tile that can take no more writes
                    // what it holds first.
                    for (int i = 0; i < step % 20; ++i) {
                        c.Fill(c.Cover(0, 0, kSize, kSize), {0.1f, 0.3f, 0.5f, 0.02f});
                    }
                    c.DrawTexture(*k.first, o, a, b, k.tint);
                    if (k.between == Case::Read) c.Row(static_cast<int>(o.y));
                    if (k.between == Case::Clipped)
                        c.SetClip({0, 0, kSize, static_cast<int>(o.y) + 30});
                    if (k.between == Case::Covered) {
                        // One whole tile inside the first's box: it is dropped from the tile.
                        const float x = std::floor(o.x / 32) * 32,
                                    y = std::floor(o.y / 32 + 1) * 32;
                        c.Fill(c.Cover(x, y, x + 32, y + 32), shaded);
                    }
                    c.DrawTexture(*k.second, o2, a2, b2, k.then);
                    if (k.third) c.DrawTexture(*other, o, a, b, red);
                    c.SetClip({0, 0, kSize, kSize});
                }
                for (std::size_t i = 1; i < canvases.size(); ++i) {
                    const std::uint8_t* want = canvases[0].bytes();
                    const auto differ =
                        std::mismatch(want, want + kSize * kSize * 4, canvases[i].bytes());
                    ASSERT_EQ(differ.first - want, kSize * kSize * 4)
                        << NameOf(kEvery[i < 3 ? i : i - 2]) << ", " << canvases[i].workers()
                        << " workers, " << k.what << ", step " << step;
                }
                ++step;
            }
        }
    }
}

// A large texture's drawing is put off with the texture kept: its owner may let it go at once,
// and the canvas lets it go once the pixels are written.
TEST(Canvas, APutOffTextureIsKeptUntilItsPixelsAreWritten) {
    Canvas c(256, 256);
    auto texture = std::make_shared<const Texture>(
        2, 2,
        std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255});
    const std::weak_ptr<const Texture> watch = texture;
    c.DrawTexture(*texture, {0, 0}, {200, 0}, {0, 200}, {1, 1, 1, 1});
    texture.reset();
    EXPECT_FALSE(watch.expired());  // kept: its pixels are not written yet
    EXPECT_EQ(At(c, 150, 150), (Bytes{9, 9, 9, 255}));
    EXPECT_EQ(At(c, 10, 150), (Bytes{0, 0, 255, 255}));
    EXPECT_TRUE(watch.expired());
}

// A clear over every tile that holds a put-off call leaves none held: the next call put off
// starts the list over and lets the first texture go at once, before any pixel is read.
TEST(Canvas, AClearOverPutOffTilesLetsTheirTexturesGo) {
    Canvas c(256, 256);
    const std::vector<std::uint8_t> texels{255, 0, 0,   255, 0, 255, 0, 255,
                                           0,   0, 255, 255, 9, 9,   9, 255};
    auto first = std::make_shared<const Texture>(2, 2, texels);
    const std::weak_ptr<const Texture> watch = first;
    c.DrawTexture(*first, {0, 0}, {200, 0}, {0, 200}, {1, 1, 1, 1});
    first.reset();
    ASSERT_FALSE(watch.expired());
    c.Clear(c.Cover(0, 0, 256, 256), {0, 0, 1, 1});
    const auto second = std::make_shared<const Texture>(2, 2, texels);
    c.DrawTexture(*second, {56, 56}, {256, 56}, {56, 256}, {1, 1, 1, 1});
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(At(c, 10, 10), (Bytes{0, 0, 255, 255}));
    EXPECT_EQ(At(c, 250, 250), (Bytes{9, 9, 9, 255}));
}

// Copied and blended texel walks that start before a row, end past it, walk backwards, stand
// still, or take one or two pixels a texel: every build's loops read the texels the plain
// loop reads, clamped to the row.
TEST(CanvasKernels, WalksClampedToTheRowReadWhatThePlainLoopReads) {
    constexpr int kTw = 19, kN = 70;
    std::vector<std::uint8_t> row(kTw * 4);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(i * 13 + 5);
    struct Walk {
        std::int64_t su, dsu;
    } walks[] = {{0, 65536},
                 {3 << 16, 65536},
                 {-5 << 16, 65536},
                 {0, 32768},
                 {(2 << 16) + 40000, 32768},
                 {-70000, 20000},
                 {(kTw << 16) + 9, 20000},
                 {(kTw << 16) - 1, -30000},
                 {(kTw + 4) << 16, -65536},
                 {5 << 16, 0},
                 {-1, -1},
                 {100, 140000},
                 {(1LL << 40), -3},
                 {-(1LL << 40), 1LL << 30}};
    const int tint[4] = {255, 255, 255, 255};
    std::vector<const canvas::Kernels*> builds{&canvas::BaselineKernels()};
    if (const canvas::Kernels* wide = canvas::WideKernels()) builds.push_back(wide);
    for (const Walk& w : walks) {
        SCOPED_TRACE("su " + std::to_string(w.su) + " dsu " + std::to_string(w.dsu));
        std::vector<canvas::Pixel> want(kN, 0x11223344u), wantBlend(kN, 0x11223344u);
        canvas::PlainKernels().copy(want.data(), kN, row.data(), w.su, w.dsu, kTw);
        const canvas::TexelWalk walk{row.data(), kTw, 1, w.su, w.dsu, 0, 0};
        canvas::PlainKernels().texels[0](wantBlend.data(), kN, walk, tint);
        for (const canvas::Kernels* k : builds) {
            std::vector<canvas::Pixel> got(kN, 0x11223344u), gotBlend(kN, 0x11223344u);
            k->copy(got.data(), kN, row.data(), w.su, w.dsu, kTw);
            k->texels[0](gotBlend.data(), kN, walk, tint);
            EXPECT_EQ(got, want);
            EXPECT_EQ(gotBlend, wantBlend);
        }
    }
}

constexpr int kMostRun = 3001 + 8;
// Coverage bytes and texels whose alpha runs 0, 255 and anything, each a few long.
struct RunInputs {
    std::vector<std::uint8_t> cov = std::vector<std::uint8_t>(kMostRun);
    std::vector<std::uint8_t> texels = std::vector<std::uint8_t>(kMostRun * 4);
};

constexpr int kWhite[4] = {255, 255, 255, 255};

// Texels side by side, or each over about two pixels (a stage layer drawn larger), or a little
// more than one.
template <canvas::Tint kTint, std::int64_t kStep = 65536>
void RunTexels(const canvas::Kernels& k, canvas::Pixel* d, int n, const RunInputs& in, int from) {
    const canvas::TexelWalk walk{
        in.texels.data(), kMostRun, 1, (std::int64_t{from} << 16) + 9, kStep, 0, 0};
    // Tint::Alpha is white.
    const int tint[4] = {kTint == canvas::Tint::Full ? 90 : 255,
                         kTint == canvas::Tint::Full ? 250 : 255,
                         kTint == canvas::Tint::Full ? 31 : 255, 200};
    k.texels[static_cast<int>(kTint)](d, n, walk, kTint == canvas::Tint::None ? kWhite : tint);
}

// Runs of every short length, and of the lengths where a build changes its way of working, at
// every offset from a 32-byte boundary: each build writes what the plain loop writes, and
// nothing on either side of the run.
TEST(CanvasKernels, RunsOfEveryLengthWriteWhatThePlainLoopWrites) {
    std::vector<int> lengths;
    for (int n = 0; n <= 70; ++n) lengths.push_back(n);
    for (int n : {127, 128, 255, 256, 257, 2047, 2048, 2049, 3001}) lengths.push_back(n);
    constexpr int kGuard = 9, kMost = kMostRun;
    std::mt19937 random(3);
    std::vector<canvas::Pixel> under(kMost + 2 * kGuard);
    for (auto& p : under) p = static_cast<canvas::Pixel>(random());
    RunInputs inputs;
    for (std::size_t i = 0; i < kMost; i += 5) {
        const auto kind = random() % 3;
        for (std::size_t j = i; j < i + 5 && j < kMost; ++j) {
            const auto byte = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : random());
            inputs.cov[j] = byte;
            for (std::size_t c = 0; c < 3; ++c)
                inputs.texels[j * 4 + c] = static_cast<std::uint8_t>(random());
            inputs.texels[j * 4 + 3] = byte;
        }
    }
    std::vector<const canvas::Kernels*> builds{&canvas::BaselineKernels()};
    if (const canvas::Kernels* wide = canvas::WideKernels()) builds.push_back(wide);
    constexpr canvas::Pixel kColour = 0xFF3366CCu;
    using Op = void (*)(const canvas::Kernels&, canvas::Pixel*, int, const RunInputs&, int);
    const std::pair<const char*, Op> ops[] = {
        {"fill", [](const canvas::Kernels& k, canvas::Pixel* d, int n, const RunInputs&,
                    int) { k.fill(d, n, kColour); }},
        {"blend 130", [](const canvas::Kernels& k, canvas::Pixel* d, int n, const RunInputs&,
                         int) { k.blend(d, n, kColour, 130); }},
        {"blend 255", [](const canvas::Kernels& k, canvas::Pixel* d, int n, const RunInputs&,
                         int) { k.blend(d, n, kColour, 255); }},
        {"coverage", [](const canvas::Kernels& k, canvas::Pixel* d, int n, const RunInputs& in,
                        int from) { k.coverage(d, n, in.cov.data() + from, kColour, 255); }},
        {"coverage 77", [](const canvas::Kernels& k, canvas::Pixel* d, int n, const RunInputs& in,
                           int from) { k.coverage(d, n, in.cov.data() + from, kColour, 77); }},
        {"texels", RunTexels<canvas::Tint::None>},
        {"texels alpha", RunTexels<canvas::Tint::Alpha>},
        {"texels tinted", RunTexels<canvas::Tint::Full>},
        {"texels larger", RunTexels<canvas::Tint::None, 30600>},
        {"texels a little larger", RunTexels<canvas::Tint::Alpha, 65535>},
        {"copy larger",
         [](const canvas::Kernels& k, canvas::Pixel* d, int n, const RunInputs& in, int from) {
             k.copy(d, n, in.texels.data(), from * 40000 + 7, 30600, kMostRun);
         }},
        {"copy near the row's end",
         [](const canvas::Kernels& k, canvas::Pixel* d, int n, const RunInputs& in, int) {
             k.copy(d, n, in.texels.data(), std::int64_t{kMostRun - 40} << 16, 40000, kMostRun);
         }},
    };
    for (const auto& [name, run] : ops) {
        for (int n : lengths) {
            const int step = n > 70 ? 3 : 1;
            for (int shift = 0; shift < 8; shift += step) {
                SCOPED_TRACE(std::string(name) + " n " + std::to_string(n) + " shift " +
                             std::to_string(shift));
                std::vector<canvas::Pixel> want = under;
                run(canvas::PlainKernels(), want.data() + kGuard + shift, n, inputs, shift);
                for (const canvas::Kernels* k : builds) {
                    std::vector<canvas::Pixel> got = under;
                    run(*k, got.data() + kGuard + shift, n, inputs, shift);
                    EXPECT_EQ(got, want) << (k == &canvas::BaselineKernels() ? "baseline" : "wide");
                }
            }
        }
    }
}

// Steps of one texel each, found without a division, are the steps the general walk finds.
TEST(CanvasKernels, StepsOfOneTexelAreTheStepsOfTheGeneralWalk) {
    const std::int64_t starts[] = {0,  9,      65535,   65536,   65537,
                                   -1, -65536, -700000, 3 << 16, 1LL << 40};
    const std::int64_t bounds[] = {0, 1, 65535, 65536, 65537, 5 << 16, (5 << 16) + 1, -65536};
    for (std::int64_t f0 : starts) {
        for (int n : {1, 7, 100}) {
            for (std::int64_t lo : bounds) {
                for (std::int64_t hi : bounds) {
                    for (int sides = 0; sides < 4; ++sides) {
                        const bool hasLo = (sides & 1) != 0, hasHi = (sides & 2) != 0;
                        EXPECT_EQ(
                            canvas::StepsWithin(f0, 65536, n, hasLo, lo, hasHi, hi),
                            canvas::StepsWithin(f0, 65536, 1.0 / 65536, n, hasLo, lo, hasHi, hi))
                            << "f0 " << f0 << " n " << n << " lo " << lo << " hi " << hi
                            << " sides " << sides;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace fd

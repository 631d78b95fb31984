// The shipped fighters as drawn: every one has a figure, and each one's idle silhouette differs
// from every other's by a clear margin.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/FighterStockData.h"
#include "platform/framework/Fight.h"
#include "platform/framework/FighterArt.h"
#include "platform/render/Painter.h"

namespace fd {
namespace {

// Draws what the figure draws into a Painter: enough to see its shape.
class PainterRenderer final : public Renderer {
  public:
    explicit PainterRenderer(Painter& p) : p_(p) {}
    void BeginFrame(Color) override {}
    void FillRect(const Rect& r, Color c) override { p_.FillRect(r, c); }
    void StrokeRect(const Rect&, Color, float) override {}
    void DrawTexture(const Texture& t, const Rect& r, Color tint, const Matrix4x4& m) override {
        p_.DrawTexture(
            t, m * Matrix4x4::TRS({r.x, r.y, 0}, Quaternion::Identity(), {r.width, r.height, 1}),
            tint);
    }
    void DrawText(std::string_view, const Rect&, float, Color, TextAlign, FontStyle) override {}
    float TextWidth(std::string_view, float, FontStyle) override { return 0.0f; }
    void EndFrame() override {}

  private:
    Painter& p_;
};

std::vector<FighterDefinition> Shipped() {
    const std::string path = std::string(FD_SOURCE_DIR) + "/data/fighters.json";
    return LoadFighterStockData(path);
}

// The figure standing idle, as a mask of the pixels it covers.
std::vector<bool> Silhouette(const FighterDefinition& f) {
    Painter canvas(480, 640);
    PainterRenderer r(canvas);
    const JointAngles idle = f.figure->poses->At(FighterPose::Idle, 0.0, -1);
    FighterArt::For(f.figure)->Draw(r, {120, 80, 240, 520}, idle, 1.0f, {1, 1, 1, 1}, 0.0f);
    const auto px = canvas.Pixels();
    std::vector<bool> mask(px.size() / 4);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = px[i * 4 + 3] >= 128;
    return mask;
}

// The share of the two figures' pixels that only one of them covers (1 - intersection / union).
double Difference(const std::vector<bool>& a, const std::vector<bool>& b) {
    long both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either == 0 ? 0.0 : 1.0 - static_cast<double>(both) / static_cast<double>(either);
}

TEST(FighterArtTest, EveryShippedFighterHasAFigureThatMoves) {
    for (const FighterDefinition& f : Shipped()) {
        ASSERT_NE(f.figure, nullptr) << f.characterName;
        ASSERT_NE(f.figure->poses, nullptr) << f.characterName;
        EXPECT_EQ(f.figure->main, f.color) << f.characterName << " keeps its card colour";
        const auto art = FighterArt::For(f.figure);
        EXPECT_EQ(art, FighterArt::For(f.figure)) << "painted once";
        EXPECT_GT(art->Portrait()->width(), 0);
    }
}

// Two figures differ in at least a fifth of the pixels either covers. The same figure in
// another colour differs by nothing; the closest pair shipped (Tania and Vodidav) by 0.22.
constexpr double kSilhouetteMargin = 0.2;

TEST(FighterArtTest, TheTenSilhouettesDifferFromEachOther) {
    const auto fighters = Shipped();
    std::vector<std::vector<bool>> masks;
    for (const FighterDefinition& f : fighters) masks.push_back(Silhouette(f));
    for (std::size_t i = 0; i < masks.size(); ++i) {
        for (std::size_t j = i + 1; j < masks.size(); ++j) {
            const double d = Difference(masks[i], masks[j]);
            EXPECT_GE(d, kSilhouetteMargin)
                << fighters[i].characterName << " and " << fighters[j].characterName;
        }
    }
}

TEST(FighterArtTest, TheReachIsHowFarTheDrawnFigureGoes) {
    // Drawn in a wide picture, the figure's covered pixels lie within the reach it reports
    // and come close to both ends of it (the parts' boxes, turned, stick out a little past
    // their shapes): the idle stance, a blow at its longest and the fall at its end.
    for (const FighterDefinition& f : Shipped()) {
        const auto art = FighterArt::For(f.figure);
        struct Pose {
            FighterPose pose;
            double t;
        };
        for (const Pose& p : {Pose{FighterPose::Idle, 0.0}, Pose{FighterPose::Attack, 0.2},
                              Pose{FighterPose::KnockedOut, 2.0}}) {
            Painter canvas(1200, 640);
            PainterRenderer r(canvas);
            const JointAngles a = f.figure->poses->At(p.pose, p.t, 0);
            art->Draw(r, {480, 80, 240, 520}, a, 1.0f, {1, 1, 1, 1}, 0.0f);
            const auto px = canvas.Pixels();
            int low = 1200, high = -1;
            for (std::size_t i = 0; i * 4 < px.size(); ++i) {
                if (px[i * 4 + 3] == 0) continue;
                const int x = static_cast<int>(i % 1200);
                low = std::min(low, x);
                high = std::max(high, x + 1);
            }
            const FighterArt::Reach reach = art->ReachOf(520.0f, a);
            const float back = 600.0f - static_cast<float>(low);
            const float front = static_cast<float>(high) - 600.0f;
            EXPECT_GE(reach.back, back - 1.0f) << f.characterName;
            EXPECT_GE(reach.front, front - 1.0f) << f.characterName;
            EXPECT_LE(reach.back, back + 40.0f) << f.characterName;
            EXPECT_LE(reach.front, front + 40.0f) << f.characterName;
        }
    }
    // A box of no height reaches nowhere.
    const auto art = FighterArt::For(Shipped().front().figure);
    EXPECT_EQ(art->ReachOf(0.0f, {}).back, 0.0f);
    EXPECT_EQ(art->ReachOf(std::numeric_limits<float>::quiet_NaN(), {}).front, 0.0f);
}

// A figure drawn with its middle at `x`, as a mask of the pixels it covers.
std::vector<bool> MaskAt(const FighterDefinition& f, FighterPose pose, float x, float facing) {
    Painter canvas(1200, 640);
    PainterRenderer r(canvas);
    const JointAngles a = f.figure->poses->At(pose, 0.0, 0);
    FighterArt::For(f.figure)->Draw(r, {x - 120.0f, 80, 240, 520}, a, facing, {1, 1, 1, 1}, 0.0f);
    const auto px = canvas.Pixels();
    std::vector<bool> mask(px.size() / 4);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = px[i * 4 + 3] >= 128;
    return mask;
}

// Pressed together (player 1 stepping in, player 2 standing), two fighters stand as close as
// the fight lets them: their drawings may touch (a fist against a guard) but neither is drawn
// inside the other. The margin is a share of the smaller figure's pixels; at the old gap of
// 150 every pair with a broad fighter shared about a quarter of them, and the closest pair now
// (Jolie stepping into another Jolie) shares 0.05.
constexpr double kOverlapMargin = 0.06;

TEST(FighterArtTest, TwoFightersAtTheirClosestAreNotDrawnOneInsideTheOther) {
    const auto fighters = Shipped();
    for (const FighterDefinition& a : fighters) {
        for (const FighterDefinition& b : fighters) {
            const float gap = Fight(a, b, 1).rules().closestGap;
            const auto left = MaskAt(a, FighterPose::StepForward, 500.0f, 1.0f);
            const auto right = MaskAt(b, FighterPose::Idle, 500.0f + gap, -1.0f);
            long both = 0, ofLeft = 0, ofRight = 0;
            for (std::size_t i = 0; i < left.size(); ++i) {
                both += left[i] && right[i];
                ofLeft += left[i];
                ofRight += right[i];
            }
            const double shared =
                static_cast<double>(both) / static_cast<double>(std::min(ofLeft, ofRight));
            EXPECT_LE(shared, kOverlapMargin)
                << a.characterName << " stepping into " << b.characterName << " at " << gap;
        }
    }
}

TEST(FighterArtTest, APortraitPaintedAloneIsThePortraitOfTheWholeFigure) {
    // Shown before the figure is drawn (the store, the cards), the portrait is painted from
    // only the rows of the parts it shows; it must come out as the one cut from the whole
    // figure, texel for texel.
    for (const FighterDefinition& f : Shipped()) {
        const FighterArt alone(*f.figure);
        const FighterArt whole(*f.figure);
        whole.ReachOf(1.0f, {});  // paints the whole figure
        const TexturePtr a = alone.Portrait();
        const TexturePtr b = whole.Portrait();
        ASSERT_EQ(a->width(), b->width()) << f.characterName;
        ASSERT_EQ(a->height(), b->height()) << f.characterName;
        EXPECT_TRUE(a->rgba() == b->rgba()) << f.characterName;
        EXPECT_EQ(alone.Portrait(), a) << "painted once";
    }
}

}  // namespace
}  // namespace fd

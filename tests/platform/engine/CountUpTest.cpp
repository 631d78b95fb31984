/*
 * Checks the counting animation in two layers: first the pure arithmetic of figures and progress,
 * then CountUp playing on a label or a slider while frames pass. The widget holds its final value
 * throughout, and only what it draws travels, so the tests compare text with drawnText and value
 * with drawnValue.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine/CountUp.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ui.h"
#include "support/EngineFixture.h"

namespace fd::test {
namespace {

TEST(CountUpFigures, RunFromTheOldFigureAndReachTheNewOneOnlyAtTheEnd) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // The distance covered is cut to a whole number towards the start: 250 + 999.9 gives 1249, and
    // 10 - 5.994 gives 5, not 4. Progress outside 0 to 1 is held to the nearer end, and NaN counts
    // as finished.
    const struct {
        std::int32_t from, to;
        float p;
        std::int64_t want;
    } cases[] = {
        {250, 1250, 0.0f, 250},
        {250, 1250, 0.5f, 750},
        {250, 1250, 1.0f, 1250},
        {250, 1250, 0.9999f, 1249},  // never the final figure before the end
        {0, 3, 0.99f, 2},
        {10, 4, 0.5f, 7},  // down
        {10, 4, 0.999f, 5},
        {5, 5, 0.5f, 5},
        {kMin, kMax, 0.5f, -1},  // the whole int32 range does not overflow
        {0, 100, -1.0f, 0},
        {0, 100, 2.0f, 100},
        {0, 100, std::numeric_limits<float>::quiet_NaN(), 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountUp::FigureAt(c.from, c.to, c.p), c.want)
            << c.from << " -> " << c.to << " at " << c.p;
    }
    EXPECT_LT(CountUp::FigureAt(kMin, kMax, 0.99999f), kMax);
    EXPECT_FLOAT_EQ(CountUp::Progress(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(CountUp::Progress(1.0f), 1.0f);
    EXPECT_GT(CountUp::Progress(0.5f), 0.5f);  // quick at first
}

class CountUpTest : public EngineFixture {
  protected:
    template <class Widget>
    std::pair<Widget*, CountUp*> Make() {
        // Both behaviours sit on one object because CountUp drives the widget beside it.
        GameObject& o = engine.CreateObject("figure");
        auto& w = o.AddBehaviour<Widget>();
        auto& c = o.AddBehaviour<CountUp>();
        Step();
        return {&w, &c};
    }
};

TEST_F(CountUpTest, ALabelDrawsTheFiguresOnTheWayAndHoldsTheNewOneAllAlong) {
    auto [label, count] = Make<Label>();
    label->text = "1250";
    count->Play(250, 1250);
    EXPECT_EQ(label->drawnText(), "250");
    // Progress is eased, so halfway in time is not halfway in figures; the test asks only for
    // something strictly between the ends.
    Run(count->duration * 0.5f);
    const long long half = std::stoll(label->drawnText());
    EXPECT_GT(half, 250);
    EXPECT_LT(half, 1250);
    EXPECT_EQ(label->text, "1250");
    Run(count->duration * 0.5f + 0.05);
    EXPECT_FALSE(count->playing());
    EXPECT_EQ(label->drawnText(), "1250");
    // Hidden on the way, it shows its own figure when it comes back.
    count->Play(0, 1250);
    label->gameObject().SetActive(false);
    Step();
    label->gameObject().SetActive(true);
    EXPECT_EQ(label->drawnText(), "1250");
    // With a delay the old figure stays a while.
    count->Play(7, 10, 0.5f);
    // At 0.4 s the 0.5 s delay still holds the 7; another 0.5 s puts the count 0.4 s under way.
    Run(0.4);
    EXPECT_EQ(label->drawnText(), "7");
    Run(0.5);
    EXPECT_NE(label->drawnText(), "7");
}

TEST_F(CountUpTest, ABarRunsFullAndStartsAgainForEachLap) {
    auto [slider, count] = Make<Slider>();
    slider->SetValue(0.125f);
    // One lap from 0.75 to 0.125 means filling the last 0.25, then starting from empty and rising
    // 0.125.
    count->PlayBar(0.75f, 0.125f, 1);
    EXPECT_FLOAT_EQ(slider->drawnValue(), 0.75f);
    float highest = 0.0f;
    bool startedAgain = false;
    // The limit of 60 steps ends the loop even if playing never stops, which the check after it
    // would then report. A drop below 0.5 after passing 0.9 marks the new lap.
    for (int i = 0; i < 60 && count->playing(); ++i) {
        Step();
        const float v = slider->drawnValue();
        if (v < 0.5f && highest > 0.9f) startedAgain = true;
        highest = std::max(highest, v);
    }
    EXPECT_GT(highest, 0.9f);
    EXPECT_TRUE(startedAgain);
    EXPECT_FALSE(count->playing());
    EXPECT_FLOAT_EQ(slider->drawnValue(), 0.125f);
    EXPECT_FLOAT_EQ(slider->value(), 0.125f);
    // Nothing to travel, nothing played.
    count->PlayBar(0.5f, 0.5f);
    EXPECT_FALSE(count->playing());
    count->PlayBar(std::numeric_limits<float>::quiet_NaN(), 0.5f);
    EXPECT_FLOAT_EQ(slider->drawnValue(), 0.125f);
}

}  // namespace
}  // namespace fd::test

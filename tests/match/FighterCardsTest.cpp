/*
 * Pins down how a fighter's name becomes a card index, and how a gallery then shows the card at
 * that index and hides the others. The galleries are built from plain engine objects, so their
 * size can differ from the name table's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/FighterCards.h"
#include "support/EngineFixture.h"

namespace fd {
namespace {

TEST(FighterCardIndexTest, ExactCaseSensitiveNamesAndZeroForTheRest) {
    const struct {
        std::string name;
        std::int32_t index;
        // "Zahak" and an unknown name both give index 0, so only the optional from FindFighterCard
        // tells them apart.
        bool known;
    } cases[] = {
        {"Zahak", 0, true},   {"Raina", 1, true},  {"Jolie", 8, true},
        {"Vodidav", 9, true}, {"raina", 0, false}, {"VODIDAV", 0, false},
        {"Raina ", 0, false}, {"", 0, false},      {"Nobody", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FighterCardIndex(c.name), c.index) << c.name;
        EXPECT_EQ(FindFighterCard(c.name).has_value(), c.known) << c.name;
    }
}

class GalleryTest : public test::EngineFixture {
  protected:
    CardGallery MakeGallery(std::size_t cards) {
        CardGallery g;
        for (std::size_t i = 0; i < cards; ++i)
            g.push_back(engine.CreateObject("card" + std::to_string(i)).ref());
        return g;
    }
    static std::vector<std::size_t> ShownOf(const CardGallery& g) {
        std::vector<std::size_t> shown;
        for (std::size_t i = 0; i < g.size(); ++i) {
            // An empty reference counts as not shown, which lets a gallery with a gap be read as
            // well.
            if (g[i].Get() != nullptr && g[i].Get()->activeSelf()) shown.push_back(i);
        }
        return shown;
    }
};

TEST_F(GalleryTest, ShowsOnlyTheIndexedCardWhateverWasShownBefore) {
    const struct {
        std::size_t cards;
        std::int32_t index;
        std::vector<std::size_t> shown;
    } cases[] = {
        {10, 9, {9}},              // "Vodidav" in a full gallery
        {10, 0, {0}}, {5, 9, {}},  // a short gallery hides everything
        {12, 3, {3}},              // cards past the table stay hidden
        {10, -1, {}}, {0, 0, {}},
    };
    for (const auto& c : cases) {
        CardGallery g = MakeGallery(c.cards);
        ShowOnlyCard(g, c.index);
        EXPECT_EQ(ShownOf(g), c.shown) << c.cards << " cards, index " << c.index;
        // Again: the same single card.
        GameObject* card = ShowOnlyCard(g, c.index);
        EXPECT_EQ(ShownOf(g), c.shown);
        EXPECT_EQ(card != nullptr, !c.shown.empty());
    }
}

TEST_F(GalleryTest, AMissingCardIsReportedAndTheOthersStillFollow) {
    CardGallery g = MakeGallery(3);
    // The gap goes in at index 1, giving card0, gap, card1, card2. Index 3 is therefore the object
    // named "card2", and it is reached only if ShowOnlyCard logs the gap and carries on.
    g.insert(g.begin() + 1, ObjectRef{});
    ShowOnlyCard(g, 3);
    EXPECT_EQ(ShownOf(g), std::vector<std::size_t>{3});
    EXPECT_TRUE(Log::Contains("card 1 is missing"));
}

}  // namespace
}  // namespace fd

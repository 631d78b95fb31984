/*
 * Checks how a JSON list of stages becomes numbered entries and how an entry's art picks its
 * drawing style. Parsing is strict: a text that does not check throws a SceneError carrying the
 * file, the line and the reason. Lookup afterwards is lenient: a number out of range or an unknown
 * style gives a fallback instead of an error. The last test reads the data file kept in the source
 * tree.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/StageArt.h"
#include "platform/framework/Stages.h"
#include "platform/scene/SceneValue.h"

namespace fd {
namespace {

TEST(Stages, ReadsTheStagesInOrderAndNumbersThemFromOne) {
    const Stages stages = Stages::Parse(R"({"stages": [
  {"name": "Dojo", "color": [0.5, 0.25, 0]},
  {"name": "Harbour", "color": "#ff0000", "art": "harbour"}]})",
                                        "stages.json");
    ASSERT_EQ(stages.count(), 2);
    EXPECT_EQ(stages.Get(1).name, "Dojo");
    EXPECT_FLOAT_EQ(stages.Get(1).color.g, 0.25f);
    EXPECT_EQ(stages.Get(1).art, "");
    EXPECT_EQ(stages.Get(2).art, "harbour");
    // "#ff0000" has red 255 / 255 = 1, on the same 0 to 1 scale as the array form.
    EXPECT_FLOAT_EQ(stages.Get(2).color.r, 1.0f);
    // Outside the range reads as stage 1; no stages at all as a plain unnamed one.
    for (int n : {0, -1, 3, 1 << 30}) {
        // 3 is the first number past the two stages. Has is what tells a real stage from the
        // fallback, since Get answers either way.
        EXPECT_FALSE(stages.Has(n)) << n;
        EXPECT_EQ(stages.Get(n).name, "Dojo") << n;
    }
    EXPECT_EQ(Stages().Get(1).name, "");
    EXPECT_FALSE(Stages().Has(1));
}

TEST(Stages, AFileThatDoesNotCheckIsRefusedWithItsLine) {
    // Where a text has a line break, the fault sits after it, so an expected line of 2 shows that
    // the error points at the faulty part and not at the start of the file.
    const struct {
        const char* text;
        int line;
        const char* why;
    } cases[] = {
        {"[]", 1, "one JSON object"},
        {"{\"stages\": []}", 1, "at least one stage"},
        {"{\"stage\": [{\"name\": \"A\", \"color\": [0, 0, 0]}]}", 1, "unknown key \"stage\""},
        {"{\"stages\": [\n3]}", 2, "a stage is a JSON object"},
        {"{\"stages\": [\n{\"color\": [0, 0, 0]}]}", 2, "needs a \"name\""},
        {"{\"stages\": [\n{\"name\": \"\", \"color\": [0, 0, 0]}]}", 2, "needs a \"name\""},
        {"{\"stages\": [\n{\"name\": \"A\"}]}", 2, "needs a \"color\""},
        {"{\"stages\": [{\"name\": \"A\",\n\"color\": [2, 0]}]}", 2, ""},
        {"{\"stages\": [{\"name\": \"A\", \"color\": [0, 0, 0],\n\"floor\": 1}]}", 2,
         "unknown key \"floor\""},
        {"{\"stages\": [{\"name\": \"A\", \"color\": [0, 0, 0],\n\"art\": \"stages/a.png\"}]}", 2,
         "no stage art is called \"stages/a.png\" (dojo, harbour, rooftop, plain)"},
        {"{\"stages\": [{\"name\": \"A\", \"color\": [0, 0, 0],\n\"art\": \"Dojo\"}]}", 2,
         "no stage art is called \"Dojo\""},
        {"{\"stages\": [{\"name\": \"A\", \"color\": [0, 0, 0],\n\"art\": 3}]}", 2, ""},
        {"{\"stages\": [{\"name\": \"A\", \"color\": [0, 0, 0]},\n"
         "{\"name\": \"A\", \"color\": [0, 0, 0]}]}",
         2, "listed twice"},
        {"{\"stages\": [", 1, ""},
    };
    for (const auto& c : cases) {
        // All the cases run through the same check lines, so a failure message needs the text to
        // tell which case it was.
        SCOPED_TRACE(c.text);
        try {
            Stages::Parse(c.text, "stages.json");
            // Reached only if Parse returned. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file(), "stages.json");
            EXPECT_EQ(e.line(), c.line);
            EXPECT_NE(e.why().find(c.why), std::string::npos) << e.why();
        }
    }
}

// A new stage in a style the game has needs no code: it is drawn by the style it names.
TEST(Stages, AStageIsDrawnInTheStyleItNames) {
    const Stages stages = Stages::Parse(R"({"stages": [
  {"name": "Dojo", "color": [0, 0, 0], "art": "dojo"},
  {"name": "Back room", "color": [0, 0, 0], "art": "dojo"},
  {"name": "Street", "color": [0, 0, 0]}]})",
                                        "stages.json");
    const StageArt& dojo = StageArt::For(stages.Get(1).art);
    // far serves to tell styles apart: equal for two stages with the same art, different between
    // dojo and plain.
    EXPECT_EQ(StageArt::For(stages.Get(2).art).far, dojo.far);
    const StageArt& plain = StageArt::For(stages.Get(3).art);
    EXPECT_EQ(plain.far, StageArt::For(kPlainStageArt).far);
    EXPECT_NE(plain.far, dojo.far);
    // Parse refuses an unknown art name, as the cases above show, but For does not fail on one and
    // gives the plain style.
    EXPECT_EQ(StageArt::For("no such style").far, plain.far);
}

TEST(Stages, TheShippedStagesCheck) {
    const Stages stages = Stages::Read(FD_SOURCE_DIR "/data/stages.json", "stages.json");
    EXPECT_GE(stages.count(), 1);
}

}  // namespace
}  // namespace fd

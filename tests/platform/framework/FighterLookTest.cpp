/*
 * Checks how fighter poses and looks are parsed from JSON, both the values that come out and the
 * field path reported when the data is bad. Each JSON value is dumped to text and parsed again by
 * Read, whose conversion hands the scene tree to the parsers. The pose tests start from the
 * complete set made by Poses and alter it, so a refusal comes from the alteration. Refusals arrive
 * as FigureDataError, and field() must match the expected path exactly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/framework/FighterLook.h"
#include "platform/scene/SceneValue.h"

namespace fd {
namespace {

using nlohmann::json;

// The JSON as the game's data reader reads it.
class Read {
  public:
    explicit Read(const json& j) : doc_(ParseSceneText(j.dump(), "test.json")) {}
    operator const SceneValue&() const { return doc_.root(); }

  private:
    // Owns the tree that the conversion returns by reference. A temporary Read lives until the end
    // of the full expression, which covers the Parse call it is passed to.
    SceneDocument doc_;
};

// The smallest set of poses: a full stance, every other pose one key of it.
json Poses() {
    json stance = {{"at", 0}};
    for (std::string_view j : kJointNames) stance[std::string(j)] = 1;
    json poses = json::object();
    for (std::string_view p : kPoseNames) poses[std::string(p)] = {{"keys", {{{"at", 0}}}}};
    poses["Idle"] = {{"keys", {stance}}};
    return poses;
}

TEST(FighterPosesTest, KeysEaseFromOneToTheNextAndHoldAfterTheLast) {
    json poses = Poses();
    // The middle key names no lean, and the expected values show that it keeps the 10 of the key
    // before it. So t = 0.1 gives 10, and t = 0.3, halfway from 0.2 to 0.4, gives the midpoint of
    // 10 and 30, which is 20.
    poses["Hit"] = {
        {"keys", {{{"at", 0}, {"lean", 10}}, {{"at", 0.2}}, {{"at", 0.4}, {"lean", 30}}}}};
    const FighterPoses p = FighterPoses::Parse(Read(poses));
    struct Case {
        double t;
        float lean;
    };
    for (const Case c : {Case{-1.0, 10}, Case{0.0, 10}, Case{0.1, 10}, Case{0.3, 20}, Case{0.4, 30},
                         Case{9.0, 30}}) {
        EXPECT_FLOAT_EQ(p.At(FighterPose::Hit, c.t, -1)[Joint::Lean], c.lean) << c.t;
    }
    // Joints a key leaves out stay as the stance has them.
    EXPECT_FLOAT_EQ(p.At(FighterPose::Hit, 0.3, -1)[Joint::FrontShin], 1.0f);
}

TEST(FighterPosesTest, TheMovePicksTheVariantAndAWaveSwings) {
    json poses = Poses();
    poses["Attack"] = json::array(
        {{{"keys", {{{"at", 0}, {"lean", 10}}}}}, {{"keys", {{{"at", 0}, {"lean", 20}}}}}});
    poses["Win"] = {{"keys", {{{"at", 0}, {"drop", 0}}}},
                    {"wave", {{"joint", "drop"}, {"size", 0.5}, {"speed", 2}, {"abs", true}}}};
    const FighterPoses p = FighterPoses::Parse(Read(poses));
    // Without a move (-1) the first variant is used. Otherwise the move index wraps round the two
    // variants: 3 % 2 picks the second, 4 % 2 the first.
    EXPECT_FLOAT_EQ(p.At(FighterPose::Attack, 0, -1)[Joint::Lean], 10);
    EXPECT_FLOAT_EQ(p.At(FighterPose::Attack, 0, 3)[Joint::Lean], 20);
    EXPECT_FLOAT_EQ(p.At(FighterPose::Attack, 0, 4)[Joint::Lean], 10);
    // At this time the wave's angle is 2 * 0.75 pi = 1.5 pi, where the sine is -1; "abs" turns
    // that into 1, and the size scales it to 0.5.
    EXPECT_NEAR(p.At(FighterPose::Win, 3.14159 * 0.75, 0)[Joint::Drop], 0.5f, 1e-4);
}

TEST(FighterPosesTest, BadPosesAreRefusedNamingTheField) {
    struct Case {
        const char* what;
        void (*spoil)(json&);
        const char* field;
    };
    const Case cases[] = {
        {"a pose left out", [](json& p) { p.erase("Block"); }, "poses.Block"},
        {"an unknown pose", [](json& p) { p["Dance"] = p["Hit"]; }, "poses.Dance"},
        {"a stance short of a joint", [](json& p) { p["Idle"]["keys"][0].erase("drop"); },
         "poses.Idle.keys[0].drop"},
        {"an unknown joint", [](json& p) { p["Hit"]["keys"][0]["tail"] = 3; },
         "poses.Hit.keys[0].tail"},
        {"an angle that is text", [](json& p) { p["Hit"]["keys"][0]["lean"] = "up"; },
         "poses.Hit.keys[0].lean"},
        {"keys out of order",
         [](json& p) {
             p["Hit"]["keys"] = {{{"at", 0.5}}, {{"at", 0.2}}};
         },
         "poses.Hit.keys[1].at"},
        {"no keys", [](json& p) { p["Hit"]["keys"] = json::array(); }, "poses.Hit.keys"},
        {"an empty variant list", [](json& p) { p["Attack"] = json::array(); }, "poses.Attack"},
        {"a wave on no joint",
         [](json& p) {
             p["Hit"]["wave"] = {{"size", 1}};
         },
         "poses.Hit.wave.joint"},
    };
    for (const Case& c : cases) {
        // A fresh set for each case, so one spoiled field never hides or causes the next failure.
        json poses = Poses();
        c.spoil(poses);
        try {
            FighterPoses::Parse(Read(poses));
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const FigureDataError& e) {
            EXPECT_EQ(e.field(), c.field) << c.what << ": " << e.what();
        }
    }
}

TEST(FighterLookTest, ReadsAFigureAndRefusesBadFields) {
    const FighterLook look = FighterLook::Parse(
        Read(json{{"height", 0.9}, {"hair", "afro"}, {"skin", "#804020"}, {"top", "tank"}}),
        "Imani", {0, 1, 0, 1});
    EXPECT_FLOAT_EQ(look.height, 0.9f);
    EXPECT_EQ(look.hair, FighterLook::Hair::Afro);
    EXPECT_EQ(look.top, FighterLook::Top::Tank);
    EXPECT_NEAR(look.skin.r, 128 / 255.0f, 1e-6);
    EXPECT_EQ(look.main, (Color{0, 1, 0, 1}));
    EXPECT_EQ(look.name, "Imani");

    struct Case {
        json figure;
        const char* field;
    };
    // Wrong range, wrong type, unknown choice, too few digits, digits that are not hex and an
    // unknown field each name their own field; a figure that is no object names the figure itself.
    const Case cases[] = {
        {json{{"height", 3}}, "figure.height"},
        {json{{"build", "big"}}, "figure.build"},
        {json{{"hair", "feathers"}}, "figure.hair"},
        {json{{"skin", "#12345"}}, "figure.skin"},
        {json{{"trim", "#zz0000"}}, "figure.trim"},
        {json{{"cape", true}}, "figure.cape"},
        {json::array(), "figure"},
    };
    for (const Case& c : cases) {
        try {
            FighterLook::Parse(Read(c.figure), "x", {});
            ADD_FAILURE() << c.figure.dump() << ": accepted";
        } catch (const FigureDataError& e) {
            EXPECT_EQ(e.field(), c.field) << e.what();
        }
    }
}

}  // namespace
}  // namespace fd

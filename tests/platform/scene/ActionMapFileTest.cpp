/*
 * Checks how JSON bindings turn into an ActionMap and how Input tracks actions by number. The
 * shipped file is read from the source tree, while bad texts go straight to ParseActionMap and are
 * told apart by the message of the SceneError. The last test needs no map: it presses action
 * numbers on an Input directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Input.h"
#include "platform/scene/ActionMapFile.h"
#include "platform/scene/SceneValue.h"

namespace fd {
namespace {

TEST(ActionMapFileTest, TheShippedBindingsNameTheFightsActions) {
    const ActionMap map = ReadActionMap(FD_SOURCE_DIR "/data/bindings.json", "bindings.json");
    for (const char* action : {"left", "right", "down", "attack", "special", "block", "pause"})
        EXPECT_NE(map.Find(action), ActionMap::kNone) << action;
    // Lookups by key, button and name are compared with each other, so reordering the file's
    // actions breaks nothing here, but rebinding Z, Space or start does.
    EXPECT_EQ(map.ForKey("Z"), map.Find("attack"));
    EXPECT_EQ(map.ForKey("Space"), map.Find("block"));
    EXPECT_EQ(map.ForButton("start"), map.Find("pause"));
    EXPECT_EQ(map.ForKey("Q"), ActionMap::kNone);
}

TEST(ActionMapFileTest, BindingsThatDoNotCheckAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"[]", "must be an object"},
        {"{\"actions\": 3}", "\"actions\" must be a list"},
        {"{\"actions\": [], \"keys\": []}", "unknown member \"keys\""},
        {"{\"actions\": [{\"keys\": [\"Z\"]}]}", "needs a name"},
        {"{\"actions\": [{\"name\": \"\"}]}", "must be a word"},
        {"{\"actions\": [{\"name\": \"a\", \"keys\": [\"Hyper\"]}]}", "no such key: Hyper"},
        {"{\"actions\": [{\"name\": \"a\", \"buttons\": [\"A\"]}]}", "no such button: A"},
        {"{\"actions\": [{\"name\": \"a\", \"keys\": \"Z\"}]}", "key must be a list"},
        {"{\"actions\": [{\"name\": \"a\"},\n{\"name\": \"a\"}]}", "2: action \"a\" given twice"},
        {"{\"actions\": [{\"name\": \"a\", \"keys\": [\"Z\"]},\n{\"name\": \"b\", \"keys\": "
         "[\"Z\"]}]}",
         "2: key Z is bound twice"},
        {"{\"actions\": [{\"name\": \"a\", \"buttons\": [\"b\", \"b\"]}]}",
         "button b is bound twice"},
        {"{\"actions\": [{\"name\": \"a\", \"speed\": 1}]}", "unknown member \"speed\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseActionMap(c.text, "bindings.json");
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
            // rfind from position 0 can match only at the very start, so the message has to begin
            // with the file name passed in.
            EXPECT_EQ(std::string(e.what()).rfind("bindings.json:", 0), 0U) << e.what();
        }
    }
    std::string many = "{\"actions\": [";
    // Runs to kMaxActions inclusive, one action too many, and numbers the names so that the
    // refusal of a repeated name can't be what throws.
    for (int i = 0; i <= ActionMap::kMaxActions; ++i)
        many += (i > 0 ? ", " : "") + std::string("{\"name\": \"a") + std::to_string(i) + "\"}";
    EXPECT_THROW(ParseActionMap(many + "]}", "bindings.json"), SceneError);
}

TEST(ActionMapFileTest, ActionsOutOfRangeAreNeverHeld) {
    Input input;
    input.PressAction(ActionMap::kNone);
    input.PressAction(ActionMap::kMaxActions);
    // Both presses were out of range, yet a key still counts as down: AnyKeyDown doesn't depend on
    // the key having an action.
    EXPECT_TRUE(input.AnyKeyDown());
    EXPECT_FALSE(input.GetAction(ActionMap::kNone));
    EXPECT_FALSE(input.GetActionDown(ActionMap::kMaxActions));
    input.PressAction(3);
    EXPECT_TRUE(input.GetActionDown(3));
    // EndFrame ends only the "just pressed" state; the action stays held until ReleaseAction.
    input.EndFrame();
    EXPECT_FALSE(input.GetActionDown(3));
    EXPECT_TRUE(input.GetAction(3));
    input.ReleaseAction(3);
    EXPECT_FALSE(input.GetAction(3));
}

}  // namespace
}  // namespace fd

/*
 * Runs two scripts on a headless engine: one that removes its object and the child below it after
 * a delay fixed at start, and one that leaves its object alive and active.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "widgets/DestroyScript.h"
#include "widgets/SwipeCharacters.h"

namespace fd::test {
namespace {

using DestroyScriptTest = EngineFixture;

TEST_F(DestroyScriptTest, RemovesItsObjectAfterTheDelayAndNotBefore) {
    GameObject& object = engine.CreateObject("Spark");
    engine.CreateObject("Trail", &object);
    auto& script = object.AddBehaviour<DestroyScript>();
    const ObjectRef ref = object.ref();
    Step();  // start: the delay is fixed from here
    // Comes too late to count: if it were used, the object would be gone well before the 0.45 s
    // below are over.
    script.destroyTime = 0.05f;
    Run(0.45);
    EXPECT_TRUE(ref.Alive());
    Run(0.05);
    EXPECT_FALSE(ref.Alive());
    EXPECT_TRUE(engine.FindAll("Trail").empty());
}

TEST_F(DestroyScriptTest, SwipeCharactersChangesNothing) {
    GameObject& object = engine.CreateObject("Tagged");
    object.AddBehaviour<SwipeCharacters>();
    Run(1.0);
    EXPECT_TRUE(object.ref().Alive());
    EXPECT_TRUE(object.activeSelf());
}

}  // namespace
}  // namespace fd::test

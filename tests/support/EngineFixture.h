// A headless engine on a manual clock, for tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace fd::test {

class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture() : engine(clock) {
        Log::SetEcho(false);
        Log::Clear();
    }
    ~EngineFixture() override { Log::SetEcho(true); }

    // Advances the clock by dt and runs one frame.
    void Step(double dt = 1.0 / 60.0) {
        clock.Advance(dt);
        engine.Frame();
    }
    // Runs frames of dt until `seconds` of real time have passed.
    void Run(double seconds, double dt = 1.0 / 60.0) {
        const double end = clock.Now() + seconds - 1e-9;
        while (clock.Now() < end) Step(dt);
    }

    // Declared before the engine, so hooks that run while the engine is torn down can
    // still write here.
    std::vector<std::string> journal;
    ManualClock clock;
    Engine engine;
};

}  // namespace fd::test

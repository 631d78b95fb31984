/*
 * Runs SmoothDamp on each row of a CSV table and requires the exact floats listed there for the
 * result and the new velocity.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "widgets/SmoothDamp.h"

namespace fd {
namespace {

// tests/data/widgets/smooth_damp.csv is written by tests/widgets/smooth_damp_table.py, which
// works the step out in float32 on its own.
TEST(SmoothDampTest, MatchesTheTableWorkedOutApart) {
    std::ifstream in(FD_SOURCE_DIR "/tests/data/widgets/smooth_damp.csv");
    ASSERT_TRUE(in) << "missing smooth_damp.csv";
    std::string line;
    std::getline(in, line);  // header
    int rows = 0;
    while (std::getline(in, line)) {
        std::vector<float> v;
        std::stringstream fields(line);
        for (std::string f; std::getline(fields, f, ',');)
            v.push_back(std::strtof(f.c_str(), nullptr));
        ASSERT_EQ(v.size(), 8u) << line;
        // SmoothDamp changes the velocity in place; column 2 holds it before the step and column 7
        // after.
        float velocity = v[2];
        const float result = SmoothDamp(v[0], v[1], velocity, v[3], v[4], v[5]);
        EXPECT_EQ(result, v[6]) << line;
        EXPECT_EQ(velocity, v[7]) << line;
        ++rows;
    }
    // A table holding only its header would otherwise pass without checking anything.
    EXPECT_GT(rows, 10);
}

}  // namespace
}  // namespace fd

/*
 * Checks the scene text parser against two references: a standard JSON library for what is
 * accepted and what it means, and strtod for the value of decimals. Texts go through
 * ParseSceneText, and the resulting tree is either turned into library JSON and compared whole or
 * asked directly for its numbers and lines. Refusals are judged by the SceneError that is thrown:
 * its file, its line and its reason.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/scene/SceneValue.h"

namespace fd {
namespace {

// Rebuilds the tree as library JSON by recursing into arrays and objects, so that one == compares
// a whole document. The library compares integers and floating-point numbers by value, so it does
// not matter if 1 comes back as 1.0.
nlohmann::json AsJson(const SceneValue& v) {
    switch (v.kind()) {
        case SceneValue::Kind::Null:
            return nullptr;
        case SceneValue::Kind::Bool:
            return v.boolean();
        case SceneValue::Kind::Number:
            return v.number();
        case SceneValue::Kind::String:
            return v.string();
        case SceneValue::Kind::Array: {
            nlohmann::json out = nlohmann::json::array();
            for (const SceneValue& item : v.items()) out.push_back(AsJson(item));
            return out;
        }
        case SceneValue::Kind::Object: {
            nlohmann::json out = nlohmann::json::object();
            for (const auto& [key, value] : v.members()) out[key] = AsJson(value);
            return out;
        }
    }
    return nullptr;
}

// The scene reader accepts what a standard JSON reader accepts, reads it to the same values,
// and refuses what it refuses.
TEST(SceneValueTest, ReadsJsonAsAStandardReaderDoes) {
    // Two of the numbers test the limits of a double: 1e-400 is too small for one and becomes 0,
    // while the thirty-digit integer fits no 64-bit type and is kept as the nearest double.
    const char* accepted[] = {
        R"({"a": [1, -0, 2.5e3, 1E-2, -7.25E+2, true, false, null], "b": {}, "c": []})",
        R"("x\u00e9\ud83d\ude00\n\"\/\\\b\f\r\t")",
        "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"",
        " \t\r\n[ ]\n ",
        "-1.5",
        "1e-400",
        "123456789012345678901234567890",
        R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,
            "k11":11,"k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k17":17})",
    };
    for (const char* text : accepted) {
        SCOPED_TRACE(text);
        const nlohmann::json expected = nlohmann::json::parse(text);
        const SceneDocument read = ParseSceneText(text, "f.json");
        EXPECT_EQ(AsJson(read.root()), expected);
    }
    const char* refused[] = {
        "",
        "[",
        "[1,]",
        "{\"a\" 1}",
        "{\"a\": 1,}",
        "{1: 2}",
        "01",
        "1.",
        ".5",
        "-",
        "+1",
        "1e",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        "\"\\ud800\\u0041\"",
        "\"a\tb\"",
        "\"\xff\"",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xe2\x82\"",
        "tru",
        "nul",
        "[1] 2",
        "NaN",
        "Infinity",
        "[1 2]",
        "{\"a\": 1 \"b\": 2}",
        "\"open",
        "1e400",
        "[-1e999]",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // Confirms with the library that the text really is bad JSON, so the list cannot drift
        // from the standard reader.
        EXPECT_FALSE(nlohmann::json::accept(text));
        try {
            ParseSceneText(text, "f.json");
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(e.file(), "f.json");
            EXPECT_NE(e.why().find("malformed JSON"), std::string::npos) << e.what();
        }
    }
}

// Short decimals are read without the general number reader: every placing of the point in
// numbers of up to 16 digits must still give the nearest double.
TEST(SceneValueTest, DecimalsReadToTheNearestDouble) {
    // This is 2^53 + 1, which no double holds: it lies exactly between 9007199254740992 and
    // 9007199254740994, so the full sixteen digits also test how a tie is rounded.
    const std::string digits = "9007199254740993";
    for (std::size_t n = 1; n <= digits.size(); ++n) {
        const std::string whole = digits.substr(0, n);
        std::vector<std::string> texts{whole, "0." + whole, "0.00" + whole};
        // With n = 4 the whole is 9007, and this adds 900.7, 90.07 and 9.007.
        for (std::size_t fraction = 1; fraction < n; ++fraction) {
            texts.push_back(whole.substr(0, n - fraction) + "." + whole.substr(n - fraction));
        }
        for (const std::string& text : texts) {
            for (const std::string& t : {text, "-" + text}) {
                SCOPED_TRACE(t);
                EXPECT_EQ(ParseSceneText(t, "f.json").root().number(),
                          std::strtod(t.c_str(), nullptr));
            }
        }
    }
}

TEST(SceneValueTest, EveryValueKnowsItsLineAndWholeNumbersAreTold) {
    const SceneDocument doc =
        ParseSceneText("{\n\"a\": [\n1,\n\n2.0, \"x\"],\n\"b\":\n{}}", "f.json");
    const SceneValue& v = doc.root();
    EXPECT_EQ(v.line(), 1);
    const SceneValue& a = *v.Find("a");
    EXPECT_EQ(a.line(), 2);
    EXPECT_EQ(a.items()[0].line(), 3);
    EXPECT_TRUE(a.items()[0].isIntegral());
    EXPECT_EQ(a.items()[1].line(), 5);
    // 2.0 is whole in value but written with a point, and that is enough to make it not integral.
    EXPECT_FALSE(a.items()[1].isIntegral());
    EXPECT_EQ(a.items()[2].line(), 5);
    EXPECT_EQ(v.Find("b")->line(), 7);
    try {
        ParseSceneText("[1,\n\n2,\n}", "f.json");
        ADD_FAILURE() << "accepted";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.line(), 4);
    }
}

}  // namespace
}  // namespace fd

#include <gtest/gtest.h>

#include "cards/WrappedLabel.h"
#include "platform/render/Renderer.h"

namespace fd {
namespace {

// NullRenderer measures every character as half the pixel size: at size 20, 10 per character.
TEST(WrappedLabelTest, BreaksAtSpacesToFitTheWidth) {
    NullRenderer measure;
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    };
    const Case cases[] = {
        {"one two three", 1000.0f, "one two three"},
        {"one two three", 70.0f, "one two\nthree"},
        {"one two three", 30.0f, "one\ntwo\nthree"},
        {"a enormousword b", 50.0f, "a\nenormousword\nb"},  // a long word stands alone
        {"kept\nbreak here", 1000.0f, "kept\nbreak here"},
        {"", 100.0f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WrappedLabel::Wrap(measure, c.text, 20.0f, c.width), c.wrapped);
    }
}

}  // namespace
}  // namespace fd

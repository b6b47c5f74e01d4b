/*
 * Checks Base64 against known bytes both ways, running the strict and the lenient decoder over one
 * table.
 */
#include "platform/Base64.h"

#include <gtest/gtest.h>

namespace verbarium::Base64 {
namespace {

TEST(Base64Test, EncodesInLinesOfWholeGroups) {
    EXPECT_EQ(Encode(""), "");
    EXPECT_EQ(Encode("f"), "Zg==");
    EXPECT_EQ(Encode("fo"), "Zm8=");
    // The second argument counts input bytes, rounded up to whole groups of three: 3 breaks after
    // four characters, 4 becomes 6 and keeps both groups on one line.
    EXPECT_EQ(Encode("foobar", 3), "Zm9v\r\nYmFy");
    EXPECT_EQ(Encode("foobar", 4), "Zm9vYmFy");
    EXPECT_EQ(Encode("\xFF\xFE"), "//4=");
}

TEST(Base64Test, StrictAndLenientReading) {
    const struct {
        const char* text;
        const char* strictBytes;
        Problem strictProblem;
        // Lenient reading skips foreign characters, stops at padding, drops a lone leftover
        // character and takes - and _ as 62 and 63; in these cases a strict problem leaves no
        // bytes.
        const char* lenientBytes;
    } cases[] = {
        {"Zm9v\r\n \tYmFy", "foobar", Problem::None, "foobar"},
        {"Zg==", "f", Problem::None, "f"},
        {"Zm8", "fo", Problem::None, "fo"},
        {"Zm9v!YmFy", "", Problem::NotBase64, "foobar"},
        {"Zg==Zg==", "", Problem::TextAfterPadding, "f"},
        {"Zm9vY", "", Problem::Truncated, "foo"},
        {"-_8=", "", Problem::NotBase64, "\xFB\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Problem problem = Problem::None;
        EXPECT_EQ(DecodeStrict(c.text, problem), c.strictBytes);
        EXPECT_EQ(problem, c.strictProblem);
        EXPECT_EQ(DecodeLenient(c.text), c.lenientBytes);
    }
}

}  // namespace
}  // namespace verbarium::Base64

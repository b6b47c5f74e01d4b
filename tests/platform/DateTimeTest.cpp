/*
 * Pins down how calendar fields become a DateTime and come back as SQL text. Construction carries
 * impossible days and months over, and conversion from seconds stops at the calendar's ends,
 * whereas ValidFields refuses such fields outright.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

namespace verbarium {
namespace {

TEST(DateTimeTest, FieldsCarryOverAndReadBack) {
    const struct {
        int year, month, day, hour, minute, second;
        const char* sql;
    } cases[] = {
        {2024, 2, 29, 13, 45, 7, "2024-02-29 13:45:07"},
        {2023, 2, 29, 0, 0, 0, "2023-03-01 00:00:00"},  // days past the month's end carry over
        {2023, 13, 1, 0, 0, 0, "2024-01-01 00:00:00"},  // and so do months past December
        {1904, 1, 1, 0, 0, 0, "1904-01-01 00:00:00"},
        {1, 1, 1, 0, 0, 0, "0001-01-01 00:00:00"},
        {1969, 12, 31, 23, 59, 59, "1969-12-31 23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const DateTime d(c.year, c.month, c.day, c.hour, c.minute, c.second, 2);
        EXPECT_EQ(d.SQLDateTime(), c.sql);
        // The same last argument, 2, goes in both ways, so the text must come back unchanged, with
        // carried dates in their normalised form.
        EXPECT_EQ(DateTime::FromUtcSeconds1904(d.UtcSeconds1904(), 2).SQLDateTime(), c.sql);
    }
}

TEST(DateTimeTest, InstantsBeyondTheCalendarShowItsEnds) {
    EXPECT_EQ(DateTime::FromUtcSeconds1904(1e300, 0).SQLDateTime(), "32767-12-31 23:59:59");
    EXPECT_EQ(DateTime::FromUtcSeconds1904(-1e300, 0).SQLDateTime(), "-32767-01-01 00:00:00");
}

TEST(DateTimeTest, ValidFields) {
    EXPECT_TRUE(DateTime::ValidFields(2000, 2, 29, 23, 59, 59));
    // 1900 divides by 100 but not by 400, so it has no 29 February, unlike 2000.
    EXPECT_FALSE(DateTime::ValidFields(1900, 2, 29, 0, 0, 0));
    EXPECT_FALSE(DateTime::ValidFields(2021, 4, 31, 0, 0, 0));
    EXPECT_FALSE(DateTime::ValidFields(2021, 0, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::ValidFields(2021, 1, 1, 24, 0, 0));
    EXPECT_FALSE(DateTime::ValidFields(2021, 1, 1, 0, 60, 0));
    EXPECT_FALSE(DateTime::ValidFields(2021, 1, 1, 0, 0, -1));
    // The calendar ends with year 32767, so 40000 is refused although its other fields are in
    // range.
    EXPECT_FALSE(DateTime::ValidFields(40000, 1, 1, 0, 0, 0));
}

}  // namespace
}  // namespace verbarium

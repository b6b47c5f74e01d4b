/*
 * Checks a date-time that carries microseconds beside its whole seconds: how it prints, compares,
 * copies and clears them, and how the current time is read. Most tests start from one fixed second
 * and vary only the microseconds. The last one has no fixed result to expect, so it brackets the
 * value between two readings of the system clock.
 */
#include "support/PreciseDate.h"

#include <sys/time.h>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "support/Helpers.h"

namespace verbarium {
namespace {

const DateTime kSecond(2024, 5, 1, 13, 45, 7, 2.0);

// The digits are cut, not rounded: 1999 microseconds print as .001, and 999999 as .999, where
// rounding up would carry into the next second.
TEST(PreciseDateTest, MillisecondsAreCutToThreeDigits) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {42000, "2024-05-01 13:45:07.042"},
        {0, "2024-05-01 13:45:07.000"},
        {999999, "2024-05-01 13:45:07.999"},
        {1999, "2024-05-01 13:45:07.001"},
    };
    for (const auto& [micros, expected] : cases) {
        EXPECT_EQ(PreciseDate(kSecond, micros).SQLDateTimePrecise(), expected) << micros;
    }
    // Microseconds run from 0 to 999999; a full million is refused, not carried into the seconds.
    EXPECT_THROW(PreciseDate(kSecond, 1000000), OutOfBoundsException);
    EXPECT_THROW(PreciseDate(kSecond, -1), OutOfBoundsException);
}

TEST(PreciseDateTest, ComparesMicrosecondsWithinTheSameSecond) {
    const PreciseDate early(kSecond, 10), late(kSecond, 500);
    EXPECT_LT(early.Compare(late), 0);
    EXPECT_GT(late.Compare(early), 0);
    EXPECT_EQ(late.Compare(PreciseDate(late)), 0);
    // A plain date-time of the same second has no microseconds to compare.
    EXPECT_EQ(late.Compare(kSecond), 0);
    // Whole seconds decide first: second 8 with 0 microseconds is later than second 7 with 500.
    DateTime nextSecond = kSecond;
    nextSecond.SetSecond(8);
    EXPECT_LT(late.Compare(PreciseDate(nextSecond, 0)), 0);
    // Copying a plain date-time gives 0 microseconds, copying a precise one keeps them.
    EXPECT_EQ(PreciseDate(kSecond).MicroSeconds(), 0);
    // The cast leaves only the base type visible to the compiler, so the 500 survives only if the
    // copy looks at what the object really is.
    EXPECT_EQ(PreciseDate(static_cast<const DateTime&>(late)).MicroSeconds(), 500);
}

TEST(PreciseDateTest, ClearTimeClearsMicrosecondsToo) {
    PreciseDate d(kSecond, 123456);
    d.ClearTime();
    EXPECT_TRUE(d.IsClearedTime());
    EXPECT_EQ(d.SQLDateTimePrecise(), "2024-05-01 00:00:00.000");
    // One microsecond past midnight is enough for the time to count as not cleared.
    EXPECT_FALSE(PreciseDate(d, 1).IsClearedTime());
}

TEST(PreciseDateTest, NowIsTheClockReadingInTheLocalTimeZone) {
    timeval before{}, after{};
    ::gettimeofday(&before, nullptr);
    const PreciseDate now = Helpers::Now();
    ::gettimeofday(&after, nullptr);
    // Moves the count from the 1904 epoch to the Unix one, so that it can be compared with
    // gettimeofday. Both bounds are whole seconds, so a fraction in this value could break the
    // upper check.
    const double utc = now.UtcSeconds1904() - DateTime::kUnixEpoch1904;
    EXPECT_GE(utc, static_cast<double>(before.tv_sec));
    EXPECT_LE(utc, static_cast<double>(after.tv_sec));
    EXPECT_EQ(now.GMTOffset(), DateTime::LocalOffset(static_cast<std::int64_t>(utc)));
    EXPECT_GE(now.MicroSeconds(), 0);
    EXPECT_LE(now.MicroSeconds(), 999999);
    EXPECT_LE(now.Compare(Helpers::Now()), 0);
}

}  // namespace
}  // namespace verbarium

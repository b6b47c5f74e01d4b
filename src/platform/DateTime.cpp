/*
 * Holds an instant as seconds on a 1904-based scale together with an offset from UTC in hours, and
 * converts it to and from calendar fields. The getters and text forms all go through fields(),
 * which splits the local time into date and time of day; the setters change one field and rebuild
 * the instant through setFields(). Comparison works on the stored UTC seconds alone, so the offset
 * plays no part in it.
 */
#include "platform/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace verbarium {

namespace {

namespace chr = std::chrono;

// The calendar of std::chrono covers the years -32767 to 32767; instants beyond it show as the
// first or last second it has (a double holds far more, and a cast beyond int64 would be
// undefined).
constexpr double kFirstSecond =
    86400.0 * chr::sys_days(chr::year::min() / chr::January / 1).time_since_epoch().count();
// The day count gives midnight of the last day; 86399 more seconds reach its 23:59:59.
constexpr double kLastSecond =
    86400.0 * chr::sys_days(chr::year::max() / chr::December / 31).time_since_epoch().count() +
    86399.0;

}  // namespace

double DateTime::LocalOffset(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // An instant the system cannot convert is treated as UTC.
    if (localtime_r(&t, &tm) == nullptr) {
        return 0;
    }
    // The offset is the one in force at that instant, daylight saving included; 19800 seconds
    // become 5.5 hours.
    return static_cast<double>(tm.tm_gmtoff) / 3600.0;
}

double DateTime::LocalOffset() {
    return LocalOffset(static_cast<std::int64_t>(std::time(nullptr)));
}

DateTime::DateTime() {
    // The clock is read once, so that the offset belongs to the very instant stored.
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    mOffset = LocalOffset(now);
    mUtcSeconds = static_cast<double>(now) + kUnixEpoch1904;
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, double gmtOffset)
    : mOffset(gmtOffset) {
    setFields({year, month, day, hour, minute, second});
}

DateTime DateTime::FromUtcSeconds1904(double utcSeconds, double gmtOffset) {
    DateTime d(1904, 1, 1, 0, 0, 0, gmtOffset);
    // Replaces the placeholder date directly rather than through the fields, which keeps fractions
    // and values beyond the calendar's range.
    d.mUtcSeconds = utcSeconds;
    return d;
}

DateTime::Fields DateTime::fields() const {
    // Rounds down, not towards zero, so that a fraction before 1970 stays in the second it belongs
    // to.
    const double local = std::floor(TotalSeconds() - kUnixEpoch1904);
    // NaN is caught first because clamp would let it through to the cast; it shows as the start of
    // 1970.
    const auto secs = static_cast<std::int64_t>(
        std::isnan(local) ? 0.0 : std::clamp(local, kFirstSecond, kLastSecond));
    std::int64_t days = secs / 86400;
    std::int64_t rem = secs % 86400;
    // Division truncates towards zero, so times before 1970 leave a negative remainder: -1 gives
    // day 0 and -1, corrected to day -1 and 86399, which is 1969-12-31 23:59:59.
    if (rem < 0) {
        rem += 86400;
        days -= 1;
    }
    const chr::year_month_day ymd{chr::sys_days{chr::days{days}}};
    Fields f{};
    f.year = static_cast<int>(ymd.year());
    f.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    f.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    f.hour = static_cast<int>(rem / 3600);
    f.minute = static_cast<int>((rem % 3600) / 60);
    f.second = static_cast<int>(rem % 60);
    return f;
}

void DateTime::setFields(const Fields& f) {
    // Fields hold whole seconds only; the fraction is saved here and added back, so that setting
    // the hour does not lose it.
    const double frac = TotalSeconds() - std::floor(TotalSeconds());
    // Months and days past their ends carry over (the 30th of February is the 1st or 2nd of March).
    const chr::year_month ym =
        chr::year{static_cast<int>(f.year)} / chr::January + chr::months{f.month - 1};
    const std::int64_t days =
        (chr::sys_days{ym / 1} + chr::days{f.day - 1}).time_since_epoch().count();
    // Times of day carry over as well, being plain sums: hour 24 is midnight of the next day.
    const double local =
        static_cast<double>(days * 86400 + f.hour * 3600 + f.minute * 60 + f.second);
    // For an infinite time the fraction is NaN, which would spoil the new value.
    SetTotalSeconds(local + kUnixEpoch1904 + (std::isfinite(frac) ? frac : 0));
}

int DateTime::Year() const {
    return static_cast<int>(fields().year);
}
int DateTime::Month() const {
    return fields().month;
}
int DateTime::Day() const {
    return fields().day;
}
int DateTime::Hour() const {
    return fields().hour;
}
int DateTime::Minute() const {
    return fields().minute;
}
int DateTime::Second() const {
    return fields().second;
}

void DateTime::SetHour(int hour) {
    Fields f = fields();
    f.hour = hour;
    setFields(f);
}
void DateTime::SetMinute(int minute) {
    Fields f = fields();
    f.minute = minute;
    setFields(f);
}
void DateTime::SetSecond(int second) {
    Fields f = fields();
    f.second = second;
    setFields(f);
}

std::string DateTime::SQLDateTime() const {
    const Fields f = fields();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d:%02d",
                  static_cast<long long>(f.year), f.month, f.day, f.hour, f.minute, f.second);
    return buf;
}

std::string DateTime::IsoUtc() const {
    // Works on a copy with a zero offset, so that fields() yields UTC and this object keeps its
    // own offset.
    DateTime utc = *this;
    utc.mOffset = 0;
    const Fields f = utc.fields();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                  static_cast<long long>(f.year), f.month, f.day, f.hour, f.minute, f.second);
    return buf;
}

bool DateTime::ValidFields(std::int64_t year, int month, int day, int hour, int minute,
                           int second) {
    // The year is compared at 64 bits, before the cast to int could bring a huge one back into
    // range.
    if (year < static_cast<int>(chr::year::min()) || year > static_cast<int>(chr::year::max()) ||
        month < 1 || day < 1) {
        return false;
    }
    const chr::year_month_day ymd{chr::year{static_cast<int>(year)},
                                  chr::month{static_cast<unsigned>(month)},
                                  chr::day{static_cast<unsigned>(day)}};
    // Checks the day against the month's length, leap years included: 29 February passes for 2024,
    // not for 2023. Nothing carries over here, unlike in setFields.
    return ymd.ok() && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
           second <= 59;
}

int DateTime::Compare(const DateTime& other) const {
    // Fractions are dropped, so two times within the same second compare as equal.
    const double a = std::floor(mUtcSeconds);
    const double b = std::floor(other.mUtcSeconds);
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace verbarium

#include "platform/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace verbarium {

namespace {

// Days since 1970-01-01 for a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

}  // namespace

double DateTime::LocalOffset(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        return 0;
    }
    return static_cast<double>(tm.tm_gmtoff) / 3600.0;
}

double DateTime::LocalOffset() {
    return LocalOffset(static_cast<std::int64_t>(std::time(nullptr)));
}

DateTime::DateTime() {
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
    d.mUtcSeconds = utcSeconds;
    return d;
}

DateTime::Fields DateTime::fields() const {
    const double local = std::floor(TotalSeconds() - kUnixEpoch1904);
    const std::int64_t secs = static_cast<std::int64_t>(local);
    std::int64_t days = secs / 86400;
    std::int64_t rem = secs % 86400;
    if (rem < 0) {
        rem += 86400;
        days -= 1;
    }
    Fields f{};
    unsigned m, d;
    civilFromDays(days, f.year, m, d);
    f.month = static_cast<int>(m);
    f.day = static_cast<int>(d);
    f.hour = static_cast<int>(rem / 3600);
    f.minute = static_cast<int>((rem % 3600) / 60);
    f.second = static_cast<int>(rem % 60);
    return f;
}

void DateTime::setFields(const Fields& f) {
    const double frac = TotalSeconds() - std::floor(TotalSeconds());
    const std::int64_t days =
        daysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day));
    const double local =
        static_cast<double>(days * 86400 + f.hour * 3600 + f.minute * 60 + f.second);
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
    DateTime utc = *this;
    utc.mOffset = 0;
    const Fields f = utc.fields();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                  static_cast<long long>(f.year), f.month, f.day, f.hour, f.minute, f.second);
    return buf;
}

int DateTime::Compare(const DateTime& other) const {
    const double a = std::floor(mUtcSeconds);
    const double b = std::floor(other.mUtcSeconds);
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace verbarium

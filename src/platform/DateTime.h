#pragma once

#include <cstdint>
#include <string>

namespace verbarium {

// The framework's date-time: one instant, shown in a time zone given by its offset from UTC in
// hours. TotalSeconds counts seconds since 1904-01-01 00:00:00 in the shown time zone, so changing
// the offset keeps the instant and changes the fields and TotalSeconds.
class DateTime {
  public:
    // Now, shown in the local time zone.
    DateTime();
    // The given local fields, shown with the given offset (hours east of UTC).
    DateTime(int year, int month, int day, int hour, int minute, int second, double gmtOffset);
    virtual ~DateTime() = default;

    static DateTime FromUtcSeconds1904(double utcSeconds, double gmtOffset);
    // The local time zone's offset in hours at the given instant (now when not given).
    static double LocalOffset(std::int64_t unixSeconds);
    static double LocalOffset();

    double TotalSeconds() const { return mUtcSeconds + mOffset * 3600.0; }
    void SetTotalSeconds(double seconds) { mUtcSeconds = seconds - mOffset * 3600.0; }
    double UtcSeconds1904() const { return mUtcSeconds; }
    double GMTOffset() const { return mOffset; }
    void SetGMTOffset(double hours) { mOffset = hours; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    void SetHour(int hour);
    void SetMinute(int minute);
    void SetSecond(int second);

    // "2024-05-01 13:45:07" in the shown time zone.
    std::string SQLDateTime() const;
    // ISO 8601 in UTC, "2024-05-01T11:45:07Z".
    std::string IsoUtc() const;

    // True when the fields name a real day of the calendar (years -32767 to 32767) and a time of
    // day (seconds 0 to 59).
    static bool ValidFields(std::int64_t year, int month, int day, int hour, int minute,
                            int second);

    // By instant, whole seconds.
    int Compare(const DateTime& other) const;

    // Seconds between 1904-01-01 and 1970-01-01.
    static constexpr double kUnixEpoch1904 = 2082844800.0;

  private:
    struct Fields {
        std::int64_t year;
        int month, day, hour, minute, second;
    };
    Fields fields() const;
    void setFields(const Fields& f);

    double mUtcSeconds = 0;
    double mOffset = 0;
};

}  // namespace verbarium

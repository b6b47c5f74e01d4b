#pragma once

#include <cstdint>
#include <string>

#include "platform/DateTime.h"

namespace verbarium {

// A date-time that also keeps the microseconds within its second (0 ... 999,999), for timestamps
// that must order entries written within the same second.
class PreciseDate : public DateTime {
  public:
    // Now, from one reading of the system clock, shown in the local time zone.
    PreciseDate();
    // A copy of date; its microseconds when it is a PreciseDate, else 0.
    explicit PreciseDate(const DateTime& date);
    // The whole seconds of date with the given microseconds; outside 0 ... 999,999 raises
    // OutOfBoundsException.
    PreciseDate(const DateTime& date, std::int64_t microSeconds);

    std::int64_t MicroSeconds() const { return mMicroSeconds; }

    // "2024-05-01 13:45:07.042": the SQL date-time text, a point, then the milliseconds in three
    // digits. The fraction of a millisecond is cut, never rounded, so the text never shows a later
    // instant than the one held.
    std::string SQLDateTimePrecise() const;

    // Time of day 00:00:00.000000, keeping the date.
    void ClearTime();
    bool IsClearedTime() const;

    // By whole seconds first; within the same second, by microseconds when other is a PreciseDate
    // as well. Negative when this is earlier, 0 when equal, positive when later.
    std::int64_t Compare(const DateTime& other) const;

  private:
    std::int64_t mMicroSeconds = 0;
};

}  // namespace verbarium

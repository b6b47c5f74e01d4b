#include "support/PreciseDate.h"

#include <sys/time.h>

#include <cstdio>

#include "platform/Exceptions.h"
#include "support/Helpers.h"

namespace verbarium {

namespace {

// The date-time's total seconds for 1970-01-01 00:00:00, worked out once.
std::int64_t unixSecondsOffset() {
    static const std::int64_t offset = static_cast<std::int64_t>(
        DateTime(1970, 1, 1, 0, 0, 0, DateTime::LocalOffset()).TotalSeconds());
    return offset;
}

}  // namespace

PreciseDate::PreciseDate() {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    const std::int64_t offset = unixSecondsOffset();
    // Total seconds count in the shown time zone: set them with offset 0 so that the clock's UTC
    // reading lands on the right instant, then show it in the local zone again.
    const double localOffset = GMTOffset();
    SetGMTOffset(0);
    SetTotalSeconds(static_cast<double>(static_cast<std::int64_t>(tv.tv_sec) + offset));
    SetGMTOffset(localOffset);
    mMicroSeconds = static_cast<std::int64_t>(tv.tv_usec);
}

PreciseDate::PreciseDate(const DateTime& date) : DateTime(date) {
    if (const auto* precise = dynamic_cast<const PreciseDate*>(&date)) {
        mMicroSeconds = precise->mMicroSeconds;
    }
}

PreciseDate::PreciseDate(const DateTime& date, std::int64_t microSeconds) : DateTime(date) {
    if (microSeconds < 0 || microSeconds > 999999) {
        throw OutOfBoundsException("Microseconds out of range (0 to 999999): " +
                                   std::to_string(microSeconds));
    }
    mMicroSeconds = microSeconds;
}

std::string PreciseDate::SQLDateTimePrecise() const {
    char millis[32];
    std::snprintf(millis, sizeof millis, "%03lld", static_cast<long long>(mMicroSeconds / 1000));
    return SQLDateTime() + "." + millis;
}

void PreciseDate::ClearTime() {
    Helpers::ClearTime(*this);
    mMicroSeconds = 0;
}

bool PreciseDate::IsClearedTime() const {
    return Helpers::IsClearedTime(*this) && mMicroSeconds == 0;
}

std::int64_t PreciseDate::Compare(const DateTime& other) const {
    const int bySeconds = DateTime::Compare(other);
    if (bySeconds != 0)
        return bySeconds;
    if (const auto* precise = dynamic_cast<const PreciseDate*>(&other)) {
        return mMicroSeconds - precise->mMicroSeconds;
    }
    return 0;
}

}  // namespace verbarium

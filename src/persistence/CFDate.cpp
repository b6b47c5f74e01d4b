/*
 * Brings the system clock and DateTime to seconds since 2001 by subtracting the distance between
 * the epochs, then creates the platform date in one constructor. DateValue reads through
 * VariantValue, so both give the same conversion.
 */
#include "persistence/CFDate.h"

#include <chrono>

#include "platform/Exceptions.h"

namespace verbarium::CoreFoundation {

CFAbsoluteTime CFDate::CurrentAbsoluteTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The clock counts from 1970, so a moment before 2001 comes out negative.
    return std::chrono::duration<double>(now).count() - kCFAbsoluteTimeIntervalSince1970;
}

CFDate::CFDate() : CFDate(CurrentAbsoluteTime()) {}

CFDate::CFDate(CFAbsoluteTime absoluteTime)
    : CFType(PlistDate::Create(absoluteTime), true, CFDateGetTypeID()) {}

CFDate::CFDate(const DateTime& date)
    : CFDate(date.UtcSeconds1904() - kCFAbsoluteTimeIntervalSince1904) {}

::verbarium::Value CFDate::VariantValue() const {
    return PlistToValue(mRef);
}

CFAbsoluteTime CFDate::AbsoluteTime() const {
    return mRef == nullptr ? 0 : static_cast<PlistDate*>(mRef)->AbsoluteTime();
}

DateTime CFDate::DateValue() const {
    const ::verbarium::Value v = VariantValue();
    // Tested first so that a null wrapper raises this message.
    if (v.IsNil())
        throw NilObjectException("The date wrapper holds no date.");
    return v.DateValue();
}

}  // namespace verbarium::CoreFoundation

#pragma once

#include "persistence/CFType.h"
#include "platform/DateTime.h"

namespace verbarium::CoreFoundation {

// Wrapper of a platform date: one instant, as seconds since 2001-01-01 00:00:00 UTC.
class CFDate : public CFType, public CFPropertyList {
  public:
    CFDate(CFTypeRef ref, bool owned) : CFType(ref, owned, CFDateGetTypeID()) {}
    // Now.
    CFDate();
    explicit CFDate(CFAbsoluteTime absoluteTime);
    // The same instant as date, whatever time zone it is shown in.
    explicit CFDate(const DateTime& date);

    CFTypeID ClassID() const override { return CFDateGetTypeID(); }
    CFTypeRef Reference() const override { return CFType::Reference(); }
    // A date-time object for the instant, shown in the local time zone; nil for a null wrapper.
    ::verbarium::Value VariantValue() const override;

    // 0 for a null wrapper.
    CFAbsoluteTime AbsoluteTime() const;
    // The instant shown in the local time zone. Raises NilObjectException for a null wrapper.
    DateTime DateValue() const;

    static CFAbsoluteTime CurrentAbsoluteTime();
    static constexpr CFAbsoluteTime AbsoluteTimeIntervalSince1904 =
        kCFAbsoluteTimeIntervalSince1904;
    static constexpr CFAbsoluteTime AbsoluteTimeIntervalSince1970 =
        kCFAbsoluteTimeIntervalSince1970;
};

}  // namespace verbarium::CoreFoundation

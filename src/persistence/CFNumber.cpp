/*
 * Turns dynamic values into platform numbers and reads them back in the form asked for. The kind
 * of the incoming value picks the storage type in numberFrom; the readers test for null and leave
 * the conversion to the platform number. The three special numbers are each created on first use
 * and then shared by all callers.
 */
#include "persistence/CFNumber.h"

#include <limits>

#include "platform/Exceptions.h"

namespace verbarium::CoreFoundation {

namespace {

CFTypeRef numberFrom(const ::verbarium::Value& value) {
    using Kind = ::verbarium::Value::Kind;
    switch (value.GetKind()) {
        case Kind::Double:
            return PlistNumber::Create(kCFNumberFloat64Type, value.DoubleValue());
        case Kind::Single:
            // A single widens to double without loss, and the type given here is what keeps the
            // number a Float32.
            return PlistNumber::Create(kCFNumberFloat32Type, value.DoubleValue());
        case Kind::Int32:
            // Widened explicitly so that the value goes in as a 64-bit integer and not as a
            // double.
            return PlistNumber::Create(kCFNumberSInt32Type, std::int64_t{value.Int32Value()});
        case Kind::Int64:
            return PlistNumber::Create(kCFNumberSInt64Type, value.Int64Value());
        default:
            throw TypeMismatchException();
    }
}

std::shared_ptr<CFNumber> special(double d) {
    return std::make_shared<CFNumber>(PlistNumber::Create(kCFNumberFloat64Type, d), true);
}

}  // namespace

CFNumber::CFNumber(const ::verbarium::Value& value)
    : CFType(numberFrom(value), true, CFNumberGetTypeID()) {}

::verbarium::Value CFNumber::VariantValue() const {
    return PlistToValue(mRef);
}

int CFNumber::Type() const {
    return mRef == nullptr ? 0 : number()->Type();
}

bool CFNumber::IsFloat() const {
    return mRef != nullptr && number()->IsFloat();
}

double CFNumber::DoubleValue() const {
    return mRef == nullptr ? 0 : number()->ToDouble();
}

std::int64_t CFNumber::Int64Value() const {
    return mRef == nullptr ? 0 : number()->ToInt64();
}

std::int64_t CFNumber::IntegerValue() const {
    // Narrower than the return type suggests: a stored 2^40 gives 2147483647 here, while
    // Int64Value gives 1099511627776.
    return mRef == nullptr ? 0 : number()->ToInt32();
}

std::shared_ptr<CFNumber> CFNumber::NaN() {
    static const auto n = special(std::numeric_limits<double>::quiet_NaN());
    return n;
}

std::shared_ptr<CFNumber> CFNumber::NegativeInfinity() {
    static const auto n = special(-std::numeric_limits<double>::infinity());
    return n;
}

std::shared_ptr<CFNumber> CFNumber::PositiveInfinity() {
    static const auto n = special(std::numeric_limits<double>::infinity());
    return n;
}

}  // namespace verbarium::CoreFoundation

/*
 * Creates numbers, converts them and compares them by value. A float kind uses mReal and an
 * integer kind uses mInt, with the other field set to 0, so methods must ask IsFloat before
 * reading either. The Exact calls give nothing when the value would change, while the To calls
 * give the nearest they can. Equality and hashing across kinds both rest on integralValue, which
 * keeps them in agreement.
 */
#include "persistence/PlistObject.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "persistence/PlistInternal.h"
#include "platform/Numbers.h"

// Numbers keep their storage type: integer kinds in 128 bits, float kinds as double (a 32-bit
// kind rounded to float). Comparisons and hashes go by value across the kinds.
namespace verbarium::CoreFoundation {

namespace {

// Both halves count, so integers that differ above bit 63 are not bound to collide. For 0 up to
// the largest unsigned 64-bit value, hi is 0 and the low half alone decides.
CFHashCode hashInt(__int128 i) {
    const auto lo = static_cast<std::uint64_t>(i);
    const auto hi = static_cast<std::uint64_t>(static_cast<unsigned __int128>(i) >> 64);
    return (lo ^ (hi * 0xC2B2AE3D27D4EB4FULL)) * 0x9E3779B97F4A7C15ULL;
}

constexpr __int128 kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr __int128 kInt64Max = std::numeric_limits<std::int64_t>::max();

// The double as an integer when it is one and fits 128 bits.
std::optional<__int128> integralValue(double d) {
    // Infinities and NaN are turned away first.
    if (!std::isfinite(d) || d != std::trunc(d))
        return std::nullopt;
    // Converting a double that does not fit the integer type is undefined, so the size is checked
    // before the cast.
    if (std::fabs(d) >= 0x1p126)
        return std::nullopt;
    return static_cast<__int128>(d);
}

// Written by hand as the digits come out lowest first and go in at the front. Zero returns early,
// since the loop would yield no digits for it.
std::string int128Text(__int128 value) {
    if (value == 0)
        return "0";
    const bool negative = value < 0;
    // Adding 1 before negating avoids overflow at the lowest value, which has no positive
    // counterpart. For -128 this gives 127, then 128 in the unsigned type.
    unsigned __int128 u = negative ? static_cast<unsigned __int128>(-(value + 1)) + 1
                                   : static_cast<unsigned __int128>(value);
    std::string digits;
    while (u != 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
        u /= 10;
    }
    return negative ? "-" + digits : digits;
}
bool isFloatType(CFNumberType type) {
    switch (type) {
        case kCFNumberFloat32Type:
        case kCFNumberFloat64Type:
        case kCFNumberFloatType:
        case kCFNumberDoubleType:
        case kCFNumberCGFloatType:
            return true;
        default:
            return false;
    }
}

bool isFloat32Type(CFNumberType type) {
    return type == kCFNumberFloat32Type || type == kCFNumberFloatType;
}

// The integer as an integer type of that storage size keeps it (C's modular narrowing).
__int128 narrow(CFNumberType type, std::int64_t value) {
    // As SInt8, 300 becomes 300 - 256 = 44. The 64-bit and 128-bit kinds reach the default and
    // keep the value.
    switch (type) {
        case kCFNumberSInt8Type:
        case kCFNumberCharType:
            return static_cast<std::int8_t>(value);
        case kCFNumberSInt16Type:
        case kCFNumberShortType:
            return static_cast<std::int16_t>(value);
        case kCFNumberSInt32Type:
        case kCFNumberIntType:
            return static_cast<std::int32_t>(value);
        default:
            return value;
    }
}

}  // namespace

CFTypeRef PlistNumber::Create(CFNumberType type, std::int64_t value) {
    if (isFloatType(type)) {
        // A 32-bit kind goes through float, so Text and comparisons see the rounded value:
        // 16777217 is kept as 16777216.
        const double d = isFloat32Type(type) ? static_cast<double>(static_cast<float>(value))
                                             : static_cast<double>(value);
        return new PlistNumber(type, 0, d);
    }
    // A type outside the known range is stored as SInt64 and not refused.
    if (type < kCFNumberSInt8Type || type > kCFNumberSInt128Type)
        type = kCFNumberSInt64Type;
    return new PlistNumber(type, narrow(type, value), 0);
}

CFTypeRef PlistNumber::Create(CFNumberType type, double value) {
    if (isFloatType(type)) {
        const double d =
            isFloat32Type(type) ? static_cast<double>(static_cast<float>(value)) : value;
        return new PlistNumber(type, 0, d);
    }
    // Goes through 64 bits and then the integer overload, so 300.0 stored as SInt8 also ends as
    // 44.
    return Create(type, ClampToInt64(value));
}

// Create takes at most 64 bits, so wider integers come in here, without narrowing.
CFTypeRef PlistNumber::CreateSInt128(__int128 value) {
    return new PlistNumber(kCFNumberSInt128Type, value, 0);
}

bool PlistNumber::IsFloat() const {
    return isFloatType(mType);
}

std::optional<std::int32_t> PlistNumber::ExactSInt32() const {
    // A float qualifies if it is whole: 3.0 gives 3, while 3.5 gives nothing.
    std::optional<__int128> i = IsFloat() ? integralValue(mReal) : std::optional<__int128>(mInt);
    if (!i || *i < std::numeric_limits<std::int32_t>::min() ||
        *i > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*i);
}

std::optional<std::int64_t> PlistNumber::ExactSInt64() const {
    std::optional<__int128> i = IsFloat() ? integralValue(mReal) : std::optional<__int128>(mInt);
    if (!i || *i < kInt64Min || *i > kInt64Max)
        return std::nullopt;
    return static_cast<std::int64_t>(*i);
}

std::optional<double> PlistNumber::ExactFloat64() const {
    if (IsFloat())
        return mReal;
    const double d = static_cast<double>(mInt);
    // Converting back shows whether rounding changed the integer: 9007199254740993 becomes
    // 9007199254740992 as a double, so nothing is returned. The size test comes first to keep that
    // cast within range.
    if (std::fabs(d) >= 0x1p126 || static_cast<__int128>(d) != mInt)
        return std::nullopt;
    return d;
}

double PlistNumber::ToDouble() const {
    return IsFloat() ? mReal : static_cast<double>(mInt);
}

std::int64_t PlistNumber::ToInt64() const {
    if (IsFloat())
        return ClampToInt64(mReal);
    if (mInt < kInt64Min)
        return std::numeric_limits<std::int64_t>::min();
    if (mInt > kInt64Max)
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(mInt);
}

// Limits the value instead of wrapping it: 3000000000 gives 2147483647.
std::int32_t PlistNumber::ToInt32() const {
    const std::int64_t v = ToInt64();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

bool PlistNumber::SameValue(const PlistNumber& other) const {
    if (IsFloat() && other.IsFloat()) {
        // NaN counts as equal to NaN, unlike with ==, so a NaN key can be found again in a
        // dictionary.
        if (std::isnan(mReal) && std::isnan(other.mReal))
            return true;
        return mReal == other.mReal;
    }
    if (!IsFloat() && !other.IsFloat())
        return mInt == other.mInt;
    const PlistNumber& f = IsFloat() ? *this : other;
    const PlistNumber& i = IsFloat() ? other : *this;
    // The float is turned into an integer, not the reverse, since a large integer could round to a
    // double it does not equal.
    const std::optional<__int128> whole = integralValue(f.mReal);
    return whole && *whole == i.mInt;
}

CFHashCode PlistNumber::Hash() const {
    if (IsFloat()) {
        // Whole floats hash as integers, so 2 and 2.0 hash alike, as SameValue requires.
        if (const auto whole = integralValue(mReal))
            return hashInt(*whole);
        return detail::hashDouble(mReal);
    }
    return hashInt(mInt);
}

std::string PlistNumber::Text() const {
    if (!IsFloat())
        return int128Text(mInt);
    if (std::isnan(mReal))
        return "nan";
    if (std::isinf(mReal))
        return mReal > 0 ? "+infinity" : "-infinity";
    char buf[64];
    // to_chars gives the shortest digits that read back to the same value. The cast to float
    // matters: 0.1 stored as a 32-bit kind prints as "0.1", not with the extra digits of its
    // double form.
    const auto res = isFloat32Type(mType)
                         ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(mReal))
                         : std::to_chars(buf, buf + sizeof buf, mReal);
    return std::string(buf, res.ptr);
}

}  // namespace verbarium::CoreFoundation

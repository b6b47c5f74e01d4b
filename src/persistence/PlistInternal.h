#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "persistence/PlistObject.h"

// Helpers shared by the source files of the property-list object family (PlistObject.h); not for
// use outside it.
namespace verbarium::CoreFoundation::detail {

// Consistent with CFEqual for numbers and dates, which compare doubles by value.
inline CFHashCode hashDouble(double d) {
    if (std::isnan(d))
        return 0x7ff8000000000000ULL;
    if (d == 0)
        d = 0;  // -0.0 and 0.0 are equal, so they must hash alike
    return std::bit_cast<std::uint64_t>(d) * 0x9E3779B97F4A7C15ULL;
}

inline bool isContainer(CFTypeRef r) {
    const CFTypeID t = CFGetTypeID(r);
    return t == kCFArrayTypeID || t == kCFDictionaryTypeID;
}

}  // namespace verbarium::CoreFoundation::detail

#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace verbarium {

// A double as an integer the way the framework converts it: toward zero, NaN as 0, and values
// beyond the range as its ends (a plain cast of those is undefined).
inline std::int64_t ClampToInt64(double d) {
    if (std::isnan(d))
        return 0;
    if (d >= 0x1p63)
        return std::numeric_limits<std::int64_t>::max();
    if (d < -0x1p63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

}  // namespace verbarium

#pragma once

#include "catalogue/search/SearchOptions.h"

namespace verbarium::fixtures {

// Search options of a mode, in a line of a table of cases.
inline SearchOptions With(SearchOptions::Match mode, bool caseSensitive = false,
                          bool normalised = true) {
    SearchOptions o;
    o.Mode = mode;
    o.CaseSensitive = caseSensitive;
    o.Normalised = normalised;
    return o;
}

}  // namespace verbarium::fixtures

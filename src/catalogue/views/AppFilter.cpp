#include "catalogue/views/AppFilter.h"

#include <fnmatch.h>
#include <algorithm>

namespace verbarium {

bool AppFilter::Matches(const std::string& pattern, std::string_view name) {
    const std::string text(name);
    return ::fnmatch(pattern.c_str(), text.c_str(), FNM_CASEFOLD) == 0;
}

bool AppFilter::Shows(std::string_view app) const {
    const auto matches = [&](const std::string& p) { return Matches(p, app); };
    if (std::any_of(Hidden.begin(), Hidden.end(), matches))
        return false;
    return Shown.empty() || std::any_of(Shown.begin(), Shown.end(), matches);
}

std::size_t AppFilter::Apply(std::vector<Tuple>& rows) const {
    if (Empty())
        return 0;
    return std::erase_if(
        rows, [&](const Tuple& row) { return row.Count() > 4 && !Shows(row[4].StringValue()); });
}

}  // namespace verbarium

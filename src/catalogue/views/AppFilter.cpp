/*
 * Judges application names against glob patterns, with a hidden match settling the answer before
 * the shown patterns are tried. Rows are thinned by erasing them in place, while FoundStrings are
 * rebuilt as a new object that leaves the input untouched; both report how many rows went. The
 * pattern helpers turn typed text into patterns and back.
 */
#include "catalogue/views/AppFilter.h"

#include <fnmatch.h>
#include <algorithm>
#include <memory>

#include "catalogue/model/FoundStrings.h"
#include "platform/Text.h"

namespace verbarium {

bool AppFilter::Matches(const std::string& pattern, std::string_view name) {
    // Copied because fnmatch needs a terminated string, which a view does not promise.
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
    // A row of four elements or fewer has no application to judge and stays.
    return std::erase_if(
        rows, [&](const Tuple& row) { return row.Count() > 4 && !Shows(row[4].StringValue()); });
}

FoundStrings AppFilter::Filtered(const FoundStrings& rows, std::size_t& hidden) const {
    hidden = 0;
    FoundStrings out;
    if (Empty() || rows.Empty()) {
        out = rows;
        return out;
    }
    const std::vector<FoundStrings::Source>& sources = rows.Sources();
    std::vector<char> shown(sources.size());
    for (std::size_t s = 0; s < sources.size(); ++s)
        shown[s] = Shows(sources[s].app.StringRef()) ? 1 : 0;
    out.AddSources(std::make_shared<const std::vector<FoundStrings::Source>>(sources));
    out.Reserve(rows.Count());
    for (const FoundStrings::Ref& r : rows.Refs()) {
        if (shown[r.source] != 0)
            out.Add(r.source, r.entry);
        else
            ++hidden;
    }
    if (rows.Stopped())
        out.MarkStopped();
    return out;
}

std::vector<std::string> AppFilter::Split(std::string_view text) {
    std::vector<std::string> patterns;
    std::size_t start = 0;
    // With "a,,b" the parts are "a", an empty one that is dropped, and "b"; end is then 4, so
    // start becomes 5, past the size, and the loop stops.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(",\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string part = Text::Trim(text.substr(start, end - start));
        if (!part.empty())
            patterns.push_back(std::move(part));
        start = end + 1;
    }
    return patterns;
}

std::string AppFilter::Joined(const std::vector<std::string>& patterns) {
    std::string line;
    for (const std::string& p : patterns)
        line += (line.empty() ? "" : ", ") + p;
    return line;
}

std::string AppFilter::Literal(std::string_view name) {
    std::string pattern;
    for (const char c : name) {
        // The name "a*b" becomes "a\*b", which fnmatch reads as a plain star.
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

}  // namespace verbarium

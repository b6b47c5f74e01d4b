/*
 * Finds a term's matches in the form of the text that the search compares and carries them back to
 * bytes of the text as written. The text is normalised and then case-folded, as the matcher asks,
 * and each step records which stretch of its input produced each piece of its output. The
 * matcher's mode then decides the matches in the final form, and their ends are traced through the
 * records in reverse order. Matches that land on the same original bytes are merged into one span.
 */
#include "catalogue/search/MatchRanges.h"

#include <utf8proc.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/SearchText.h"
#include "platform/Text.h"

namespace verbarium {

namespace {

using SearchText::Origin;

// text case-folded as Text::Fold folds it, one grapheme cluster at a time (folding and composing
// never reach across clusters), with the cluster each piece of the result came from.
std::string foldTraced(std::string_view text, std::vector<Origin>& origins) {
    std::string out;
    out.reserve(text.size());
    origins.clear();
    utf8proc_int32_t state = 0;
    char32_t previous = 0;
    std::size_t clusterStart = 0;
    auto flush = [&](std::size_t end) {
        if (end == clusterStart)
            return;
        const std::string_view cluster = text.substr(clusterStart, end - clusterStart);
        // Recorded before the append, while out.size() is still the offset where this cluster's
        // folded bytes will begin.
        origins.push_back({out.size(), clusterStart, end});
        Text::FoldAppend(out, cluster);
        clusterStart = end;
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t c = Text::DecodeAt(text, i);
        // A break between previous and c ends the cluster just before c. The state carries over
        // from call to call because some breaks depend on more than the two characters at hand.
        if (at > 0 && utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                                       static_cast<utf8proc_int32_t>(c), &state))
            flush(at);
        previous = c;
    }
    // No break follows the last cluster, so it is closed here; for an empty text this adds
    // nothing.
    flush(text.size());
    return out;
}

// The bytes of the original that the bytes [start, end) of a changed text came from.
std::pair<std::size_t, std::size_t> traceBack(const std::vector<Origin>& origins, std::size_t start,
                                              std::size_t end) {
    // The origins must not be empty, and start must be below end. The last byte, end - 1, is
    // looked up because end itself may already belong to the next piece.
    auto pieceOf = [&](std::size_t at) {
        // The piece holding an offset is the last one that begins at or before it. In "Straße",
        // folded to "strasse", offset 5 is the second "s" of the piece with Out 4, which leads
        // back to bytes 4 to 6, the whole "ß".
        auto it =
            std::upper_bound(origins.begin(), origins.end(), at,
                             [](std::size_t value, const Origin& o) { return value < o.Out; });
        return it == origins.begin() ? origins.begin() : std::prev(it);
    };
    return {pieceOf(start)->In, pieceOf(end - 1)->InEnd};
}

// The matches of matcher in the prepared text, as byte ranges of it, in order.
std::vector<std::pair<std::size_t, std::size_t>> matchesIn(const TermMatcher& matcher,
                                                           std::string_view text) {
    using Match = SearchOptions::Match;
    std::vector<std::pair<std::size_t, std::size_t>> found;
    const std::string& needle = matcher.Needle();
    switch (matcher.Options().Mode) {
        case Match::Contains:
            // An empty term would be found at the same place forever, since the search resumes
            // needle.size() bytes on.
            if (needle.empty())
                break;
            for (std::size_t at = text.find(needle); at != std::string_view::npos;
                 at = text.find(needle, at + needle.size()))
                found.emplace_back(at, at + needle.size());
            break;
        case Match::WholeWord: {
            if (needle.empty())
                break;
            // A term that itself begins or ends with punctuation has its boundary there already.
            const bool checkStart = SearchText::IsWordCharacter(SearchText::At(needle, 0));
            const bool checkEnd =
                SearchText::IsWordCharacter(SearchText::Before(needle, needle.size()));
            for (std::size_t at = text.find(needle); at != std::string_view::npos;) {
                const std::size_t end = at + needle.size();
                // For ".exe" in "setup.exe" the start is not tested, so the "p" before it does not
                // rule the match out.
                if ((!checkStart || !SearchText::IsWordCharacter(SearchText::Before(text, at))) &&
                    (!checkEnd || !SearchText::IsWordCharacter(SearchText::At(text, end)))) {
                    found.emplace_back(at, end);
                    at = text.find(needle, end);
                } else {
                    // A rejected place may overlap a good one, so the search moves on by one byte
                    // only: "a a" in "xa a a" fails at 1 and is tried again at 3.
                    at = text.find(needle, at + 1);
                }
            }
            break;
        }
        case Match::StartsWith:
            if (!needle.empty() && text.starts_with(needle))
                found.emplace_back(0, needle.size());
            break;
        case Match::Exact:
            if (!text.empty() && text == needle)
                found.emplace_back(0, text.size());
            break;
        case Match::Regex:
            for (std::size_t from = 0; from <= text.size();) {
                const auto match = matcher.FindRegex(text, from);
                if (!match)
                    break;
                if (match->second > match->first) {
                    found.push_back(*match);
                    from = match->second;
                } else {
                    // An empty match marks nothing; the search goes on from the next character.
                    if (match->first >= text.size())
                        break;
                    // Stepping over a whole character keeps from on a UTF-8 boundary: "x*" on "éx"
                    // matches empty at 0, goes on from 2 and then finds [2, 3).
                    std::size_t next = match->first;
                    Text::DecodeAt(text, next);
                    from = next;
                }
            }
            break;
    }
    return found;
}

}  // namespace

std::vector<TextSpan> MatchRanges(const TermMatcher& matcher, std::string_view text) {
    std::vector<Origin> normalised;
    std::vector<Origin> folded;
    std::string normalText;
    // A view of the form last made, so normalText and foldText have to live until the matching is
    // done.
    std::string_view compared = text;
    if (matcher.Normalises()) {
        normalText = SearchText::Normalise(text, normalised);
        compared = normalText;
    }
    std::string foldText;
    if (matcher.Folds()) {
        foldText = foldTraced(compared, folded);
        compared = foldText;
    }
    std::vector<TextSpan> spans;
    for (auto [start, end] : matchesIn(matcher, compared)) {
        // Folding was applied last, so it is undone first: its origins give offsets in the
        // normalised text, which the normalising origins then turn into offsets in text.
        if (matcher.Folds())
            std::tie(start, end) = traceBack(folded, start, end);
        if (matcher.Normalises()) {
            if (normalised.empty())
                continue;
            std::tie(start, end) = traceBack(normalised, start, end);
        }
        if (end <= start)
            continue;
        // Two matches inside one character ("." and "." of "…") mark it once.
        if (!spans.empty() && start < spans.back().Start + spans.back().Length) {
            TextSpan& last = spans.back();
            // The later match can reach further: "ss" in "sßs" gives [0, 3) and [1, 4), merged
            // into one span of 4 bytes. Matches that merely touch stay separate spans.
            last.Length = std::max(last.Start + last.Length, end) - last.Start;
            continue;
        }
        spans.push_back({start, end - start});
    }
    return spans;
}

}  // namespace verbarium

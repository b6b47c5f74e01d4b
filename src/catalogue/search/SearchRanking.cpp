/*
 * Scores each search result by how closely its texts hold the term, then turns the scores into a
 * permutation of the results. Each text goes through Of, and the best score per result is gathered
 * in a Key, reading from the index's copy where it can and preparing the stored text where it
 * can't. Relevance, length and application are then packed into one integer, so the final sort
 * compares plain numbers. Rank applies the permutation to the results.
 */
#include "catalogue/search/SearchRanking.h"

#include <algorithm>
#include <numeric>

#include "catalogue/search/SearchIndex.h"
#include "catalogue/search/TermMatcher.h"
#include "platform/SearchText.h"
#include "platform/Text.h"

namespace verbarium::SearchRanking {

namespace {

// The best score seen so far for one result. It starts at None with length 0, and a result that no
// text improves keeps that and sorts last.
struct Key {
    Relevance relevance = Relevance::None;
    std::uint32_t length = 0;

    void take(Relevance r, std::string_view prepared) {
        if (r == Relevance::None)
            return;
        const auto n = static_cast<std::uint32_t>(Text::Length(prepared));
        // A lower enum value is better, so the order of Relevance's enumerators matters here and
        // in the packed sort number. The initial length of 0 is never compared, since a None score
        // has already returned.
        if (r < relevance || (r == relevance && n < length)) {
            relevance = r;
            length = n;
        }
    }
};

}  // namespace

Relevance Of(const TermMatcher& matcher, std::string_view prepared) {
    if (matcher.IsRegex()) {
        const auto first = matcher.FindRegex(prepared, 0);
        if (!first)
            return Relevance::None;
        // Only the first match counts: the pattern a|ab on "ab" matches just "a" and gives Start,
        // not Whole.
        if (first->first == 0 && first->second == prepared.size())
            return Relevance::Whole;
        if (first->first == 0)
            return Relevance::Start;
        return SearchText::BoundedAsWord(prepared, first->first, first->second)
                   ? Relevance::Word
                   : Relevance::Anywhere;
    }
    const std::string_view needle = matcher.Needle();
    if (prepared == needle)
        return Relevance::Whole;
    // Every text starts with an empty needle, so without this test each non-empty text would count
    // as Start.
    if (needle.empty())
        return Relevance::Anywhere;
    if (prepared.starts_with(needle))
        return Relevance::Start;
    // Later occurrences are tried because one may be a whole word where the first is not. Stepping
    // by one byte also finds overlapping ones: "a a" in "ba a a" is found at 1, against the b,
    // then at 3, where it stands alone.
    bool found = false;
    for (std::size_t at = prepared.find(needle); at != std::string_view::npos;
         at = prepared.find(needle, at + 1)) {
        found = true;
        if (SearchText::BoundedAsWord(prepared, at, at + needle.size()))
            return Relevance::Word;
    }
    return found ? Relevance::Anywhere : Relevance::None;
}

std::vector<std::size_t> Order(const FoundStrings& found, const TermMatcher& matcher,
                               const SearchIndex* prepared) {
    using Scope = SearchOptions::Scope;
    const Scope in = matcher.Options().In;
    const bool keys = in == Scope::KeysAndValues || in == Scope::KeysOnly || in == Scope::All;
    const bool values = in == Scope::KeysAndValues || in == Scope::ValuesOnly || in == Scope::All;
    const bool notes = in == Scope::NotesOnly || in == Scope::All;
    std::vector<Key> keyOf(found.Count());
    std::string form;
    // The copy serves when the results name its sources and it holds the form the matcher compares.
    if (prepared &&
        (found.Empty() || !prepared->SharedSources() ||
         &found.Sources() != prepared->SharedSources().get() ||
         prepared->Folds() != matcher.Folds() || prepared->Normalises() != matcher.Normalises()))
        prepared = nullptr;
    // For texts already in the matcher's form; consider below is for stored texts, which must be
    // prepared first.
    auto take = [&](Key& key, std::string_view text) {
        if (text.empty() && !matcher.Needle().empty())
            return;
        key.take(Of(matcher, text), text);
    };
    auto considerKey = [&](Key& key, std::string_view stored, auto&& each) {
        // A gettext key holds its msgctxt before U+0004: each part is a text of its own, as the
        // search takes them.
        const std::size_t eot = stored.find('\x04');
        if (eot == std::string_view::npos) {
            each(key, stored);
        } else {
            each(key, stored.substr(0, eot));
            each(key, stored.substr(eot + 1));
        }
    };
    auto consider = [&](Key& key, std::string_view text) {
        if (text.empty() && !matcher.Needle().empty())
            return;
        // The form TermMatcher::Prepare gives, in one reused buffer, and no copy at all where
        // that form is the text itself.
        if (matcher.Folds() || (matcher.Normalises() && SearchText::NeedsNormalising(text))) {
            // AppendSearchForm adds to the buffer, so the previous text must go first.
            form.clear();
            SearchText::AppendSearchForm(form, text, matcher.Normalises(), matcher.Folds());
            // The view points into form and holds only until the next call clears it; the score
            // keeps just numbers, so nothing outlives it.
            text = form;
        }
        key.take(Of(matcher, text), text);
    };
    for (std::size_t i = 0; i < found.Count(); ++i) {
        Key& key = keyOf[i];
        if (prepared && (keys || values)) {
            // These numbers index the copy's own source list, which is why the copy is used only
            // when found shares that very list.
            const FoundStrings::Ref& ref = found.Refs()[i];
            const auto [preparedKey, preparedValue] =
                prepared->PreparedEntry(ref.source, ref.entry);
            if (keys)
                considerKey(key, preparedKey, take);
            if (values)
                take(key, preparedValue);
        } else {
            if (keys)
                considerKey(key, found.StoredKey(i), consider);
            if (values)
                consider(key, found.Text(i));
        }
        // Notes are prepared here even when the copy serves, as it holds only keys and values.
        if (notes)
            consider(key, found.Note(i));
    }
    // The applications' places in the order of their names, per table searched: compared once
    // per table, not once per comparison of two results.
    const std::vector<FoundStrings::Source>& sources = found.Sources();
    std::vector<std::uint32_t> bySource(sources.size());
    std::iota(bySource.begin(), bySource.end(), 0u);
    auto nameOf = [&](std::uint32_t s) -> std::string_view {
        const Value& app = sources[s].app;
        return app.IsString() ? std::string_view(app.StringRef()) : std::string_view();
    };
    std::vector<std::string> foldedNames(sources.size());
    for (std::uint32_t s = 0; s < sources.size(); ++s)
        foldedNames[s] = Text::Fold(nameOf(s));
    std::stable_sort(bySource.begin(), bySource.end(), [&](std::uint32_t a, std::uint32_t b) {
        return foldedNames[a] < foldedNames[b];
    });
    std::vector<std::uint32_t> appPlace(sources.size());
    // Equal folded names share the first one's place, so their results fall back to the order
    // found. Sources named "b", "a", "a" sort as 1, 2, 0 and get places 2, 0, 0.
    for (std::uint32_t r = 0; r < bySource.size(); ++r) {
        const bool same = r > 0 && foldedNames[bySource[r]] == foldedNames[bySource[r - 1]];
        appPlace[bySource[r]] = same ? appPlace[bySource[r - 1]] : r;
    }
    // One number per result: relevance, length, application; the order found breaks ties.
    const std::vector<FoundStrings::Ref>& refs = found.Refs();
    std::vector<std::pair<std::uint64_t, std::size_t>> sorted(found.Count());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Key& k = keyOf[i];
        // Length has 24 bits, between the application's 32 and the relevance; a longer one would
        // spill into the relevance. Start (1), length 5 and place 2 give 0x0100000500000002.
        const std::uint64_t length = std::min<std::uint64_t>(k.length, 0xFFFFFF);
        sorted[i] = {(std::uint64_t(k.relevance) << 56) | (length << 32) | appPlace[refs[i].source],
                     i};
    }
    // The position is the pair's second member, so no two pairs are equal and an unstable sort
    // still keeps ties in the order found.
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::size_t> order(sorted.size());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        order[i] = sorted[i].second;
    return order;
}

void Rank(FoundStrings& found, const TermMatcher& matcher, const SearchIndex* prepared) {
    found.Reorder(Order(found, matcher, prepared));
}

}  // namespace verbarium::SearchRanking

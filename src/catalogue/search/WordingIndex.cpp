/*
 * Groups the entries of several tables by wording in flat arrays: sorted hashes, the start of each
 * wording's list, and the lists themselves. Entries are numbered in one run across all sources,
 * and mFirstEntry turns such a number back into a source and an entry of it. Build makes the
 * arrays from the texts, while Adopt takes them ready-made after checking their shape. Lookups
 * search the hashes and then read texts through mTextOf, so they answer for the indexed state only
 * while Current holds.
 */
#include "catalogue/search/WordingIndex.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <unordered_map>

#include "catalogue/model/Translations.h"
#include "catalogue/search/SourceWording.h"

namespace verbarium {

namespace {

// FNV-1a, folded to 32 bits.
std::uint32_t hashOf(std::string_view text) {
    // The hashes leave through Parts and come back through Adopt, which checks only their order;
    // after a change to this function, Find would miss wordings in an index stored earlier.
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace

// Needs a source that has a table; Build asks only for entries it has counted, so a source without
// one never gets here.
std::string_view WordingIndex::ValueOf(const Source& source, std::size_t entry) {
    return source.table->perKey->ValueAt(entry);
}

// Numbers the wordings as they are met, then renumbers them by hash and lays out their entries
// with a counting sort. Members change only after the last call of textOf, so an exception from it
// leaves the former index in place.
void WordingIndex::Build(std::vector<Source> sources, TextOf textOf) {
    std::vector<std::shared_ptr<TextTable>> tables;
    std::vector<std::uint64_t> versions;
    std::vector<std::uint32_t> firstEntry;
    std::uint64_t entries = 0;
    for (const Source& s : sources) {
        const std::shared_ptr<TextTable> d = s.table ? s.table->perKey : nullptr;
        // A source without a table takes no numbers: tables of 3, 0 and 2 entries give 0, 3, 3
        // and, with the closing total, 5.
        firstEntry.push_back(static_cast<std::uint32_t>(entries));
        tables.push_back(d);
        versions.push_back(d ? d->Version() : 0);
        entries += d ? d->Count() : 0;
    }
    // The largest value is refused too, because it serves below as the mark for an entry without a
    // wording.
    if (entries >= std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("too many entries for one wording index");
    firstEntry.push_back(static_cast<std::uint32_t>(entries));

    // Each entry's wording by number, in order first met; the texts are held only while building.
    std::unordered_map<std::string, std::uint32_t> numbers;
    std::vector<std::uint32_t> wordingOf;  // per entry; npos for none
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    wordingOf.reserve(entries);
    std::vector<std::uint32_t> hashes;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const TextTable* d = tables[s].get();
        for (std::size_t e = 0; d && e < d->Count(); ++e) {
            std::string wording = SourceWording::Of(textOf(sources[s], e));
            if (wording.empty()) {
                // The mark keeps wordingOf in step with the entry numbers, which are its
                // positions.
                wordingOf.push_back(kNone);
                continue;
            }
            // The next free number is the count of hashes so far; it is used only if the wording
            // is new.
            const auto [it, added] =
                numbers.try_emplace(std::move(wording), static_cast<std::uint32_t>(hashes.size()));
            if (added)
                hashes.push_back(hashOf(it->first));
            wordingOf.push_back(it->second);
        }
    }
    numbers = {};

    // Wordings in order of hash; their entries counted, then placed.
    std::vector<std::uint32_t> order(hashes.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return hashes[a] < hashes[b]; });
    // The inverse of order: hashes 30, 10, 20 give order 1, 2, 0 and rank 2, 0, 1.
    std::vector<std::uint32_t> rank(hashes.size());
    mHashes.assign(hashes.size(), 0);
    for (std::size_t r = 0; r < order.size(); ++r) {
        rank[order[r]] = static_cast<std::uint32_t>(r);
        mHashes[r] = hashes[order[r]];
    }
    // Each count goes one place late, so that the running sum yields starts: counts 2, 1, 3 stand
    // as 0, 2, 1, 3 and become 0, 2, 3, 6.
    mStarts.assign(hashes.size() + 1, 0);
    for (std::uint32_t w : wordingOf) {
        if (w != kNone)
            ++mStarts[rank[w] + 1];
    }
    std::partial_sum(mStarts.begin(), mStarts.end(), mStarts.begin());
    mEntries.assign(mStarts.back(), 0);
    // A separate write position per wording, so that mStarts stays intact. Entries are placed in
    // ascending order, which Entries relies on and Adopt demands.
    std::vector<std::uint32_t> next(mStarts.begin(), mStarts.end() - 1);
    for (std::size_t e = 0; e < wordingOf.size(); ++e) {
        if (wordingOf[e] != kNone)
            mEntries[next[rank[wordingOf[e]]]++] = static_cast<std::uint32_t>(e);
    }
    // assign may keep the capacity of an earlier, larger build.
    mHashes.shrink_to_fit();
    mStarts.shrink_to_fit();
    mEntries.shrink_to_fit();
    mTables = std::move(tables);
    mVersions = std::move(versions);
    mFirstEntry = std::move(firstEntry);
    mTextOf = std::move(textOf);
    // A new vector, not a change to the old one: whoever shares the former sources keeps them as
    // they were.
    mSources = std::make_shared<const std::vector<Source>>(std::move(sources));
}

// Every check comes before the first member is touched, so a refusal leaves the index as it was.
bool WordingIndex::Adopt(std::vector<Source> sources, TextOf textOf, Stored stored) {
    std::vector<std::shared_ptr<TextTable>> tables;
    std::vector<std::uint64_t> versions;
    if (stored.FirstEntry.size() != sources.size() + 1 || stored.FirstEntry.front() != 0)
        return false;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        const std::shared_ptr<TextTable> d = sources[s].table ? sources[s].table->perKey : nullptr;
        const std::uint64_t count = d ? d->Count() : 0;
        // The order is tested first because the subtraction is unsigned and would wrap.
        if (stored.FirstEntry[s + 1] < stored.FirstEntry[s] ||
            stored.FirstEntry[s + 1] - stored.FirstEntry[s] != count)
            return false;
        tables.push_back(d);
        versions.push_back(d ? d->Version() : 0);
    }
    const std::uint32_t entries = stored.FirstEntry.back();
    const std::size_t count = stored.Hashes.size();
    if (stored.Starts.size() != count + 1 || stored.Starts.front() != 0 ||
        stored.Starts.back() != stored.Entries.size() ||
        !std::is_sorted(stored.Hashes.begin(), stored.Hashes.end()))
        return false;
    // An empty list is refused because Wording reads the first entry of its list without asking.
    for (std::size_t w = 0; w < count; ++w) {
        // Every wording has an entry inside the list, and its entries ascend.
        if (stored.Starts[w + 1] <= stored.Starts[w] ||
            stored.Starts[w + 1] > stored.Entries.size())
            return false;
        for (std::uint32_t i = stored.Starts[w]; i < stored.Starts[w + 1]; ++i) {
            if (stored.Entries[i] >= entries ||
                (i > stored.Starts[w] && stored.Entries[i] <= stored.Entries[i - 1]))
                return false;
        }
    }
    mHashes = std::move(stored.Hashes);
    mStarts = std::move(stored.Starts);
    mEntries = std::move(stored.Entries);
    mFirstEntry = std::move(stored.FirstEntry);
    mTables = std::move(tables);
    mVersions = std::move(versions);
    mTextOf = std::move(textOf);
    mSources = std::make_shared<const std::vector<Source>>(std::move(sources));
    return true;
}

// The table is fetched from the source again, so one put in place of another counts as a change,
// as does a new version of the same one.
bool WordingIndex::Current() const {
    if (!mSources)
        return false;
    for (std::size_t s = 0; s < mSources->size(); ++s) {
        const auto& table = (*mSources)[s].table;
        const std::shared_ptr<TextTable> d = table ? table->perKey : nullptr;
        if (d != mTables[s] || (d ? d->Version() : 0) != mVersions[s])
            return false;
    }
    return true;
}

const std::vector<WordingIndex::Source>& WordingIndex::Sources() const {
    // Gives an index not yet built something lasting to refer to.
    static const std::vector<Source> none;
    return mSources ? *mSources : none;
}

// Takes the last source starting at or before entry, which passes over sources without entries:
// with starts 0, 3, 3, 5, entry 3 is entry 0 of source 2.
WordingIndex::Ref WordingIndex::refOf(std::uint32_t entry) const {
    const auto s = static_cast<std::size_t>(
        std::upper_bound(mFirstEntry.begin(), mFirstEntry.end(), entry) - mFirstEntry.begin() - 1);
    return {static_cast<std::uint32_t>(s), entry - mFirstEntry[s]};
}

std::string_view WordingIndex::TextOfEntry(Ref ref) const {
    return mTextOf((*mSources)[ref.source], ref.entry);
}

// Any entry of the list would do, as all share the wording; w must be below Count().
std::string WordingIndex::Wording(std::size_t w) const {
    return SourceWording::Of(TextOfEntry(refOf(mEntries[mStarts[w]])));
}

// Expects the form SourceWording::Of gives: "Open Recent…" is not found here, but is through
// FindText. Different wordings may share a hash, so each candidate's text is compared before its
// number is returned.
std::int64_t WordingIndex::Find(std::string_view wording) const {
    if (wording.empty())
        return -1;
    const std::uint32_t h = hashOf(wording);
    auto at = std::lower_bound(mHashes.begin(), mHashes.end(), h);
    for (; at != mHashes.end() && *at == h; ++at) {
        const auto w = static_cast<std::size_t>(at - mHashes.begin());
        if (Wording(w) == wording)
            return static_cast<std::int64_t>(w);
    }
    return -1;
}

std::int64_t WordingIndex::FindText(std::string_view text) const {
    return Find(SourceWording::Of(text));
}

std::vector<WordingIndex::Ref> WordingIndex::Entries(std::size_t w) const {
    std::vector<Ref> refs;
    refs.reserve(EntryCount(w));
    // The entries are ascending: the source of each is at or after the last one's.
    std::size_t s = 0;
    for (std::uint32_t i = mStarts[w]; i < mStarts[w + 1]; ++i) {
        const std::uint32_t e = mEntries[i];
        // Ends at the closing total at the latest, which is above every entry number; a step may
        // cross several sources without entries.
        while (mFirstEntry[s + 1] <= e)
            ++s;
        refs.push_back({static_cast<std::uint32_t>(s), e - mFirstEntry[s]});
    }
    return refs;
}

// Counts the room reserved by the index's own arrays, not the tables they point to, the sources or
// mTextOf.
std::size_t WordingIndex::MemoryUse() const {
    return (mHashes.capacity() + mStarts.capacity() + mEntries.capacity() +
            mFirstEntry.capacity()) *
               sizeof(std::uint32_t) +
           mVersions.capacity() * sizeof(std::uint64_t) +
           mTables.capacity() * sizeof(std::shared_ptr<TextTable>);
}

}  // namespace verbarium

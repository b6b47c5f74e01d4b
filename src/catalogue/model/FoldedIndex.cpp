/*
 * Finds the entries of a string table whose folded key or value contains a folded text. Prepare
 * packs a column into one buffer with a list of start offsets and stamps it with the table's
 * address and version; Matches checks that stamp, scans the buffer and turns byte positions back
 * into entry numbers. A stale or absent column is replaced by a local one, so a search writes no
 * member.
 */
#include "catalogue/model/FoldedIndex.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/Text.h"

namespace verbarium {

void FoldedIndex::Column::build(const TextTable& entries, bool keys) {
    text.clear();
    starts.clear();
    const std::size_t n = entries.Count();
    starts.reserve(n + 1);
    auto at = [&](std::size_t i) { return keys ? entries.KeyAt(i) : entries.ValueAt(i); };
    // Folding keeps most texts at their length: one allocation for the usual table.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < n; ++i)
        bytes += at(i).size() + 1;
    text.reserve(bytes);
    for (std::size_t i = 0; i < n; ++i) {
        starts.push_back(static_cast<std::uint32_t>(text.size()));
        Text::FoldAppend(text, at(i));
        // The zero byte keeps a needle from matching across two entries, and gives even an empty
        // text one byte, so the offsets strictly increase.
        text.push_back('\0');
    }
    // The closing offset bounds the last entry like the others; an empty table gets just this 0,
    // which still counts as a built copy.
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    text.shrink_to_fit();
    source = &entries;
    version = entries.Version();
}

void FoldedIndex::Column::matches(std::string_view needle, std::vector<std::size_t>& out) const {
    const std::size_t count = starts.empty() ? 0 : starts.size() - 1;
    if (needle.empty()) {
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(i);
        return;
    }
    const char* base = text.data();
    std::size_t pos = 0;
    while (pos < text.size()) {
        const void* hit = memmem(base + pos, text.size() - pos, needle.data(), needle.size());
        if (hit == nullptr)
            break;
        const auto offset = static_cast<std::uint32_t>(static_cast<const char*>(hit) - base);
        // The entry holding the hit; the scan goes on from the next entry.
        const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
        // With entries "open" and "close" the offsets are 0, 5, 11: a hit at byte 6 has 11 as its
        // next start, at position 2, so it belongs to entry 1.
        out.push_back(static_cast<std::size_t>(next - starts.begin()) - 1);
        // Skipping the rest of the entry reports it once however often it holds the needle, and
        // keeps the output ascending.
        pos = *next;
    }
}

void FoldedIndex::Column::matchesIn(const TextTable& entries, bool keys, std::string_view needle,
                                    std::vector<std::size_t>& out) const {
    if (current(entries)) {
        matches(needle, out);
        return;
    }
    Column once;
    once.build(entries, keys);
    once.matches(needle, out);
}

void FoldedIndex::Prepare(const TextTable& entries, bool keys, bool values) {
    if (keys && !mKeys.current(entries))
        mKeys.build(entries, true);
    if (values && !mValues.current(entries))
        mValues.build(entries, false);
}

std::vector<std::size_t> FoldedIndex::Matches(const TextTable& entries,
                                              std::string_view foldedNeedle, bool inKeys,
                                              bool inValues) const {
    std::vector<std::size_t> keys, values;
    if (inKeys)
        mKeys.matchesIn(entries, true, foldedNeedle, keys);
    if (inValues)
        mValues.matchesIn(entries, false, foldedNeedle, values);
    if (!inValues)
        return keys;
    if (!inKeys)
        return values;
    std::vector<std::size_t> both;
    both.reserve(keys.size() + values.size());
    // The merge needs both lists ascending; an entry found in both comes out once: 1, 4 and 4, 6
    // give 1, 4, 6.
    std::set_union(keys.begin(), keys.end(), values.begin(), values.end(),
                   std::back_inserter(both));
    return both;
}

std::size_t FoldedIndex::MemoryUse() const {
    return mKeys.text.capacity() + mValues.text.capacity() +
           (mKeys.starts.capacity() + mValues.starts.capacity()) * sizeof(std::uint32_t);
}

}  // namespace verbarium

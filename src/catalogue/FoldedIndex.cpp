/*
 * Copies a dictionary's keys and values, folded, into two long texts, so that a term search scans
 * those texts instead of the entries. Build fills both columns in step, so a number found in
 * either is the entry's index in the dictionary. Matches scans the columns asked for and merges
 * their hits.
 */
#include "catalogue/FoldedIndex.h"

#include <algorithm>
#include <cstring>

#include "platform/Text.h"

namespace verbarium {

void FoldedIndex::Clear() {
    mKeys = {};
    mValues = {};
    mSource = nullptr;
    mBuilt = false;
}

void FoldedIndex::Build(const Dictionary& entries) {
    Clear();
    const std::size_t n = entries.Count();
    mKeys.starts.reserve(n + 1);
    mValues.starts.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const Value& key = entries.KeyAt(i);
        const Value& value = entries.ValueAt(i);
        mKeys.starts.push_back(static_cast<std::uint32_t>(mKeys.text.size()));
        mKeys.text += Text::Fold(key.IsString() ? key.StringRef() : key.StringValue());
        // The zero byte after each text keeps a hit from running over into the next entry.
        mKeys.text.push_back('\0');
        mValues.starts.push_back(static_cast<std::uint32_t>(mValues.text.size()));
        mValues.text += Text::Fold(value.IsString() ? value.StringRef() : value.StringValue());
        mValues.text.push_back('\0');
    }
    // One more start, the end of the text, tells a hit in the last entry where to go on.
    mKeys.starts.push_back(static_cast<std::uint32_t>(mKeys.text.size()));
    mValues.starts.push_back(static_cast<std::uint32_t>(mValues.text.size()));
    mKeys.text.shrink_to_fit();
    mValues.text.shrink_to_fit();
    mSource = &entries;
    mVersion = entries.Version();
    mBuilt = true;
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
        // The first start beyond the hit belongs to the following entry: with starts 0, 3, 5 a hit
        // at 3 finds the 5 at index 2, so the entry is 1.
        const std::size_t entry = static_cast<std::size_t>(next - starts.begin()) - 1;
        out.push_back(entry);
        // Leaving the rest of the entry unread lists it once however often it holds the needle,
        // and keeps out ascending, as set_union needs.
        pos = *next;
    }
}

std::vector<std::size_t> FoldedIndex::Matches(std::string_view foldedNeedle, bool inKeys,
                                              bool inValues) const {
    std::vector<std::size_t> keys, values;
    if (inKeys)
        mKeys.matches(foldedNeedle, keys);
    if (inValues)
        mValues.matches(foldedNeedle, values);
    // With neither flag set this returns an empty list.
    if (!inValues)
        return keys;
    if (!inKeys)
        return values;
    std::vector<std::size_t> both;
    both.reserve(keys.size() + values.size());
    std::set_union(keys.begin(), keys.end(), values.begin(), values.end(),
                   std::back_inserter(both));
    return both;
}

std::size_t FoldedIndex::MemoryUse() const {
    return mKeys.text.capacity() + mValues.text.capacity() +
           (mKeys.starts.capacity() + mValues.starts.capacity()) * sizeof(std::uint32_t);
}

}  // namespace verbarium

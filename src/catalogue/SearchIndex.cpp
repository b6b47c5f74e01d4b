#include "catalogue/SearchIndex.h"

#include <algorithm>
#include <cstring>

#include "catalogue/Translations.h"
#include "platform/Text.h"

namespace verbarium {

std::vector<SearchIndex::Made> SearchIndex::describe(const std::vector<Source>& sources) {
    std::vector<Made> made;
    made.reserve(sources.size());
    std::size_t entries = 0;
    for (const Source& s : sources) {
        const std::shared_ptr<Dictionary>& d = s.table->perKey;
        made.push_back({s.table, d, d ? d->Version() : 0, entries});
        entries += d ? d->Count() : 0;
    }
    return made;
}

void SearchIndex::build(const std::vector<Source>& sources, std::vector<Made> made) {
    mText.clear();
    mStarts.clear();
    std::size_t bytes = 0;
    for (const Source& s : sources) {
        if (const Dictionary* d = s.table->perKey.get()) {
            for (std::size_t i = 0; i < d->Count(); ++i)
                bytes += d->KeyAt(i).StringRef().size() + d->ValueAt(i).StringRef().size() + 2;
        }
    }
    // Folding keeps most texts at their length; the reserve is a first guess, not a limit.
    mText.reserve(bytes);
    for (const Source& s : sources) {
        const Dictionary* d = s.table->perKey.get();
        if (!d)
            continue;
        for (std::size_t i = 0; i < d->Count(); ++i) {
            mStarts.push_back(mText.size());
            const Value& k = d->KeyAt(i);
            const Value& v = d->ValueAt(i);
            Text::FoldAppend(mText, k.IsString() ? k.StringRef() : k.StringValue());
            mText.push_back('\0');
            Text::FoldAppend(mText, v.IsString() ? v.StringRef() : v.StringValue());
            mText.push_back('\0');
        }
    }
    mStarts.push_back(mText.size());
    mText.shrink_to_fit();
    mStarts.shrink_to_fit();
    mMade = std::move(made);
}

void SearchIndex::Prepare(const std::vector<Source>& sources) {
    std::vector<Made> made = describe(sources);
    if (mStarts.empty() || made != mMade)
        build(sources, std::move(made));
}

void SearchIndex::Find(const std::vector<Source>& sources, std::string_view needle,
                       std::vector<Tuple>& results) {
    Prepare(sources);

    const std::size_t count = mStarts.size() - 1;
    std::size_t table = 0;
    auto add = [&](std::size_t entry) {
        // The tables are in text order, so the one holding this entry is at or after the last.
        while (table + 1 < mMade.size() && mMade[table + 1].firstEntry <= entry)
            ++table;
        const Source& s = sources[table];
        const Dictionary& d = *s.table->perKey;
        const std::size_t k = entry - mMade[table].firstEntry;
        std::vector<Value> row;
        row.reserve(4);
        row.push_back(s.code);
        row.push_back(s.context);
        row.push_back(d.KeyAt(k));
        row.push_back(d.ValueAt(k).StringValue());
        results.emplace_back(std::move(row));
    };
    if (needle.empty()) {
        for (std::size_t e = 0; e < count; ++e)
            add(e);
        return;
    }
    const char* base = mText.data();
    std::size_t pos = 0;
    while (pos < mText.size()) {
        const void* hit = memmem(base + pos, mText.size() - pos, needle.data(), needle.size());
        if (hit == nullptr)
            break;
        const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
        // The entry holding the hit; the scan goes on from the next entry.
        const auto next = std::upper_bound(mStarts.begin(), mStarts.end(), offset);
        add(static_cast<std::size_t>(next - mStarts.begin()) - 1);
        pos = *next;
    }
}

std::size_t SearchIndex::MemoryUse() const {
    return mText.capacity() + mStarts.capacity() * sizeof(std::size_t) +
           mMade.capacity() * sizeof(Made);
}

}  // namespace verbarium

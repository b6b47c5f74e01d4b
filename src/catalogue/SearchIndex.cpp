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

    // Where each matching entry lives first, then the results, made in room reserved for them
    // all: a short term can match tens of thousands of entries.
    struct Hit {
        const Source* source;
        const Dictionary* table;
        std::size_t k;
    };
    std::vector<Hit> hits;
    std::size_t table = 0;
    auto hitAt = [&](std::size_t entry) {
        // The tables are in text order, so the one holding this entry is at or after the last.
        while (table + 1 < mMade.size() && mMade[table + 1].firstEntry <= entry)
            ++table;
        hits.push_back(
            {&sources[table], sources[table].table->perKey.get(), entry - mMade[table].firstEntry});
    };
    const std::size_t count = mStarts.size() - 1;
    if (needle.empty()) {
        hits.reserve(count);
        for (std::size_t e = 0; e < count; ++e)
            hitAt(e);
    } else {
        const char* base = mText.data();
        std::size_t pos = 0;
        auto from = mStarts.begin();
        while (pos < mText.size()) {
            const void* hit = memmem(base + pos, mText.size() - pos, needle.data(), needle.size());
            if (hit == nullptr)
                break;
            const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
            // The entry holding the hit, at or after the last one; the scan goes on from the
            // next entry.
            from = std::upper_bound(from, mStarts.end(), offset);
            hitAt(static_cast<std::size_t>(from - mStarts.begin()) - 1);
            pos = *from;
        }
    }
    // Copying the texts of a match waits on memory (the entries of a large catalogue are spread
    // over hundreds of megabytes); asking for the entries and then their texts a few matches
    // ahead lets those waits overlap.
    constexpr std::size_t kEntryAhead = 32, kTextAhead = 16;
    results.reserve(results.size() + hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        if (i + kEntryAhead < hits.size()) {
            const Hit& h = hits[i + kEntryAhead];
            __builtin_prefetch(&h.table->KeyAt(h.k));
        }
        if (i + kTextAhead < hits.size()) {
            const Hit& h = hits[i + kTextAhead];
            __builtin_prefetch(h.table->KeyAt(h.k).StringRef().data());
            __builtin_prefetch(h.table->ValueAt(h.k).StringRef().data());
        }
        const Hit& h = hits[i];
        results.push_back(Tuple::Of(h.source->code, h.source->context, h.table->KeyAt(h.k),
                                    h.table->ValueAt(h.k).StringValue(), h.source->app,
                                    h.source->table->FileOf(h.k)));
    }
}

std::size_t SearchIndex::MemoryUse() const {
    return mText.capacity() + mStarts.capacity() * sizeof(std::size_t) +
           mMade.capacity() * sizeof(Made);
}

}  // namespace verbarium

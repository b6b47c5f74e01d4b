#include "catalogue/SearchIndex.h"

#include <algorithm>
#include <cstring>

#include "catalogue/TermMatcher.h"
#include "catalogue/Translations.h"
#include "platform/SearchText.h"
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
    auto append = [this](std::string_view text) {
        if (!mNormalise) {
            if (mFold)
                Text::FoldAppend(mText, text);
            else
                mText += text;
            return;
        }
        // Most strings hold nothing to normalise: those are taken as they are.
        std::string normal;
        if (SearchText::NeedsNormalising(text)) {
            normal = SearchText::Normalise(text);
            text = normal;
        }
        if (mFold)
            Text::FoldAppend(mText, text);
        else
            mText += text;
    };
    for (const Source& s : sources) {
        const Dictionary* d = s.table->perKey.get();
        if (!d)
            continue;
        for (std::size_t i = 0; i < d->Count(); ++i) {
            mStarts.push_back(mText.size());
            const Value& k = d->KeyAt(i);
            const Value& v = d->ValueAt(i);
            append(k.IsString() ? k.StringRef() : k.StringValue());
            mText.push_back('\0');
            append(v.IsString() ? v.StringRef() : v.StringValue());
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

void SearchIndex::Find(const std::vector<Source>& sources, const TermMatcher& matcher,
                       std::vector<Tuple>& results) {
    Prepare(sources);
    const std::string_view needle = matcher.Needle();
    const SearchOptions& options = matcher.Options();
    const bool plainContains = options.Mode == SearchOptions::Match::Contains &&
                               options.In == SearchOptions::Scope::KeysAndValues;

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
    // An entry's key runs from its start to the first zero byte, its value from there to the zero
    // byte before the next entry.
    auto keyEnd = [&](std::size_t e) { return mText.find('\0', mStarts[e]); };
    auto accepts = [&](std::size_t e) {
        const std::size_t k = keyEnd(e);
        const std::string_view key(mText.data() + mStarts[e], k - mStarts[e]);
        const std::string_view value(mText.data() + k + 1, mStarts[e + 1] - k - 2);
        return (options.In != SearchOptions::Scope::ValuesOnly && matcher.Matches(key)) ||
               (options.In != SearchOptions::Scope::KeysOnly && matcher.Matches(value));
    };
    if (needle.empty() && plainContains) {
        hits.reserve(count);
        for (std::size_t e = 0; e < count; ++e)
            hitAt(e);
    } else if (needle.empty() || matcher.IsRegex()) {
        // Nothing to look for first: each entry is tested on its own.
        for (std::size_t e = 0; e < count; ++e) {
            if (accepts(e))
                hitAt(e);
        }
    } else {
        // Every entry holding the term somewhere is a candidate; for plain "contains" that is the
        // answer, for the other modes the matcher has the last word.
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
            const auto e = static_cast<std::size_t>(from - mStarts.begin()) - 1;
            if (plainContains || accepts(e))
                hitAt(e);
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

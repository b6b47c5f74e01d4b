#include "catalogue/search/SearchIndex.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "catalogue/model/Translations.h"
#include "catalogue/search/TermMatcher.h"
#include "catalogue/search/Varint.h"
#include "platform/SearchText.h"
#include "platform/Text.h"

namespace verbarium {

std::vector<SearchIndex::Made> SearchIndex::describe(const std::vector<Source>& sources) {
    std::vector<Made> made;
    made.reserve(sources.size());
    std::size_t entries = 0;
    for (const Source& s : sources) {
        const std::shared_ptr<TextTable>& d = s.table->perKey;
        made.push_back({s.table, d, d ? d->Version() : 0, entries});
        entries += d ? d->Count() : 0;
    }
    return made;
}

void SearchIndex::build(const std::vector<Source>& sources, std::vector<Made> made) {
    mText.clear();
    mStarts.clear();
    mSequences = nullptr;
    std::size_t bytes = 0;
    for (const Source& s : sources) {
        if (const TextTable* d = s.table->perKey.get())
            bytes += d->TextBytes() + 2 * d->Count();
    }
    // Folding keeps most texts at their length; the reserve is a first guess, not a limit.
    mText.reserve(bytes);
    // Most strings hold nothing to normalise: those are taken as they are.
    auto append = [this](std::string_view text) {
        SearchText::AppendSearchForm(mText, text, mNormalise, mFold);
    };
    for (const Source& s : sources) {
        const TextTable* d = s.table->perKey.get();
        if (!d)
            continue;
        for (std::size_t i = 0; i < d->Count(); ++i) {
            mStarts.push_back(mText.size());
            append(d->KeyAt(i));
            mText.push_back('\0');
            append(d->ValueAt(i));
            mText.push_back('\0');
        }
    }
    mStarts.push_back(mText.size());
    mText.shrink_to_fit();
    mStarts.shrink_to_fit();
    mMade = std::move(made);
}

namespace {

// The bucket of the two- or three-byte sequence at p (n bytes).
inline std::uint32_t bucketOf(const unsigned char* p, unsigned n, unsigned bits) {
    std::uint64_t id = std::uint64_t{p[0]} | std::uint64_t{p[1]} << 8 | std::uint64_t{n} << 24;
    if (n == 3)
        id |= std::uint64_t{p[2]} << 16;
    return static_cast<std::uint32_t>((id * 0x9E3779B97F4A7C15ULL) >> (64 - bits));
}

// Calls visit(bucket) for every two- and three-byte sequence of text that holds no zero byte (a
// needle never does).
template <class Visit>
void forEachSequence(std::string_view text, unsigned bits, Visit&& visit) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (p[i] == 0 || p[i + 1] == 0)
            continue;
        visit(bucketOf(p + i, 2, bits));
        if (i + 2 < n && p[i + 2] != 0)
            visit(bucketOf(p + i, 3, bits));
    }
}

}  // namespace

void SearchIndex::IndexSequences() {
    if (mSequences || mStarts.size() < 2)
        return;
    const std::size_t count = mStarts.size() - 1;
    // Entry numbers are kept in 32 bits.
    if (count >= std::numeric_limits<std::uint32_t>::max())
        return;
    auto made = std::make_shared<Sequences>();
    // About one bucket for every sixteen bytes of text, between 2^10 and 2^20.
    unsigned bits = 10;
    while (bits < 20 && (std::size_t{1} << bits) < mText.size() / 16)
        ++bits;
    made->bits = bits;
    const std::size_t buckets = std::size_t{1} << bits;
    // Calls file(bucket, difference) once for each bucket an entry's sequences fall in, entry
    // by entry: the difference from the entry last filed in that bucket (the entry's number plus
    // one for the first), so that an entry is filed once in a bucket however often it holds its
    // sequences.
    std::vector<std::uint32_t> last(buckets);
    auto fileEntries = [&](auto&& file) {
        std::fill(last.begin(), last.end(), 0);
        for (std::uint32_t e = 0; e < count; ++e) {
            const std::string_view text(mText.data() + mStarts[e], mStarts[e + 1] - mStarts[e]);
            forEachSequence(text, bits, [&](std::uint32_t b) {
                if (last[b] == e + 1)
                    return;
                file(b, e + 1 - last[b]);
                last[b] = e + 1;
            });
        }
    };
    // The lists' lengths first, then the lists, each where its length put it.
    std::vector<std::uint64_t> sizes(buckets, 0);
    fileEntries([&](std::uint32_t b, std::uint32_t d) { sizes[b] += Varint::Length(d); });
    made->offsets.resize(buckets + 1);
    std::uint64_t total = 0;
    for (std::size_t b = 0; b < buckets; ++b) {
        made->offsets[b] = static_cast<std::uint32_t>(total);
        total += sizes[b];
        // Lists of 4 GB and more: the copy is scanned instead.
        if (total >= std::numeric_limits<std::uint32_t>::max())
            return;
    }
    made->offsets[buckets] = static_cast<std::uint32_t>(total);
    made->lists.resize(total);
    std::vector<std::uint64_t>& at = sizes;
    std::copy(made->offsets.begin(), made->offsets.end() - 1, at.begin());
    fileEntries([&](std::uint32_t b, std::uint32_t d) {
        at[b] = static_cast<std::uint64_t>(Varint::Put(made->lists.data() + at[b], d) -
                                           made->lists.data());
    });
    mSequences = std::move(made);
}

bool SearchIndex::candidates(std::string_view needle, std::vector<std::uint32_t>& entries) const {
    if (!mSequences || needle.size() < 2)
        return false;
    const Sequences& q = *mSequences;
    // The two shortest lists, of two buckets (sequences that share a bucket share its list).
    constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t rarest = kNone, next = kNone;
    std::uint32_t shortest = kNone, nextShortest = kNone;
    forEachSequence(needle, q.bits, [&](std::uint32_t b) {
        if (b == rarest || b == next)
            return;
        const std::uint32_t length = q.offsets[b + 1] - q.offsets[b];
        if (length < shortest) {
            next = rarest;
            nextShortest = shortest;
            rarest = b;
            shortest = length;
        } else if (length < nextShortest) {
            next = b;
            nextShortest = length;
        }
    });
    const std::size_t count = mStarts.size() - 1;
    // Each candidate tested costs about what scanning eight entries' bytes does: a list of up to
    // an eighth of the entries (a byte at least each) is taken as it is. A longer one is taken
    // with the entries it shares with the next shortest, unless it holds half of the entries or
    // more (a term as common as "file" holds a fifth of them, and the two lists' common entries
    // are then mostly its matches); then the copy is scanned.
    const bool alone = shortest <= count / 8;
    if (!alone && (next == kNone || shortest > count / 2))
        return false;
    entries.clear();
    entries.reserve(shortest);
    std::uint32_t e = 0;
    const std::uint8_t* p = q.lists.data() + q.offsets[rarest];
    const std::uint8_t* const end = q.lists.data() + q.offsets[rarest + 1];
    while (p < end) {
        e += Varint::Get(p);
        entries.push_back(e - 1);
    }
    if (alone)
        return true;
    // Both lists ascend: one pass over the second keeps the entries of the first it also holds.
    std::size_t kept = 0;
    std::size_t i = 0;
    e = 0;
    p = q.lists.data() + q.offsets[next];
    const std::uint8_t* const nextEnd = q.lists.data() + q.offsets[next + 1];
    while (p < nextEnd && i < entries.size()) {
        e += Varint::Get(p);
        const std::uint32_t other = e - 1;
        while (i < entries.size() && entries[i] < other)
            ++i;
        if (i < entries.size() && entries[i] == other)
            entries[kept++] = entries[i++];
    }
    entries.resize(kept);
    return true;
}

bool SearchIndex::Current() const {
    if (!mSources)
        return false;
    for (const Made& m : mMade) {
        const std::shared_ptr<TextTable>& d = m.table->perKey;
        if (m.entries != d || m.version != (d ? d->Version() : 0))
            return false;
    }
    return true;
}

bool SearchIndex::StandsFor(const std::vector<Source>& sources, std::size_t first) const {
    if (!mSources || first > sources.size() || mSources->size() > sources.size() - first)
        return false;
    // Names compare exactly: a result shows the copy's.
    const auto same = [](const Value& a, const Value& b) {
        return a.IsString() && b.IsString() ? a.StringRef() == b.StringRef() : a == b;
    };
    for (std::size_t i = 0; i < mSources->size(); ++i) {
        const Source& mine = (*mSources)[i];
        const Source& theirs = sources[first + i];
        if (mine.table != theirs.table || !same(mine.code, theirs.code) ||
            !same(mine.context, theirs.context) || !same(mine.app, theirs.app))
            return false;
    }
    return Current();
}

void SearchIndex::Prepare(std::vector<Source> sources) {
    if (mSources && mSources->size() == sources.size() && StandsFor(sources, 0))
        return;
    build(sources, describe(sources));
    mSources = std::make_shared<const std::vector<Source>>(std::move(sources));
}

void SearchIndex::Find(const TermMatcher& matcher, FoundStrings& found,
                       const std::atomic<bool>* stop) const {
    const std::string_view needle = matcher.Needle();
    const SearchOptions& options = matcher.Options();
    const bool plainContains = options.Mode == SearchOptions::Match::Contains &&
                               options.In == SearchOptions::Scope::KeysAndValues;
    if (!mSources)
        return;
    const std::uint32_t firstSource = found.AddSources(mSources);
    // Checked every few thousand entries or matches: a stopped search ends within a fraction of
    // a millisecond of plain scanning, or a few regular-expression tests; so is the time limit.
    constexpr std::size_t kCheckEvery = 4096;
    auto stopped = [&] {
        matcher.CheckTime();
        if (stop == nullptr || !stop->load(std::memory_order_relaxed))
            return false;
        found.MarkStopped();
        return true;
    };

    std::size_t table = 0;
    auto add = [&](std::size_t entry) {
        // The tables are in text order, so the one holding this entry is at or after the last.
        while (table + 1 < mMade.size() && mMade[table + 1].firstEntry <= entry)
            ++table;
        found.Add(firstSource + static_cast<std::uint32_t>(table), entry - mMade[table].firstEntry);
    };
    // Notes are not in the copy (few entries have one): those that match are found first, and
    // merged with the entries whose key or value matches, in entry order.
    const bool inNotes =
        options.In == SearchOptions::Scope::NotesOnly || options.In == SearchOptions::Scope::All;
    std::vector<std::size_t> byNote;
    if (inNotes) {
        std::size_t tested = 0;
        for (const Made& m : mMade) {
            if (!m.entries)
                continue;
            const std::string_view notes = m.entries->NoteText();
            for (const TextTable::NoteRef& r : m.entries->NoteRefs()) {
                if (++tested % 256 == 0 && stopped())
                    return;
                if (matcher.Matches(matcher.Prepare(notes.substr(r.at, r.length))))
                    byNote.push_back(m.firstEntry + r.entry);
            }
        }
        if (options.In == SearchOptions::Scope::NotesOnly) {
            for (std::size_t e : byNote)
                add(e);
            return;
        }
    }
    std::size_t nextByNote = 0;
    auto hitAt = [&](std::size_t entry) {
        for (; nextByNote < byNote.size() && byNote[nextByNote] < entry; ++nextByNote)
            add(byNote[nextByNote]);
        if (nextByNote < byNote.size() && byNote[nextByNote] == entry)
            ++nextByNote;
        add(entry);
    };
    // The entries found by their notes alone after the last found otherwise.
    auto rest = [&] {
        for (; nextByNote < byNote.size(); ++nextByNote)
            add(byNote[nextByNote]);
    };
    const std::size_t count = mStarts.size() - 1;
    // An entry's key runs from its start to the first zero byte, its value from there to the zero
    // byte before the next entry.
    auto keyEnd = [&](std::size_t e) { return mText.find('\0', mStarts[e]); };
    auto accepts = [&](std::size_t e) {
        const std::size_t k = keyEnd(e);
        const std::string_view key(mText.data() + mStarts[e], k - mStarts[e]);
        const std::string_view value(mText.data() + k + 1, mStarts[e + 1] - k - 2);
        // A gettext key holds its msgctxt before U+0004: each is matched as a text of its own,
        // as a row shows them apart.
        auto keyMatches = [&] {
            const std::size_t eot = key.find('\x04');
            return eot == std::string_view::npos ? matcher.Matches(key)
                                                 : matcher.Matches(key.substr(0, eot)) ||
                                                       matcher.Matches(key.substr(eot + 1));
        };
        return (options.In != SearchOptions::Scope::ValuesOnly && keyMatches()) ||
               (options.In != SearchOptions::Scope::KeysOnly && matcher.Matches(value));
    };
    if (needle.empty() || matcher.IsRegex()) {
        // Nothing to look for first: each entry is tested on its own (and every entry holds the
        // empty term).
        const bool all = needle.empty() && plainContains;
        if (all)
            found.Reserve(count);
        // A regular expression may spend its whole step limit on each entry: the clock is read
        // far more often then.
        const std::size_t checkEvery = matcher.IsRegex() ? 16 : kCheckEvery;
        for (std::size_t e = 0; e < count; ++e) {
            if (e % checkEvery == 0 && stopped())
                return;
            if (all || accepts(e))
                hitAt(e);
        }
        rest();
        return;
    }
    // With the sequences indexed: the entries in the list of the term's rarest sequence, each
    // tested for the whole term, then as below.
    std::vector<std::uint32_t> listed;
    if (candidates(needle, listed)) {
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (i % kCheckEvery == kCheckEvery - 1 && stopped())
                return;
            const std::uint32_t e = listed[i];
            const char* begin = mText.data() + mStarts[e];
            if (memmem(begin, mStarts[e + 1] - mStarts[e], needle.data(), needle.size()) &&
                (plainContains || accepts(e)))
                hitAt(e);
        }
        rest();
        return;
    }
    // Every entry holding the term somewhere is a candidate; for plain "contains" that is the
    // answer, for the other modes the matcher has the last word.
    const char* text = mText.data();
    const std::size_t size = mText.size();
    std::size_t pos = 0;
    std::size_t candidates = 0;
    const std::size_t* from = mStarts.data();
    const std::size_t* const end = mStarts.data() + mStarts.size();
    while (pos < size) {
        const void* hit = memmem(text + pos, size - pos, needle.data(), needle.size());
        if (hit == nullptr)
            break;
        if (++candidates % kCheckEvery == 0 && stopped())
            return;
        const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - text);
        // The first entry starting after the hit, at or after the last one: a few steps on when
        // matches are dense, else a binary search of the rest.
        int steps = 0;
        while (from != end && *from <= offset && steps < 8) {
            ++from;
            ++steps;
        }
        if (from != end && *from <= offset)
            from = std::upper_bound(from, end, offset);
        const auto e = static_cast<std::size_t>(from - mStarts.data()) - 1;
        if (plainContains || accepts(e))
            hitAt(e);
        // The scan goes on from the next entry.
        pos = *from;
    }
    rest();
}

std::pair<std::string_view, std::string_view> SearchIndex::PreparedEntry(std::size_t source,
                                                                         std::size_t entry) const {
    const std::size_t e = mMade.at(source).firstEntry + entry;
    const std::size_t begin = mStarts.at(e);
    const std::size_t keyEnd = mText.find('\0', begin);
    const std::string_view key(mText.data() + begin, keyEnd - begin);
    const std::string_view value(mText.data() + keyEnd + 1, mStarts[e + 1] - keyEnd - 2);
    return {key, value};
}

std::size_t SearchIndex::MemoryUse() const {
    std::size_t sequences = 0;
    if (mSequences) {
        sequences =
            mSequences->offsets.capacity() * sizeof(std::uint32_t) + mSequences->lists.capacity();
    }
    return mText.capacity() + mStarts.capacity() * sizeof(std::size_t) +
           mMade.capacity() * sizeof(Made) + sequences;
}

}  // namespace verbarium

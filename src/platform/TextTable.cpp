/*
 * Stores string pairs by appending key and value to one text block and recording their place in a
 * small entry, with a hash index over the keys on top. Add and Set first bring that index up to
 * date, look the key up, then append through store, which also turns a borrowed text into an owned
 * one. After AppendNew, Compact or Adopt the index is gone, and lookups scan the entries until it
 * is rebuilt, either in place by a writer or aside, under a lock, for concurrent readers. Notes
 * live in a separate block that tables can share and that is copied before a table writes to it.
 * Adopt has to come before AdoptNotes, because it discards the notes and the note places are
 * checked against the entries.
 */
#include "platform/TextTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace verbarium {

std::shared_ptr<TextTable> TextTable::FromDictionary(const Dictionary& entries) {
    auto table =
        std::make_shared<TextTable>(entries.ExactKeys() ? KeyCase::Exact : KeyCase::Ignored);
    // Only keys and values that are already strings are counted, so this is a lower estimate;
    // store still grows the text when other kinds add to it.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < entries.Count(); ++i) {
        const Value& k = entries.KeyAt(i);
        const Value& v = entries.ValueAt(i);
        bytes +=
            (k.IsString() ? k.StringRef().size() : 0) + (v.IsString() ? v.StringRef().size() : 0);
    }
    table->Reserve(entries.Count(), bytes);
    // A text value is viewed where it is; only another kind is made into a text first.
    std::string keySpare, valueSpare;
    // The view returned may point into spare and lasts until that spare is used again, which is
    // why key and value each have their own.
    const auto textOf = [](const Value& v, std::string& spare) -> std::string_view {
        if (v.IsString())
            return v.StringRef();
        spare = v.StringValue();
        return spare;
    };
    for (std::size_t i = 0; i < entries.Count(); ++i) {
        // The dictionary's keys are distinct as it compares them, which is how this table does.
        table->mEntries.push_back(table->store(textOf(entries.KeyAt(i), keySpare),
                                               textOf(entries.ValueAt(i), valueSpare)));
        table->mIndex.Add(table->hashOf(table->KeyAt(i)), i);
    }
    return table;
}

// When the source's own index was released, the copy starts without any index and scans until
// lookups are prepared.
TextTable::TextTable(const TextTable& other)
    : mText(other.mText),
      mKeeper(other.mKeeper),
      mBorrowed(other.mBorrowed),
      mEntries(other.mEntries),
      mIndex(other.mIndex),
      mNotes(other.mNotes ? std::make_unique<Notes>() : nullptr),
      mVersion(other.mVersion),
      mExactKeys(other.mExactKeys),
      mIndexReleased(other.mIndexReleased) {
    if (mNotes) {
        // The text is shared, not copied: whichever table writes a note next copies it first.
        mNotes->refs = other.mNotes->refs;
        // Holding the original's own string as keeper raises its use count, so ownNoteText in the
        // original also sees it as shared and copies before appending. That keeps the view taken
        // in the next line valid.
        mNotes->keeper = other.mNotes->own ? other.mNotes->own : other.mNotes->keeper;
        mNotes->text = other.mNotes->text;
    }
}

// Binary search by entry number, which relies on refs staying sorted. With notes on entries 2 and
// 7, asking for 5 lands on 7, whose number differs, so the result is empty.
std::string_view TextTable::NoteAt(std::size_t i) const {
    if (!mNotes)
        return {};
    const auto& refs = mNotes->refs;
    const auto at = std::lower_bound(refs.begin(), refs.end(), i,
                                     [](const NoteRef& r, std::size_t e) { return r.entry < e; });
    if (at == refs.end() || at->entry != i)
        return {};
    return mNotes->text.substr(at->at, at->length);
}

std::string& TextTable::ownNoteText() {
    if (!mNotes)
        mNotes = std::make_unique<Notes>();
    Notes& n = *mNotes;
    // A null own means the text is borrowed or shared through keeper; a count above one means a
    // copy of this table reads it. The new string is made from the view before the old holder is
    // let go.
    if (!n.own || n.own.use_count() > 1) {
        n.own = std::make_shared<std::string>(n.text);
        n.keeper.reset();
        n.text = *n.own;
    }
    return *n.own;
}

void TextTable::SetNote(std::size_t i, std::string_view note) {
    if (i >= mEntries.size())
        throw OutOfBoundsException("A note for an entry the table does not hold");
    // Removing a note from a table that has had none must not allocate a Notes block.
    if (note.empty() && !mNotes)
        return;
    // The note may be a view of this table's own note text, which may move below.
    const std::string copy(note);
    std::string& text = ownNoteText();
    auto& refs = mNotes->refs;
    auto at = std::lower_bound(refs.begin(), refs.end(), i,
                               [](const NoteRef& r, std::size_t e) { return r.entry < e; });
    const bool present = at != refs.end() && at->entry == i;
    if (copy.empty()) {
        if (present)
            refs.erase(at);
        return;
    }
    // Subtracting from the limit avoids a sum that could wrap. Places and lengths are stored in 32
    // bits, so the whole note text has to stay within that range.
    if (copy.size() > std::numeric_limits<std::uint32_t>::max() - text.size())
        throw OutOfBoundsException("A string table cannot hold more than 4 GB of notes");
    const NoteRef ref{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(text.size()),
                      static_cast<std::uint32_t>(copy.size())};
    // A replaced note's text stays unused until the table is dropped.
    text.append(copy);
    // The append may have moved the string's buffer, so the view has to be taken again before
    // anything reads a note.
    mNotes->text = text;
    if (present)
        *at = ref;
    else
        refs.insert(at, ref);
}

bool TextTable::AddFrom(const TextTable& other, std::size_t i) {
    if (!Add(other.KeyAt(i), other.ValueAt(i)))
        return false;
    // Add puts a new entry at the end, so the note belongs to the last position, whatever i was in
    // the other table.
    if (const std::string_view note = other.NoteAt(i); !note.empty())
        SetNote(mEntries.size() - 1, note);
    return true;
}

void TextTable::AdoptNotes(std::shared_ptr<const void> keeper, std::string_view text,
                           std::string_view refBytes, std::size_t count) {
    if (refBytes.size() != count * sizeof(NoteRef) ||
        text.size() >= std::numeric_limits<std::uint32_t>::max())
        throw OutOfBoundsException("The notes do not match their text");
    // The places are copied and checked before mNotes is touched, so a throw leaves the table's
    // present notes as they were.
    std::vector<NoteRef> refs(count);
    if (count > 0)
        std::memcpy(refs.data(), refBytes.data(), refBytes.size());
    for (std::size_t k = 0; k < refs.size(); ++k) {
        const NoteRef& r = refs[k];
        // The sum is made in 64 bits because it could wrap in 32: a place of 4294967295 with
        // length 2 would come out as 1 and pass. Strictly ascending entries are what the binary
        // search in NoteAt and SetNote needs, and they rule out two notes for one entry.
        if (std::uint64_t{r.at} + r.length > text.size() || r.entry >= mEntries.size() ||
            (k > 0 && refs[k - 1].entry >= r.entry))
            throw OutOfBoundsException("A note lies outside its table");
    }
    if (count == 0) {
        mNotes.reset();
        return;
    }
    auto notes = std::make_unique<Notes>();
    notes->refs = std::move(refs);
    if (keeper) {
        notes->keeper = std::move(keeper);
        notes->text = text;
    } else {
        notes->own = std::make_shared<std::string>(text);
        notes->text = *notes->own;
    }
    mNotes = std::move(notes);
}

// Works in two passes. The first only reads the tables and gathers distinct notes, so an exception
// there changes none of them; the second switches each table over. If two tables hold "Save" and
// "Open", and "Open", the shared text is "SaveOpen" with places 0 and 4, and 4. Null pointers and
// tables without notes are skipped.
void TextTable::ShareNotes(std::span<TextTable* const> tables) {
    auto shared = std::make_shared<std::string>();
    // The notes as the tables hold them now to their places in the shared text, and each table's
    // new places, which take effect only once the shared text is whole.
    std::unordered_map<std::string_view, std::uint32_t> placed;
    // One list for each table given, left empty for a skipped one, so that position k means the
    // same table in both passes.
    std::vector<std::vector<std::uint32_t>> places;
    for (TextTable* t : tables) {
        places.emplace_back();
        if (!t || !t->HasNotes())
            continue;
        const Notes& n = *t->mNotes;
        places.back().reserve(n.refs.size());
        for (const NoteRef& r : n.refs) {
            const std::string_view note = n.text.substr(r.at, r.length);
            const auto [it, added] =
                placed.try_emplace(note, static_cast<std::uint32_t>(shared->size()));
            if (added) {
                if (note.size() > std::numeric_limits<std::uint32_t>::max() - shared->size())
                    throw OutOfBoundsException(
                        "A string table cannot hold more than 4 GB of notes");
                shared->append(note);
            }
            places.back().push_back(it->second);
        }
    }
    // Shrinking can move the buffer, so it has to happen before the tables take their views of it.
    shared->shrink_to_fit();
    for (std::size_t k = 0; k < tables.size(); ++k) {
        TextTable* t = tables[k];
        if (!t || !t->HasNotes())
            continue;
        Notes& n = *t->mNotes;
        for (std::size_t r = 0; r < n.refs.size(); ++r)
            n.refs[r].at = places[k][r];
        n.refs.shrink_to_fit();
        // With own empty, the next SetNote on any of these tables copies the shared text first
        // instead of appending to what the others read.
        n.own.reset();
        n.keeper = shared;
        n.text = *shared;
    }
}

// The hash has to follow the same rule as sameKey: two keys that compare equal must hash alike, or
// a lookup through the index would miss one of them.
std::uint64_t TextTable::hashOf(std::string_view key) const {
    return mExactKeys ? KeyHash::Bytes(key) : KeyHash::Folded(key);
}

bool TextTable::sameKey(std::size_t entry, std::string_view key) const {
    const std::string_view stored = KeyAt(entry);
    return mExactKeys ? stored == key : Text::Equals(stored, key);
}

std::optional<std::size_t> TextTable::find(std::string_view key, std::uint64_t hash) const {
    if (mIndexReleased) {
        // The hash is worked out here, since IndexOf passes 0 while the table's own index is
        // released. The acquire load pairs with the release store in PrepareSharedLookups, so a
        // reader that sees the flag set also sees the finished index.
        if (mSharedIndexReady.load(std::memory_order_acquire))
            return mSharedIndex.Find(hashOf(key),
                                     [&](std::size_t entry) { return sameKey(entry, key); });
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            if (sameKey(i, key))
                return i;
        }
        return std::nullopt;
    }
    return mIndex.Find(hash, [&](std::size_t entry) { return sameKey(entry, key); });
}

std::optional<std::size_t> TextTable::IndexOf(std::string_view key) const {
    return find(key, mIndexReleased ? 0 : hashOf(key));
}

std::optional<std::string_view> TextTable::Find(std::string_view key) const {
    if (const auto i = IndexOf(key))
        return ValueAt(*i);
    return std::nullopt;
}

TextTable::Entry TextTable::store(std::string_view key, std::string_view value) {
    constexpr std::size_t kLimit = std::numeric_limits<std::uint32_t>::max();
    const std::size_t at = TextBytes();
    // Offsets must fit in 32 bits. The subtraction cannot wrap, because the text is kept within
    // kLimit here and in Adopt.
    if (key.size() + value.size() > kLimit - at || mEntries.size() >= kLimit - 1)
        throw OutOfBoundsException("A string table cannot hold more than 4 GB of text");
    if (mKeeper) {
        // The first write copies the borrowed text; key and value may be views of it, so it is
        // let go only once they are copied too.
        std::string own;
        // Doubling leaves room for later appends: with 1000 bytes borrowed and 10 to add, 2000 are
        // reserved, so the next writes do not each reallocate.
        own.reserve(std::max(at + key.size() + value.size(), 2 * at));
        own.append(mBorrowed);
        own.append(key);
        own.append(value);
        mText = std::move(own);
        mKeeper.reset();
        mBorrowed = {};
        return {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(key.size()),
                static_cast<std::uint32_t>(value.size())};
    }
    const std::size_t need = at + key.size() + value.size();
    // When the room suffices, the append does not move the buffer and views into it stay good, so
    // positions matter only on this path.
    if (need > mText.capacity()) {
        // Views into the text itself would not survive its growth: take them by position.
        const char* base = mText.data();
        const bool keyInside = !key.empty() && key.data() >= base && key.data() < base + at;
        const bool valueInside = !value.empty() && value.data() >= base && value.data() < base + at;
        const std::size_t keyAt = keyInside ? static_cast<std::size_t>(key.data() - base) : 0;
        const std::size_t valueAt = valueInside ? static_cast<std::size_t>(value.data() - base) : 0;
        mText.reserve(std::max(need, mText.capacity() * 2));
        if (keyInside)
            key = std::string_view(mText.data() + keyAt, key.size());
        if (valueInside)
            value = std::string_view(mText.data() + valueAt, value.size());
    }
    mText.append(key);
    mText.append(value);
    return {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(key.size()),
            static_cast<std::uint32_t>(value.size())};
}

bool TextTable::Add(std::string_view key, std::string_view value) {
    dropSharedIndex();
    PrepareLookups();
    const std::uint64_t hash = hashOf(key);
    // PrepareLookups has run by now, so find uses mIndex and the hash given. A key already present
    // returns before the version changes, since no entry did.
    if (find(key, hash))
        return false;
    ++mVersion;
    mEntries.push_back(store(key, value));
    mIndex.Add(hash, mEntries.size() - 1);
    return true;
}

std::size_t TextTable::Set(std::string_view key, std::string_view value) {
    dropSharedIndex();
    PrepareLookups();
    const std::uint64_t hash = hashOf(key);
    ++mVersion;
    if (const auto i = find(key, hash)) {
        // The new value is stored after a copy of the first spelling of the key; the old text
        // stays unused until the table is dropped (a key is seldom given a second value).
        Entry& e = mEntries[*i];
        // With key "a" and value "1" the text is "a1"; setting "22" makes it "a1a22" and the entry
        // goes from (0, 1, 1) to (2, 1, 2). The key is copied again because an entry requires its
        // value right after its key. Position and hash stay the same, so the index needs no
        // change.
        const Entry fresh = store(KeyAt(*i), value);
        e = fresh;
        return *i;
    }
    mEntries.push_back(store(key, value));
    mIndex.Add(hash, mEntries.size() - 1);
    return mEntries.size() - 1;
}

// Does not check for duplicates: the caller must know that the key is new. With a repeated key, a
// scan would find the first entry.
void TextTable::AppendNew(std::string_view key, std::string_view value) {
    dropSharedIndex();
    ++mVersion;
    mEntries.push_back(store(key, value));
    // An index lacking the new entry would report its key as absent, so the whole index is given
    // up and lookups scan instead.
    if (!mIndexReleased) {
        mIndex.Release();
        mIndexReleased = true;
    }
}

void TextTable::Reserve(std::size_t n, std::size_t textBytes, bool indexed) {
    if (indexed)
        PrepareLookups();
    if (n > mEntries.capacity())
        mEntries.reserve(n);
    // While the text is borrowed, room made in mText would be wasted, as the first write replaces
    // that string with a new one.
    if (!mKeeper && textBytes > mText.capacity())
        mText.reserve(textBytes);
    if (indexed)
        mIndex.Reserve(n);
}

// Entries read the same afterwards, so the version stays, but shrinking may move the text: views
// of keys, values or notes must not be kept across this call.
void TextTable::Compact() {
    dropSharedIndex();
    if (mEntries.capacity() > mEntries.size())
        mEntries.shrink_to_fit();
    if (!mKeeper && mText.capacity() > mText.size())
        mText.shrink_to_fit();
    if (mNotes) {
        mNotes->refs.shrink_to_fit();
        // The buffer may be moved only when no copy of the table holds a view into it.
        if (mNotes->own && mNotes->own.use_count() == 1) {
            mNotes->own->shrink_to_fit();
            mNotes->text = *mNotes->own;
        }
    }
    mIndex.Release();
    // An empty table needs no rebuilding, as its empty index is already complete.
    mIndexReleased = !mEntries.empty();
}

void TextTable::PrepareLookups() {
    if (mIndexReleased)
        reindex();
}

// Leaves mIndexReleased set, since other threads may be reading it; find turns to the shared index
// by the ready flag alone.
void TextTable::PrepareSharedLookups() const {
    if (!mIndexReleased || mSharedIndexReady.load(std::memory_order_acquire))
        return;
    const MutexLock lock(mSharedIndexMutex);
    // Another thread may have built the index while this one waited. The mutex already orders the
    // two, so a relaxed load is enough.
    if (mSharedIndexReady.load(std::memory_order_relaxed))
        return;
    // Clears what an earlier attempt may have left if it threw before setting the flag.
    mSharedIndex.Release();
    mSharedIndex.Reserve(mEntries.size());
    for (std::size_t i = 0; i < mEntries.size(); ++i)
        mSharedIndex.Add(hashOf(KeyAt(i)), i);
    mSharedIndexReady.store(true, std::memory_order_release);
}

// Relaxed order is enough because a writing call runs alone on the table.
void TextTable::dropSharedIndex() {
    if (mSharedIndexReady.load(std::memory_order_relaxed)) {
        mSharedIndexReady.store(false, std::memory_order_relaxed);
        mSharedIndex.Release();
    }
}

void TextTable::reindex() {
    dropSharedIndex();
    mIndexReleased = false;
    mIndex.Release();
    mIndex.Reserve(mEntries.size());
    for (std::size_t i = 0; i < mEntries.size(); ++i)
        mIndex.Add(hashOf(KeyAt(i)), i);
}

// Note text is counted only for the table that has it as its own, so text shared through keeper is
// not added once per table.
std::size_t TextTable::MemoryUse() const {
    return (mKeeper ? mBorrowed.size() : mText.capacity()) + mEntries.capacity() * sizeof(Entry) +
           mIndex.MemoryUse() +
           (mNotes ? sizeof(Notes) + mNotes->refs.capacity() * sizeof(NoteRef) +
                         (mNotes->own ? mNotes->own->capacity() : 0)
                   : 0) +
           (mSharedIndexReady.load(std::memory_order_acquire) ? mSharedIndex.MemoryUse() : 0);
}

void TextTable::Adopt(std::shared_ptr<const void> keeper, std::string_view text,
                      std::string_view entryBytes, std::size_t count) {
    if (entryBytes.size() != count * sizeof(Entry) ||
        text.size() >= std::numeric_limits<std::uint32_t>::max())
        throw OutOfBoundsException("The entries do not match their text");
    std::vector<Entry> entries(count);
    if (count > 0)
        std::memcpy(entries.data(), entryBytes.data(), entryBytes.size());
    for (const Entry& e : entries) {
        if (std::uint64_t{e.at} + e.keyLength + e.valueLength > text.size())
            throw OutOfBoundsException("An entry lies outside its table's text");
    }
    // All checks are done, so a rejected input leaves the old entries, text and notes in place.
    dropSharedIndex();
    ++mVersion;
    mEntries = std::move(entries);
    mNotes.reset();
    // Swapping with an empty string gives the buffer back, where clear would keep its capacity.
    std::string().swap(mText);
    mKeeper = std::move(keeper);
    mBorrowed = mKeeper ? text : std::string_view();
    if (!mKeeper)
        mText.assign(text);
    mIndex.Release();
    mIndexReleased = !mEntries.empty();
}

}  // namespace verbarium

#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dictionary.h"
#include "platform/KeyIndex.h"
#include "platform/Mutex.h"

namespace verbarium {

// A table of text keys and text values held in bulk: every key and value lives in one block of
// text, and an entry is twelve bytes that say where its key and value are in it, so a table of a
// million strings is a few large allocations instead of two heap blocks and two 40-byte values per
// entry. Keys compare as the framework's dictionary compares them (letter case ignored, the first
// spelling kept) or byte for byte; entries keep the order they were added in.
//
// An entry may carry a note, a third text (what the file says of the string for its translators).
// Most entries have none, so notes are held apart: nothing at all in a table without any, else
// twelve bytes and the note's text for each entry that has one. A copy shares its original's note
// text until it writes a note of its own.
//
// The views KeyAt, ValueAt and Find give are valid until the table is next written.
//
// Threads: the const calls change no entry, so any number of them may run at once; a non-const call
// may run with no other call on the table. A table shared with other threads (published in a
// catalogue snapshot) is only read: PrepareSharedLookups is the one const call that makes anything,
// its key index, under a lock of its own and seen by lookups only once it is whole.
class TextTable {
  public:
    using KeyCase = Dictionary::KeyCase;
    // Where an entry's key and value are in the table's text: the key at `at`, the value right
    // after it.
    struct Entry {
        std::uint32_t at;
        std::uint32_t keyLength;
        std::uint32_t valueLength;
    };

    explicit TextTable(KeyCase keys = KeyCase::Ignored) : mExactKeys(keys == KeyCase::Exact) {}
    // A copy of the entries and their text (a borrowed text stays borrowed, its keeper shared);
    // the key index that PrepareSharedLookups made is not copied.
    TextTable(const TextTable& other);
    TextTable& operator=(const TextTable&) = delete;
    // A table holding the entries of a dictionary, in its order: keys and values as their texts
    // (StringValue), keys compared as the dictionary compares them.
    static std::shared_ptr<TextTable> FromDictionary(const Dictionary& entries);

    std::size_t Count() const { return mEntries.size(); }
    bool Empty() const { return mEntries.empty(); }
    bool ExactKeys() const { return mExactKeys; }
    // Changes with every write, so that a derived copy can tell it is stale.
    std::uint64_t Version() const { return mVersion; }

    // Entry i in the order added, 0-based.
    std::string_view KeyAt(std::size_t i) const {
        const Entry& e = mEntries[i];
        return {text() + e.at, e.keyLength};
    }
    std::string_view ValueAt(std::size_t i) const {
        const Entry& e = mEntries[i];
        return {text() + e.at + e.keyLength, e.valueLength};
    }

    // The note of entry i; empty when it has none.
    std::string_view NoteAt(std::size_t i) const;
    // Gives entry i (which must exist) the note note; an empty note takes the entry's note away.
    void SetNote(std::size_t i, std::string_view note);
    bool HasNotes() const { return mNotes && !mNotes->refs.empty(); }
    // Adds entry i of other (key, value and note) when this table does not hold its key yet, as
    // Add does; says whether it did.
    bool AddFrom(const TextTable& other, std::size_t i);
    // Where an entry's note is in the table's note text.
    struct NoteRef {
        std::uint32_t entry;
        std::uint32_t at;
        std::uint32_t length;
    };
    // The notes as they are stored, for a cache that keeps them: their text, and their places in
    // it ascending by entry.
    std::string_view NoteText() const { return mNotes ? mNotes->text : std::string_view(); }
    std::span<const NoteRef> NoteRefs() const {
        return mNotes ? std::span<const NoteRef>(mNotes->refs) : std::span<const NoteRef>();
    }
    // Makes the table's notes those given (count places of NoteRef's layout in refBytes, into
    // text, which keeper keeps alive; a null keeper: the text is copied). Raises
    // OutOfBoundsException when a place lies outside text, names no entry of the table, or the
    // places are not ascending by entry.
    void AdoptNotes(std::shared_ptr<const void> keeper, std::string_view text,
                    std::string_view refBytes, std::size_t count);
    // Makes the tables given share one note text that holds each of their distinct notes once:
    // the tables of one string file in many languages carry the same notes.
    static void ShareNotes(std::span<TextTable* const> tables);

    // The position of key, or nullopt when absent.
    std::optional<std::size_t> IndexOf(std::string_view key) const;
    bool HasKey(std::string_view key) const { return IndexOf(key).has_value(); }
    // The value under key, or nullopt when absent.
    std::optional<std::string_view> Find(std::string_view key) const;

    // Adds key with value when the table does not hold key yet and says whether it did; a key
    // present keeps its value.
    bool Add(std::string_view key, std::string_view value);
    // Stores value under key: a key present keeps its position and first spelling and takes the
    // new value. Returns the entry's position.
    std::size_t Set(std::string_view key, std::string_view value);
    // Appends an entry whose key the table does not hold yet, without indexing it: until
    // PrepareLookups or the next Add or Set makes the index, a lookup compares key by key. For
    // filling a table from one that held the same entries (a cache).
    void AppendNew(std::string_view key, std::string_view value);

    // Makes room for n entries and textBytes bytes of keys and values in all; indexed false leaves
    // the key index alone, for a table filled with AppendNew.
    void Reserve(std::size_t n, std::size_t textBytes, bool indexed = true);
    // Gives back the room that growth left unused and releases the key index: a table that is
    // filled once and then scanned holds no more than its entries need. Until PrepareLookups or
    // the next Add or Set makes the index again, a lookup compares key by key.
    void Compact();
    // Makes the key index when Compact or AppendNew released it, so that lookups are hashed.
    void PrepareLookups();
    bool LookupsPrepared() const {
        return !mIndexReleased || mSharedIndexReady.load(std::memory_order_acquire);
    }
    // PrepareLookups for a table that other threads may be reading: the key index is made aside
    // (once) and lookups use it from then on; the entries stay as they are.
    void PrepareSharedLookups() const;

    // The bytes of text the entries hold (keys and values, with values replaced by Set).
    std::size_t TextBytes() const { return mKeeper ? mBorrowed.size() : mText.size(); }
    std::size_t MemoryUse() const;

    // The table as it is stored, for a cache that keeps it: its text and its entries.
    std::string_view Text() const { return {text(), TextBytes()}; }
    std::span<const Entry> Entries() const { return mEntries; }
    // Makes the table hold the entries given (their bytes, count entries of Entry's layout), whose
    // texts it reads in text, memory that keeper keeps alive (a mapped file): only the entries are
    // copied, and the text is copied when the table is next written. The key index is left to
    // PrepareLookups, as after AppendNew. Raises OutOfBoundsException when an entry lies outside
    // text.
    void Adopt(std::shared_ptr<const void> keeper, std::string_view text,
               std::string_view entryBytes, std::size_t count);

  private:
    const char* text() const { return mKeeper ? mBorrowed.data() : mText.data(); }

    std::uint64_t hashOf(std::string_view key) const;
    bool sameKey(std::size_t entry, std::string_view key) const;
    std::optional<std::size_t> find(std::string_view key, std::uint64_t hash) const;
    // Appends key and value to the text (they may be views into it) and returns the entry.
    Entry store(std::string_view key, std::string_view value);
    void reindex();
    // Forgets the index PrepareSharedLookups made: the table is about to be written.
    void dropSharedIndex();

    // The text the table owns, or, while mKeeper is set, the text it reads in another's memory.
    std::string mText;
    std::shared_ptr<const void> mKeeper;
    std::string_view mBorrowed;
    std::vector<Entry> mEntries;
    KeySlots mIndex;
    // The index PrepareSharedLookups made of a table whose own index was released: made under
    // mSharedIndexMutex, read without it once mSharedIndexReady says it is whole (so it carries no
    // guard for the analysis), and dropped by the next write.
    mutable Mutex mSharedIndexMutex;
    mutable KeySlots mSharedIndex;
    mutable std::atomic<bool> mSharedIndexReady = false;
    // The notes, when the table has had any.
    struct Notes {
        // Ascending by entry.
        std::vector<NoteRef> refs;
        // The note text when this table may append to it: held by this table alone.
        std::shared_ptr<std::string> own;
        // What keeps the note text alive when it is shared or borrowed.
        std::shared_ptr<const void> keeper;
        std::string_view text;
    };
    std::unique_ptr<Notes> mNotes;
    // The note text, made this table's own (copied when shared) to append to.
    std::string& ownNoteText();

    std::uint64_t mVersion = 0;
    bool mExactKeys = false;
    bool mIndexReleased = false;
};

}  // namespace verbarium

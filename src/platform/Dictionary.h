#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyIndex.h"
#include "platform/Value.h"

namespace verbarium {

// The framework's dictionary: keys are dynamic values; string keys compare without regard to letter
// case ("Cancel" and "cancel" are one key, kept under its first spelling), numbers compare by
// value. Keys are listed in insertion order, so results built from a dictionary are deterministic.
//
// Threads: the const calls write nothing, so any number of them may run at once on one dictionary;
// a non-const call (SetValue, Remove, Clear, Reserve, Compact, PrepareLookups) may run with no
// other call on it.
class Dictionary {
  public:
    // How string keys compare: without regard to letter case (the framework's rule), or byte for
    // byte, as a property list's own dictionaries compare them.
    enum class KeyCase { Ignored, Exact };

    Dictionary() = default;
    explicit Dictionary(KeyCase keyCase) : mExactKeys(keyCase == KeyCase::Exact) {}
    virtual ~Dictionary() = default;
    Dictionary(const Dictionary&) = default;
    Dictionary& operator=(const Dictionary&) = default;

    std::size_t Count() const { return mEntries.size(); }
    bool ExactKeys() const { return mExactKeys; }
    // Changes with every write, removal or clearing, so a derived copy can tell it is stale.
    std::uint64_t Version() const { return mVersion; }
    bool HasKey(const ::verbarium::Value& key) const { return indexOf(key).has_value(); }
    // The value under key; raises KeyNotFoundException when absent.
    ::verbarium::Value Value(const ::verbarium::Value& key) const;
    ::verbarium::Value Lookup(const ::verbarium::Value& key,
                              const ::verbarium::Value& defaultValue) const;
    // The position (0-based, in key order) of key, or nullopt when absent.
    std::optional<std::size_t> IndexOf(const ::verbarium::Value& key) const { return indexOf(key); }
    // The stored value, or nullptr when absent. Valid until the dictionary changes.
    const ::verbarium::Value* Find(const ::verbarium::Value& key) const;

    // Stores value under key; an existing key keeps its position and first spelling.
    virtual void SetValue(::verbarium::Value key, ::verbarium::Value value);
    // Removes key when present; an absent key changes nothing.
    virtual void Remove(const ::verbarium::Value& key);
    virtual void Clear();

    // Makes room for n entries in all, so that filling a dictionary of known size moves nothing;
    // indexed false leaves the key index alone, for a dictionary filled with AppendNew.
    void Reserve(std::size_t n, bool indexed = true);
    // Appends an entry whose key the dictionary does not hold yet, without indexing it: until
    // PrepareLookups or the next write makes the index, a lookup compares key by key. For filling
    // a dictionary from the entries of one that held them (a cache), where checking each key
    // again would be wasted work.
    void AppendNew(::verbarium::Value&& key, ::verbarium::Value&& value);
    // The same for a text key and value, made in place.
    void AppendNew(std::string&& key, std::string&& value);
    // Gives back the room that Reserve or growth left unused and releases the key index: a table
    // that is filled once and then scanned should hold no more than its entries need. Until
    // PrepareLookups or the next write makes the index again, a lookup compares key by key.
    void Compact();
    // Makes the key index again when Compact released it, so that lookups are hashed.
    void PrepareLookups();
    // Whether lookups are hashed (false between Compact and PrepareLookups).
    bool LookupsPrepared() const { return !mIndexReleased; }

    std::vector<::verbarium::Value> Keys() const;
    std::vector<::verbarium::Value> Values() const;
    // Entry i in key order, 0-based.
    const ::verbarium::Value& KeyAt(std::size_t i) const { return mEntries[i].key; }
    const ::verbarium::Value& ValueAt(std::size_t i) const { return mEntries[i].value; }

  private:
    struct Entry {
        Entry(std::string&& k, std::string&& v) : key(std::move(k)), value(std::move(v)) {}
        Entry(::verbarium::Value&& k, ::verbarium::Value&& v)
            : key(std::move(k)), value(std::move(v)) {}
        ::verbarium::Value key;
        ::verbarium::Value value;
    };
    // After AppendNew: the index, if any, is dropped, to be made on the next lookup.
    void appendedUnindexed();
    std::optional<std::size_t> indexOf(const ::verbarium::Value& key) const;
    // The entry whose key is key; with the index released, found by comparing every key.
    std::optional<std::size_t> findHashed(const ::verbarium::Value& key, std::uint64_t hash) const;
    // Indexes every entry again.
    void reindex();

    std::vector<Entry> mEntries;
    std::uint64_t mVersion = 0;
    bool mExactKeys = false;
    // The index of the hashable keys (strings folded, numbers, Booleans...). Compact releases it;
    // PrepareLookups or the next write makes it again, never a lookup.
    KeySlots mIndex;
    bool mIndexReleased = false;
};

inline std::shared_ptr<Dictionary> MakeDictionary() {
    return std::make_shared<Dictionary>();
}

}  // namespace verbarium

/*
 * Stores entries in a vector in insertion order and keeps beside it an index from key hash to
 * entry position. A lookup turns the key into a hash, asks the index for candidates and confirms
 * each by comparing keys; reference keys have no hash and are found by scanning. The index may be
 * released to save room, and then lookups compare every key until PrepareLookups or SetValue
 * rebuilds it. Since the index holds positions, whatever shifts entries must rebuild it. Writes
 * raise mVersion.
 */
#include "platform/Dictionary.h"

#include <charconv>

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace verbarium {

namespace {

// The canonical text of a key that is neither a string nor a reference: equal keys (by the
// framework's comparison) give equal texts. Strings are hashed and compared folded instead;
// reference keys have none and are found by identity scan.
std::optional<std::string> canonical(const Value& key) {
    // The first letter keeps the kinds apart, so the number 1 ("n1") can't equal True ("bT"). A
    // kind added here must give equal texts for equal keys, or lookups will miss.
    switch (key.GetKind()) {
        case Value::Kind::Int32:
        case Value::Kind::Int64:
        case Value::Kind::Single:
        case Value::Kind::Double: {
            const double d = key.DoubleValue();
            // Integers are printed from their 64-bit value, because a double would merge
            // neighbours above 2^53: 9007199254740993 would become 9007199254740992.
            if ((key.GetKind() == Value::Kind::Int32 || key.GetKind() == Value::Kind::Int64)) {
                return "n" + std::to_string(key.Int64Value());
            }
            // A whole floating value takes the integer form, so 3.0 gives "n3" and finds an entry
            // stored under the integer 3, while 2.5 gives "d2.5".
            if (d == static_cast<double>(static_cast<std::int64_t>(d)) && d > -9e18 && d < 9e18) {
                return "n" + std::to_string(static_cast<std::int64_t>(d));
            }
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, d);
            return "d" + std::string(buf, r.ptr);
        }
        case Value::Kind::Boolean:
            return key.BooleanValue() ? "bT" : "bF";
        case Value::Kind::Nil:
            return "z";
        case Value::Kind::Color:
            return "c" + key.ColorValue().ToText();
        case Value::Kind::Date:
            // The fraction of a second is dropped, and the offset plays no part: one instant shown
            // in two time zones is one key.
            return "t" + std::to_string(static_cast<long long>(key.DateValue().UtcSeconds1904()));
        default:
            return std::nullopt;
    }
}

// A key's hash; equal keys (by the framework's comparison) give equal hashes. nullopt for the
// reference kinds, which are found by identity.
std::optional<std::uint64_t> keyHash(const Value& key, bool exactKeys) {
    // Must use the same letter-case rule as sameKey: with a folded comparison but an exact hash,
    // "Cancel" and "cancel" would land apart and never be compared.
    if (key.IsString())
        return exactKeys ? KeyHash::Bytes(key.StringRef()) : KeyHash::Folded(key.StringRef());
    if (auto c = canonical(key))
        return KeyHash::Bytes(*c);
    return std::nullopt;
}

// Settles what a hash can't, since different keys may share one. It is called only for keys that
// have a hash, so the canonical text of key is present and a stored reference, which has none,
// can't match.
bool sameKey(const Value& stored, const Value& key, bool exactKeys) {
    if (key.IsString()) {
        return stored.IsString() && (exactKeys ? stored.StringRef() == key.StringRef()
                                               : Text::Equals(stored.StringRef(), key.StringRef()));
    }
    if (stored.IsString())
        return false;
    return canonical(stored) == canonical(key);
}

}  // namespace

std::optional<std::size_t> Dictionary::findHashed(const ::verbarium::Value& key,
                                                  std::uint64_t hash) const {
    // Without an index the hash is of no use, so every key is compared, at a cost that grows with
    // Count().
    if (mIndexReleased) {
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            if (sameKey(mEntries[i].key, key, mExactKeys))
                return i;
        }
        return std::nullopt;
    }
    return mIndex.Find(
        hash, [&](std::size_t entry) { return sameKey(mEntries[entry].key, key, mExactKeys); });
}

void Dictionary::Reserve(std::size_t n, bool indexed) {
    if (n <= mEntries.capacity())
        return;
    // A released index has to be rebuilt before it is enlarged, since it must cover the entries
    // already held.
    if (indexed)
        PrepareLookups();
    mEntries.reserve(n);
    if (indexed)
        mIndex.Reserve(n);
}

void Dictionary::Compact() {
    if (mEntries.capacity() > mEntries.size())
        mEntries.shrink_to_fit();
    // The index goes too, until PrepareLookups or the next write: a string table is scanned, not
    // looked up, once it is loaded, and the index would be a sixth of its size.
    mIndex.Release();
    // An empty dictionary counts as indexed, because an empty index already covers it.
    mIndexReleased = !mEntries.empty();
}

void Dictionary::PrepareLookups() {
    if (mIndexReleased)
        reindex();
}

void Dictionary::AppendNew(::verbarium::Value&& key, ::verbarium::Value&& value) {
    mEntries.emplace_back(std::move(key), std::move(value));
    appendedUnindexed();
}

void Dictionary::AppendNew(std::string&& key, std::string&& value) {
    mEntries.emplace_back(std::move(key), std::move(value));
    appendedUnindexed();
}

// Sets the flag even for the first entry: the index lacks the new key, and only the scan in
// findHashed can find it.
void Dictionary::appendedUnindexed() {
    ++mVersion;
    mIndex.Release();
    mIndexReleased = true;
}

std::optional<std::size_t> Dictionary::indexOf(const ::verbarium::Value& key) const {
    if (auto h = keyHash(key, mExactKeys))
        return findHashed(key, *h);
    // Only reference keys get here. They are in no index, so this scan is needed whether or not it
    // is released.
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].key.IsReference() &&
            ::verbarium::Value::Compare(mEntries[i].key, key) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

::verbarium::Value Dictionary::Value(const ::verbarium::Value& key) const {
    if (auto i = indexOf(key))
        return mEntries[*i].value;
    throw KeyNotFoundException("Key not found: \"" + key.StringValue() + "\"");
}

::verbarium::Value Dictionary::Lookup(const ::verbarium::Value& key,
                                      const ::verbarium::Value& defaultValue) const {
    if (auto i = indexOf(key))
        return mEntries[*i].value;
    return defaultValue;
}

// The pointer leads into mEntries, so an append that moves the vector or a removal invalidates it.
const ::verbarium::Value* Dictionary::Find(const ::verbarium::Value& key) const {
    if (auto i = indexOf(key))
        return &mEntries[*i].value;
    return nullptr;
}

void Dictionary::SetValue(::verbarium::Value key, ::verbarium::Value value) {
    ++mVersion;
    // Rebuild before adding: otherwise the index would know the new entry alone and miss the older
    // ones.
    PrepareLookups();
    if (auto h = keyHash(key, mExactKeys)) {
        if (auto i = findHashed(key, *h)) {
            mEntries[*i].value = std::move(value);
            return;
        }
        mEntries.push_back({std::move(key), std::move(value)});
        mIndex.Add(*h, mEntries.size() - 1);
        return;
    }
    if (auto i = indexOf(key)) {
        mEntries[*i].value = std::move(value);
        return;
    }
    // A reference key takes a position but no index slot: after a text, a reference and a text
    // key, the index holds positions 0 and 2.
    mEntries.push_back({std::move(key), std::move(value)});
}

void Dictionary::Remove(const ::verbarium::Value& key) {
    ++mVersion;
    if (auto i = indexOf(key)) {
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(*i));
        // Erasing entry 1 of four moves entries 2 and 3 to 1 and 2, so the positions in the index
        // no longer hold.
        reindex();
    }
}

void Dictionary::Clear() {
    ++mVersion;
    mEntries.clear();
    mIndex.Release();
    mIndexReleased = false;
}

void Dictionary::reindex() {
    mIndexReleased = false;
    mIndex.Release();
    mIndex.Reserve(mEntries.size());
    // Goes through the entries in order and skips reference keys, so the cost is one hash for each
    // other key.
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        if (auto h = keyHash(mEntries[i].key, mExactKeys))
            mIndex.Add(*h, i);
    }
}

std::vector<::verbarium::Value> Dictionary::Keys() const {
    std::vector<::verbarium::Value> out;
    out.reserve(mEntries.size());
    for (const auto& e : mEntries)
        out.push_back(e.key);
    return out;
}

std::vector<::verbarium::Value> Dictionary::Values() const {
    std::vector<::verbarium::Value> out;
    out.reserve(mEntries.size());
    for (const auto& e : mEntries)
        out.push_back(e.value);
    return out;
}

}  // namespace verbarium

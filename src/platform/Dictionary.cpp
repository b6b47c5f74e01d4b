#include "platform/Dictionary.h"

#include <charconv>
#include <random>

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace verbarium {

namespace {

// The canonical text of a key that is neither a string nor a reference: equal keys (by the
// framework's comparison) give equal texts. Strings are hashed and compared folded instead;
// reference keys have none and are found by identity scan.
std::optional<std::string> canonical(const Value& key) {
    switch (key.GetKind()) {
        case Value::Kind::Int32:
        case Value::Kind::Int64:
        case Value::Kind::Single:
        case Value::Kind::Double: {
            const double d = key.DoubleValue();
            if ((key.GetKind() == Value::Kind::Int32 || key.GetKind() == Value::Kind::Int64)) {
                return "n" + std::to_string(key.Int64Value());
            }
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
            return "t" + std::to_string(static_cast<long long>(key.DateValue().UtcSeconds1904()));
        default:
            return std::nullopt;
    }
}

// Spreads every input bit over the upper half, which places and tags a slot.
std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

// FNV-1a from a basis drawn once per process. With a fixed basis, keys can be made in advance that
// all land in one run of slots, and a bundle of them makes every insertion walk the whole run.
std::uint64_t hashBasis() {
    static const std::uint64_t basis = [] {
        std::random_device random;
        const std::uint64_t seed = (std::uint64_t{random()} << 32) ^ random();
        return 0xCBF29CE484222325ULL ^ seed;
    }();
    return basis;
}

std::uint64_t hashBytes(std::string_view bytes) {
    std::uint64_t h = hashBasis();
    for (unsigned char c : bytes)
        h = (h ^ c) * 0x100000001B3ULL;
    return mix(h);
}

// The hash of a string key's folded form, made without building that form when the key is ASCII
// (folding ASCII only lowers its capitals), which is nearly every key of a strings table.
std::uint64_t stringKeyHash(std::string_view key) {
    std::uint64_t h = hashBasis();
    for (unsigned char c : key) {
        if (c >= 0x80)
            return hashBytes(Text::Fold(key));
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c + ('a' - 'A'));
        h = (h ^ c) * 0x100000001B3ULL;
    }
    return mix(h);
}

// A key's hash; equal keys (by the framework's comparison) give equal hashes. nullopt for the
// reference kinds, which are found by identity.
std::optional<std::uint64_t> keyHash(const Value& key, bool exactKeys) {
    if (key.IsString())
        return exactKeys ? hashBytes(key.StringRef()) : stringKeyHash(key.StringRef());
    if (auto c = canonical(key))
        return hashBytes(*c);
    return std::nullopt;
}

bool sameKey(const Value& stored, const Value& key, bool exactKeys) {
    if (key.IsString()) {
        return stored.IsString() && (exactKeys ? stored.StringRef() == key.StringRef()
                                               : Text::Equals(stored.StringRef(), key.StringRef()));
    }
    if (stored.IsString())
        return false;
    return canonical(stored) == canonical(key);
}

std::uint64_t slotFor(std::uint64_t hash, std::size_t entry) {
    return (hash & 0xFFFFFFFF00000000ULL) | (static_cast<std::uint64_t>(entry) + 1);
}

}  // namespace

std::optional<std::size_t> Dictionary::findHashed(const ::verbarium::Value& key,
                                                  std::uint64_t hash) const {
    if (mIndexReleased) {
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            if (sameKey(mEntries[i].key, key, mExactKeys))
                return i;
        }
        return std::nullopt;
    }
    if (mSlots.empty())
        return std::nullopt;
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t i = (hash >> 32) & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = mSlots[i];
        if (slot == 0)
            return std::nullopt;
        if ((slot >> 32) == (hash >> 32)) {
            const std::size_t entry = static_cast<std::size_t>(slot & 0xFFFFFFFFULL) - 1;
            if (sameKey(mEntries[entry].key, key, mExactKeys))
                return entry;
        }
    }
}

namespace {

std::size_t indexSizeFor(std::size_t keys) {
    std::size_t size = 16;
    while (size < keys * 2)
        size *= 2;
    return size;
}

void place(std::vector<std::uint64_t>& slots, std::uint64_t slot) {
    // The slot keeps the hash's upper half, which is also what places it.
    const std::size_t mask = slots.size() - 1;
    std::size_t i = (slot >> 32) & mask;
    while (slots[i] != 0)
        i = (i + 1) & mask;
    slots[i] = slot;
}

}  // namespace

void Dictionary::addToIndex(std::uint64_t hash, std::size_t entry) {
    // Grow to keep the table at most half full.
    if ((std::size_t{mIndexed} + 1) * 2 > mSlots.size())
        rebuildIndex(std::size_t{mIndexed} + 1);
    place(mSlots, slotFor(hash, entry));
    ++mIndexed;
}

void Dictionary::rebuildIndex(std::size_t n) {
    std::vector<std::uint64_t> old = std::move(mSlots);
    mSlots.assign(indexSizeFor(n), 0);
    for (std::uint64_t slot : old) {
        if (slot != 0)
            place(mSlots, slot);
    }
}

void Dictionary::Reserve(std::size_t n, bool indexed) {
    if (n <= mEntries.capacity())
        return;
    if (indexed)
        PrepareLookups();
    mEntries.reserve(n);
    if (indexed && indexSizeFor(n) > mSlots.size())
        rebuildIndex(n);
}

void Dictionary::Compact() {
    if (mEntries.capacity() > mEntries.size())
        mEntries.shrink_to_fit();
    // The index goes too, until PrepareLookups or the next write: a string table is scanned, not
    // looked up, once it is loaded, and the index would be a sixth of its size.
    std::vector<std::uint64_t>().swap(mSlots);
    mIndexed = 0;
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

void Dictionary::appendedUnindexed() {
    ++mVersion;
    if (!mSlots.empty()) {
        std::vector<std::uint64_t>().swap(mSlots);
        mIndexed = 0;
    }
    mIndexReleased = true;
}

std::optional<std::size_t> Dictionary::indexOf(const ::verbarium::Value& key) const {
    if (auto h = keyHash(key, mExactKeys))
        return findHashed(key, *h);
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

const ::verbarium::Value* Dictionary::Find(const ::verbarium::Value& key) const {
    if (auto i = indexOf(key))
        return &mEntries[*i].value;
    return nullptr;
}

void Dictionary::SetValue(::verbarium::Value key, ::verbarium::Value value) {
    ++mVersion;
    PrepareLookups();
    if (auto h = keyHash(key, mExactKeys)) {
        if (auto i = findHashed(key, *h)) {
            mEntries[*i].value = std::move(value);
            return;
        }
        mEntries.push_back({std::move(key), std::move(value)});
        addToIndex(*h, mEntries.size() - 1);
        return;
    }
    if (auto i = indexOf(key)) {
        mEntries[*i].value = std::move(value);
        return;
    }
    mEntries.push_back({std::move(key), std::move(value)});
}

void Dictionary::Remove(const ::verbarium::Value& key) {
    ++mVersion;
    if (auto i = indexOf(key)) {
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(*i));
        reindex();
    }
}

void Dictionary::Clear() {
    ++mVersion;
    mEntries.clear();
    mSlots.clear();
    mIndexed = 0;
    mIndexReleased = false;
}

void Dictionary::reindex() {
    mIndexReleased = false;
    mSlots.assign(indexSizeFor(mEntries.size()), 0);
    mIndexed = 0;
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        if (auto h = keyHash(mEntries[i].key, mExactKeys))
            addToIndex(*h, i);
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

#include "platform/Dictionary.h"

#include <charconv>

#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace verbarium {

namespace {

// The canonical text under which a key is indexed: equal keys (by the framework's comparison) give
// equal texts. Reference keys have none and are found by identity scan.
std::optional<std::string> canonical(const Value& key) {
    switch (key.GetKind()) {
        case Value::Kind::String: {
            std::string s(1, 's');
            Text::FoldAppend(s, key.StringRef());
            return s;
        }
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

std::uint64_t hashOf(const std::string& canonicalKey) {
    return std::hash<std::string>{}(canonicalKey);
}

std::uint64_t slotFor(std::uint64_t hash, std::size_t entry) {
    return (hash & 0xFFFFFFFF00000000ULL) | (static_cast<std::uint64_t>(entry) + 1);
}

}  // namespace

std::optional<std::size_t> Dictionary::findCanonical(const std::string& canonicalKey,
                                                     std::uint64_t hash) const {
    if (mSlots.empty())
        return std::nullopt;
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t i = (hash >> 32) & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = mSlots[i];
        if (slot == 0)
            return std::nullopt;
        if ((slot >> 32) == (hash >> 32)) {
            const std::size_t entry = static_cast<std::size_t>(slot & 0xFFFFFFFFULL) - 1;
            if (canonical(mEntries[entry].key) == canonicalKey)
                return entry;
        }
    }
}

void Dictionary::addToIndex(std::uint64_t hash, std::size_t entry) {
    if ((mIndexed + 1) * 2 > mSlots.size()) {
        // Grow to keep the table at most half full, then place every indexed key again.
        std::vector<std::uint64_t> old = std::move(mSlots);
        mSlots.assign(old.empty() ? 16 : old.size() * 2, 0);
        const std::size_t mask = mSlots.size() - 1;
        for (std::uint64_t slot : old) {
            if (slot == 0)
                continue;
            // The slot keeps the hash's upper half, which is also what places it.
            std::size_t i = (slot >> 32) & mask;
            while (mSlots[i] != 0)
                i = (i + 1) & mask;
            mSlots[i] = slot;
        }
    }
    const std::size_t mask = mSlots.size() - 1;
    std::size_t i = (hash >> 32) & mask;
    while (mSlots[i] != 0)
        i = (i + 1) & mask;
    mSlots[i] = slotFor(hash, entry);
    ++mIndexed;
}

std::optional<std::size_t> Dictionary::indexOf(const ::verbarium::Value& key) const {
    if (auto c = canonical(key))
        return findCanonical(*c, hashOf(*c));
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

void Dictionary::SetValue(const ::verbarium::Value& key, ::verbarium::Value value) {
    ++mVersion;
    if (auto c = canonical(key)) {
        const std::uint64_t hash = hashOf(*c);
        if (auto i = findCanonical(*c, hash)) {
            mEntries[*i].value = std::move(value);
            return;
        }
        mEntries.push_back({key, std::move(value)});
        addToIndex(hash, mEntries.size() - 1);
        return;
    }
    if (auto i = indexOf(key)) {
        mEntries[*i].value = std::move(value);
        return;
    }
    mEntries.push_back({key, std::move(value)});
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
}

void Dictionary::reindex() {
    mSlots.clear();
    mIndexed = 0;
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        if (auto c = canonical(mEntries[i].key))
            addToIndex(hashOf(*c), i);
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

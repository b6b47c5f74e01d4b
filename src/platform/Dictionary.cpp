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
            std::string s = Text::Fold(key.StringRef());
            s.insert(s.begin(), 's');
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

}  // namespace

std::optional<std::size_t> Dictionary::indexOf(const ::verbarium::Value& key) const {
    if (auto c = canonical(key)) {
        auto it = mIndex.find(*c);
        if (it == mIndex.end())
            return std::nullopt;
        return it->second;
    }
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
    if (auto c = canonical(key)) {
        auto [it, inserted] = mIndex.try_emplace(std::move(*c), mEntries.size());
        if (!inserted) {
            mEntries[it->second].value = std::move(value);
            return;
        }
        mEntries.push_back({key, std::move(value)});
        return;
    }
    if (auto i = indexOf(key)) {
        mEntries[*i].value = std::move(value);
        return;
    }
    mEntries.push_back({key, std::move(value)});
}

void Dictionary::Remove(const ::verbarium::Value& key) {
    if (auto i = indexOf(key)) {
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(*i));
        reindex();
    }
}

void Dictionary::Clear() {
    mEntries.clear();
    mIndex.clear();
}

void Dictionary::reindex() {
    mIndex.clear();
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        if (auto c = canonical(mEntries[i].key))
            mIndex.emplace(std::move(*c), i);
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

/*
 * Keeps each entry in two places: the base Dictionary holds key and value, and mKeys holds the
 * keys in listing order. Every change must update both, or the lists would name absent keys or
 * miss present ones. Lookups go to the base, while the listing methods walk mKeys and fetch values
 * from the base by key. Sorting rebuilds both.
 */
#include "support/OrderedDictionary.h"

#include <algorithm>
#include <numeric>

#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/Debugging.h"

namespace verbarium {

OrderedDictionary::OrderedDictionary(const std::vector<Pair>& pairs) {
    for (const Pair& p : pairs)
        SetValue(p.Left, p.Right);
}

void OrderedDictionary::SetValue(::verbarium::Value key, ::verbarium::Value value) {
    // Tested before the base is changed, since afterwards the key would always be found and never
    // join the order.
    if (HasKey(key)) {
        Dictionary::SetValue(std::move(key), std::move(value));
        return;
    }
    mKeys.push_back(key);
    Dictionary::SetValue(std::move(key), std::move(value));
}

void OrderedDictionary::Remove(const ::verbarium::Value& key) {
    if (!HasKey(key))
        return;
    Dictionary::Remove(key);
    for (auto it = mKeys.rbegin(); it != mKeys.rend(); ++it) {
        if (::verbarium::Value::Compare(*it, key) == 0) {
            // A reverse iterator's base() lies one past its element: for a match at index 2,
            // it.base() is index 3 and std::next(it).base() is index 2. The erase invalidates the
            // iterators, so the loop must end here.
            mKeys.erase(std::next(it).base());
            break;
        }
    }
}

void OrderedDictionary::Clear() {
    mKeys.clear();
    Dictionary::Clear();
}

::verbarium::Value OrderedDictionary::Key(std::int64_t index) const {
    // The signed test comes before the cast, which would turn -1 into a huge position.
    if (index < 0 || index >= static_cast<std::int64_t>(mKeys.size())) {
        throw OutOfBoundsException("OrderedDictionary.Key: index " + std::to_string(index) +
                                   " is out of bounds (" + std::to_string(mKeys.size()) + " keys)");
    }
    return mKeys[static_cast<std::size_t>(index)];
}

std::vector<::verbarium::Value> OrderedDictionary::Keys() const {
    return mKeys;
}

std::vector<::verbarium::Value> OrderedDictionary::Values() const {
    std::vector<::verbarium::Value> out;
    out.reserve(mKeys.size());
    for (const auto& k : mKeys)
        out.push_back(Dictionary::Value(k));
    return out;
}

std::vector<std::string> OrderedDictionary::StringKeys() const {
    std::vector<std::string> out;
    out.reserve(mKeys.size());
    for (const auto& k : mKeys)
        out.push_back(k.StringValue());
    return out;
}

std::vector<std::string> OrderedDictionary::StringValues() const {
    std::vector<std::string> out;
    out.reserve(mKeys.size());
    for (const auto& k : mKeys)
        out.push_back(Dictionary::Value(k).StringValue());
    return out;
}

void OrderedDictionary::SortBy(std::vector<std::string>& sortKeys) {
    Debugging::Assert(sortKeys.size() == mKeys.size(), "");
    std::vector<std::string> folded;
    folded.reserve(sortKeys.size());
    // Folding once up front spares the sort from folding again at each comparison.
    for (const auto& s : sortKeys)
        folded.push_back(Text::Fold(s));
    std::vector<std::size_t> order(sortKeys.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions, not texts, so one permutation can move all three lists. For {"b", "A", "a"}
    // order becomes 1, 2, 0: "A" and "a" fold alike and keep their order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return folded[a] < folded[b]; });

    std::vector<std::string> sortedKeys;
    std::vector<::verbarium::Value> keys;
    std::vector<::verbarium::Value> values;
    sortedKeys.reserve(order.size());
    keys.reserve(order.size());
    values.reserve(order.size());
    for (std::size_t i : order) {
        sortedKeys.push_back(std::move(sortKeys[i]));
        keys.push_back(mKeys[i]);
        // Values must be read before the base is cleared below.
        values.push_back(Dictionary::Value(mKeys[i]));
    }
    sortKeys = std::move(sortedKeys);
    // Re-insert the entries so that walking the dictionary itself follows the new order as well.
    Dictionary::Clear();
    // Calls the base directly, because the override would append each key to mKeys, which still
    // holds the old order.
    for (std::size_t i = 0; i < keys.size(); ++i)
        Dictionary::SetValue(keys[i], values[i]);
    mKeys = std::move(keys);
}

void OrderedDictionary::SortByKey() {
    // StringKeys gives one text per key, so the size check in SortBy holds. Numbers sort as text:
    // "10" comes before "9".
    std::vector<std::string> sortKeys = StringKeys();
    SortBy(sortKeys);
}

}  // namespace verbarium

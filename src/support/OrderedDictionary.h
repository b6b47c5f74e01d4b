#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Dictionary.h"

namespace verbarium {

// A dictionary that lists its keys in the order of their first insertion. Setting an existing key
// (letter case ignored for strings) changes its value and keeps its position and first spelling.
class OrderedDictionary : public Dictionary {
  public:
    OrderedDictionary() = default;
    // Sets each pair's right under its left, in the order given: a key given twice keeps its first
    // position and its last value.
    explicit OrderedDictionary(const std::vector<Pair>& pairs);

    void SetValue(::verbarium::Value key, ::verbarium::Value value) override;
    // Removes the key and its place in the order; an absent key changes nothing.
    void Remove(const ::verbarium::Value& key) override;
    void Clear() override;

    // The key at a 0-based position of the order; outside 0 ... count - 1 raises
    // OutOfBoundsException.
    ::verbarium::Value Key(std::int64_t index) const;
    // New lists, in key order.
    std::vector<::verbarium::Value> Keys() const;
    std::vector<::verbarium::Value> Values() const;
    std::vector<std::string> StringKeys() const;
    std::vector<std::string> StringValues() const;

    // Sorts sortKeys ascending (letter case ignored; equal texts keep their order) and moves the
    // keys in step: the key at position i goes wherever sortKeys[i] goes. sortKeys must have one
    // element per key, else InternalError ("Assertion failed: ") is raised and nothing changes.
    void SortBy(std::vector<std::string>& sortKeys);
    // Orders the keys by their text, ascending.
    void SortByKey();

  private:
    std::vector<::verbarium::Value> mKeys;
};

}  // namespace verbarium

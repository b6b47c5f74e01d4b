#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Value.h"

namespace verbarium {

// An immutable, ordered list of values compared element by element. Every search result is a tuple
// of seven strings: language code, context, key, value, application (the catalogue's name), file
// (the path, relative to the bundle, of the file the string was read from; empty when unknown) and
// note (what the file says of the string for its translators; empty when nothing).
class Tuple : public Object {
  public:
    Tuple() = default;
    // The tuple keeps its own copy of the values.
    explicit Tuple(std::vector<Value> values);
    // The four values of a search result, without a list to hold them first.
    static Tuple Of(Value a, Value b, Value c, Value d);
    // Six values.
    static Tuple Of(Value a, Value b, Value c, Value d, Value e, Value f);
    // The seven values of a search result.
    static Tuple Of(Value a, Value b, Value c, Value d, Value e, Value f, Value g);
    // Flattens a chain of pairs nested to the right: a : (b : (c : d)) gives (a, b, c, d); a pair
    // on a left side stays one element. Null gives an empty tuple. A chain that leads back to one
    // of its own pairs raises IllegalCastException instead of running forever.
    static Tuple FromPair(const std::shared_ptr<Pair>& pair);

    // The element at a 0-based index; outside 0 ... Count() - 1 raises OutOfBoundsException.
    const Value& operator[](std::int64_t index) const;
    std::int64_t Count() const {
        return static_cast<std::int64_t>(mMore.empty() ? mCount : mMore.size());
    }

    // Negative, 0 or positive. Null is smaller than any tuple; a shorter tuple is smaller whatever
    // its elements; else the first differing element decides (numbers by value, strings ignoring
    // letter case).
    int Compare(const Tuple* other) const;

    friend bool operator==(const Tuple& a, const Tuple& b) { return a.Compare(&b) == 0; }
    friend bool operator!=(const Tuple& a, const Tuple& b) { return a.Compare(&b) != 0; }
    friend bool operator<(const Tuple& a, const Tuple& b) { return a.Compare(&b) < 0; }
    friend bool operator>(const Tuple& a, const Tuple& b) { return a.Compare(&b) > 0; }
    friend bool operator<=(const Tuple& a, const Tuple& b) { return a.Compare(&b) <= 0; }
    friend bool operator>=(const Tuple& a, const Tuple& b) { return a.Compare(&b) >= 0; }

  private:
    struct InlineValues {};
    Tuple(InlineValues, std::uint8_t count, Value a, Value b, Value c, Value d, Value e, Value f,
          Value g);
    const Value& at(std::size_t i) const { return mMore.empty() ? mInline[i] : mMore[i]; }

    // Up to seven values live in the tuple itself (a search builds one per match, tens of
    // thousands at a time); longer tuples keep all theirs in mMore.
    std::array<Value, 7> mInline;
    std::uint8_t mCount = 0;
    std::vector<Value> mMore;
};

}  // namespace verbarium

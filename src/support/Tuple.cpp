/*
 * Builds tuples from lists, single values or chains of pairs, and compares them. Values sit either
 * in mInline, counted by mCount, or, when there are more than seven, all in mMore. Count and at
 * pick the store by whether mMore is empty, so the constructors fill one of the two and leave the
 * other unused.
 */
#include "support/Tuple.h"

#include <unordered_set>

#include "platform/Exceptions.h"

namespace verbarium {

Tuple::Tuple(std::vector<Value> values) {
    if (values.size() > mInline.size()) {
        mMore = std::move(values);
        return;
    }
    for (Value& v : values)
        mInline[mCount++] = std::move(v);
}

// Fills all seven slots, with empty values past count. The count must not exceed seven, as at
// reads mInline without a check of its own.
Tuple::Tuple(InlineValues, std::uint8_t count, Value a, Value b, Value c, Value d, Value e, Value f,
             Value g)
    : mInline{std::move(a), std::move(b), std::move(c), std::move(d),
              std::move(e), std::move(f), std::move(g)},
      mCount(count) {}

Tuple Tuple::Of(Value a, Value b, Value c, Value d) {
    return Tuple(InlineValues{}, 4, std::move(a), std::move(b), std::move(c), std::move(d), Value(),
                 Value(), Value());
}

Tuple Tuple::Of(Value a, Value b, Value c, Value d, Value e, Value f) {
    return Tuple(InlineValues{}, 6, std::move(a), std::move(b), std::move(c), std::move(d),
                 std::move(e), std::move(f), Value());
}

Tuple Tuple::Of(Value a, Value b, Value c, Value d, Value e, Value f, Value g) {
    return Tuple(InlineValues{}, 7, std::move(a), std::move(b), std::move(c), std::move(d),
                 std::move(e), std::move(f), std::move(g));
}

Tuple Tuple::FromPair(const std::shared_ptr<Pair>& pair) {
    std::vector<Value> values;
    std::unordered_set<const Pair*> seen;
    // For a : (b : c) the loop adds a, steps to the right-hand pair, adds b, then adds c and ends,
    // as c is no pair. Pairs are remembered by address, so equal pairs that are separate objects
    // do not count as a loop.
    for (const Pair* p = pair.get(); p != nullptr;) {
        if (!seen.insert(p).second) {
            throw IllegalCastException(
                "Can't convert a chain of pairs that loops back on itself to a Tuple");
        }
        values.push_back(p->Left);
        if (p->Right.GetKind() != Value::Kind::Pair) {
            values.push_back(p->Right);
            break;
        }
        p = p->Right.AsPair().get();
    }
    return Tuple(std::move(values));
}

const Value& Tuple::operator[](std::int64_t index) const {
    // The check comes before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= Count()) {
        throw OutOfBoundsException("Tuple index " + std::to_string(index) + " is out of bounds (" +
                                   std::to_string(Count()) + " elements)");
    }
    return at(static_cast<std::size_t>(index));
}

int Tuple::Compare(const Tuple* other) const {
    if (other == nullptr)
        return 1;
    // Length decides before any element is looked at: (z) is smaller than (a, b).
    if (other->Count() < Count())
        return 1;
    if (Count() < other->Count())
        return -1;
    for (std::size_t i = 0; i < static_cast<std::size_t>(Count()); ++i) {
        const int c = Value::Compare(at(i), other->at(i));
        if (c != 0)
            return c > 0 ? 1 : -1;
    }
    return 0;
}

}  // namespace verbarium

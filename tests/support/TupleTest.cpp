/*
 * Checks a fixed list of values that is built from nested pairs, a vector or single values, and is
 * then read by index or compared as a whole. Pairs are flattened along their right side.
 * Comparison looks at the length first and then at the elements from left to right, which also
 * drives the equality and less-than operators. Short and long tuples are stored differently but
 * must behave the same.
 */
#include "support/Tuple.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"

namespace verbarium {
namespace {

TEST(TupleTest, FlattensPairsNestedToTheRight) {
    const Tuple t = Tuple::FromPair(MakePair("a", MakePair("b", MakePair("c", "d"))));
    ASSERT_EQ(t.Count(), 4);
    EXPECT_EQ(t[3].StringValue(), "d");
    EXPECT_THROW(t[4], OutOfBoundsException);
    EXPECT_THROW(t[-1], OutOfBoundsException);

    // A pair on the left side is not opened: a, (b, c), d makes three elements, and element 1 is
    // the very same pair object.
    auto inner = MakePair("b", "c");
    const Tuple left = Tuple::FromPair(MakePair("a", MakePair(inner, "d")));
    ASSERT_EQ(left.Count(), 3);
    EXPECT_EQ(left[1].AsPair(), inner);

    EXPECT_EQ(Tuple::FromPair(MakePair("a", "b")).Count(), 2);
    EXPECT_EQ(Tuple::FromPair(nullptr).Count(), 0);
}

TEST(TupleTest, LoopingChainRaisesInsteadOfHanging) {
    auto p = MakePair("a", Value());
    // The second pair leads back to the first, so following the right side would yield a, b, a, b
    // without end.
    p->Right = Value(MakePair("b", p));
    EXPECT_THROW(Tuple::FromPair(p), IllegalCastException);
    p->Right = Value();  // break the cycle so the pairs are freed
}

TEST(TupleTest, KeepsItsOwnCopyOfTheValues) {
    std::vector<Value> values = {"x", "y"};
    const Tuple t(values);
    // Changing the source vector afterwards must not show in the tuple.
    values[0] = "changed";
    EXPECT_EQ(t[0].StringValue(), "x");
}

TEST(TupleTest, ComparesByLengthThenElementWise) {
    const Tuple t12({1, 2});
    // A tuple ranks above no tuple at all, so null is a permitted argument here.
    EXPECT_EQ(t12.Compare(nullptr), 1);
    struct Case {
        Tuple a;
        Tuple b;
        int expected;
    } const cases[] = {
        {Tuple({1, 2}), Tuple({1, 2, 0}), -1},
        {Tuple({9, 9, 9}), Tuple({1, 2}), 1},
        {Tuple({1, 2}), Tuple({1, 3}), -1},
        {Tuple({"X", "y"}), Tuple({"x", "Y"}), 0},
        {Tuple({"de", "Menu", "Save", "Sichern"}), Tuple({"de", "Menu", "Save", "Speichern"}), -1},
        {Tuple({2.5}), Tuple({2}), 1},
        {Tuple(), Tuple(), 0},
        // Four values are held in the tuple itself, more in a list: both compare alike.
        {Tuple::Of("de", "Menu", "Save", "Sichern"), Tuple({"de", "Menu", "Save", "Sichern", ""}),
         -1},
        {Tuple({1, 2, 3, 4, 5}), Tuple({1, 2, 3, 4, 6}), -1},
        {Tuple({1, 2, 3, 4, 5}), Tuple({1, 2, 3, 5}), 1},
    };
    // Each case is also run with its sides swapped, where the sign must flip and 0 must stay 0.
    // This catches a comparison that looks at one side only.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Compare(&c.b), c.expected);
        EXPECT_EQ(c.b.Compare(&c.a), -c.expected);
    }
    EXPECT_TRUE(Tuple({"X", "y"}) == Tuple({"x", "Y"}));
    EXPECT_TRUE(Tuple({1, 2}) < Tuple({1, 3}));
    // A fifth value takes the tuple past what it holds in itself, so this reads the last element
    // from the list form.
    const Tuple five({1, 2, 3, 4, "five"});
    EXPECT_EQ(five.Count(), 5);
    EXPECT_EQ(five[4].StringValue(), "five");
    EXPECT_EQ(Tuple::Of("de", "Menu", "Save", "Sichern")[3].StringValue(), "Sichern");
}

TEST(TupleTest, IsHeldByADynamicValue) {
    // The value holds the tuple as a shared object, and ObjectAs has to give it back under its own
    // type.
    const Value v(std::make_shared<Tuple>(std::vector<Value>{"de", "ctx"}));
    ASSERT_NE(v.ObjectAs<Tuple>(), nullptr);
    EXPECT_EQ((*v.ObjectAs<Tuple>())[1].StringValue(), "ctx");
}

}  // namespace
}  // namespace verbarium

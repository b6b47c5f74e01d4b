/*
 * Checks that the dictionary gives back its entries in the order in which keys were first set,
 * through writes, removals, use as a plain Dictionary and sorting. Keys are matched without regard
 * to case. Most checks compare the list of keys with the list of values, because the two have to
 * stay in step. The sorting test also reads the debug log, which it shares with the rest of the
 * program and therefore resets.
 */
#include "support/OrderedDictionary.h"

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"

namespace verbarium {
namespace {

std::vector<std::string> keysOf(const OrderedDictionary& d) {
    return d.StringKeys();
}

// Setting a key again replaces its value in place: "b" becomes 4 but stays first. "finder" finds
// the entry "Finder", changes 5 to 6 and leaves the older spelling, so six writes make four
// entries.
TEST(OrderedDictionaryTest, KeepsFirstInsertionOrder) {
    OrderedDictionary d;
    d.SetValue("b", 1);
    d.SetValue("a", 2);
    d.SetValue("c", 3);
    d.SetValue("b", 4);
    d.SetValue("Finder", 5);
    d.SetValue("finder", 6);
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"b", "a", "c", "Finder"}));
    EXPECT_EQ(d.StringValues(), (std::vector<std::string>{"4", "2", "3", "6"}));
    EXPECT_EQ(d.Values().front(), Value(4));
    EXPECT_EQ(d.Count(), 4u);
    EXPECT_EQ(d.Key(3).StringValue(), "Finder");
    // With four entries the valid positions are 0 to 3, and both neighbours of that range raise.
    EXPECT_THROW(d.Key(4), OutOfBoundsException);
    EXPECT_THROW(d.Key(-1), OutOfBoundsException);
}

TEST(OrderedDictionaryTest, ConstructorFromPairsKeepsFirstPositionAndLastValue) {
    const OrderedDictionary d({Pair("x", 1), Pair("y", 2), Pair("X", 3)});
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(d.Value("x"), Value(3));
}

TEST(OrderedDictionaryTest, RemoveAndClear) {
    OrderedDictionary d({Pair("a", 1), Pair("b", 2), Pair("c", 3), Pair(7, "seven")});
    // Removing an absent key, text or number, does nothing and does not raise.
    d.Remove("missing");
    d.Remove(8);
    EXPECT_EQ(d.Count(), 4u);
    d.Remove("B");
    d.Remove(7.0);  // numbers compare by value
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(d.StringValues(), (std::vector<std::string>{"1", "3"}));
    // Removal gives up the place in the order, so "b" now lands after "c" instead of between "a"
    // and "c".
    d.SetValue("b", 9);
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"a", "c", "b"}));
    d.Clear();
    EXPECT_TRUE(d.Keys().empty());
    EXPECT_TRUE(d.Values().empty());
    EXPECT_TRUE(d.StringKeys().empty());
    EXPECT_TRUE(d.StringValues().empty());
    EXPECT_EQ(d.Count(), 0u);
}

TEST(OrderedDictionaryTest, WorksThroughTheBaseDictionary) {
    OrderedDictionary ordered;
    // Calls through the base reference must still reach the ordered class; otherwise its key order
    // would no longer agree with the stored entries.
    Dictionary& d = ordered;
    d.SetValue("z", 1);
    d.SetValue("y", 2);
    d.Remove("z");
    d.SetValue("z", 3);
    EXPECT_EQ(keysOf(ordered), (std::vector<std::string>{"y", "z"}));
    d.Clear();
    EXPECT_TRUE(ordered.Keys().empty());
}

TEST(OrderedDictionaryTest, SortByMovesKeysInStepWithTheSortStrings) {
    // The log is emptied first so that the last message is the one this test causes, and again at
    // the end so that later tests do not find it.
    Debugging::ResetForTesting();
    OrderedDictionary d({Pair("b", 1), Pair("A", 2), Pair("c", 3)});
    // Two sort strings for three entries raise before anything moves: both the dictionary and the
    // caller's list must be unchanged afterwards.
    std::vector<std::string> wrongLength = {"x", "y"};
    EXPECT_THROW(d.SortBy(wrongLength), InternalError);
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"b", "A", "c"}));
    EXPECT_EQ(wrongLength, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(Debugging::AllMessages().back(), "Internal Error: Assertion failed: ");

    // The strings belong to the entries by position: b has "3", A has "1", c has "2". Sorting
    // gives A, c, b, and the caller's list is sorted along with them.
    std::vector<std::string> sortKeys = {"3", "1", "2"};
    d.SortBy(sortKeys);
    EXPECT_EQ(sortKeys, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"A", "c", "b"}));
    EXPECT_EQ(d.StringValues(), (std::vector<std::string>{"2", "3", "1"}));

    d.SortByKey();
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"A", "b", "c"}));
    EXPECT_EQ(d.KeyAt(1).StringValue(), "b");  // walking the entries follows the new order too
    // Lookup by key must still find the right value after the entries have moved.
    EXPECT_EQ(d.Value("B"), Value(1));
    Debugging::ResetForTesting();
}

}  // namespace
}  // namespace verbarium

#include "support/ReadAhead.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace verbarium {
namespace {

// Every item is read exactly once, whichever thread reads it, and Read(i) returns only once item
// i is read; items helpers may not take are read on the caller when it asks for them.
TEST(ReadAheadTest, ReadsEachItemOnceAndInTimeForTheCaller) {
    for (const unsigned helpers : {0u, 1u, 3u}) {
        constexpr std::size_t kCount = 200;
        std::vector<bool> eligible(kCount, true);
        for (std::size_t i = 0; i < kCount; i += 7)
            eligible[i] = false;
        std::vector<std::atomic<int>> reads(kCount);
        std::vector<std::thread::id> readers(kCount);
        std::vector<char> callerSaid(kCount);
        ReadAhead ahead(eligible, helpers, [&](std::size_t i, bool onCaller) {
            // Some items take long, so that the caller reaches items a helper is still reading.
            if (i % 5 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            readers[i] = std::this_thread::get_id();
            callerSaid[i] = onCaller;
            ++reads[i];
        });
        for (std::size_t i = 0; i < kCount; ++i) {
            ahead.Read(i);
            ASSERT_EQ(reads[i].load(), 1) << "item " << i << " with " << helpers << " helpers";
            EXPECT_EQ(callerSaid[i] != 0, readers[i] == std::this_thread::get_id()) << "item " << i;
            if (!eligible[i]) {
                EXPECT_EQ(readers[i], std::this_thread::get_id()) << "item " << i;
            }
        }
    }
}

// What an item's reading throws reaches the caller when it asks for that item, not before, and
// the other items are read as usual.
TEST(ReadAheadTest, AnItemsErrorIsRethrownWhenThatItemIsAskedFor) {
    constexpr std::size_t kCount = 20;
    std::atomic<int> read{0};
    ReadAhead ahead(std::vector<bool>(kCount, true), 1, [&](std::size_t i, bool) {
        if (i == 12)
            throw std::runtime_error("item 12 is damaged");
        ++read;
    });
    for (std::size_t i = 0; i < 12; ++i)
        ahead.Read(i);
    EXPECT_THROW(
        {
            try {
                ahead.Read(12);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "item 12 is damaged");
                throw;
            }
        },
        std::runtime_error);
    for (std::size_t i = 13; i < kCount; ++i)
        ahead.Read(i);
    EXPECT_EQ(read.load(), static_cast<int>(kCount) - 1);
}

// After Stop helpers take nothing more: at most the items they had taken are read, and the
// caller can still have any item read.
TEST(ReadAheadTest, StoppedHelpersTakeNoMoreItems) {
    constexpr std::size_t kCount = 1000;
    std::atomic<int> read{0};
    {
        ReadAhead ahead(std::vector<bool>(kCount, true), 2, [&](std::size_t, bool) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            ++read;
        });
        ahead.Read(0);
        ahead.Stop();
        ahead.Read(kCount - 1);
        // The destructor waits for what helpers were reading when Stop came.
    }
    EXPECT_LT(read.load(), static_cast<int>(kCount) / 2);
}

}  // namespace
}  // namespace verbarium

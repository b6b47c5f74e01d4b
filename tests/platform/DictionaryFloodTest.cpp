#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Dictionary.h"

namespace verbarium {
namespace {

// The key hash as it was before it was seeded: FNV-1a, then a finaliser whose upper half places the
// key. A bundle can be made of keys that this fixed function sends to one corner of the table.
std::uint64_t unseededMix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

constexpr std::uint64_t kFnvPrime = 0x100000001B3ULL;

// n lower-case keys whose unseeded hashes agree in bits 40 to 49: in every table of 2^11 to 2^18
// slots they start within one run of 256 slots, so with linear probing each insertion walks past
// all the keys before it.
std::vector<std::string> collidingKeys(std::size_t n) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz012345";
    std::vector<std::string> keys;
    keys.reserve(n);
    std::string key = "flood.000000";
    std::uint64_t state[8];
    state[0] = 0xCBF29CE484222325ULL;
    for (char c : std::string_view(key).substr(0, 6))
        state[0] = (state[0] ^ static_cast<unsigned char>(c)) * kFnvPrime;
    // Six positions, each one of 32 characters, walked like an odometer with the hash of every
    // prefix kept, so that a candidate costs one step of FNV and the finaliser.
    const auto step = [&](int level, unsigned index) {
        key[6 + level] = alphabet[index];
        state[level + 1] = (state[level] ^ static_cast<unsigned char>(alphabet[index])) * kFnvPrime;
    };
    unsigned digits[6] = {};
    for (int level = 0; level < 6; ++level)
        step(level, 0);
    while (keys.size() < n) {
        for (unsigned last = 0; last < 32 && keys.size() < n; ++last) {
            step(5, last);
            if (((unseededMix(state[6]) >> 40) & 0x3FF) == 0)
                keys.push_back(key);
        }
        int level = 4;
        while (level >= 0 && ++digits[level] == 32)
            digits[level--] = 0;
        if (level < 0)
            break;
        for (int l = level; l < 5; ++l)
            step(l, digits[l]);
    }
    return keys;
}

double secondsToInsert(const std::vector<std::string>& keys) {
    const auto start = std::chrono::steady_clock::now();
    Dictionary d;
    for (const std::string& k : keys)
        d.SetValue(k, 1);
    EXPECT_EQ(d.Count(), keys.size());
    EXPECT_TRUE(d.HasKey(keys.back()));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A fixed hash lets a crafted bundle turn its import quadratic; the seeded one must spread the same
// keys as well as ordinary ones.
TEST(DictionaryFloodTest, KeysCraftedToCollideInsertAsFastAsOrdinaryOnes) {
    constexpr std::size_t kKeys = 100000;
    const std::vector<std::string> crafted = collidingKeys(kKeys);
    ASSERT_EQ(crafted.size(), kKeys);
    std::vector<std::string> ordinary;
    for (std::size_t i = 0; i < kKeys; ++i)
        ordinary.push_back("flood." + std::to_string(i));

    const double plain = secondsToInsert(ordinary);
    const double flooded = secondsToInsert(crafted);
    std::cout << "100000 ordinary keys: " << plain * 1000
              << " ms, 100000 crafted keys: " << flooded * 1000 << " ms\n";
    EXPECT_LT(flooded, 5 * plain + 0.25);
}

}  // namespace
}  // namespace verbarium

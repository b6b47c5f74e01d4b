/*
 * Turns keys into 64-bit hashes and files entry numbers under them in a power-of-two table that is
 * probed linearly. The upper half of a hash both picks the first slot and is stored in it, so the
 * table can grow without seeing any key again. The seed is drawn afresh in each process, so a hash
 * means nothing outside the process that made it.
 */
#include "platform/KeyIndex.h"

#include <cstring>
#include <random>
#include <string>

#include "platform/Text.h"

namespace verbarium {

namespace KeyHash {

namespace {

std::uint64_t seed() {
    static const std::uint64_t value = [] {
        std::random_device random;
        return 0xCBF29CE484222325ULL ^ ((std::uint64_t{random()} << 32) ^ random());
    }();
    return value;
}

// Spreads every input bit over the upper half, which places and tags a slot.
std::uint64_t finish(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

std::uint64_t step(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 29);
}

}  // namespace

std::uint64_t Bytes(std::string_view bytes) {
    // The length is mixed in because the tail is padded with zeros: "a" and "a\0" would otherwise
    // give step the same word.
    std::uint64_t h = seed() ^ bytes.size();
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = step(h, word);
    }
    if (n > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, n);
        h = step(h, word);
    }
    return finish(h);
}

std::uint64_t Folded(std::string_view text) {
    // Short ASCII keys are lowered on the stack; anything else is folded in full.
    char lowered[256];
    if (text.size() <= sizeof lowered) {
        unsigned char any = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            any |= c;
            lowered[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
        if (any < 0x80)
            return Bytes(std::string_view(lowered, text.size()));
    }
    return Bytes(Text::Fold(text));
}

}  // namespace KeyHash

namespace {

// At least two slots per key: 8 keys fit in 16 slots, 9 need 32.
std::size_t slotsFor(std::size_t keys) {
    std::size_t size = 16;
    while (size < keys * 2)
        size *= 2;
    return size;
}

void place(std::vector<std::uint64_t>& slots, std::uint64_t slot) {
    // The slot keeps the hash's upper half, which is also what places it.
    const std::size_t mask = slots.size() - 1;
    // The mask works as a modulo only because the size is a power of two. The walk ends because a
    // free slot is always left.
    std::size_t i = (slot >> 32) & mask;
    while (slots[i] != 0)
        i = (i + 1) & mask;
    slots[i] = slot;
}

}  // namespace

void KeySlots::Add(std::uint64_t hash, std::size_t entry) {
    if ((mCount + 1) * 2 > mSlots.size())
        rebuild(mCount + 1);
    // The + 1 keeps a used slot from being 0, even for entry 0 under a hash whose upper half is 0.
    place(mSlots, (hash & 0xFFFFFFFF00000000ULL) | (static_cast<std::uint64_t>(entry) + 1));
    ++mCount;
}

void KeySlots::Reserve(std::size_t n) {
    if (slotsFor(n) > mSlots.size())
        rebuild(n);
}

void KeySlots::Release() {
    // Swapping with an empty vector frees the memory, which clear() would keep.
    std::vector<std::uint64_t>().swap(mSlots);
    mCount = 0;
}

void KeySlots::rebuild(std::size_t n) {
    // mCount stays as it is, since the same entries are placed again.
    std::vector<std::uint64_t> old = std::move(mSlots);
    mSlots.assign(slotsFor(n), 0);
    for (std::uint64_t slot : old) {
        if (slot != 0)
            place(mSlots, slot);
    }
}

}  // namespace verbarium

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace verbarium {

// The hashing and the slot table that the dictionaries of the system share.
namespace KeyHash {

// A hash of bytes, eight at a time. Seeded once per process: with a fixed seed, keys can be made
// in advance that all land in one run of slots, and a bundle of them would make every insertion
// walk the whole run.
std::uint64_t Bytes(std::string_view bytes);
// Bytes(Text::Fold(text)), made without folding when text is ASCII (folding ASCII only lowers
// its capitals), which is nearly every key of a string table.
std::uint64_t Folded(std::string_view text);

}  // namespace KeyHash

// An open-addressing index from key hashes to entry numbers, kept at most half full. Each slot
// holds the upper half of the key's hash and the entry's number + 1, 0 when free; only the hash is
// kept, so a candidate is confirmed by the caller comparing the stored key. That keeps the index at
// 16 to 32 bytes per entry.
//
// Threads: Find may run on several threads at once; the other calls with no other call.
class KeySlots {
  public:
    // The entry whose hash is hash and for which same(entry) holds; nullopt when none.
    template <class Same>
    std::optional<std::size_t> Find(std::uint64_t hash, Same&& same) const {
        if (mSlots.empty())
            return std::nullopt;
        const std::size_t mask = mSlots.size() - 1;
        for (std::size_t i = (hash >> 32) & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = mSlots[i];
            if (slot == 0)
                return std::nullopt;
            if ((slot >> 32) == (hash >> 32)) {
                const auto entry = static_cast<std::size_t>(slot & 0xFFFFFFFFULL) - 1;
                if (same(entry))
                    return entry;
            }
        }
    }
    // Indexes entry under hash; entry must be below 2^32 - 1.
    void Add(std::uint64_t hash, std::size_t entry);
    // Makes room for n indexed entries in all, so that adding them moves nothing.
    void Reserve(std::size_t n);
    // Empties the index and gives its memory back.
    void Release();
    std::size_t Count() const { return mCount; }
    std::size_t MemoryUse() const { return mSlots.capacity() * sizeof(std::uint64_t); }

  private:
    void rebuild(std::size_t n);

    std::vector<std::uint64_t> mSlots;
    std::size_t mCount = 0;
};

}  // namespace verbarium

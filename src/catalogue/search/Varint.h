#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Unsigned numbers in variable-length bytes, as the search's posting lists hold them: seven bits
// a byte, the lowest first, the high bit set on every byte but the last.
namespace verbarium::Varint {

// How many bytes v takes.
inline std::size_t Length(std::uint32_t v) {
    std::size_t n = 1;
    for (; v >= 0x80; v >>= 7)
        ++n;
    return n;
}

// Writes v at `at`, which has room for Length(v) bytes; returns the byte after it.
inline std::uint8_t* Put(std::uint8_t* at, std::uint32_t v) {
    for (; v >= 0x80; v >>= 7)
        *at++ = static_cast<std::uint8_t>(v | 0x80);
    *at++ = static_cast<std::uint8_t>(v);
    return at;
}

inline void Append(std::vector<std::uint8_t>& out, std::uint32_t v) {
    const std::size_t at = out.size();
    out.resize(at + Length(v));
    Put(out.data() + at, v);
}

// Reads the number at p and moves p past it. For lists known to be whole (made here, or checked
// when adopted): nothing is checked.
inline std::uint32_t Get(const std::uint8_t*& p) {
    std::uint32_t v = 0;
    for (unsigned shift = 0;; shift += 7) {
        const std::uint8_t byte = *p++;
        v |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return v;
    }
}

}  // namespace verbarium::Varint

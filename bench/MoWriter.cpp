/*
 * Builds a whole .mo image in one string: the number of messages fixes the size of the header and
 * its two tables, and the sorted strings are then appended while put32 fills in the length and
 * offset of each.
 */
#include "MoWriter.h"

#include <algorithm>
#include <cstdint>

namespace verbarium::bench {

namespace {

// Writes by shifts, so the bytes come out little-endian on any host.
void put32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string MoBytes(std::vector<MoMessage> messages) {
    std::sort(messages.begin(), messages.end(),
              [](const MoMessage& a, const MoMessage& b) { return a.first < b.first; });
    const auto n = static_cast<std::uint32_t>(messages.size());
    const std::uint32_t originals = 28;
    // A table entry takes 8 bytes: with two messages the tables start at 28 and 44, and the
    // strings at 60.
    const std::uint32_t translations = originals + 8 * n;
    std::string out(translations + 8 * n, '\0');
    put32(out, 0, 0x950412DEu);
    put32(out, 4, 0);
    put32(out, 8, n);
    put32(out, 12, originals);
    put32(out, 16, translations);
    put32(out, 20, 0);
    put32(out, 24, static_cast<std::uint32_t>(out.size()));
    // Strings follow the tables, each with its NUL (not counted in its length): the originals,
    // then the translations.
    for (int table = 0; table < 2; ++table) {
        const std::uint32_t at = table == 0 ? originals : translations;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::string& s = table == 0 ? messages[i].first : messages[i].second;
            put32(out, at + 8 * i, static_cast<std::uint32_t>(s.size()));
            // Read before s is appended, so out.size() is where s will begin.
            put32(out, at + 8 * i + 4, static_cast<std::uint32_t>(out.size()));
            out += s;
            out += '\0';
        }
    }
    return out;
}

}  // namespace verbarium::bench

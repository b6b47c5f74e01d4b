#include "catalogue/formats/MoReader.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "catalogue/formats/GettextTables.h"

namespace verbarium::Formats {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSegmentsEnd = 0xffffffff;

class MoFile {
  public:
    MoFile(std::string_view bytes, GettextTables& tables) : mBytes(bytes), mTables(tables) {
        if (bytes.size() < 28)
            mTables.Fail("Not a gettext catalogue: too short for a header", "");
        mBigEndian = false;
        if (word(0) != kMagic) {
            mBigEndian = true;
            if (word(0) != kMagic)
                mTables.Fail("Not a gettext catalogue: bad magic number", "");
        }
    }

    std::uint32_t word(std::uint64_t offset) const {
        if (offset + 4 > mBytes.size())
            mTables.Fail("Offset " + std::to_string(offset) + " past the end of the file", "");
        const auto* p = reinterpret_cast<const unsigned char*>(mBytes.data() + offset);
        return mBigEndian ? (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                             std::uint32_t(p[2]) << 8 | p[3])
                          : (std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 |
                             std::uint32_t(p[1]) << 8 | p[0]);
    }

    // A table of count entries of entrySize bytes at offset must lie inside the file; checked
    // before anything is read or allocated for it.
    void checkTable(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize,
                    const char* what) const {
        if (offset + count * entrySize > mBytes.size())
            mTables.Fail(std::string("The ") + what + " (" + std::to_string(count) +
                             " entries at offset " + std::to_string(offset) +
                             ") runs past the end of the file",
                         "");
    }

    // The string of length bytes at offset, which a NUL must follow inside the file.
    std::string_view string(std::uint64_t length, std::uint64_t offset,
                            const std::string& where) const {
        if (offset + length >= mBytes.size() || mBytes[offset + length] != '\0')
            mTables.Fail("String (" + std::to_string(length) + " bytes at offset " +
                             std::to_string(offset) + ") past the end of the file or not ended",
                         where);
        return mBytes.substr(offset, length);
    }

    // A system-dependent string: static pieces at its descriptor's offset, with the segment
    // names between them in angle brackets ("I" bare), as msgunfmt writes them.
    std::string sysdepString(std::uint64_t descriptor, std::uint32_t segmentCount,
                             std::uint64_t segmentTable, const std::string& where) const {
        // A reference costs the file eight bytes but may repeat a long name, and every string
        // may share one descriptor: what a string grows to is checked against the budget left.
        const ReadBudget& budget = mTables.Budget();
        std::uint64_t piece = word(descriptor);
        std::string text;
        for (std::uint64_t at = descriptor + 4;; at += 8) {
            const std::uint64_t size = word(at);
            const std::uint32_t ref = word(at + 4);
            if (piece + size > mBytes.size())
                mTables.Fail("A system-dependent string runs past the end of the file", where);
            budget.Check(text.size() + size, where);
            text.append(mBytes.substr(piece, size));
            piece += size;
            if (ref == kSegmentsEnd)
                break;
            if (ref >= segmentCount)
                mTables.Fail("A system-dependent string names segment " + std::to_string(ref) +
                                 " of " + std::to_string(segmentCount),
                             where);
            std::string_view name = segment(segmentTable + 8ull * ref, where);
            budget.Check(text.size() + name.size() + 2, where);
            if (name == "I") {
                text += name;
            } else {
                text += '<';
                text += name;
                text += '>';
            }
        }
        // The last static piece holds the string's NUL.
        if (text.empty() || text.back() != '\0')
            mTables.Fail("A system-dependent string is not ended", where);
        text.pop_back();
        return text;
    }

    std::string_view segment(std::uint64_t entry, const std::string& where) const {
        const std::uint64_t length = word(entry);
        const std::uint64_t offset = word(entry + 4);
        if (offset + length > mBytes.size())
            mTables.Fail("A segment name runs past the end of the file", where);
        std::string_view name = mBytes.substr(offset, length);
        while (!name.empty() && name.back() == '\0')
            name.remove_suffix(1);
        return name;
    }

  private:
    std::string_view mBytes;
    GettextTables& mTables;
    bool mBigEndian = false;
};

}  // namespace

std::vector<Table> ReadMo(std::string_view bytes, const Source& source) {
    GettextTables tables(source, bytes.size());
    const MoFile mo(bytes, tables);
    const std::uint32_t revision = mo.word(4);
    if ((revision >> 16) > 1)
        tables.Fail("Unsupported gettext catalogue revision " + std::to_string(revision >> 16) +
                        "." + std::to_string(revision & 0xffff),
                    "");
    const std::uint64_t count = mo.word(8);
    const std::uint64_t originals = mo.word(12);
    const std::uint64_t translations = mo.word(16);
    mo.checkTable(originals, count, 8, "table of original strings");
    mo.checkTable(translations, count, 8, "table of translated strings");

    auto message = [&](std::uint64_t i) {
        const std::string where = "message " + std::to_string(i + 1);
        return std::pair{
            mo.string(mo.word(originals + 8 * i), mo.word(originals + 8 * i + 4), where),
            mo.string(mo.word(translations + 8 * i), mo.word(translations + 8 * i + 4), where)};
    };
    // The header comes first in a sorted catalogue, but its charset governs every message: look
    // for it before converting anything.
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto [id, str] = message(i);
        if (id.empty()) {
            tables.SetHeader(str);
            break;
        }
    }
    // msgfmt writes the msgids sorted, and they stay in the file's bytes while they are added.
    tables.BeginSortedKeys();
    // The tables are sized once from the lengths the file states (a hint only, so a file whose
    // entries share one long string reserves no more than its size).
    std::uint64_t idBytes = 0, strBytes = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        idBytes += mo.word(originals + 8 * i);
        strBytes += mo.word(translations + 8 * i);
    }
    tables.Reserve(count, std::min<std::uint64_t>(idBytes, bytes.size()),
                   std::min<std::uint64_t>(strBytes, bytes.size()));
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto [id, str] = message(i);
        if (!id.empty())
            tables.Add(id, str, "message " + std::to_string(i + 1));
    }

    tables.EndOfSortedKeys();

    if ((revision & 0xffff) >= 1) {
        const std::uint32_t segments = mo.word(28);
        const std::uint64_t segmentTable = mo.word(32);
        const std::uint64_t sysdepCount = mo.word(36);
        const std::uint64_t sysdepOriginals = mo.word(40);
        const std::uint64_t sysdepTranslations = mo.word(44);
        mo.checkTable(segmentTable, segments, 8, "table of system-dependent segments");
        mo.checkTable(sysdepOriginals, sysdepCount, 4, "table of system-dependent originals");
        mo.checkTable(sysdepTranslations, sysdepCount, 4, "table of system-dependent translations");
        for (std::uint64_t i = 0; i < sysdepCount; ++i) {
            const std::string where = "system-dependent message " + std::to_string(i + 1);
            const std::string id =
                mo.sysdepString(mo.word(sysdepOriginals + 4 * i), segments, segmentTable, where);
            const std::string str =
                mo.sysdepString(mo.word(sysdepTranslations + 4 * i), segments, segmentTable, where);
            tables.Add(id, str, where);
        }
    }
    return tables.Take("");
}

}  // namespace verbarium::Formats

/*
 * Builds gettext and Qt translation files in memory as byte strings, and can write a whole tree of
 * catalogues to disk. Both writers append to one growing string, so the order of the appends fixes
 * the layout of the file. The .mo writer takes the string's current size as the offset of whatever
 * comes next, and patches fields whose values come later through set32. The .qm writer collects
 * each section in a string of its own first, because the length goes before the contents. MoBytes
 * and WriteLocaleTree put the header message first and leave the encoding to MoFile::Bytes.
 */
#include "FixturesLinux.h"

#include <cstdint>
#include <utility>

#include "Fixtures.h"

namespace verbarium::fixtures {

namespace {

// The shifts run 24, 16, 8, 0 for big-endian and 0, 8, 16, 24 for little-endian, whatever the
// host's own order: 0x950412de in little-endian becomes de 12 04 95.
void put32(std::string& out, std::uint32_t v, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        out += static_cast<char>((v >> shift) & 0xff);
    }
}

// Overwrites four bytes that must already be there. Four bytes replace four, so no offset recorded
// earlier moves.
void set32(std::string& out, std::size_t at, std::uint32_t v, bool bigEndian) {
    std::string word;
    put32(word, v, bigEndian);
    out.replace(at, 4, word);
}

}  // namespace

std::string MoFile::Bytes() const {
    // Only the low half, the minor number, decides: revision 0x10000 gives the short header,
    // 0x10001 the long one.
    const bool sysdep = (Revision & 0xffff) >= 1;
    const std::uint32_t n = static_cast<std::uint32_t>(Messages.size());
    // Seven words make 28 bytes; the five system-dependent words bring it to 48.
    const std::uint32_t headerSize = sysdep ? 48 : 28;
    std::string out;
    put32(out, 0x950412de, BigEndian);
    put32(out, Revision, BigEndian);
    put32(out, n, BigEndian);
    put32(out, headerSize, BigEndian);           // O
    put32(out, headerSize + 8 * n, BigEndian);   // T
    put32(out, 0, BigEndian);                    // S: no hash table
    // With two messages and the short header, O is 28, T is 44 and H is 60, which is also where
    // the first string starts.
    put32(out, headerSize + 16 * n, BigEndian);  // H
    if (sysdep) {
        // These words lie at 28 to 44: segment count, segment table, message count, msgid table,
        // msgstr table. Each is set once its part of the file has a known place.
        for (int i = 0; i < 5; ++i)
            put32(out, 0, BigEndian);  // filled below
    }
    const std::size_t tables = out.size();
    // Room for both tables, n msgid entries and then n msgstr entries, each a length and an offset
    // of four bytes. Reserving it now lets out.size() give true string offsets in the loop.
    out.append(16 * n, '\0');
    // Strings after the tables, each with its NUL.
    for (std::uint32_t i = 0; i < n; ++i) {
        set32(out, tables + 8 * i, static_cast<std::uint32_t>(Messages[i].Id.size()), BigEndian);
        // The offset has to be taken before the string is appended. The length set above leaves
        // out the NUL, which is written all the same.
        set32(out, tables + 8 * i + 4, static_cast<std::uint32_t>(out.size()), BigEndian);
        out += Messages[i].Id;
        out += '\0';
        set32(out, tables + 8 * n + 8 * i, static_cast<std::uint32_t>(Messages[i].Str.size()),
              BigEndian);
        set32(out, tables + 8 * n + 8 * i + 4, static_cast<std::uint32_t>(out.size()), BigEndian);
        out += Messages[i].Str;
        out += '\0';
    }
    if (!sysdep)
        return out;
    // Segment names, then the segment table.
    std::vector<std::uint32_t> nameAt;
    for (const std::string& s : Segments) {
        nameAt.push_back(static_cast<std::uint32_t>(out.size()));
        out += s;
        out += '\0';
    }
    set32(out, 28, static_cast<std::uint32_t>(Segments.size()), BigEndian);
    set32(out, 32, static_cast<std::uint32_t>(out.size()), BigEndian);
    for (std::size_t i = 0; i < Segments.size(); ++i) {
        // Unlike the lengths in the message tables, this one counts the NUL.
        put32(out, static_cast<std::uint32_t>(Segments[i].size() + 1), BigEndian);
        put32(out, nameAt[i], BigEndian);
    }
    // Descriptors: static pieces written first, then the descriptor pointing at them.
    auto descriptor = [&](const MoSysdepString& s) {
        // The pieces lie back to back, so one offset serves them all and the sizes tell where each
        // begins. Pieces "a " and " b" around segment 0 give the text "a  b" with a NUL, then
        // piecesAt, the pair 2, 0 and the pair 3, 0xffffffff.
        const std::uint32_t piecesAt = static_cast<std::uint32_t>(out.size());
        for (std::size_t i = 0; i < s.Pieces.size(); ++i) {
            out += s.Pieces[i];
            if (i + 1 == s.Pieces.size())
                out += '\0';
        }
        const std::uint32_t at = static_cast<std::uint32_t>(out.size());
        put32(out, piecesAt, BigEndian);
        for (std::size_t i = 0; i < s.Pieces.size(); ++i) {
            const bool last = i + 1 == s.Pieces.size();
            put32(out, static_cast<std::uint32_t>(s.Pieces[i].size() + (last ? 1 : 0)), BigEndian);
            // The last piece has no segment after it and carries the end mark instead, so Segments
            // is not read past its end.
            put32(out, last ? 0xffffffffu : s.Segments[i], BigEndian);
        }
        return at;
    };
    // Descriptors differ in length, so their offsets are collected here and written as two plain
    // tables after the last descriptor.
    std::vector<std::uint32_t> ids, strs;
    for (const MoSysdepMessage& m : Sysdep) {
        ids.push_back(descriptor(m.Id));
        strs.push_back(descriptor(m.Str));
    }
    set32(out, 36, static_cast<std::uint32_t>(Sysdep.size()), BigEndian);
    // Must come before the loop below, while the size still equals the start of the msgid table;
    // the same holds for the msgstr table.
    set32(out, 40, static_cast<std::uint32_t>(out.size()), BigEndian);
    for (std::uint32_t v : ids)
        put32(out, v, BigEndian);
    set32(out, 44, static_cast<std::uint32_t>(out.size()), BigEndian);
    for (std::uint32_t v : strs)
        put32(out, v, BigEndian);
    return out;
}

std::string MoHeader(const std::string& charset) {
    return "Project-Id-Version: test\nMIME-Version: 1.0\nContent-Type: text/plain; charset=" +
           charset + "\nContent-Transfer-Encoding: 8bit\n";
}

std::string MoBytes(std::vector<MoMessage> messages) {
    MoFile f;
    f.Messages = {{"", MoHeader()}};
    for (auto& m : messages)
        f.Messages.push_back(std::move(m));
    return f.Bytes();
}

void WriteLocaleTree(const std::filesystem::path& root, const std::string& prefix, int domains,
                     const std::string& item, int items) {
    for (int d = 0; d < domains; ++d) {
        const std::string domain = prefix + std::to_string(d);
        for (const auto& [lang, cancel] : {std::pair{"de", "Abbrechen"}, std::pair{"fr", "Annuler"},
                                           std::pair{"ja", "キャンセル"}}) {
            MoFile mo;
            mo.Messages.push_back({"", MoHeader()});
            mo.Messages.push_back({"Cancel", cancel});
            // With prefix "app" and item "Item", the first message of the German app0 is "Item 0
            // of app0", translated as "de 0". The domain in the msgid keeps messages of different
            // domains apart.
            for (int i = 0; i < items; ++i)
                mo.Messages.push_back({item + " " + std::to_string(i) + " of " + domain,
                                       std::string(lang) + " " + std::to_string(i)});
            WriteFile(root / lang / "LC_MESSAGES" / (domain + ".mo"), mo.Bytes());
        }
    }
}

std::string QmFile::Bytes() const {
    static const unsigned char magic[16] = {0x3C, 0xB8, 0x64, 0x18, 0xCA, 0xEF, 0x9C, 0x95,
                                            0xCD, 0x21, 0x1C, 0xBF, 0x60, 0xA1, 0xBD, 0xDD};
    std::string out(reinterpret_cast<const char*>(magic), 16);
    auto section = [&](unsigned char tag, const std::string& body) {
        out += static_cast<char>(tag);
        put32(out, static_cast<std::uint32_t>(body.size()), true);
        out += body;
    };
    auto field = [](std::string& body, unsigned char tag, const std::string& bytes) {
        body += static_cast<char>(tag);
        put32(body, static_cast<std::uint32_t>(bytes.size()), true);
        body += bytes;
    };
    if (!Dependencies.empty()) {
        std::string body;
        for (const std::string& d : Dependencies) {
            const std::string utf16 = Utf16(d, true, false);
            put32(body, static_cast<std::uint32_t>(utf16.size()), true);
            body += utf16;
        }
        section(0x96, body);
    }
    if (!Language.empty())
        section(0xA7, Language);
    // Without messages neither the hashes nor the messages section is written, which leaves a file
    // of dependencies and language alone.
    if (!Messages.empty()) {
        std::string body;
        for (const QmMessage& m : Messages) {
            for (const std::string& t : m.Translations) {
                // The byte 0xff occurs nowhere in valid UTF-8, so this mark cannot be mistaken for
                // a real translation.
                if (t == "\xff")  // a null form
                {
                    body += '\x03';
                    // This length has no bytes after it. An empty translation differs: it is a
                    // field of length 0.
                    put32(body, 0xffffffff, true);
                } else {
                    field(body, 3, Utf16(t, true, false));
                }
            }
            if (m.WriteSource)
                field(body, 6, m.Source);
            // Written even when empty, unlike the comment.
            field(body, 7, m.Context);
            if (!m.Comment.empty())
                field(body, 8, m.Comment);
            // Ends the message; without it the next message's fields would run on from this one.
            body += '\x01';
        }
        // The hashes section comes first in lrelease's files; its contents are not read.
        section(0x42, std::string());
        section(0x69, body);
    }
    return out;
}

}  // namespace verbarium::fixtures

#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Writers of Linux translation files for tests and fuzz seeds: gettext .mo catalogues and Qt .qm
// files, byte for byte as msgfmt and lrelease lay them out.
namespace verbarium::fixtures {

// One gettext message: msgid as stored ("ctxt\x04id" for a context, "id\0plural" for plural
// forms), msgstr with its forms separated by NULs. The header is the message with msgid "".
struct MoMessage {
    std::string Id;
    std::string Str;
};

// A system-dependent message: static pieces with segment numbers between them. Pieces has one
// element more than Segments; the NUL is added.
struct MoSysdepString {
    std::vector<std::string> Pieces;
    std::vector<unsigned> Segments;
};
struct MoSysdepMessage {
    MoSysdepString Id;
    MoSysdepString Str;
};

struct MoFile {
    std::vector<MoMessage> Messages;
    bool BigEndian = false;
    // Major << 16 | minor; a minor of 1 or more writes the system-dependent tables.
    unsigned Revision = 0;
    // Segment names ("PRIu64", "I"), stored with their NUL as msgfmt stores them.
    std::vector<std::string> Segments;
    std::vector<MoSysdepMessage> Sysdep;

    std::string Bytes() const;
};

// A header entry's msgstr declaring charset.
std::string MoHeader(const std::string& charset = "UTF-8");

// The bytes of a UTF-8 catalogue of a header and messages.
std::string MoBytes(std::vector<MoMessage> messages);

// Writes under root a locale tree of domains text domains (prefix0, prefix1...) in German, French
// and Japanese: each translates "Cancel" and items messages "<item> N of <domain>".
void WriteLocaleTree(const std::filesystem::path& root, const std::string& prefix, int domains,
                     const std::string& item, int items);

// One Qt message. Translations are UTF-8 here and written as UTF-16BE, one per plural form; a
// translation "\xff" is written as a null form.
struct QmMessage {
    std::string Context;
    std::string Source;
    std::string Comment;
    std::vector<std::string> Translations;
    bool WriteSource = true;
};

struct QmFile {
    std::vector<QmMessage> Messages;
    // Written as a dependencies section ("qtbase_de"...); a file may hold only these.
    std::vector<std::string> Dependencies;
    std::string Language;

    std::string Bytes() const;
};

}  // namespace verbarium::fixtures

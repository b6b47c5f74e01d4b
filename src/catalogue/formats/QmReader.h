#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/formats/Formats.h"

namespace verbarium::Formats {

// A compiled Qt translation (.qm): the 16-byte magic, then sections of a tag byte and a
// big-endian length. The messages section gives, per message, its context, source text,
// comment and translations (UTF-16BE, one per plural form, joined by line feeds). One table per
// Qt context (language left to the file's place), in order of first appearance, then their
// source tables. The key is the source text, or "comment\x04source" where the context holds the
// source text more than once with different comments. Messages without source text or without
// any translation are left out; a file that only lists its dependencies reads as empty. A
// message's comment is also its entries' note.
std::vector<Table> ReadQm(std::string_view bytes, const Source& source);

// The language and the catalogue a Qt translation's name gives: "qtbase_pt_BR" is qtbase and
// pt_BR, "qt_help_de" is qt_help and de. The language is empty when the name ends in none.
struct QmName {
    std::string Catalogue;
    std::string Lang;
};
QmName SplitQmName(std::string_view nameWithoutExtension);

}  // namespace verbarium::Formats

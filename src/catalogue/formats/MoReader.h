#pragma once

#include <string_view>
#include <vector>

#include "catalogue/formats/Formats.h"

namespace verbarium::Formats {

// A compiled gettext catalogue (.mo): either byte order, revisions 0 and 1 (with the
// system-dependent strings of minor revision 1, written as msgunfmt writes them: "%<PRIu64>",
// "%Id"). The header entry (msgid "") is no message: its charset converts the others. Returns
// the translations (language left to the file's place) and their source table, mapped as
// GettextTables says. Every count, offset and length is checked against the file first.
std::vector<Table> ReadMo(std::string_view bytes, const Source& source);

}  // namespace verbarium::Formats

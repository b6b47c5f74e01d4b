#pragma once

#include <string_view>
#include <vector>

#include "catalogue/formats/Formats.h"

namespace verbarium::Formats {

// A gettext source catalogue (.po), as msgfmt reads it: comments ("#,", "#.", "#:", "#|"),
// msgctxt, msgid, msgid_plural, msgstr and msgstr[N], adjacent strings joined, the C escapes
// msgfmt accepts (\n \t \r \a \b \f \v \\ \" \ooo \xhh; any other escape is an error). Obsolete
// ("#~") and untranslated messages are left out, so are fuzzy ones unless withFuzzy. The header
// entry's charset converts the text. The language is the file name's (Source::Context, "de" for
// "de.po") when it reads as a language code, else the header's "Language:", else left to the
// file's place. Mapped as GettextTables says. A syntax error names its line. A message's note is
// its extracted comments ("#.", a line each), then "Used in: " and its references ("#:", joined
// by ", ").
std::vector<Table> ReadPo(std::string_view bytes, const Source& source, bool withFuzzy);
// ReadPo without fuzzy messages.
std::vector<Table> ReadPoFile(std::string_view bytes, const Source& source);

// Whether name reads as a language code: "de", "pt_BR", "sr@latin", "zh_Hans" (two or three
// lowercase letters, then "_" parts of letters or digits, then an optional "@modifier").
bool LooksLikeLanguageCode(std::string_view name);

}  // namespace verbarium::Formats

#pragma once

#include <string>
#include <utility>
#include <vector>

namespace verbarium::bench {

// One gettext message as a .mo file stores it: the original string ("ctxt\x04id" with a
// context, "id\0plural" with plural forms) and the translation (plural forms separated by NULs).
// The header is the message whose original string is empty.
using MoMessage = std::pair<std::string, std::string>;

// A gettext .mo file as msgfmt writes it: little-endian, revision 0, the messages sorted by
// original string (byte order), no hash table. Messages with the same original string must not
// be given twice. Kept apart from the readers and from the test fixtures so that the corpus does
// not depend on the code it measures.
std::string MoBytes(std::vector<MoMessage> messages);

}  // namespace verbarium::bench

#pragma once

#include <cstdint>
#include <string>

// Files built to exhaust a reader's memory from a few bytes, for the tests of the readers' budgets
// and as fuzz seeds. Each is small at the sizes the tests use and grows with its parameters.
namespace verbarium::fixtures {

// A gettext catalogue of revision 1 whose count system-dependent messages all use one
// descriptor: a string that names one segment of segmentLength bytes repeats times times.
std::string MoSharedDescriptor(std::uint32_t count, std::uint32_t repeats,
                               std::uint32_t segmentLength);

// A gettext catalogue of count messages whose msgids are the longest suffixes of one run of
// runLength letters, shortest first as msgfmt sorts them, all translated by "".
std::string MoSuffixes(std::uint32_t count, std::uint32_t runLength);

// A Qt translation of count messages with short distinct source texts ("0", "1"...), each
// translated by "x".
std::string QmTinyMessages(int count);

// A binary property list whose root dictionary maps count keys ("k0", "k1"...) to one shared text
// of length bytes.
std::string PlistSharedText(std::uint32_t count, std::uint32_t length);

// A plural dictionary of count entries, each a wording of four references to one variable of six
// forms of 36 letters: 1,296 lines of some 170 bytes from less than a kilobyte.
std::string StringsDictCombinations(int count);

}  // namespace verbarium::fixtures

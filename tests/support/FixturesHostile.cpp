/*
 * Generates small files in which many references lead to the same few bytes, so a reader that
 * expands each reference on its own needs far more memory than the file's size suggests. The
 * gettext catalogues are laid out by hand: all offsets are computed first and the parts are then
 * appended in that same order, so a change to one part must be made in both places. The others use
 * the Qt, property list and plural dictionary builders.
 */
#include "support/FixturesHostile.h"

#include <utility>
#include <vector>

#include "support/FixturesApple.h"
#include "support/FixturesLinux.h"
#include "support/FixturesPlist.h"

namespace verbarium::fixtures {

namespace {

// v in four bytes, least significant first, as a little-endian catalogue holds it.
std::string le32(std::uint32_t v) {
    // Each cast keeps the lowest byte of the shifted value, so 0x950412de comes out as DE 12 04
    // 95.
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

}  // namespace

std::string MoSharedDescriptor(std::uint32_t count, std::uint32_t repeats,
                               std::uint32_t segmentLength) {
    // The header is twelve words of four bytes, so the segment table starts at 48. With count 3,
    // repeats 2 and segmentLength 7, the name is at 56, the descriptor at 64, the two tables at 92
    // and 104, and the final zero byte at 116.
    const std::uint32_t segmentTable = 48;
    const std::uint32_t segmentName = segmentTable + 8;
    const std::uint32_t descriptor = segmentName + segmentLength + 1;
    const std::uint32_t originals = descriptor + 4 + 8 * (repeats + 1);
    const std::uint32_t translations = originals + 4 * count;
    const std::uint32_t nul = translations + 4 * count;
    std::string b = le32(0x950412de) + le32(1) + le32(0) + le32(48) + le32(48) + le32(0) + le32(0) +
                    le32(1) + le32(segmentTable) + le32(count) + le32(originals) +
                    le32(translations);
    b += le32(segmentLength) + le32(segmentName);
    b += std::string(segmentLength, 'x') + '\0';
    b += le32(nul);
    // Each pair says "no fixed text, then segment 0". The last pair takes the one fixed byte, the
    // closing zero, and 0xffffffff ends the list in place of a segment number.
    for (std::uint32_t i = 0; i < repeats; ++i)
        b += le32(0) + le32(0);
    b += le32(1) + le32(0xffffffff);
    // One loop fills both tables, originals and translations, and every slot holds the same
    // offset. Four more bytes thus cost a reader another repeats times segmentLength bytes.
    for (std::uint32_t i = 0; i < 2 * count; ++i)
        b += le32(descriptor);
    b += '\0';
    return b;
}

std::string MoSuffixes(std::uint32_t count, std::uint32_t runLength) {
    const std::uint32_t originals = 28;
    const std::uint32_t translations = originals + 8 * count;
    const std::uint32_t run = translations + 8 * count;
    std::string b = le32(0x950412de) + le32(0) + le32(count) + le32(originals) +
                    le32(translations) + le32(0) + le32(0);
    for (std::uint32_t i = 0; i < count; ++i) {
        // With count 3 and runLength 10 the lengths are 8, 9 and 10, starting 2, 1 and 0 letters
        // into the run, so all end at the same zero byte. runLength must be at least count - 1, or
        // the unsigned subtraction wraps.
        const std::uint32_t skip = count - 1 - i;
        b += le32(runLength - skip) + le32(run + skip);
    }
    for (std::uint32_t i = 0; i < count; ++i)
        b += le32(0) + le32(run + runLength);
    b += std::string(runLength, 'a') + '\0';
    return b;
}

std::string QmTinyMessages(int count) {
    QmFile qm;
    for (int i = 0; i < count; ++i)
        qm.Messages.push_back({"", std::to_string(i), "", {"x"}});
    return qm.Bytes();
}

std::string PlistSharedText(std::uint32_t count, std::uint32_t length) {
    std::vector<std::string> objects;
    // Objects are numbered by position: for count 3 the root is 0, the keys are 1 to 3 and the
    // text is 4. The low half F of the marker says that the size follows as an integer, here four
    // bytes with the highest first.
    std::string root = "\xDF";
    root += '\x12' + std::string{static_cast<char>(count >> 24), static_cast<char>(count >> 16),
                                 static_cast<char>(count >> 8), static_cast<char>(count)};
    for (std::uint32_t i = 0; i < count; ++i)
        root += PlistRef(1 + i, 4);
    for (std::uint32_t i = 0; i < count; ++i)
        root += PlistRef(1 + count, 4);
    objects.push_back(root);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string key = "k" + std::to_string(i);
        // The low half of the marker holds the length, which works only below 15. A "k" with at
        // most ten digits makes 11 characters, so it fits.
        objects.push_back(static_cast<char>(0x50 | key.size()) + key);
    }
    std::string text =
        "\x5F\x12" + std::string{static_cast<char>(length >> 24), static_cast<char>(length >> 16),
                                 static_cast<char>(length >> 8), static_cast<char>(length)};
    objects.push_back(text + std::string(length, 't'));
    return BinaryPlistFromObjects(objects, 0, 4, 4);
}

std::string StringsDictCombinations(int count) {
    // All six forms have the same length, so no choice of forms is cheaper than another. Four
    // independent references give 6 x 6 x 6 x 6 = 1296 combinations per entry.
    const std::string form(36, 'n');
    const PluralVariable n{"n",
                           {{"zero", form},
                            {"one", form},
                            {"two", form},
                            {"few", form},
                            {"many", form},
                            {"other", form}}};
    std::vector<std::pair<std::string, PlistNode>> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({"k" + std::to_string(i), PluralEntry("%#@n@ %#@n@ %#@n@ %#@n@", {n})});
    return StringsDict(entries);
}

}  // namespace verbarium::fixtures

/*
 * Holds a reader to two limits: the size of the file it opens and the memory its results may take.
 * The two size checks draw their cap from the file's name unless the caller passes one, and both
 * end in the same error. A budget works out its allowance once, on construction; charges are then
 * summed inline against it and come here only to raise. An overrun of either limit raises
 * CustomException with the file attached.
 */
#include "catalogue/formats/ReadBudget.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "platform/Text.h"
#include "support/Exceptions.h"

namespace verbarium::Formats {

namespace {

// Real files stay far below these: the largest catalogues of whole desktops and office suites
// take a few megabytes.
constexpr std::array<SizeCap, 10> kCaps{{
    {".strings", "strings file", 64 * kMiB},
    {".stringsdict", "plural dictionary", 16 * kMiB},
    {".nib", "compiled interface", 16 * kMiB},
    {".loctable", "localization table", 64 * kMiB},
    {".mo", "gettext catalogue", 128 * kMiB},
    {".po", "gettext source catalogue", 128 * kMiB},
    {".qm", "Qt translation", 64 * kMiB},
    {".desktop", "desktop entry", 1 * kMiB},
    {".xcstrings", "String Catalog", 64 * kMiB},
    {"", "resource file", 64 * kMiB},
}};

[[noreturn]] void tooLarge(const std::shared_ptr<FileItem>& file, std::uint64_t size,
                           std::uint64_t cap, std::string_view kind) {
    // The exact count stands beside the rounded one because rounding can hide the excess: one byte
    // over 64 MiB shows as "64.0 MiB (67108865 bytes)".
    throw CustomException("File too large: " + SizeText(size) + " (" + std::to_string(size) +
                              " bytes); a " + std::string(kind) + " is read up to " + SizeText(cap),
                          file, false);
}

}  // namespace

const SizeCap& SizeCapFor(std::string_view fileName) {
    for (const SizeCap& c : kCaps) {
        // The name must be longer than the extension, so a file called just ".po" gets the general
        // row.
        if (!c.Extension.empty() && fileName.size() > c.Extension.size() &&
            Text::Equals(fileName.substr(fileName.size() - c.Extension.size()), c.Extension))
            return c;
    }
    // The row with the empty extension is found by position and must stay last.
    return kCaps.back();
}

std::string SizeText(std::uint64_t bytes) {
    if (bytes < kKiB)
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    const char* unit = "KiB";
    // 3145728 bytes become 3072 KiB, then 3.0 MiB; the loop stops at TiB however large the value.
    double value = static_cast<double>(bytes) / kKiB;
    for (const char* next : {"MiB", "GiB", "TiB"}) {
        if (value < 1024)
            break;
        value /= 1024;
        unit = next;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, unit);
    return text;
}

void CheckSize(const std::shared_ptr<FileItem>& file, std::uint64_t cap) {
    if (!file)
        throw NilObjectException("Formats::CheckSize: no file given");
    const SizeCap& kind = SizeCapFor(file->Name());
    const std::uint64_t limit = cap ? cap : kind.Bytes;
    const FileItem::Stamp stamp = FileItem::StampOf(file->Path());
    // What is not a regular file passes, and so does a file of exactly the limit.
    if (stamp.Type != FileItem::Stamp::Kind::File || stamp.Size <= limit)
        return;
    // Opened without reading a byte, so that whoever watches the reads (the cache) learns of
    // the file and notices when it changes.
    try {
        // A failure here is dropped so that the size error below is the one reported.
        file->ReadPrefix(0);
    } catch (const RuntimeException&) {
    }
    tooLarge(file, stamp.Size, limit, kind.Kind);
}

std::string_view ReadWithinCap(const std::shared_ptr<FileItem>& file, std::uint64_t cap) {
    if (!file)
        throw NilObjectException("Formats::ReadWithinCap: no file given");
    const SizeCap& kind = SizeCapFor(file->Name());
    const std::uint64_t limit = cap ? cap : kind.Bytes;
    // The size is checked on the file opened for reading: one look per file, not two.
    std::uint64_t size = 0;
    const auto bytes = file->ReadAllReusedWithin(limit, size);
    if (!bytes || size > limit)
        tooLarge(file, size, limit, kind.Kind);
    return *bytes;
}

ReadBudget::ReadBudget(std::uint64_t inputBytes, const Limits& limits,
                       std::shared_ptr<FileItem> file)
    : mInput(inputBytes), mLimits(limits), mFile(std::move(file)) {
    // A ratio of 0 counts as 1, which keeps the division below defined.
    const std::uint64_t ratio = std::max<std::uint64_t>(mLimits.OutputRatio, 1);
    // Dividing first keeps the product from overflowing. By default 256 MiB / 64 puts the
    // threshold at 4 MiB: larger inputs get the cap, while a 1 MiB file gets 65 MiB. This stands
    // in the body because mAllowance is declared before mLimits and would be initialized before
    // it.
    mAllowance = inputBytes >= mLimits.OutputCap / ratio
                     ? mLimits.OutputCap
                     : std::min(mLimits.OutputCap, inputBytes * ratio + mLimits.OutputFloor);
}

void ReadBudget::exceeded(std::string_view where) const {
    std::string message = "Too much to read: what the file holds would take more than " +
                          SizeText(mAllowance) + " of memory, the budget of a file of " +
                          SizeText(mInput) + " (" + std::to_string(mLimits.OutputRatio) +
                          " times its size plus " + SizeText(mLimits.OutputFloor) + ", at most " +
                          SizeText(mLimits.OutputCap) + ")";
    if (!where.empty())
        message += "; stopped at " + std::string(where);
    throw CustomException(message, mFile, false);
}

}  // namespace verbarium::Formats

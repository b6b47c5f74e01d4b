#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace verbarium {
class FileItem;
}

// What a reader may spend on one file, set here for every reader. Two rules keep a small hostile
// file from taking the machine's memory, or a large one from being read at all:
//   - a cap on the file's size per kind, checked before a byte is read (a strings file of 2 GB is
//     no resource file);
//   - a budget for what the reader makes of the bytes (the text of its tables plus a fixed cost
//     per entry and per table, and what it builds on the way), proportional to the file's size
//     and capped whatever that size. Real files make about three times their size; a file whose
//     references repeat one text, or whose entries are all suffixes of one run, makes far more.
// Going over either raises CustomException naming the file, so that an import reports it as one
// failed (strict) or skipped (tolerant) file and reads the next.
namespace verbarium::Formats {

inline constexpr std::uint64_t kKiB = 1024;
inline constexpr std::uint64_t kMiB = 1024 * kKiB;

struct Limits {
    // What a reader makes of a file: at most Ratio times its size plus Floor...
    std::uint64_t OutputRatio = 64;
    std::uint64_t OutputFloor = 1 * kMiB;
    // ...and never more than Cap.
    std::uint64_t OutputCap = 256 * kMiB;
    // A file larger than its kind's cap is not read; 0 leaves the kind's own cap.
    std::uint64_t SizeCap = 0;
};

// What an entry and a table cost besides their text: a table's entry record and its key-index
// slots, with room for growth.
inline constexpr std::uint64_t kEntryCost = 48;
inline constexpr std::uint64_t kTableCost = 256;

// The largest file of one kind that is read.
struct SizeCap {
    // The file-name extension with its dot; empty for the row that serves any other name.
    std::string_view Extension;
    // What such a file is called in messages.
    std::string_view Kind;
    std::uint64_t Bytes;
};

// The cap for a file of this name, by its extension (letter case ignored).
const SizeCap& SizeCapFor(std::string_view fileName);

// "2.0 GiB", "20.5 KiB", "512 bytes".
std::string SizeText(std::uint64_t bytes);

// Raises CustomException ("File too large: ...") when file is larger than its kind's cap (or
// than cap, when not 0), without reading it. A file that cannot be looked at passes: reading it
// reports why.
void CheckSize(const std::shared_ptr<FileItem>& file, std::uint64_t cap = 0);

// The whole file, read once its size passed CheckSize, into the buffer the calling thread reuses
// (FileItem::ReadAllReused: valid until the thread's next such read). A file that grew past its
// cap while it was read raises as CheckSize does.
std::string_view ReadWithinCap(const std::shared_ptr<FileItem>& file, std::uint64_t cap = 0);

// Counts what one reading of one file makes; raises CustomException once the count passes the
// allowance that Limits give for the file's size.
class ReadBudget {
  public:
    ReadBudget(std::uint64_t inputBytes, const Limits& limits, std::shared_ptr<FileItem> file);

    // Counts bytes more; where names the place in the file for the message ("message 12").
    void Charge(std::uint64_t bytes, std::string_view where = {}) {
        mUsed += bytes;
        if (mUsed > mAllowance)
            exceeded(where);
    }
    // One entry of a table, with its key and value.
    void ChargeEntry(std::uint64_t keyBytes, std::uint64_t valueBytes,
                     std::string_view where = {}) {
        Charge(keyBytes + valueBytes + kEntryCost, where);
    }
    // Raises as Charge would when bytes more would not fit, without counting them: for what a
    // reader builds on the way and lets go (a text being put together).
    void Check(std::uint64_t bytes, std::string_view where = {}) const {
        if (mUsed + bytes > mAllowance)
            exceeded(where);
    }

    std::uint64_t Allowance() const { return mAllowance; }
    std::uint64_t Used() const { return mUsed; }

  private:
    [[noreturn]] void exceeded(std::string_view where) const;

    std::uint64_t mInput;
    std::uint64_t mAllowance;
    std::uint64_t mUsed = 0;
    const Limits mLimits;
    std::shared_ptr<FileItem> mFile;
};

}  // namespace verbarium::Formats

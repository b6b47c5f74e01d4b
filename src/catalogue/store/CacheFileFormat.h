#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/model/AppTranslations.h"
#include "catalogue/store/CacheUnit.h"

namespace verbarium {

class Dictionary;

// The layout of a catalogue cache file, and how what it keeps is written into it and read back.
//
// A file: a header of kHeaderSize bytes (the magic, the format version, a zero word, the payload's
// length and a checksum of it), then the payload: the preamble (the root's absolute path and the
// settings it was imported with), then each unit as its length (kUnitLengthSize bytes) followed
// by its bytes, up to the payload's end (so that a file is written as its units are encoded, one
// at a time, and never held whole beside the catalogues it keeps). A unit: what CacheUnit holds,
// its key first, then its catalogue: the files waiting for a language, and each language's tables,
// each with its text and its entries as TextTable holds them, its notes (their places, and their
// text once per unit however many tables share it) and the files its entries came from. Numbers are
// in the machine's byte order: a cache file is read on the machine that wrote it.
//
// Paths inside the root are kept relative to it, so that the same root named another way (from
// another working folder) gives the same paths as its import would.
//
// The readers never trust a count or a length: each is checked against what is left before it is
// used, and anything that does not add up raises Damaged.
class CacheFileFormat {
  public:
    // Raised with every change of what the payload holds or how.
    static constexpr std::uint32_t kVersion = 8;
    static constexpr std::size_t kHeaderSize = 32;
    static constexpr std::size_t kUnitLengthSize = 8;
    static constexpr std::string_view kExtension = ".catalogues";
    // The files of the translation memory's indexes kept beside the catalogues' (they go with
    // them when the cache is forgotten).
    static constexpr std::string_view kMemoryExtension = ".memory";

    // Raised by the readers on anything that does not add up: the file or unit is then not used.
    struct Damaged {};

    // Reads numbers and strings off bytes, every length checked against what is left.
    class Reader {
      public:
        explicit Reader(std::string_view bytes)
            : mAt(bytes.data()), mEnd(bytes.data() + bytes.size()) {}
        std::size_t Left() const { return static_cast<std::size_t>(mEnd - mAt); }
        template <class T>
        T Number() {
            need(sizeof(T));
            T v;
            std::memcpy(&v, mAt, sizeof(T));
            mAt += sizeof(T);
            return v;
        }
        std::uint8_t U8() { return Number<std::uint8_t>(); }
        std::uint32_t U32() { return Number<std::uint32_t>(); }
        std::uint64_t U64() { return Number<std::uint64_t>(); }
        std::string_view Bytes(std::size_t n) {
            need(n);
            std::string_view v(mAt, n);
            mAt += n;
            return v;
        }
        std::string_view View() { return Bytes(U32()); }
        std::string Str() { return std::string(View()); }
        // A count of items that take at least each bytes apiece: never more than what is left
        // holds.
        std::size_t Count(std::size_t each) {
            const std::size_t n = U32();
            if (n > Left() / each)
                throw Damaged{};
            return n;
        }

      private:
        void need(std::size_t n) const {
            if (Left() < n)
                throw Damaged{};
        }
        const char* mAt;
        const char* mEnd;
    };

    // Appends numbers and strings to Out.
    struct Writer {
        std::string Out;
        template <class T>
        void Number(T v) {
            Out.append(reinterpret_cast<const char*>(&v), sizeof(T));
        }
        void U8(std::uint8_t v) { Out.push_back(static_cast<char>(v)); }
        void U32(std::uint32_t v) { Number(v); }
        void U64(std::uint64_t v) { Number(v); }
        void Str(std::string_view s) {
            U32(static_cast<std::uint32_t>(s.size()));
            Out.append(s);
        }
        void Count(std::size_t n) { U32(static_cast<std::uint32_t>(n)); }
    };

    // The header's checksum of a payload: four interleaved lanes of words (so that the processor
    // runs them side by side), every step one-to-one in its lane's value and in the word, the
    // length taken in last, and the lanes joined one-to-one in each, so a file that differs from
    // the one written in a single word never passes.
    static std::uint64_t Checksum(std::string_view payload);
    // The same checksum, summed as the bytes come, in pieces of any length.
    class Summer {
      public:
        void Add(std::string_view bytes);
        std::uint64_t Sum() const;

      private:
        void block(const char* p);
        std::uint64_t mLane[4] = {0x9E3779B97F4A7C15ULL, 0x2545F4914F6CDD1DULL,
                                  0x853C49E6748FEA9BULL, 0xDA3E39CB94B95BDBULL};
        std::uint64_t mLength = 0;
        char mTail[32] = {};
        std::size_t mTailSize = 0;
    };

    // The name of the file that keeps root (an absolute path).
    static std::string FileName(std::string_view root);
    // Whether name is that of a cache file or of the temporary file of a writer that was stopped.
    static bool IsCacheFileName(std::string_view name);

    struct Header {
        std::uint64_t PayloadLength = 0;
        std::uint64_t Sum = 0;
    };
    // The fields of the header that bytes begin with, when it is one of this format and version.
    static std::optional<Header> ReadHeader(std::string_view bytes);
    // The payload of a whole file's bytes when its header holds for them (the checksum only with
    // verify).
    static std::optional<std::string_view> PayloadOf(std::string_view bytes, bool verify);
    // Makes the header of a file's bytes right for the payload behind it.
    static void Reseal(std::string& bytes);

    // The units of payload in order (key, bytes); nullopt when it is not of root and settings or
    // does not add up.
    using UnitList = std::vector<std::pair<std::string, std::string_view>>;
    static std::optional<UnitList> UnitsOf(std::string_view payload, const std::string& root,
                                           const std::string& settings);

    // The key of the unit of catalogue name (empty: named after location) at location (a native
    // path) in root (as given).
    static std::string UnitKey(const std::string& location, const std::string& name,
                               const std::string& root);

    // A unit to write: what was recorded of its catalogue, and the catalogue.
    struct UnitToWrite {
        const CacheUnit* Unit;
        const AppTranslations* Catalogue;
    };
    // Writes the bytes of root's file (absolute: its absolute path, given: as the import was given
    // it) for settings to out, in pieces (the header as zeros first), and returns the header that
    // belongs in front of them. Units whose catalogue holds what a file does not keep are left
    // out. At most one unit's bytes are held at a time.
    static std::string Encode(const std::string& absolute, const std::string& settings,
                              const std::string& given, const std::vector<UnitToWrite>& units,
                              const std::function<void(std::string_view)>& out);

    // What a unit holds of its catalogue.
    struct UnitContents {
        std::shared_ptr<Dictionary> PerLang;
        std::vector<AppTranslations::PendingFile> Pending;
    };
    // The key a unit's bytes begin with (raises Damaged).
    static std::string KeyOf(std::string_view unit);
    // What the unit's bytes record of its catalogue's load, the catalogue left unread (raises
    // Damaged).
    static CacheUnit ReadHead(std::string_view unit, const std::string& root);
    // One observation of a unit as its bytes hold it: the texts are views of those bytes.
    struct ObservationView {
        CacheUnit::Observation::Type What;
        std::string_view Path;
        std::string_view Listing;
        FileItem::Stamp Stamp;
    };
    // Asks holds about each observation of the unit in turn, copying nothing, until one answers
    // false: whether all held. Raises Damaged as ReadHead does.
    static bool AllObservations(std::string_view unit,
                                const std::function<bool(const ObservationView&)>& holds);
    // Reads a whole unit of root (as given); false when it does not add up. keeper keeps unit's
    // bytes alive, so that the tables read their texts where they lie; null: the tables copy
    // their texts.
    static bool ReadUnit(std::string_view unit, const std::string& root,
                         const std::shared_ptr<const void>& keeper, CacheUnit& head,
                         UnitContents& contents);
};

}  // namespace verbarium

#include "persistence/BinaryPlistReader.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Dictionary.h"
#include "platform/Text.h"

namespace verbarium::CoreFoundation {

namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;
// What the texts and data of a tree may add up to, counted at every reference: as much as the
// catalogue's readers allow a file to make of its bytes.
constexpr std::size_t kTextRatio = 64;
// Begins the reason of a file refused for what it would take, not for a fault in its bytes.
constexpr const char* kOverBudget = "too much to read: ";
constexpr std::size_t kTextFloor = 1 << 20;

struct ParseError {
    std::string message;
};

std::string hex(unsigned value) {
    static const char* const digits = "0123456789abcdef";
    std::string s = "0x";
    s += digits[(value >> 4) & 15];
    s += digits[value & 15];
    return s;
}

class Reader {
  public:
    explicit Reader(std::string_view data)
        : mData(data),
          mNodeBudget(8 * data.size() + 4096),
          mTextBudget(kTextRatio * data.size() + kTextFloor) {}
    ~Reader() {
        for (CFTypeRef r : mCache)
            CFRelease(r);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    CFTypeRef Run() {
        readTrailer();
        mCache.assign(mNumObjects, nullptr);
        mState.assign(mNumObjects, 0);
        return parse(mTopObject, 0).Detach();
    }

    // Reads a root that is a dictionary of strings only (a strings file) straight into values,
    // as converting the parsed tree would give them. Returns false, leaving `out` unspecified,
    // for any other root and whenever reading meets anything amiss, so that the caller reads
    // the file the general way, which reports the fault.
    bool RunStringTable(Dictionary& out) {
        try {
            readTrailer();
            const std::size_t at = offsetOf(mTopObject);
            const auto marker = static_cast<unsigned char>(mData[at]);
            if ((marker >> 4) != 0xD)
                return false;
            std::size_t pos = at + 1;
            const std::uint64_t count = readCount(mTopObject, marker & 0x0F, pos);
            need(mTopObject, pos, count, 2 * std::size_t{mRefSize}, "a dictionary");
            // The general reader counts the root and each key and value against its budget.
            if (count > (mNodeBudget - 1) / 2)
                return false;
            out.Reserve(static_cast<std::size_t>(count));
            const std::size_t values = pos + count * mRefSize;
            std::string key, value;
            for (std::uint64_t i = 0; i < count; ++i) {
                if (!stringAt(readRef(mTopObject, pos + i * mRefSize), key) ||
                    !stringAt(readRef(mTopObject, values + i * mRefSize), value)) {
                    return false;
                }
                countText(key.size() + value.size());
                // A repeated key (exactly, or by letter case, or up to a zero character) is left
                // to the general reader, whose tree settles exact repeats first.
                const std::size_t before = out.Count();
                out.SetValue(std::move(key), std::move(value));
                if (out.Count() == before)
                    return false;
            }
            return true;
        } catch (const ParseError&) {
            return false;
        }
    }

  private:
    [[noreturn]] void fail(std::string message) { throw ParseError{std::move(message)}; }

    // Texts and data are read once and shared, but whoever converts the tree copies them at
    // every reference: a file that refers to one long text a million times is refused here.
    void countText(std::size_t bytes) {
        mText += bytes;
        if (mText > mTextBudget) {
            fail(std::string(kOverBudget) + "its references repeat texts to more than " +
                 std::to_string(mTextBudget) + " bytes, " + std::to_string(kTextRatio) +
                 " times the file's size");
        }
    }

    static std::size_t textSize(CFTypeRef leaf) {
        if (leaf->TypeID() == kCFStringTypeID)
            return static_cast<const PlistString*>(leaf)->Text().size();
        if (leaf->TypeID() == kCFDataTypeID)
            return static_cast<const PlistData*>(leaf)->Bytes().size();
        return 0;
    }

    // The text of string object index, up to its first zero character as the conversion to a
    // value keeps it; false when the object is not a string.
    bool stringAt(std::size_t index, std::string& text) {
        const std::size_t at = offsetOf(index);
        std::size_t pos = at + 1;
        const auto marker = static_cast<unsigned char>(mData[at]);
        const unsigned lo = marker & 0x0F;
        std::string decoded;
        std::string_view found;
        if ((marker >> 4) == 0x5) {
            found = asciiString(index, at, lo, pos);
        } else if ((marker >> 4) == 0x6) {
            decoded = utf16String(index, at, lo, pos);
            found = decoded;
        } else {
            return false;
        }
        // Made in one piece, so that a kept string holds just the room it needs.
        text = std::string(found.substr(0, found.find('\0')));
        return true;
    }

    // The bytes of the ASCII string object index (marker at offset at, count nibble lo, pos just
    // after the marker).
    std::string_view asciiString(std::size_t index, std::size_t at, unsigned lo, std::size_t pos) {
        const std::uint64_t count = readCount(index, lo, pos);
        need(index, pos, count, 1, "an ASCII string");
        const std::string_view text = mData.substr(pos, count);
        for (char c : text) {
            if (static_cast<unsigned char>(c) >= 0x80)
                fail(where(index, at) + ": the ASCII string holds a byte above 0x7f");
        }
        return text;
    }

    // The UTF-16 string object index as UTF-8 (arguments as for asciiString).
    std::string utf16String(std::size_t index, std::size_t at, unsigned lo, std::size_t pos) {
        const std::uint64_t count = readCount(index, lo, pos);
        need(index, pos, count, 2, "a UTF-16 string");
        auto text = Text::StrictUtf16ToUtf8(mData.substr(pos, 2 * count), true);
        if (!text)
            fail(where(index, at) + ": unpaired UTF-16 surrogate");
        return std::move(*text);
    }

    std::uint64_t readBE(std::size_t pos, unsigned n) const {
        std::uint64_t v = 0;
        for (unsigned i = 0; i < n; ++i) {
            v = (v << 8) | static_cast<unsigned char>(mData[pos + i]);
        }
        return v;
    }

    void readTrailer() {
        if (mData.size() < kHeaderSize + kTrailerSize + 2) {
            fail("the data is too short (" + std::to_string(mData.size()) + " bytes)");
        }
        if (mData.substr(0, kHeaderSize) != "bplist00")
            fail("the header is not \"bplist00\"");
        const std::size_t t = mData.size() - kTrailerSize;
        mOffsetSize = static_cast<unsigned char>(mData[t + 6]);
        mRefSize = static_cast<unsigned char>(mData[t + 7]);
        const std::uint64_t numObjects = readBE(t + 8, 8);
        const std::uint64_t topObject = readBE(t + 16, 8);
        const std::uint64_t tableOffset = readBE(t + 24, 8);
        if (mOffsetSize < 1 || mOffsetSize > 8) {
            fail("the trailer's offset size " + std::to_string(mOffsetSize) + " is not 1 to 8");
        }
        if (mRefSize < 1 || mRefSize > 8) {
            fail("the trailer's object reference size " + std::to_string(mRefSize) +
                 " is not 1 to 8");
        }
        if (numObjects == 0)
            fail("the trailer counts no objects");
        if (tableOffset <= kHeaderSize || tableOffset >= t) {
            fail("the offset table at " + std::to_string(tableOffset) + " lies outside the file (" +
                 std::to_string(mData.size()) + " bytes)");
        }
        if (numObjects > (t - tableOffset) / mOffsetSize) {
            fail("the offset table of " + std::to_string(numObjects) + " entries at " +
                 std::to_string(tableOffset) + " runs past the end of the file");
        }
        if (topObject >= numObjects) {
            fail("the top object " + std::to_string(topObject) + " is not one of the " +
                 std::to_string(numObjects) + " objects");
        }
        mTableOffset = static_cast<std::size_t>(tableOffset);
        mNumObjects = static_cast<std::size_t>(numObjects);
        mTopObject = static_cast<std::size_t>(topObject);
    }

    std::size_t offsetOf(std::size_t index) {
        const std::uint64_t offset = readBE(mTableOffset + index * mOffsetSize, mOffsetSize);
        if (offset < kHeaderSize || offset >= mTableOffset) {
            fail("object " + std::to_string(index) + " at offset " + std::to_string(offset) +
                 " lies outside the object area (8 to " + std::to_string(mTableOffset - 1) + ")");
        }
        return static_cast<std::size_t>(offset);
    }

    // Makes sure n more bytes are there at pos (before the offset table).
    void need(std::size_t index, std::size_t pos, std::uint64_t units, std::size_t unitSize,
              const char* what) {
        if (pos > mTableOffset || units > (mTableOffset - pos) / unitSize) {
            fail("object " + std::to_string(index) + ": " + what + " of " + std::to_string(units) +
                 (unitSize == 1 ? " bytes" : " entries") + " at offset " + std::to_string(pos) +
                 " runs past the object area");
        }
    }

    // The element count of an object whose marker's low nibble is lo; pos moves past it.
    std::uint64_t readCount(std::size_t index, unsigned lo, std::size_t& pos) {
        if (lo != 0x0F)
            return lo;
        need(index, pos, 1, 1, "the count");
        const auto marker = static_cast<unsigned char>(mData[pos]);
        if ((marker & 0xF0) != 0x10 || (marker & 0x0F) > 3) {
            fail("object " + std::to_string(index) + ": the count at offset " +
                 std::to_string(pos) + " is not an integer (marker " + hex(marker) + ")");
        }
        const unsigned n = 1u << (marker & 0x0F);
        need(index, pos + 1, n, 1, "the count");
        const std::uint64_t count = readBE(pos + 1, n);
        if (n == 8 && count >> 63) {
            fail("object " + std::to_string(index) + ": negative count at offset " +
                 std::to_string(pos));
        }
        pos += 1 + n;
        return count;
    }

    std::size_t readRef(std::size_t index, std::size_t pos) {
        const std::uint64_t ref = readBE(pos, mRefSize);
        if (ref >= mNumObjects) {
            fail("object " + std::to_string(index) + " refers to object " + std::to_string(ref) +
                 ", which is not one of the " + std::to_string(mNumObjects) + " objects");
        }
        return static_cast<std::size_t>(ref);
    }

    OwnedRef parse(std::size_t index, int depth) {
        if (++mNodes > mNodeBudget) {
            fail(std::string(kOverBudget) + "shared containers expand to more than " +
                 std::to_string(mNodeBudget) + " objects");
        }
        if (mState[index] == 2) {
            countText(textSize(mCache[index]));
            return OwnedRef(CFRetain(mCache[index]));
        }
        if (mState[index] == 1)
            fail("object " + std::to_string(index) + " contains itself");
        const auto kind = static_cast<unsigned char>(mData[offsetOf(index)]) >> 4;
        if (kind == 0xA || kind == 0xC || kind == 0xD) {
            if (depth >= kMaxPlistDepth) {
                fail("containers are nested deeper than " + std::to_string(kMaxPlistDepth) +
                     " levels (object " + std::to_string(index) + ")");
            }
            // A container referred to twice is read twice, so that the result is a tree; the
            // node budget keeps a file of many shared references from expanding without bound.
            mState[index] = 1;
            OwnedRef container = parseObject(index, depth);
            mState[index] = 0;
            return container;
        }
        OwnedRef leaf = parseObject(index, depth);
        countText(textSize(leaf.Get()));
        mCache[index] = CFRetain(leaf.Get());
        mState[index] = 2;
        return leaf;
    }

    OwnedRef parseObject(std::size_t index, int depth) {
        std::size_t pos = offsetOf(index);
        const auto marker = static_cast<unsigned char>(mData[pos]);
        const unsigned hi = marker >> 4, lo = marker & 0x0F;
        ++pos;
        const std::size_t at = pos - 1;
        switch (hi) {
            case 0x0:
                if (marker == 0x00)
                    return OwnedRef(kCFNull());
                if (marker == 0x08)
                    return OwnedRef(kCFBooleanFalse());
                if (marker == 0x09)
                    return OwnedRef(kCFBooleanTrue());
                break;
            case 0x1: {
                if (lo > 4)
                    break;
                const std::size_t n = std::size_t{1} << lo;
                need(index, pos, n, 1, "an integer");
                if (n == 16) {
                    const auto high = static_cast<std::int64_t>(readBE(pos, 8));
                    const std::uint64_t low = readBE(pos + 8, 8);
                    const __int128 v = static_cast<__int128>(
                        (static_cast<unsigned __int128>(static_cast<std::uint64_t>(high)) << 64) |
                        low);
                    if (v >= std::numeric_limits<std::int64_t>::min() &&
                        v <= std::numeric_limits<std::int64_t>::max()) {
                        return OwnedRef(
                            PlistNumber::Create(kCFNumberSInt64Type, static_cast<std::int64_t>(v)));
                    }
                    return OwnedRef(PlistNumber::CreateSInt128(v));
                }
                // 1, 2 and 4 bytes are unsigned, 8 bytes signed.
                const auto v = static_cast<std::int64_t>(readBE(pos, static_cast<unsigned>(n)));
                return OwnedRef(PlistNumber::Create(kCFNumberSInt64Type, v));
            }
            case 0x2: {
                if (lo == 2) {
                    need(index, pos, 4, 1, "a real");
                    const float f =
                        std::bit_cast<float>(static_cast<std::uint32_t>(readBE(pos, 4)));
                    return OwnedRef(
                        PlistNumber::Create(kCFNumberFloat32Type, static_cast<double>(f)));
                }
                if (lo == 3) {
                    need(index, pos, 8, 1, "a real");
                    const double d = std::bit_cast<double>(readBE(pos, 8));
                    return OwnedRef(PlistNumber::Create(kCFNumberFloat64Type, d));
                }
                break;
            }
            case 0x3: {
                if (lo != 3)
                    break;
                need(index, pos, 8, 1, "a date");
                const double t = std::bit_cast<double>(readBE(pos, 8));
                if (!IsPlistDate(t)) {
                    fail(where(index, at) + ": the date is not a valid instant");
                }
                return OwnedRef(PlistDate::Create(t));
            }
            case 0x4: {
                const std::uint64_t count = readCount(index, lo, pos);
                need(index, pos, count, 1, "data");
                return OwnedRef(PlistData::Create(mData.substr(pos, count)));
            }
            case 0x5:
                return OwnedRef(
                    PlistString::CreateTrusted(std::string(asciiString(index, at, lo, pos))));
            case 0x6:
                return OwnedRef(PlistString::CreateTrusted(utf16String(index, at, lo, pos)));
            case 0x8: {
                const std::size_t n = lo + 1u;
                if (n > 8)
                    break;
                need(index, pos, n, 1, "a UID");
                return OwnedRef(PlistUID::Create(readBE(pos, static_cast<unsigned>(n))));
            }
            case 0xA:
            case 0xC: {
                const std::uint64_t count = readCount(index, lo, pos);
                need(index, pos, count, mRefSize, hi == 0xA ? "an array" : "a set");
                OwnedRef array(PlistArray::Create(count));
                auto* a = static_cast<PlistArray*>(array.Get());
                for (std::uint64_t i = 0; i < count; ++i) {
                    OwnedRef item = parse(readRef(index, pos + i * mRefSize), depth + 1);
                    a->AppendUnchecked(item.Get());
                }
                return array;
            }
            case 0xD: {
                const std::uint64_t count = readCount(index, lo, pos);
                need(index, pos, count, 2 * std::size_t{mRefSize}, "a dictionary");
                OwnedRef dict(PlistDictionary::Create(count));
                auto* d = static_cast<PlistDictionary*>(dict.Get());
                const std::size_t values = pos + count * mRefSize;
                for (std::uint64_t i = 0; i < count; ++i) {
                    OwnedRef key = parse(readRef(index, pos + i * mRefSize), depth + 1);
                    if (key.Get()->TypeID() != kCFStringTypeID) {
                        fail(where(index, at) + ": dictionary key " + std::to_string(i) + " is a " +
                             CFCopyTypeIDDescription(key.Get()->TypeID()) + ", not a string");
                    }
                    OwnedRef value = parse(readRef(index, values + i * mRefSize), depth + 1);
                    d->SetUnchecked(key.Get(), value.Get());
                }
                return dict;
            }
            default:
                break;
        }
        fail(where(index, at) + ": unknown object marker " + hex(marker));
    }

    // Names an object in a message; made only when something is wrong, since a strings file
    // holds thousands of objects.
    static std::string where(std::size_t index, std::size_t at) {
        return "object " + std::to_string(index) + " at offset " + std::to_string(at);
    }

    std::string_view mData;
    unsigned mOffsetSize = 0;
    unsigned mRefSize = 0;
    std::size_t mNumObjects = 0;
    std::size_t mTopObject = 0;
    std::size_t mTableOffset = 0;
    // Leaves are read once and shared by every reference to them.
    std::vector<CFTypeRef> mCache;
    std::vector<unsigned char> mState;  // 0 unread, 1 container being read, 2 leaf read
    std::size_t mNodes = 0;
    const std::size_t mNodeBudget;
    std::size_t mText = 0;
    const std::size_t mTextBudget;
};

}  // namespace

bool IsOverBudget(std::string_view errorText) {
    return errorText.starts_with(std::string("Binary property list: ") + kOverBudget);
}

bool ReadBinaryStringTable(std::string_view bytes, Dictionary& out) {
    Reader reader(bytes);
    return reader.RunStringTable(out);
}

CFTypeRef ReadBinaryPlist(std::string_view bytes, std::string& errorText) {
    try {
        Reader reader(bytes);
        CFTypeRef root = reader.Run();
        errorText.clear();
        return root;
    } catch (const ParseError& e) {
        errorText = "Binary property list: " + e.message + ".";
        return nullptr;
    }
}

}  // namespace verbarium::CoreFoundation

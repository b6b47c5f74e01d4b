/*
 * Builds a binary property list in memory: values are queued as objects, then serialised in one
 * pass. The builder methods store an object and return a Ref, its index in mObjects, and
 * containers hold such Refs instead of nested values, so children must be added before the
 * container that names them. Finish writes the header, the objects in index order, a table of
 * their offsets and a trailer, then empties the writer. Refs therefore lose their meaning after
 * Finish.
 */
#include "BinaryPlistWriter.h"

#include <bit>
#include <cstring>

namespace verbarium::bench {

namespace {

bool isAscii(std::string_view s) {
    // Iterating as unsigned char matters: where plain char is signed, bytes from 0x80 up would be
    // negative and pass the test.
    for (unsigned char c : s) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

void putBigEndian(std::string& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Only the widths 1, 2, 4 and 8 are returned, because markers store a width as its power of two:
// 256 needs 2 bytes, 65536 needs 4.
int bytesFor(std::uint64_t value) {
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFFu)
        return 4;
    return 8;
}

// A marker with its count: counts of 15 and more follow the marker as an integer object.
void putMarker(std::string& out, unsigned kind, std::uint64_t count) {
    if (count < 15) {
        out.push_back(static_cast<char>((kind << 4) | count));
        return;
    }
    // A low nibble of 15 announces a separate count, so 15 itself needs the long form. For kind
    // 0x5, a count of 300 gives 5F 11 01 2C: marker, two-byte integer, value.
    out.push_back(static_cast<char>((kind << 4) | 0x0F));
    const int width = bytesFor(count);
    out.push_back(static_cast<char>(0x10 | std::countr_zero(static_cast<unsigned>(width))));
    putBigEndian(out, count, width);
}

}  // namespace

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since a sequence never yields more units than it has bytes: four bytes
    // become two units.
    out.reserve(utf8.size());
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        char32_t c = p[i];
        int len = 1;
        if (c >= 0xF0) {
            c &= 0x07, len = 4;
        } else if (c >= 0xE0) {
            c &= 0x0F, len = 3;
        } else if (c >= 0xC0) {
            c &= 0x1F, len = 2;
        }
        // The bound on i + k keeps a sequence cut off at the end from reading past the input.
        for (int k = 1; k < len && i + k < n; ++k)
            c = (c << 6) | (p[i + k] & 0x3F);
        i += static_cast<std::size_t>(len);
        // Code points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600 after the
        // subtraction, giving D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string Utf16Bytes(const std::u16string& units, bool bigEndian, bool bom) {
    std::string out;
    out.reserve(2 * units.size() + 2);
    auto put = [&](char16_t u) {
        const char hi = static_cast<char>(u >> 8);
        const char lo = static_cast<char>(u & 0xFF);
        out.push_back(bigEndian ? hi : lo);
        out.push_back(bigEndian ? lo : hi);
    };
    // The mark goes through the same lambda as the text, so its byte order matches: FE FF when
    // big-endian, FF FE otherwise.
    if (bom)
        put(0xFEFF);
    for (char16_t u : units)
        put(u);
    return out;
}

BinaryPlistWriter::Ref BinaryPlistWriter::add(Object object) {
    mObjects.push_back(std::move(object));
    return mObjects.size() - 1;
}

// Equal strings share one object: a repeated text returns the Ref stored in mStrings, which is
// keyed by the UTF-8 form whichever encoding is chosen.
BinaryPlistWriter::Ref BinaryPlistWriter::String(std::string_view utf8) {
    std::string key(utf8);
    if (auto it = mStrings.find(key); it != mStrings.end())
        return it->second;
    Object o;
    if (isAscii(utf8)) {
        o.kind = Kind::Ascii;
        o.bytes = key;
    } else {
        o.kind = Kind::Utf16;
        o.bytes = Utf16Bytes(ToUtf16(utf8), true, false);
    }
    const Ref ref = add(std::move(o));
    mStrings.emplace(std::move(key), ref);
    return ref;
}

BinaryPlistWriter::Ref BinaryPlistWriter::Integer(std::int64_t value) {
    Object o;
    o.kind = Kind::Integer;
    o.number = value;
    return add(std::move(o));
}

BinaryPlistWriter::Ref BinaryPlistWriter::Boolean(bool value) {
    Object o;
    o.kind = Kind::Boolean;
    o.number = value ? 1 : 0;
    return add(std::move(o));
}

BinaryPlistWriter::Ref BinaryPlistWriter::Real(double value) {
    Object o;
    o.kind = Kind::Real;
    o.real = value;
    return add(std::move(o));
}

BinaryPlistWriter::Ref BinaryPlistWriter::Data(std::string bytes) {
    Object o;
    o.kind = Kind::Data;
    o.bytes = std::move(bytes);
    return add(std::move(o));
}

BinaryPlistWriter::Ref BinaryPlistWriter::Uid(std::uint32_t value) {
    Object o;
    o.kind = Kind::Uid;
    o.number = value;
    return add(std::move(o));
}

BinaryPlistWriter::Ref BinaryPlistWriter::Array(std::vector<Ref> items) {
    Object o;
    o.kind = Kind::Array;
    o.refs = std::move(items);
    return add(std::move(o));
}

BinaryPlistWriter::Ref BinaryPlistWriter::Dict(std::vector<std::pair<Ref, Ref>> entries) {
    Object o;
    o.kind = Kind::Dict;
    o.refs.reserve(2 * entries.size());
    // All keys come before all values, the order the format requires: pairs (1,2) and (3,4) are
    // stored as 1, 3, 2, 4.
    for (const auto& e : entries)
        o.refs.push_back(e.first);
    for (const auto& e : entries)
        o.refs.push_back(e.second);
    return add(std::move(o));
}

std::string BinaryPlistWriter::Finish(Ref top) {
    // One width serves every reference. The object count exceeds the highest index by one, so a
    // width that holds the count holds every Ref from this writer.
    const int refSize = bytesFor(mObjects.size());
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    offsets.reserve(mObjects.size());
    for (const Object& o : mObjects) {
        // Recorded before the marker is written, so each offset points at the marker and
        // offsets[i] belongs to Ref i.
        offsets.push_back(out.size());
        switch (o.kind) {
            case Kind::Ascii:
                putMarker(out, 0x5, o.bytes.size());
                out += o.bytes;
                break;
            case Kind::Utf16:
                // The count is in 16-bit units, not bytes or characters, so a surrogate pair
                // counts as two.
                putMarker(out, 0x6, o.bytes.size() / 2);
                out += o.bytes;
                break;
            case Kind::Integer: {
                // Negative numbers take the full eight bytes, as readers expect.
                const auto u = static_cast<std::uint64_t>(o.number);
                // Shorter widths are read as unsigned, so 200 fits in one byte as 10 C8, while -1
                // becomes 13 followed by eight FF bytes.
                const int width = o.number < 0 ? 8 : bytesFor(u);
                out.push_back(
                    static_cast<char>(0x10 | std::countr_zero(static_cast<unsigned>(width))));
                putBigEndian(out, u, width);
                break;
            }
            case Kind::Boolean:
                out.push_back(o.number ? '\x09' : '\x08');
                break;
            case Kind::Real: {
                std::uint64_t bits;
                // Copies the bit pattern without breaking aliasing rules; putBigEndian then fixes
                // the byte order whatever the host uses.
                std::memcpy(&bits, &o.real, sizeof bits);
                out.push_back('\x23');
                putBigEndian(out, bits, 8);
                break;
            }
            case Kind::Data:
                putMarker(out, 0x4, o.bytes.size());
                out += o.bytes;
                break;
            case Kind::Uid: {
                const int width = bytesFor(static_cast<std::uint64_t>(o.number));
                // Here the low nibble is the byte count minus one, unlike the power of two used
                // for integers: four bytes give 0x83.
                out.push_back(static_cast<char>(0x80 | (width - 1)));
                putBigEndian(out, static_cast<std::uint64_t>(o.number), width);
                break;
            }
            case Kind::Array:
                putMarker(out, 0xA, o.refs.size());
                for (Ref r : o.refs)
                    putBigEndian(out, r, refSize);
                break;
            case Kind::Dict:
                // Counts pairs, although twice as many references follow.
                putMarker(out, 0xD, o.refs.size() / 2);
                for (Ref r : o.refs)
                    putBigEndian(out, r, refSize);
                break;
        }
    }
    const std::uint64_t tableOffset = out.size();
    // The table starts after every object, so a width that fits its own position fits each offset
    // in it.
    const int offsetSize = bytesFor(tableOffset);
    for (std::uint64_t off : offsets)
        putBigEndian(out, off, offsetSize);
    // The trailer is a fixed 32 bytes, found by readers from the end of the data: six zeros, two
    // widths, then object count, top Ref and table position in eight bytes each.
    out.append(6, '\0');
    out.push_back(static_cast<char>(offsetSize));
    out.push_back(static_cast<char>(refSize));
    putBigEndian(out, mObjects.size(), 8);
    putBigEndian(out, top, 8);
    putBigEndian(out, tableOffset, 8);
    // Both must be emptied together: a string entry left behind would hand out an index into the
    // cleared list.
    mObjects.clear();
    mStrings.clear();
    return out;
}

}  // namespace verbarium::bench

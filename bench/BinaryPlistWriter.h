#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace verbarium::bench {

// Builds one binary property list ("bplist00") object by object: each call adds an object and
// returns its index, which later containers refer to. Strings are stored once however often they
// are added, as property-list writers do; they take the ASCII form when they can, else UTF-16.
// Kept apart from the readers and from the test fixtures so that the corpus does not depend on the
// code it measures.
class BinaryPlistWriter {
  public:
    using Ref = std::size_t;

    Ref String(std::string_view utf8);
    Ref Integer(std::int64_t value);
    Ref Boolean(bool value);
    Ref Real(double value);
    Ref Data(std::string bytes);
    // A keyed archive's reference to the archive object at an index of its "$objects".
    Ref Uid(std::uint32_t value);
    Ref Array(std::vector<Ref> items);
    Ref Dict(std::vector<std::pair<Ref, Ref>> entries);

    std::size_t Count() const { return mObjects.size(); }

    // The file's bytes with top as its root. The writer may not be used afterwards.
    std::string Finish(Ref top);

  private:
    enum class Kind { Ascii, Utf16, Integer, Boolean, Real, Data, Uid, Array, Dict };
    struct Object {
        Kind kind = Kind::Ascii;
        std::string bytes;        // payload of strings, data; UTF-16BE for Utf16
        std::int64_t number = 0;  // Integer, Boolean, Uid
        double real = 0;
        std::vector<Ref> refs;  // Array items; Dict keys then values
    };
    Ref add(Object object);

    std::vector<Object> mObjects;
    std::unordered_map<std::string, Ref> mStrings;
};

// UTF-8 to UTF-16 code units (the text is trusted: the corpus writes only valid UTF-8).
std::u16string ToUtf16(std::string_view utf8);
// UTF-16 code units as bytes, with the byte-order mark in front when bom is set.
std::string Utf16Bytes(const std::u16string& units, bool bigEndian, bool bom);

}  // namespace verbarium::bench

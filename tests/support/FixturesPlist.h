#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Value.h"

// Builders for property-list fixtures: binary property lists ("bplist00") with explicit storage
// types, hand-made object tables for damaged files, keyed archives and XML property lists. They are
// written independently of the readers under test.
namespace verbarium::fixtures {

// One value of a property list as the binary form stores it.
struct PlistNode {
    enum class Kind {
        Null,
        Boolean,
        Integer,
        Real32,
        Real64,
        Date,
        Data,
        Ascii,
        Utf16,
        Array,
        Set,
        Dict,
        Uid
    };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    // Integer width in bytes: 1, 2, 4, 8 or 16; 0 picks the smallest that holds the value (8 for a
    // negative one). 1, 2 and 4 bytes are read as unsigned, so a negative value written that narrow
    // reads back as a large positive one.
    int intBytes = 0;
    double real = 0;               // Real32, Real64; Date: seconds since 2001-01-01 UTC
    std::string text;              // Ascii and Utf16 text (UTF-8), Data bytes
    std::vector<PlistNode> items;  // Array and Set elements; Dict: key, value, key, value, ...
    std::uint64_t uid = 0;

    static PlistNode Null();
    static PlistNode Bool(bool value);
    static PlistNode Int(std::int64_t value, int bytes = 0);
    static PlistNode Float32(float value);
    static PlistNode Float64(double value);
    static PlistNode Date(double absoluteTime);
    static PlistNode Data(std::string bytes);
    // The ASCII form when text is ASCII, else UTF-16.
    static PlistNode String(std::string utf8);
    static PlistNode Utf16String(std::string utf8);
    static PlistNode Array(std::vector<PlistNode> items);
    static PlistNode Set(std::vector<PlistNode> items);
    // Keys in the order given; they may repeat or differ only in letter case.
    static PlistNode Dict(std::vector<std::pair<std::string, PlistNode>> entries);
    // A dictionary whose keys are any nodes (for files with keys that are not strings).
    static PlistNode DictOfNodes(std::vector<std::pair<PlistNode, PlistNode>> entries);
    static PlistNode Uid(std::uint64_t value);

    // Dictionary (keys as text, in key order), Array, String, Boolean, Int32 and Int64 (smallest
    // width), Single (Real32), Double (Real64), Date and ByteBuffer. Raises std::invalid_argument
    // for any other kind.
    static PlistNode FromValue(const Value& value);
};

// Object reference and offset widths in bytes (1 to 8); 0 picks the smallest that works.
struct BinaryPlistLayout {
    int refSize = 0;
    int offsetSize = 0;
};

// The binary property list of the tree; every node is an object of its own (nothing shared).
std::string BinaryPlist(const PlistNode& root, BinaryPlistLayout layout = {});
std::string BinaryPlist(const Value& root);

// A binary property list whose object i is objects[i], verbatim (marker, counts and payload,
// references already written in refSize bytes), followed by the offset table and a trailer naming
// topObject, the object count and the sizes. For files that refer to themselves or lie about sizes.
std::string BinaryPlistFromObjects(const std::vector<std::string>& objects,
                                   std::uint64_t topObject = 0, int refSize = 1,
                                   int offsetSize = 0);
// An object reference of refSize bytes, big-endian, for BinaryPlistFromObjects.
std::string PlistRef(std::uint64_t index, int refSize = 1);

// The XML property list of the tree, indented with tabs. A Real32 is written as the double it
// holds. Null, UID and non-string dictionary keys raise std::invalid_argument.
std::string XmlPlist(const PlistNode& root);
std::string XmlPlist(const Value& root);

// A keyed archive as an archiver writes it, in binary form: a root dictionary with "$archiver" =
// "NSKeyedArchiver", "$version" = 100000, "$top" = {"root": UID 1} and "$objects" = "$null"
// followed by objects.
std::string KeyedArchive(const std::vector<PlistNode>& objects);
// An archived object that carries a user-visible string: a dictionary with the fields
// "NS.string" and "NSDev" (UIDs), as compiled interface files hold before the string's key and
// value.
PlistNode NibStringObject();

}  // namespace verbarium::fixtures

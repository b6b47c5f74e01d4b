/*
 * Turns trees of PlistNode into binary or XML property lists, converting a Value into such a tree
 * first where one is given. On the binary path BinaryWriter numbers the nodes, encodes each as one
 * object and passes the objects to BinaryPlistFromObjects, which adds the signature, offset table
 * and trailer. Callers with hand-made objects enter at that last step. The XML path is a single
 * recursive walk that appends to one string. KeyedArchive only builds a tree and then takes the
 * binary path.
 */
#include "support/FixturesPlist.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/DateTime.h"
#include "platform/Dictionary.h"
#include "platform/Text.h"

namespace verbarium::fixtures {

namespace {

using Kind = PlistNode::Kind;

// Seconds from the start of 1904 to the start of 2001, 35430 days of 86400 seconds. It is added to
// get from a node's date to the 1904 count, and subtracted on the way back.
constexpr double kSince1904 = 3061152000.0;

// Writes the low bytes of value, highest first, and drops the rest: 0x1234 gives 12 34 in two
// bytes but 34 in one. bytes may be at most 8, as a shift by 64 or more is undefined.
void putBE(std::string& out, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Compares as unsigned: 255 takes one byte, 256 two and 65536 four. Widths between the powers of
// two are not used, because integer markers cannot express them.
int smallestWidth(std::uint64_t value) {
    if (value < 0x100)
        return 1;
    if (value < 0x10000)
        return 2;
    if (value < 0x100000000ULL)
        return 4;
    return 8;
}

// Integer markers hold the width as a power of two. An unsupported PlistNode::intBytes is caught
// here, when the node is written and not when it is made.
int log2Width(int bytes) {
    switch (bytes) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        case 8:
            return 3;
        case 16:
            return 4;
        default:
            throw std::invalid_argument("integer width must be 1, 2, 4, 8 or 16");
    }
}

// Marker with a count: in the low nibble when below 15, else 0xF and an integer object.
void putMarker(std::string& out, unsigned high, std::uint64_t count) {
    // 15 itself needs the long form, since that nibble is the sign that a count follows. An array
    // of 14 starts with AE, one of 15 with AF 10 0F and one of 300 with AF 11 01 2C.
    if (count < 15) {
        out += static_cast<char>((high << 4) | count);
        return;
    }
    out += static_cast<char>((high << 4) | 0x0F);
    const int width = smallestWidth(count);
    out += static_cast<char>(0x10 | log2Width(width));
    putBE(out, count, width);
}

std::u16string utf16Units(const std::string& utf8) {
    std::u16string units;
    for (char32_t c : Text::ToUtf32(utf8)) {
        // Characters beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, whose upper
        // bits give D83D and lower ten bits DE00. Such a character counts as two in the object's
        // marker.
        if (c >= 0x10000) {
            c -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (c >> 10));
            units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

// Encodes one tree. The nodes are kept as pointers, so the tree must stay alive and unchanged
// during Write, and a writer serves a single call because the lists are not cleared.
class BinaryWriter {
  public:
    explicit BinaryWriter(BinaryPlistLayout layout) : mLayout(layout) {}

    std::string Write(const PlistNode& root) {
        // Numbering has to finish first: the width of a reference depends on the number of nodes,
        // and containers refer to nodes encoded after them.
        number(root);
        // The largest index counts, not the number of nodes: 256 nodes still fit one-byte
        // references, 257 need two.
        const int refSize = mLayout.refSize ? mLayout.refSize : smallestWidth(mNodes.size() - 1);
        std::vector<std::string> objects;
        objects.reserve(mNodes.size());
        for (std::size_t i = 0; i < mNodes.size(); ++i)
            objects.push_back(object(i, refSize));
        // The root is numbered first, hence top object 0.
        return BinaryPlistFromObjects(objects, 0, refSize, mLayout.offsetSize);
    }

  private:
    // Numbers the nodes depth-first; each node's children get the indices listed in mChildren.
    std::size_t number(const PlistNode& node) {
        const std::size_t index = mNodes.size();
        mNodes.push_back(&node);
        // Holds the node's place so that mChildren and mNodes stay in step while the children add
        // their own entries. For an array of a and an inner array of b, the root is 0, a is 1, the
        // inner array 2 and b 3, and the root's children are 1 and 2.
        mChildren.emplace_back();
        // Collected apart because the recursion grows mChildren, which would invalidate a
        // reference into it.
        std::vector<std::size_t> children;
        for (const PlistNode& item : node.items)
            children.push_back(number(item));
        mChildren[index] = std::move(children);
        return index;
    }

    std::string object(std::size_t index, int refSize) {
        const PlistNode& n = *mNodes[index];
        const std::vector<std::size_t>& kids = mChildren[index];
        std::string out;
        switch (n.kind) {
            case Kind::Null:
                out += '\x00';
                break;
            case Kind::Boolean:
                out += n.boolean ? '\x09' : '\x08';
                break;
            case Kind::Integer: {
                int width = n.intBytes;
                if (width == 0)
                    width =
                        n.integer < 0 ? 8 : smallestWidth(static_cast<std::uint64_t>(n.integer));
                out += static_cast<char>(0x10 | log2Width(width));
                // putBE handles 8 bytes at most, so a 16-byte integer is written as two halves.
                // The upper one repeats the sign: -1 becomes sixteen FF bytes.
                if (width == 16)
                    putBE(out, n.integer < 0 ? ~0ULL : 0, 8);
                putBE(out, static_cast<std::uint64_t>(n.integer), width == 16 ? 8 : width);
                break;
            }
            case Kind::Real32:
                out += '\x22';
                // The value is narrowed to float before its bits are taken; the bits of the double
                // would not fit the four bytes.
                putBE(out, std::bit_cast<std::uint32_t>(static_cast<float>(n.real)), 4);
                break;
            case Kind::Real64:
                out += '\x23';
                putBE(out, std::bit_cast<std::uint64_t>(n.real), 8);
                break;
            case Kind::Date:
                out += '\x33';
                putBE(out, std::bit_cast<std::uint64_t>(n.real), 8);
                break;
            case Kind::Data:
                putMarker(out, 0x4, n.text.size());
                out += n.text;
                break;
            case Kind::Ascii:
                putMarker(out, 0x5, n.text.size());
                out += n.text;
                break;
            case Kind::Utf16: {
                const std::u16string units = utf16Units(n.text);
                // The count is in 16-bit units, neither bytes nor characters.
                putMarker(out, 0x6, units.size());
                for (char16_t u : units)
                    putBE(out, u, 2);
                break;
            }
            case Kind::Uid: {
                const int width = smallestWidth(n.uid);
                // A UID marker holds the width less one, not its logarithm as integers do: UID 1
                // is 80 01 and UID 300 is 81 01 2C.
                out += static_cast<char>(0x80 | (width - 1));
                putBE(out, n.uid, width);
                break;
            }
            case Kind::Array:
            case Kind::Set:
                putMarker(out, n.kind == Kind::Array ? 0xA : 0xC, kids.size());
                for (std::size_t k : kids)
                    putBE(out, k, refSize);
                break;
            case Kind::Dict:
                // The children alternate between key and value, so half their number is the entry
                // count. The format wants all key references before all value references: children
                // 1, 2, 3, 4 are written as D2 01 03 02 04 with one-byte references.
                putMarker(out, 0xD, kids.size() / 2);
                for (std::size_t i = 0; i < kids.size(); i += 2)
                    putBE(out, kids[i], refSize);
                for (std::size_t i = 1; i < kids.size(); i += 2)
                    putBE(out, kids[i], refSize);
                break;
        }
        return out;
    }

    BinaryPlistLayout mLayout;
    std::vector<const PlistNode*> mNodes;
    std::vector<std::vector<std::size_t>> mChildren;
};

// Quotes stay as they are, which is enough because the result is used only between tags and not in
// attributes.
std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string base64(const std::string& bytes) {
    static const char* const a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast keeps bytes from 0x80 up from being sign-extended over their neighbours. Three
        // bytes give four characters, and missing ones become padding: the single byte "M" gives
        // "TQ==".
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= static_cast<unsigned char>(bytes[i + 2]);
        out += a[(n >> 18) & 63];
        out += a[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? a[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? a[n & 63] : '=';
    }
    return out;
}

// Appends node n with its line indented by depth tabs. If a node has no XML form the exception
// leaves out half written, and XmlPlist then returns nothing.
void writeXml(std::string& out, const PlistNode& n, int depth) {
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    out += indent;
    switch (n.kind) {
        case Kind::Boolean:
            out += n.boolean ? "<true/>\n" : "<false/>\n";
            return;
        case Kind::Integer:
            out += "<integer>" + std::to_string(n.integer) + "</integer>\n";
            return;
        case Kind::Real32:
        case Kind::Real64: {
            char buf[64];
            // Without a precision, to_chars gives the shortest digits that read back as the same
            // double. A Real32 made from 0.1f therefore shows as 0.10000000149011612.
            const auto r = std::to_chars(buf, buf + sizeof buf, n.real);
            out += "<real>" + std::string(buf, r.ptr) + "</real>\n";
            return;
        }
        case Kind::Date:
            out += "<date>" + DateTime::FromUtcSeconds1904(n.real + kSince1904, 0).IsoUtc() +
                   "</date>\n";
            return;
        case Kind::Data:
            out += "<data>" + base64(n.text) + "</data>\n";
            return;
        case Kind::Ascii:
        case Kind::Utf16:
            out += "<string>" + escapeXml(n.text) + "</string>\n";
            return;
        case Kind::Array:
        // XML property lists have no set element, so a set comes out as an array.
        case Kind::Set:
            out += "<array>\n";
            for (const PlistNode& item : n.items)
                writeXml(out, item, depth + 1);
            out += indent + "</array>\n";
            return;
        case Kind::Dict:
            out += "<dict>\n";
            for (std::size_t i = 0; i + 1 < n.items.size(); i += 2) {
                const PlistNode& key = n.items[i];
                if (key.kind != Kind::Ascii && key.kind != Kind::Utf16) {
                    throw std::invalid_argument("an XML property list has only string keys");
                }
                out += indent + "\t<key>" + escapeXml(key.text) + "</key>\n";
                writeXml(out, n.items[i + 1], depth + 1);
            }
            out += indent + "</dict>\n";
            return;
        case Kind::Null:
        case Kind::Uid:
            throw std::invalid_argument("no XML form for null or UID objects");
    }
}

}  // namespace

PlistNode PlistNode::Null() {
    return PlistNode{};
}

PlistNode PlistNode::Bool(bool value) {
    PlistNode n;
    n.kind = Kind::Boolean;
    n.boolean = value;
    return n;
}

PlistNode PlistNode::Int(std::int64_t value, int bytes) {
    PlistNode n;
    n.kind = Kind::Integer;
    n.integer = value;
    n.intBytes = bytes;
    return n;
}

PlistNode PlistNode::Float32(float value) {
    PlistNode n;
    n.kind = Kind::Real32;
    n.real = static_cast<double>(value);
    return n;
}

PlistNode PlistNode::Float64(double value) {
    PlistNode n;
    n.kind = Kind::Real64;
    n.real = value;
    return n;
}

PlistNode PlistNode::Date(double absoluteTime) {
    PlistNode n;
    n.kind = Kind::Date;
    n.real = absoluteTime;
    return n;
}

PlistNode PlistNode::Data(std::string bytes) {
    PlistNode n;
    n.kind = Kind::Data;
    n.text = std::move(bytes);
    return n;
}

PlistNode PlistNode::String(std::string utf8) {
    // A single byte from 0x80 up selects UTF-16 for the whole text. Empty text counts as ASCII.
    bool ascii = true;
    for (char c : utf8)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    PlistNode n;
    n.kind = ascii ? Kind::Ascii : Kind::Utf16;
    n.text = std::move(utf8);
    return n;
}

// Stores even pure ASCII text as UTF-16, which String does not do.
PlistNode PlistNode::Utf16String(std::string utf8) {
    PlistNode n;
    n.kind = Kind::Utf16;
    n.text = std::move(utf8);
    return n;
}

PlistNode PlistNode::Array(std::vector<PlistNode> items) {
    PlistNode n;
    n.kind = Kind::Array;
    n.items = std::move(items);
    return n;
}

PlistNode PlistNode::Set(std::vector<PlistNode> items) {
    PlistNode n = Array(std::move(items));
    n.kind = Kind::Set;
    return n;
}

PlistNode PlistNode::Dict(std::vector<std::pair<std::string, PlistNode>> entries) {
    std::vector<std::pair<PlistNode, PlistNode>> nodes;
    for (auto& [key, value] : entries)
        nodes.emplace_back(String(key), std::move(value));
    return DictOfNodes(std::move(nodes));
}

PlistNode PlistNode::DictOfNodes(std::vector<std::pair<PlistNode, PlistNode>> entries) {
    PlistNode n;
    n.kind = Kind::Dict;
    // Entries are flattened into a plain list with no lookup, which is why repeated keys survive.
    // The writers depend on this strict alternation.
    for (auto& [key, value] : entries) {
        n.items.push_back(std::move(key));
        n.items.push_back(std::move(value));
    }
    return n;
}

PlistNode PlistNode::Uid(std::uint64_t value) {
    PlistNode n;
    n.kind = Kind::Uid;
    n.uid = value;
    return n;
}

// Works through nested arrays and dictionaries by recursion, so one unsupported value at any depth
// makes the whole conversion throw.
PlistNode PlistNode::FromValue(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Boolean:
            return Bool(value.BooleanValue());
        case Value::Kind::Int32:
        case Value::Kind::Int64:
            return Int(value.Int64Value());
        case Value::Kind::Single:
            return Float32(static_cast<float>(value.DoubleValue()));
        case Value::Kind::Double:
            return Float64(value.DoubleValue());
        case Value::Kind::String:
            return String(value.StringRef());
        case Value::Kind::Date:
            return Date(value.DateValue().UtcSeconds1904() - kSince1904);
        case Value::Kind::ByteBuffer:
            return Data(value.AsByteBuffer()->Bytes);
        case Value::Kind::Array: {
            std::vector<PlistNode> items;
            for (const Value& item : value.AsArray()->Items)
                items.push_back(FromValue(item));
            return Array(std::move(items));
        }
        case Value::Kind::Dictionary: {
            const auto dict = value.AsDictionary();
            std::vector<std::pair<std::string, PlistNode>> entries;
            for (std::size_t i = 0; i < dict->Count(); ++i) {
                entries.emplace_back(dict->KeyAt(i).StringValue(), FromValue(dict->ValueAt(i)));
            }
            return Dict(std::move(entries));
        }
        default:
            throw std::invalid_argument(std::string("no property-list form for a ") +
                                        Value::KindName(value.GetKind()));
    }
}

std::string BinaryPlist(const PlistNode& root, BinaryPlistLayout layout) {
    return BinaryWriter(layout).Write(root);
}

std::string BinaryPlist(const Value& root) {
    return BinaryPlist(PlistNode::FromValue(root));
}

std::string PlistRef(std::uint64_t index, int refSize) {
    std::string out;
    putBE(out, index, refSize);
    return out;
}

// Nothing is checked against the objects: topObject and refSize go into the trailer as given, and
// an explicit offsetSize that is too narrow cuts the offsets short.
std::string BinaryPlistFromObjects(const std::vector<std::string>& objects, std::uint64_t topObject,
                                   int refSize, int offsetSize) {
    std::string out = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const std::string& object : objects) {
        // Offsets count from the start of the file, so the first object is at 8, just after the
        // signature.
        offsets.push_back(out.size());
        out += object;
    }
    const std::uint64_t tableOffset = out.size();
    // The table lies behind every object, so a width that holds its offset holds all the others: a
    // table at 300 gives two-byte offsets.
    if (offsetSize == 0)
        offsetSize = smallestWidth(tableOffset);
    for (std::uint64_t offset : offsets)
        putBE(out, offset, offsetSize);
    // The trailer is 32 bytes long: six zeros, the two widths and three 8-byte numbers. Readers
    // find it by counting back from the end, so nothing may follow it.
    out += std::string(6, '\0');
    out += static_cast<char>(offsetSize);
    out += static_cast<char>(refSize);
    putBE(out, objects.size(), 8);
    putBE(out, topObject, 8);
    putBE(out, tableOffset, 8);
    return out;
}

std::string XmlPlist(const PlistNode& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeXml(out, root, 0);
    return out + "</plist>\n";
}

std::string XmlPlist(const Value& root) {
    return XmlPlist(PlistNode::FromValue(root));
}

std::string KeyedArchive(const std::vector<PlistNode>& objects) {
    // "$null" takes index 0, which shifts the caller's objects by one: objects[0] is UID 1, the
    // root named in "$top", and UIDs inside objects must allow for this.
    std::vector<PlistNode> all{PlistNode::String("$null")};
    all.insert(all.end(), objects.begin(), objects.end());
    return BinaryPlist(PlistNode::Dict({
        {"$archiver", PlistNode::String("NSKeyedArchiver")},
        {"$version", PlistNode::Int(100000)},
        {"$top", PlistNode::Dict({{"root", PlistNode::Uid(1)}})},
        {"$objects", PlistNode::Array(std::move(all))},
    }));
}

// Both fields hold UID 0, which in an archive from KeyedArchive is the "$null" entry.
PlistNode NibStringObject() {
    return PlistNode::Dict({{"NSDev", PlistNode::Uid(0)}, {"NS.string", PlistNode::Uid(0)}});
}

}  // namespace verbarium::fixtures

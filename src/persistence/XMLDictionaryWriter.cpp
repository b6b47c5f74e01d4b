/*
 * Builds the XML tree of a dictionary, turns it into text and saves it. SaveXML calls
 * ExportXMLString, which calls ExportXML, which hands the top container to writeEntries; that and
 * appendValue then call each other for nested containers, sharing one visited set. Layout consists
 * of ordinary text nodes added by IndentNode, and the tree is printed raw, so pugixml adds no
 * whitespace of its own. The depth argument drives only the tabs, while nesting counts real levels
 * and enforces kMaxDepth.
 */
#include "persistence/XMLDictionary.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "persistence/XMLDictionaryInternal.h"
#include "platform/AtomicFile.h"
#include "platform/Base64.h"
#include "platform/Color.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "platform/XmlText.h"

namespace verbarium::XMLDictionary {

namespace {

namespace fs = std::filesystem;
using Kind = ::verbarium::Value::Kind;
using detail::StringWriter;

constexpr const char* kLineEnd = "\n";
constexpr std::size_t kBase64LineBytes = 45;

constexpr const char* kPlistDoctype =
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
constexpr const char* kXmldictDoctype =
    "<!DOCTYPE xmldict PUBLIC \"-//Ferrowood//DTD XMLDICT 1.1//EN\" "
    "\"http://www.ferrowood.com/DTDs/XMLDictionary-1.1.dtd\">";

// The writer escapes markup but would write a control character as a reference XML 1.0 forbids,
// and a zero character would end the text: such text is refused rather than changed.
void setText(pugi::xml_node element, const std::string& text) {
    if (const std::size_t bad = XmlText::FindUnrepresentable(text); bad != std::string::npos) {
        std::string excerpt = text.substr(0, 40);
        throw UnsupportedFormatException("Can't write the text \"" + Text::EscapeControls(excerpt) +
                                         (text.size() > excerpt.size() ? "…" : "") +
                                         "\" as XML: it holds " + XmlText::DescribeAt(text, bad) +
                                         ", which XML cannot hold");
    }
    element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// Base64 lines of bytes as text nodes of element, each on its own line at the element's depth.
void appendBase64Lines(pugi::xml_node element, std::string_view bytes, int depth) {
    // The encoded text is cut at each CR LF, and the pieces become text nodes without it, since
    // the layout must hold no carriage return. With a negative depth IndentNode adds nothing, so
    // the lines simply run together.
    const std::string encoded = Base64::Encode(bytes, kBase64LineBytes);
    std::size_t start = 0;
    while (start < encoded.size()) {
        std::size_t end = encoded.find("\r\n", start);
        if (end == std::string::npos) {
            end = encoded.size();
        }
        pugi::xml_node line = element.append_child(pugi::node_pcdata);
        line.set_value(encoded.substr(start, end - start).c_str());
        IndentNode(line, depth, false);
        // Steps over the two separator characters. After a last line without them, start lies past
        // the end, which ends the loop.
        start = end + 2;
    }
}

// Alpha goes into the top byte inverted: Red 255, Green 128, Blue 0 gives FFFF8000 with Alpha 0
// and 00FF8000 with Alpha 255.
unsigned colorInteger(const Color& c) {
    return (static_cast<unsigned>(255 - c.Alpha) << 24) | (static_cast<unsigned>(c.Red) << 16) |
           (static_cast<unsigned>(c.Green) << 8) | c.Blue;
}

// Writes no leading zeros, so 00FF8000 comes out as "FF8000" and 0 as "0". A 32-bit value needs at
// most 8 digits, so it fits buf and the error code needs no check.
std::string hex(unsigned value) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, 16);
    std::string out(buf, res.ptr);
    for (char& c : out) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// The entry a property list holds as its bare top value: the only entry of the top dictionary,
// an array under "cfarray". The reader can restore only that case, so only that case drops its
// key element.
bool isBareArrayEntry(Storage storage, const ::verbarium::Value& key,
                      const ::verbarium::Value& value) {
    return storage.Dict && StorageCount(storage) == 1 && value.GetKind() == Kind::Array &&
           Text::Equals(key.StringValue(), "cfarray");
}

void writeEntries(Storage storage, pugi::xml_node element, Visited& visited, int depth,
                  bool asPlist, int nesting);

pugi::xml_node appendValue(pugi::xml_node element, const ::verbarium::Value& value,
                           Visited& visited, int depth, bool asPlist, int nesting) {
    // In a property list the placeholder reads back as Boolean false, so a nil does not come back
    // as nil there; from xmldict it does.
    const char* placeholder = asPlist ? "false" : "null";
    switch (value.GetKind()) {
        case Kind::Array: {
            pugi::xml_node e = element.append_child("array");
            // The new element is attached to the tree before its entries are written, because
            // writeEntries looks at its parent to tell whether it is the document's root.
            writeEntries(Storage(*value.AsArray()), e, visited, depth + 1, asPlist, nesting + 1);
            return e;
        }
        case Kind::Nil:
            return element.append_child(placeholder);
        case Kind::Int32:
        case Kind::Int64: {
            pugi::xml_node e = element.append_child("integer");
            setText(e, std::to_string(value.Int64Value()));
            return e;
        }
        case Kind::Single:
        case Kind::Double: {
            pugi::xml_node e = element.append_child("real");
            setText(e, value.StringValue());
            return e;
        }
        case Kind::Date: {
            std::string text = value.DateValue().SQLDateTime();
            if (asPlist) {
                // "2021-03-04 05:06:07" becomes "2021-03-04T05:06:07Z". Only the form changes, and
                // the reader takes the two letters out again.
                if (const auto space = text.find(' '); space != std::string::npos) {
                    text[space] = 'T';
                }
                text += 'Z';
            }
            pugi::xml_node e = element.append_child("date");
            setText(e, text);
            return e;
        }
        case Kind::String: {
            pugi::xml_node e = element.append_child("string");
            setText(e, value.StringRef());
            return e;
        }
        case Kind::Dictionary: {
            pugi::xml_node e = element.append_child("dict");
            writeEntries(Storage(*value.AsDictionary()), e, visited, depth + 1, asPlist,
                         nesting + 1);
            return e;
        }
        case Kind::ByteBuffer: {
            pugi::xml_node e = element.append_child("data");
            appendBase64Lines(e, value.AsByteBuffer()->Bytes, depth);
            return e;
        }
        case Kind::FileItem: {
            if (asPlist) {
                return element.append_child(placeholder);
            }
            std::error_code ec;
            // A relative path is resolved against the current directory now, so its meaning does
            // not depend on the directory at reading time. If that fails, the error code is set
            // and the path is written as held.
            fs::path path = fs::absolute(value.AsFileItem()->Path(), ec);
            if (ec) {
                path = value.AsFileItem()->Path();
            }
            pugi::xml_node e = element.append_child("file");
            appendBase64Lines(e, path.string(), depth);
            return e;
        }
        case Kind::Boolean:
            return element.append_child(value.BooleanValue() ? "true" : "false");
        case Kind::Color: {
            const Color c = value.ColorValue();
            pugi::xml_node e = element.append_child("color");
            setText(e, asPlist ? c.ToText() : "#" + hex(colorInteger(c)));
            return e;
        }
        default:
            return element.append_child(placeholder);
    }
}

void writeEntries(Storage storage, pugi::xml_node element, Visited& visited, int depth,
                  bool asPlist, int nesting) {
    // Identities stay in visited until the export ends, not just while a container is open. A
    // dictionary stored first under "a" and then under "b" is therefore full under "a" and empty
    // under "b", and a cycle ends at its second visit.
    if (storage.Identity() == nullptr || !visited.insert(storage.Identity()).second) {
        return;
    }
    if (nesting > kMaxDepth) {
        throw UnsupportedFormatException("Can't write a dictionary nested deeper than " +
                                         std::to_string(kMaxDepth) + " levels as XML");
    }
    // In a property list from ExportXML, only the bare array case writes into the root itself,
    // whose parent is the document. Otherwise the entries go into the dict below the root, so a
    // nested dictionary holding just "cfarray" keeps its key.
    const bool atDocumentTop = element.parent().type() == pugi::node_document;
    const std::size_t count = StorageCount(storage);
    for (std::size_t i = 0; i < count; ++i) {
        const ::verbarium::Value key = StorageKey(storage, i);
        const ::verbarium::Value value = StorageValue(storage, i);
        const bool bare = asPlist && atDocumentTop && isBareArrayEntry(storage, key, value);
        if (!key.IsNil() && !bare) {
            pugi::xml_node k = element.append_child("key");
            setText(k, key.StringValue());
            IndentNode(k, depth, false);
        }
        pugi::xml_node e = appendValue(element, value, visited, depth, asPlist, nesting);
        const std::string name = e.name();
        // The end tag gets its own line only for elements whose content is laid out in lines. In a
        // string the added whitespace would become part of the text when read back.
        const bool closing = name == "array" || name == "dict" || name == "data" || name == "file";
        IndentNode(e, depth, closing);
    }
}

}  // namespace

void IndentNode(pugi::xml_node node, int level, bool closing) {
    if (level < 0) {
        return;
    }
    const std::string indent = kLineEnd + std::string(static_cast<std::size_t>(level), '\t');
    node.parent().insert_child_before(pugi::node_pcdata, node).set_value(indent.c_str());
    // The closing indent is appended as the last child, so this must run after the node's content
    // is complete.
    if (closing) {
        node.append_child(pugi::node_pcdata).set_value(indent.c_str());
    }
}

void ParseStorage(Storage storage, pugi::xml_node element, bool asPlist, bool indent) {
    Visited visited;
    // The start value stays negative through the permitted nesting: level 512 has depth -1000 +
    // 511 = -489, so IndentNode adds nothing at any level.
    writeEntries(storage, element, visited, indent ? 1 : -1000, asPlist, 1);
}

// A visited set passed to several calls makes them share one record of what is already written.
// Nesting starts at 1 on each call, whatever depth is.
void ParseStorage(Storage storage, pugi::xml_node element, Visited& visited, int depth,
                  bool asPlist) {
    writeEntries(storage, element, visited, depth, asPlist, 1);
}

std::unique_ptr<pugi::xml_document> ExportXML(const Dictionary& dict, bool asPlist, bool indent) {
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_node decl = doc->append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";

    pugi::xml_node root = doc->append_child(asPlist ? "plist" : "xmldict");
    root.append_attribute("version") = asPlist ? "1.0" : "1.3";
    pugi::xml_node container = root;
    // The writer only reads the dictionary; Storage holds it without const for the reader's sake.
    Dictionary& source = const_cast<Dictionary&>(dict);
    // For a bare array the container stays the plist root, so the array becomes its direct child.
    // LoadXML then meets it as the top element and restores the "cfarray" key.
    if (asPlist &&
        !(dict.Count() == 1 && isBareArrayEntry(Storage(source), dict.KeyAt(0), dict.ValueAt(0)))) {
        container = root.append_child("dict");
    }
    ParseStorage(Storage(source), container, asPlist, indent);

    // Runs even when indent is false: level 0 is not negative, and ExportXMLString relies on the
    // line feed before the root to place the DOCTYPE.
    IndentNode(root, 0, true);
    if (asPlist) {
        IndentNode(container, 0, true);
    }
    doc->append_child(pugi::node_pcdata).set_value(kLineEnd);
    return doc;
}

std::string ExportXMLString(const Dictionary& dict, bool asPlist, bool indent) {
    const auto doc = ExportXML(dict, asPlist, indent);
    StringWriter writer;
    doc->save(writer, "", pugi::format_raw, pugi::encoding_utf8);

    // A raw carriage return in a text would be turned into a line feed by every XML reader; the
    // layout never holds one, so each one in the output belongs to a text.
    std::string text;
    text.reserve(writer.text.size());
    for (char c : writer.text) {
        if (c == '\r') {
            text += "&#13;";
        } else {
            text += c;
        }
    }

    // The first line feed is the one after the XML declaration, so the DOCTYPE becomes the second
    // line, ahead of the root as XML requires.
    const std::size_t lineEnd = text.find(kLineEnd);
    if (lineEnd != std::string::npos) {
        text.insert(lineEnd + 1, std::string(asPlist ? kPlistDoctype : kXmldictDoctype) + kLineEnd);
    }
    return text;
}

bool SaveXML(const Dictionary& dict, const FileItem& file, bool asPlist, bool indent) {
    // Kept outside the try, so UnsupportedFormatException reaches the caller, at a point where the
    // file has not been touched yet.
    const std::string text = ExportXMLString(dict, asPlist, indent);
    if (text.empty()) {
        return false;
    }
    try {
        AtomicFile::Write(file.Path(), text);
        return true;
    } catch (const IOException&) {
        return false;
    }
}

}  // namespace verbarium::XMLDictionary

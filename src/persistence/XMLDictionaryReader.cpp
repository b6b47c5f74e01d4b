/*
 * Turns a file, XML text or a parsed tree into entries of a dictionary. The LoadXML overloads feed
 * one another: file content goes to the text form, which converts a binary property list and
 * parses, and the tree form checks depth, root and version before reading. From there parseXml and
 * elementValue call each other, one container level at a time, and hand results to StoreValue.
 * Nothing is cleared first, so loading merges into what the dictionary holds.
 */
#include "persistence/XMLDictionary.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "persistence/CoreFoundation.h"
#include "persistence/XMLDictionaryInternal.h"
#include "persistence/XmlPlistWriter.h"
#include "platform/Base64.h"
#include "platform/Color.h"
#include "platform/Exceptions.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace verbarium::XMLDictionary {

namespace {

namespace fs = std::filesystem;
using Kind = ::verbarium::Value::Kind;
using detail::StringWriter;

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && lower(text.substr(0, prefix.size())) == lower(prefix);
}

// The leading number of a text, as the framework's Val reads it: 0 when there is none.
double numericValue(std::string_view text) {
    const std::string s = Text::Trim(text);
    const char* begin = s.c_str();
    char* end = nullptr;
    const double d = std::strtod(begin, &end);
    return end == begin ? 0.0 : d;
}

// Text that is not wholly a plain integer falls back to numericValue: for "1e3" from_chars stops
// at the "e", so strtod reads the text and gives 1000. Empty text gives 0.
std::int64_t integerValue(std::string_view text) {
    const std::string s = Text::Trim(text);
    std::int64_t exact = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), exact);
    // A plain integer is taken exactly: going through a double would round values above 2^53.
    if (res.ec == std::errc() && res.ptr == s.data() + s.size()) {
        return exact;
    }
    return ClampToInt64(numericValue(s));
}

double versionOf(pugi::xml_node root) {
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
        if (lower(a.name()) == "version") {
            return numericValue(a.value());
        }
    }
    // A missing version counts as 0, which passes both upper limits in LoadXML.
    return 0;
}

// How deep elements nest below root (its children are at depth 1), counted without recursion.
int elementDepth(pugi::xml_node root) {
    int deepest = 0;
    int depth = 1;
    pugi::xml_node n = root.first_child();
    while (n) {
        // Only elements count; text nodes are merely passed through. With a dict under the root
        // and a string in it, the dict is at 1 and the string at 2, so the result is 2.
        if (n.type() == pugi::node_element) {
            deepest = std::max(deepest, depth);
        }
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        // Climbs until a node has a next sibling. Stopping at root keeps the walk inside it,
        // whatever follows root in the document.
        while (n != root && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n == root) {
            break;
        }
        n = n.next_sibling();
    }
    return deepest;
}

// A date-time for local fields, or nothing when the fields name no date. The time zone's offset

}  // namespace

std::string NodeContents(pugi::xml_node node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else {
            StringWriter writer;
            child.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
            text += writer.text;
        }
    }
    return text;
}

namespace {

void parseXml(pugi::xml_node node, Storage storage, bool isTop, int nesting);

// The value of an element by its (lower-case) name; nothing for an unknown name.
std::optional<::verbarium::Value> elementValue(pugi::xml_node e, const std::string& name,
                                               Storage storage, const ::verbarium::Value& key,
                                               int nesting) {
    if (name == "null") {
        return ::verbarium::Value();
    }
    if (name == "integer") {
        return ::verbarium::Value(integerValue(NodeContents(e)));
    }
    if (name == "real") {
        return ::verbarium::Value(numericValue(NodeContents(e)));
    }
    if (name == "date") {
        std::string text = Text::Trim(NodeContents(e));
        if (!text.empty() && text.back() == 'Z') {
            // "2021-03-04T05:06:07Z" becomes "2021-03-04 05:06:07", undoing the form the writer
            // uses in a property list. Text that gives no date yields nil, which is still passed
            // on to be stored.
            text.pop_back();
            if (const auto t = text.find('T'); t != std::string::npos) {
                text[t] = ' ';
            }
        }
        return SmartDateValue(::verbarium::Value(text));
    }
    if (name == "string") {
        return ::verbarium::Value(NodeContents(e));
    }
    if (name == "dict") {
        // Finds a dictionary to fill only when storage is itself a dictionary that already has one
        // under key. Inside an array the lookup gives nil, so each dict there starts new.
        const ::verbarium::Value existing = StorageByKey(storage, key);
        std::shared_ptr<Dictionary> dict =
            existing.GetKind() == Kind::Dictionary ? existing.AsDictionary() : MakeDictionary();
        parseXml(e, Storage(*dict), false, nesting + 1);
        return ::verbarium::Value(dict);
    }
    if (name == "array") {
        auto array = std::make_shared<Array>();
        parseXml(e, Storage(*array), false, nesting + 1);
        return ::verbarium::Value(array);
    }
    if (name == "data") {
        return ::verbarium::Value(
            std::make_shared<ByteBuffer>(Base64::DecodeLenient(NodeContents(e))));
    }
    if (name == "file") {
        const std::string path = Base64::DecodeLenient(NodeContents(e));
        if (path.empty()) {
            return ::verbarium::Value();
        }
        auto item = std::make_shared<FileItem>(fs::path(path));
        // A path that does not exist when the document is read gives nil, and the key is still
        // stored with it.
        return item->Exists() ? ::verbarium::Value(item) : ::verbarium::Value();
    }
    if (name == "true" || name == "false") {
        return ::verbarium::Value(name == "true");
    }
    if (name == "color") {
        const std::string text = Text::Trim(NodeContents(e));
        // The accepted forms are brought to the "&h" one for Color::FromText: "#FF8000",
        // "&cFF8000" and a bare "FF8000" all become "&hFF8000".
        std::string hexText;
        if (startsWithIgnoringCase(text, "&h")) {
            hexText = text;
        } else if (startsWithIgnoringCase(text, "&c")) {
            hexText = "&h" + text.substr(2);
        } else if (startsWithIgnoringCase(text, "#")) {
            hexText = "&h" + text.substr(1);
        } else {
            hexText = "&h" + text;
        }
        if (const auto c = Color::FromText(hexText)) {
            return ::verbarium::Value(*c);
        }
        return ::verbarium::Value();
    }
    // Unlike a nil value, an empty optional tells parseXml to store nothing.
    return std::nullopt;
}

void parseXml(pugi::xml_node node, Storage storage, bool isTop, int nesting) {
    // The count starts at 1 in ParseXML and rises by one for each dict or array entered, which
    // bounds the recursion.
    if (nesting > kMaxDepth) {
        throw XmlException("XML dictionary document nested deeper than " +
                           std::to_string(kMaxDepth) + " levels");
    }
    std::optional<std::string> pendingKey;
    pugi::xml_node n;
    if (isTop && lower(node.name()) != "dict") {
        // A top "array" is to be stored under "cfarray", so the key is set in advance and the loop
        // starts at the node itself instead of its children.
        pendingKey = std::string("cf") + node.name();
        n = node;
    } else {
        n = node.first_child();
    }
    for (; n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) {
            continue;
        }
        const std::string name = lower(n.name());
        // A "key" element is taken as a key only while none is pending. A second one in a row
        // counts as the first one's value, is unknown to elementValue, and both are dropped.
        if (!pendingKey && name == "key") {
            pendingKey = NodeContents(n);
            continue;
        }
        const ::verbarium::Value key =
            pendingKey ? ::verbarium::Value(*pendingKey) : ::verbarium::Value();
        // Cleared before the value is read, so an unknown element uses up its key and cannot pass
        // it on to the next element.
        pendingKey.reset();
        if (auto value = elementValue(n, name, storage, key, nesting)) {
            StoreValue(key, *value, storage);
        }
    }
}

}  // namespace

void ParseXML(pugi::xml_node node, Storage storage, bool isTop) {
    parseXml(node, storage, isTop, 1);
}

bool LoadXML(Dictionary& dict, const pugi::xml_document& doc) {
    try {
        const pugi::xml_node root = doc.document_element();
        if (!root) {
            return false;
        }
        // Checked before anything is read, so that a document refused for its depth leaves the
        // dictionary as it was.
        if (elementDepth(root) > kMaxDepth + 1) {
            // The extra level leaves room for the entries of the deepest container: in a property
            // list the dictionary at nesting 512 lies 512 below the root, and its keys and values
            // lie at 513.
            return false;
        }
        if (lower(root.name()) == "plist") {
            pugi::xml_node top = root.first_child();
            // The text form of LoadXML keeps whitespace as text nodes, so the first child may be
            // layout and not the top element.
            while (top && top.type() != pugi::node_element) {
                top = top.next_sibling();
            }
            if (!top) {
                return false;
            }
            const std::string name = lower(top.name());
            if ((name != "dict" && name != "array") || versionOf(root) > 1.0) {
                return false;
            }
            ParseXML(top, Storage(dict), true);
        } else {
            if (versionOf(root) > 1.3) {
                return false;
            }
            ParseXML(root, Storage(dict), false);
        }
        return true;
    } catch (const XmlException&) {
        return false;
    }
}

bool LoadXML(Dictionary& dict, std::string_view text) {
    // Declared outside the branch because text becomes a view of it and is still needed by
    // load_buffer.
    std::string converted;
    if (startsWithIgnoringCase(text, "bplist00")) {
        try {
            std::string error;
            CoreFoundation::OwnedRef root(
                CoreFoundation::CFPropertyListCreateWithData(text, 0, error));
            if (root) {
                std::string xml = CoreFoundation::WriteXmlPlist(
                    root.Get(), CoreFoundation::XmlPlistText::CharacterReferences);
                if (!xml.empty()) {
                    converted = std::move(xml);
                    text = converted;
                }
            }
        } catch (const RuntimeException&) {
            // Not convertible: the text goes on as it is and fails to parse.
        }
    }
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text made only of whitespace, which the default drops; without it a
    // string of three spaces would load as empty. It also keeps the indentation as nodes, so loops
    // over children must skip what is not an element.
    const pugi::xml_parse_result result = doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
    if (!result) {
        return false;
    }
    return LoadXML(dict, doc);
}

bool LoadXML(Dictionary& dict, const FileItem& file) {
    std::string text;
    try {
        text = file.ReadAll();
    } catch (const IOException&) {
        return false;
    }
    return LoadXML(dict, std::string_view(text));
}

}  // namespace verbarium::XMLDictionary

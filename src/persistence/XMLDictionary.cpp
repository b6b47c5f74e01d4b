#include "persistence/XMLDictionary.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "persistence/CoreFoundation.h"
#include "persistence/XmlPlistWriter.h"
#include "platform/AtomicFile.h"
#include "platform/Base64.h"
#include "platform/Color.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace verbarium::XMLDictionary {

namespace {

namespace fs = std::filesystem;
using Kind = ::verbarium::Value::Kind;

constexpr const char* kLineEnd = "\n";
constexpr std::size_t kBase64LineBytes = 45;

constexpr const char* kPlistDoctype =
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
constexpr const char* kXmldictDoctype =
    "<!DOCTYPE xmldict PUBLIC \"-//Ferrowood//DTD XMLDICT 1.1//EN\" "
    "\"http://www.ferrowood.com/DTDs/XMLDictionary-1.1.dtd\">";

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

void setText(pugi::xml_node element, const std::string& text) {
    element.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// Base64 lines of bytes as text nodes of element, each on its own line at the element's depth.
void appendBase64Lines(pugi::xml_node element, std::string_view bytes, int depth) {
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
        start = end + 2;
    }
}

unsigned colorInteger(const Color& c) {
    return (static_cast<unsigned>(255 - c.Alpha) << 24) | (static_cast<unsigned>(c.Red) << 16) |
           (static_cast<unsigned>(c.Green) << 8) | c.Blue;
}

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
    const char* placeholder = asPlist ? "false" : "null";
    switch (value.GetKind()) {
        case Kind::Array: {
            pugi::xml_node e = element.append_child("array");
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
    if (storage.Identity() == nullptr || !visited.insert(storage.Identity()).second) {
        return;
    }
    if (nesting > kMaxDepth) {
        throw UnsupportedFormatException("Can't write a dictionary nested deeper than " +
                                         std::to_string(kMaxDepth) + " levels as XML");
    }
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
        const bool closing = name == "array" || name == "dict" || name == "data" || name == "file";
        IndentNode(e, depth, closing);
    }
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
};

double versionOf(pugi::xml_node root) {
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
        if (lower(a.name()) == "version") {
            return numericValue(a.value());
        }
    }
    return 0;
}

// How deep elements nest below root (its children are at depth 1), counted without recursion.
int elementDepth(pugi::xml_node root) {
    int deepest = 0;
    int depth = 1;
    pugi::xml_node n = root.first_child();
    while (n) {
        if (n.type() == pugi::node_element) {
            deepest = std::max(deepest, depth);
        }
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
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
// is the one in force at that instant, so that a summer date read in winter keeps its fields.
std::optional<DateTime> localDate(std::int64_t year, int month, int day, int hour, int minute,
                                  int second) {
    if (year < 1 || year > 9999 || !DateTime::ValidFields(year, month, day, hour, minute, second)) {
        return std::nullopt;
    }
    const int y = static_cast<int>(year);
    const double guess = DateTime::LocalOffset();
    DateTime d(y, month, day, hour, minute, second, guess);
    const auto unix = static_cast<std::int64_t>(d.UtcSeconds1904() - DateTime::kUnixEpoch1904);
    const double offset = DateTime::LocalOffset(unix);
    if (offset != guess) {
        d = DateTime(y, month, day, hour, minute, second, offset);
    }
    return d;
}

// The locale's own date form ("%x", with or without a time), the whole text.
std::optional<DateTime> localeDate(const std::string& text) {
    for (const char* format : {"%x %X", "%x %H:%M", "%x"}) {
        std::tm tm{};
        const char* end = ::strptime(text.c_str(), format, &tm);
        if (end == nullptr || !Text::Trim(end).empty()) {
            continue;
        }
        return localDate(tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                         tm.tm_sec);
    }
    return std::nullopt;
}

// A text that is its own whole number, written without grouping or leading zeros: a year.
std::optional<DateTime> plainYear(const std::string& text) {
    if (text.empty() || text.size() > 4 || text[0] == '0') {
        return std::nullopt;
    }
    int year = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), year);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return localDate(year, 1, 1, 0, 0, 0);
}

// The numbers of text[at...] when it has the shape of pattern, where '#' stands for a digit and a
// space for a space or a "T"; each run of digits is one number.
std::optional<std::array<int, 6>> fieldsAt(std::string_view text, std::size_t at,
                                           std::string_view pattern) {
    if (text.size() - at < pattern.size()) {
        return std::nullopt;
    }
    std::array<int, 6> fields{};
    std::size_t k = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char p = pattern[i];
        const char c = text[at + i];
        if (p == '#') {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            fields[k] = fields[k] * 10 + (c - '0');
            if (i + 1 < pattern.size() && pattern[i + 1] != '#') {
                ++k;
            }
        } else if (p == ' ' ? (c != ' ' && c != 'T') : c != p) {
            return std::nullopt;
        }
    }
    return fields;
}

// The first place in text with the shape of pattern, as fieldsAt reads it.
std::optional<std::array<int, 6>> findFields(std::string_view text, std::string_view pattern) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (auto fields = fieldsAt(text, at, pattern)) {
            return fields;
        }
    }
    return std::nullopt;
}

}  // namespace

Storage Storage::Of(const ::verbarium::Value& value) {
    if (value.GetKind() == Kind::Dictionary) {
        return Storage(*value.AsDictionary());
    }
    if (value.GetKind() == Kind::Array) {
        return Storage(*value.AsArray());
    }
    return {};
}

// ---- Storage access ----

std::size_t StorageCount(Storage storage) {
    if (storage.Dict) {
        return storage.Dict->Count();
    }
    if (storage.List) {
        return storage.List->Items.size();
    }
    return 0;
}

::verbarium::Value StorageKey(Storage storage, std::size_t index) {
    if (storage.Dict && index < storage.Dict->Count()) {
        return storage.Dict->KeyAt(index);
    }
    return {};
}

::verbarium::Value StorageValue(Storage storage, std::size_t index) {
    if (storage.Dict && index < storage.Dict->Count()) {
        return storage.Dict->ValueAt(index);
    }
    if (storage.List && index < storage.List->Items.size()) {
        return storage.List->Items[index];
    }
    return {};
}

::verbarium::Value StorageByKey(Storage storage, const ::verbarium::Value& key) {
    if (storage.Dict) {
        if (const ::verbarium::Value* v = storage.Dict->Find(key)) {
            return *v;
        }
    }
    return {};
}

void StoreValue(const ::verbarium::Value& key, const ::verbarium::Value& value, Storage storage) {
    if (storage.List) {
        ::verbarium::Value element;
        switch (storage.List->ElementType) {
            case Kind::Boolean:
                element = value.BooleanValue();
                break;
            case Kind::Int32:
                element = value.Int32Value();
                break;
            case Kind::Int64:
                element = value.Int64Value();
                break;
            case Kind::Single:
                element = static_cast<float>(value.DoubleValue());
                break;
            case Kind::Double:
                element = value.DoubleValue();
                break;
            case Kind::String:
                element = value.StringValue();
                break;
            case Kind::Date:
                element = SmartDateValue(value);
                break;
            default:
                element = value;
        }
        storage.List->Items.push_back(std::move(element));
    } else if (storage.Dict && !key.IsNil()) {
        storage.Dict->SetValue(key, value);
    }
}

// ---- Writing ----

void IndentNode(pugi::xml_node node, int level, bool closing) {
    if (level < 0) {
        return;
    }
    const std::string indent = kLineEnd + std::string(static_cast<std::size_t>(level), '\t');
    node.parent().insert_child_before(pugi::node_pcdata, node).set_value(indent.c_str());
    if (closing) {
        node.append_child(pugi::node_pcdata).set_value(indent.c_str());
    }
}

void ParseStorage(Storage storage, pugi::xml_node element, bool asPlist, bool indent) {
    Visited visited;
    writeEntries(storage, element, visited, indent ? 1 : -1000, asPlist, 1);
}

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
    if (asPlist &&
        !(dict.Count() == 1 && isBareArrayEntry(Storage(source), dict.KeyAt(0), dict.ValueAt(0)))) {
        container = root.append_child("dict");
    }
    ParseStorage(Storage(source), container, asPlist, indent);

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

    const std::size_t lineEnd = text.find(kLineEnd);
    if (lineEnd != std::string::npos) {
        text.insert(lineEnd + 1, std::string(asPlist ? kPlistDoctype : kXmldictDoctype) + kLineEnd);
    }
    return text;
}

bool SaveXML(const Dictionary& dict, const FileItem& file, bool asPlist, bool indent) {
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

// ---- Reading ----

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
        return item->Exists() ? ::verbarium::Value(item) : ::verbarium::Value();
    }
    if (name == "true" || name == "false") {
        return ::verbarium::Value(name == "true");
    }
    if (name == "color") {
        const std::string text = Text::Trim(NodeContents(e));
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
    return std::nullopt;
}

void parseXml(pugi::xml_node node, Storage storage, bool isTop, int nesting) {
    if (nesting > kMaxDepth) {
        throw XmlException("XML dictionary document nested deeper than " +
                           std::to_string(kMaxDepth) + " levels");
    }
    std::optional<std::string> pendingKey;
    pugi::xml_node n;
    if (isTop && lower(node.name()) != "dict") {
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
        if (!pendingKey && name == "key") {
            pendingKey = NodeContents(n);
            continue;
        }
        const ::verbarium::Value key =
            pendingKey ? ::verbarium::Value(*pendingKey) : ::verbarium::Value();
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
            return false;
        }
        if (lower(root.name()) == "plist") {
            pugi::xml_node top = root.first_child();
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
    std::string converted;
    if (startsWithIgnoringCase(text, "bplist00")) {
        try {
            std::string error;
            CoreFoundation::OwnedRef root(
                CoreFoundation::CFPropertyListCreateWithData(text, 0, error));
            if (root) {
                std::string xml = CoreFoundation::WriteXmlPlist(root.Get());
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

// ---- Dates ----

::verbarium::Value SmartDateValue(const ::verbarium::Value& value) {
    if (value.GetKind() == Kind::Date) {
        return value;
    }
    const std::string text = Text::Trim(value.StringValue());
    if (text.empty()) {
        return {};
    }
    if (auto d = localeDate(text)) {
        return *d;
    }
    if (auto d = plainYear(text)) {
        return *d;
    }
    // The SQL date-time first: the date form alone would also match it and lose the time.
    auto f = findFields(text, "####-##-## ##:##:##");
    if (!f) {
        f = findFields(text, "####-##-##");
    }
    if (f) {
        if (auto d = localDate((*f)[0], (*f)[1], (*f)[2], (*f)[3], (*f)[4], (*f)[5])) {
            return *d;
        }
    }
    return {};
}

}  // namespace verbarium::XMLDictionary

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include <pugixml.hpp>

#include "platform/Dictionary.h"
#include "platform/FileItem.h"
#include "platform/Value.h"

// Writes a dictionary (with nested dictionaries, arrays and scalar values) as an XML document and
// reads such documents back. Two document types: the XML property list (root "plist", version
// "1.0") and our own xmldict document (root "xmldict", version "1.3"). Reading also accepts a
// binary property list ("bplist00"), which is converted to the XML form first.
//
// Value forms: array -> "array"; dictionary -> "dict"; nil -> "false" in a property list, "null"
// in xmldict; Boolean -> "true"/"false"; integers -> "integer" (read back as Int64); Single and
// Double -> "real" (read back as Double); date -> "date" (SQL date-time text; in a property list
// with "T" and "Z"); string -> "string"; colour -> "color" ("&hAARRGGBB" in a property list, "#"
// and the colour's integer value in hexadecimal in xmldict); byte buffer -> "data" (Base64); file
// item -> "file" in xmldict (its absolute path in Base64). Base64 is read leniently
// (Base64::DecodeLenient), as older writers need. Anything else is written as the
// placeholder ("false" in a property list, "null" in xmldict).
//
// A top dictionary whose only entry is an array under "cfarray" (letter case ignored) stands for a
// bare array: a property list holds that array as its top value. Reading a property list whose top
// value is not a "dict" stores it under "cf" + the element name, so a top "array" comes back under
// "cfarray".
//
// Element names and the dictionary's string keys are compared without regard to letter case.
// Loading adds to the dictionary: entries the document does not name are kept, and a "dict" is read
// into the dictionary already stored under its key when there is one (the same object). Line ends
// are "\n"; indentation is one tab per level.
namespace verbarium::XMLDictionary {

// A container being written or filled: a dictionary, an array, or neither (then it counts 0 and
// ignores stores).
struct Storage {
    Dictionary* Dict = nullptr;
    Array* List = nullptr;

    Storage() = default;
    Storage(Dictionary& dict) : Dict(&dict) {}
    Storage(Array& array) : List(&array) {}
    // The dictionary or array a value refers to; neither for any other value.
    static Storage Of(const ::verbarium::Value& value);
    const void* Identity() const {
        return Dict ? static_cast<const void*>(Dict) : static_cast<const void*>(List);
    }
};

// How deep containers may nest in a document that is written or read. Deeper input makes LoadXML
// give false; a deeper dictionary makes the export raise UnsupportedFormatException.
inline constexpr int kMaxDepth = 512;

// The document tree of the dictionary. asPlist picks the property-list type (else xmldict); indent
// lays it out with line ends and tabs. Raises UnsupportedFormatException for containers nested
// deeper than kMaxDepth, and for text XML 1.0 cannot hold (XmlText::FindUnrepresentable).
std::unique_ptr<pugi::xml_document> ExportXML(const Dictionary& dict, bool asPlist, bool indent);
// The document as text: the XML declaration, the DOCTYPE line of the document type, then the tree.
// Raises as ExportXML.
std::string ExportXMLString(const Dictionary& dict, bool asPlist, bool indent);
// Writes the document to file. The previous file is replaced atomically (a temporary file in the
// same folder, flushed to disk, renamed over it), so a failed or interrupted save leaves the old
// file intact. False when the text is empty or the file cannot be written; raises as ExportXML.
[[nodiscard]] bool SaveXML(const Dictionary& dict, const FileItem& file, bool asPlist, bool indent);

// Reads a document (XML text in any encoding pugixml detects, or a binary property list) into dict.
// False, with nothing read, for a syntax error, a "plist" root whose first element is not "dict" or
// "array", a "version" above 1.0 ("plist") or 1.3 (other roots), or containers nested deeper than
// kMaxDepth. A root without "version" is accepted.
[[nodiscard]] bool LoadXML(Dictionary& dict, std::string_view text);
// As above for the file's content; false when it cannot be read.
[[nodiscard]] bool LoadXML(Dictionary& dict, const FileItem& file);
// As above for a parsed tree.
[[nodiscard]] bool LoadXML(Dictionary& dict, const pugi::xml_document& doc);

// Building blocks of the operations above.

// The set of containers already written during one export (by identity).
using Visited = std::unordered_set<const void*>;

// Starts the writer on storage's entries as children of element: a new visited set, depth 1 when
// indent is true, else -1000 (no layout below the root).
void ParseStorage(Storage storage, pugi::xml_node element, bool asPlist, bool indent);
// Writes the entries of storage as children of element. A container already in visited is left
// empty, so a container that occurs twice (or contains itself) is written in full only once.
void ParseStorage(Storage storage, pugi::xml_node element, Visited& visited, int depth,
                  bool asPlist);
// Reads the elements under node into storage. With isTop true and a node that is not "dict", the
// node itself is read as a value under the key "cf" + its name. Raises XmlException past kMaxDepth.
void ParseXML(pugi::xml_node node, Storage storage, bool isTop);
// Inserts "\n" + level tabs before node and, when closing is true, as node's last child; nothing
// for a negative level.
void IndentNode(pugi::xml_node node, int level, bool closing);
// The element's text: its text children's text and the markup of any other child, in order.
std::string NodeContents(pugi::xml_node node);

// Appends value to an array (converted to a typed array's element kind, key ignored), or sets it
// under key in a dictionary when key is not nil.
void StoreValue(const ::verbarium::Value& key, const ::verbarium::Value& value, Storage storage);
// Entry count of a dictionary or array, 0 otherwise.
std::size_t StorageCount(Storage storage);
// A dictionary's key at that position of its key order; nil for an array.
::verbarium::Value StorageKey(Storage storage, std::size_t index);
// A dictionary's value at that position, or an array's element.
::verbarium::Value StorageValue(Storage storage, std::size_t index);
// A dictionary's value under key, nil when absent; always nil for an array.
::verbarium::Value StorageByKey(Storage storage, const ::verbarium::Value& key);

// A date from a value or text, or nil. Reads a date as it is; a trimmed text through the locale's
// date format (strptime "%x"), as a plain year ("2021" is 1 January 2021), or as the SQL date-time
// ("2021-03-04 05:06:07", also with "T" for the space) or SQL date ("2021-03-04") found anywhere in
// it. Fields are taken in the local time zone; impossible fields give nil.
::verbarium::Value SmartDateValue(const ::verbarium::Value& value);

}  // namespace verbarium::XMLDictionary

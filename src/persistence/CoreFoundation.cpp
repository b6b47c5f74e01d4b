/*
 * Turns property-list bytes into wrapped values, copies value trees and wraps single values for
 * storing. Reading from a file and reading from a data object both end in parse, which has
 * CFPropertyListCreateWithData pick the binary or XML reader by the leading bytes and then puts a
 * wrapper round the root. Parse failures travel as nullptr plus an error text, while a nil file or
 * data object, or a copy nested too deeply, raises an exception.
 */
#include "persistence/CoreFoundation.h"

#include "persistence/BinaryPlistReader.h"
#include "persistence/XmlPlistReader.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace verbarium::CoreFoundation {

namespace {

std::shared_ptr<CFPropertyList> parse(std::string_view bytes, int mutability,
                                      std::string& errorText) {
    CFTypeRef root = CFPropertyListCreateWithData(bytes, mutability, errorText);
    if (root == nullptr)
        return nullptr;
    // Read before the root goes to its wrapper: when the cast below fails, the temporary wrapper
    // is dropped, and the root may be gone by the time the message needs its type.
    const CFTypeID type = CFGetTypeID(root);
    auto list =
        std::dynamic_pointer_cast<CFPropertyList>(CFType::NewObject(root, true, mutability));
    if (list == nullptr) {
        errorText = "The root object is a " + CFCopyTypeIDDescription(type) +
                    ", not a property-list value.";
        return nullptr;
    }
    errorText.clear();
    return list;
}

// Recursive, with depth counting the containers above ref. OwnedRef holds each unfinished copy, so
// a throw from a deeper level releases what was built so far; Detach then passes the finished
// container's count to the caller.
CFTypeRef deepCopy(CFTypeRef ref, int depth) {
    switch (CFGetTypeID(ref)) {
        case kCFStringTypeID:
            return PlistString::CreateTrusted(static_cast<PlistString*>(ref)->Text());
        case kCFDataTypeID:
            return PlistData::Create(static_cast<PlistData*>(ref)->Bytes());
        case kCFArrayTypeID:
        case kCFDictionaryTypeID:
            break;
        default:
            return CFRetain(ref);
    }
    // Leaves have returned by now, so the limit counts containers alone. The root has depth 0:
    // with a limit of 3, containers at depths 0, 1 and 2 pass and one at depth 3 throws.
    if (depth >= kMaxPlistDepth) {
        throw UnsupportedFormatException("The property list is nested deeper than " +
                                         std::to_string(kMaxPlistDepth) + " levels.");
    }
    if (auto* a = PlistCast<PlistArray>(ref)) {
        OwnedRef copy(PlistArray::Create(a->Count()));
        for (CFTypeRef item : a->Items()) {
            OwnedRef element(deepCopy(item, depth + 1));
            // Append's cycle search is not needed, as the copy is new and nothing in element can
            // lead back to it. The array takes a count of its own, and OwnedRef drops the one from
            // deepCopy.
            static_cast<PlistArray*>(copy.Get())->AppendUnchecked(element.Get());
        }
        return copy.Detach();
    }
    auto* d = static_cast<PlistDictionary*>(ref);
    OwnedRef copy(PlistDictionary::Create(d->Count()));
    for (std::size_t i = 0; i < d->Count(); ++i) {
        OwnedRef key(deepCopy(d->KeyAt(i), depth + 1));
        OwnedRef value(deepCopy(d->ValueAt(i), depth + 1));
        static_cast<PlistDictionary*>(copy.Get())->SetUnchecked(key.Get(), value.Get());
    }
    return copy.Detach();
}

}  // namespace

CFTypeRef CFPropertyListCreateWithData(std::string_view bytes, int /*mutability*/,
                                       std::string& errorText) {
    // The mutability only chooses the wrapper classes; the objects themselves are alike.
    if (bytes.empty()) {
        errorText = "The property-list data is empty.";
        return nullptr;
    }
    if (bytes.starts_with("bplist")) {
        // The outer test guarantees six bytes, so substr(6, 2) cannot throw; data ending right
        // after "bplist" just quotes an empty version.
        if (!bytes.starts_with("bplist00")) {
            // The two bytes are the file's, whatever they are: quoted so the message stays text.
            errorText = "Binary property list: the version \"" +
                        Text::EscapeControls(bytes.substr(6, 2)) + "\" is not supported.";
            return nullptr;
        }
        return ReadBinaryPlist(bytes, errorText);
    }
    return ReadXmlPlist(bytes, errorText);
}

CFTypeRef CFPropertyListCreateDeepCopy(CFTypeRef root) {
    return deepCopy(root, 0);
}

std::shared_ptr<CFPropertyList> NewCFPropertyList(const FileItem& file) {
    std::string bytes;
    try {
        bytes = file.ReadAll();
    } catch (const IOException&) {
        // Only an IOException becomes nullptr; other exceptions pass through to the caller.
        return nullptr;
    }
    std::string errorText;
    return parse(bytes, kCFPropertyListImmutable, errorText);
}

std::shared_ptr<CFPropertyList> NewCFPropertyList(const std::shared_ptr<FileItem>& file) {
    if (file == nullptr)
        throw NilObjectException("No file to read a property list from.");
    return NewCFPropertyList(*file);
}

std::shared_ptr<CFPropertyList> NewCFPropertyList(const CFData* data, int mutability,
                                                  std::string& errorText) {
    if (data == nullptr)
        throw NilObjectException("No data to read a property list from.");
    return parse(data->Bytes(), mutability, errorText);
}

std::shared_ptr<CFBoolean> NewCFBoolean(bool value) {
    return value ? CFBoolean::GetTrue() : CFBoolean::GetFalse();
}

std::shared_ptr<CFNumber> NewCFNumber(std::int64_t value) {
    return std::make_shared<CFNumber>(PlistNumber::Create(kCFNumberSInt64Type, value), true);
}

std::shared_ptr<CFNumber> NewCFNumber(double value) {
    return std::make_shared<CFNumber>(PlistNumber::Create(kCFNumberFloat64Type, value), true);
}

std::shared_ptr<CFString> NewCFString(std::string_view text) {
    return std::make_shared<CFString>(text);
}

}  // namespace verbarium::CoreFoundation

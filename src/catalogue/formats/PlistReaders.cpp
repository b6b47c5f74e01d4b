/*
 * Turns the bytes of a property list into a dictionary of strings, either from a root dictionary
 * that already is one or by a walk over the "$objects" of a keyed archive. The public readers
 * parse first, through parseList or parseOrRaise, and hand the list to a FromList helper, which
 * passes a null list on as a null result. The tolerant flag travels the whole way and decides two
 * things: whether a failed parse raises, and whether keys compare exactly.
 */
#include "catalogue/formats/PlistReaders.h"

#include "catalogue/formats/ValueCasts.h"
#include "persistence/BinaryPlistReader.h"
#include "persistence/CoreFoundation.h"
#include "platform/Exceptions.h"
#include "support/Exceptions.h"

namespace verbarium::PlistReaders {

namespace {

// A failed parse shows as a null list with its cause in reason, so the result here is never null
// and callers need no check.
std::shared_ptr<CoreFoundation::CFPropertyList> parseOrRaise(
    std::string_view bytes, const std::shared_ptr<FileItem>& file) {
    const CoreFoundation::CFData data(bytes);
    std::string reason;
    auto list = CoreFoundation::NewCFPropertyList(&data, 0, reason);
    if (!list)
        throw CustomException(reason, file, false);
    return list;
}

// The parsed bytes; nullptr when they are not a property list, unless tolerant, which raises then.
// A file refused for what it would take is a failure either way: it is no damaged file that the
// table can leave out unsaid.
std::shared_ptr<CoreFoundation::CFPropertyList> parseList(std::string_view bytes,
                                                          const std::shared_ptr<FileItem>& file,
                                                          bool tolerant) {
    if (tolerant)
        return parseOrRaise(bytes, file);
    const CoreFoundation::CFData data(bytes);
    std::string reason;
    auto list = CoreFoundation::NewCFPropertyList(&data, 0, reason);
    // Only the over-budget failure is told apart, by its reason; for any other the reason is
    // dropped and the null list returned.
    if (!list && CoreFoundation::IsOverBudget(reason))
        throw CustomException(reason, file, false);
    return list;
}

// Tolerant reading keeps keys as the property list does: exact.
Dictionary::KeyCase keyCase(bool tolerant) {
    return tolerant ? Dictionary::KeyCase::Exact : Dictionary::KeyCase::Ignored;
}

std::shared_ptr<Dictionary> stringsFromList(
    const std::shared_ptr<CoreFoundation::CFPropertyList>& list, bool tolerant) {
    if (!list)
        return nullptr;
    return DictionaryOrCastError(
        tolerant ? CoreFoundation::PlistToValue(list->Reference(), keyCase(tolerant))
                 : list->VariantValue(),
        "root of the property list");
}

// Here tolerant affects only the dictionary that is returned: the archive is converted through
// VariantValue either way.
std::shared_ptr<Dictionary> nibStringsFromList(
    const std::shared_ptr<CoreFoundation::CFPropertyList>& list, bool tolerant) {
    if (!list)
        return nullptr;
    return NibStringsFromRoot(list->VariantValue(), keyCase(tolerant));
}

}  // namespace

std::shared_ptr<Dictionary> PlistStrings(std::string_view bytes,
                                         const std::shared_ptr<FileItem>& file, bool tolerant) {
    // Nearly every binary strings file is a dictionary of strings: read it without a tree.
    if (bytes.starts_with("bplist00")) {
        // The table belongs to this attempt alone. When the quick reader declines, it is dropped
        // with whatever it holds and the full parse below starts afresh.
        auto table = std::make_shared<Dictionary>(keyCase(tolerant));
        if (CoreFoundation::ReadBinaryStringTable(bytes, *table))
            return table;
    }
    return stringsFromList(parseList(bytes, file, tolerant), tolerant);
}

std::shared_ptr<Dictionary> ParsePlistStrings(std::string_view bytes,
                                              const std::shared_ptr<FileItem>& file) {
    return stringsFromList(parseOrRaise(bytes, file), true);
}

std::shared_ptr<Dictionary> NibStrings(std::string_view bytes,
                                       const std::shared_ptr<FileItem>& file, bool tolerant) {
    return nibStringsFromList(parseList(bytes, file, tolerant), tolerant);
}

// state 0 waits for a marker dictionary, 1 expects the key and 2 the value. The elements marker,
// "a.title", "Open" take it through 1 and 2 back to 0 and store "a.title" = "Open"; a third string
// is then ignored.
std::shared_ptr<Dictionary> NibStringsFromRoot(const Value& rootValue, Dictionary::KeyCase keys) {
    auto result = std::make_shared<Dictionary>(keys);
    auto root = DictionaryOrCastError(rootValue, "root of the archive");
    auto objects = ArrayOrTypeError(root->Value("$objects"), "\"$objects\" entry");
    int state = 0;
    Value key;
    for (const Value& element : objects->Items) {
        // Dictionaries are tested in every state, so a marker met while a key or value is awaited
        // drops the unfinished entry and begins a new one.
        if (element.GetKind() == Value::Kind::Dictionary) {
            auto d = element.AsDictionary();
            state = d->HasKey("NS.string") && d->HasKey("NSDev") ? 1 : 0;
        } else if (state == 1 && element.IsString()) {
            key = element;
            state = 2;
        } else if (state == 2 && element.IsString()) {
            result->SetValue(key, element);
            state = 0;
        } else {
            state = 0;
        }
    }
    return result;
}

}  // namespace verbarium::PlistReaders

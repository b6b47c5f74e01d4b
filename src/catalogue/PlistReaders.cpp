/*
 * Reads string tables out of property lists, either directly from a root dictionary or by picking
 * key and value strings out of an archive's flat "$objects" array. Both file readers return null
 * when no property list comes back for the file.
 */
#include "catalogue/PlistReaders.h"

#include "catalogue/ValueCasts.h"
#include "persistence/CoreFoundation.h"

namespace verbarium::PlistReaders {

std::shared_ptr<Dictionary> ReadPlistStrings(const std::shared_ptr<FileItem>& file) {
    auto list = CoreFoundation::NewCFPropertyList(file);
    if (!list)
        return nullptr;
    return DictionaryOrCastError(list->VariantValue(), "root of the property list");
}

std::shared_ptr<Dictionary> ReadNibStrings(const std::shared_ptr<FileItem>& file) {
    auto list = CoreFoundation::NewCFPropertyList(file);
    if (!list)
        return nullptr;
    return NibStringsFromRoot(list->VariantValue());
}

std::shared_ptr<Dictionary> NibStringsFromRoot(const Value& rootValue) {
    auto result = std::make_shared<Dictionary>();
    auto root = DictionaryOrCastError(rootValue, "root of the archive");
    auto objects = ArrayOrTypeError(root->Value("$objects"), "\"$objects\" entry");
    // State 1 follows a dictionary with both marker entries, state 2 the key string after it.
    // Marker, "k", "v" stores v under k; any other element between them drops the pending key.
    int state = 0;
    Value key;
    for (const Value& element : objects->Items) {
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

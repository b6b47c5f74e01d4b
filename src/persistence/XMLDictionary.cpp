/*
 * Gives the XML writer and reader one way to count, read and fill a dictionary or an array, so
 * neither needs separate code for the two. The writer walks a container by index with
 * StorageCount, StorageKey and StorageValue; the reader looks up what is already held with
 * StorageByKey and adds with StoreValue. A Storage holds plain pointers and owns nothing, so the
 * container must outlive it.
 */
#include "persistence/XMLDictionary.h"

#include <utility>

// The containers that writing walks and reading fills. Writing is in XMLDictionaryWriter.cpp,
// reading in XMLDictionaryReader.cpp, date guessing in XMLDictionaryDates.cpp.
namespace verbarium::XMLDictionary {

namespace {

using Kind = ::verbarium::Value::Kind;

}  // namespace

// The result points into the container the value refers to, so some owner must keep that container
// alive while the Storage is in use.
Storage Storage::Of(const ::verbarium::Value& value) {
    if (value.GetKind() == Kind::Dictionary) {
        return Storage(*value.AsDictionary());
    }
    if (value.GetKind() == Kind::Array) {
        return Storage(*value.AsArray());
    }
    return {};
}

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
    // An array entry has no key, and this nil is what makes the writer leave out the "key"
    // element.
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
                // Text that names no date becomes nil here and is still appended, so later
                // elements keep their positions.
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

}  // namespace verbarium::XMLDictionary

/*
 * Wraps a platform dictionary whose keys and values are themselves platform objects. Callers pass
 * wrappers in, their references go to the platform dictionary, and what is read back gets a fresh
 * wrapper on each call. Lookup rests on Value, and both copying constructors rest on copyOf. Null
 * arguments count as absent when reading and are ignored when editing, but the constructor that
 * takes lists raises for them.
 */
#include "persistence/CFDictionary.h"

#include "platform/Dictionary.h"
#include "platform/Exceptions.h"

namespace verbarium::CoreFoundation {

namespace {

// The caller must take ownership of the result, which is why both users pass true to the
// constructor they call.
PlistDictionary* copyOf(const CFDictionary* other) {
    PlistDictionary* copy = PlistDictionary::Create();
    if (other != nullptr && !other->IsNULL()) {
        auto* source = static_cast<PlistDictionary*>(other->Reference());
        for (std::size_t i = 0; i < source->Count(); ++i) {
            // No test for a cycle is needed: copy is new and nothing refers to it yet, so no value
            // from source can contain it.
            copy->SetUnchecked(source->KeyAt(i), source->ValueAt(i));
        }
    }
    return copy;
}

}  // namespace

CFDictionary::CFDictionary(const CFDictionary* other)
    : CFType(copyOf(other), true, CFDictionaryGetTypeID()) {}

CFDictionary::CFDictionary(const std::vector<std::shared_ptr<CFType>>& keys,
                           const std::vector<std::shared_ptr<CFType>>& values)
    : CFType(PlistDictionary::Create(keys.size()), true, CFDictionaryGetTypeID()) {
    // Must come before the loop, which uses one index for both lists: three keys with two values
    // would read values[2], past the end.
    if (keys.size() != values.size()) {
        throw OutOfBoundsException("A dictionary needs as many values (" +
                                   std::to_string(values.size()) + ") as keys (" +
                                   std::to_string(keys.size()) + ").");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (IsNULL(keys[i].get()) || IsNULL(values[i].get())) {
            throw NilObjectException("A dictionary cannot hold a nil key or value.");
        }
        if (!dict()->Set(keys[i]->Reference(), values[i]->Reference())) {
            throw UnsupportedFormatException("A dictionary cannot contain itself.");
        }
    }
}

::verbarium::Value CFDictionary::VariantValue() const {
    // A null wrapper is handled apart because it must convert to an empty dictionary, where the
    // conversion below would give nil.
    if (mRef == nullptr)
        return ::verbarium::Value(MakeDictionary());
    return PlistToValue(mRef);
}

CFIndex CFDictionary::Count() const {
    return mRef == nullptr ? 0 : static_cast<CFIndex>(dict()->Count());
}

bool CFDictionary::HasKey(const CFType* key) const {
    return mRef != nullptr && !IsNULL(key) && dict()->Find(key->Reference()) != nullptr;
}

bool CFDictionary::HasValue(const CFType* value) const {
    return mRef != nullptr && !IsNULL(value) && dict()->ContainsValue(value->Reference());
}

std::vector<std::shared_ptr<CFType>> CFDictionary::Keys() const {
    std::vector<std::shared_ptr<CFType>> keys;
    if (mRef == nullptr)
        return keys;
    keys.reserve(dict()->Count());
    for (std::size_t i = 0; i < dict()->Count(); ++i) {
        // The false marks the reference as borrowed: the dictionary keeps its own count, and a
        // wrapper told that it owns the key would release one it was never given.
        keys.push_back(NewObject(dict()->KeyAt(i), false, 0));
    }
    return keys;
}

std::shared_ptr<CFType> CFDictionary::Value(const CFType* key) const {
    if (mRef == nullptr || IsNULL(key))
        return nullptr;
    CFTypeRef value = dict()->Find(key->Reference());
    return value == nullptr ? nullptr : NewObject(value, false, 0);
}

std::shared_ptr<CFType> CFDictionary::Lookup(const CFType* key,
                                             const std::shared_ptr<CFType>& defaultValue) const {
    // Only the pointer is tested, not what it wraps, so a stored false or 0 is returned and does
    // not give way to the default.
    auto value = Value(key);
    return value ? value : defaultValue;
}

CFMutableDictionary::CFMutableDictionary() : CFDictionary(PlistDictionary::Create(), true) {}

CFMutableDictionary::CFMutableDictionary(const CFDictionary* other)
    : CFDictionary(copyOf(other), true) {}

void CFMutableDictionary::SetValue(const CFType* key, const CFType* value) {
    // A null value does not remove the key: whatever was stored under it stays, and Remove must be
    // called to drop it.
    if (mRef == nullptr || IsNULL(key) || IsNULL(value))
        return;
    if (!dict()->Set(key->Reference(), value->Reference())) {
        throw UnsupportedFormatException("A dictionary cannot contain itself.");
    }
}

void CFMutableDictionary::Remove(const CFType* key) {
    if (mRef == nullptr || IsNULL(key))
        return;
    dict()->Remove(key->Reference());
}

void CFMutableDictionary::Clear() {
    if (mRef != nullptr)
        dict()->Clear();
}

}  // namespace verbarium::CoreFoundation

#pragma once

#include <memory>
#include <vector>

#include "persistence/CFType.h"

namespace verbarium::CoreFoundation {

// Wrapper of a platform dictionary. Its keys keep their insertion (file) order and compare exactly.
class CFDictionary : public CFType, public CFPropertyList {
  public:
    CFDictionary(CFTypeRef ref, bool owned) : CFType(ref, owned, CFDictionaryGetTypeID()) {}
    // A new dictionary with the same pairs as other (a null or nil other gives an empty one).
    explicit CFDictionary(const CFDictionary* other);
    // A new dictionary of keys[i] -> values[i]. Raises OutOfBoundsException when the counts
    // differ and NilObjectException for a nil or null key or value.
    CFDictionary(const std::vector<std::shared_ptr<CFType>>& keys,
                 const std::vector<std::shared_ptr<CFType>>& values);

    CFTypeID ClassID() const override { return CFDictionaryGetTypeID(); }
    CFTypeRef Reference() const override { return CFType::Reference(); }
    // A dictionary of dynamic values whose string keys ignore letter case; of keys that differ
    // only in case the last gives the value. Empty for a null wrapper.
    ::verbarium::Value VariantValue() const override;

    // 0 for a null wrapper.
    CFIndex Count() const;
    bool HasKey(const CFType* key) const;
    bool HasValue(const CFType* value) const;
    // Every key as a new wrapper, in order; empty for a null or empty dictionary.
    std::vector<std::shared_ptr<CFType>> Keys() const;
    // The value under key as a new wrapper; nullptr when absent, for a null dictionary or a nil
    // key.
    std::shared_ptr<CFType> Value(const CFType* key) const;
    // Value(key), or defaultValue when that is nullptr.
    std::shared_ptr<CFType> Lookup(const CFType* key,
                                   const std::shared_ptr<CFType>& defaultValue) const;

  protected:
    PlistDictionary* dict() const { return static_cast<PlistDictionary*>(mRef); }
};

class CFMutableDictionary : public CFDictionary {
  public:
    CFMutableDictionary(CFTypeRef ref, bool owned) : CFDictionary(ref, owned) {}
    // An empty dictionary.
    CFMutableDictionary();
    // A new dictionary with the same pairs as other.
    explicit CFMutableDictionary(const CFDictionary* other);

    // Stores value under key when the dictionary is not null and both are given (else nothing
    // happens). Raises UnsupportedFormatException when the pair would make the dictionary contain
    // itself.
    void SetValue(const CFType* key, const CFType* value);
    // Removes key when the dictionary is not null and key is given.
    void Remove(const CFType* key);
    // Removes every pair when the dictionary is not null.
    void Clear();
};

}  // namespace verbarium::CoreFoundation

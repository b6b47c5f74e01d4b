#pragma once

#include <memory>
#include <string>
#include <vector>

#include "persistence/CFType.h"

namespace verbarium::CoreFoundation {

// Wrapper of a platform array.
class CFArray : public CFType, public CFPropertyList {
  public:
    CFArray(CFTypeRef ref, bool owned) : CFType(ref, owned, CFArrayGetTypeID()) {}
    // A new array of the wrapped objects, in order. Raises NilObjectException for a nil or null
    // element (an array holds no gaps).
    explicit CFArray(const std::vector<std::shared_ptr<CFType>>& values);
    // A new array of strings (each up to its first zero character).
    explicit CFArray(const std::vector<std::string>& strings);

    CFTypeID ClassID() const override { return CFArrayGetTypeID(); }
    CFTypeRef Reference() const override { return CFType::Reference(); }
    // An array of dynamic values, element by element; empty for a null wrapper.
    ::verbarium::Value VariantValue() const override;

    // 0 for a null wrapper.
    CFIndex Count() const;
    // The element (not retained). Raises OutOfBoundsException for an index outside 0 ... Count-1.
    CFTypeRef Value(CFIndex index) const;
    // The element as a new wrapper; raises as Value.
    std::shared_ptr<CFType> CFValue(CFIndex index) const;
    // The element, which must be a string: else TypeMismatchException ("Value &h<address> at index
    // <index> has unexpected type <type>."). Raises as Value for a bad index.
    CFTypeRef CFStringRefValue(CFIndex index) const;
    // Every element as text; raises as CFStringRefValue for an element that is not a string.
    std::vector<std::string> StringValues() const;
    // The elements (not retained).
    std::vector<CFTypeRef> GetValuesAsCArray() const;
    // A new array of the same elements; a null wrapper gives a null CFArray.
    std::shared_ptr<CFArray> Clone() const;

  protected:
    void checkIndex(CFIndex index) const;
};

class CFMutableArray : public CFArray {
  public:
    CFMutableArray(CFTypeRef ref, bool owned) : CFArray(ref, owned) {}
    // An empty array; capacity is a hint.
    explicit CFMutableArray(CFIndex capacity = 0);

    // Adds the wrapper's object at the end (the array takes its own count). Raises
    // NilObjectException for a nil or null value, UnsupportedFormatException when value is this
    // array or contains it. Does nothing on a null wrapper.
    void Append(const CFType* value);
    // Replaces the element at index; raises as Append, and OutOfBoundsException for a bad index.
    void SetValue(CFIndex index, const CFType* value);
};

}  // namespace verbarium::CoreFoundation

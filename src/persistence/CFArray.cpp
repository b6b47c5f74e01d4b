/*
 * Wraps a reference-counted PlistArray in bounds-checked, type-checked access, with mutation added
 * by CFMutableArray. Constructors and Clone fill a new PlistArray and hand it to the wrapper,
 * while the accessors read it back through the shared mRef. Indexed access goes through
 * checkIndex, and string access adds a type test on top of Value. A null mRef reads as an empty
 * array.
 */
#include "persistence/CFArray.h"

#include <algorithm>

#include "persistence/CFString.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace verbarium::CoreFoundation {

namespace {

PlistArray* array(CFTypeRef ref) {
    return static_cast<PlistArray*>(ref);
}

CFTypeRef checkedElement(const CFType* value) {
    if (CFType::IsNULL(value))
        throw NilObjectException("An array cannot hold a nil value.");
    return value->Reference();
}

}  // namespace

CFArray::CFArray(const std::vector<std::shared_ptr<CFType>>& values)
    : CFType(PlistArray::Create(values.size()), true, CFArrayGetTypeID()) {
    // The unchecked append skips the test for an array containing itself, which cannot happen
    // here: the elements existed before this array did.
    for (const auto& v : values)
        array(mRef)->AppendUnchecked(checkedElement(v.get()));
}

CFArray::CFArray(const std::vector<std::string>& strings)
    : CFType(PlistArray::Create(strings.size()), true, CFArrayGetTypeID()) {
    for (const std::string& s : strings) {
        // Text ends at its first zero character, so "ab", zero, "cd" is stored as "ab"; with no
        // zero, find gives npos and substr keeps everything. The local reference is dropped after
        // each append, leaving the array's own.
        OwnedRef text(PlistString::CreateTrusted(Text::Sanitize(s.substr(0, s.find('\0')))));
        array(mRef)->AppendUnchecked(text.Get());
    }
}

::verbarium::Value CFArray::VariantValue() const {
    if (mRef == nullptr)
        return ::verbarium::Value(MakeArray({}));
    return PlistToValue(mRef);
}

CFIndex CFArray::Count() const {
    return mRef == nullptr ? 0 : static_cast<CFIndex>(array(mRef)->Count());
}

void CFArray::checkIndex(CFIndex index) const {
    // Count is 0 for a null mRef, so every index throws here and callers may use mRef afterwards
    // without testing it.
    if (index < 0 || index >= Count()) {
        throw OutOfBoundsException("Index " + std::to_string(index) + " is outside the array of " +
                                   std::to_string(Count()) + " elements.");
    }
}

CFTypeRef CFArray::Value(CFIndex index) const {
    checkIndex(index);
    return array(mRef)->At(static_cast<std::size_t>(index));
}

std::shared_ptr<CFType> CFArray::CFValue(CFIndex index) const {
    return NewObject(Value(index), false, 0);
}

CFTypeRef CFArray::CFStringRefValue(CFIndex index) const {
    CFTypeRef element = Value(index);
    if (CFGetTypeID(element) != CFStringGetTypeID()) {
        throw TypeMismatchException("Value &h" + HexAddress(element) + " at index " +
                                    std::to_string(index) + " has unexpected type " +
                                    CFCopyTypeIDDescription(CFGetTypeID(element)) + ".");
    }
    return element;
}

// One element that is not a string makes the whole call throw; no partial list is returned.
std::vector<std::string> CFArray::StringValues() const {
    std::vector<std::string> out;
    const CFIndex n = Count();
    out.reserve(static_cast<std::size_t>(n));
    for (CFIndex i = 0; i < n; ++i)
        out.push_back(NotRetainedStringValue(CFStringRefValue(i)));
    return out;
}

std::vector<CFTypeRef> CFArray::GetValuesAsCArray() const {
    if (mRef == nullptr)
        return {};
    return array(mRef)->Items();
}

// The copy is shallow: the new array has its own list but refers to the same element objects.
std::shared_ptr<CFArray> CFArray::Clone() const {
    if (mRef == nullptr)
        return std::make_shared<CFArray>(nullptr, true);
    PlistArray* copy = PlistArray::Create(array(mRef)->Count());
    for (CFTypeRef item : array(mRef)->Items())
        copy->AppendUnchecked(item);
    return std::make_shared<CFArray>(copy, true);
}

// The capacity is only a hint: a huge one must not allocate up front.
CFMutableArray::CFMutableArray(CFIndex capacity)
    : CFArray(PlistArray::Create(static_cast<std::size_t>(std::clamp<CFIndex>(capacity, 0, 4096))),
              true) {}

void CFMutableArray::Append(const CFType* value) {
    // Checked before the null test, so a nil value throws even when there is no array to append
    // to.
    CFTypeRef element = checkedElement(value);
    if (mRef == nullptr)
        return;
    if (!array(mRef)->Append(element)) {
        throw UnsupportedFormatException("An array cannot contain itself.");
    }
}

void CFMutableArray::SetValue(CFIndex index, const CFType* value) {
    // Unlike Append, which ignores a null mRef, this throws for one, since no index is in range.
    checkIndex(index);
    if (!array(mRef)->SetAt(static_cast<std::size_t>(index), checkedElement(value))) {
        throw UnsupportedFormatException("An array cannot contain itself.");
    }
}

}  // namespace verbarium::CoreFoundation

#pragma once

#include <memory>
#include <string>

#include "persistence/PlistObject.h"
#include "platform/Dictionary.h"
#include "platform/Value.h"

namespace verbarium::CoreFoundation {

// What the property-list readers hand out: a wrapper of an array, Boolean, data, date, dictionary,
// number or string. Every implementation is also a CFType (see AsCFType).
class CFPropertyList {
  public:
    virtual ~CFPropertyList() = default;
    // The wrapped object (not retained for the caller).
    virtual CFTypeRef Reference() const = 0;
    // The whole tree as dynamic values (see CFType::VariantValue).
    virtual ::verbarium::Value VariantValue() const = 0;
};

// Owning wrapper of one platform object reference. While the reference is set the wrapper holds
// exactly one count on it and releases it when it goes; a wrapper without a reference is a null
// wrapper. Wrappers are shared by std::shared_ptr and never copied.
class CFType : public Object {
  public:
    // A null wrapper.
    CFType() = default;
    // Adopts ref: owned = true hands over a count the caller holds, owned = false takes a new one.
    // A plain CFType names no type, so any reference other than nil raises TypeMismatchException
    // ("CFTypeRef &h<address> has CFTypeID <actual>; CFTypeID 0 was expected."). NewObject picks
    // the class that fits.
    CFType(CFTypeRef ref, bool owned);
    ~CFType() override;
    CFType(const CFType&) = delete;
    CFType& operator=(const CFType&) = delete;

    // The wrapped reference, nil for a null wrapper (not retained for the caller).
    virtual CFTypeRef Reference() const { return mRef; }
    explicit operator CFTypeRef() const { return Reference(); }
    // The object's type identifier; 0 for a null wrapper.
    CFTypeID TypeID() const { return CFGetTypeID(mRef); }
    // The type identifier this class stands for; 0 for a plain CFType.
    virtual CFTypeID ClassID() const { return 0; }

    // Deep equality of the two objects. A nil other equals exactly a null wrapper; two null
    // wrappers are equal; a null wrapper and a set one are not.
    bool Equals(const CFType* other) const;
    // 0 for a null wrapper.
    CFHashCode Hash() const;
    // Identity order: 0 exactly when both wrap the same object. A nil other compares 0 with a null
    // wrapper and 1 with a set one; otherwise -1 or 1 by address.
    int Operator_Compare(const CFType* other) const;
    bool IsNULL() const { return mRef == nullptr; }
    // True for a nil wrapper as well as for a null one.
    static bool IsNULL(const CFType* wrapper) { return wrapper == nullptr || wrapper->IsNULL(); }
    // The object's description; the empty string for a null wrapper.
    virtual std::string Description() const;
    // The object's current count; 0 for a null wrapper.
    CFIndex debugRefCount() const { return CFGetRetainCount(mRef); }

    // The object as dynamic values; nil for a plain CFType (and for null, bundle, error and UID
    // objects). Raises UnsupportedFormatException for a tree nested deeper than kMaxPlistDepth.
    virtual ::verbarium::Value VariantValue() const;

    // Counting outside the ownership rule (nothing in the system needs them). Release never drops
    // the count this wrapper owns, so the wrapper cannot be left holding a freed object.
    void Retain();
    void Release();
    CFIndex RefCount() const { return CFGetRetainCount(mRef); }
    // Writes the description to standard error when the reference is set.
    void Show() const;

    // The wrapper class that fits ref: arrays and dictionaries get the mutable class when
    // mutability is not 0, data and strings when it is 2; Booleans give the shared CFBoolean
    // objects; other kinds their class; errors, archive UIDs and unknown kinds a plain CFType that
    // adopts the reference without a type check. nil gives a null CFType.
    // owned as for the constructor.
    static std::shared_ptr<CFType> NewObject(CFTypeRef ref, bool owned, int mutability);
    // NewObject(ref, false, 0).
    static std::shared_ptr<CFType> FromHandle(CFTypeRef ref);
    // "CFString", "CFArray", ...; the empty string for 0.
    static std::string TypeDescription(CFTypeID typeID) { return CFCopyTypeIDDescription(typeID); }
    static void Retain(CFTypeRef ref) { CFRetain(ref); }
    static void Release(CFTypeRef ref) { CFRelease(ref); }
    static CFIndex RefCount(CFTypeRef ref) { return CFGetRetainCount(ref); }

  protected:
    struct NoVerify {};
    // Checks ref against expected (nil always passes), then adopts it.
    CFType(CFTypeRef ref, bool owned, CFTypeID expected);
    // Adopts ref without a type check.
    CFType(CFTypeRef ref, bool owned, NoVerify);
    // Raises TypeMismatchException unless ref is nil or of type expected.
    static void VerifyType(CFTypeRef ref, CFTypeID expected);

    CFTypeRef mRef = nullptr;
};

// The CFType behind a property list (nullptr for nullptr).
std::shared_ptr<CFType> AsCFType(const std::shared_ptr<CFPropertyList>& list);

// Converts a whole tree to dynamic values, as CFType::VariantValue does for each kind. keys: how
// the dictionaries made compare string keys; Exact keeps keys that differ only in letter case
// apart, as the property list itself does.
::verbarium::Value PlistToValue(CFTypeRef ref,
                                Dictionary::KeyCase keys = Dictionary::KeyCase::Ignored);

// The address as the framework writes numbers in hexadecimal (upper case, no leading zeros).
std::string HexAddress(const void* address);

}  // namespace verbarium::CoreFoundation

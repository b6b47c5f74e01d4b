#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The platform's property-list objects: a small reference-counted object family (dictionaries,
// arrays, strings, numbers with their storage type, Booleans, dates, data, null, URLs, errors,
// archive UIDs, bundle placeholders). Every object starts with one count owned by its creator;
// CFRetain adds one, CFRelease drops one and frees the object with the last. The wrappers of
// CFType.h and the readers build on this; nothing here throws except std::bad_alloc.
namespace verbarium::CoreFoundation {

using CFTypeID = std::uint32_t;
using CFIndex = std::int64_t;
using CFHashCode = std::uint64_t;
using CFAbsoluteTime = double;  // seconds since 2001-01-01 00:00:00 UTC

class PlistObject;
using CFTypeRef = PlistObject*;

// Type identifiers. 0 stands for "no type": a nil reference, or a class that names none.
inline constexpr CFTypeID kCFNullTypeID = 1;
inline constexpr CFTypeID kCFBooleanTypeID = 2;
inline constexpr CFTypeID kCFNumberTypeID = 3;
inline constexpr CFTypeID kCFDateTypeID = 4;
inline constexpr CFTypeID kCFDataTypeID = 5;
inline constexpr CFTypeID kCFStringTypeID = 6;
inline constexpr CFTypeID kCFArrayTypeID = 7;
inline constexpr CFTypeID kCFDictionaryTypeID = 8;
inline constexpr CFTypeID kCFURLTypeID = 9;
inline constexpr CFTypeID kCFErrorTypeID = 10;
inline constexpr CFTypeID kCFKeyedArchiverUIDTypeID = 11;
inline constexpr CFTypeID kCFBundleTypeID = 12;

constexpr CFTypeID CFNullGetTypeID() {
    return kCFNullTypeID;
}
constexpr CFTypeID CFBooleanGetTypeID() {
    return kCFBooleanTypeID;
}
constexpr CFTypeID CFNumberGetTypeID() {
    return kCFNumberTypeID;
}
constexpr CFTypeID CFDateGetTypeID() {
    return kCFDateTypeID;
}
constexpr CFTypeID CFDataGetTypeID() {
    return kCFDataTypeID;
}
constexpr CFTypeID CFStringGetTypeID() {
    return kCFStringTypeID;
}
constexpr CFTypeID CFArrayGetTypeID() {
    return kCFArrayTypeID;
}
constexpr CFTypeID CFDictionaryGetTypeID() {
    return kCFDictionaryTypeID;
}
constexpr CFTypeID CFURLGetTypeID() {
    return kCFURLTypeID;
}
constexpr CFTypeID CFErrorGetTypeID() {
    return kCFErrorTypeID;
}
constexpr CFTypeID CFKeyedArchiverUIDGetTypeID() {
    return kCFKeyedArchiverUIDTypeID;
}
constexpr CFTypeID CFBundleGetTypeID() {
    return kCFBundleTypeID;
}

// Storage types of numbers, by their platform codes. SInt128 holds integers of the binary form's
// 16-byte kind; it is none of the public codes 1 ... 16.
enum CFNumberType : int {
    kCFNumberSInt8Type = 1,
    kCFNumberSInt16Type = 2,
    kCFNumberSInt32Type = 3,
    kCFNumberSInt64Type = 4,
    kCFNumberFloat32Type = 5,
    kCFNumberFloat64Type = 6,
    kCFNumberCharType = 7,
    kCFNumberShortType = 8,
    kCFNumberIntType = 9,
    kCFNumberLongType = 10,
    kCFNumberLongLongType = 11,
    kCFNumberFloatType = 12,
    kCFNumberDoubleType = 13,
    kCFNumberCFIndexType = 14,
    kCFNumberNSIntegerType = 15,
    kCFNumberCGFloatType = 16,
    kCFNumberSInt128Type = 17
};

// How mutable the parsed containers and leaves are meant to be (it picks the wrapper class).
enum CFPropertyListMutabilityOptions : int {
    kCFPropertyListImmutable = 0,
    kCFPropertyListMutableContainers = 1,
    kCFPropertyListMutableContainersAndLeaves = 2
};

inline constexpr CFAbsoluteTime kCFAbsoluteTimeIntervalSince1904 = 3061152000.0;
inline constexpr CFAbsoluteTime kCFAbsoluteTimeIntervalSince1970 = 978307200.0;

// Base of the family. Objects are created by the static Create functions of the subclasses and live
// on the heap until their last count goes.
class PlistObject {
  public:
    PlistObject(const PlistObject&) = delete;
    PlistObject& operator=(const PlistObject&) = delete;

    CFTypeID TypeID() const { return mTypeID; }

  protected:
    explicit PlistObject(CFTypeID typeID) : mTypeID(typeID) {}
    virtual ~PlistObject() = default;
    // Hands the references this object holds to out, so that freeing a deep tree never recurses.
    virtual void takeChildren(std::vector<CFTypeRef>& /*out*/) {}

  private:
    friend CFTypeRef CFRetain(CFTypeRef);
    friend void CFRelease(CFTypeRef);
    friend CFIndex CFGetRetainCount(CFTypeRef);
    friend class PlistBoolean;
    friend class PlistNull;

    const CFTypeID mTypeID;
    bool mImmortal = false;
    std::atomic<std::int32_t> mRetainCount{1};
};

// Reference counting. Both accept nil and then do nothing; CFRetain returns its argument.
CFTypeRef CFRetain(CFTypeRef ref);
void CFRelease(CFTypeRef ref);
// The current count; 0 for nil. The shared singletons (true, false, null) never go away and report
// a fixed large count.
CFIndex CFGetRetainCount(CFTypeRef ref);
// 0 for nil.
CFTypeID CFGetTypeID(CFTypeRef ref);
// Deep equality: same kind and same content (numbers by value, dictionaries regardless of order).
// Two nil references are equal; nil and an object are not.
bool CFEqual(CFTypeRef a, CFTypeRef b);
// Consistent with CFEqual; containers hash by their count. 0 for nil.
CFHashCode CFHash(CFTypeRef ref);
// A readable description of the object and what it holds (old-style property-list notation for
// containers); the empty string for nil.
std::string CFCopyDescription(CFTypeRef ref);
// "CFString", "CFArray", ...; the empty string for 0 or an unknown identifier.
std::string CFCopyTypeIDDescription(CFTypeID typeID);
// Writes the description and a line end to standard error.
void CFShow(CFTypeRef ref);

// The shared singletons. They are never freed; counting them changes nothing.
CFTypeRef kCFBooleanTrue();
CFTypeRef kCFBooleanFalse();
CFTypeRef kCFNull();

// One owned count, released when the holder goes: for code that builds trees and may bail out.
class OwnedRef {
  public:
    OwnedRef() = default;
    explicit OwnedRef(CFTypeRef adopted) : mRef(adopted) {}
    OwnedRef(OwnedRef&& other) noexcept : mRef(std::exchange(other.mRef, nullptr)) {}
    OwnedRef& operator=(OwnedRef&& other) noexcept {
        if (this != &other) {
            CFRelease(mRef);
            mRef = std::exchange(other.mRef, nullptr);
        }
        return *this;
    }
    OwnedRef(const OwnedRef&) = delete;
    OwnedRef& operator=(const OwnedRef&) = delete;
    ~OwnedRef() { CFRelease(mRef); }

    CFTypeRef Get() const { return mRef; }
    // Gives the count to the caller.
    CFTypeRef Detach() { return std::exchange(mRef, nullptr); }
    explicit operator bool() const { return mRef != nullptr; }

  private:
    CFTypeRef mRef = nullptr;
};

class PlistNull final : public PlistObject {
  public:
    static CFTypeRef Shared();

  private:
    PlistNull() : PlistObject(kCFNullTypeID) {}
};

class PlistBoolean final : public PlistObject {
  public:
    static CFTypeRef Shared(bool value);
    bool Value() const { return mValue; }

  private:
    explicit PlistBoolean(bool value) : PlistObject(kCFBooleanTypeID), mValue(value) {}
    const bool mValue;
};

class PlistNumber final : public PlistObject {
  public:
    // The value is stored as the given type stores it (an integer type narrows as C does; a 32-bit
    // float type rounds to float).
    static CFTypeRef Create(CFNumberType type, std::int64_t value);
    static CFTypeRef Create(CFNumberType type, double value);
    static CFTypeRef CreateSInt128(__int128 value);

    CFNumberType Type() const { return mType; }
    bool IsFloat() const;
    // The value in the asked form, or nothing when it does not fit that form exactly.
    std::optional<std::int32_t> ExactSInt32() const;
    std::optional<std::int64_t> ExactSInt64() const;
    std::optional<double> ExactFloat64() const;
    // The value in the asked form, whether it fits or not (fractions truncated, out-of-range values
    // clamped, NaN as 0).
    double ToDouble() const;
    std::int64_t ToInt64() const;
    std::int32_t ToInt32() const;

    bool SameValue(const PlistNumber& other) const;
    CFHashCode Hash() const;
    std::string Text() const;

  private:
    PlistNumber(CFNumberType type, __int128 i, double d)
        : PlistObject(kCFNumberTypeID), mType(type), mInt(i), mReal(d) {}
    const CFNumberType mType;
    const __int128 mInt;  // integer types
    const double mReal;   // float types
};

class PlistDate final : public PlistObject {
  public:
    static CFTypeRef Create(CFAbsoluteTime time);
    CFAbsoluteTime AbsoluteTime() const { return mTime; }

  private:
    explicit PlistDate(CFAbsoluteTime time) : PlistObject(kCFDateTypeID), mTime(time) {}
    const CFAbsoluteTime mTime;
};

class PlistData final : public PlistObject {
  public:
    static CFTypeRef Create(std::string_view bytes);
    const std::string& Bytes() const { return mBytes; }
    std::string& MutableBytes() { return mBytes; }

  private:
    explicit PlistData(std::string_view bytes) : PlistObject(kCFDataTypeID), mBytes(bytes) {}
    std::string mBytes;
};

// Text in UTF-8; it may hold zero characters (the binary form allows them).
class PlistString final : public PlistObject {
  public:
    // nullptr when text is not valid UTF-8.
    static CFTypeRef Create(std::string_view utf8);
    // For readers that have already checked the text.
    static CFTypeRef CreateTrusted(std::string text);
    const std::string& Text() const { return mText; }
    // Callers keep it valid UTF-8. A string used as a dictionary key must not be changed.
    std::string& MutableText() { return mText; }

  private:
    explicit PlistString(std::string text) : PlistObject(kCFStringTypeID), mText(std::move(text)) {}
    std::string mText;
};

class PlistArray final : public PlistObject {
  public:
    static PlistArray* Create(std::size_t capacity = 0);

    std::size_t Count() const { return mItems.size(); }
    // Not retained; index must be below Count().
    CFTypeRef At(std::size_t index) const { return mItems[index]; }
    const std::vector<CFTypeRef>& Items() const { return mItems; }

    // The array takes its own count on value (never nil). False, and nothing changes, when value is
    // this array or contains it: a property list never contains itself.
    bool Append(CFTypeRef value);
    bool SetAt(std::size_t index, CFTypeRef value);
    // For readers whose input cannot form a cycle.
    void AppendUnchecked(CFTypeRef value);

  protected:
    void takeChildren(std::vector<CFTypeRef>& out) override;

  private:
    PlistArray() : PlistObject(kCFArrayTypeID) {}
    std::vector<CFTypeRef> mItems;
};

// Keys stay in insertion order. Keys compare by CFEqual (exactly: letter case matters).
class PlistDictionary final : public PlistObject {
  public:
    static PlistDictionary* Create(std::size_t capacity = 0);

    std::size_t Count() const { return mEntries.size(); }
    CFTypeRef KeyAt(std::size_t index) const { return mEntries[index].key; }
    CFTypeRef ValueAt(std::size_t index) const { return mEntries[index].value; }
    // The value under key (not retained), or nullptr.
    CFTypeRef Find(CFTypeRef key) const;
    bool ContainsValue(CFTypeRef value) const;

    // Stores value under key, both retained; an equal key keeps its place and its first key object.
    // False, and nothing changes, when key or value is nil or the pair would make this dictionary
    // contain itself.
    bool Set(CFTypeRef key, CFTypeRef value);
    void SetUnchecked(CFTypeRef key, CFTypeRef value);
    bool Remove(CFTypeRef key);
    void Clear();

  protected:
    void takeChildren(std::vector<CFTypeRef>& out) override;

  private:
    struct Entry {
        CFTypeRef key;
        CFTypeRef value;
        CFHashCode hash;
    };
    PlistDictionary() : PlistObject(kCFDictionaryTypeID) {}
    std::optional<std::size_t> indexOf(CFTypeRef key, CFHashCode hash) const;
    void rebuildIndex() const;

    std::vector<Entry> mEntries;
    // Open-addressing table of entry index + 1, built once the dictionary is past a few entries.
    mutable std::vector<std::uint32_t> mSlots;
};

class PlistURL final : public PlistObject {
  public:
    static CFTypeRef Create(std::string text);
    const std::string& Text() const { return mText; }

  private:
    explicit PlistURL(std::string text) : PlistObject(kCFURLTypeID), mText(std::move(text)) {}
    const std::string mText;
};

class PlistError final : public PlistObject {
  public:
    static CFTypeRef Create(std::string domain, CFIndex code, std::string description);
    const std::string& Domain() const { return mDomain; }
    CFIndex Code() const { return mCode; }
    const std::string& Description() const { return mDescription; }

  private:
    PlistError(std::string domain, CFIndex code, std::string description)
        : PlistObject(kCFErrorTypeID),
          mDomain(std::move(domain)),
          mCode(code),
          mDescription(std::move(description)) {}
    const std::string mDomain;
    const CFIndex mCode;
    const std::string mDescription;
};

// An object reference of a keyed archive.
class PlistUID final : public PlistObject {
  public:
    static CFTypeRef Create(std::uint64_t value);
    std::uint64_t Value() const { return mValue; }

  private:
    explicit PlistUID(std::uint64_t value)
        : PlistObject(kCFKeyedArchiverUIDTypeID), mValue(value) {}
    const std::uint64_t mValue;
};

// Stands for a platform bundle: this platform loads no code, so it carries only an identifier.
class PlistBundle final : public PlistObject {
  public:
    static CFTypeRef Create(std::string identifier);
    const std::string& Identifier() const { return mIdentifier; }

  private:
    explicit PlistBundle(std::string identifier)
        : PlistObject(kCFBundleTypeID), mIdentifier(std::move(identifier)) {}
    const std::string mIdentifier;
};

// The object as the given class, or nullptr when it is nil or of another type.
template <class T>
T* PlistCast(CFTypeRef ref);

template <>
inline PlistString* PlistCast<PlistString>(CFTypeRef r) {
    return CFGetTypeID(r) == kCFStringTypeID ? static_cast<PlistString*>(r) : nullptr;
}
template <>
inline PlistNumber* PlistCast<PlistNumber>(CFTypeRef r) {
    return CFGetTypeID(r) == kCFNumberTypeID ? static_cast<PlistNumber*>(r) : nullptr;
}
template <>
inline PlistBoolean* PlistCast<PlistBoolean>(CFTypeRef r) {
    return CFGetTypeID(r) == kCFBooleanTypeID ? static_cast<PlistBoolean*>(r) : nullptr;
}
template <>
inline PlistDate* PlistCast<PlistDate>(CFTypeRef r) {
    return CFGetTypeID(r) == kCFDateTypeID ? static_cast<PlistDate*>(r) : nullptr;
}
template <>
inline PlistData* PlistCast<PlistData>(CFTypeRef r) {
    return CFGetTypeID(r) == kCFDataTypeID ? static_cast<PlistData*>(r) : nullptr;
}
template <>
inline PlistArray* PlistCast<PlistArray>(CFTypeRef r) {
    return CFGetTypeID(r) == kCFArrayTypeID ? static_cast<PlistArray*>(r) : nullptr;
}
template <>
inline PlistDictionary* PlistCast<PlistDictionary>(CFTypeRef r) {
    return CFGetTypeID(r) == kCFDictionaryTypeID ? static_cast<PlistDictionary*>(r) : nullptr;
}
template <>
inline PlistURL* PlistCast<PlistURL>(CFTypeRef r) {
    return CFGetTypeID(r) == kCFURLTypeID ? static_cast<PlistURL*>(r) : nullptr;
}
template <>
inline PlistError* PlistCast<PlistError>(CFTypeRef r) {
    return CFGetTypeID(r) == kCFErrorTypeID ? static_cast<PlistError*>(r) : nullptr;
}
template <>
inline PlistUID* PlistCast<PlistUID>(CFTypeRef r) {
    return CFGetTypeID(r) == kCFKeyedArchiverUIDTypeID ? static_cast<PlistUID*>(r) : nullptr;
}
template <>
inline PlistBundle* PlistCast<PlistBundle>(CFTypeRef r) {
    return CFGetTypeID(r) == kCFBundleTypeID ? static_cast<PlistBundle*>(r) : nullptr;
}

// True when value is, or contains, container (so storing value in container would close a loop).
bool PlistReaches(CFTypeRef value, CFTypeRef container);

// True for a tree that the property-list forms can hold: dictionaries with string keys, arrays,
// strings, numbers, Booleans, dates (see IsPlistDate) and data, nested at most kMaxPlistDepth
// levels.
bool CFPropertyListIsValid(CFTypeRef root);

// How deep containers may nest in a property list that is read, written or converted.
inline constexpr int kMaxPlistDepth = 512;

// The dates the property-list forms hold: the years 1 to 9999, in seconds from 2001-01-01 UTC.
// Outside them there is no calendar form that other readers agree on.
inline constexpr CFAbsoluteTime kEarliestPlistDate = -63113904000.0;
inline constexpr CFAbsoluteTime kLatestPlistDate = 252423993599.0;
inline bool IsPlistDate(CFAbsoluteTime t) {
    return t >= kEarliestPlistDate && t <= kLatestPlistDate;
}

}  // namespace verbarium::CoreFoundation

/*
 * Holds the counting and type rules shared by the wrapper classes, and turns property-list trees
 * into dynamic values. A wrapper takes over one count on its object, either handed in by the
 * caller or newly taken, and its destructor gives that count back. NewObject picks the wrapper
 * class from the object's type identifier, while the ordinary constructors check that identifier
 * instead. PlistToValue walks a tree recursively without changing it, building new arrays and
 * dictionaries on the way and passing the key comparison mode down to each nested dictionary.
 */
#include "persistence/CFType.h"

#include <cmath>
#include <functional>

#include "persistence/CFArray.h"
#include "persistence/CFBoolean.h"
#include "persistence/CFBundle.h"
#include "persistence/CFData.h"
#include "persistence/CFDate.h"
#include "persistence/CFDictionary.h"
#include "persistence/CFNull.h"
#include "persistence/CFNumber.h"
#include "persistence/CFString.h"
#include "persistence/CFURL.h"
#include "platform/Dictionary.h"
#include "platform/Exceptions.h"

namespace verbarium::CoreFoundation {

namespace {

using ::verbarium::Value;

// The stored number type decides the kind of dynamic value: floating types give a double, the
// smaller integer types an int, and the 64-bit ones a long long. When the exact conversion has no
// result, the value is nil rather than a rounded or truncated number.
Value numberValue(const PlistNumber& n) {
    switch (n.Type()) {
        case kCFNumberFloat64Type:
        case kCFNumberDoubleType:
        case kCFNumberCGFloatType:
        case kCFNumberFloat32Type:
        case kCFNumberFloatType: {
            // A 32-bit float is held as the double of the same value (0.1f stays 0.100000001...).
            const auto d = n.ExactFloat64();
            return d ? Value(*d) : Value();
        }
        case kCFNumberSInt8Type:
        case kCFNumberSInt16Type:
        case kCFNumberSInt32Type:
        case kCFNumberCharType:
        case kCFNumberShortType:
        case kCFNumberIntType:
        case kCFNumberLongType:
        case kCFNumberCFIndexType:
        case kCFNumberNSIntegerType: {
            const auto i = n.ExactSInt32();
            return i ? Value(static_cast<int>(*i)) : Value();
        }
        case kCFNumberSInt64Type:
        case kCFNumberLongLongType: {
            const auto i = n.ExactSInt64();
            return i ? Value(static_cast<long long>(*i)) : Value();
        }
        default: {
            const auto d = n.ExactFloat64();
            return d ? Value(*d) : Value();
        }
    }
}

// Leaves return straight from the switch; arrays and dictionaries break out of it and recurse with
// depth + 1. Dictionary keys take the same route as values.
Value convert(CFTypeRef ref, int depth, Dictionary::KeyCase keys) {
    switch (CFGetTypeID(ref)) {
        case kCFStringTypeID: {
            const std::string& text = static_cast<PlistString*>(ref)->Text();
            // Text after the first zero character is dropped, as in CFString::StringValue. This
            // holds for dictionary keys too, so keys "a\0b" and "a\0c" both arrive as "a" and
            // share one entry.
            return Value(text.substr(0, text.find('\0')));
        }
        case kCFNumberTypeID:
            return numberValue(*static_cast<PlistNumber*>(ref));
        case kCFBooleanTypeID:
            return Value(static_cast<PlistBoolean*>(ref)->Value());
        case kCFDateTypeID: {
            const double t = static_cast<PlistDate*>(ref)->AbsoluteTime();
            // An infinite or NaN time has no calendar date, and converting it to an integer below
            // would be undefined.
            if (!std::isfinite(t))
                return Value();
            // The local offset is looked up for the date's own instant, not for now. Rounding down
            // rather than toward zero keeps times before 1970 in the right second: -0.5 becomes
            // -1, not 0.
            const double unix = std::floor(t + kCFAbsoluteTimeIntervalSince1970);
            return Value(DateTime::FromUtcSeconds1904(
                t + kCFAbsoluteTimeIntervalSince1904,
                DateTime::LocalOffset(static_cast<std::int64_t>(unix))));
        }
        case kCFDataTypeID:
            return Value(std::make_shared<ByteBuffer>(static_cast<PlistData*>(ref)->Bytes()));
        case kCFURLTypeID:
            return Value(static_cast<PlistURL*>(ref)->Text());
        case kCFArrayTypeID:
        case kCFDictionaryTypeID:
            break;
        default:
            return Value();  // null, error, bundle, UID, nil
    }
    // The root is at depth 0, so containers at depths 0 to kMaxPlistDepth - 1 are converted and
    // one nested any deeper raises. Leaves have already returned and are not limited. The check
    // comes before the recursion, which bounds the use of the stack.
    if (depth >= kMaxPlistDepth) {
        throw UnsupportedFormatException("The property list is nested deeper than " +
                                         std::to_string(kMaxPlistDepth) + " levels.");
    }
    if (auto* a = PlistCast<PlistArray>(ref)) {
        std::vector<Value> items;
        items.reserve(a->Count());
        for (CFTypeRef item : a->Items())
            items.push_back(convert(item, depth + 1, keys));
        return Value(MakeArray(std::move(items)));
    }
    // Only arrays and dictionaries get past the switch, so what is not an array here must be a
    // dictionary and the unchecked cast holds.
    auto* d = static_cast<PlistDictionary*>(ref);
    auto dict = std::make_shared<Dictionary>(keys);
    dict->Reserve(d->Count());
    // The framework's dictionary ignores letter case: of keys differing only in case, the one
    // enumerated last gives the value.
    for (std::size_t i = 0; i < d->Count(); ++i) {
        dict->SetValue(convert(d->KeyAt(i), depth + 1, keys),
                       convert(d->ValueAt(i), depth + 1, keys));
    }
    return Value(std::move(dict));
}

}  // namespace

// Takes the lowest four bits first and puts each digit in front of the earlier ones: 0x1A2F yields
// F, 2, A, 1 and reads "1A2F". Zero needs its own answer because the loop would leave the text
// empty.
std::string HexAddress(const void* address) {
    static const char* const digits = "0123456789ABCDEF";
    auto v = reinterpret_cast<std::uintptr_t>(address);
    if (v == 0)
        return "0";
    std::string s;
    while (v != 0) {
        s.insert(s.begin(), digits[v & 15]);
        v >>= 4;
    }
    return s;
}

::verbarium::Value PlistToValue(CFTypeRef ref, Dictionary::KeyCase keys) {
    return convert(ref, 0, keys);
}

// ----- CFType
// -------------------------------------------------------------------------------------

CFType::CFType(CFTypeRef ref, bool owned) : CFType(ref, owned, CFTypeID{0}) {}

// The check runs before anything is adopted. If it raises, the object was never constructed and
// its destructor does not run, so a count passed with owned = true still belongs to the caller.
CFType::CFType(CFTypeRef ref, bool owned, CFTypeID expected) {
    VerifyType(ref, expected);
    mRef = owned ? ref : CFRetain(ref);
}

CFType::CFType(CFTypeRef ref, bool owned, NoVerify) {
    mRef = owned ? ref : CFRetain(ref);
}

// Null wrappers come through here as well, so CFRelease has to accept nil.
CFType::~CFType() {
    CFRelease(mRef);
}

void CFType::VerifyType(CFTypeRef ref, CFTypeID expected) {
    if (ref == nullptr)
        return;
    const CFTypeID actual = CFGetTypeID(ref);
    if (actual != expected) {
        throw TypeMismatchException("CFTypeRef &h" + HexAddress(ref) + " has CFTypeID " +
                                    std::to_string(actual) + "; CFTypeID " +
                                    std::to_string(expected) + " was expected.");
    }
}

bool CFType::Equals(const CFType* other) const {
    if (other == nullptr || other->IsNULL() || IsNULL())
        return IsNULL(other) && IsNULL();
    return CFEqual(mRef, other->mRef);
}

CFHashCode CFType::Hash() const {
    return CFHash(mRef);
}

int CFType::Operator_Compare(const CFType* other) const {
    if (other == nullptr)
        return IsNULL() ? 0 : 1;
    if (mRef == other->mRef)
        return 0;
    // std::less gives a consistent order for pointers to unrelated objects, which the built-in <
    // does not promise.
    return std::less<const void*>{}(mRef, other->mRef) ? -1 : 1;
}

std::string CFType::Description() const {
    return CFCopyDescription(mRef);
}

::verbarium::Value CFType::VariantValue() const {
    return {};
}

void CFType::Retain() {
    CFRetain(mRef);
}

void CFType::Release() {
    // A count of 1 is the wrapper's own and is left for the destructor; a count of 2 drops to 1.
    if (mRef != nullptr && CFGetRetainCount(mRef) > 1)
        CFRelease(mRef);
}

void CFType::Show() const {
    if (mRef != nullptr)
        CFShow(mRef);
}

std::shared_ptr<CFType> CFType::NewObject(CFTypeRef ref, bool owned, int mutability) {
    if (ref == nullptr)
        return std::make_shared<CFType>();
    // From here on this function holds a count, which the new wrapper takes over.
    if (!owned)
        CFRetain(ref);
    switch (CFGetTypeID(ref)) {
        case kCFArrayTypeID:
            // Any mutability other than 0 makes containers mutable, whereas data and strings below
            // need kCFPropertyListMutableContainersAndLeaves. With mutability 1, an array becomes
            // a CFMutableArray but a string stays a plain CFString.
            if (mutability != 0)
                return std::make_shared<CFMutableArray>(ref, true);
            return std::make_shared<CFArray>(ref, true);
        case kCFBooleanTypeID: {
            // The value is read before the count is given back, since the release may free the
            // object. No wrapper adopts ref here: the shared CFBoolean objects are returned in its
            // place, so the count held by this function must be dropped.
            const bool value = static_cast<PlistBoolean*>(ref)->Value();
            CFRelease(ref);
            return value ? CFBoolean::GetTrue() : CFBoolean::GetFalse();
        }
        case kCFBundleTypeID:
            return std::make_shared<CFBundle>(ref, true);
        case kCFDataTypeID:
            if (mutability == kCFPropertyListMutableContainersAndLeaves) {
                return std::make_shared<CFMutableData>(ref, true);
            }
            return std::make_shared<CFData>(ref, true);
        case kCFDateTypeID:
            return std::make_shared<CFDate>(ref, true);
        case kCFDictionaryTypeID:
            if (mutability != 0)
                return std::make_shared<CFMutableDictionary>(ref, true);
            return std::make_shared<CFDictionary>(ref, true);
        case kCFNumberTypeID:
            return std::make_shared<CFNumber>(ref, true);
        case kCFStringTypeID:
            if (mutability == kCFPropertyListMutableContainersAndLeaves) {
                return std::make_shared<CFMutableString>(ref, true);
            }
            return std::make_shared<CFString>(ref, true);
        case kCFURLTypeID:
            return std::make_shared<CFURL>(ref, true);
        case kCFNullTypeID:
            return std::make_shared<CFNull>(ref, true);
        default: {
            // The public CFType constructor expects type 0 and would raise for a set reference,
            // and the unchecked one is protected, so a local subclass is needed to reach it.
            struct Plain : CFType {
                explicit Plain(CFTypeRef r) : CFType(r, true, NoVerify{}) {}
            };
            return std::make_shared<Plain>(ref);
        }
    }
}

std::shared_ptr<CFType> CFType::FromHandle(CFTypeRef ref) {
    return NewObject(ref, false, 0);
}

// CFPropertyList and CFType are unrelated bases of the same wrapper, so only a dynamic cast can
// cross from one to the other. The result shares ownership with list.
std::shared_ptr<CFType> AsCFType(const std::shared_ptr<CFPropertyList>& list) {
    return std::dynamic_pointer_cast<CFType>(list);
}

}  // namespace verbarium::CoreFoundation

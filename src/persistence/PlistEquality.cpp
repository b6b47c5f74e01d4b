/*
 * Decides whether two values are equal and gives hashes that match that decision. Dictionaries
 * depend on the pair: they compare stored hashes before calling CFEqual, so two equal keys with
 * different hashes would be treated as different. A change to what one function considers for a
 * kind therefore has to be carried into the other. CFEqual in turn calls Find on dictionaries,
 * which hashes keys and compares them through these same functions.
 */
#include "persistence/PlistObject.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "persistence/PlistInternal.h"

// CFEqual and CFHash over every kind; the two must agree, so they sit side by side.
namespace verbarium::CoreFoundation {

namespace {

CFHashCode hashBytes(std::string_view bytes) {
    return std::hash<std::string_view>{}(bytes);
}

}  // namespace

// Pairs still to be compared wait in work; the first mismatch ends the call with false, and
// running out of pairs means equal. Two nil references are equal, while nil and an object are not.
bool CFEqual(CFTypeRef a, CFTypeRef b) {
    // An explicit work list: deep trees compare without deep recursion.
    std::vector<std::pair<CFTypeRef, CFTypeRef>> work{{a, b}};
    while (!work.empty()) {
        auto [x, y] = work.back();
        work.pop_back();
        // The same object needs no look at its contents, so subtrees shared by both sides cost
        // nothing.
        if (x == y)
            continue;
        // Values of different kinds are unequal even if their contents match, such as a string and
        // a URL with the same text. Integer and float numbers share one type id, so they get past
        // this test and are compared by SameValue.
        if (x == nullptr || y == nullptr || x->TypeID() != y->TypeID())
            return false;
        switch (x->TypeID()) {
            case kCFBooleanTypeID:
                if (static_cast<PlistBoolean*>(x)->Value() !=
                    static_cast<PlistBoolean*>(y)->Value())
                    return false;
                break;
            case kCFNumberTypeID:
                if (!static_cast<PlistNumber*>(x)->SameValue(*static_cast<PlistNumber*>(y)))
                    return false;
                break;
            case kCFDateTypeID:
                if (static_cast<PlistDate*>(x)->AbsoluteTime() !=
                    static_cast<PlistDate*>(y)->AbsoluteTime())
                    return false;
                break;
            case kCFDataTypeID:
                if (static_cast<PlistData*>(x)->Bytes() != static_cast<PlistData*>(y)->Bytes())
                    return false;
                break;
            case kCFStringTypeID:
                if (static_cast<PlistString*>(x)->Text() != static_cast<PlistString*>(y)->Text())
                    return false;
                break;
            case kCFURLTypeID:
                if (static_cast<PlistURL*>(x)->Text() != static_cast<PlistURL*>(y)->Text())
                    return false;
                break;
            case kCFKeyedArchiverUIDTypeID:
                if (static_cast<PlistUID*>(x)->Value() != static_cast<PlistUID*>(y)->Value())
                    return false;
                break;
            case kCFErrorTypeID: {
                auto *ex = static_cast<PlistError*>(x), *ey = static_cast<PlistError*>(y);
                // The description takes no part, so two errors with the same domain and code are
                // equal whatever their wording.
                if (ex->Domain() != ey->Domain() || ex->Code() != ey->Code())
                    return false;
                break;
            }
            case kCFBundleTypeID:
                if (static_cast<PlistBundle*>(x)->Identifier() !=
                    static_cast<PlistBundle*>(y)->Identifier())
                    return false;
                break;
            case kCFArrayTypeID: {
                auto *ax = static_cast<PlistArray*>(x), *ay = static_cast<PlistArray*>(y);
                // With equal counts, the loop can index both arrays by the same i.
                if (ax->Count() != ay->Count())
                    return false;
                for (std::size_t i = 0; i < ax->Count(); ++i)
                    work.emplace_back(ax->At(i), ay->At(i));
                break;
            }
            case kCFDictionaryTypeID: {
                auto *dx = static_cast<PlistDictionary*>(x), *dy = static_cast<PlistDictionary*>(y);
                // Equal counts plus a match for each key of dx in dy are enough, because keys
                // within a dictionary are distinct. Insertion order has no influence. Values join
                // the work list, whereas keys are compared inside Find.
                if (dx->Count() != dy->Count())
                    return false;
                for (std::size_t i = 0; i < dx->Count(); ++i) {
                    CFTypeRef other = dy->Find(dx->KeyAt(i));
                    if (other == nullptr)
                        return false;
                    work.emplace_back(dx->ValueAt(i), other);
                }
                break;
            }
            default:
                break;  // the null singleton
        }
    }
    return true;
}

// Nil hashes to 0, so callers need no check of their own. Different values may share a hash;
// CFEqual settles those cases.
CFHashCode CFHash(CFTypeRef ref) {
    switch (CFGetTypeID(ref)) {
        case 0:
            return 0;
        case kCFNullTypeID:
            return 0x6E756C6CULL;
        case kCFBooleanTypeID:
            return static_cast<PlistBoolean*>(ref)->Value() ? 1 : 2;
        case kCFNumberTypeID:
            return static_cast<PlistNumber*>(ref)->Hash();
        case kCFDateTypeID:
            return detail::hashDouble(static_cast<PlistDate*>(ref)->AbsoluteTime());
        case kCFDataTypeID:
            return hashBytes(static_cast<PlistData*>(ref)->Bytes());
        case kCFStringTypeID:
            return hashBytes(static_cast<PlistString*>(ref)->Text());
        // Containers hash by their count, which equal containers must share, without visiting the
        // children. Arrays (1, 2) and (3, 4) both hash to 2 and are told apart by CFEqual.
        case kCFArrayTypeID:
            return static_cast<PlistArray*>(ref)->Count();
        case kCFDictionaryTypeID:
            return static_cast<PlistDictionary*>(ref)->Count();
        case kCFURLTypeID:
            return hashBytes(static_cast<PlistURL*>(ref)->Text());
        case kCFErrorTypeID: {
            auto* e = static_cast<PlistError*>(ref);
            // The description is left out here because CFEqual ignores it too.
            return hashBytes(e->Domain()) ^ static_cast<CFHashCode>(e->Code());
        }
        case kCFKeyedArchiverUIDTypeID:
            return static_cast<PlistUID*>(ref)->Value();
        case kCFBundleTypeID:
            return hashBytes(static_cast<PlistBundle*>(ref)->Identifier());
        default:
            return 0;
    }
}

}  // namespace verbarium::CoreFoundation

/*
 * Walks property-list trees without changing or retaining any object, so the caller must keep the
 * whole tree alive during a call. The public functions settle nil and pass the rest to the local
 * walkers. Both walkers stop at the first object that decides the answer.
 */
#include "persistence/PlistObject.h"

#include <unordered_set>
#include <vector>

#include "persistence/PlistInternal.h"

// Checks over whole trees: whether a store would close a loop (a work list, as nothing bounds the
// depth yet) and whether a tree is a valid property list (recursion bounded by kMaxPlistDepth).
namespace verbarium::CoreFoundation {

namespace {

bool reachesFrom(CFTypeRef from, CFTypeRef target) {
    std::vector<CFTypeRef> stack{from};
    std::unordered_set<CFTypeRef> seen;
    while (!stack.empty()) {
        CFTypeRef r = stack.back();
        stack.pop_back();
        // Compared before any type check, so value being the container itself already counts as
        // reached.
        if (r == target)
            return true;
        if (auto* a = PlistCast<PlistArray>(r)) {
            // Only containers are remembered. A subtree shared by several parents is expanded
            // once, and a loop that already exists cannot keep the walk going.
            if (!seen.insert(r).second)
                continue;
            for (CFTypeRef item : a->Items())
                stack.push_back(item);
        } else if (auto* d = PlistCast<PlistDictionary>(r)) {
            if (!seen.insert(r).second)
                continue;
            for (std::size_t i = 0; i < d->Count(); ++i) {
                // Keys are followed too, since a key may be any object, even a container.
                stack.push_back(d->KeyAt(i));
                stack.push_back(d->ValueAt(i));
            }
        }
    }
    return false;
}

bool validTree(CFTypeRef ref, int depth) {
    // depth counts the containers above ref: with the root at 0, 512 nested containers pass and a
    // 513th fails, while a leaf at depth 512 is still accepted.
    if (detail::isContainer(ref) && depth >= kMaxPlistDepth)
        return false;
    switch (CFGetTypeID(ref)) {
        case kCFBooleanTypeID:
        case kCFNumberTypeID:
        case kCFDataTypeID:
        case kCFStringTypeID:
            return true;
        case kCFDateTypeID:
            return IsPlistDate(static_cast<PlistDate*>(ref)->AbsoluteTime());
        case kCFArrayTypeID:
            for (CFTypeRef item : static_cast<PlistArray*>(ref)->Items()) {
                if (!validTree(item, depth + 1))
                    return false;
            }
            return true;
        case kCFDictionaryTypeID: {
            auto* d = static_cast<PlistDictionary*>(ref);
            for (std::size_t i = 0; i < d->Count(); ++i) {
                if (CFGetTypeID(d->KeyAt(i)) != kCFStringTypeID)
                    return false;
                if (!validTree(d->ValueAt(i), depth + 1))
                    return false;
            }
            return true;
        }
        // Null, URLs, errors, archive UIDs, bundles and nil (type 0) end here.
        default:
            return false;
    }
}

}  // namespace

bool PlistReaches(CFTypeRef value, CFTypeRef container) {
    if (value == nullptr || container == nullptr)
        return false;
    return reachesFrom(value, container);
}

bool CFPropertyListIsValid(CFTypeRef root) {
    return root != nullptr && validTree(root, 0);
}

}  // namespace verbarium::CoreFoundation

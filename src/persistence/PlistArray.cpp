/*
 * Stores an array's items, each with a count held by the array; the checked calls refuse nil and
 * any container that already reaches this array, since counts in a cycle would never fall to zero.
 */
#include "persistence/PlistObject.h"

#include <utility>

#include "persistence/PlistInternal.h"

namespace verbarium::CoreFoundation {

PlistArray* PlistArray::Create(std::size_t capacity) {
    auto* a = new PlistArray();
    a->mItems.reserve(capacity);
    return a;
}

bool PlistArray::Append(CFTypeRef value) {
    if (value == nullptr || (detail::isContainer(value) && PlistReaches(value, this)))
        return false;
    AppendUnchecked(value);
    return true;
}

void PlistArray::AppendUnchecked(CFTypeRef value) {
    mItems.push_back(CFRetain(value));
}

bool PlistArray::SetAt(std::size_t index, CFTypeRef value) {
    if (value == nullptr || index >= mItems.size() ||
        (detail::isContainer(value) && PlistReaches(value, this)))
        return false;
    // Retain comes first: if value is already the item here, releasing first could free it.
    CFRetain(value);
    CFRelease(std::exchange(mItems[index], value));
    return true;
}

// The counts move to out with the pointers, so CFRelease drops them later.
void PlistArray::takeChildren(std::vector<CFTypeRef>& out) {
    out.insert(out.end(), mItems.begin(), mItems.end());
    mItems.clear();
}

}  // namespace verbarium::CoreFoundation

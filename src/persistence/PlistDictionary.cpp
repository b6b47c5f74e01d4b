/*
 * Keeps key and value pairs with one count held on each key and value, and finds keys by stored
 * hash first and CFEqual second. Lookup, replacement and removal all go through indexOf, which
 * scans the entries while mSlots is empty and probes the table otherwise. Whatever changes the
 * entries must therefore leave mSlots either empty or matching them exactly.
 */
#include "persistence/PlistObject.h"

#include <utility>

#include "persistence/PlistInternal.h"

// Entries in insertion order; past kLinearLimit entries an open-addressing table of indexes keeps
// lookups fast.
namespace verbarium::CoreFoundation {

namespace {

constexpr std::size_t kLinearLimit = 8;

}  // namespace

PlistDictionary* PlistDictionary::Create(std::size_t capacity) {
    auto* d = new PlistDictionary();
    d->mEntries.reserve(capacity);
    return d;
}

void PlistDictionary::rebuildIndex() const {
    mSlots.clear();
    if (mEntries.size() <= kLinearLimit)
        return;
    // The size is a power of two, so that masking can replace a modulo, and at least twice the
    // entry count. Nine entries need 18 slots, so 16 doubles to 32.
    std::size_t size = 16;
    while (size < mEntries.size() * 2)
        size *= 2;
    mSlots.assign(size, 0);
    for (std::size_t i = 0; i < mEntries.size(); ++i) {
        std::size_t slot = mEntries[i].hash & (size - 1);
        while (mSlots[slot] != 0)
            slot = (slot + 1) & (size - 1);
        // Slots hold the index plus one, because 0 marks a free slot.
        mSlots[slot] = static_cast<std::uint32_t>(i + 1);
    }
}

std::optional<std::size_t> PlistDictionary::indexOf(CFTypeRef key, CFHashCode hash) const {
    if (mSlots.empty()) {
        for (std::size_t i = 0; i < mEntries.size(); ++i) {
            if (mEntries[i].hash == hash && CFEqual(mEntries[i].key, key))
                return i;
        }
        return std::nullopt;
    }
    const std::size_t mask = mSlots.size() - 1;
    // At least half of the slots are free, so the probe meets a 0 and ends even for a key that is
    // absent.
    for (std::size_t slot = hash & mask; mSlots[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& e = mEntries[mSlots[slot] - 1];
        if (e.hash == hash && CFEqual(e.key, key))
            return mSlots[slot] - 1;
    }
    return std::nullopt;
}

CFTypeRef PlistDictionary::Find(CFTypeRef key) const {
    if (key == nullptr)
        return nullptr;
    const auto i = indexOf(key, CFHash(key));
    return i ? mEntries[*i].value : nullptr;
}

bool PlistDictionary::ContainsValue(CFTypeRef value) const {
    for (const Entry& e : mEntries) {
        if (CFEqual(e.value, value))
            return true;
    }
    return false;
}

bool PlistDictionary::Set(CFTypeRef key, CFTypeRef value) {
    if (key == nullptr || value == nullptr)
        return false;
    if ((detail::isContainer(key) && PlistReaches(key, this)) ||
        (detail::isContainer(value) && PlistReaches(value, this)))
        return false;
    SetUnchecked(key, value);
    return true;
}

void PlistDictionary::SetUnchecked(CFTypeRef key, CFTypeRef value) {
    const CFHashCode hash = CFHash(key);
    // An equal key keeps its old key object and its position; just the value changes. The new
    // value is retained first in case it is the same object as the old one.
    if (const auto i = indexOf(key, hash)) {
        CFRetain(value);
        CFRelease(std::exchange(mEntries[*i].value, value));
        return;
    }
    mEntries.push_back(Entry{CFRetain(key), CFRetain(value), hash});
    if (mEntries.size() <= kLinearLimit)
        return;
    // The seventeenth entry makes 34 exceed 32 slots, so the table is rebuilt with 64; until then
    // one new slot is filled.
    if (mSlots.empty() || mEntries.size() * 2 > mSlots.size()) {
        rebuildIndex();
        return;
    }
    const std::size_t mask = mSlots.size() - 1;
    std::size_t slot = hash & mask;
    while (mSlots[slot] != 0)
        slot = (slot + 1) & mask;
    mSlots[slot] = static_cast<std::uint32_t>(mEntries.size());
}

bool PlistDictionary::Remove(CFTypeRef key) {
    if (key == nullptr)
        return false;
    const auto i = indexOf(key, CFHash(key));
    if (!i)
        return false;
    const Entry e = mEntries[*i];
    mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(*i));
    // Erasing shifts the later indexes down, so the whole table is rebuilt. The releases wait
    // until after this, as key may be the very object being freed.
    rebuildIndex();
    CFRelease(e.key);
    CFRelease(e.value);
    return true;
}

void PlistDictionary::Clear() {
    std::vector<Entry> old;
    // Entries are detached before the releases, so the dictionary is already empty while objects
    // are freed.
    old.swap(mEntries);
    mSlots.clear();
    for (const Entry& e : old) {
        CFRelease(e.key);
        CFRelease(e.value);
    }
}

void PlistDictionary::takeChildren(std::vector<CFTypeRef>& out) {
    for (const Entry& e : mEntries) {
        out.push_back(e.key);
        out.push_back(e.value);
    }
    mEntries.clear();
    mSlots.clear();
}

}  // namespace verbarium::CoreFoundation

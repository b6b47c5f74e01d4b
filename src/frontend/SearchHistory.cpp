/*
 * Keeps the list of past searches and a position in it, mAt, that Back and Forward move. mAt equal
 * to the size of the list means that the search shown is not an entry, which is the state after
 * Load and Leave. Record puts the newest search last and points mAt at it. Entries returned by
 * Back and Forward point into the list, so they hold only until it next changes.
 */
#include "frontend/SearchHistory.h"

#include <algorithm>

#include "persistence/SmartPreferences.h"

namespace verbarium::frontend {

namespace {

// Three strings a search: term, mode, language.
constexpr const char* kSearchHistory = "Search history";

}  // namespace

void SearchHistory::Load(SmartPreferences& prefs) {
    mEntries.clear();
    if (const auto stored = prefs.ValueAsArray(kSearchHistory)) {
        const std::vector<Value>& items = stored->Items;
        // Items are read in threes; an incomplete group at the end is dropped, and a bad group is
        // skipped whole to keep the rest aligned.
        for (std::size_t i = 0; i + 2 < items.size(); i += 3) {
            if (items[i].GetKind() != Value::Kind::String ||
                items[i + 1].GetKind() != Value::Kind::String ||
                items[i + 2].GetKind() != Value::Kind::String)
                continue;
            Entry e{QString::fromStdString(items[i].StringRef()),
                    QString::fromStdString(items[i + 1].StringRef()), items[i + 2].StringRef()};
            if (!e.Term.trimmed().isEmpty())
                mEntries.push_back(std::move(e));
        }
    }
    // The oldest entries are at the front, so those go.
    if (mEntries.size() > kLimit)
        mEntries.erase(mEntries.begin(), mEntries.end() - static_cast<std::ptrdiff_t>(kLimit));
    mAt = mEntries.size();
    mLastTyped = false;
}

void SearchHistory::Store(SmartPreferences& prefs) const {
    std::vector<std::string> items;
    items.reserve(mEntries.size() * 3);
    for (const Entry& e : mEntries) {
        items.push_back(e.Term.toStdString());
        items.push_back(e.Mode.toStdString());
        items.push_back(e.Lang);
    }
    prefs.SetValue(kSearchHistory, MakeStringArray(items));
}

bool SearchHistory::Record(const Entry& entry, bool typed) {
    if (entry.Term.trimmed().isEmpty())
        return false;
    if (mAt < mEntries.size() && mEntries[mAt] == entry) {
        // The same search settled by other means than a pause is no longer open to being replaced
        // by the next one.
        mLastTyped = mLastTyped && typed;
        return false;
    }
    if (mLastTyped && !mEntries.empty()) {
        const Entry& last = mEntries.back();
        if (last.Mode == entry.Mode && last.Lang == entry.Lang &&
            (entry.Term.startsWith(last.Term, Qt::CaseInsensitive) ||
             last.Term.startsWith(entry.Term, Qt::CaseInsensitive)))
            mEntries.pop_back();
    }
    mLastTyped = typed;
    // Removing an equal older entry before appending keeps each search in the list once.
    mEntries.erase(std::remove(mEntries.begin(), mEntries.end(), entry), mEntries.end());
    mEntries.push_back(entry);
    if (mEntries.size() > kLimit)
        mEntries.erase(mEntries.begin(), mEntries.end() - static_cast<std::ptrdiff_t>(kLimit));
    mAt = mEntries.size() - 1;
    return true;
}

const SearchHistory::Entry* SearchHistory::Back() {
    if (mAt == 0 || mEntries.empty())
        return nullptr;
    // From mAt == size this lands on the newest entry.
    --mAt;
    return &mEntries[mAt];
}

const SearchHistory::Entry* SearchHistory::Forward() {
    // Also covers the empty list and a search that is not an entry.
    if (mAt + 1 >= mEntries.size())
        return nullptr;
    ++mAt;
    return &mEntries[mAt];
}

void SearchHistory::Clear() {
    mEntries.clear();
    mAt = 0;
    mLastTyped = false;
}

QStringList SearchHistory::Terms() const {
    QStringList terms;
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it) {
        if (!terms.contains(it->Term))
            terms << it->Term;
    }
    return terms;
}

}  // namespace verbarium::frontend

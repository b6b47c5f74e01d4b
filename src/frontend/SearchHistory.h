#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace verbarium {
class SmartPreferences;
}

namespace verbarium::frontend {

// The searches run, oldest first, kept across launches: each a term, how it was matched
// (SearchModeText) and the language searched. A search run again moves to the end, so each is
// listed once. Back and Forward walk the list without changing it; recording a search that is not
// the one walked to ends the walk at the newest.
class SearchHistory {
  public:
    static constexpr std::size_t kLimit = 50;

    struct Entry {
        QString Term;
        QString Mode;
        std::string Lang;
        friend bool operator==(const Entry& a, const Entry& b) {
            return a.Term == b.Term && a.Mode == b.Mode && a.Lang == b.Lang;
        }
    };

    // Reads the list from the preferences; items that do not read as searches are left out.
    void Load(SmartPreferences& prefs);
    void Store(SmartPreferences& prefs) const;

    // Adds a search run and settled; false when it changed nothing (the search walked to, shown
    // again, or an empty term). typed: settled only by a pause in typing. A search so recorded
    // gives way to the next one when that one's term goes on from it or cuts it short, with the
    // same mode and language ("Sa" after a pause, then "Save"): one search, typed in two goes.
    bool Record(const Entry& entry, bool typed = false);
    // The search before (after) the one shown, or null at the end of the list. Back from a search
    // that is not recorded (a term typed) goes to the newest.
    const Entry* Back();
    const Entry* Forward();
    // The search shown is no longer the one walked to (the user typed).
    void Leave() { mAt = mEntries.size(); }
    void Clear();

    const std::vector<Entry>& Entries() const { return mEntries; }
    // The terms, newest first, each once.
    QStringList Terms() const;

  private:
    std::vector<Entry> mEntries;
    // The entry shown, or mEntries.size() when the search shown is not one.
    std::size_t mAt = 0;
    // The newest entry was recorded after a pause in typing.
    bool mLastTyped = false;
};

}  // namespace verbarium::frontend

#pragma once

#include <QAction>
#include <QActionGroup>
#include <QToolButton>
#include <QWidget>

#include "catalogue/search/SearchOptions.h"

namespace verbarium::frontend {

// Preferences of the search row: how the term is matched, remembered between runs.
// "contains", "word", "prefix", "exact", "regex" or "similar".
inline constexpr const char* kSearchMatch = "Search match";
inline constexpr const char* kSearchCaseSensitive = "Search case sensitive";
// "both", "keys", "values", "notes" or "all".
inline constexpr const char* kSearchIn = "Search in";
inline constexpr const char* kSearchNormalised = "Search normalised";

// The stored search options; a missing or unknown value leaves that option at its default.
SearchOptions StoredSearchOptions();
// Whether the stored match is "similar": similar wordings by score instead of a term search.
bool StoredSimilarSearch();
void StoreSearchOptions(const SearchOptions& options, bool similar = false);
// How a search matches, as one text ("word", "regex case keys", "similar"): the match as stored
// under kSearchMatch, then "case", the scope when not "both", and "verbatim" (not normalised)
// where they apply.
QString SearchModeText(const SearchOptions& options, bool similar);
// The options a SearchModeText names; words it does not know are passed over.
SearchOptions ParseSearchMode(const QString& text, bool& similar);

// The buttons beside the search field, as code editors have them: "Aa" for letter case, "ab" for
// whole words, ".*" for regular expressions, and a menu for the rarer modes (starts with, exact,
// keys, values or notes only, normalised matching). Each is reachable with Tab and by its Alt
// shortcut.
class SearchModeButtons : public QWidget {
    Q_OBJECT
  public:
    explicit SearchModeButtons(QWidget* parent = nullptr);

    SearchOptions Options() const;
    // Shows options without announcing a change.
    void SetOptions(const SearchOptions& options);
    // Whether the field holds a whole sentence whose most similar wordings are listed by score
    // (the mode Similar) instead of a term.
    bool SimilarSearch() const { return Similar->isChecked(); }
    void SetSimilarSearch(bool similar) { Similar->setChecked(similar); }

    QAction* MatchCase;
    QAction* WholeWord;
    QAction* Regex;
    QAction* StartsWith;
    QAction* Exact;
    // The similar wordings of a sentence, by score.
    QAction* Similar;
    QAction* KeysAndValues;
    QAction* KeysOnly;
    QAction* ValuesOnly;
    QAction* NotesOnly;
    // Keys, values and notes.
    QAction* Everything;
    QAction* Normalised;
    QToolButton* CaseButton;
    QToolButton* WordButton;
    QToolButton* RegexButton;
    QToolButton* MoreButton;

  signals:
    // The user changed an option.
    void Changed();

  private:
    QAction* addOption(const QString& name, const QString& caption, const QString& tip,
                       const QKeySequence& shortcut);
    QToolButton* addButton(QAction* action, const QString& text);
    // Whole word, regular expression, starts with, exact and similar exclude one another; none is
    // contains.
    QActionGroup* mMatch;
    QActionGroup* mScope;
};

}  // namespace verbarium::frontend

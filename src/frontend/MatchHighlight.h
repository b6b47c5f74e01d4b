#pragma once

#include <QFontMetrics>
#include <QList>
#include <QString>
#include <memory>

#include "catalogue/search/SearchOptions.h"

namespace verbarium {
class TermMatcher;
}

namespace verbarium::frontend {

// Where a term search found its term in a text, for marking it: the search's own matches
// (MatchRanges), traced back to the characters of the text as it stands, so that a match the
// search made in the compared form ("schliessen" in "schließen", "save as" in "Save &As…",
// straight quotes for typographic ones, one space for a run of white space) marks what the user
// sees. A regular expression marks what it matched in the normalised text.
class MatchHighlight {
  public:
    struct Range {
        int Start;
        int Length;
        friend bool operator==(const Range&, const Range&) = default;
    };

    MatchHighlight(const QString& term, const SearchOptions& options);
    ~MatchHighlight();
    MatchHighlight(const MatchHighlight&) = delete;
    MatchHighlight& operator=(const MatchHighlight&) = delete;

    // The marked parts of text, in order, in UTF-16 positions; none for a term that cannot be
    // matched (an invalid regular expression, an empty term).
    QList<Range> Ranges(const QString& text) const;

    // A text fitted into width, and its marks moved onto what is drawn.
    struct Fitted {
        QString Text;
        QList<Range> Marks;
    };
    // text as a cell of width pixels shows it: whole when it fits; otherwise cut at its end, unless
    // that would hide the first mark, when it is cut around that mark instead ("…before match
    // after…", an ellipsis on each side that lost text) so the mark is always in view. Marks are
    // cut where the text is.
    static Fitted Fit(const QString& text, const QList<Range>& marks, const QFontMetrics& metrics,
                      int width);

  private:
    std::unique_ptr<TermMatcher> mMatcher;
};

}  // namespace verbarium::frontend

#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

#include "catalogue/search/SearchOptions.h"

namespace verbarium::frontend {

// Where a term search found its term in a text as the list shows it, for marking it: matched by
// the search's rules (TermMatcher), but on the text as it stands, so that each mark covers the
// characters the user sees. With normalised matching the term accepts the forms the search
// overlooks (a mnemonic marker before a letter, "\u2026" for "...", typographic quotes, any run of
// spaces); letter case is compared as Qt's caseless matching does. A regular expression is
// matched as written, on the text as shown, which is what the search saw unless normalising
// changed the text.
class MatchHighlight {
  public:
    struct Range {
        int Start;
        int Length;
    };

    MatchHighlight(const QString& term, const SearchOptions& options);

    // The marked parts of text, in order; none for a term that cannot be matched.
    QList<Range> Ranges(const QString& text) const;

  private:
    SearchOptions mOptions;
    QRegularExpression mPattern;
};

}  // namespace verbarium::frontend

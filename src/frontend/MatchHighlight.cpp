#include "frontend/MatchHighlight.h"

#include <QStringView>

#include "platform/SearchText.h"

namespace verbarium::frontend {

namespace {

using Match = SearchOptions::Match;

// The pattern that finds term in the raw forms that normalise to it.
QString overlooking(const QString& term) {
    const QList<uint> chars = term.toUcs4();
    QString pattern;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == ' ') {
            pattern += QStringLiteral("[\\s\\p{Zs}]+");
        } else if (c == '.' && i + 2 < chars.size() && chars[i + 1] == '.' && chars[i + 2] == '.') {
            pattern += QStringLiteral("(?:\\.\\.\\.|\\x{2026})");
            i += 2;
        } else if (c == '\'') {
            pattern += QStringLiteral("['\\x{2018}-\\x{201B}\\x{2032}]");
        } else if (c == '"') {
            pattern += QStringLiteral("[\"\\x{201C}-\\x{201F}\\x{2033}]");
        } else if (c == '&') {
            // "&&" is a literal "&" in a mnemonic-marked string.
            pattern += QStringLiteral("&&?");
        } else {
            const QString ch = QString::fromUcs4(&c, 1);
            // A mnemonic marker may stand before any letter.
            if (QChar::isLetter(c))
                pattern += QStringLiteral("[&_~]?");
            pattern += QRegularExpression::escape(ch);
        }
    }
    return pattern;
}

char32_t codePointBefore(const QString& text, int at) {
    if (at <= 0)
        return 0;
    if (at >= 2 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[at - 2], text[at - 1]);
    return text[at - 1].unicode();
}

char32_t codePointAt(const QString& text, int at) {
    if (at >= text.size())
        return 0;
    if (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(text[at], text[at + 1]);
    return text[at].unicode();
}

}  // namespace

MatchHighlight::MatchHighlight(const QString& term, const SearchOptions& options)
    : mOptions(options) {
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.CaseSensitive)
        flags |= QRegularExpression::CaseInsensitiveOption;
    QString pattern;
    if (options.Mode == Match::Regex) {
        pattern = term;
    } else if (options.Normalised) {
        pattern = overlooking(QString::fromStdString(SearchText::Normalise(term.toStdString())));
    } else {
        pattern = QRegularExpression::escape(term);
    }
    if (options.Mode == Match::StartsWith)
        pattern = QStringLiteral("\\A(?:%1)").arg(pattern);
    else if (options.Mode == Match::Exact)
        pattern = QStringLiteral("\\A(?:%1)\\z").arg(pattern);
    if (!term.isEmpty())
        mPattern = QRegularExpression(pattern, flags);
}

QList<MatchHighlight::Range> MatchHighlight::Ranges(const QString& text) const {
    QList<Range> ranges;
    if (!mPattern.isValid() || mPattern.pattern().isEmpty())
        return ranges;
    for (auto it = mPattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int start = static_cast<int>(m.capturedStart());
        const int end = static_cast<int>(m.capturedEnd());
        if (end == start)
            continue;
        if (mOptions.Mode == Match::WholeWord &&
            (SearchText::IsWordCharacter(codePointBefore(text, start)) ||
             SearchText::IsWordCharacter(codePointAt(text, end)))) {
            continue;
        }
        ranges.append({start, end - start});
    }
    return ranges;
}

}  // namespace verbarium::frontend

#include "frontend/MatchHighlight.h"

#include <exception>
#include <vector>

#include "catalogue/search/MatchRanges.h"
#include "catalogue/search/TermMatcher.h"

namespace verbarium::frontend {

namespace {

// How many characters of a and b are the same from the start.
int commonStart(const QString& a, const QString& b) {
    const qsizetype n = qMin(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return static_cast<int>(i);
}

// The marks of text[from, to), moved by shift.
QList<MatchHighlight::Range> marksWithin(const QList<MatchHighlight::Range>& marks, int from,
                                         int to, int shift) {
    QList<MatchHighlight::Range> moved;
    for (const MatchHighlight::Range& m : marks) {
        const int start = qMax(m.Start, from);
        const int end = qMin(m.Start + m.Length, to);
        if (end > start)
            moved.append({start + shift, end - start});
    }
    return moved;
}

}  // namespace

MatchHighlight::MatchHighlight(const QString& term, const SearchOptions& options) {
    if (term.isEmpty())
        return;
    try {
        mMatcher = std::make_unique<TermMatcher>(term.toStdString(), options);
    } catch (const std::exception&) {
        // A pattern typed half-way marks nothing; the search row says what is wrong with it.
    }
}

MatchHighlight::~MatchHighlight() = default;

QList<MatchHighlight::Range> MatchHighlight::Ranges(const QString& text) const {
    QList<Range> ranges;
    if (!mMatcher)
        return ranges;
    const QByteArray utf8 = text.toUtf8();
    const std::vector<TextSpan> spans =
        MatchRanges(*mMatcher, std::string_view(utf8.constData(), utf8.size()));
    // Byte positions to UTF-16 ones, reading on from the last position converted.
    qsizetype byte = 0;
    int unit = 0;
    auto unitAt = [&](std::size_t target) {
        for (; static_cast<std::size_t>(byte) < target && byte < utf8.size(); ++byte) {
            const auto b = static_cast<unsigned char>(utf8[byte]);
            if ((b & 0xC0) != 0x80)
                unit += b >= 0xF0 ? 2 : 1;
        }
        return unit;
    };
    for (const TextSpan& s : spans) {
        const int start = unitAt(s.Start);
        const int end = unitAt(s.Start + s.Length);
        if (end > start)
            ranges.append({start, end - start});
    }
    return ranges;
}

MatchHighlight::Fitted MatchHighlight::Fit(const QString& text, const QList<Range>& marks,
                                           const QFontMetrics& metrics, int width) {
    const QString cut = metrics.elidedText(text, Qt::ElideRight, width);
    if (cut == text)
        return {text, marks};
    const int kept = commonStart(cut, text);
    if (marks.isEmpty() || marks.first().Start + marks.first().Length <= kept)
        return {cut, marksWithin(marks, 0, kept, 0)};

    // The first mark lies past the cut: the text is cut before it as well, keeping some of what
    // precedes it (a third of the room left, more when what follows is short).
    const Range first = marks.first();
    const int markEnd = first.Start + first.Length;
    const QString dots =
        metrics.inFont(QChar(0x2026)) ? QString(QChar(0x2026)) : QStringLiteral("...");
    const int dotsWidth = metrics.horizontalAdvance(dots);
    const int room =
        width - metrics.horizontalAdvance(text.mid(first.Start, first.Length)) - 2 * dotsWidth;
    int lead = room / 3;
    const int tailWidth = metrics.horizontalAdvance(text.mid(markEnd));
    if (tailWidth <= room - lead + dotsWidth)
        lead = room + dotsWidth - tailWidth;
    int start = first.Start;
    while (start > 0 && lead > 0) {
        int previous = start - 1;
        if (previous > 0 && text[previous].isLowSurrogate() && text[previous - 1].isHighSurrogate())
            --previous;
        if (metrics.horizontalAdvance(text.mid(previous, first.Start - previous)) > lead)
            break;
        start = previous;
    }
    // A cut inside a word moves to the next word's start, if that costs at most half the lead.
    if (start > 0 && !text[start - 1].isSpace()) {
        const int space =
            static_cast<int>(text.indexOf(QLatin1Char(' '), start, Qt::CaseSensitive));
        if (space >= 0 && space + 1 < first.Start && space - start <= (first.Start - start) / 2)
            start = space + 1;
    }
    const QString before = start > 0 ? dots : QString();
    const QString rest = before + text.mid(start);
    const QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
    const int shownOfText = qMax(0, commonStart(shown, rest) - static_cast<int>(before.size()));
    return {shown, marksWithin(marks, start, start + shownOfText,
                               static_cast<int>(before.size()) - start)};
}

}  // namespace verbarium::frontend

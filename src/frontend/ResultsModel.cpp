/*
 * Serves result rows to a table view from one of two sources: a search's FoundStrings while that
 * is not empty, else a list of tuples. Each column names an element number, which CellText
 * resolves to part of the row itself, to the extra text, or to a translation supplied later;
 * ShownText then turns the raw text into what is painted. Replacing the rows goes through dropRows
 * inside a model reset, which also discards the extra texts, translations and marks, so those must
 * be set after the rows. Row numbers are not checked in Row, CellText and NoteText.
 */
#include "frontend/ResultsModel.h"

#include <QColor>
#include <QSet>

#include "frontend/LanguageNames.h"

namespace verbarium::frontend {

ResultsModel::ResultsModel(QStringList headings, std::vector<int> elements, QObject* parent,
                           int languageColumn)
    : QAbstractTableModel(parent),
      mHeadings(std::move(headings)),
      mElements(std::move(elements)),
      mLanguageColumn(languageColumn) {}

// The rows, translations and marks stay, but marks are tied to a column number, so a caller that
// moves columns has to set them again.
void ResultsModel::SetColumns(QStringList headings, std::vector<int> elements, int languageColumn) {
    beginResetModel();
    mHeadings = std::move(headings);
    mElements = std::move(elements);
    mLanguageColumn = languageColumn;
    endResetModel();
}

namespace {

// StringRef is read only from a value that is a string; other kinds go through StringValue.
QString textOf(const Value& v) {
    return v.IsString() ? QString::fromStdString(v.StringRef())
                        : QString::fromStdString(v.StringValue());
}

}  // namespace

// Must run between beginResetModel and endResetModel, as it changes the row count without telling
// the views.
void ResultsModel::dropRows() {
    struct Left {
        std::vector<Tuple> Rows;
        FoundStrings Found;
        std::shared_ptr<const CatalogueSnapshot> FoundIn;
        std::vector<QString> Extra;
        std::vector<std::vector<QString>> TargetTexts;
        std::vector<QList<QPoint>> Marks;
    };
    // Swapping with empty members moves the data out without copying and leaves the model empty.
    // If LetGo is not set, left is the last owner of this object and everything is freed when the
    // function returns.
    auto left = std::make_shared<Left>();
    std::swap(left->Rows, mRows);
    std::swap(left->Found, mFound);
    std::swap(left->FoundIn, mFoundIn);
    std::swap(left->Extra, mExtra);
    std::swap(left->TargetTexts, mTargetTexts);
    std::swap(left->Marks, mMarks);
    mMarksColumn = -1;
    if (LetGo)
        LetGo(std::move(left));
}

void ResultsModel::SetRows(std::vector<Tuple> rows) {
    beginResetModel();
    // The old rows go first: dropRows clears both sources, so results from an earlier SetFound
    // cannot go on hiding the new tuples.
    dropRows();
    mRows = std::move(rows);
    endResetModel();
}

void ResultsModel::SetFound(FoundStrings found,
                            std::shared_ptr<const CatalogueSnapshot> catalogue) {
    beginResetModel();
    dropRows();
    mFound = std::move(found);
    mFoundIn = std::move(catalogue);
    endResetModel();
}

void ResultsModel::SetExtra(std::vector<QString> texts) {
    mExtra = std::move(texts);
    // Any column may show the extra element, so the whole table is reported as changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void ResultsModel::SetMarks(int column, std::vector<QList<QPoint>> marks) {
    mMarksColumn = column;
    mMarks = std::move(marks);
    if (rowCount() > 0 && column >= 0 && column < columnCount())
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

// Calls may cover the rows piecemeal. Texts are stored per target and row, and rows out of range
// are skipped; where texts is shorter than rows, the remaining rows stay not given.
void ResultsModel::SetTargetTexts(int target, const std::vector<int>& rows,
                                  std::vector<QString> texts) {
    if (target < 0 || target >= kTargets || rows.empty())
        return;
    const int count = rowCount();
    mTargetTexts.resize(kTargets);
    std::vector<QString>& held = mTargetTexts[static_cast<std::size_t>(target)];
    // Added entries are null strings, which is the "not given yet" state that ShownText and
    // TargetTextsGiven test for.
    held.resize(static_cast<std::size_t>(count));
    // first and last start out crossed, so that last stays -1 if no row is valid and nothing is
    // reported. For rows {4, 7, 2} they end as 2 and 7, and one signal covers rows 2 to 7,
    // untouched ones included.
    int first = count;
    int last = -1;
    for (std::size_t i = 0; i < rows.size() && i < texts.size(); ++i) {
        const int row = rows[i];
        if (row < 0 || row >= count)
            continue;
        // Never null once given: an empty translation is "none", not "not yet".
        held[static_cast<std::size_t>(row)] =
            texts[i].isNull() ? QString(QLatin1String("")) : std::move(texts[i]);
        first = std::min(first, row);
        last = std::max(last, row);
    }
    const auto element = static_cast<int>(kTargetElement + target);
    // The same target may be shown by several columns or by none, so each column is checked.
    for (int c = 0; c < columnCount() && last >= 0; ++c) {
        if (mElements[static_cast<std::size_t>(c)] == element)
            emit dataChanged(index(first, c), index(last, c));
    }
}

void ResultsModel::ClearTargetTexts() {
    mTargetTexts.clear();
    // Only columns that show a translation need repainting; they go back to the ellipsis.
    for (int c = 0; c < columnCount() && rowCount() > 0; ++c) {
        const int element = mElements[static_cast<std::size_t>(c)];
        if (element >= kTargetElement && element < kTargetElement + kTargets)
            emit dataChanged(index(0, c), index(rowCount() - 1, c));
    }
}

// Only the first target is looked at, so its text stands for the whole row: a caller has to fill
// target 0 for a row to count as given. An empty translation counts as given, since it is not
// null.
bool ResultsModel::TargetTextsGiven(int row) const {
    const auto r = static_cast<std::size_t>(row);
    return !mTargetTexts.empty() && r < mTargetTexts.front().size() &&
           !mTargetTexts.front()[r].isNull();
}

void ResultsModel::SetHeading(int column, const QString& heading) {
    // An unchanged heading sends no signal, so repeated calls cost no repaint.
    if (column < 0 || column >= mHeadings.size() || mHeadings[column] == heading)
        return;
    mHeadings[column] = heading;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ResultsModel::Clear() {
    SetRows({});
}

Tuple ResultsModel::Row(int row) const {
    const auto r = static_cast<std::size_t>(row);
    return mFound.Empty() ? mRows[r] : mFound.Row(r);
}

// Found results count their applications themselves; for tuples the distinct texts of element 4
// are collected, and tuples too short to have one are left out.
int ResultsModel::AppCount() const {
    if (!mFound.Empty())
        return static_cast<int>(mFound.AppCount());
    QSet<QString> apps;
    for (const Tuple& t : mRows) {
        if (t.Count() > 4)
            apps.insert(textOf(t[4]));
    }
    return static_cast<int>(apps.size());
}

// The element decides the source. 7 is the extra text and 8 and up are translations, both held
// beside the rows, so they must be handled before the lookups in mFound or the tuple. With element
// 9, target is 1, the second language. A translation not given yet comes back null, an empty one
// empty but not null, and callers rely on that difference.
QString ResultsModel::CellText(int row, int column) const {
    const auto r = static_cast<std::size_t>(row);
    const int element = mElements[static_cast<std::size_t>(column)];
    if (element == kExtraElement)
        return r < mExtra.size() ? mExtra[r] : QString();
    if (element >= kTargetElement) {
        const auto target = static_cast<std::size_t>(element - kTargetElement);
        return target < mTargetTexts.size() && r < mTargetTexts[target].size()
                   ? mTargetTexts[target][r]
                   : QString();
    }
    if (!mFound.Empty()) {
        const std::string_view text = mFound.Element(r, element);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    const Tuple& t = mRows[r];
    // Tuples may be shorter than the columns expect; the cell is then empty.
    if (element >= t.Count())
        return {};
    return textOf(t[element]);
}

QString ResultsModel::NoteText(int row) const {
    constexpr int kNote = 6;
    const auto r = static_cast<std::size_t>(row);
    if (!mFound.Empty()) {
        const std::string_view text = mFound.Note(r);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    const Tuple& t = mRows[r];
    return kNote < t.Count() ? textOf(t[kNote]) : QString();
}

// A translation not given yet shows an ellipsis, one that is none a dash.
QString ResultsModel::ShownText(int row, int column) const {
    QString text = CellText(row, column);
    // isEmpty is true for null strings too, so isNull then separates "not yet" from "none".
    if (mElements[static_cast<std::size_t>(column)] >= kTargetElement && text.isEmpty())
        return text.isNull() ? QStringLiteral("\u2026") : QStringLiteral("\u2014");
    if (column == mLanguageColumn)
        return LanguageLabel(text);
    return OnOneLine(text);
}

// Builds the shown text and, on request, the map from raw to shown positions, which lets marks
// counted in CellText be placed in the painted line. For "a\r\nb" the result is "a", the
// three-character mark and "b", and positions becomes {0, 1, 1, 4, 5}.
QString ResultsModel::OnOneLine(const QString& text, QList<int>* positions) {
    // One line per row: line ends inside a value are shown as a visible mark.
    const QString mark = QStringLiteral(" \u21B5 ");
    if (positions)
        positions->clear();
    // Without line ends the text is returned as it is and each position maps to itself, the one
    // past the end included.
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        if (positions) {
            for (int i = 0; i <= text.size(); ++i)
                positions->append(i);
        }
        return text;
    }
    QString shown;
    shown.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (positions)
            positions->append(static_cast<int>(shown.size()));
        const QChar c = text[i];
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            // "\r\n" is one line end: its second half begins where the mark does, too.
            if (positions)
                positions->append(static_cast<int>(shown.size()));
            shown += mark;
            // Steps over the "\n" already covered by this mark, which would otherwise give a
            // second one.
            ++i;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            shown += mark;
        } else {
            shown += c;
        }
    }
    // The position past the end lets a range that reaches the end of text be mapped as well.
    if (positions)
        positions->append(static_cast<int>(shown.size()));
    return shown;
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gives 0, as Qt expects of table models.
    return parent.isValid() ? 0 : static_cast<int>(mFound.Empty() ? mRows.size() : mFound.Count());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mElements.size());
}

// Translation columns answer the sorting, accessibility and colour roles themselves; for other
// columns those roles fall through to an empty QVariant, which leaves the view its defaults.
QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return ShownText(index.row(), index.column());
    if (role == kCellTextRole)
        return CellText(index.row(), index.column());
    const bool target = mElements[static_cast<std::size_t>(index.column())] >= kTargetElement;
    if (target &&
        (role == kSortLastRole || role == Qt::AccessibleTextRole || role == Qt::ForegroundRole)) {
        const QString text = CellText(index.row(), index.column());
        if (role == kSortLastRole)
            return text.isEmpty();
        // The ellipsis and dash shown on screen are put into words here.
        if (role == Qt::AccessibleTextRole)
            return text.isNull()    ? tr("not looked up yet")
                   : text.isEmpty() ? tr("no translation")
                                    : OnOneLine(text);
        // A cell without a translation is dim.
        if (text.isEmpty())
            return QColor(128, 128, 128);
        return {};
    }
    if (role == kMarksRole) {
        const auto r = static_cast<std::size_t>(index.row());
        // mMarksColumn is -1 while no marks are set, which matches no valid index. The list may
        // also be shorter than the rows.
        if (index.column() != mMarksColumn || r >= mMarks.size() || mMarks[r].isEmpty())
            return {};
        QVariantList marks;
        for (const QPoint& m : mMarks[r])
            marks << m;
        return marks;
    }
    if (role == Qt::ToolTipRole) {
        // The whole text, line ends and all: a cell shows one line and may be cut short.
        QString text = index.column() == mLanguageColumn ? ShownText(index.row(), index.column())
                                                         : CellText(index.row(), index.column());
        // The row's note under it, unless the cell is the note.
        const QString note = NoteText(index.row());
        // Element 6 is the note itself, so repeating it below the cell's text would show it twice.
        if (!note.isEmpty() && mElements[static_cast<std::size_t>(index.column())] != 6) {
            if (!text.isEmpty())
                text += QStringLiteral("\n\n");
            text += tr("Note: %1").arg(note);
        }
        // An empty QVariant keeps the view from showing an empty tooltip.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return {};
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < mHeadings.size()) {
        return mHeadings[section];
    }
    // Row headers and other roles get Qt's defaults, such as row numbers counted from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace verbarium::frontend

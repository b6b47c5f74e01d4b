#include "frontend/ResultsModel.h"

#include <QSet>

#include "frontend/LanguageNames.h"

namespace verbarium::frontend {

ResultsModel::ResultsModel(QStringList headings, std::vector<int> elements, QObject* parent,
                           int languageColumn)
    : QAbstractTableModel(parent),
      mHeadings(std::move(headings)),
      mElements(std::move(elements)),
      mLanguageColumn(languageColumn) {}

void ResultsModel::SetColumns(QStringList headings, std::vector<int> elements, int languageColumn) {
    beginResetModel();
    mHeadings = std::move(headings);
    mElements = std::move(elements);
    mLanguageColumn = languageColumn;
    endResetModel();
}

namespace {

QString textOf(const Value& v) {
    return v.IsString() ? QString::fromStdString(v.StringRef())
                        : QString::fromStdString(v.StringValue());
}

}  // namespace

void ResultsModel::SetRows(std::vector<Tuple> rows) {
    beginResetModel();
    mRows = std::move(rows);
    mFound = {};
    mFoundIn = nullptr;
    endResetModel();
}

void ResultsModel::SetFound(FoundStrings found,
                            std::shared_ptr<const CatalogueSnapshot> catalogue) {
    beginResetModel();
    mRows.clear();
    mFound = std::move(found);
    mFoundIn = std::move(catalogue);
    endResetModel();
}

void ResultsModel::Clear() {
    SetRows({});
}

Tuple ResultsModel::Row(int row) const {
    const auto r = static_cast<std::size_t>(row);
    return mFound.Empty() ? mRows[r] : mFound.Row(r);
}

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

QString ResultsModel::CellText(int row, int column) const {
    const auto r = static_cast<std::size_t>(row);
    const int element = mElements[static_cast<std::size_t>(column)];
    if (!mFound.Empty()) {
        const std::string_view text = mFound.Element(r, element);
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    const Tuple& t = mRows[r];
    if (element >= t.Count())
        return {};
    return textOf(t[element]);
}

QString ResultsModel::ShownText(int row, int column) const {
    QString text = CellText(row, column);
    if (column == mLanguageColumn)
        return LanguageLabel(text);
    // One line per row: line ends inside a value are shown as a visible mark.
    text.replace(QLatin1String("\r\n"), QStringLiteral(" \u21B5 "));
    text.replace(QLatin1Char('\n'), QStringLiteral(" \u21B5 "));
    text.replace(QLatin1Char('\r'), QStringLiteral(" \u21B5 "));
    return text;
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mFound.Empty() ? mRows.size() : mFound.Count());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mElements.size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return ShownText(index.row(), index.column());
    if (role == Qt::ToolTipRole) {
        // The whole text, line ends and all: a cell shows one line and may be cut short.
        const QString text = index.column() == mLanguageColumn
                                 ? ShownText(index.row(), index.column())
                                 : CellText(index.row(), index.column());
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return {};
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < mHeadings.size()) {
        return mHeadings[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace verbarium::frontend

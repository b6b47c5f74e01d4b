#include "frontend/ResultsModel.h"

namespace verbarium::frontend {

ResultsModel::ResultsModel(QStringList headings, std::vector<int> elements, QObject* parent)
    : QAbstractTableModel(parent), mHeadings(std::move(headings)), mElements(std::move(elements)) {}

void ResultsModel::SetRows(std::vector<Tuple> rows) {
    beginResetModel();
    mRows = std::move(rows);
    endResetModel();
}

void ResultsModel::Clear() {
    SetRows({});
}

QString ResultsModel::CellText(int row, int column) const {
    const Tuple& t = mRows[static_cast<std::size_t>(row)];
    const int element = mElements[static_cast<std::size_t>(column)];
    if (element >= t.Count())
        return {};
    return QString::fromStdString(t[element].StringValue());
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mRows.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(mElements.size());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        // One line per row: line ends inside a value are shown as a visible mark.
        QString text = CellText(index.row(), index.column());
        text.replace(QLatin1String("\r\n"), QStringLiteral(" \u21B5 "));
        text.replace(QLatin1Char('\n'), QStringLiteral(" \u21B5 "));
        text.replace(QLatin1Char('\r'), QStringLiteral(" \u21B5 "));
        return text;
    }
    if (role == Qt::ToolTipRole) {
        const QString text = CellText(index.row(), index.column());
        return text.size() > 40 || text.contains(QLatin1Char('\n')) ? QVariant(text) : QVariant();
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

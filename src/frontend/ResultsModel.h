#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "support/Tuple.h"

namespace verbarium::frontend {

// Rows of result tuples shown through a table view. Each column shows one element of the row's
// tuple (for example elements 0, 1, 2, 3 or 0 and 3), so the tuples are kept as they came and
// nothing is copied into widget items: a hundred thousand rows appear at once.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    ResultsModel(QStringList headings, std::vector<int> elements, QObject* parent = nullptr);

    void SetRows(std::vector<Tuple> rows);
    void Clear();
    const Tuple& Row(int row) const { return mRows[static_cast<std::size_t>(row)]; }
    // The text of a cell as the list holds it (the value itself, line ends included).
    QString CellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QStringList mHeadings;
    std::vector<int> mElements;
    std::vector<Tuple> mRows;
};

}  // namespace verbarium::frontend

#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

#include "support/Tuple.h"

namespace verbarium::frontend {

// Rows of result tuples shown through a table view. Each column shows one element of the row's
// tuple (for example elements 0, 4, 1, 2, 3), so the tuples are kept as they came and nothing is
// copied into widget items: a hundred thousand rows appear at once.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // languageColumn: the column that holds language codes, shown with the language's name; -1 for
    // none.
    ResultsModel(QStringList headings, std::vector<int> elements, QObject* parent = nullptr,
                 int languageColumn = -1);

    // Replaces the columns (and keeps the rows).
    void SetColumns(QStringList headings, std::vector<int> elements, int languageColumn = -1);
    void SetRows(std::vector<Tuple> rows);
    void Clear();
    const Tuple& Row(int row) const { return mRows[static_cast<std::size_t>(row)]; }
    // The text of a cell as the list holds it (the value itself, line ends included).
    QString CellText(int row, int column) const;
    // The text of a cell as the list shows it: on one line, line ends as a visible mark, and a
    // language with its name.
    QString ShownText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QStringList mHeadings;
    std::vector<int> mElements;
    int mLanguageColumn = -1;
    std::vector<Tuple> mRows;
};

}  // namespace verbarium::frontend

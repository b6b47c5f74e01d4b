#pragma once

#include <QAbstractTableModel>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/model/FoundStrings.h"
#include "support/Tuple.h"

namespace verbarium::frontend {

// Rows of results shown through a table view: a search's FoundStrings (references into the
// catalogue, read for the rows painted) or a list of tuples. Each column shows one element of the
// row's tuple (for example elements 0, 4, 1, 2, 3), so the rows are kept as they came and nothing
// is copied into widget items: a hundred thousand rows appear at once.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The role under which data() gives a cell's text as held (CellText), beside the one shown.
    static constexpr int kCellTextRole = Qt::UserRole + 1;
    // The role under which data() gives the parts of a cell's text (CellText) to mark, as a list
    // of QPoint(start, length) in its characters; none unless SetMarks gave some.
    static constexpr int kMarksRole = Qt::UserRole + 2;
    // The element a column shows for the texts SetExtra gives, one a row (a similarity score).
    static constexpr int kExtraElement = 7;
    // The elements columns show for the translations in up to kTargets languages that
    // SetTargetTexts gives, one a row and language: kTargetElement, kTargetElement + 1, ...
    static constexpr int kTargetElement = 8;
    static constexpr int kTargets = 3;
    // The role under which data() says a cell sorts after the others whichever the order (an
    // empty translation).
    static constexpr int kSortLastRole = Qt::UserRole + 3;

    // languageColumn: the column that holds language codes, shown with the language's name; -1 for
    // none.
    ResultsModel(QStringList headings, std::vector<int> elements, QObject* parent = nullptr,
                 int languageColumn = -1);

    // Replaces the columns (and keeps the rows).
    void SetColumns(QStringList headings, std::vector<int> elements, int languageColumn = -1);
    void SetRows(std::vector<Tuple> rows);
    // Shows a search's results, answered from catalogue (a published snapshot, which they refer
    // into and which the model holds while it shows them).
    void SetFound(FoundStrings found, std::shared_ptr<const CatalogueSnapshot> catalogue = nullptr);
    void Clear();
    // When set, what the rows shown until now leave behind when they are replaced (the results,
    // the catalogue snapshot they came from, their texts) is handed to it as one object instead of
    // being freed here: the last reference to a large search's results and snapshot takes
    // milliseconds to free, which the window's thread hands to the worker.
    std::function<void(std::shared_ptr<void>)> LetGo;
    // One more text per row, shown by a column of element kExtraElement; kept until the rows
    // change.
    void SetExtra(std::vector<QString> texts);
    // The parts of the cells of one column to mark, per row (start, length in the characters of
    // CellText); kept until the rows change.
    void SetMarks(int column, std::vector<QList<QPoint>> marks);
    // The translations of rows (rows of the model) in the language of target column target:
    // texts[i] for rows[i], "" where there is none. Until given, a cell shows an ellipsis; kept
    // until the rows change.
    void SetTargetTexts(int target, const std::vector<int>& rows, std::vector<QString> texts);
    // Forgets every translation given (the languages changed).
    void ClearTargetTexts();
    // Whether the translations of row are given.
    bool TargetTextsGiven(int row) const;
    void SetHeading(int column, const QString& heading);
    // The row as a (language, context, key, value, application, file, note) tuple, or as SetRows
    // gave it.
    Tuple Row(int row) const;
    // The search's results shown by SetFound (empty after SetRows).
    const FoundStrings& Found() const { return mFound; }
    // The snapshot those results were answered from; null after SetRows.
    const std::shared_ptr<const CatalogueSnapshot>& FoundIn() const { return mFoundIn; }
    // How many applications the rows come from (element 4 of a tuple).
    int AppCount() const;
    // The row's note (element 6), which its cells' tooltips show; empty when it has none.
    QString NoteText(int row) const;
    // The text of a cell as the list holds it (the value itself, line ends included).
    QString CellText(int row, int column) const;
    // The text of a cell as the list shows it: on one line, line ends as a visible mark, and a
    // language with its name.
    QString ShownText(int row, int column) const;
    // text on one line as a cell shows it, each line end as a visible mark; where positions is
    // given, it is set to the position in the result of each position of text (text.size() + 1 of
    // them).
    static QString OnOneLine(const QString& text, QList<int>* positions = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    // Empties the rows and what belongs to them, handing them to LetGo when set.
    void dropRows();

    QStringList mHeadings;
    std::vector<int> mElements;
    int mLanguageColumn = -1;
    // One of the two holds the rows.
    std::vector<Tuple> mRows;
    FoundStrings mFound;
    std::shared_ptr<const CatalogueSnapshot> mFoundIn;
    std::vector<QString> mExtra;
    // Per target column, per row: the translation; a null string while not given.
    std::vector<std::vector<QString>> mTargetTexts;
    int mMarksColumn = -1;
    std::vector<QList<QPoint>> mMarks;
};

}  // namespace verbarium::frontend

#pragma once

#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <QTableView>

#include <memory>

#include "frontend/MatchHighlight.h"
#include "frontend/ResultsModel.h"

namespace verbarium::frontend {

// The result list: a multi-column list with a heading row over a ResultsModel, one selected row at
// a time. A click on a heading sorts by that column (a third click brings back the order the rows
// came in). While it has the focus it answers Edit > Copy with the selected row's value.
class TransListbox : public QTableView {
    Q_OBJECT
  public:
    TransListbox(QStringList headings, std::vector<int> elements, QWidget* parent = nullptr,
                 int languageColumn = -1);

    ResultsModel* Model() const { return mModel; }
    // Column widths as "46,20%,20%": points, percent of the list's width, or empty for the rest.
    void SetColumnWidths(const QString& widths);
    // The selected row (a row of Model()), or -1.
    int SelectedRow() const;
    // The column Copy takes the value from; the last one unless set.
    void SetValueColumn(int column) { mValueColumn = column; }
    // Marks the matches of highlight in the given columns; nullptr marks nothing.
    void SetHighlight(std::shared_ptr<const MatchHighlight> highlight, QSet<int> columns);
    // Selects the row shown at position row (0 the top), makes it current and scrolls to it.
    void SelectShownRow(int row);
    // Selects row row of Model(), wherever the order shown puts it.
    void SelectModelRow(int row);
    // The rows of Model() in the order shown (sorted by a heading or as they came).
    std::vector<int> ShownOrder() const;
    // Drawn in the middle of the list while it has no rows.
    void SetPlaceholder(const QString& text);
    QString Placeholder() const { return mPlaceholder; }

    // The framework's EditCopy menu handler: puts the selected row's value on the clipboard as
    // plain text and reports the command as handled. With no row selected the clipboard is left as
    // it was.
    bool EditCopy_Action();
    // The shown columns' headings and every row in the order shown, one line each, cells separated
    // by tabs; as shown, so line ends inside a value are the visible mark and a tab is a space.
    QString AllText() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void applyColumnWidths();

    ResultsModel* mModel;
    QSortFilterProxyModel* mSorted;
    QString mColumnWidths;
    QString mPlaceholder;
    int mValueColumn = -1;
};

}  // namespace verbarium::frontend

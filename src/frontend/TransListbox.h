#pragma once

#include <QString>
#include <QTableView>

#include "frontend/ResultsModel.h"

namespace verbarium::frontend {

// The result list: a multi-column list with a heading row over a ResultsModel, one selected row at
// a time. While it has the focus it answers Edit > Copy with the selected row's value (last
// column).
class TransListbox : public QTableView {
    Q_OBJECT
  public:
    TransListbox(QStringList headings, std::vector<int> elements, QWidget* parent = nullptr);

    ResultsModel* Model() const { return mModel; }
    // Column widths as "46,20%,20%": points, percent of the list's width, or empty for the rest.
    void SetColumnWidths(const QString& widths);
    // The selected row, or -1.
    int SelectedRow() const;

    // Puts the selected row's last column on the clipboard as plain text and reports the command as
    // handled. With no row selected the clipboard is left as it was.
    bool _EditCopy_Action();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void applyColumnWidths();

    ResultsModel* mModel;
    QString mColumnWidths;
};

}  // namespace verbarium::frontend

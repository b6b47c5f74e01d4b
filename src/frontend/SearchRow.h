#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "frontend/SearchModes.h"

namespace verbarium::frontend {

// The window's search row: the search field, the buttons of the search modes and the Languages
// button, with the search's own error on a line under them. The field searches after a pause in
// typing, or at once on Return; Escape stops the jobs running, else clears the term; Down goes on
// to the results. The window's menu shortcuts work from the field as from anywhere else, but for
// the editing keys the field needs itself (copy, cut, paste, undo, redo, select all): a key the
// field would take as a line-editing key (Ctrl+E, end of line) goes to the menu. The widgets go to
// the window that lays the row out.
class SearchRow : public QObject {
    Q_OBJECT
  public:
    explicit SearchRow(QObject* parent);

    QLineEdit* KeyEdit;
    SearchModeButtons* Modes;
    // Hidden while there is no error.
    QLabel* Error;
    QPushButton* LangBut;
    // Runs out half a second after the last key typed.
    QTimer* RefreshTimer;
    // Whether Escape has jobs to stop.
    std::function<bool()> JobsRunning;
    // Down in the field: the keys go on to the results.
    std::function<void()> MoveToResults;

    // Adds the row, then the error line, to content.
    void AddTo(QVBoxLayout* content);
    // Shows message on the error line, on one line; "" hides it.
    void ShowError(const QString& message);

  signals:
    // The term is to be searched now: Return, a pause in typing, or the term cleared.
    void SearchNow();
    // Return in the field: the user means the term as it is (before SearchNow).
    void Submitted();
    void CancelRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace verbarium::frontend

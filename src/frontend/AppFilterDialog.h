#pragma once

#include <QDialog>

#include "catalogue/views/AppFilter.h"

class QLineEdit;

namespace verbarium::frontend {

// View › Filter Applications…: which applications' strings the window shows, as two lines of
// glob patterns separated by commas ("Show only": none means every application; "Hide": wins over
// "Show only"), matched against the Application column, letter case ignored.
class AppFilterDialog : public QDialog {
    Q_OBJECT
  public:
    AppFilterDialog(QWidget* parent, const AppFilter& filter);

    // The filter as the fields say it now.
    AppFilter Filter() const;

    QLineEdit* ShownEdit = nullptr;
    QLineEdit* HiddenEdit = nullptr;

    // Asks the user to change filter; false (and filter as it was) when cancelled.
    static bool Edit(QWidget* parent, AppFilter& filter);
};

}  // namespace verbarium::frontend

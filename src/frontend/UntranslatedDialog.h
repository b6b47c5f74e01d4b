#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "catalogue/views/UntranslatedReport.h"
#include "frontend/ConsistencyDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

namespace verbarium::frontend {

// Tools › Untranslated…: per application, the strings left in the search language in the chosen
// language (UntranslatedReport): the applications with their counts above, the selected one's
// strings below (all of them when none is selected). Made on the worker, again after each change
// of the language or the application filter; "Working…" meanwhile. Not modal.
class UntranslatedDialog : public QDialog {
    Q_OBJECT
  public:
    UntranslatedDialog(QWidget* parent, ReportContext context);
    ~UntranslatedDialog() override;

    void Refresh();
    bool Working() const { return mWorking; }
    const UntranslatedReport::Report& Shown() const { return mReport; }
    std::string Language() const;

    // Writes the report to path as CSV (ReportExport); false, with error set, when it cannot.
    bool ExportCsv(const QString& path, QString* error = nullptr) const;
    // Asks where to export; "" when cancelled. Replaceable, so that a test can answer.
    std::function<QString()> ChooseCsvFile;

    QComboBox* LanguageBox = nullptr;
    QLineEdit* AppsEdit = nullptr;
    QTableView* AppsView = nullptr;
    QTableView* StringsView = nullptr;
    QLabel* Status = nullptr;
    QPushButton* ExportCsvButton = nullptr;

  signals:
    void ReportShown();

  private:
    void showReport(UntranslatedReport::Report report);
    void showStrings();
    void exportCsv();

    ReportContext mContext;
    UntranslatedReport::Report mReport;
    QStandardItemModel* mAppsModel = nullptr;
    QStandardItemModel* mStringsModel = nullptr;
    QTimer* mFilterTimer = nullptr;
    std::shared_ptr<std::atomic<bool>> mStop;
    int mGeneration = 0;
    bool mWorking = false;
};

}  // namespace verbarium::frontend

#pragma once

#include <QDialog>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/views/ConsistencyReport.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTimer;

namespace verbarium::frontend {

class CatalogueWorker;

// The pieces the report dialogs share.
namespace ReportWidgets {
// A cell that is read only, with its text as its tooltip; a number's aligned right.
QStandardItem* Cell(const QString& text);
QStandardItem* NumberCell(std::size_t n);
// A read-only table of whole rows, one selected at a time, showing model.
QTableView* Table(QWidget* parent, QStandardItemModel* model, const QString& objectName,
                  const QString& accessibleName);
}  // namespace ReportWidgets

// What a report dialog answers from: the window's worker (the report runs there, as a reader,
// on the catalogue as it stands), the search language, and the target languages to choose from.
struct ReportContext {
    CatalogueWorker* Worker = nullptr;
    std::string SearchCode;
    // Codes, in the order the chooser lists them.
    QStringList Languages;
    // The one chosen at first (the first of Languages when empty or not among them).
    QString Language;
};

// Tools › Consistency…: the wordings the applications translate in more than one way into the
// chosen language (ConsistencyReport), most applications and most split first; selecting one
// shows who says what. The report is made on the worker, again after each change of the
// language, the application filter or the least number of applications; the dialog says
// "Working…" meanwhile and stays usable. Not modal.
class ConsistencyDialog : public QDialog {
    Q_OBJECT
  public:
    ConsistencyDialog(QWidget* parent, ReportContext context);
    ~ConsistencyDialog() override;

    // Makes the report again (the window calls it after an import).
    void Refresh();
    // Whether a report is being made.
    bool Working() const { return mWorking; }
    // The report shown.
    const std::vector<ConsistencyReport::Item>& Items() const { return mItems; }
    // The target language chosen.
    std::string Language() const;

    // Writes the report to path as CSV (ReportExport); false, with error set, when it cannot.
    bool ExportCsv(const QString& path, QString* error = nullptr) const;
    // Asks where to export the CSV; "" when cancelled. Replaceable, so that a test can answer.
    std::function<QString()> ChooseCsvFile;
    // Writes the report to path as a TBX glossary (a wording per entry, its ways as the target
    // language's terms); false with the reason in error when it cannot.
    bool ExportTbx(const QString& path, QString* error = nullptr) const;
    // Asks where the glossary goes (tests put their own path here).
    std::function<QString()> ChooseTbxFile;

    QComboBox* LanguageBox = nullptr;
    QLineEdit* AppsEdit = nullptr;
    QSpinBox* MinAppsBox = nullptr;
    QTableView* ReportView = nullptr;
    QTableView* VariantsView = nullptr;
    QLabel* Status = nullptr;
    QPushButton* ExportCsvButton = nullptr;
    QPushButton* ExportGlossaryButton = nullptr;

  signals:
    // A report has been shown.
    void ReportShown();

  private:
    void showReport(std::vector<ConsistencyReport::Item> items);
    void showVariants();
    void exportCsv();
    void exportTbx();

    ReportContext mContext;
    std::vector<ConsistencyReport::Item> mItems;
    QStandardItemModel* mReportModel = nullptr;
    QStandardItemModel* mVariantsModel = nullptr;
    QTimer* mFilterTimer = nullptr;
    std::shared_ptr<std::atomic<bool>> mStop;
    // Counts the reports asked for: only the newest is shown.
    int mGeneration = 0;
    bool mWorking = false;
};

}  // namespace verbarium::frontend

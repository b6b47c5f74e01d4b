#pragma once

#include <QDialog>
#include <QStringList>
#include <atomic>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTimer;

namespace verbarium {
class CatalogueSnapshot;
}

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

// A report over the catalogue for a chosen target language and the applications the filter
// lets through: the form above, two tables one over the other, the status, the exports and
// Close below. The report is made on the worker, again after each change of the language (at
// once) or of the filter (after a pause); the dialog says "Working…" meanwhile, stays usable
// and shows only the newest report. Not modal; gone when closed.
class ReportDialog : public QDialog {
    Q_OBJECT
  public:
    ~ReportDialog() override;

    // Makes the report again (the window calls it after an import).
    void Refresh();
    // Whether a report is being made.
    bool Working() const { return mWorking; }
    // The target language chosen.
    std::string Language() const;

    // Writes the report to path as CSV (ReportExport); false, with error set, when it cannot.
    bool ExportCsv(const QString& path, QString* error = nullptr) const;
    // Asks where to export the CSV; "" when cancelled. Replaceable, so that a test can answer.
    std::function<QString()> ChooseCsvFile;

    QComboBox* LanguageBox = nullptr;
    QLineEdit* AppsEdit = nullptr;
    QLabel* Status = nullptr;
    QPushButton* ExportCsvButton = nullptr;

  signals:
    // A report has been shown.
    void ReportShown();

  protected:
    // What runs on the worker: makes the report from the catalogue as it stands (ending early
    // when *stop turns true) and returns what shows it here. It must not touch the dialog; what it
    // returns runs only while the dialog is there and the report is the newest asked for.
    using Job = std::function<std::function<void()>(const CatalogueSnapshot& snapshot,
                                                    const std::atomic<bool>* stop)>;

    // The job that makes make(snapshot, query, stop), query with the search language, the
    // language chosen and the applications let through filled in, and shows it with show.
    template <typename Query, typename Report, typename Dialog>
    Job JobFor(Query query,
               Report (*make)(const CatalogueSnapshot&, const Query&, const std::atomic<bool>*),
               Dialog* dialog, void (Dialog::*show)(Report)) {
        query.SearchCode = mContext.SearchCode;
        query.Lang = Language();
        query.Apps.Shown = AppsShown();
        return [query = std::move(query), make, dialog, show](
                   const CatalogueSnapshot& snapshot,
                   const std::atomic<bool>* stop) -> std::function<void()> {
            return [dialog, show, report = make(snapshot, query, stop)]() mutable {
                (dialog->*show)(std::move(report));
            };
        };
    }

    // Makes the dialog with the language chooser and the application filter in Form; name
    // prefixes the object names (nameDialog, nameLanguage, nameApps, nameStatus). The status says
    // noLanguage when there is no target language (or no worker) to make a report with; the CSV
    // export suggests csvName, its %1 the language chosen.
    ReportDialog(QWidget* parent, ReportContext context, const QString& name,
                 const QString& noLanguage, const QString& csvName);

    // Lays the dialog out: Form, upper over lower in the given proportion, and a row of the
    // status, the CSV export and Close. The subclass calls it once its own widgets are made, then
    // Refresh.
    void Arrange(QWidget* upper, QWidget* lower, int upperStretch, int lowerStretch);
    // Another export button, after the others; enabled when the CSV export is.
    QPushButton* AddExportButton(const QString& text, const QString& accessibleName);
    // The application patterns the filter field holds.
    std::vector<std::string> AppsShown() const;
    // Makes the report again after a pause (for fields typed into).
    void RefreshSoon();
    // Asks choose for a path, writes it with write, and tells why when it cannot: title heads the
    // message, failure (%1 the path, %2 the reason) says it.
    void ExportWith(const std::function<QString()>& choose,
                    const std::function<bool(const QString&, QString*)>& write,
                    const QString& title, const QString& failure);
    // Enables or disables every export.
    void SetExportable(bool exportable);

    // The job for the report the form asks for now.
    virtual Job MakeJob() = 0;
    // Writes the report shown as CSV.
    virtual void WriteCsv(std::ostream& out) const = 0;

    ReportContext mContext;
    QFormLayout* Form = nullptr;

  private:
    void exportCsv();

    QString mNoLanguage;
    QString mCsvName;
    QHBoxLayout* mButtons = nullptr;
    std::vector<QPushButton*> mExports;
    QPushButton* mClose = nullptr;
    QTimer* mFilterTimer = nullptr;
    std::shared_ptr<std::atomic<bool>> mStop;
    // Counts the reports asked for: only the newest is shown.
    int mGeneration = 0;
    bool mWorking = false;
};

}  // namespace verbarium::frontend

#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/FoundStrings.h"
#include "frontend/MenuBar1.h"
#include "frontend/NoticeBar.h"
#include "frontend/SearchModes.h"
#include "frontend/TransListbox.h"
#include "platform/Dictionary.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "support/Tuple.h"

namespace verbarium {
class TranslatedApps;
}

namespace verbarium::frontend {

// The main window: the search row on top, the found-strings list and the translations list in a
// splitter below it, counts in the status bar. It owns the catalogue registry for the whole run.
// Every list shown answers the registry and the languages as they are now: the search runs again
// after each import and each change of languages, and a new search clears the translations.
class Window1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit Window1(QWidget* parent = nullptr);
    ~Window1() override;

    // The open handler: completes the preferences with their defaults, builds the registry, imports
    // the launch paths and applies the language settings.
    void Open();

    // Runs the search for the search field's text and refills findList; clears transList.
    void refreshFindResults();
    void refreshTranslations(const Tuple& tuple);
    // Applies the language preferences to the registry, then searches again.
    void updateTranslations();

    // Imports one item (a dropped folder, a chosen folder or a launch path): errors are shown as a
    // notice and recorded in the diagnostics log, never raised. Returns false when the import
    // failed. With the preference "Tolerant import" on, the import is tolerant and the files it
    // skipped are shown as one notice, with the list of files and reasons one click away. The
    // notices of an earlier import of the same item are replaced by this one's. Afterwards the
    // search runs again.
    bool Import(const std::shared_ptr<FileItem>& item);

    // Readies the registry's search for a language after an import or a change of languages
    // (TranslatedApps::PrepareSearch); replaceable, so that a test can make it fail.
    std::function<void(TranslatedApps&, const std::string& lang)> Prepare;

    // Writes the results shown, in the order shown, each with its translations in the target
    // languages, to path as a whole (AtomicFile): the format is the one the path's extension names
    // (.csv, .json, .tmx), else the one of filter (one of ExportFilters()), else CSV. A failure is
    // shown as a notice naming the file and the reason, and an existing file stays as it was.
    bool ExportResults(const QString& path, const QString& filter = {});
    // The save dialog's file types, in its order.
    static QStringList ExportFilters();
    // Asks where to export and in which of ExportFilters() (set into filter); "" when cancelled.
    // Replaceable, so that a test can answer for the user.
    std::function<QString(QString& filter)> ChooseExportFile;

    TranslatedApps& Registry() { return *mTrans; }
    const std::string& SearchCode() const { return mSearchCode; }

    QLineEdit* keyEdit;
    // How the term is matched; a change searches again and is remembered.
    SearchModeButtons* modes;
    // The search's own error (an invalid regular expression), on one line under the field; hidden
    // while there is none.
    QLabel* searchError;
    QPushButton* langBut;
    TransListbox* findList;
    TransListbox* transList;
    QLabel* Label1;
    QTimer* refreshTimer;
    NoticeBar* notices;
    QSplitter* splitter;
    // The status bar's counts: "81 strings in 12 applications · de".
    QLabel* counts;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // The one place that runs an import and the one that runs a search.
    bool runImport(const std::shared_ptr<FileItem>& item);
    FoundStrings runSearch(const std::string& text, const SearchOptions& options) const;
    void showSearchError(const QString& message);
    void searchModes_Change();
    void fileExport_Action();
    // Placeholders, counts and the hint, from what is imported and shown now.
    void updateStates();
    void editFind_Action();
    void editCopyAll_Action();
    void viewOption_Action();
    void saveSplitter();
    void restoreSplitter();
    void keyEdit_TextChange();
    bool keyEdit_KeyDown(QKeyEvent* event);
    void refreshTimer_Action();
    void findList_Change();
    void langBut_Action();
    void importFolderChosen();
    void showProgress(const QString& text, int index, int count);
    void hideProgress();
    bool tolerantImport() const;
    void fileSkipUnreadable_Action(bool checked);
    void showSkipped(const QString& key);
    void showFailure(const QString& bundleName, const std::string& bundlePath,
                     const RuntimeException& e, const QString& key);
    void showFailures(const std::shared_ptr<FileItem>& item);
    // Turns on tolerant reading and imports path again.
    void importAgainTolerantly(const std::string& path);
    // Imports the system's translation folders that exist (LinuxSources::SystemFolders).
    void fileImportComputer_Action();
    // The languages the window shows: the targets and the search language (null: every one).
    std::shared_ptr<Dictionary> languagesShown() const;

    MenuBar1* mMenu = nullptr;
    std::unique_ptr<TranslatedApps> mTrans;
    std::string mSearchCode;
    QLabel* mProgressText = nullptr;
    QProgressBar* mProgressBar = nullptr;
    bool mImporting = false;
    // The found string whose translations are shown, for the View options to show again.
    std::optional<Tuple> mShownRow;
    // Remembered sizes of the two lists, set when the window is shown.
    QList<int> mPendingSplitter;
    // The file type chosen at the last export, offered again at the next.
    QString mExportFilter;
    // Set while the launch imports run, before the languages are read.
    bool mOpening = false;
};

}  // namespace verbarium::frontend

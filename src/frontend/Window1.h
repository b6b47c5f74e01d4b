#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStringListModel>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/model/FoundStrings.h"
#include "catalogue/views/AppFilter.h"
#include "frontend/CatalogueWorker.h"
#include "frontend/ImportOutcome.h"
#include "frontend/MenuBar1.h"
#include "frontend/NoticeBar.h"
#include "frontend/PreferencesSaver.h"
#include "frontend/ProgressPacer.h"
#include "frontend/ProgressStatus.h"
#include "frontend/ResultLists.h"
#include "frontend/ResultsExporter.h"
#include "frontend/SearchHistory.h"
#include "frontend/SearchModes.h"
#include "frontend/SearchRow.h"
#include "frontend/TransListbox.h"
#include "platform/Dictionary.h"
#include "platform/FileItem.h"
#include "support/Tuple.h"

namespace verbarium {
class CatalogueSnapshot;
class TranslatedApps;
}  // namespace verbarium

namespace verbarium::frontend {

struct ImportNotice;
class ImportReport;
class SourcesWindow;
class AllLanguagesView;

// The main window: the search row on top, the found-strings list and the translations list in a
// splitter below it, counts in the status bar. It owns the catalogue registry for the whole run,
// kept by a CatalogueWorker: imports, searches, lookups and exports run there, and their results
// come back to the window as they are ready, so typing, scrolling and menus never wait for them.
// Every list shown answers the registry and the languages as they are now: the search runs again
// after each import and each change of languages, and a new search clears the translations. A
// newer search supersedes one not answered yet, and a newer selection a lookup.
class Window1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit Window1(QWidget* parent = nullptr);
    ~Window1() override;

    // The open handler: completes the preferences with their defaults, builds the registry, imports
    // the launch paths and applies the language settings.
    void Open();

    // Starts the search for the search field's text; findList is refilled, and transList cleared,
    // when it answers.
    void refreshFindResults();
    void refreshTranslations(const Tuple& tuple);
    // Applies the language preferences to the registry (reading the languages newly chosen,
    // with progress and Cancel), then searches again.
    void updateTranslations();

    // Queues the import of one item (a dropped folder, a chosen folder or a launch path) and
    // returns at once; the status bar shows its progress with a Cancel button (Escape), which ends
    // it after the bundle it reads and keeps what was imported. Errors are shown as a notice and
    // recorded in the diagnostics log, never raised. With the preference "Tolerant import" on,
    // the import is tolerant and the files it skipped are shown as one notice, with the list of
    // files and reasons one click away. The notices of an earlier import of the same item are
    // replaced by this one's. Afterwards the search runs again. Searches typed meanwhile answer
    // from what is imported so far.
    // replacing: catalogues an earlier import of the item filed, taken out as this one starts
    // (a source read again).
    // A path given to the program: kept among the sources imported at launch, and imported unless
    // Open() is importing it already as one of them.
    void ImportAtLaunch(const std::string& path);
    void Import(const std::shared_ptr<FileItem>& item,
                const std::vector<std::string>& replacing = {});
    // Whether the last import that ended had no error, prepared the search and was not stopped.
    bool LastImportSucceeded() const { return mLastImportOk; }
    // Asks the running import (and those queued) or the reading of new languages to stop.
    void CancelImport();

    // Readies the registry's search for a language after an import or a change of languages
    // (TranslatedApps::PrepareSearch); replaceable, so that a test can make it fail. Runs on the
    // worker's thread.
    using PrepareStep =
        std::function<void(TranslatedApps&, const std::string& lang, const SearchOptions& options)>;
    PrepareStep Prepare;

    // Runs the window's thread until every queued job has run and its results are shown. For
    // tests; the window itself never waits.
    void WaitForWork();
    // Whether an import, a search, a lookup or an export runs or waits.
    bool Working() const { return mWorker && mWorker->Busy(); }

    // Writes the results shown, in the order shown, each with its translations in the target
    // languages, to path as a whole (AtomicFile): the format is the one the path's extension names
    // (.csv, .json, .tmx), else the one of filter (one of ExportFilters()), else CSV. Runs on the
    // worker with progress; a failure is shown as a notice naming the file and the reason, and
    // an existing file stays as it was. Returns false when there is nothing to export.
    bool ExportResults(const QString& path, const QString& filter = {});
    // The save dialog's file types, in its order (ExportFormats::Filters).
    static QStringList ExportFilters();
    // Asks where to export and in which of ExportFilters() (set into filter); "" when cancelled.
    // Replaceable, so that a test can answer for the user.
    std::function<QString(QString& filter)> ChooseExportFile;

    // Which applications the lists show (View › Filter Applications…); a change is remembered and
    // searches again. The status bar says how many strings found the filter hides.
    void SetAppFilter(const AppFilter& filter);
    const AppFilter& ApplicationFilter() const { return mAppFilter; }
    // Asks the user for the filter (AppFilterDialog); false when cancelled. Replaceable, so that
    // a test can answer for the user.
    std::function<bool(AppFilter& filter)> ChooseAppFilter;
    // Remembers the widths of the found strings' columns as they are now, as shares of the list's
    // width (done when the user drags a column's edge).
    void KeepColumnWidths();

    // The target languages whose translations show beside the values (View › Show Translations
    // in Results), at most three, as chosen; remembered. Empty while the columns are off.
    std::vector<std::string> ResultLanguages() const;
    // Chooses them (the first three of codes) and shows the columns; empty codes hide them.
    void SetResultLanguages(const std::vector<std::string>& codes);

    // The selected string in every target language (View › All Languages), computed on the
    // worker and shown in AllLanguages(); a status message when no string is selected.
    void ShowAllLanguages();
    AllLanguagesView* AllLanguages() const { return mAllLangs; }

    // The searches run (Edit › Back, Forward, Clear History), remembered across launches. A search
    // is recorded once it is settled: its results are shown and it was asked for with Return, a
    // row of them is selected, or its term stayed a second.
    const SearchHistory& History() const { return mHistory; }
    void HistoryBack();
    void HistoryForward();
    void ClearHistory();
    // The search field's suggestions: the terms of the searches recorded, newest first.
    QStringList CompletionTerms() const { return mHistoryTerms->stringList(); }

    // The registry, for tests, after WaitForWork.
    TranslatedApps& Registry() { return mWorker->Registry(); }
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
    // The wordings most like the selected string's, with their scores and translations.
    TransListbox* similarList;
    QLabel* Label1;
    QTimer* refreshTimer;
    NoticeBar* notices;
    // Writes the settings as they change; its problems become a notice.
    PreferencesSaver* mPrefsSaver = nullptr;
    SourcesWindow* mSourcesWin = nullptr;
    QSplitter* splitter;
    // The status bar's counts: "81 strings in 12 applications · de".
    QLabel* counts;
    // Beside the progress bar while an import or the reading of languages runs.
    QPushButton* cancelBut;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    // What a search hands back.
    struct SearchOutcome {
        FoundStrings Rows;
        // The snapshot the rows were answered from.
        std::shared_ptr<const CatalogueSnapshot> Catalogue;
        bool SeveralLanguages = false;
        qsizetype Applications = 0;
        // The catalogues the registry held when the search ran.
        std::int64_t Catalogues = 0;
        // The rows found that the application filter took out.
        qsizetype Hidden = 0;
        QString Error;
        // The rows are the similar wordings of a sentence, with a score each.
        bool Similar = false;
        std::vector<QString> Scores;
        // The row selected when the search was asked for (its identity), and where the rows hold
        // it (-1: nowhere).
        std::vector<std::string> Selected;
        int SelectedAt = -1;
    };
    // The steps of building the window.
    void buildMenus();
    void buildSearchRow();
    void buildLists();
    void layOut();
    void connectWidgets();

    // Shuts the worker down, after asking its long jobs to stop.
    void stopWorker();
    static CatalogueState stateOf(const TranslatedApps& apps);
    // The kRowIdentity elements of the found row selected; empty when none is.
    std::vector<std::string> selectedIdentity() const;
    // The one place that runs a search (on the worker).
    static FoundStrings runSearch(const CatalogueSnapshot& catalogue, const std::string& lang,
                                  const std::string& text, const SearchOptions& options,
                                  const std::atomic<bool>* stop);
    // The translations of a found row (on the worker): those of every entry of its wording when
    // byWording, else, or where the translation memory does not index the row, those of its key
    // (similarKeys: of every key holding it); the applications filter hides left out.
    static std::vector<Tuple> translationRows(TranslatedApps& apps, const Tuple& row,
                                              const std::string& code, bool byWording,
                                              bool similarKeys, const AppFilter& filter);
    // The strings of the wordings most like text (the search mode Similar), best first, of the
    // applications filter shows, and their scores as shown, one a row (on the worker).
    static FoundStrings similarRows(const std::shared_ptr<const CatalogueSnapshot>& catalogue,
                                    const std::string& code, const std::string& text,
                                    const AppFilter& filter, std::vector<QString>& scores);
    // Whether the translations shown come from several keys (one wording's, or similar keys).
    bool translationKeysShown() const;
    // On the worker, at the end of an import or language job: prepares the search (when prepare
    // is given), takes the registry's state and hands out to done on the window's thread.
    void finishJob(TranslatedApps& apps, const PrepareStep& prepare, const std::string& code,
                   const SearchOptions& options, ImportOutcome out,
                   void (Window1::*done)(ImportOutcome));
    void showPrepareError(const std::string& error, const QString& key);
    void showNotice(const ImportNotice& notice, const QString& key);
    void showReport(const ImportReport& report, const QString& key);
    void importDone(ImportOutcome outcome);
    void languagesDone(ImportOutcome outcome);
    void showSearchResults(SearchOutcome outcome, const QString& term,
                           const SearchOptions& options);
    // From a job on the worker: shows progress on the window's thread, at most every few
    // milliseconds (always when force).
    void postProgress(const QString& text, int index, int count, bool force = false);
    // The import and language jobs under way; the progress and Cancel show while there are some.
    void beginLongJob();
    void endLongJob();
    void searchModes_Change();
    void fileExport_Action();
    // Placeholders, counts and the hint, from what is imported and shown now.
    void updateStates();
    void editFind_Action();
    void editCopyAll_Action();
    void viewOption_Action();
    void findList_Change();
    void langBut_Action();
    void importFolderChosen();
    // Imports a source chosen now and keeps it in the working set for the next launches.
    void importAndRemember(const std::string& path);
    // Takes the catalogues of a source removed or turned off out of the registry.
    void dropCatalogues(const std::vector<std::string>& names);
    void showProgress(const QString& text, int index, int count);
    bool tolerantImport() const;
    void fileSkipUnreadable_Action(bool checked);
    // Turns on tolerant reading and imports path again.
    void importAgainTolerantly(const std::string& path);
    // Imports the system's translation folders that exist (LinuxSources::SystemFolders).
    void fileImportComputer_Action();
    // The languages the window shows: the targets and the search language (null: every one).
    std::shared_ptr<Dictionary> languagesShown() const;
    // The window's size and place, the found strings' columns (widths, order, sort) and the
    // export folder, from the preferences and into them.
    void restoreWindowState();
    void saveGeometrySoon();
    void saveGeometryNow();
    void saveColumns();
    // The found strings' column widths remembered (the first launch's when none are).
    void restoreColumnWidths();
    void viewFilterApps_Action();
    // Tools › Consistency… and Untranslated…: opens the report's dialog, or brings it forward.
    void openReport(bool consistency);
    // Makes the open reports again, over the catalogue as an import or a change of languages
    // left it.
    void refreshReportDialogs();
    // The found strings' context menu: hide the row's application, or show it alone.
    void findListMenu(const QPoint& at);
    // The translations beside the values: the columns for the languages chosen, and their texts
    // looked up on the worker, the rows in view first, a chunk at a time.
    void applyResultLanguages();
    void fillTargets();
    void fillTargetChunk(std::shared_ptr<const FoundStrings> found,
                         std::shared_ptr<const CatalogueSnapshot> catalogue,
                         std::shared_ptr<const std::vector<int>> rows, std::size_t from,
                         std::size_t size, std::shared_ptr<const std::atomic<bool>> superseded,
                         std::vector<std::string> langs);
    void fillResultLanguagesMenu();
    // The target codes chosen in the preferences, normalised, each once (empty for every one).
    std::vector<std::string> targetCodes() const;
    // The search shown as a history entry, recorded now; typed: settled by a pause in typing
    // alone (SearchHistory::Record).
    void recordSearch(bool typed = false);
    void restoreSearch(const SearchHistory::Entry& entry);
    void historyChanged();

    QPointer<QDialog> mConsistencyDialog;
    QPointer<QDialog> mUntranslatedDialog;
    MenuBar1* mMenu = nullptr;
    SearchRow* mSearchRow = nullptr;
    ResultLists* mLists = nullptr;
    std::unique_ptr<CatalogueWorker> mWorker;
    CatalogueState mState;
    std::string mSearchCode;
    ProgressStatus* mStatus = nullptr;
    ResultsExporter* mExporter = nullptr;
    bool mLastImportOk = true;
    // The last search and the last lookup asked for.
    LatestRequest mSearch;
    LatestRequest mLookup;
    // Paces the progress the worker posts (read on its thread only).
    ProgressPacer mProgressPacer;
    // The number of the last import or language job queued, and of the last one Cancel stopped.
    int mLongJobTicket = 0;
    std::shared_ptr<std::atomic<int>> mStoppedThrough = std::make_shared<std::atomic<int>>(0);
    // What the applications column of the results holds, for the counts.
    qsizetype mFoundApplications = 0;
    // The found string whose translations are shown, for the View options to show again.
    std::optional<Tuple> mShownRow;
    // The file type chosen at the last export, offered again at the next.
    QString mExportFilter;
    // Set while the launch imports run, before the languages are read.
    bool mOpening = false;
    AppFilter mAppFilter;
    // The rows of the last search the filter hides.
    qsizetype mHiddenByFilter = 0;
    // Writes the window's size and place a moment after the last move or resize.
    QTimer* mGeometryTimer = nullptr;
    // Takes the column widths a moment after the user last dragged a column's edge.
    QTimer* mColumnsTimer = nullptr;
    // Set once the window state is restored: changes before are the window's own layout.
    bool mStateRestored = false;
    // The languages of the translation columns, as chosen (shown while the View item is on).
    std::vector<std::string> mResultLangs;
    bool mTargetsShown = false;
    LatestRequest mFill;
    AllLanguagesView* mAllLangs = nullptr;
    SearchHistory mHistory;
    QStringListModel* mHistoryTerms = nullptr;
    // Records the search shown once its term stayed a moment.
    QTimer* mHistoryTimer = nullptr;
    // Return was pressed: the next results shown are recorded at once.
    bool mRecordWhenShown = false;
    // The term whose results are shown, and how it was searched.
    std::optional<SearchHistory::Entry> mShownSearch;
};

}  // namespace verbarium::frontend

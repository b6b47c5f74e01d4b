/*
 * Runs the main window: it imports sources of translated strings, searches them and shows the
 * translations of the string selected. The registry of catalogues lives with a CatalogueWorker;
 * methods here copy the window state they need into a job, and the job sends its result back
 * through Deliver to code that touches the widgets. Searches, lookups and fills of the language
 * columns take a flag from mSearch, mLookup or mFill, and a result whose flag is set by then is
 * dropped. Imports and language readings carry rising ticket numbers instead, which CancelImport
 * compares with one shared mark. Open has to run before anything can be searched, since it
 * restores the preferences and makes the worker; stopWorker ends the thread before the window
 * goes.
 */
#include "frontend/Window1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCompleter>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include "catalogue/imports/CatalogueSnapshot.h"
#include "catalogue/imports/LinuxSources.h"
#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/search/FuzzyScore.h"
#include "catalogue/search/SearchRanking.h"
#include "catalogue/search/TermMatcher.h"
#include "catalogue/store/CatalogueCache.h"
#include "catalogue/views/GlossaryExport.h"
#include "catalogue/views/LanguageCounts.h"
#include "catalogue/views/LanguageSettings.h"
#include "catalogue/views/TranslationMemory.h"
#include "catalogue/views/TranslationVariants.h"
#include "catalogue/views/WorkingSet.h"
#include "frontend/AllLanguagesView.h"
#include "frontend/App.h"
#include "frontend/AppFilterDialog.h"
#include "frontend/ConsistencyDialog.h"
#include "frontend/ExportFormats.h"
#include "frontend/FileTypes.h"
#include "frontend/ImportReport.h"
#include "frontend/LangWin.h"
#include "frontend/LanguageNames.h"
#include "frontend/MatchHighlight.h"
#include "frontend/ResultsExporter.h"
#include "frontend/SourcesWindow.h"
#include "frontend/StatusTexts.h"
#include "frontend/UntranslatedDialog.h"
#include "frontend/WindowPreferences.h"
#include "persistence/CFPreferences.h"
#include "persistence/SmartPreferences.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/Debugging.h"
#include "support/Helpers.h"

namespace verbarium::frontend {

namespace LS = LanguageSettings;

namespace {

// Preferences of the window alone.
constexpr const char* kGroupIdentical = "Group identical translations";
// Wins over kSameKeyOnly when both are on: refreshTranslations then looks up by key, similar keys
// included, and not by wording.
constexpr const char* kIncludeSimilar = "Include similar keys";
constexpr const char* kSameKeyOnly = "Same key only";
// Off by default, which lets the search job rank its rows; on, they keep the order the search
// found them in.
constexpr const char* kOrderFound = "Results in order found";
// The translations beside the found strings' values: shown or not, and in which languages.
constexpr const char* kShowTranslations = "Show translations in results";
// Normalised codes without repeats, at most ResultsModel::kTargets of them; Open and
// SetResultLanguages both hold the list to that.
constexpr const char* kResultLanguages = "Languages in results";
// Whether imports keep what they read in the user's cache folder and take it from there next time.
constexpr const char* kCatalogueCache = "Catalogue cache";
// The window's state: its place and size ([x, y, width, height], the inside of its frame), the
// found strings' column widths (as TransListbox::SetColumnWidths reads them), their order (the
// columns' numbers, left to right) and sort ([column, 0 ascending or 1 descending]; column -1
// none), the export folder.
constexpr const char* kWindowGeometry = "Window geometry";
constexpr const char* kResultColumnWidths = "Results column widths";
constexpr const char* kResultColumnOrder = "Results column order";
constexpr const char* kResultSort = "Results sort";
constexpr const char* kExportFolder = "Export folder";
// The found strings' column widths at first launch.
const QString kDefaultFindWidths = QStringLiteral("46,18%,18%,24%");

// The elements that tell a found string from the others (language, context, key, application,
// file), to find it again among the rows of the next search.
constexpr int kRowIdentity[] = {0, 1, 2, 4, 5};

}  // namespace

// The steps build on each other: buildLists needs mMenu from buildMenus, layOut places the search
// row and the lists and makes notices, and the exporter takes notices and mStatus. No worker
// exists yet; Open makes it, and until then a search ends with empty lists and an import does
// nothing.
Window1::Window1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Verbarium"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    // The same limit restoreWindowState clamps a stored size to.
    setMaximumSize(32000, 32000);
    // The search modes chosen may compare a form of the strings of their own (case counts, a
    // regular expression): it is prepared too.
    Prepare = [](TranslatedApps& apps, const std::string& lang, const SearchOptions& options) {
        apps.PrepareSearch(lang, options);
    };
    buildMenus();
    buildSearchRow();
    buildLists();
    layOut();
    mStatus = new ProgressStatus(this);
    counts = mStatus->Counts;
    cancelBut = mStatus->CancelBut;
    mExporter = new ResultsExporter(mStatus, notices, statusBar(), this);
    // ShowProgress changes the widgets directly and so belongs to the window's thread.
    // PostProgress is its counterpart for jobs: it goes through the pacer and the worker's
    // Deliver.
    mExporter->ShowProgress = [this](const QString& text, int index, int count) {
        showProgress(text, index, count);
    };
    mExporter->PostProgress = [this](const QString& text, int index, int count, bool force) {
        postProgress(text, index, count, force);
    };
    connectWidgets();
    mSourcesWin = new SourcesWindow(this);
    mSourcesWin->ImportSource = [this](const std::string& path) {
        Import(FileItem::FromPath(path));
    };
    // The names are those of the catalogues to give up: Import removes them in the same job, just
    // before it reads the source again.
    mSourcesWin->ReadSourceAgain = [this](const std::string& path,
                                          const std::vector<std::string>& catalogues) {
        Import(FileItem::FromPath(path), catalogues);
    };
    mSourcesWin->DropCatalogues = [this](const std::vector<std::string>& names) {
        dropCatalogues(names);
    };
    mSourcesWin->AddSource = [this] { importFolderChosen(); };
    mSourcesWin->SaveFailed = [this](const QString& why) {
        notices->AddNotice(tr("Your settings could not be saved: %1").arg(why), {}, {}, {},
                           QStringLiteral("preferences"));
    };

    setAcceptDrops(true);
    mLists->SetTranslationColumns(true, false);
    // Small enough for half a laptop screen, large enough that both lists keep a few rows.
    setMinimumSize(360, 300);
    // Content of 605 x 522 below the menu bar.
    resize(605, 522 + menuBar()->sizeHint().height());
    // Started anew by each move or resize once the state is restored, so a drag across the screen
    // stores the geometry once, 400 ms after its last step.
    mGeometryTimer = new QTimer(this);
    mGeometryTimer->setSingleShot(true);
    mGeometryTimer->setInterval(400);
    connect(mGeometryTimer, &QTimer::timeout, this, [this] { saveGeometryNow(); });
    updateStates();
    keyEdit->setFocus();
}

// Uses the application's menu bar when there is an App, otherwise one of the window's own. mMenu
// must be set before buildLists and connectWidgets, which both use it.
void Window1::buildMenus() {
    MenuBar1* menu = App::Instance() != nullptr ? App::Instance()->Menu() : new MenuBar1(this);
    mMenu = menu;
    setMenuBar(menu);
    connect(menu->FileImport, &QAction::triggered, this, [this] { importFolderChosen(); });
    connect(menu->FileImportComputer, &QAction::triggered, this,
            [this] { fileImportComputer_Action(); });
    connect(menu->FileExport, &QAction::triggered, this, [this] { fileExport_Action(); });
    connect(menu->FileSources, &QAction::triggered, this, [this] {
        mSourcesWin->show();
        mSourcesWin->raise();
        mSourcesWin->Refresh();
    });
    connect(menu->FileSkipUnreadable, &QAction::triggered, this,
            [this](bool checked) { fileSkipUnreadable_Action(checked); });
    connect(menu->EditFind, &QAction::triggered, this, [this] { editFind_Action(); });
    connect(menu->EditCopyAll, &QAction::triggered, this, [this] { editCopyAll_Action(); });
    connect(menu->ViewGroupIdentical, &QAction::triggered, this, [this] { viewOption_Action(); });
    connect(menu->ViewIncludeSimilar, &QAction::triggered, this, [this] { viewOption_Action(); });
    connect(menu->ViewSameKeyOnly, &QAction::triggered, this, [this] { viewOption_Action(); });
    connect(menu->ViewOrderFound, &QAction::triggered, this, [this](bool checked) {
        App::Prefs().SetValue(kOrderFound, checked);
        // The order chosen shows at once, whatever heading sorted the list before.
        findList->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        // Ranking is part of the search job, so a change of order takes a new search and not just
        // another sort.
        refreshFindResults();
    });
    connect(menu->ViewFilterApps, &QAction::triggered, this, [this] { viewFilterApps_Action(); });
    connect(menu->ToolsConsistency, &QAction::triggered, this, [this] { openReport(true); });
    connect(menu->ToolsUntranslated, &QAction::triggered, this, [this] { openReport(false); });
    connect(menu->ViewShowTranslations, &QAction::triggered, this, [this](bool checked) {
        App::Prefs().SetValue(kShowTranslations, checked);
        applyResultLanguages();
    });
    // Filled anew at each opening, because the target languages, the languages imported and the
    // choice itself may have changed since.
    connect(menu->ViewResultLanguages, &QMenu::aboutToShow, this,
            [this] { fillResultLanguagesMenu(); });
    connect(menu->ViewAllLanguages, &QAction::triggered, this, [this] { ShowAllLanguages(); });
    connect(menu->EditHistoryBack, &QAction::triggered, this, [this] { HistoryBack(); });
    connect(menu->EditHistoryForward, &QAction::triggered, this, [this] { HistoryForward(); });
    connect(menu->EditClearHistory, &QAction::triggered, this, [this] { ClearHistory(); });
}

// The members set here point at widgets of mSearchRow, which the rest of the window then uses
// directly; none of them is the window's own to delete.
void Window1::buildSearchRow() {
    mSearchRow = new SearchRow(this);
    keyEdit = mSearchRow->KeyEdit;
    modes = mSearchRow->Modes;
    searchError = mSearchRow->Error;
    langBut = mSearchRow->LangBut;
    refreshTimer = mSearchRow->RefreshTimer;
}

// As with the search row, the list members are pointers into mLists. The menu must exist by now
// for the notes toggle to be bound.
void Window1::buildLists() {
    mLists = new ResultLists(this);
    findList = mLists->FindList;
    transList = mLists->TransList;
    similarList = mLists->SimilarList;
    splitter = mLists->Splitter;
    Label1 = mLists->Hint;
    mLists->BindNotesToggle(mMenu->ViewShowNotes);
}

// The notices above everything; the search row, its error, the lists and the hint below.
void Window1::layOut() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Added to the outer column, which has no margins, so a notice reaches from edge to edge while
    // the content below is inset.
    notices = new NoticeBar(central);
    column->addWidget(notices);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(12, 10, 12, 4);
    content->setSpacing(8);
    mSearchRow->AddTo(content);
    content->addWidget(splitter, 1);
    content->addWidget(Label1);
    column->addLayout(content, 1);
    setCentralWidget(central);
    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(keyEdit, findList);
    setTabOrder(findList, transList);
    setTabOrder(transList, similarList);
    // The mode buttons come after the lists: Tab from the field goes straight to the results.
    setTabOrder(similarList, modes->CaseButton);
    setTabOrder(modes->CaseButton, modes->WordButton);
    setTabOrder(modes->WordButton, modes->RegexButton);
    setTabOrder(modes->RegexButton, modes->MoreButton);
    setTabOrder(modes->MoreButton, langBut);
}

// Makes the timers and ties the widgets to the methods below. The handlers look at mWorker when
// they run and not now, so they also hold for a worker Open makes later.
void Window1::connectWidgets() {
    connect(mSearchRow, &SearchRow::SearchNow, this, [this] { refreshFindResults(); });
    // Return means the term as it is: its results go into the history as soon as they show.
    connect(mSearchRow, &SearchRow::Submitted, this, [this] { mRecordWhenShown = true; });
    // textEdited comes from the user's typing and not from setText, so restoreSearch can fill the
    // field without leaving its place in the history.
    connect(keyEdit, &QLineEdit::textEdited, this, [this] {
        mRecordWhenShown = false;
        mHistoryTimer->stop();
        mHistory.Leave();
        updateStates();
    });
    // A search that stays on show for a second is recorded as a typed one. Typing on stops the
    // timer first, which keeps half-written terms out of the history.
    mHistoryTimer = new QTimer(this);
    mHistoryTimer->setSingleShot(true);
    mHistoryTimer->setInterval(1000);
    connect(mHistoryTimer, &QTimer::timeout, this, [this] { recordSearch(true); });
    mHistoryTerms = new QStringListModel(this);
    auto* completer = new QCompleter(mHistoryTerms, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->popup()->setAccessibleName(tr("Earlier searches"));
    keyEdit->setCompleter(completer);
    // A completion picked is a finished term, as with Return: its search starts at once and is
    // recorded as soon as its results show.
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [this] {
        mRecordWhenShown = true;
        refreshFindResults();
    });
    connect(mSearchRow, &SearchRow::CancelRequested, this, [this] { CancelImport(); });
    mSearchRow->JobsRunning = [this] { return mStatus->LongJobsRunning(); };
    // The first row is selected only when no row is, so going back to the list keeps the user's
    // place.
    mSearchRow->MoveToResults = [this] {
        findList->setFocus(Qt::TabFocusReason);
        if (!findList->selectionModel()->hasSelection())
            findList->SelectShownRow(0);
    };
    connect(findList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { findList_Change(); });
    connect(langBut, &QPushButton::clicked, this, [this] { langBut_Action(); });
    connect(modes, &SearchModeButtons::Changed, this, [this] { searchModes_Change(); });
    connect(mStatus, &ProgressStatus::CancelRequested, this, [this] { CancelImport(); });
    // Starts in the folder of the last export, or in the home folder when none is stored or it is
    // no longer there. An empty path back means the user gave up.
    ChooseExportFile = [this](QString& filter) {
        const QString folder = QString::fromStdString(
            App::Prefs().Value(kExportFolder, Value(std::string())).StringValue());
        return ResultsExporter::AskForFile(
            this, filter,
            !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath());
    };
    // Edits the filter in place; true tells viewFilterApps_Action to put it into effect.
    ChooseAppFilter = [this](AppFilter& filter) { return AppFilterDialog::Edit(this, filter); };
    // The columns of the found strings can be dragged into another order; their order, sort and
    // the widths the user gives them are remembered.
    QHeaderView* header = findList->horizontalHeader();
    header->setSectionsMovable(true);
    // saveColumns does nothing before mStateRestored is set, so the moves and the sort that
    // restoreWindowState makes are not written back while it is half done.
    connect(header, &QHeaderView::sectionMoved, this, [this] { saveColumns(); });
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this] { saveColumns(); });
    // Each step of a drag starts the timer anew; the widths are stored once the edge has rested
    // for 300 ms.
    mColumnsTimer = new QTimer(this);
    mColumnsTimer->setSingleShot(true);
    mColumnsTimer->setInterval(300);
    connect(mColumnsTimer, &QTimer::timeout, this, [this] { KeepColumnWidths(); });
    connect(header, &QHeaderView::sectionResized, this, [this, header] {
        // Only a drag of a column's edge: the list sets widths of its own as it is resized.
        if (mStateRestored && (QApplication::mouseButtons() & Qt::LeftButton) &&
            header->underMouse())
            mColumnsTimer->start();
    });
    // A double click on an edge fits the column without a drag, so the check above would miss it
    // and the timer is started from here.
    connect(header, &QHeaderView::sectionHandleDoubleClicked, mColumnsTimer,
            qOverload<>(&QTimer::start));
    findList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(findList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { findListMenu(at); });
    mMenu->SetHandler(findList, QStringLiteral("EditCopy"),
                      [this] { return findList->EditCopy_Action(); });
    mMenu->SetHandler(transList, QStringLiteral("EditCopy"),
                      [this] { return transList->EditCopy_Action(); });
    mMenu->SetHandler(similarList, QStringLiteral("EditCopy"),
                      [this] { return similarList->EditCopy_Action(); });
    // Rows replaced are let go on the worker: the last reference to a large search's results
    // and to the snapshot they came from takes milliseconds to free.
    for (TransListbox* list : {findList, transList, similarList}) {
        // Without a worker, held is freed here on return, which is what happens once stopWorker
        // has run.
        list->Model()->LetGo = [this](std::shared_ptr<void> held) {
            if (mWorker)
                mWorker->LetGo(std::move(held));
        };
    }
}

// The worker ends first: no job may outlive the window it reports to.
Window1::~Window1() {
    stopWorker();
}

// Cancelling first lets a long import end at its next check, so ShutDown need not wait for all of
// it. The exporter gives up its pointer before the worker is deleted. Open uses this too, to put a
// new worker in place of an old one; with no worker it does nothing.
void Window1::stopWorker() {
    if (mWorker) {
        CancelImport();
        // Jobs read mWorker: the thread ends before the pointer changes.
        mWorker->ShutDown();
        mExporter->SetWorker(nullptr);
        mWorker.reset();
    }
}

// Blocks the window's thread until no job runs and no result is on its way. One pass may not be
// enough: a search's result can select a row, which posts a lookup, and the next pass waits for
// that one.
void Window1::WaitForWork() {
    if (!mWorker)
        return;
    for (;;) {
        mWorker->WaitUntilIdle();
        // The jobs posted their results before they ended; showing them may queue more.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // A job posted meanwhile may have ended already, its results still on their way.
        if (!mWorker->Busy() && !mWorker->Delivering())
            return;
    }
}

// Called inside jobs, where the registry may be read. The window keeps the counts it returns in
// mState and need not reach into the registry for them.
CatalogueState Window1::stateOf(const TranslatedApps& apps) {
    return {apps.Count(), CountStringsPerLanguage(apps)};
}

// Turns the preferences into menu checks, modes, languages and layout, then starts a worker and
// queues the sources. The checks come before applyResultLanguages, which reads them. A second call
// is provided for: the saver is made once, and the old worker is stopped before the new one is
// made.
void Window1::Open() {
    SmartPreferences& prefs = App::Prefs();
    // The window accepts folders (bundles included), the kind of item named by this file type.
    setProperty("acceptedDropType", FileTypes1::SpecialFolder().ToText());
    WindowPreferences::CompleteDefaults(prefs);

    mMenu->FileSkipUnreadable->setChecked(tolerantImport());
    modes->SetOptions(StoredSearchOptions());
    modes->SetSimilarSearch(StoredSimilarSearch());
    mMenu->ViewGroupIdentical->setChecked(App::Flag(kGroupIdentical, true));
    mMenu->ViewIncludeSimilar->setChecked(App::Flag(kIncludeSimilar, false));
    mMenu->ViewSameKeyOnly->setChecked(App::Flag(kSameKeyOnly, false));
    mMenu->ViewOrderFound->setChecked(App::Flag(kOrderFound, false));
    mMenu->ViewShowTranslations->setChecked(App::Flag(kShowTranslations, false));
    mResultLangs.clear();
    for (const std::string& code : Helpers::StringValues(prefs.ValueAsArray(kResultLanguages))) {
        const std::string normal = LanguageCodes::Normalise(code);
        if (!normal.empty() && mResultLangs.size() < ResultsModel::kTargets &&
            std::find(mResultLangs.begin(), mResultLangs.end(), normal) == mResultLangs.end())
            mResultLangs.push_back(normal);
    }
    mHistory.Load(prefs);
    mHistoryTerms->setStringList(mHistory.Terms());
    mLists->SetTranslationColumns(mMenu->ViewGroupIdentical->isChecked(), translationKeysShown());
    mLists->RestoreSizes(isVisible());
    mAppFilter = WindowPreferences::ApplicationFilter(prefs);
    restoreWindowState();
    // Needed before the default languages are picked below, because the search language is left
    // out of them.
    mSearchCode = WindowPreferences::SearchCode(prefs);
    if (mResultLangs.empty()) {
        // At first the first two target languages, the search language aside.
        for (const std::string& code : targetCodes()) {
            if (code != mSearchCode && mResultLangs.size() < 2)
                mResultLangs.push_back(code);
        }
    }
    applyResultLanguages();
    if (mPrefsSaver == nullptr) {
        mPrefsSaver = new PreferencesSaver(this);
        // One key for all notices about saving, so that Recovered takes down what Problem put up,
        // and the one from SaveFailed in the constructor with them.
        const QString key = QStringLiteral("preferences");
        connect(mPrefsSaver, &PreferencesSaver::Problem, this,
                [this, key](const QString& text) { notices->AddNotice(text, {}, {}, {}, key); });
        connect(mPrefsSaver, &PreferencesSaver::Recovered, this,
                [this, key] { notices->RemoveNotices(key); });
        mPrefsSaver->Start();
    }

    // Set up completely on this thread before the worker takes it over; from then on it is reached
    // through jobs.
    auto registry = std::make_unique<TranslatedApps>();
    registry->BaseLang = prefs.Value(LS::kBaseCode, LS::kDefaultBaseCode).StringValue();
    // Translation folders are read only for the languages shown; the rest when they are chosen.
    registry->LoadOnly = languagesShown();
    if (App::Flag(kCatalogueCache, true))
        registry->CacheFolder = CatalogueCache::DefaultFolder();
    stopWorker();
    mWorker = std::make_unique<CatalogueWorker>(std::move(registry));
    mExporter->SetWorker(mWorker.get());
    // The new registry is still empty, so the counts of the old one must go.
    mState = {};
    mSearchCode = WindowPreferences::SearchCode(prefs);

    // The languages are applied after the launch imports; the search is prepared once, then.
    mOpening = true;
    // The working set: the sources turned off stay listed in the Sources window, unread.
    for (const WorkingSet::Source& source : WorkingSet::List()) {
        auto item = Helpers::GetFolderItemFromPOSIXPath(source.Path);
        // A source that is turned on but not there now is passed over and stays in the working
        // set, to be tried at the next launch.
        if (source.On && item && item->Exists())
            Import(item);
    }
    // Import looks at mOpening while it posts, so the jobs queued above leave out the preparing.
    // The job updateTranslations posts after them prepares the search once for them all.
    mOpening = false;
    updateTranslations();
}

// Callers set force for the first bundle of an import (index 1) and for one-step texts such as
// preparing the search; the bundles after the first are left to the pacer.
void Window1::postProgress(const QString& text, int index, int count, bool force) {
    // On the worker's thread: a folder of many small bundles would otherwise flood the window.
    if (!mProgressPacer.Due(force))
        return;
    mWorker->Deliver([this, text, index, count] { showProgress(text, index, count); });
}

// Wants one endLongJob in return: importDone and languagesDone give it. A job that ended without
// reaching one of them would leave the window in its importing state.
void Window1::beginLongJob() {
    if (mStatus->BeginLongJob())
        updateStates();
}

void Window1::endLongJob() {
    mStatus->EndLongJob();
}

// One number stops all long jobs posted so far. With tickets 5, 6 and 7 given out, the mark
// becomes 7: job 5, running, ends at its next check, and 6 and 7 find themselves stopped before
// they start. An import asked for afterwards gets ticket 8 and runs.
void Window1::CancelImport() {
    *mStoppedThrough = mLongJobTicket;
    mStatus->ShowStopping();
}

// Posts a job that reads item and returns at once. Search language, options and tolerance are
// copied now, so a change made while the job waits doesn't reach it. Without a worker or an item
// it returns before beginLongJob, which would otherwise have no end. replacing names the
// catalogues to remove first.
void Window1::Import(const std::shared_ptr<FileItem>& item,
                     const std::vector<std::string>& replacing) {
    if (!mWorker || !item)
        return;
    beginLongJob();
    const int ticket = ++mLongJobTicket;
    const bool opening = mOpening;
    const bool tolerant = tolerantImport();
    const std::string code = mSearchCode;
    const auto prepare = Prepare;
    CatalogueWorker* worker = mWorker.get();
    mSourcesWin->Reading(item->NativePath());
    mWorker->Post([this, worker, item, replacing, ticket, opening, tolerant, code, prepare,
                   options = modes->Options(), stopped = mStoppedThrough](TranslatedApps& apps) {
        ImportOutcome out;
        out.Key = QString::fromStdString(item->NativePath());
        out.Name = QString::fromStdString(item->Name());
        out.BundlePath = item->NativePath();
        // Keeps out on the bundle being read, so that if AddDir throws, the outcome names that
        // bundle and not just the source as a whole.
        apps.Progress = [&](const FileItem& bundle, int index, int count) {
            out.BundlePath = bundle.NativePath();
            out.Name = QString::fromStdString(bundle.Name());
            postProgress(tr("Importing \u201C%1\u201D\u2026").arg(out.Name), index, count,
                         index == 1);
        };
        // Between two bundles the registry is whole: searches typed meanwhile answer from it.
        apps.Stopping = [&] {
            worker->RunWaitingReaders();
            return *stopped >= ticket;
        };
        apps.Tolerant = tolerant;
        // A job cancelled while still queued skips the removal and the reading, yet goes on to
        // finishJob, so that importDone closes the long job begun for it.
        const bool skipped = *stopped >= ticket;
        const auto strings = [&apps] {
            long long total = 0;
            for (const LanguageCount& lang : CountStringsPerLanguage(apps))
                total += lang.Strings;
            return total;
        };
        // Read again: what the source brought before makes way for what it holds now (a catalogue
        // stays under its name when one of that name is filed already).
        if (!skipped && !replacing.empty())
            apps.Remove(replacing);
        // Counted after the removal, so a source read again reports everything it holds. With
        // 12,000 strings, 3,000 of them removed and 3,400 read, before is 9,000, the total
        // afterwards 12,400, and the difference 3,400.
        const long long before = skipped ? 0 : strings();
        try {
            if (!skipped)
                apps.AddDir(item);
        } catch (...) {
            // Kept so that it can cross to the window's thread, where importDone throws it again
            // to get at its message.
            out.Error = std::current_exception();
        }
        if (!skipped) {
            out.Filed = apps.LastFiled();
            out.Strings = strings() - before;
        }
        out.Stopped = skipped || apps.LastStopped();
        if (!skipped) {
            out.Failures = apps.LastFailures();
            out.Skipped = apps.LastSkipped();
        }
        // Both callbacks refer to locals of this job. Left in place, they would be called by a
        // later job when those locals are gone.
        apps.Progress = nullptr;
        apps.Stopping = nullptr;
        // Whatever was imported, the first search should not have to fold it while the user
        // types; an import that never started changed nothing.
        finishJob(apps, !opening && !skipped ? prepare : nullptr, code, options, std::move(out),
                  &Window1::importDone);
    });
}

// The common end of import and language jobs, still on the worker's thread: prepare if asked to,
// count, deliver to done. An empty prepare skips the first step. An exception from preparing goes
// into PrepareError, so what was read is still reported and the long job still ends.
void Window1::finishJob(TranslatedApps& apps, const PrepareStep& prepare, const std::string& code,
                        const SearchOptions& options, ImportOutcome out,
                        void (Window1::*done)(ImportOutcome)) {
    if (prepare) {
        postProgress(tr("Preparing the search\u2026"), 1, 1, true);
        try {
            prepare(apps, code, options);
        } catch (const std::exception& e) {
            out.PrepareError = e.what();
        }
    }
    out.State = stateOf(apps);
    mWorker->Deliver(
        [this, done, out = std::move(out)]() mutable { (this->*done)(std::move(out)); });
}

// ImportReport decides whether the error is worth a notice; when it returns none, nothing is
// shown.
void Window1::showPrepareError(const std::string& error, const QString& key) {
    if (auto notice = ImportReport::PrepareError(error))
        showNotice(*notice, key);
}

void Window1::showNotice(const ImportNotice& notice, const QString& key) {
    QList<NoticeDetail> details;
    for (const ImportNotice::Line& line : notice.Details)
        details << NoticeDetail{line.Bundle, line.File, line.Position, line.Reason};
    std::function<void()> action;
    // The action gets its own copy of the path, because the notice passed in may be gone when the
    // user clicks.
    if (!notice.ActionText.isEmpty())
        action = [this, path = notice.ImportAgain] { importAgainTolerantly(path); };
    notices->AddNotice(notice.Summary, details, notice.ActionText, action, key);
}

// The notices of an earlier job about the same item give way to this one's.
void Window1::showReport(const ImportReport& report, const QString& key) {
    notices->RemoveNotices(key);
    for (const ImportNotice& notice : report.Notices)
        showNotice(notice, key);
    if (!report.StatusMessage.isEmpty())
        statusBar()->showMessage(report.StatusMessage, 5000);
}

// Ends each import on the window's thread, whether it succeeded, failed or was stopped. The report
// is made first, while out is whole, since its State is moved away next. With the new counts in
// place, the search runs again, so strings just imported show up for the term in the field.
void Window1::importDone(ImportOutcome out) {
    const ImportReport report = ImportReport::OfImport(out);
    mState = std::move(out.State);
    mLastImportOk = report.Succeeded;
    QString state = tr("read");
    // A failure outranks a stop, and a stop outranks skipped files: the Sources window shows one
    // state for a source, the gravest.
    if (out.Error) {
        try {
            std::rethrow_exception(out.Error);
        } catch (const RuntimeException& e) {
            state = tr("failed \u2014 %1").arg(QString::fromStdString(e.Message()));
        } catch (const std::exception& e) {
            state = tr("failed \u2014 %1").arg(QString::fromUtf8(e.what()));
        }
    } else if (out.Stopped) {
        state = tr("stopped while reading");
    } else if (!out.Skipped.empty()) {
        state = out.Skipped.size() == 1
                    ? tr("read, 1 file skipped")
                    : tr("read, %1 files skipped")
                          .arg(QLocale().toString(static_cast<qlonglong>(out.Skipped.size())));
    }
    mSourcesWin->Imported(out.Key.toStdString(), out.Filed, out.Strings, state, out.Skipped);
    showReport(report, out.Key);
    endLongJob();
    if (!mOpening)
        refreshFindResults();
    updateStates();
    refreshReportDialogs();
}

// setChecked doesn't emit triggered, so the preference is stored by calling the handler. That has
// to come before Import, which reads the preference as it posts.
void Window1::importAgainTolerantly(const std::string& path) {
    mMenu->FileSkipUnreadable->setChecked(true);
    fileSkipUnreadable_Action(true);
    Import(FileItem::FromPath(path));
}

bool Window1::tolerantImport() const {
    return App::Flag(LS::kTolerantImport, false);
}

void Window1::fileSkipUnreadable_Action(bool checked) {
    App::Prefs().SetValue(LS::kTolerantImport, checked);
}

// A progress text may arrive after the user has cancelled. The last argument tells mStatus that
// the newest ticket is stopped already.
void Window1::showProgress(const QString& text, int index, int count) {
    mStatus->ShowProgress(ProgressPacer::Text(text, index, count), index, count,
                          *mStoppedThrough >= mLongJobTicket);
}

// Keeps at most one dialog of each kind: while one exists it is brought to the front. The QPointer
// becomes null by itself when its dialog is deleted, and the next call then makes a new one.
void Window1::openReport(bool consistency) {
    QPointer<QDialog>& open = consistency ? mConsistencyDialog : mUntranslatedDialog;
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The target languages to choose from, as chosen ("*": every language imported).
    ReportContext context;
    context.Worker = mWorker.get();
    context.SearchCode = mSearchCode;
    std::vector<std::string> codes = targetCodes();
    if (codes.empty()) {
        for (const LanguageCount& l : mState.Languages)
            codes.push_back(l.Code);
    }
    for (const std::string& code : codes) {
        // The search language is no target to look into. Both sides are normalised, as codes taken
        // from mState.Languages may be spelled another way.
        if (!Text::Equals(LanguageCodes::Normalise(code), LanguageCodes::Normalise(mSearchCode)))
            context.Languages << QString::fromStdString(code);
    }
    if (consistency)
        open = new ConsistencyDialog(this, context);
    else
        open = new UntranslatedDialog(this, context);
    open->show();
}

// Called after imports and language readings, whose new strings make an open report out of date.
// The cast gives null for a dialog that isn't there, and that one is passed over.
void Window1::refreshReportDialogs() {
    if (auto* d = qobject_cast<ConsistencyDialog*>(mConsistencyDialog.data()))
        d->Refresh();
    if (auto* d = qobject_cast<UntranslatedDialog*>(mUntranslatedDialog.data()))
        d->Refresh();
}

std::shared_ptr<Dictionary> Window1::languagesShown() const {
    return WindowPreferences::LanguagesShown(App::Prefs());
}

// Each folder is a source of its own in the working set and an import with its own ticket. One
// cancel still stops them all, since the mark is set to the latest ticket.
void Window1::fileImportComputer_Action() {
    for (const std::string& folder : LinuxSources::SystemFolders())
        importAndRemember(folder);
}

// A listed source that is turned on is read by Open, so it isn't read a second time here. One that
// is listed but turned off goes through, as does a path not listed yet. The path is normalised
// first, or another spelling of it would look new.
void Window1::ImportAtLaunch(const std::string& path) {
    const std::string normal = WorkingSet::Normalised(path);
    for (const WorkingSet::Source& source : WorkingSet::List()) {
        if (source.Path == normal && source.On)
            return;
    }
    importAndRemember(path);
}

void Window1::importAndRemember(const std::string& path) {
    // Written at once; a failure stays unsaved, and the saver's next try tells the user why.
    WorkingSet::Apply(WorkingSet::Change::Add, path);
    Import(FileItem::FromPath(WorkingSet::Normalised(path)));
}

// Not a long job: it takes no ticket, so CancelImport leaves it alone. mState is replaced before
// the search runs again, because the texts updateStates writes are built from it.
void Window1::dropCatalogues(const std::vector<std::string>& names) {
    if (!mWorker || names.empty())
        return;
    mWorker->Post([this, names](TranslatedApps& apps) {
        apps.Remove(names);
        CatalogueState state = stateOf(apps);
        mWorker->Deliver([this, state = std::move(state)]() mutable {
            mState = std::move(state);
            refreshFindResults();
            updateStates();
        });
    });
}

// Puts the language preferences into effect after Open, a change in the language dialog or a step
// through the history. The job is posted even when no language is left to read: the search still
// has to be prepared for the new code, and languagesDone has to fill the lists emptied here.
void Window1::updateTranslations() {
    if (!mWorker)
        return;
    SmartPreferences& prefs = App::Prefs();
    mSearchCode = WindowPreferences::SearchCode(prefs);
    auto only = WindowPreferences::Targets(prefs);
    auto shown = languagesShown();
    // The rows shown may point into tables that reading new languages extends: they go now, and
    // the search runs again when the languages are read.
    mShownRow.reset();
    // Without this, a lookup or fill still on the worker could put its texts into lists that no
    // longer hold its rows.
    mLookup.Drop();
    mFill.Drop();
    transList->Model()->Clear();
    similarList->Model()->Clear();
    findList->Model()->Clear();
    beginLongJob();
    const int ticket = ++mLongJobTicket;
    const std::string code = mSearchCode;
    const auto prepare = Prepare;
    mWorker->Post([this, only, shown, ticket, code, prepare, options = modes->Options(),
                   stopped = mStoppedThrough](TranslatedApps& apps) {
        apps.OnlyLangs = only;
        // Languages newly chosen are read now from the folders that keep them apart.
        apps.LoadOnly = shown;
        ImportOutcome out;
        if (apps.HasPendingLanguages() && *stopped < ticket) {
            postProgress(tr("Reading the languages chosen\u2026"), 1, 1, true);
            // No search runs meanwhile: reading a language adds strings to the base-language
            // tables of the catalogues, which results would refer to.
            apps.Stopping = [&] { return *stopped >= ticket; };
            try {
                apps.LoadLanguages(shown);
            } catch (...) {
                out.Error = std::current_exception();
            }
            apps.Stopping = nullptr;
            out.Skipped = apps.LastSkipped();
            out.Stopped = apps.LastStopped();
        }
        finishJob(apps, prepare, code, options, std::move(out), &Window1::languagesDone);
    });
}

// All language readings share one notice key, so the notices of the last one replace those of the
// one before. The search then runs again for the lists updateTranslations emptied.
void Window1::languagesDone(ImportOutcome out) {
    const ImportReport report = ImportReport::OfLanguages(out);
    mState = std::move(out.State);
    showReport(report, QStringLiteral("languages"));
    endLongJob();
    refreshFindResults();
    refreshReportDialogs();
}

// When stop is set part of the way, the rows come back marked Stopped(); they are incomplete, and
// refreshFindResults throws them away.
FoundStrings Window1::runSearch(const CatalogueSnapshot& catalogue, const std::string& lang,
                                const std::string& text, const SearchOptions& options,
                                const std::atomic<bool>* stop) {
    return catalogue.FindFound(lang, text, options, stop);
}

// The kRowIdentity elements of the selected row, or an empty list when none is selected. They are
// copied as strings, since they are compared with the rows of another search after these are gone.
std::vector<std::string> Window1::selectedIdentity() const {
    std::vector<std::string> identity;
    if (const int row = findList->SelectedRow(); row >= 0) {
        const FoundStrings& found = findList->Model()->Found();
        if (static_cast<std::size_t>(row) < found.Count()) {
            for (const int e : kRowIdentity)
                identity.emplace_back(found.Element(static_cast<std::size_t>(row), e));
        }
    }
    return identity;
}

namespace {

// Where results hold the row of identity (the kRowIdentity elements), or -1.
int rowOf(const FoundStrings& found, const std::vector<std::string>& identity) {
    // Answered first, because an empty identity would pass the comparison below at row 0 and
    // select it.
    if (identity.empty())
        return -1;
    // Of several rows with the same identity, the first one is taken.
    for (std::size_t i = 0; i < found.Count(); ++i) {
        std::size_t e = 0;
        while (e < identity.size() && found.Element(i, kRowIdentity[e]) == identity[e])
            ++e;
        if (e == identity.size())
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Starts a search for what the window shows now. The job takes a snapshot, searches it by term or
// by similar wording, ranks and filters the rows, and finds the selected row among them. Its flag
// is looked at before it starts, during the term search, and again on the window's thread, so of
// several quick searches the last one shows.
void Window1::refreshFindResults() {
    refreshTimer->stop();
    const QString term = keyEdit->text();
    const std::string text = term.toStdString();
    const SearchOptions options = modes->Options();
    const bool similar = modes->SimilarSearch();
    const bool orderFound = mMenu->ViewOrderFound->isChecked();
    // A search still running for an older term stops where it is.
    const auto superseded = mSearch.Next();
    // A blank term comes after mSearch.Next(), so a search still running for the old term can't
    // refill the list just emptied.
    if (Text::Trim(text).empty() || !mWorker) {
        showSearchResults({}, term, options);
        return;
    }
    mWorker->Post(
        [this, superseded, code = mSearchCode, text, term, options, similar, orderFound,
         filter = mAppFilter, selected = selectedIdentity()](TranslatedApps& apps) {
            // Typing on has asked for another search already.
            if (*superseded)
                return;
            SearchOutcome out;
            try {
                out.Catalogue = apps.Snapshot();
                if (similar) {
                    out.Similar = true;
                    out.Rows = similarRows(out.Catalogue, code, text, filter, out.Scores);
                } else {
                    out.Rows = runSearch(*out.Catalogue, code, text, options, superseded.get());
                    if (!orderFound && !out.Rows.Stopped()) {
                        // Ranked from the prepared copy the search read, where there is one.
                        const TermMatcher matcher(text, options);
                        SearchRanking::Rank(out.Rows, matcher,
                                            out.Catalogue->Prepared(CatalogueSnapshot::IndexName(
                                                LanguageCodes::Normalise(code), matcher.Folds(),
                                                matcher.Normalises())));
                    }
                }
            } catch (const RuntimeException& e) {
                out.Error = QString::fromStdString(e.Message());
            }
            if (out.Rows.Stopped())
                return;  // a newer search is on its way
            // A similar-wordings search has filtered its rows already, keeping their scores.
            if (!filter.Empty() && !out.Similar) {
                std::size_t hidden = 0;
                out.Rows = filter.Filtered(out.Rows, hidden);
                // Filtered gives new rows that still refer to the snapshot's tables, so they have
                // to hold on to it themselves.
                out.Rows.Keep(out.Catalogue);
                out.Hidden = static_cast<qsizetype>(hidden);
            }
            const FoundStrings& rows = out.Rows;
            // Comparing with row 0 is enough: one row that differs shows the language column. For
            // de, de, fr the loop ends at i = 2.
            for (std::size_t i = 1; i < rows.Count(); ++i) {
                if (!Text::Equals(rows.Lang(i).StringRef(), rows.Lang(0).StringRef())) {
                    out.SeveralLanguages = true;
                    break;
                }
            }
            out.Applications = static_cast<qsizetype>(rows.AppCount());
            // Found here, not on the window's thread: the results may be hundreds of thousands.
            out.Selected = selected;
            out.SelectedAt = rowOf(rows, selected);
            out.Catalogues = apps.Count();
            // The flag is read again on arrival, as the user may have typed while the result was
            // on its way. Next is called on the same thread, so the answer can't change between
            // this check and the showing.
            mWorker->Deliver([this, superseded, term, options, out = std::move(out)]() mutable {
                if (!*superseded)
                    showSearchResults(std::move(out), term, options);
                else if (mWorker)
                    // Results typing has overtaken are let go where they were made.
                    mWorker->LetGo(std::make_shared<SearchOutcome>(std::move(out)));
            });
        },
        true);
}

// Puts one outcome on show. An error leaves the rows untouched; otherwise work for the old rows is
// dropped and the lists are emptied before the new rows, scores and language columns go in. A
// blank term arrives here with an empty outcome and just clears the window.
void Window1::showSearchResults(SearchOutcome out, const QString& term,
                                const SearchOptions& options) {
    if (!out.Error.isEmpty()) {
        // A pattern typed half-way is often invalid: the results of the last valid one stay.
        mSearchRow->ShowError(out.Error);
        return;
    }
    mSearchRow->ShowError({});
    mFill.Drop();
    // The search shown goes into the history once settled.
    mHistoryTimer->stop();
    // Stays empty for a blank term, so recordSearch then finds nothing to record.
    mShownSearch.reset();
    if (!term.trimmed().isEmpty()) {
        mShownSearch =
            SearchHistory::Entry{term, SearchModeText(options, out.Similar), mSearchCode};
        if (mRecordWhenShown)
            recordSearch();
        else
            mHistoryTimer->start();
    }
    // Return counts for one search; the next must be submitted too or wait for the timer.
    mRecordWhenShown = false;
    // The row selected is selected again when the new results hold it (where the search found it,
    // unless another row was selected meanwhile).
    const std::vector<std::string> selected = selectedIdentity();
    // The selection had to be read before this point, since emptying the lists loses it.
    mShownRow.reset();
    mLookup.Drop();
    transList->Model()->Clear();
    similarList->Model()->Clear();
    findList->Model()->Clear();
    mLists->ShowScores(out.Similar);
    mFoundApplications = out.Applications;
    mHiddenByFilter = out.Hidden;
    // During an import the search may have seen more catalogues than the last import reported.
    mState.Count = std::max(mState.Count, out.Catalogues);
    if (!term.trimmed().isEmpty()) {
        findList->setColumnHidden(ResultLists::kFindLang, !out.SeveralLanguages);
        // The marks follow where the term was looked for. With keys alone searched, the same word
        // in a value stays unmarked, as it isn't why the row was found.
        QSet<int> marked{ResultLists::kFindKey, ResultLists::kFindValue};
        if (options.In == SearchOptions::Scope::KeysOnly)
            marked = {ResultLists::kFindKey};
        else if (options.In == SearchOptions::Scope::ValuesOnly)
            marked = {ResultLists::kFindValue};
        else if (options.In == SearchOptions::Scope::NotesOnly)
            marked = {ResultLists::kFindNote};
        else if (options.In == SearchOptions::Scope::All)
            marked << ResultLists::kFindNote;
        // A sentence's similar wordings hold its words, not a term: nothing is marked.
        if (out.Similar)
            findList->SetHighlight(nullptr, {});
        else
            findList->SetHighlight(std::make_shared<MatchHighlight>(term, options), marked);
        findList->Model()->SetFound(std::move(out.Rows), std::move(out.Catalogue));
        if (out.Similar)
            findList->Model()->SetExtra(std::move(out.Scores));
        // Reads the rows back from the model, so it has to come after SetFound.
        fillTargets();
        if (!selected.empty()) {
            const int at = selected == out.Selected ? out.SelectedAt
                                                    : rowOf(findList->Model()->Found(), selected);
            if (at >= 0)
                findList->SelectModelRow(at);
        }
    }
    updateStates();
}

// Stores the modes, then posts the preparing before the search that needs it. If preparing fails,
// a notice says so and the search is run all the same.
void Window1::searchModes_Change() {
    StoreSearchOptions(modes->Options(), modes->SimilarSearch());
    // A mode that compares another form of the strings has it made before the search runs.
    if (mWorker) {
        mWorker->Post([this, prepare = Prepare, code = mSearchCode,
                       options = modes->Options()](TranslatedApps& apps) {
            try {
                prepare(apps, code, options);
            } catch (const std::exception& e) {
                const std::string error = e.what();
                mWorker->Deliver(
                    [this, error] { showPrepareError(error, QStringLiteral("modes")); });
            }
        });
    }
    refreshFindResults();
}

QStringList Window1::ExportFilters() {
    return ExportFormats::Filters();
}

// The filter and folder are remembered only when a path was chosen, so a cancelled dialog changes
// neither.
void Window1::fileExport_Action() {
    if (findList->Model()->rowCount() == 0)
        return;
    QString filter = mExportFilter;
    const QString path = ChooseExportFile(filter);
    if (path.isEmpty())
        return;
    mExportFilter = filter;
    App::Prefs().SetValue(kExportFolder, QFileInfo(path).absolutePath().toStdString());
    ExportResults(path, filter);
}

// Exports the rows in the order the list shows, with the snapshot they were found in and the
// languages of the extra columns. Returns false without writing when the list is empty.
bool Window1::ExportResults(const QString& path, const QString& filter) {
    if (findList->Model()->rowCount() == 0)
        return false;
    return mExporter->Export(path, filter, findList->Model()->Found(), findList->Model()->FoundIn(),
                             findList->ShownOrder(), mSearchCode, ResultLanguages());
}

// Collects what the texts and menu items depend on and leaves the wording to StatusTexts. It
// doesn't follow changes by itself: code that changes the counts, the term, the row shown, the
// history or the long jobs has to call it afterwards.
void Window1::updateStates() {
    StatusTexts::Input in;
    in.Applications = static_cast<qsizetype>(mState.Count);
    in.Importing = mStatus->LongJobsRunning();
    in.Term = keyEdit->text();
    in.Code = QString::fromStdString(mSearchCode);
    in.Contains = modes->Options().Mode == SearchOptions::Match::Contains;
    in.Similar = modes->SimilarSearch();
    in.Found = findList->Model()->rowCount();
    in.FoundApplications = mFoundApplications;
    // Between clearing the field and the next search, mHiddenByFilter still has the old search's
    // number, which says nothing about a blank term.
    in.Hidden = in.Term.trimmed().isEmpty() ? 0 : mHiddenByFilter;
    in.TranslationsShown = mShownRow.has_value();
    const StatusTexts texts = StatusTexts::Of(in);
    mMenu->FileExport->setEnabled(in.Found > 0);
    mMenu->ViewAllLanguages->setEnabled(mShownRow.has_value());
    mMenu->EditClearHistory->setEnabled(!mHistory.Entries().empty());
    Label1->setVisible(in.Applications > 0);
    findList->SetPlaceholder(texts.FoundPlaceholder);
    counts->setText(texts.Counts);
    transList->SetPlaceholder(texts.TranslationsPlaceholder);
}

// The row selected decides what the two lower lists show. SelectedRow counts in the model's order,
// so it fits Model()->Row() whatever heading sorts the list.
void Window1::findList_Change() {
    const int row = findList->SelectedRow();
    if (row < 0) {
        // Nothing selected, nothing shown: the list never speaks for another string, not even
        // when a lookup asked for before answers late.
        mLookup.Drop();
        mShownRow.reset();
        transList->Model()->Clear();
        similarList->Model()->Clear();
        similarList->SetPlaceholder({});
        updateStates();
        return;
    }
    // A row chosen settles the search.
    if (mHistoryTimer->isActive())
        recordSearch();
    refreshTranslations(findList->Model()->Row(row));
}

// False in one case: the same key alone is asked for and similar keys are not. The rows then share
// the key of the string selected, and showing it would tell nothing.
bool Window1::translationKeysShown() const {
    // Rows of several keys: those of one wording, or of similar keys.
    return !mMenu->ViewSameKeyOnly->isChecked() || mMenu->ViewIncludeSimilar->isChecked();
}

// Turns the matches into rows, with scores running beside them: scores[i] belongs to row i. The
// filter is applied inside the lookup, because removing rows later would put the two out of step.
FoundStrings Window1::similarRows(const std::shared_ptr<const CatalogueSnapshot>& catalogue,
                                  const std::string& code, const std::string& text,
                                  const AppFilter& filter, std::vector<QString>& scores) {
    const auto memory = TranslationMemory::Of(catalogue, LanguageCodes::Normalise(code));
    FoundStrings rows;
    rows.Keep(catalogue);
    // The memory's sources are added as one block, and ref.source counts within it. If the block
    // starts at 5, source 3 of the memory is source 8 of these rows.
    const std::uint32_t first = rows.AddSources(memory->Wordings().SharedSources());
    for (const TranslationMemory::FoundMatch& m : memory->SimilarEntries(
             text, FuzzyIndex::kDefaultMinScore, FuzzyIndex::kDefaultLimit, filter)) {
        // A match may stand for several entries with the same wording. One with three entries and
        // a score of 85 gives three rows, each marked 85 %.
        for (const FoundStrings::Ref& ref : m.Entries.Refs()) {
            rows.Add(first + ref.source, ref.entry);
            scores.push_back(tr("%1 %").arg(m.Score));
        }
    }
    return rows;
}

namespace {

// The source text of a found row, as the translation memory indexes its entry.
std::string sourceTextOf(const Tuple& row) {
    // Element 3 is the value and element 2 the key; one the row is too short to have counts as
    // empty.
    const std::string value = row.Count() > 3 ? row[3].StringValue() : std::string();
    const std::string key = row.Count() > 2 ? row[2].StringValue() : std::string();
    return std::string(TranslationMemory::SourceText(value, key));
}

// The positions in text, as a QString counts them, of the bytes [begin, end) of its UTF-8 form.
QPoint utf16Range(std::string_view utf8, std::size_t begin, std::size_t end) {
    // The point holds a start and a length, not an end. In "für alle" the bytes [5, 9) are "alle":
    // the five bytes before them are four characters, since ü takes two bytes, so the result is
    // (4, 4). Both ends must lie between characters, or the halves would be converted wrongly.
    const auto start = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(begin)).size();
    const auto length =
        QString::fromUtf8(utf8.data() + begin, static_cast<qsizetype>(end - begin)).size();
    return {static_cast<int>(start), static_cast<int>(length)};
}

// Apps A, B and C give "A, B, C"; the separator is left out before the first name.
std::string appNames(const TranslationVariant& v) {
    std::string names;
    for (const std::string& app : v.Apps)
        names += (names.empty() ? "" : ", ") + app;
    return names;
}

}  // namespace

// Runs inside a job. By wording, it asks the memory for the rows with the source text of row;
// otherwise, or when that finds none, it looks the key up. The callers pass similarKeys as false
// together with byWording, so falling back stays with the row's own key.
std::vector<Tuple> Window1::translationRows(TranslatedApps& apps, const Tuple& row,
                                            const std::string& code, bool byWording,
                                            bool similarKeys, const AppFilter& filter) {
    std::vector<Tuple> rows;
    if (byWording)
        rows = TranslationMemory::Of(apps.Snapshot(), LanguageCodes::Normalise(code))
                   ->ExactRows(sourceTextOf(row));
    // A row whose language the memory does not index (a region's own table) still has the
    // translations of its key.
    if (rows.empty())
        rows = apps.GetTranslations(row, similarKeys);
    // The applications the filter hides are hidden here too.
    filter.Apply(rows);
    return rows;
}

// Makes tuple the string shown and looks up its translations and similar wordings in a job. The
// lists are emptied at once, so the translations of the last string don't stand beside the new one
// while the job runs. Also called again for the same row when a view option changes.
void Window1::refreshTranslations(const Tuple& tuple) {
    mShownRow = tuple;
    transList->Model()->Clear();
    similarList->Model()->Clear();
    similarList->SetPlaceholder({});
    const bool grouped = mMenu->ViewGroupIdentical->isChecked();
    const bool similar = mMenu->ViewIncludeSimilar->isChecked();
    // By default the translations of every string with the row's wording; the row's key alone
    // (or similar keys) when asked for.
    const bool byWording = !mMenu->ViewSameKeyOnly->isChecked() && !similar;
    mLists->SetTranslationColumns(grouped, translationKeysShown());
    updateStates();
    if (!mWorker)
        return;
    const auto superseded = mLookup.Next();
    mWorker->Post(
        [this, superseded, tuple, grouped, similar, byWording, code = mSearchCode,
         filter = mAppFilter](TranslatedApps& apps) {
            if (*superseded)
                return;
            const std::string text = sourceTextOf(tuple);
            std::vector<Tuple> rows =
                translationRows(apps, tuple, code, byWording, similar, filter);
            const auto memory =
                TranslationMemory::Of(apps.Snapshot(), LanguageCodes::Normalise(code));
            // Grouped rows hold language, wording, number of applications and their names: one
            // wording used by three applications becomes one row with 3. Ungrouped rows stay as
            // found and are sorted. The columns were set for the same choice before the job was
            // posted.
            if (grouped) {
                std::vector<Tuple> variants;
                for (const TranslationVariant& v : GroupTranslations(rows, code))
                    variants.push_back(
                        Tuple::Of(v.Lang, v.Value, std::to_string(v.Apps.size()), appNames(v)));
                rows = std::move(variants);
            } else {
                LS::SortTranslations(rows, code);
            }
            // The wordings like the row's, but not the row's own.
            std::vector<Tuple> alike;
            // Runs beside alike, one entry a row, so whatever is added to one needs its partner in
            // the other.
            std::vector<QList<QPoint>> marks;
            for (const TranslationMemory::Match& m : memory->Similar(
                     text, FuzzyIndex::kDefaultMinScore, FuzzyIndex::kDefaultLimit, filter, true)) {
                if (m.Score >= 100)
                    continue;
                // The words of the similar wording that the selected text doesn't share, worked
                // out once a match and repeated for each of its translations.
                QList<QPoint> differing;
                for (const auto& [begin, end] : FuzzyDifferingWords(m.Source, text))
                    differing << utf16Range(m.Source, begin, end);
                for (const TranslationVariant& v : m.Translations) {
                    alike.push_back(Tuple::Of(tr("%1 %").arg(m.Score).toStdString(), m.Source,
                                              v.Lang, v.Value, std::to_string(v.Apps.size()),
                                              appNames(v)));
                    marks.push_back(differing);
                }
            }
            mWorker->Deliver([this, superseded, rows = std::move(rows), alike = std::move(alike),
                              marks = std::move(marks)]() mutable {
                if (*superseded)
                    return;
                transList->Model()->SetRows(std::move(rows));
                similarList->Model()->SetRows(std::move(alike));
                similarList->Model()->SetMarks(ResultLists::kSimilarSource, std::move(marks));
                similarList->SetPlaceholder(tr("No other wording is 70 % alike or more."));
                updateStates();
            });
        },
        true);
}

// One handler for three options: all are stored, whichever was clicked. Grouping and the choice of
// keys are settled in the lookup, so the row shown is looked up again; without one, just the
// columns change.
void Window1::viewOption_Action() {
    App::Prefs().SetValue(kGroupIdentical, mMenu->ViewGroupIdentical->isChecked());
    App::Prefs().SetValue(kIncludeSimilar, mMenu->ViewIncludeSimilar->isChecked());
    App::Prefs().SetValue(kSameKeyOnly, mMenu->ViewSameKeyOnly->isChecked());
    if (mShownRow)
        refreshTranslations(*mShownRow);
    else
        mLists->SetTranslationColumns(mMenu->ViewGroupIdentical->isChecked(),
                                      translationKeysShown());
}

void Window1::editFind_Action() {
    activateWindow();
    keyEdit->setFocus(Qt::ShortcutFocusReason);
    keyEdit->selectAll();
}

// Copies the list of translations, not the found strings.
void Window1::editCopyAll_Action() {
    QApplication::clipboard()->setText(transList->AllText());
}

// RestoreSizes was told in Open whether the window was visible; sizes that had to wait for that
// are applied now.
void Window1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    mLists->ShowPendingSizes();
}

// exec returns when the dialog is closed. Without a change the lists stay as they are and nothing
// is read.
void Window1::langBut_Action() {
    LangWin* dialog = LangWin::Instance(this);
    dialog->SetLanguages(mState.Languages);
    dialog->exec();
    if (dialog->hasChanged)
        updateTranslations();
}

void Window1::importFolderChosen() {
    const QString chosen = SourcesWindow::ChooseSource(this, QDir::homePath());
    if (!chosen.isEmpty())
        importAndRemember(chosen.toStdString());
}

// The first item dragged decides, here and in dropEvent: of several dropped together, that one
// alone is imported. It must be a local path that exists.
void Window1::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile() &&
        QFileInfo::exists(urls.first().toLocalFile())) {
        event->acceptProposedAction();
    }
}

void Window1::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    importAndRemember(urls.first().toLocalFile().toStdString());
}

// The order matters. A search not yet recorded, the list sizes and the columns are put into the
// preferences first, SaveNow then writes them out, and the preferences are released last. A
// failure to save is logged and doesn't keep the window open.
void Window1::closeEvent(QCloseEvent* event) {
    if (mHistoryTimer->isActive())
        recordSearch(true);
    mLists->SaveSizes();
    // A window closed before its state was restored has just its first layout, which must not
    // replace the one stored. The timer is stopped so that it can't ask for the preferences after
    // they are released.
    if (mStateRestored) {
        mGeometryTimer->stop();
        saveGeometryNow();
        saveColumns();
    }
    if (mPrefsSaver != nullptr && !mPrefsSaver->SaveNow())
        Debugging::LogError("The settings could not be saved at quit: " +
                                CoreFoundation::CFPreferences::LastSyncError(),
                            nullptr, false, nullptr);
    App::ReleasePrefs();
    event->accept();
}

void Window1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    saveGeometrySoon();
}

void Window1::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    saveGeometrySoon();
}

void Window1::saveGeometrySoon() {
    // Before the state is restored, the sizes are the window's own first layout.
    if (mStateRestored && mGeometryTimer != nullptr)
        mGeometryTimer->start();
}

// Four numbers in the order x, y, width, height, which restoreWindowState reads back by position.
void Window1::saveGeometryNow() {
    const QRect shown = geometry();
    std::vector<Value> items{Value(static_cast<std::int64_t>(shown.x())),
                             Value(static_cast<std::int64_t>(shown.y())),
                             Value(static_cast<std::int64_t>(shown.width())),
                             Value(static_cast<std::int64_t>(shown.height()))};
    App::Prefs().SetValue(kWindowGeometry, MakeArray(std::move(items), Value::Kind::Int32));
}

// Restores place and size, column order, widths and sort, each from a preference of its own; one
// in the wrong form is passed over without harm to the others. mStateRestored is set at the very
// end, because the moves, resizes and header changes made on the way would otherwise be stored as
// if the user had made them.
void Window1::restoreWindowState() {
    SmartPreferences& prefs = App::Prefs();
    // The inside of the frame, not QWidget::saveGeometry's frame: without a window manager, or
    // before it has said how wide its frame is, the frame's place moves the window on.
    if (const auto stored = prefs.ValueAsArray(kWindowGeometry);
        stored && stored->Items.size() == 4) {
        // Clamps before the conversion to int: a stored width of 5,000,000,000 becomes 32000 and
        // doesn't wrap round. Places may be negative, as on a screen to the left of the main one;
        // sizes may not.
        const auto item = [&](std::size_t i, std::int64_t low) {
            return static_cast<int>(
                std::clamp<std::int64_t>(stored->Items[i].Int64Value(), low, 32000));
        };
        QRect shown(item(0, -32000), item(1, -32000), item(2, 0), item(3, 0));
        // A stored 100 x 100 becomes 360 x 300.
        shown.setSize(shown.size().expandedTo(minimumSize()));
        // On the screen it was on, when that is still there, and whole on it: a smaller screen
        // than last time shrinks the window.
        const QScreen* screen = QGuiApplication::screenAt(shown.center());
        // No screen holds the window's centre, as when a second monitor has been unplugged, so the
        // window goes to the screen Qt now counts it on.
        if (screen == nullptr)
            screen = this->screen();
        if (screen != nullptr) {
            const QRect room = screen->availableGeometry();
            // With 1280 x 760 free, a stored 1600 x 700 becomes 1280 x 700. The minimum size is
            // applied last and wins on a screen smaller than that.
            shown.setSize(shown.size().boundedTo(room.size()).expandedTo(minimumSize()));
            // QRect::right() is left + width - 1, hence the + 1. In a room from 0 to 1279, a
            // window 605 wide stored at 900 moves to 675. The inner max keeps the upper bound from
            // falling below the lower one, which std::clamp doesn't allow, when the window is
            // wider than the room.
            shown.moveLeft(std::clamp(shown.left(), room.left(),
                                      std::max(room.left(), room.right() + 1 - shown.width())));
            shown.moveTop(std::clamp(shown.top(), room.top(),
                                     std::max(room.top(), room.bottom() + 1 - shown.height())));
        }
        setGeometry(shown);
    }

    QHeaderView* header = findList->horizontalHeader();
    const int columns = header->count();
    // The order only as a whole: every column once. An order kept before columns were added
    // lacks them: they stay where they are, after the ones it places.
    if (const auto order = prefs.ValueAsArray(kResultColumnOrder);
        order && !order->Items.empty() && static_cast<int>(order->Items.size()) <= columns) {
        std::vector<int> logical;
        // A number out of range or met twice ends the loop early. The list is then shorter than
        // the one stored, and the comparison of sizes below rejects the order as a whole.
        for (const Value& v : order->Items) {
            const std::int64_t n = v.Int64Value();
            if (n < 0 || n >= columns ||
                std::find(logical.begin(), logical.end(), static_cast<int>(n)) != logical.end())
                break;
            logical.push_back(static_cast<int>(n));
        }
        if (logical.size() == order->Items.size()) {
            // With five columns and 2, 0, 1 stored, columns 3 and 4 follow in the order they have
            // now: 2, 0, 1, 3, 4.
            for (int visual = 0; visual < columns; ++visual) {
                const int at = header->logicalIndex(visual);
                if (std::find(logical.begin(), logical.end(), at) == logical.end())
                    logical.push_back(at);
            }
            // moveSection takes positions on screen, and each move shifts the columns after it, so
            // the position is asked for anew every time. Going from left to right leaves the
            // columns already placed where they are: from 0, 1, 2 to 2, 0, 1 the first step moves
            // column 2 to the front, and the others then need no move.
            for (int visual = 0; visual < columns; ++visual)
                header->moveSection(header->visualIndex(logical[visual]), visual);
        }
    }
    restoreColumnWidths();
    if (const auto sort = prefs.ValueAsArray(kResultSort); sort && sort->Items.size() == 2) {
        const std::int64_t column = sort->Items[0].Int64Value();
        const std::int64_t order = sort->Items[1].Int64Value();
        // Column -1, stored when no heading sorts the list, fails this test, and the rows stay in
        // the order of the search.
        if (column >= 0 && column < columns && (order == 0 || order == 1))
            findList->sortByColumn(static_cast<int>(column),
                                   order == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    mStateRestored = true;
}

void Window1::restoreColumnWidths() {
    SmartPreferences& prefs = App::Prefs();
    const int columns = findList->horizontalHeader()->count();
    // Widths as shares of the list ("18%") or points, one a column but the last, empty for the
    // one that takes the rest; anything else reads as the first launch's.
    const QString widths = QString::fromStdString(
        prefs.Value(kResultColumnWidths, Value(std::string())).StringValue());
    const QStringList parts = widths.split(QLatin1Char(','));
    // An empty text splits into one empty part, which the loop would let through, so it is ruled
    // out here.
    bool valid = !widths.isEmpty() && parts.size() <= columns - 1;
    double shares = 0;
    for (const QString& part : parts) {
        if (part.isEmpty())
            continue;
        bool ok = false;
        const bool share = part.endsWith(QLatin1Char('%'));
        const double n = share ? part.chopped(1).toDouble(&ok) : part.toDouble(&ok);
        if (share)
            shares += n;
        // The lower limit holds for points and shares alike. Shares have a further limit together:
        // 50%,60% passes here, but its sum of 110 brings back the widths of the first launch,
        // while those add up to just 60.
        valid = valid && ok && n >= 1 && n <= 2000;
    }
    findList->SetColumnWidths(valid && shares <= 100 ? widths : kDefaultFindWidths);
}

// Called as soon as a column is moved or the sort changes. The order is stored as column numbers
// from left to right: of five columns, the third dragged to the front gives 2, 0, 1, 3, 4. Widths
// are left to KeepColumnWidths.
void Window1::saveColumns() {
    if (!mStateRestored)
        return;
    const QHeaderView* header = findList->horizontalHeader();
    std::vector<Value> order;
    for (int visual = 0; visual < header->count(); ++visual)
        order.emplace_back(static_cast<std::int64_t>(header->logicalIndex(visual)));
    SmartPreferences& prefs = App::Prefs();
    prefs.SetValue(kResultColumnOrder, MakeArray(std::move(order), Value::Kind::Int32));
    std::vector<Value> sort{Value(static_cast<std::int64_t>(header->sortIndicatorSection())),
                            Value(static_cast<std::int64_t>(
                                header->sortIndicatorOrder() == Qt::AscendingOrder ? 0 : 1))};
    prefs.SetValue(kResultSort, MakeArray(std::move(sort), Value::Kind::Int32));
}

// Turns the widths on screen into shares of the list, stores them and sets them again, so that the
// columns keep their proportions when the window grows. In a list 600 wide, a column of 150
// becomes 25.0%. A list without a width is left alone, since the shares are divided by it.
void Window1::KeepColumnWidths() {
    const QHeaderView* header = findList->horizontalHeader();
    const int total = findList->viewport()->width();
    if (total <= 0)
        return;
    const int columns = header->count();
    QStringList stored =
        QString::fromStdString(
            App::Prefs().Value(kResultColumnWidths, Value(std::string())).StringValue())
            .split(QLatin1Char(','));
    // More entries than columns is no list made for this table; hidden columns then take their
    // widths from the defaults.
    if (stored.size() > columns - 1)
        stored.clear();
    const QStringList first = kDefaultFindWidths.split(QLatin1Char(','));
    // The last column shown takes the rest of the list's width, whatever it is now.
    int stretched = -1;
    // Goes by position on screen, as a drag may have put any column at the right edge, but keeps
    // the column's own number, which parts is ordered by.
    for (int visual = columns - 1; visual >= 0 && stretched < 0; --visual) {
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            stretched = header->logicalIndex(visual);
    }
    QStringList parts;
    // The last column has no entry. If it is the one that stretches, no entry is left empty, and
    // it takes the rest all the same.
    for (int c = 0; c < columns - 1; ++c) {
        if (c == stretched) {
            parts << QString();
        } else if (findList->isColumnHidden(c)) {
            // A hidden column keeps the width it had.
            parts << (c < stored.size() && !stored[c].isEmpty() ? stored[c]
                      : c < first.size()                        ? first[c]
                                                                : QString());
        } else {
            parts << QString::number(100.0 * header->sectionSize(c) / total, 'f', 1) +
                         QLatin1Char('%');
        }
    }
    const QString widths = parts.join(QLatin1Char(','));
    App::Prefs().SetValue(kResultColumnWidths, widths.toStdString());
    findList->SetColumnWidths(widths);
}

// Rows are hidden in the search job and don't reach the list, so a looser filter needs a new
// search just as a stricter one does.
void Window1::SetAppFilter(const AppFilter& filter) {
    mAppFilter = filter;
    WindowPreferences::StoreApplicationFilter(App::Prefs(), filter);
    refreshFindResults();
}

// The dialog works on a copy, so giving up leaves the filter in use as it was.
void Window1::viewFilterApps_Action() {
    AppFilter filter = mAppFilter;
    if (ChooseAppFilter && ChooseAppFilter(filter))
        SetAppFilter(filter);
}

// The row under the pointer is selected first, so the entries speak of the string the user sees
// chosen. index.row() is its place on screen; SelectedRow then gives its row in the results, whose
// element 4 is the application. The position is relative to the viewport, hence the mapping
// through it at the end.
void Window1::findListMenu(const QPoint& at) {
    const QModelIndex index = findList->indexAt(at);
    QMenu menu(this);
    if (index.isValid()) {
        findList->SelectShownRow(index.row());
        const int row = findList->SelectedRow();
        const QString app = row >= 0 ? QString::fromUtf8(findList->Model()->Found().Element(
                                           static_cast<std::size_t>(row), 4))
                                     : QString();
        if (!app.isEmpty()) {
            // The filter holds patterns, so a name goes in through Literal to stand for itself.
            const std::string pattern = AppFilter::Literal(app.toStdString());
            menu.addAction(tr("Hide \u201C%1\u201D").arg(app), this, [this, pattern] {
                AppFilter filter = mAppFilter;
                filter.Hidden.push_back(pattern);
                SetAppFilter(filter);
            });
            // Takes the place of the patterns to show but leaves the hidden ones, whereas Hide
            // adds to those already hidden. Both start from the filter in use when the entry is
            // clicked.
            menu.addAction(tr("Show Only \u201C%1\u201D").arg(app), this, [this, pattern] {
                AppFilter filter = mAppFilter;
                filter.Shown = {pattern};
                SetAppFilter(filter);
            });
        }
    }
    if (!mAppFilter.Empty())
        menu.addAction(tr("Show All Applications"), this, [this] { SetAppFilter({}); });
    // The menu bar's own action, merely shown here too: it isn't deleted with this menu.
    menu.addAction(mMenu->ViewFilterApps);
    menu.exec(findList->viewport()->mapToGlobal(at));
}

// An empty result stands for every language, since a "*" anywhere in the list overrides the codes
// beside it: de, fr, * gives none. With nothing stored, the defaults are used instead, so callers
// can't take empty to mean that nothing was chosen.
std::vector<std::string> Window1::targetCodes() const {
    std::vector<std::string> codes =
        LS::StoredTargetCodes(App::Prefs().Value(LS::kTargetCodes, Value()));
    if (codes.empty())
        codes = LS::DefaultTargetCodes();
    std::vector<std::string> normal;
    for (const std::string& code : codes) {
        if (code == "*")
            return {};
        const std::string n = LanguageCodes::Normalise(code);
        if (!n.empty() && std::find(normal.begin(), normal.end(), n) == normal.end())
            normal.push_back(n);
    }
    return normal;
}

// The languages in effect, as opposed to those chosen: mResultLangs keeps the choice while the
// columns are turned off, so turning them on again brings the same ones back.
std::vector<std::string> Window1::ResultLanguages() const {
    if (!mMenu->ViewShowTranslations->isChecked())
        return {};
    return mResultLangs;
}

// Also sets whether the columns show: choosing a language turns them on, taking the last one off
// turns them off. setChecked doesn't trigger the menu's handler, so the preference is stored and
// the lists are updated from here.
void Window1::SetResultLanguages(const std::vector<std::string>& codes) {
    mResultLangs.clear();
    for (const std::string& code : codes) {
        const std::string normal = LanguageCodes::Normalise(code);
        if (!normal.empty() && mResultLangs.size() < ResultsModel::kTargets &&
            std::find(mResultLangs.begin(), mResultLangs.end(), normal) == mResultLangs.end())
            mResultLangs.push_back(normal);
    }
    App::Prefs().SetValue(kResultLanguages, MakeStringArray(mResultLangs));
    mMenu->ViewShowTranslations->setChecked(!mResultLangs.empty());
    App::Prefs().SetValue(kShowTranslations, !mResultLangs.empty());
    applyResultLanguages();
}

// Offers the target languages, or the imported ones when every language is a target. Chosen
// languages missing from those are added, or the user could not take them off here. The search
// language is left out.
void Window1::fillResultLanguagesMenu() {
    QMenu* menu = mMenu->ViewResultLanguages;
    menu->clear();
    std::vector<std::string> codes = targetCodes();
    if (codes.empty()) {
        for (const LanguageCount& lang : mState.Languages)
            codes.push_back(LanguageCodes::Normalise(lang.Code));
    }
    for (const std::string& code : mResultLangs) {
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    const bool full = ResultLanguages().size() >= ResultsModel::kTargets;
    for (const std::string& code : codes) {
        if (code == mSearchCode)
            continue;
        QAction* item = menu->addAction(LanguageLabel(QString::fromStdString(code)));
        item->setCheckable(true);
        const bool chosen =
            !ResultLanguages().empty() &&
            std::find(mResultLangs.begin(), mResultLangs.end(), code) != mResultLangs.end();
        item->setChecked(chosen);
        // Three at most: the others wait until one is taken off.
        item->setEnabled(chosen || !full);
        connect(item, &QAction::triggered, this, [this, code](bool checked) {
            // Starts from the languages in effect. With the columns turned off that is an empty
            // list, so ticking a language shows it alone and replaces the earlier choice.
            std::vector<std::string> langs = ResultLanguages();
            langs.erase(std::remove(langs.begin(), langs.end(), code), langs.end());
            if (checked)
                langs.push_back(code);
            SetResultLanguages(langs);
        });
    }
    if (menu->isEmpty())
        menu->addAction(tr("No target languages"))->setEnabled(false);
}

void Window1::applyResultLanguages() {
    QStringList headings;
    for (const std::string& code : ResultLanguages())
        headings << LanguageLabel(QString::fromStdString(code));
    mLists->ShowTargets(headings);
    // Taken off, they give the other columns back the widths remembered.
    if (headings.isEmpty() && mTargetsShown)
        restoreColumnWidths();
    // Remembered so that the widths are restored once, as the last column goes, and not at each
    // call without languages.
    mTargetsShown = !headings.isEmpty();
    // The texts are kept by column position, and a position may now belong to another language.
    findList->Model()->ClearTargetTexts();
    fillTargets();
}

// Taking the new flag comes before the early return, so turning the columns off also ends a fill
// still running. The rows are copied for the jobs, which go on reading them while the list may
// already show others.
void Window1::fillTargets() {
    const auto superseded = mFill.Next();
    const std::vector<std::string> langs = ResultLanguages();
    const ResultsModel* model = findList->Model();
    if (langs.empty() || !mWorker || model->Found().Empty())
        return;
    // In the order shown, from the first row in view: what the user sees comes first.
    std::vector<int> order = findList->ShownOrder();
    // rowAt answers -1 when there is no row at that height; the top then counts as row 0.
    const int top = std::max(0, findList->rowAt(0));
    const int bottom = findList->rowAt(findList->viewport()->height() - 1);
    // A rotation, so the rows above the view come last but still come: with row 200 of 1,000 on
    // top, the order is 200 to 999, then 0 to 199.
    std::rotate(order.begin(), order.begin() + std::min<std::size_t>(top, order.size()),
                order.end());
    // Rows 200 to 229 in view make 30, raised to 50 below. When the rows end above the bottom
    // edge, bottom is -1 and 100 is taken.
    const std::size_t first = bottom >= top ? static_cast<std::size_t>(bottom - top + 1) : 100;
    fillTargetChunk(std::make_shared<const FoundStrings>(model->Found()), model->FoundIn(),
                    std::make_shared<const std::vector<int>>(std::move(order)), 0,
                    std::max<std::size_t>(first, 50), superseded, langs);
}

// Looks up one stretch of rows and, after delivering it, posts the next, until end reaches the
// number of rows. For 10,000 rows and a first size of 50, the stretches are 0 to 49, 50 to 4049,
// 4050 to 8049 and 8050 to 9999. Rows, order and snapshot are shared between the jobs, so they are
// not copied for each one.
void Window1::fillTargetChunk(std::shared_ptr<const FoundStrings> found,
                              std::shared_ptr<const CatalogueSnapshot> catalogue,
                              std::shared_ptr<const std::vector<int>> rows, std::size_t from,
                              std::size_t size, std::shared_ptr<const std::atomic<bool>> superseded,
                              std::vector<std::string> langs) {
    // A chunk a job: lookups and searches asked for meanwhile run between two chunks.
    mWorker->Post(
        [this, found, catalogue, rows, from, size, superseded, langs](TranslatedApps& apps) {
            if (*superseded)
                return;
            // The rows are looked up in the snapshot they were found in, even if an import has
            // changed the registry since.
            const auto snapshot = catalogue ? catalogue : apps.Snapshot();
            const std::size_t end = std::min(rows->size(), from + size);
            std::vector<int> chunk(rows->begin() + static_cast<std::ptrdiff_t>(from),
                                   rows->begin() + static_cast<std::ptrdiff_t>(end));
            // texts[k][i] belongs to language langs[k] and row chunk[i]. Each row adds one text
            // for each language, found or not, or the later texts would slide to the wrong rows.
            std::vector<std::vector<QString>> texts(langs.size());
            for (const int row : chunk) {
                const std::vector<Tuple> own =
                    snapshot->GetOwnTranslations(found->Row(static_cast<std::size_t>(row)));
                for (std::size_t k = 0; k < langs.size(); ++k) {
                    QString text = QLatin1String("");
                    for (const Tuple& t : own) {
                        if (t.Count() > 3 &&
                            LanguageCodes::Normalise(t[0].StringValue()) == langs[k]) {
                            text = QString::fromStdString(t[3].StringValue());
                            break;
                        }
                    }
                    texts[k].push_back(std::move(text));
                }
            }
            mWorker->Deliver([this, found, catalogue, rows, end, superseded, langs,
                              chunk = std::move(chunk), texts = std::move(texts)]() mutable {
                if (*superseded)
                    return;
                for (std::size_t k = 0; k < texts.size(); ++k)
                    findList->Model()->SetTargetTexts(static_cast<int>(k), chunk,
                                                      std::move(texts[k]));
                if (end < rows->size())
                    fillTargetChunk(found, catalogue, rows, end, 4000, superseded, langs);
            });
        },
        true);
}

// Looks the string up anew and doesn't take the rows of the translation list, which may be grouped
// or include similar keys. The table and the glossary are made from the same rows, so they agree.
void Window1::ShowAllLanguages() {
    if (!mShownRow || !mWorker) {
        statusBar()->showMessage(tr("Select a string to see it in every language."), 5000);
        return;
    }
    // Made once, on the window's thread and before the job is posted, so the view is there when
    // the result arrives.
    if (mAllLangs == nullptr)
        mAllLangs = new AllLanguagesView(this);
    const Tuple tuple = *mShownRow;
    const bool byWording = !mMenu->ViewSameKeyOnly->isChecked();
    std::vector<std::string> langs = targetCodes();
    // An empty list means every language and has to stay empty: adding the search language would
    // narrow the table to that one. Otherwise it goes in front unless it is listed already.
    if (!langs.empty() && std::find(langs.begin(), langs.end(), mSearchCode) == langs.end())
        langs.insert(langs.begin(), mSearchCode);
    mWorker->Post(
        [this, tuple, byWording, langs, code = mSearchCode,
         filter = mAppFilter](TranslatedApps& apps) {
            const std::string text = sourceTextOf(tuple);
            const std::vector<Tuple> rows =
                translationRows(apps, tuple, code, byWording, false, filter);
            AllLanguagesTable table = AllLanguagesTable::Of(rows, langs, code);
            GlossaryExport::Glossary glossary = GlossaryExport::FromWordingGroup(
                text, GroupTranslations(rows, code), LanguageCodes::Normalise(code));
            mWorker->Deliver([this, text, byWording, table = std::move(table),
                              glossary = std::move(glossary)]() mutable {
                const QString wording = QString::fromStdString(text);
                mAllLangs->Show(
                    byWording ? tr("\u201C%1\u201D in every language").arg(wording)
                              : tr("\u201C%1\u201D in every language, this key only").arg(wording),
                    std::move(table), std::move(glossary));
            });
        },
        true);
}

// typed is true for a search that merely stayed on show, by the timer or at closing, and left at
// its default for one the user confirmed, by Return or by choosing a row. The timer is stopped so
// that the same search isn't recorded again a moment later.
void Window1::recordSearch(bool typed) {
    mHistoryTimer->stop();
    mRecordWhenShown = false;
    if (mShownSearch && mHistory.Record(*mShownSearch, typed))
        historyChanged();
}

// Brings the stored history, the completer's terms and the state of the Clear History item into
// line; needed after any change to the entries.
void Window1::historyChanged() {
    mHistory.Store(App::Prefs());
    mHistoryTerms->setStringList(mHistory.Terms());
    updateStates();
}

void Window1::HistoryBack() {
    // The search shown, not settled yet, is one to come back to.
    if (mHistoryTimer->isActive())
        recordSearch();
    // Null when there is no earlier search; the window then stays as it is.
    if (const SearchHistory::Entry* entry = mHistory.Back())
        restoreSearch(*entry);
}

void Window1::HistoryForward() {
    if (const SearchHistory::Entry* entry = mHistory.Forward())
        restoreSearch(*entry);
}

// The timer goes first, or the search on show would soon be recorded in the history just cleared.
void Window1::ClearHistory() {
    mHistoryTimer->stop();
    mHistory.Clear();
    historyChanged();
}

// Brings back the modes, the term and, if it was another, the search language of an entry. Both
// ways out lead to a new search: directly through searchModes_Change, or through
// updateTranslations once the languages are read.
void Window1::restoreSearch(const SearchHistory::Entry& entry) {
    mHistoryTimer->stop();
    mRecordWhenShown = false;
    bool similar = false;
    const SearchOptions options = ParseSearchMode(entry.Mode, similar);
    modes->SetOptions(options);
    modes->SetSimilarSearch(similar);
    keyEdit->setText(entry.Term);
    if (!entry.Lang.empty() && entry.Lang != mSearchCode) {
        // searchModes_Change would store the modes, but this way doesn't pass through it.
        StoreSearchOptions(options, similar);
        // The languages are read again (the new one with them), then the term is searched.
        App::Prefs().SetValue(LS::kSearchCode, entry.Lang);
        // Reads the search language back from the preference, so that had to be written first;
        // mSearchCode isn't set here.
        updateTranslations();
    } else {
        searchModes_Change();
    }
}

}  // namespace verbarium::frontend

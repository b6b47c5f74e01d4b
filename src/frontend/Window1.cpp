#include "frontend/Window1.h"

#include <cstring>
#include <filesystem>
#include <sstream>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include "catalogue/imports/LinuxSources.h"
#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/language/LanguageCodes.h"
#include "catalogue/store/CatalogueCache.h"
#include "catalogue/views/LanguageCounts.h"
#include "catalogue/views/LanguageSettings.h"
#include "catalogue/views/ResultsExport.h"
#include "catalogue/views/TranslationVariants.h"
#include "frontend/App.h"
#include "frontend/FileTypes.h"
#include "frontend/Fonts.h"
#include "frontend/LangWin.h"
#include "frontend/LanguageNames.h"
#include "frontend/MatchHighlight.h"
#include "frontend/MenuBar1.h"
#include "frontend/ReturnKey.h"
#include "persistence/SmartPreferences.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "support/Debugging.h"
#include "support/Exceptions.h"
#include "support/Helpers.h"

namespace verbarium::frontend {

namespace LS = LanguageSettings;

namespace {

// The path to show for a file inside a bundle: relative to the bundle when it lies inside it.
QString shownPath(const std::string& path, const std::string& bundlePath) {
    if (!bundlePath.empty() && path.size() > bundlePath.size() + 1 &&
        path.compare(0, bundlePath.size(), bundlePath) == 0 && path[bundlePath.size()] == '/') {
        return QString::fromStdString(path.substr(bundlePath.size() + 1));
    }
    return QString::fromStdString(path);
}

// Where findList shows the language, the key and the value.
constexpr int kFindLang = 0;
constexpr int kFindKey = 3;
constexpr int kFindValue = 4;

// Preferences of the window alone.
constexpr const char* kSplitterSizes = "Window splitter";
constexpr const char* kGroupIdentical = "Group identical translations";
constexpr const char* kIncludeSimilar = "Include similar keys";
// Whether imports keep what they read in the user's cache folder and take it from there next time.
constexpr const char* kCatalogueCache = "Catalogue cache";

// Grouped rows are (language, value, number of applications, applications); plain ones are the
// registry's (language, context, key, value, application, file), with the key shown when similar
// keys bring several.
void setTranslationColumns(TransListbox* list, bool grouped, bool similar) {
    if (grouped) {
        list->Model()->SetColumns({QObject::tr("Lang"), QObject::tr("Value"), QObject::tr("Apps"),
                                   QObject::tr("Applications")},
                                  {0, 1, 2, 3}, 0);
        list->SetValueColumn(1);
        list->SetColumnWidths(QStringLiteral("140,45%,44"));
    } else if (similar) {
        list->Model()->SetColumns({QObject::tr("Lang"), QObject::tr("Application"),
                                   QObject::tr("Key"), QObject::tr("Value")},
                                  {0, 4, 2, 3}, 0);
        list->SetValueColumn(3);
        list->SetColumnWidths(QStringLiteral("140,20%,20%"));
    } else {
        list->Model()->SetColumns(
            {QObject::tr("Lang"), QObject::tr("Application"), QObject::tr("Value")}, {0, 4, 3}, 0);
        list->SetValueColumn(2);
        list->SetColumnWidths(QStringLiteral("140,20%"));
    }
}

// A file type of the export: its filter in the save dialog, what it writes, and its extension.
struct ExportFormat {
    const char* Filter;
    ResultsExport::Format Kind;
    bool Bom;
    const char* Suffix;
};
constexpr ExportFormat kExportFormats[] = {
    {QT_TRANSLATE_NOOP("Window1", "CSV (*.csv)"), ResultsExport::Format::Csv, false, "csv"},
    {QT_TRANSLATE_NOOP("Window1", "CSV for spreadsheets, UTF-8 with byte-order mark (*.csv)"),
     ResultsExport::Format::Csv, true, "csv"},
    {QT_TRANSLATE_NOOP("Window1", "JSON (*.json)"), ResultsExport::Format::Json, false, "json"},
    {QT_TRANSLATE_NOOP("Window1", "TMX translation memory (*.tmx)"), ResultsExport::Format::Tmx,
     false, "tmx"},
};
// The key of the export's notice, so that the next export's result replaces it.
const QString kExportNotice = QStringLiteral("export");

const ExportFormat* exportFormatOfFilter(const QString& filter) {
    for (const ExportFormat& f : kExportFormats) {
        if (filter == Window1::tr(f.Filter))
            return &f;
    }
    return nullptr;
}

// The extension says what the user asked for, even where it differs from the filter left chosen;
// the filter tells the two kinds of CSV apart.
const ExportFormat& exportFormatFor(const QString& path, const QString& filter) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const ExportFormat* chosen = exportFormatOfFilter(filter);
    if (chosen && suffix == QLatin1String(chosen->Suffix))
        return *chosen;
    for (const ExportFormat& f : kExportFormats) {
        if (suffix == QLatin1String(f.Suffix))
            return f;
    }
    return chosen ? *chosen : kExportFormats[0];
}

QString plural(qsizetype n, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(QLocale().toString(static_cast<qlonglong>(n)),
                                       n == 1 ? one : many);
}

}  // namespace

Window1::Window1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Verbarium"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    setMaximumSize(32000, 32000);
    // The search modes chosen may compare a form of the strings of their own (case counts, a
    // regular expression): it is prepared too.
    Prepare = [](TranslatedApps& apps, const std::string& lang, const SearchOptions& options) {
        apps.PrepareSearch(lang, options);
    };
    mProgressClock.start();

    MenuBar1* menu = App::Instance() != nullptr ? App::Instance()->Menu() : new MenuBar1(this);
    mMenu = menu;
    setMenuBar(menu);
    connect(menu->FileImport, &QAction::triggered, this, [this] { importFolderChosen(); });
    connect(menu->FileImportComputer, &QAction::triggered, this,
            [this] { fileImportComputer_Action(); });
    connect(menu->FileExport, &QAction::triggered, this, [this] { fileExport_Action(); });
    connect(menu->FileSkipUnreadable, &QAction::triggered, this,
            [this](bool checked) { fileSkipUnreadable_Action(checked); });
    connect(menu->EditFind, &QAction::triggered, this, [this] { editFind_Action(); });
    connect(menu->EditCopyAll, &QAction::triggered, this, [this] { editCopyAll_Action(); });
    connect(menu->ViewGroupIdentical, &QAction::triggered, this, [this] { viewOption_Action(); });
    connect(menu->ViewIncludeSimilar, &QAction::triggered, this, [this] { viewOption_Action(); });

    keyEdit = new QLineEdit;
    keyEdit->setObjectName(QStringLiteral("keyEdit"));
    keyEdit->setClearButtonEnabled(true);
    keyEdit->setPlaceholderText(tr("Search strings"));
    modes = new SearchModeButtons;
    modes->setObjectName(QStringLiteral("modes"));
    searchError = new QLabel;
    searchError->setObjectName(QStringLiteral("searchError"));
    searchError->setFont(SmallFont(searchError->font()));
    // One line that never widens the window: a long message is cut, and whole in the tooltip.
    searchError->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    searchError->setTextFormat(Qt::PlainText);
    {
        QPalette errorColours = searchError->palette();
        errorColours.setColor(QPalette::WindowText, QColor(0xC0, 0x1C, 0x28));
        searchError->setPalette(errorColours);
    }
    searchError->hide();
    langBut = new QPushButton(tr("Languages"));
    langBut->setObjectName(QStringLiteral("langBut"));
    langBut->setAutoDefault(false);
    PressOnReturn(langBut);
    findList = new TransListbox(
        {tr("Lang"), tr("Application"), tr("Context"), tr("Key"), tr("Value")}, {0, 4, 1, 2, 3});
    findList->setObjectName(QStringLiteral("findList"));
    findList->SetColumnWidths(QStringLiteral("46,18%,18%,24%"));
    // One language is searched at a time; the column shows only when the rows hold several.
    findList->setColumnHidden(kFindLang, true);
    transList = new TransListbox({}, {}, nullptr, 0);
    transList->setObjectName(QStringLiteral("transList"));
    Label1 = new QLabel(
        tr("Hint: You may also drag more apps or bundles into this window to include their "
           "translations."));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(SmallFont(Label1->font()));
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    Label1->setWordWrap(true);

    splitter = new QSplitter(Qt::Vertical);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(findList);
    splitter->addWidget(transList);
    splitter->setStretchFactor(0, 184);
    splitter->setStretchFactor(1, 254);
    findList->setMinimumHeight(60);
    transList->setMinimumHeight(60);
    connect(splitter, &QSplitter::splitterMoved, this, [this] { saveSplitter(); });

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    notices = new NoticeBar(central);
    column->addWidget(notices);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(12, 10, 12, 4);
    content->setSpacing(8);
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(4);
    searchRow->addWidget(keyEdit, 1);
    searchRow->addWidget(modes);
    searchRow->addSpacing(4);
    searchRow->addWidget(langBut);
    content->addLayout(searchRow);
    content->addWidget(searchError);
    content->addWidget(splitter, 1);
    content->addWidget(Label1);
    column->addLayout(content, 1);
    setCentralWidget(central);
    setTabOrder(keyEdit, findList);
    setTabOrder(findList, transList);
    // The mode buttons come after the lists: Tab from the field goes straight to the results.
    setTabOrder(transList, modes->CaseButton);
    setTabOrder(modes->CaseButton, modes->WordButton);
    setTabOrder(modes->WordButton, modes->RegexButton);
    setTabOrder(modes->RegexButton, modes->MoreButton);
    setTabOrder(modes->MoreButton, langBut);

    refreshTimer = new QTimer(this);
    refreshTimer->setObjectName(QStringLiteral("refreshTimer"));
    refreshTimer->setInterval(500);
    refreshTimer->setSingleShot(true);

    connect(keyEdit, &QLineEdit::textChanged, this, [this] { keyEdit_TextChange(); });
    keyEdit->installEventFilter(this);
    connect(refreshTimer, &QTimer::timeout, this, [this] { refreshTimer_Action(); });
    connect(findList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { findList_Change(); });
    connect(langBut, &QPushButton::clicked, this, [this] { langBut_Action(); });
    connect(modes, &SearchModeButtons::Changed, this, [this] { searchModes_Change(); });
    ChooseExportFile = [this](QString& filter) {
        QFileDialog dialog(this, tr("Export Results"), QDir::homePath());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(ExportFilters());
        dialog.selectNameFilter(filter.isEmpty() ? ExportFilters().first() : filter);
        const auto suffixOf = [](const QString& chosen) {
            const ExportFormat* f = exportFormatOfFilter(chosen);
            return QString::fromLatin1(f ? f->Suffix : "csv");
        };
        dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
        connect(&dialog, &QFileDialog::filterSelected, &dialog,
                [&](const QString& chosen) { dialog.setDefaultSuffix(suffixOf(chosen)); });
        dialog.selectFile(tr("Verbarium results"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        filter = dialog.selectedNameFilter();
        return dialog.selectedFiles().first();
    };
    menu->SetHandler(findList, QStringLiteral("EditCopy"),
                     [this] { return findList->EditCopy_Action(); });
    menu->SetHandler(transList, QStringLiteral("EditCopy"),
                     [this] { return transList->EditCopy_Action(); });

    counts = new QLabel;
    counts->setObjectName(QStringLiteral("counts"));
    counts->setIndent(8);
    mProgressText = new QLabel;
    mProgressBar = new QProgressBar;
    mProgressBar->setMaximumWidth(120);
    mProgressBar->setTextVisible(false);
    statusBar()->addWidget(counts, 1);
    statusBar()->addWidget(mProgressText, 1);
    statusBar()->addPermanentWidget(mProgressBar);
    cancelBut = new QPushButton(tr("Cancel"));
    cancelBut->setObjectName(QStringLiteral("cancelBut"));
    cancelBut->setAutoDefault(false);
    cancelBut->setToolTip(tr("Stop after the bundle being read; what was imported stays (Esc)"));
    PressOnReturn(cancelBut);
    statusBar()->addPermanentWidget(cancelBut);
    connect(cancelBut, &QPushButton::clicked, this, [this] { CancelImport(); });
    // Escape stops an import wherever the focus is; in the search field it clears the term once
    // nothing runs.
    mCancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    mCancelKey->setEnabled(false);
    connect(mCancelKey, &QShortcut::activated, this, [this] { CancelImport(); });
    statusBar()->setSizeGripEnabled(false);
    mProgressText->hide();
    mProgressBar->hide();
    cancelBut->hide();

    setAcceptDrops(true);
    setTranslationColumns(transList, true, false);
    // Small enough for half a laptop screen, large enough that both lists keep a few rows.
    setMinimumSize(360, 300);
    // Content of 605 x 522 below the menu bar.
    resize(605, 522 + menuBar()->sizeHint().height());
    updateStates();
    keyEdit->setFocus();
}

Window1::~Window1() {
    // The worker ends first: no job may outlive the window it reports to.
    if (mWorker) {
        CancelImport();
        // Jobs read mWorker: the thread ends before the pointer changes.
        mWorker->ShutDown();
        mWorker.reset();
    }
}

void Window1::WaitForWork() {
    if (!mWorker)
        return;
    for (;;) {
        mWorker->WaitUntilIdle();
        // The jobs posted their results before they ended; showing them may queue more.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (!mWorker->Busy())
            return;
    }
}

Window1::CatalogueState Window1::stateOf(const TranslatedApps& apps) {
    return {apps.Count(), CountStringsPerLanguage(apps)};
}

void Window1::Open() {
    SmartPreferences& prefs = App::Prefs();
    // The window accepts folders (bundles included), the kind of item named by this file type.
    setProperty("acceptedDropType", FileTypes1::SpecialFolder().ToText());

    // A new preference file reads real bundles as the platform does; a file from before keeps
    // the mode it had (off unless the user turned it on).
    if (!prefs.HasKey(LS::kBaseCode) && !prefs.HasKey(LS::kTolerantImport))
        prefs.SetValue(LS::kTolerantImport, true);
    if (!prefs.HasKey(LS::kBaseCode))
        prefs.SetValue(LS::kBaseCode, LS::kDefaultBaseCode);
    if (!prefs.HasKey(LS::kSearchCode))
        prefs.SetValue(LS::kSearchCode, LS::kDefaultSearchCode);
    auto targets = prefs.ValueAsArray(LS::kTargetCodes);
    if (!targets || targets->Items.empty()) {
        prefs.SetValue(LS::kTargetCodes, MakeStringArray(LS::DefaultTargetCodes()));
    }
    // A new preference file also imports the translations this computer keeps.
    if (!prefs.HasKey(LS::kImportsAtLaunch)) {
        prefs.SetValue(LS::kImportsAtLaunch,
                       MakeStringArray(LS::DefaultImportsAtLaunchOnThisComputer()));
    }

    mMenu->FileSkipUnreadable->setChecked(tolerantImport());
    modes->SetOptions(StoredSearchOptions());
    mMenu->ViewGroupIdentical->setChecked(App::Flag(kGroupIdentical, true));
    mMenu->ViewIncludeSimilar->setChecked(App::Flag(kIncludeSimilar, false));
    setTranslationColumns(transList, mMenu->ViewGroupIdentical->isChecked(),
                          mMenu->ViewIncludeSimilar->isChecked());
    restoreSplitter();

    auto registry = std::make_unique<TranslatedApps>();
    registry->BaseLang = prefs.Value(LS::kBaseCode, LS::kDefaultBaseCode).StringValue();
    // Translation folders are read only for the languages shown; the rest when they are chosen.
    registry->LoadOnly = languagesShown();
    if (App::Flag(kCatalogueCache, true))
        registry->CacheFolder = CatalogueCache::DefaultFolder();
    if (mWorker) {
        CancelImport();
        // Jobs read mWorker: the thread ends before the pointer changes.
        mWorker->ShutDown();
        mWorker.reset();
    }
    mWorker = std::make_unique<CatalogueWorker>(std::move(registry));
    mState = {};
    mSearchCode = LanguageCodes::Normalise(
        prefs.Value(LS::kSearchCode, LS::kDefaultSearchCode).StringValue());

    // The languages are applied after the launch imports; the search is prepared once, then.
    mOpening = true;
    for (const std::string& path :
         Helpers::StringValues(prefs.ValueAsArray(LS::kImportsAtLaunch))) {
        auto item = Helpers::GetFolderItemFromPOSIXPath(path);
        if (item && item->Exists())
            Import(item);
    }
    mOpening = false;
    updateTranslations();
}

void Window1::postProgress(const QString& text, int index, int count, bool force) {
    // On the worker's thread: a folder of many small bundles would otherwise flood the window.
    const qint64 now = mProgressClock.elapsed();
    if (!force && now - mLastProgressPost < 30)
        return;
    mLastProgressPost = now;
    mWorker->Deliver([this, text, index, count] { showProgress(text, index, count); });
}

void Window1::beginLongJob() {
    if (mLongJobs++ == 0) {
        counts->hide();
        mProgressText->setText(tr("Waiting\u2026"));
        mProgressBar->setRange(0, 0);
        mProgressText->show();
        mProgressBar->show();
        cancelBut->show();
        mCancelKey->setEnabled(true);
        updateStates();
    }
}

void Window1::endLongJob() {
    if (mLongJobs > 0 && --mLongJobs == 0)
        hideProgress();
}

void Window1::CancelImport() {
    *mStoppedThrough = mLongJobTicket;
    if (mLongJobs > 0)
        mProgressText->setText(tr("Stopping\u2026"));
}

void Window1::Import(const std::shared_ptr<FileItem>& item) {
    if (!mWorker || !item)
        return;
    beginLongJob();
    const int ticket = ++mLongJobTicket;
    const bool opening = mOpening;
    const bool tolerant = tolerantImport();
    const std::string code = mSearchCode;
    const auto prepare = Prepare;
    CatalogueWorker* worker = mWorker.get();
    mWorker->Post([this, worker, item, ticket, opening, tolerant, code, prepare,
                   options = modes->Options(), stopped = mStoppedThrough](TranslatedApps& apps) {
        ImportOutcome out;
        out.Key = QString::fromStdString(item->NativePath());
        out.Name = QString::fromStdString(item->Name());
        out.BundlePath = item->NativePath();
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
        const bool skipped = *stopped >= ticket;
        try {
            if (!skipped)
                apps.AddDir(item);
        } catch (...) {
            out.Error = std::current_exception();
        }
        out.Stopped = skipped || apps.LastStopped();
        if (!skipped) {
            out.Failures = apps.LastFailures();
            out.Skipped = apps.LastSkipped();
        }
        apps.Progress = nullptr;
        apps.Stopping = nullptr;
        // Whatever was imported, the first search should not have to fold it while the user
        // types; an import that never started changed nothing.
        finishJob(apps, !opening && !skipped ? prepare : nullptr, code, options, std::move(out),
                  &Window1::importDone);
    });
}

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

void Window1::showPrepareError(const std::string& error, const QString& key) {
    if (error.empty())
        return;
    notices->AddNotice(
        tr("Couldn\u2019t prepare the search: %1").arg(QString::fromStdString(error)), {}, {}, {},
        key);
    Debugging::LogError(error, nullptr, false, nullptr);
}

void Window1::importDone(ImportOutcome out) {
    mState = std::move(out.State);
    notices->RemoveNotices(out.Key);
    mLastImportOk = !out.Error && !out.Stopped && out.PrepareError.empty();
    if (out.Error) {
        try {
            std::rethrow_exception(out.Error);
        } catch (const RuntimeException& e) {
            if (out.Failures.empty())
                showFailure(out.Name, out.BundlePath, e, out.Key);
            else
                showFailures(out.Key, out.Failures);
        } catch (const std::exception& e) {
            notices->AddNotice(
                tr("Couldn\u2019t import \u201C%1\u201D: %2").arg(out.Name, e.what()), {}, {}, {},
                out.Key);
            Debugging::LogError(e.what(), nullptr, false, nullptr);
        } catch (...) {
            notices->AddNotice(tr("Couldn\u2019t import \u201C%1\u201D").arg(out.Name), {}, {}, {},
                               out.Key);
        }
    }
    showPrepareError(out.PrepareError, out.Key);
    if (out.Stopped) {
        statusBar()->showMessage(
            tr("Import stopped: %1 imported")
                .arg(plural(mState.Count, tr("application"), tr("applications"))),
            5000);
    }
    showSkipped(out.Key, out.Skipped);
    endLongJob();
    if (!mOpening)
        refreshFindResults();
    updateStates();
}

namespace {

// What an import error says: the message with its control characters escaped.
QString failureReason(const RuntimeException& e) {
    return QString::fromStdString(
        Text::EscapeControls(e.Message().empty() ? e.TypeName() : e.Message()));
}

// Where a syntax error was found, as "line:column", or "".
QString failurePosition(const RuntimeException& e) {
    if (const auto* custom = dynamic_cast<const CustomException*>(&e); custom && custom->Line)
        return QStringLiteral("%1:%2").arg(custom->Line).arg(custom->Column);
    return {};
}

// The error of one bundle, as a line of a notice's details; recorded in the diagnostics log too.
NoticeDetail failureDetail(const std::string& bundlePath, const RuntimeException& e) {
    const std::string where = e.FilePath();
    Debugging::LogError(Text::EscapeControls(e.Message().empty() ? e.TypeName() : e.Message()),
                        where.empty() ? nullptr : FileItem::FromPath(where), false, nullptr);
    return {QString::fromStdString(std::filesystem::path(bundlePath).filename().string()),
            where.empty() ? QString() : shownPath(where, bundlePath), failurePosition(e),
            failureReason(e)};
}

}  // namespace

void Window1::showFailure(const QString& bundleName, const std::string& bundlePath,
                          const RuntimeException& e, const QString& key) {
    const NoticeDetail detail = failureDetail(bundlePath, e);
    QString summary = tr("Couldn\u2019t import \u201C%1\u201D").arg(bundleName);
    if (!detail.File.isEmpty())
        summary += QStringLiteral(" \u2014 ") + detail.File;
    summary += QStringLiteral(": ") + detail.Reason;
    if (!detail.Position.isEmpty()) {
        const qsizetype colon = detail.Position.indexOf(QLatin1Char(':'));
        summary += tr(" (line %1, column %2)")
                       .arg(detail.Position.left(colon), detail.Position.mid(colon + 1));
    }
    notices->AddNotice(
        summary, {}, tr("Skip Unreadable Files"),
        [this, path = bundlePath] { importAgainTolerantly(path); }, key);
}

// One notice for every bundle of the import that failed, each with its file and reason in the list
// behind it, and a button that turns on tolerant reading and imports the item again.
void Window1::showFailures(const QString& key, const std::vector<ImportFailure>& failures) {
    if (failures.size() == 1) {
        try {
            std::rethrow_exception(failures.front().Error);
        } catch (const RuntimeException& e) {
            const std::string& bundle = failures.front().Bundle;
            showFailure(QString::fromStdString(std::filesystem::path(bundle).filename().string()),
                        bundle, e, key);
            return;
        }
    }
    QList<NoticeDetail> details;
    for (const ImportFailure& f : failures) {
        try {
            std::rethrow_exception(f.Error);
        } catch (const RuntimeException& e) {
            details << failureDetail(f.Bundle, e);
        }
    }
    notices->AddNotice(
        tr("%1 bundles could not be imported").arg(failures.size()), details,
        tr("Skip Unreadable Files"),
        [this, path = key.toStdString()] { importAgainTolerantly(path); }, key);
}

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

// One notice for the whole import: how many files, in which bundle (or bundles), and each file
// with its reason in the list behind it.
void Window1::showSkipped(const QString& key, const std::vector<SkippedFile>& skipped) {
    if (skipped.empty())
        return;
    QStringList bundles;
    QList<NoticeDetail> details;
    for (const SkippedFile& s : skipped) {
        std::filesystem::path bundle(s.Bundle);
        if (!bundle.has_filename())
            bundle = bundle.parent_path();
        const QString name = QStringLiteral("\u201C%1\u201D")
                                 .arg(QString::fromStdString(bundle.filename().string()));
        if (!bundles.contains(name))
            bundles << name;
        details << NoticeDetail{QString::fromStdString(bundle.filename().string()),
                                shownPath(s.Path, bundle.string()), QString(),
                                QString::fromStdString(s.Reason)};
    }
    QString where;
    if (bundles.size() == 1) {
        where = bundles.first();
    } else if (bundles.size() <= 3) {
        where =
            tr("%1 and %2")
                .arg(bundles.mid(0, bundles.size() - 1).join(QStringLiteral(", ")), bundles.last());
    } else {
        where = tr("%1, %2 and %3 other bundles")
                    .arg(bundles[0], bundles[1], QString::number(bundles.size() - 2));
    }
    const int count = static_cast<int>(skipped.size());
    const QString summary = count == 1
                                ? tr("1 file in %1 could not be read and was skipped").arg(where)
                                : tr("%1 files in %2 could not be read and were skipped")
                                      .arg(QString::number(count), where);
    notices->AddNotice(summary, details, {}, {}, key);
}

void Window1::showProgress(const QString& text, int index, int count) {
    mProgressText->setText(count > 1 ? tr("%1 (%2 of %3)").arg(text).arg(index).arg(count) : text);
    mProgressBar->setRange(0, count > 1 ? count : 0);
    mProgressBar->setValue(index - 1);
    if (mLongJobs == 0 && !mExporting)
        return;  // a late report of a job that has ended
    if (*mStoppedThrough >= mLongJobTicket && mLongJobs > 0)
        return;  // "Stopping…" stays
    counts->hide();
    mProgressText->show();
    mProgressBar->show();
}

void Window1::hideProgress() {
    mProgressText->hide();
    mProgressBar->hide();
    cancelBut->hide();
    mCancelKey->setEnabled(false);
    counts->show();
}

std::shared_ptr<Dictionary> Window1::languagesShown() const {
    SmartPreferences& prefs = App::Prefs();
    auto shown = LS::TargetSet(Helpers::StringValues(prefs.ValueAsArray(LS::kTargetCodes)));
    if (shown) {
        shown->SetValue(LanguageCodes::Normalise(
                            prefs.Value(LS::kSearchCode, LS::kDefaultSearchCode).StringValue()),
                        true);
    }
    return shown;
}

void Window1::fileImportComputer_Action() {
    for (const std::string& folder : LinuxSources::SystemFolders())
        Import(FileItem::FromPath(folder));
}

void Window1::updateTranslations() {
    if (!mWorker)
        return;
    SmartPreferences& prefs = App::Prefs();
    mSearchCode = LanguageCodes::Normalise(
        prefs.Value(LS::kSearchCode, LS::kDefaultSearchCode).StringValue());
    auto only = LS::TargetSet(Helpers::StringValues(prefs.ValueAsArray(LS::kTargetCodes)));
    auto shown = languagesShown();
    // The rows shown may point into tables that reading new languages extends: they go now, and
    // the search runs again when the languages are read.
    mShownRow.reset();
    mLookup.Drop();
    transList->Model()->Clear();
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

void Window1::languagesDone(ImportOutcome out) {
    mState = std::move(out.State);
    const QString key = QStringLiteral("languages");
    notices->RemoveNotices(key);
    if (out.Error) {
        try {
            std::rethrow_exception(out.Error);
        } catch (const std::exception& e) {
            notices->AddNotice(tr("Couldn\u2019t read the languages chosen: %1").arg(e.what()), {},
                               {}, {}, key);
            Debugging::LogError(e.what(), nullptr, false, nullptr);
        } catch (...) {
        }
    }
    showPrepareError(out.PrepareError, key);
    if (out.Stopped)
        statusBar()->showMessage(tr("Stopped: some languages chosen are not read yet"), 5000);
    showSkipped(key, out.Skipped);
    endLongJob();
    refreshFindResults();
}

void Window1::keyEdit_TextChange() {
    refreshTimer->start();
}

bool Window1::keyEdit_KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        refreshFindResults();
        return true;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && mLongJobs > 0) {
        CancelImport();
        return true;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        !keyEdit->text().isEmpty()) {
        keyEdit->clear();
        refreshFindResults();
        return true;
    }
    return false;
}

bool Window1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == keyEdit && event->type() == QEvent::KeyPress) {
        return keyEdit_KeyDown(static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

void Window1::refreshTimer_Action() {
    refreshFindResults();
}

FoundStrings Window1::runSearch(const TranslatedApps& apps, const std::string& lang,
                                const std::string& text, const SearchOptions& options,
                                const std::atomic<bool>* stop) {
    return apps.FindFound(lang, text, options, stop);
}

void Window1::refreshFindResults() {
    refreshTimer->stop();
    const QString term = keyEdit->text();
    const std::string text = term.toStdString();
    const SearchOptions options = modes->Options();
    // A search still running for an older term stops where it is.
    const auto superseded = mSearch.Next();
    if (Text::Trim(text).empty() || !mWorker) {
        showSearchResults({}, term, options);
        return;
    }
    mWorker->Post(
        [this, superseded, code = mSearchCode, text, term, options](TranslatedApps& apps) {
            // Typing on has asked for another search already.
            if (*superseded)
                return;
            SearchOutcome out;
            try {
                out.Rows = runSearch(apps, code, text, options, superseded.get());
            } catch (const RuntimeException& e) {
                out.Error = QString::fromStdString(e.Message());
            }
            if (out.Rows.Stopped())
                return;  // a newer search is on its way
            const FoundStrings& rows = out.Rows;
            for (std::size_t i = 1; i < rows.Count(); ++i) {
                if (!Text::Equals(rows.Lang(i).StringRef(), rows.Lang(0).StringRef())) {
                    out.SeveralLanguages = true;
                    break;
                }
            }
            out.Applications = static_cast<qsizetype>(rows.AppCount());
            out.Catalogues = apps.Count();
            mWorker->Deliver([this, superseded, term, options, out = std::move(out)]() mutable {
                if (!*superseded)
                    showSearchResults(std::move(out), term, options);
            });
        },
        true);
}

void Window1::showSearchResults(SearchOutcome out, const QString& term,
                                const SearchOptions& options) {
    if (!out.Error.isEmpty()) {
        // A pattern typed half-way is often invalid: the results of the last valid one stay.
        showSearchError(out.Error);
        return;
    }
    showSearchError({});
    mShownRow.reset();
    mLookup.Drop();
    transList->Model()->Clear();
    findList->Model()->Clear();
    mFoundApplications = out.Applications;
    // During an import the search may have seen more catalogues than the last import reported.
    mState.Count = std::max(mState.Count, out.Catalogues);
    if (!term.trimmed().isEmpty()) {
        findList->setColumnHidden(kFindLang, !out.SeveralLanguages);
        QSet<int> marked{kFindKey, kFindValue};
        if (options.In == SearchOptions::Scope::KeysOnly)
            marked = {kFindKey};
        else if (options.In == SearchOptions::Scope::ValuesOnly)
            marked = {kFindValue};
        findList->SetHighlight(std::make_shared<MatchHighlight>(term, options), marked);
        findList->Model()->SetFound(std::move(out.Rows));
    }
    updateStates();
}

void Window1::showSearchError(const QString& message) {
    QString line = message;
    line.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    searchError->setText(line);
    searchError->setToolTip(line);
    searchError->setVisible(!line.isEmpty());
}

void Window1::searchModes_Change() {
    StoreSearchOptions(modes->Options());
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
    QStringList filters;
    for (const ExportFormat& f : kExportFormats)
        filters << tr(f.Filter);
    return filters;
}

void Window1::fileExport_Action() {
    if (findList->Model()->rowCount() == 0)
        return;
    QString filter = mExportFilter;
    const QString path = ChooseExportFile(filter);
    if (path.isEmpty())
        return;
    mExportFilter = filter;
    ExportResults(path, filter);
}

bool Window1::ExportResults(const QString& path, const QString& filter) {
    if (!mWorker || findList->Model()->rowCount() == 0)
        return false;
    const ExportFormat& format = exportFormatFor(path, filter);
    // The references and the order shown go to the worker, which makes the rows: the window's
    // thread copies no text.
    const FoundStrings shown = findList->Model()->Found();
    const std::vector<int> order = findList->ShownOrder();
    const QString name = QFileInfo(path).fileName();
    ResultsExport::Options options;
    options.Kind = format.Kind;
    options.Bom = format.Bom;
    options.SearchLang = mSearchCode;
    options.ToolVersion = VERBARIUM_VERSION;
    mExporting = true;
    showProgress(tr("Exporting \u201C%1\u201D\u2026").arg(name), 1, 1);
    mWorker->Post(
        [this, path, name, options, shown, order](TranslatedApps& apps) {
            std::vector<Tuple> found;
            found.reserve(order.size());
            for (const int row : order)
                found.push_back(shown.Row(static_cast<std::size_t>(row)));
            QString error;
            try {
                std::ostringstream out;
                const int total = static_cast<int>(found.size());
                ResultsExport::Write(out, found,
                                     ResultsExport::TranslationsFrom(
                                         apps, found, options.Kind, options.SearchLang,
                                         [&](std::size_t i) {
                                             postProgress(
                                                 tr("Exporting \u201C%1\u201D\u2026").arg(name),
                                                 static_cast<int>(i + 1), total, i == 0);
                                         }),
                                     options);
                AtomicFile::Write(path.toStdString(), std::move(out).str());
            } catch (const std::exception& e) {
                const auto* runtime = dynamic_cast<const RuntimeException*>(&e);
                error = runtime && runtime->ErrorNumber() != 0
                            ? QString::fromLocal8Bit(std::strerror(runtime->ErrorNumber()))
                            : QString::fromStdString(runtime ? runtime->Message() : e.what());
                Debugging::LogError(e.what(), nullptr, false, nullptr);
            }
            mWorker->Deliver([this, path, name, error, count = found.size()] {
                exportDone(path, name, error, static_cast<qsizetype>(count));
            });
        },
        true);
    return true;
}

void Window1::exportDone(const QString& path, const QString& name, const QString& error,
                         qsizetype count) {
    mExporting = false;
    if (mLongJobs == 0)
        hideProgress();
    if (!error.isEmpty()) {
        notices->AddNotice(tr("Couldn\u2019t export the results to \u201C%1\u201D: %2")
                               .arg(QDir::toNativeSeparators(path), error),
                           {}, {}, {}, kExportNotice);
        return;
    }
    notices->RemoveNotices(kExportNotice);
    statusBar()->showMessage(
        tr("Exported %1 to \u201C%2\u201D").arg(plural(count, tr("string"), tr("strings")), name),
        5000);
}

void Window1::updateStates() {
    const qsizetype apps = static_cast<qsizetype>(mState.Count);
    const QString term = keyEdit->text();
    const QString code = QString::fromStdString(mSearchCode);
    const int found = findList->Model()->rowCount();
    mMenu->FileExport->setEnabled(found > 0);
    Label1->setVisible(apps > 0);
    if (apps == 0 && mLongJobs > 0) {
        findList->SetPlaceholder(
            tr("Reading the applications\u2026 A search answers from those "
               "read so far."));
        counts->setText(tr("No applications imported yet"));
    } else if (apps == 0) {
        findList->SetPlaceholder(
            tr("Drop application bundles or folders of them here, or choose File \u203A "
               "Import\u2026, to look up how they word their strings; File \u203A Import This "
               "Computer\u2019s Translations adds those of this computer's own programs."));
        counts->setText(tr("No applications imported"));
    } else if (term.trimmed().isEmpty()) {
        findList->SetPlaceholder(tr("Type a term to search the strings of %1 in %2.")
                                     .arg(plural(apps, tr("application"), tr("applications")),
                                          EnglishLanguageName(code)));
        counts->setText(plural(apps, tr("application"), tr("applications")) +
                        QStringLiteral(" \u00B7 ") + code);
    } else {
        const QString none0 = modes->Options().Mode == SearchOptions::Match::Contains
                                  ? tr("No %1 strings contain \u201C%2\u201D")
                                  : tr("No %1 strings match \u201C%2\u201D");
        QString none = none0.arg(EnglishLanguageName(code), term);
        const bool leading = term.front().isSpace();
        const bool trailing = term.back().isSpace();
        if (leading && trailing)
            none += QStringLiteral("\n") + tr("The term starts and ends with a space.");
        else if (leading)
            none += QStringLiteral("\n") + tr("The term starts with a space.");
        else if (trailing)
            none += QStringLiteral("\n") + tr("The term ends with a space.");
        findList->SetPlaceholder(none);
        counts->setText(
            tr("%1 in %2")
                .arg(plural(found, tr("string"), tr("strings")),
                     plural(mFoundApplications, tr("application"), tr("applications"))) +
            QStringLiteral(" \u00B7 ") + code);
    }
    transList->SetPlaceholder(
        found > 0 && !mShownRow ? tr("Select a string to see its translations.") : QString());
}

void Window1::findList_Change() {
    const int row = findList->SelectedRow();
    if (row < 0) {
        // Nothing selected, nothing shown: the list never speaks for another string, not even
        // when a lookup asked for before answers late.
        mLookup.Drop();
        mShownRow.reset();
        transList->Model()->Clear();
        updateStates();
        return;
    }
    refreshTranslations(findList->Model()->Row(row));
}

void Window1::refreshTranslations(const Tuple& tuple) {
    mShownRow = tuple;
    transList->Model()->Clear();
    const bool grouped = mMenu->ViewGroupIdentical->isChecked();
    const bool similar = mMenu->ViewIncludeSimilar->isChecked();
    setTranslationColumns(transList, grouped, similar);
    updateStates();
    if (!mWorker)
        return;
    const auto superseded = mLookup.Next();
    mWorker->Post(
        [this, superseded, tuple, grouped, similar, code = mSearchCode](TranslatedApps& apps) {
            if (*superseded)
                return;
            std::vector<Tuple> rows = apps.GetTranslations(tuple, similar);
            if (grouped) {
                std::vector<Tuple> variants;
                for (const TranslationVariant& v : GroupTranslations(rows, code)) {
                    std::string names;
                    for (const std::string& app : v.Apps)
                        names += (names.empty() ? "" : ", ") + app;
                    variants.push_back(
                        Tuple::Of(v.Lang, v.Value, std::to_string(v.Apps.size()), names));
                }
                rows = std::move(variants);
            } else {
                LS::SortTranslations(rows, code);
            }
            mWorker->Deliver([this, superseded, rows = std::move(rows)]() mutable {
                if (*superseded)
                    return;
                transList->Model()->SetRows(std::move(rows));
                updateStates();
            });
        },
        true);
}

void Window1::viewOption_Action() {
    App::Prefs().SetValue(kGroupIdentical, mMenu->ViewGroupIdentical->isChecked());
    App::Prefs().SetValue(kIncludeSimilar, mMenu->ViewIncludeSimilar->isChecked());
    if (mShownRow)
        refreshTranslations(*mShownRow);
    else
        setTranslationColumns(transList, mMenu->ViewGroupIdentical->isChecked(),
                              mMenu->ViewIncludeSimilar->isChecked());
}

void Window1::editFind_Action() {
    activateWindow();
    keyEdit->setFocus(Qt::ShortcutFocusReason);
    keyEdit->selectAll();
}

void Window1::editCopyAll_Action() {
    QApplication::clipboard()->setText(transList->AllText());
}

void Window1::saveSplitter() {
    const QList<int> sizes = splitter->sizes();
    std::vector<Value> items;
    for (int size : sizes)
        items.emplace_back(size);
    App::Prefs().SetValue(kSplitterSizes, MakeArray(std::move(items), Value::Kind::Int32));
}

void Window1::restoreSplitter() {
    const auto stored = App::Prefs().ValueAsArray(kSplitterSizes);
    if (!stored || stored->Items.size() != 2)
        return;
    QList<int> sizes;
    for (const Value& v : stored->Items) {
        const std::int64_t size = v.Int64Value();
        // A size of its own making, or of a damaged file: the lists then share the space as at
        // first launch.
        if (size <= 0 || size > 100000)
            return;
        sizes << static_cast<int>(size);
    }
    // Sizes given before the window is laid out would be stretched to the lists' first sizes.
    if (isVisible())
        splitter->setSizes(sizes);
    else
        mPendingSplitter = sizes;
}

void Window1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!mPendingSplitter.isEmpty()) {
        splitter->setSizes(mPendingSplitter);
        mPendingSplitter.clear();
    }
}

void Window1::langBut_Action() {
    LangWin* dialog = LangWin::Instance(this);
    dialog->SetLanguages(mState.Languages);
    dialog->exec();
    if (dialog->hasChanged)
        updateTranslations();
}

void Window1::importFolderChosen() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Import Applications or Bundles"), QDir::homePath(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty())
        Import(FileItem::FromPath(folder.toStdString()));
}

void Window1::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile() &&
        QFileInfo(urls.first().toLocalFile()).isDir()) {
        event->acceptProposedAction();
    }
}

void Window1::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    Import(FileItem::FromPath(urls.first().toLocalFile().toStdString()));
}

void Window1::closeEvent(QCloseEvent* event) {
    saveSplitter();
    App::ReleasePrefs();
    event->accept();
}

}  // namespace verbarium::frontend

#include "frontend/Window1.h"

#include <filesystem>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include "catalogue/LanguageCodes.h"
#include "catalogue/LanguageSettings.h"
#include "catalogue/TranslatedApps.h"
#include "frontend/AnchoredPanel.h"
#include "frontend/App.h"
#include "frontend/FileTypes.h"
#include "frontend/Fonts.h"
#include "frontend/LangWin.h"
#include "frontend/MenuBar1.h"
#include "persistence/SmartPreferences.h"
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

}  // namespace

Window1::Window1(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Verbarium"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    MenuBar1* menu = App::Instance() != nullptr ? App::Instance()->Menu() : new MenuBar1(this);
    mMenu = menu;
    setMenuBar(menu);
    connect(menu->FileImport, &QAction::triggered, this, [this] { importFolderChosen(); });
    connect(menu->FileSkipUnreadable, &QAction::triggered, this,
            [this](bool checked) { fileSkipUnreadable_Action(checked); });

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    notices = new NoticeBar(central);
    column->addWidget(notices);
    auto* panel = new AnchoredPanel(QSize(605, 522), central);
    column->addWidget(panel, 1);
    setCentralWidget(central);

    using A = AnchoredPanel;
    keyEdit = new QLineEdit;
    keyEdit->setObjectName(QStringLiteral("keyEdit"));
    keyEdit->setClearButtonEnabled(true);
    langBut = new QPushButton(tr("Languages"));
    langBut->setObjectName(QStringLiteral("langBut"));
    langBut->setAutoDefault(false);
    findList = new TransListbox(
        {tr("Lang"), tr("Application"), tr("Context"), tr("Key"), tr("Value")}, {0, 4, 1, 2, 3});
    findList->setObjectName(QStringLiteral("findList"));
    findList->SetColumnWidths(QStringLiteral("46,16%,16%,20%"));
    transList = new TransListbox({tr("Lang"), tr("Application"), tr("Value")}, {0, 4, 3});
    transList->setObjectName(QStringLiteral("transList"));
    transList->SetColumnWidths(QStringLiteral("46,20%,"));
    Label1 = new QLabel(
        tr("Hint: You may also drag more apps or bundles into this window to include their "
           "translations."));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(SmallFont(Label1->font()));
    Label1->setTextInteractionFlags(Qt::NoTextInteraction);
    panel->Place(keyEdit, QRect(20, 14, 441, 22), A::Left | A::Top | A::Right);
    panel->Place(langBut, QRect(473, 14, 112, 20), A::Top | A::Right);
    panel->Place(findList, QRect(20, 48, 565, 184), A::Left | A::Top | A::Right);
    panel->Place(transList, QRect(20, 244, 565, 254), A::Left | A::Top | A::Right | A::Bottom);
    panel->Place(Label1, QRect(20, 502, 565, 20), A::Left | A::Right | A::Bottom);
    setTabOrder(keyEdit, findList);
    setTabOrder(findList, transList);
    setTabOrder(transList, langBut);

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
    menu->SetHandler(findList, QStringLiteral("EditCopy"),
                     [this] { return findList->_EditCopy_Action(); });
    menu->SetHandler(transList, QStringLiteral("EditCopy"),
                     [this] { return transList->_EditCopy_Action(); });

    mProgressText = new QLabel;
    mProgressBar = new QProgressBar;
    mProgressBar->setMaximumWidth(160);
    mProgressBar->setTextVisible(false);
    statusBar()->addWidget(mProgressText, 1);
    statusBar()->addPermanentWidget(mProgressBar);
    statusBar()->setSizeGripEnabled(false);
    statusBar()->hide();

    setAcceptDrops(true);
    // Content of 605 x 522 below the menu bar.
    resize(605, 522 + menuBar()->sizeHint().height());
    keyEdit->setFocus();
}

Window1::~Window1() = default;

std::shared_ptr<Dictionary> Window1::toBoolDict(const std::vector<std::string>& codes) {
    return LS::ToBoolDict(codes);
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
    if (!prefs.HasKey(LS::kImportsAtLaunch)) {
        prefs.SetValue(LS::kImportsAtLaunch, MakeStringArray(LS::DefaultImportsAtLaunch()));
    }

    mMenu->FileSkipUnreadable->setChecked(tolerantImport());

    mTrans = std::make_unique<TranslatedApps>();
    mTrans->BaseLang = prefs.Value(LS::kBaseCode, LS::kDefaultBaseCode).StringValue();

    // The languages are read after the launch imports; the search is prepared once, then.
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

bool Window1::Import(const std::shared_ptr<FileItem>& item) {
    if (!mTrans || mImporting)
        return false;
    mImporting = true;
    std::string bundlePath = item->NativePath();
    QString bundleName = QString::fromStdString(item->Name());
    mTrans->Progress = [&](const FileItem& bundle, int index, int count) {
        bundlePath = bundle.NativePath();
        bundleName = QString::fromStdString(bundle.Name());
        showProgress(tr("Importing \u201C%1\u201D\u2026").arg(bundleName), index, count);
    };
    // A single large bundle takes seconds: repaint now and then while it loads, not only
    // between bundles.
    QElapsedTimer sincePaint;
    sincePaint.start();
    mTrans->Working = [&] {
        if (sincePaint.elapsed() < 40)
            return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sincePaint.restart();
    };
    mTrans->Tolerant = tolerantImport();
    bool ok = true;
    try {
        mTrans->AddDir(item);
    } catch (const RuntimeException& e) {
        ok = false;
        if (mTrans->LastFailures().empty())
            showFailure(bundleName, bundlePath, e);
        else
            showFailures(item);
    } catch (const std::exception& e) {
        ok = false;
        notices->AddNotice(tr("Couldn\u2019t import \u201C%1\u201D: %2").arg(bundleName, e.what()));
        Debugging::LogError(e.what(), nullptr, false, nullptr);
    }
    mTrans->Progress = nullptr;
    mTrans->Working = nullptr;
    // Whatever was imported, the first search should not have to fold it while the user types.
    if (!mOpening) {
        showProgress(tr("Preparing the search\u2026"), 1, 1);
        mTrans->PrepareSearch(mSearchCode);
    }
    showSkipped();
    hideProgress();
    mImporting = false;
    return ok;
}

namespace {

// What an import error says, one line: the message with its control characters escaped and, for a
// syntax error, where it is.
QString failureText(const RuntimeException& e) {
    QString text = QString::fromStdString(
        Text::EscapeControls(e.Message().empty() ? e.TypeName() : e.Message()));
    if (const auto* custom = dynamic_cast<const CustomException*>(&e); custom && custom->Line) {
        text += QObject::tr(" (line %1, column %2)")
                    .arg(QString::number(custom->Line), QString::number(custom->Column));
    }
    return text;
}

// The file an import error concerns, or "".
std::string failureFile(const RuntimeException& e) {
    if (!e.Where.empty())
        return e.Where;
    if (auto* custom = dynamic_cast<const CustomException*>(&e); custom && custom->File)
        return custom->File->NativePath();
    return {};
}

}  // namespace

void Window1::showFailure(const QString& bundleName, const std::string& bundlePath,
                          const RuntimeException& e) {
    const std::string where = failureFile(e);
    QString summary = tr("Couldn\u2019t import \u201C%1\u201D").arg(bundleName);
    if (!where.empty())
        summary += QStringLiteral(" \u2014 ") + shownPath(where, bundlePath);
    summary += QStringLiteral(": ") + failureText(e);
    notices->AddNotice(summary, {}, tr("Skip Unreadable Files"),
                       [this, path = bundlePath] { importAgainTolerantly(path); });
    Debugging::LogError(Text::EscapeControls(e.Message().empty() ? e.TypeName() : e.Message()),
                        where.empty() ? nullptr : FileItem::FromPath(where), false, nullptr);
}

// One notice for every bundle of the import that failed, each with its file and reason in the list
// behind it, and a button that turns on tolerant reading and imports the item again.
void Window1::showFailures(const std::shared_ptr<FileItem>& item) {
    const std::vector<ImportFailure>& failures = mTrans->LastFailures();
    if (failures.size() == 1) {
        try {
            std::rethrow_exception(failures.front().Error);
        } catch (const RuntimeException& e) {
            const std::string& bundle = failures.front().Bundle;
            showFailure(QString::fromStdString(std::filesystem::path(bundle).filename().string()),
                        bundle, e);
            return;
        }
    }
    QStringList details;
    for (const ImportFailure& f : failures) {
        const std::filesystem::path bundle(f.Bundle);
        QString line = QString::fromStdString(bundle.filename().string());
        try {
            std::rethrow_exception(f.Error);
        } catch (const RuntimeException& e) {
            const std::string where = failureFile(e);
            if (!where.empty())
                line += QStringLiteral(" \u2014 ") + shownPath(where, f.Bundle);
            line += QStringLiteral(": ") + failureText(e);
            Debugging::LogError(
                Text::EscapeControls(e.Message().empty() ? e.TypeName() : e.Message()),
                where.empty() ? nullptr : FileItem::FromPath(where), false, nullptr);
        }
        details << line;
    }
    notices->AddNotice(tr("%1 bundles could not be imported").arg(failures.size()), details,
                       tr("Skip Unreadable Files"),
                       [this, path = item->NativePath()] { importAgainTolerantly(path); });
}

void Window1::importAgainTolerantly(const std::string& path) {
    mMenu->FileSkipUnreadable->setChecked(true);
    fileSkipUnreadable_Action(true);
    Import(FileItem::FromPath(path));
}

bool Window1::tolerantImport() const {
    const Value stored = App::Prefs().Value(LS::kTolerantImport, false);
    return stored.GetKind() == Value::Kind::Boolean && stored.BooleanValue();
}

void Window1::fileSkipUnreadable_Action(bool checked) {
    App::Prefs().SetValue(LS::kTolerantImport, checked);
}

// One notice for the whole import: how many files, in which bundle (or bundles), and each file
// with its reason in the list behind it.
void Window1::showSkipped() {
    const std::vector<SkippedFile>& skipped = mTrans->LastSkipped();
    if (skipped.empty())
        return;
    QStringList bundles;
    QStringList details;
    for (const SkippedFile& s : skipped) {
        std::filesystem::path bundle(s.Bundle);
        if (!bundle.has_filename())
            bundle = bundle.parent_path();
        const QString name = QStringLiteral("\u201C%1\u201D")
                                 .arg(QString::fromStdString(bundle.filename().string()));
        if (!bundles.contains(name))
            bundles << name;
        // Relative to the folder the bundle is in, so that each line starts with the bundle.
        details << shownPath(s.Path, bundle.parent_path().string()) + QStringLiteral(": ") +
                       QString::fromStdString(s.Reason);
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
    notices->AddNotice(summary, details);
}

void Window1::showProgress(const QString& text, int index, int count) {
    mProgressText->setText(count > 1 ? tr("%1 (%2 of %3)").arg(text).arg(index).arg(count) : text);
    mProgressBar->setRange(0, count > 1 ? count : 0);
    mProgressBar->setValue(index - 1);
    statusBar()->show();
    // Keep painting while the import runs; input waits until it is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Window1::hideProgress() {
    statusBar()->hide();
}

void Window1::updateTranslations() {
    SmartPreferences& prefs = App::Prefs();
    mTrans->OnlyLangs = LS::TargetSet(Helpers::StringValues(prefs.ValueAsArray(LS::kTargetCodes)));
    mSearchCode = LanguageCodes::Normalise(
        prefs.Value(LS::kSearchCode, LS::kDefaultSearchCode).StringValue());
    showProgress(tr("Preparing the search\u2026"), 1, 1);
    mTrans->PrepareSearch(mSearchCode);
    hideProgress();
}

void Window1::keyEdit_TextChange() {
    refreshTimer->start();
}

bool Window1::keyEdit_KeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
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

void Window1::refreshFindResults() {
    refreshTimer->stop();
    findList->Model()->Clear();
    const std::string text = keyEdit->text().toStdString();
    if (Text::Trim(text).empty() || !mTrans)
        return;
    findList->Model()->SetRows(mTrans->Find(mSearchCode, text));
}

void Window1::findList_Change() {
    const int row = findList->SelectedRow();
    if (row < 0)
        return;
    refreshTranslations(findList->Model()->Row(row));
}

void Window1::refreshTranslations(const Tuple& tuple) {
    transList->Model()->Clear();
    std::vector<Tuple> rows = mTrans->GetTranslations(tuple);
    LS::SortTranslations(rows, mSearchCode);
    transList->Model()->SetRows(std::move(rows));
}

void Window1::langBut_Action() {
    LangWin* dialog = LangWin::Instance(this);
    dialog->SetKnownCodes(mTrans ? mTrans->Languages() : std::vector<std::string>{});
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
    if (!mImporting && !urls.isEmpty() && urls.first().isLocalFile() &&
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
    App::ReleasePrefs();
    event->accept();
}

}  // namespace verbarium::frontend

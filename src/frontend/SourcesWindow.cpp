#include "frontend/SourcesWindow.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "catalogue/sources/ImportedPath.h"
#include "catalogue/views/WorkingSet.h"
#include "frontend/ImportReport.h"
#include "frontend/NoticeBar.h"
#include "persistence/CFPreferences.h"
#include "platform/FileItem.h"

namespace verbarium::frontend {

namespace {

enum Column { kPath, kKind, kApps, kStrings, kState, kColumns };

// A folder chooser that also takes a file: a single catalogue (.xcstrings, .po, .mo, .qm,
// .strings) imports as well as a folder.
class SourceDialog : public QFileDialog {
  public:
    SourceDialog(QWidget* parent, const QString& start)
        : QFileDialog(parent, QObject::tr("Import Applications, Folders or Files"), start) {
        setOption(QFileDialog::DontUseNativeDialog, true);
        setOption(QFileDialog::DontResolveSymlinks, true);
        setFileMode(QFileDialog::Directory);
        setLabelText(QFileDialog::Accept, QObject::tr("&Import"));
    }
    QString Chosen;

  protected:
    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && QFileInfo(files.first()).isFile()) {
            Chosen = files.first();
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
        if (result() == QDialog::Accepted && !selectedFiles().isEmpty())
            Chosen = selectedFiles().first();
    }
};

}  // namespace

SourcesWindow::SourcesWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("sourcesWindow"));
    setWindowTitle(tr("Sources"));
    mList = new QTreeWidget(this);
    mList->setObjectName(QStringLiteral("sourcesList"));
    mList->setColumnCount(kColumns);
    mList->setHeaderLabels(
        {tr("Source"), tr("Kind"), tr("Applications"), tr("Strings"), tr("State")});
    mList->setRootIsDecorated(false);
    mList->setUniformRowHeights(true);
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->header()->setStretchLastSection(true);
    mList->header()->setSectionResizeMode(kPath, QHeaderView::Interactive);
    connect(mList, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });

    auto* add = new QPushButton(tr("&Add\u2026"), this);
    mRemove = new QPushButton(tr("&Remove"), this);
    mToggle = new QPushButton(tr("Turn &Off"), this);
    mShow = new QPushButton(tr("Show in File &Manager"), this);
    mReadAgain = new QPushButton(tr("Read A&gain"), this);
    mReadAgain->setToolTip(tr("Read the source's files again, for what changed on disk."));
    mSkipped = new QPushButton(tr("Show S&kipped"), this);
    mSkipped->setToolTip(tr("List the files the source's reading skipped, and why."));
    connect(add, &QPushButton::clicked, this, [this] {
        if (AddSource)
            AddSource();
        Refresh();
    });
    mRemove->setObjectName(QStringLiteral("removeSource"));
    mToggle->setObjectName(QStringLiteral("toggleSource"));
    mReadAgain->setObjectName(QStringLiteral("readSourceAgain"));
    mSkipped->setObjectName(QStringLiteral("showSkipped"));
    connect(mRemove, &QPushButton::clicked, this, [this] { removeSelected(); });
    connect(mToggle, &QPushButton::clicked, this, [this] { toggleSelected(); });
    connect(mShow, &QPushButton::clicked, this, [this] { showSelected(); });
    connect(mReadAgain, &QPushButton::clicked, this, [this] { readSelectedAgain(); });
    connect(mSkipped, &QPushButton::clicked, this, [this] { showSkipped(); });
    // Two rows of buttons keep the window narrow enough for a small screen.
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, mRemove, mToggle, mReadAgain})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* more = new QHBoxLayout;
    for (QPushButton* b : {mSkipped, mShow})
        more->addWidget(b);
    more->addStretch(1);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    more->addWidget(close);

    auto* column = new QVBoxLayout(this);
    column->addWidget(mList, 1);
    column->addLayout(buttons);
    column->addLayout(more);
    resize(760, 320);
    updateButtons();
}

QString SourcesWindow::ChooseSource(QWidget* parent, const QString& start) {
    SourceDialog dialog(parent, start);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.Chosen;
}

void SourcesWindow::Reading(const std::string& path) {
    Record& r = mRecords[WorkingSet::Normalised(path)];
    r.Read = false;
    r.State = tr("reading\u2026");
    if (isVisible() && !mRefreshing)
        Refresh();
}

void SourcesWindow::Imported(const std::string& path, const std::vector<std::string>& catalogues,
                             long long strings, const QString& state,
                             const std::vector<SkippedFile>& skipped) {
    Record& r = mRecords[WorkingSet::Normalised(path)];
    r.Skipped = skipped;
    // A second import of the same source (read again, tolerantly) adds to what it brought.
    for (const std::string& name : catalogues)
        r.Catalogues.push_back(name);
    r.Strings += strings;
    r.Read = true;
    r.State = state;
    if (isVisible() && !mRefreshing)
        Refresh();
}

const SourcesWindow::Record* SourcesWindow::RecordOf(const std::string& path) const {
    const auto it = mRecords.find(WorkingSet::Normalised(path));
    return it == mRecords.end() ? nullptr : &it->second;
}

void SourcesWindow::Refresh() {
    if (mRefreshing)
        return;
    mRefreshing = true;
    CoreFoundation::CFPreferences::Refresh();
    const std::string selected = selectedPath();
    mList->clear();
    const QLocale locale;
    for (const WorkingSet::Source& source : WorkingSet::List()) {
        const ImportedPath what = ImportedPath::Classify(*FileItem::FromPath(source.Path));
        const bool missing = what.What == ImportedPath::Kind::Missing;
        auto it = mRecords.find(source.Path);
        // A source added elsewhere (the command-line tool) while this window ran is read now.
        if (it == mRecords.end() && source.On && !missing && ImportSource) {
            ImportSource(source.Path);
            it = mRecords.find(source.Path);
        }
        const Record* r = it == mRecords.end() ? nullptr : &it->second;
        QString state;
        if (!source.On)
            state = tr("off");
        else if (missing)
            state = tr("missing on disk");
        else if (r != nullptr)
            state = r->State;
        else
            state = tr("not read yet");
        auto* item = new QTreeWidgetItem(mList);
        item->setText(kPath, QString::fromStdString(source.Path));
        item->setToolTip(kPath, QString::fromStdString(source.Path));
        item->setData(kPath, Qt::UserRole, QString::fromStdString(source.Path));
        item->setData(kPath, Qt::UserRole + 1, source.On);
        item->setText(kKind, QObject::tr(WorkingSet::KindName(what).c_str()));
        if (r != nullptr && r->Read && source.On) {
            item->setText(kApps, locale.toString(static_cast<qlonglong>(r->Catalogues.size())));
            item->setText(kStrings, locale.toString(r->Strings));
        }
        item->setTextAlignment(kApps, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(kStrings, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(kState, state);
        item->setToolTip(kState, state);
        if (source.Path == selected)
            item->setSelected(true);
    }
    mList->resizeColumnToContents(kKind);
    mList->resizeColumnToContents(kApps);
    mList->resizeColumnToContents(kStrings);
    mList->setColumnWidth(kPath, std::max(mList->columnWidth(kPath), width() / 3));
    updateButtons();
    mRefreshing = false;
}

std::string SourcesWindow::selectedPath() const {
    const auto items = mList->selectedItems();
    return items.isEmpty() ? std::string()
                           : items.first()->data(kPath, Qt::UserRole).toString().toStdString();
}

void SourcesWindow::updateButtons() {
    const auto items = mList->selectedItems();
    const bool any = !items.isEmpty();
    mRemove->setEnabled(any);
    mToggle->setEnabled(any);
    mShow->setEnabled(any);
    const bool on = any && items.first()->data(kPath, Qt::UserRole + 1).toBool();
    mToggle->setText(!any || on ? tr("Turn &Off") : tr("Turn &On"));
    // A source turned off is read when it is turned on.
    mReadAgain->setEnabled(on);
    const Record* r = any ? RecordOf(selectedPath()) : nullptr;
    mSkipped->setEnabled(on && r != nullptr && r->Read && !r->Skipped.empty());
}

void SourcesWindow::removeSelected() {
    const std::string path = selectedPath();
    if (path.empty())
        return;
    const WorkingSet::Outcome done = WorkingSet::Apply(WorkingSet::Change::Remove, path);
    if (!done.Saved && SaveFailed)
        SaveFailed(QString::fromStdString(done.Error));
    if (auto it = mRecords.find(path); it != mRecords.end()) {
        if (DropCatalogues)
            DropCatalogues(it->second.Catalogues);
        mRecords.erase(it);
    }
    Refresh();
}

void SourcesWindow::toggleSelected() {
    const auto items = mList->selectedItems();
    if (items.isEmpty())
        return;
    const std::string path = selectedPath();
    const bool on = items.first()->data(kPath, Qt::UserRole + 1).toBool();
    const WorkingSet::Outcome done =
        WorkingSet::Apply(on ? WorkingSet::Change::TurnOff : WorkingSet::Change::TurnOn, path);
    if (!done.Saved && SaveFailed)
        SaveFailed(QString::fromStdString(done.Error));
    if (on) {
        // Kept but not searched: what it imported leaves the results now.
        if (auto it = mRecords.find(path); it != mRecords.end()) {
            if (DropCatalogues)
                DropCatalogues(it->second.Catalogues);
            mRecords.erase(it);
        }
    }
    // Turned on, the source is read again by Refresh.
    Refresh();
}

void SourcesWindow::showSelected() {
    const std::string path = selectedPath();
    if (path.empty())
        return;
    const QFileInfo info(QString::fromStdString(path));
    // A file or bundle is shown in the folder that holds it.
    const QString folder = info.isDir() && !QString::fromStdString(path).endsWith(".app")
                               ? info.absoluteFilePath()
                               : info.absolutePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void SourcesWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Whole on a small screen: narrower than its first size, its buttons still in view.
    if (const QScreen* shownOn = screen()) {
        const QRect room = shownOn->availableGeometry();
        if (width() > room.width() || height() > room.height())
            resize(size().boundedTo(room.size()));
        if (!room.contains(frameGeometry()))
            move(std::clamp(x(), room.left(), std::max(room.left(), room.right() + 1 - width())),
                 std::clamp(y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
    }
}

void SourcesWindow::readSelectedAgain() {
    const std::string path = selectedPath();
    const auto items = mList->selectedItems();
    if (path.empty() || !items.first()->data(kPath, Qt::UserRole + 1).toBool())
        return;
    std::vector<std::string> catalogues;
    if (auto it = mRecords.find(path); it != mRecords.end()) {
        catalogues = std::move(it->second.Catalogues);
        // What it brings now is counted afresh.
        it->second.Catalogues.clear();
        it->second.Strings = 0;
        it->second.Skipped.clear();
    }
    if (ReadSourceAgain)
        ReadSourceAgain(path, catalogues);
    Refresh();
}

void SourcesWindow::showSkipped() {
    const Record* r = RecordOf(selectedPath());
    if (r == nullptr || r->Skipped.empty())
        return;
    const auto notice = ImportReport::Skipped(r->Skipped);
    if (!notice)
        return;
    QList<NoticeDetail> details;
    for (const ImportNotice::Line& line : notice->Details)
        details << NoticeDetail{line.Bundle, line.File, line.Position, line.Reason};
    NoticeBar::ShowDetails(this, notice->Summary, details);
}

}  // namespace verbarium::frontend

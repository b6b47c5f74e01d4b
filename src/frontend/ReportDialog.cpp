/*
 * Runs a report job from the form to the screen and supplies the table pieces and export steps
 * that go with it. Refresh stops the job before it, has MakeJob read the form, and posts the
 * result to the worker, which makes the report from a snapshot. The closure that comes back
 * through Deliver shows the report only if the dialog still exists and has asked for nothing
 * since. A stop flag shared with the job and a generation counter decide that. Arrange has to run
 * before AddExportButton and before the first Refresh.
 */
#include "frontend/ReportDialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/views/AppFilter.h"
#include "frontend/CatalogueWorker.h"
#include "frontend/FileWriting.h"
#include "frontend/LanguageNames.h"
#include "frontend/ResultsModel.h"

namespace verbarium::frontend {

namespace ReportWidgets {

QStandardItem* Cell(const QString& text) {
    // One line per row, as the result lists show line ends; the tooltip has the text as it is.
    auto* item = new QStandardItem(ResultsModel::OnOneLine(text));
    item->setEditable(false);
    item->setToolTip(text);
    return item;
}

QStandardItem* NumberCell(std::size_t n) {
    QStandardItem* item = Cell(QString::number(n));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// The view does not take ownership of model, so the caller keeps it alive for as long as the view
// shows it.
QTableView* Table(QWidget* parent, QStandardItemModel* model, const QString& name,
                  const QString& accessibleName) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setAccessibleName(accessibleName);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setWordWrap(false);
    view->setAlternatingRowColors(true);
    return view;
}

}  // namespace ReportWidgets

ReportDialog::ReportDialog(QWidget* parent, ReportContext context, const QString& name,
                           const QString& noLanguage, const QString& csvName)
    : QDialog(parent), mContext(std::move(context)), mNoLanguage(noLanguage), mCsvName(csvName) {
    setObjectName(name + QStringLiteral("Dialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    LanguageBox = new QComboBox(this);
    LanguageBox->setObjectName(name + QStringLiteral("Language"));
    LanguageBox->setAccessibleName(tr("Target language"));
    for (const QString& code : mContext.Languages)
        LanguageBox->addItem(LanguageLabel(code), code);
    // findData gives -1 for a code that is not listed, and the first entry is taken instead. With
    // no languages at all nothing gets selected, Language() stays empty and Refresh shows
    // mNoLanguage.
    const int chosen = LanguageBox->findData(mContext.Language);
    LanguageBox->setCurrentIndex(chosen >= 0 ? chosen : 0);

    AppsEdit = new QLineEdit(this);
    AppsEdit->setObjectName(name + QStringLiteral("Apps"));
    AppsEdit->setAccessibleName(tr("Applications"));
    AppsEdit->setPlaceholderText(tr("every application, or e.g. gimp*, gtk*"));
    AppsEdit->setClearButtonEnabled(true);
    // The clear button is a child that setClearButtonEnabled creates, so this loop finds it only
    // after that call.
    for (QToolButton* clear : AppsEdit->findChildren<QToolButton*>())
        clear->setAccessibleName(tr("Clear the applications"));

    Form = new QFormLayout;
    Form->addRow(tr("&Language:"), LanguageBox);
    Form->addRow(tr("&Applications:"), AppsEdit);

    Status = new QLabel(this);
    Status->setObjectName(name + QStringLiteral("Status"));

    mFilterTimer = new QTimer(this);
    mFilterTimer->setSingleShot(true);
    mFilterTimer->setInterval(300);
    connect(mFilterTimer, &QTimer::timeout, this, &ReportDialog::Refresh);
    connect(AppsEdit, &QLineEdit::textChanged, this, &ReportDialog::RefreshSoon);
    // Connected after the box is filled: adding the first item changes the current index, and a
    // Refresh from this constructor would reach MakeJob, which is still pure virtual here.
    connect(LanguageBox, &QComboBox::currentIndexChanged, this, &ReportDialog::Refresh);

    ChooseCsvFile = [this] {
        return QFileDialog::getSaveFileName(this, tr("Export Report"),
                                            mCsvName.arg(QString::fromStdString(Language())),
                                            tr("CSV (*.csv)"));
    };
}

// Tells a job still running to end early. The job shares ownership of the flag, so it can go on
// reading it after the dialog is gone.
ReportDialog::~ReportDialog() {
    if (mStop)
        *mStop = true;
}

void ReportDialog::Arrange(QWidget* upper, QWidget* lower, int upperStretch, int lowerStretch) {
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(upper);
    split->addWidget(lower);
    split->setStretchFactor(0, upperStretch);
    split->setStretchFactor(1, lowerStretch);

    ExportCsvButton = new QPushButton(tr("Export &CSV\u2026"), this);
    ExportCsvButton->setAccessibleName(tr("Export the report as CSV"));
    ExportCsvButton->setEnabled(false);
    mExports.push_back(ExportCsvButton);
    mClose = new QPushButton(tr("Close"), this);
    mClose->setAccessibleName(tr("Close"));
    mButtons = new QHBoxLayout;
    mButtons->addWidget(Status, 1);
    mButtons->addWidget(ExportCsvButton);
    mButtons->addWidget(mClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Form);
    layout->addWidget(split, 1);
    layout->addLayout(mButtons);

    connect(ExportCsvButton, &QPushButton::clicked, this, &ReportDialog::exportCsv);
    connect(mClose, &QPushButton::clicked, this, &QDialog::close);
}

// Needs Arrange first, which creates mButtons and mClose and puts the CSV button in mExports, so
// that back() has an element. Each new button is linked between the last export and Close: after
// two calls the tab order is CSV, first, second, Close.
QPushButton* ReportDialog::AddExportButton(const QString& text, const QString& accessibleName) {
    auto* button = new QPushButton(text, this);
    button->setAccessibleName(accessibleName);
    button->setEnabled(false);
    // Before Close, on screen and in the tab order.
    mButtons->insertWidget(mButtons->indexOf(mClose), button);
    QWidget::setTabOrder(mExports.back(), button);
    QWidget::setTabOrder(button, mClose);
    mExports.push_back(button);
    return button;
}

std::string ReportDialog::Language() const {
    return LanguageBox->currentData().toString().toStdString();
}

std::vector<std::string> ReportDialog::AppsShown() const {
    return AppFilter::Split(AppsEdit->text().toStdString());
}

// Starting a running timer begins its 300 ms again, so a burst of typing leads to one Refresh,
// after the last change.
void ReportDialog::RefreshSoon() {
    mFilterTimer->start();
}

void ReportDialog::SetExportable(bool exportable) {
    for (QPushButton* button : mExports)
        button->setEnabled(exportable);
}

void ReportDialog::Refresh() {
    // A pending pause is dropped, since this report already reads the filter as it stands.
    mFilterTimer->stop();
    if (mStop)
        *mStop = true;
    if (!mContext.Worker || Language().empty()) {
        Status->setText(mNoLanguage);
        return;
    }
    // Each report gets a flag of its own. Setting the old one back to false would let the job just
    // stopped carry on.
    mStop = std::make_shared<std::atomic<bool>>(false);
    const int generation = ++mGeneration;
    mWorking = true;
    Status->setText(tr("Working\u2026"));
    // Nothing in this class enables the exports again; the subclass does so through SetExportable
    // once it has a report to write.
    SetExportable(false);
    QPointer<ReportDialog> self(this);
    CatalogueWorker* worker = mContext.Worker;
    // MakeJob runs here, before the post, so the form's widgets are read on the dialog's thread
    // and the worker gets only the finished job.
    worker->Post(
        [self, worker, job = MakeJob(), stop = mStop, generation](TranslatedApps& apps) {
            // A job overtaken while it waited in the queue ends before any work is done.
            if (*stop)
                return;
            std::function<void()> show = job(*apps.Snapshot(), stop.get());
            worker->Deliver([self, show = std::move(show), stop, generation] {
                // self is tested first because the generation is read through it. The flag also
                // covers a Refresh that found no language: that one sets the flag but returns
                // before counting a generation.
                if (!self || *stop || generation != self->mGeneration)
                    return;
                // Cleared before show, so that Working() is already false for the code show runs
                // and for receivers of ReportShown.
                self->mWorking = false;
                show();
                emit self->ReportShown();
            });
        },
        true);
}

bool ReportDialog::ExportCsv(const QString& path, QString* error) const {
    return WriteWholeFile(
        path, [this](std::ostream& out) { WriteCsv(out); }, error);
}

// An empty choose function counts as a cancelled choice, and nothing is written.
void ReportDialog::ExportWith(const std::function<QString()>& choose,
                              const std::function<bool(const QString&, QString*)>& write,
                              const QString& title, const QString& failure) {
    const QString path = choose ? choose() : QString();
    if (path.isEmpty())
        return;
    QString error;
    // Both values go into one arg call, which replaces them in a single pass: a path containing
    // "%2" is shown as it is and does not take in the error text.
    if (!write(path, &error))
        QMessageBox::warning(this, title, failure.arg(path, error));
}

void ReportDialog::exportCsv() {
    ExportWith(
        ChooseCsvFile,
        [this](const QString& path, QString* error) { return ExportCsv(path, error); },
        tr("Export Report"), tr("The report could not be written to \u201C%1\u201D: %2"));
}

}  // namespace verbarium::frontend

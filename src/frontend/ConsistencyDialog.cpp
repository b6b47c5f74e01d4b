#include "frontend/ConsistencyDialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <sstream>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/views/GlossaryExport.h"
#include "catalogue/views/ReportExport.h"
#include "frontend/CatalogueWorker.h"
#include "frontend/LanguageNames.h"
#include "frontend/ResultsModel.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

namespace verbarium::frontend {

namespace {

QString joinedNames(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& n : names)
        list << QString::fromStdString(n);
    return list.join(QStringLiteral(", "));
}

}  // namespace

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

using ReportWidgets::Cell;
using ReportWidgets::NumberCell;
using ReportWidgets::Table;

ConsistencyDialog::ConsistencyDialog(QWidget* parent, ReportContext context)
    : QDialog(parent), mContext(std::move(context)) {
    setObjectName(QStringLiteral("consistencyDialog"));
    setWindowTitle(tr("Consistency"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    LanguageBox = new QComboBox(this);
    LanguageBox->setObjectName(QStringLiteral("consistencyLanguage"));
    LanguageBox->setAccessibleName(tr("Target language"));
    for (const QString& code : mContext.Languages)
        LanguageBox->addItem(LanguageLabel(code), code);
    const int chosen = LanguageBox->findData(mContext.Language);
    LanguageBox->setCurrentIndex(chosen >= 0 ? chosen : 0);

    AppsEdit = new QLineEdit(this);
    AppsEdit->setObjectName(QStringLiteral("consistencyApps"));
    AppsEdit->setAccessibleName(tr("Applications"));
    AppsEdit->setPlaceholderText(tr("every application, or e.g. gimp*, gtk*"));
    AppsEdit->setClearButtonEnabled(true);
    for (QToolButton* clear : AppsEdit->findChildren<QToolButton*>())
        clear->setAccessibleName(tr("Clear the applications"));

    MinAppsBox = new QSpinBox(this);
    MinAppsBox->setObjectName(QStringLiteral("consistencyMinApps"));
    MinAppsBox->setAccessibleName(tr("Least number of applications"));
    MinAppsBox->setRange(1, 9999);
    MinAppsBox->setValue(2);

    auto* form = new QFormLayout;
    form->addRow(tr("&Language:"), LanguageBox);
    form->addRow(tr("&Applications:"), AppsEdit);
    form->addRow(tr("A&t least:"), MinAppsBox);
    MinAppsBox->setSuffix(tr(" applications"));

    mReportModel = new QStandardItemModel(0, 3, this);
    mReportModel->setHorizontalHeaderLabels(
        {tr("Wording"), tr("Applications"), tr("Translations")});
    ReportView = Table(this, mReportModel, QStringLiteral("consistencyReport"),
                       tr("Wordings translated in more than one way"));
    mVariantsModel = new QStandardItemModel(0, 3, this);
    mVariantsModel->setHorizontalHeaderLabels(
        {tr("Translation"), tr("Applications"), tr("Used by")});
    VariantsView =
        Table(this, mVariantsModel, QStringLiteral("consistencyVariants"), tr("Who says what"));

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(ReportView);
    split->addWidget(VariantsView);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("consistencyStatus"));
    ExportCsvButton = new QPushButton(tr("Export &CSV\u2026"), this);
    ExportCsvButton->setAccessibleName(tr("Export the report as CSV"));
    ExportCsvButton->setEnabled(false);
    ExportGlossaryButton = new QPushButton(tr("Export &TBX Glossary\u2026"), this);
    ExportGlossaryButton->setAccessibleName(tr("Export the report as a TBX glossary"));
    ExportGlossaryButton->setEnabled(false);
    auto* close = new QPushButton(tr("Close"), this);
    close->setAccessibleName(tr("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Status, 1);
    buttons->addWidget(ExportCsvButton);
    buttons->addWidget(ExportGlossaryButton);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(760, 560);

    mFilterTimer = new QTimer(this);
    mFilterTimer->setSingleShot(true);
    mFilterTimer->setInterval(300);
    connect(mFilterTimer, &QTimer::timeout, this, &ConsistencyDialog::Refresh);
    connect(AppsEdit, &QLineEdit::textChanged, mFilterTimer, qOverload<>(&QTimer::start));
    connect(MinAppsBox, &QSpinBox::valueChanged, mFilterTimer, qOverload<>(&QTimer::start));
    connect(LanguageBox, &QComboBox::currentIndexChanged, this, &ConsistencyDialog::Refresh);
    connect(ReportView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ConsistencyDialog::showVariants);
    connect(ExportCsvButton, &QPushButton::clicked, this, &ConsistencyDialog::exportCsv);
    connect(ExportGlossaryButton, &QPushButton::clicked, this, &ConsistencyDialog::exportTbx);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    ChooseCsvFile = [this] {
        return QFileDialog::getSaveFileName(
            this, tr("Export Report"),
            tr("consistency-%1.csv").arg(QString::fromStdString(Language())), tr("CSV (*.csv)"));
    };
    ChooseTbxFile = [this] {
        return QFileDialog::getSaveFileName(
            this, tr("Export Glossary"),
            tr("consistency-%1.tbx").arg(QString::fromStdString(Language())),
            tr("TBX glossary (*.tbx)"));
    };
    Refresh();
}

ConsistencyDialog::~ConsistencyDialog() {
    if (mStop)
        *mStop = true;
}

std::string ConsistencyDialog::Language() const {
    return LanguageBox->currentData().toString().toStdString();
}

void ConsistencyDialog::Refresh() {
    mFilterTimer->stop();
    if (mStop)
        *mStop = true;
    if (!mContext.Worker || Language().empty()) {
        Status->setText(tr("No target language to compare."));
        return;
    }
    mStop = std::make_shared<std::atomic<bool>>(false);
    const int generation = ++mGeneration;
    mWorking = true;
    Status->setText(tr("Working\u2026"));
    ExportCsvButton->setEnabled(false);
    ExportGlossaryButton->setEnabled(false);
    ConsistencyReport::Query query;
    query.SearchCode = mContext.SearchCode;
    query.Lang = Language();
    query.Apps.Shown = AppFilter::Split(AppsEdit->text().toStdString());
    query.MinApps = static_cast<std::size_t>(MinAppsBox->value());
    QPointer<ConsistencyDialog> self(this);
    CatalogueWorker* worker = mContext.Worker;
    worker->Post(
        [self, worker, query, stop = mStop, generation](TranslatedApps& apps) {
            if (*stop)
                return;
            std::vector<ConsistencyReport::Item> items =
                ConsistencyReport::Make(*apps.Snapshot(), query, stop.get());
            worker->Deliver([self, items = std::move(items), stop, generation]() mutable {
                if (!self || *stop || generation != self->mGeneration)
                    return;
                self->showReport(std::move(items));
            });
        },
        true);
}

void ConsistencyDialog::showReport(std::vector<ConsistencyReport::Item> items) {
    mWorking = false;
    mItems = std::move(items);
    mReportModel->removeRows(0, mReportModel->rowCount());
    mVariantsModel->removeRows(0, mVariantsModel->rowCount());
    for (const ConsistencyReport::Item& item : mItems) {
        QStringList ways;
        for (const ConsistencyReport::Variant& v : item.Variants)
            ways << tr("%1 \u00D7%2").arg(QString::fromStdString(v.Translation)).arg(v.Apps.size());
        mReportModel->appendRow({Cell(QString::fromStdString(item.Wording)),
                                 NumberCell(item.Apps.size()),
                                 Cell(ways.join(QStringLiteral(", ")))});
    }
    ReportView->resizeColumnToContents(1);
    ReportView->setColumnWidth(0, std::max(220, ReportView->viewport()->width() / 4));
    Status->setText(mItems.empty() ? tr("No wording is translated in more than one way.")
                    : mItems.size() == 1
                        ? tr("1 wording translated in more than one way")
                        : tr("%1 wordings translated in more than one way")
                              .arg(QLocale().toString(static_cast<qlonglong>(mItems.size()))));
    ExportCsvButton->setEnabled(!mItems.empty());
    ExportGlossaryButton->setEnabled(!mItems.empty());
    if (!mItems.empty())
        ReportView->selectRow(0);
    emit ReportShown();
}

void ConsistencyDialog::showVariants() {
    mVariantsModel->removeRows(0, mVariantsModel->rowCount());
    const int row = ReportView->currentIndex().row();
    if (row < 0 || static_cast<std::size_t>(row) >= mItems.size())
        return;
    for (const ConsistencyReport::Variant& v : mItems[static_cast<std::size_t>(row)].Variants)
        mVariantsModel->appendRow({Cell(QString::fromStdString(v.Translation)),
                                   NumberCell(v.Apps.size()), Cell(joinedNames(v.Apps))});
    VariantsView->resizeColumnToContents(1);
    VariantsView->setColumnWidth(0, std::max(220, VariantsView->viewport()->width() / 3));
}

bool ConsistencyDialog::ExportCsv(const QString& path, QString* error) const {
    try {
        std::ostringstream out;
        ReportExport::WriteConsistency(out, mItems, ResultsExport::Format::Csv);
        AtomicFile::Write(path.toStdString(), std::move(out).str());
        return true;
    } catch (const std::exception& e) {
        const auto* runtime = dynamic_cast<const RuntimeException*>(&e);
        if (error)
            *error = QString::fromStdString(runtime ? runtime->Message() : e.what());
        return false;
    }
}

bool ConsistencyDialog::ExportTbx(const QString& path, QString* error) const {
    try {
        std::ostringstream out;
        GlossaryExport::WriteTbx(out,
                                 GlossaryExport::FromReport(ConsistencyReport::AsSplitReport(
                                     mItems, mContext.SearchCode, Language())),
                                 {{}, VERBARIUM_VERSION});
        AtomicFile::Write(path.toStdString(), std::move(out).str());
        return true;
    } catch (const std::exception& e) {
        const auto* runtime = dynamic_cast<const RuntimeException*>(&e);
        if (error)
            *error = QString::fromStdString(runtime ? runtime->Message() : e.what());
        return false;
    }
}

void ConsistencyDialog::exportTbx() {
    const QString path = ChooseTbxFile ? ChooseTbxFile() : QString();
    if (path.isEmpty())
        return;
    QString error;
    if (!ExportTbx(path, &error))
        QMessageBox::warning(
            this, tr("Export Glossary"),
            tr("The glossary could not be written to \u201C%1\u201D: %2").arg(path, error));
}

void ConsistencyDialog::exportCsv() {
    const QString path = ChooseCsvFile ? ChooseCsvFile() : QString();
    if (path.isEmpty())
        return;
    QString error;
    if (!ExportCsv(path, &error))
        QMessageBox::warning(
            this, tr("Export Report"),
            tr("The report could not be written to \u201C%1\u201D: %2").arg(path, error));
}

}  // namespace verbarium::frontend

#include "frontend/UntranslatedDialog.h"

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
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <sstream>

#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/views/ReportExport.h"
#include "frontend/CatalogueWorker.h"
#include "frontend/LanguageNames.h"
#include "platform/AtomicFile.h"
#include "platform/Exceptions.h"

namespace verbarium::frontend {

using ReportWidgets::Cell;
using ReportWidgets::NumberCell;
using ReportWidgets::Table;

UntranslatedDialog::UntranslatedDialog(QWidget* parent, ReportContext context)
    : QDialog(parent), mContext(std::move(context)) {
    setObjectName(QStringLiteral("untranslatedDialog"));
    setWindowTitle(tr("Untranslated"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    LanguageBox = new QComboBox(this);
    LanguageBox->setObjectName(QStringLiteral("untranslatedLanguage"));
    LanguageBox->setAccessibleName(tr("Target language"));
    for (const QString& code : mContext.Languages)
        LanguageBox->addItem(LanguageLabel(code), code);
    const int chosen = LanguageBox->findData(mContext.Language);
    LanguageBox->setCurrentIndex(chosen >= 0 ? chosen : 0);

    AppsEdit = new QLineEdit(this);
    AppsEdit->setObjectName(QStringLiteral("untranslatedApps"));
    AppsEdit->setAccessibleName(tr("Applications"));
    AppsEdit->setPlaceholderText(tr("every application, or e.g. gimp*, gtk*"));
    AppsEdit->setClearButtonEnabled(true);
    for (QToolButton* clear : AppsEdit->findChildren<QToolButton*>())
        clear->setAccessibleName(tr("Clear the applications"));

    auto* form = new QFormLayout;
    form->addRow(tr("&Language:"), LanguageBox);
    form->addRow(tr("&Applications:"), AppsEdit);

    mAppsModel = new QStandardItemModel(0, 4, this);
    mAppsModel->setHorizontalHeaderLabels(
        {tr("Application"), tr("Strings"), tr("Unchanged"), tr("Missing")});
    AppsView = Table(this, mAppsModel, QStringLiteral("untranslatedApps"),
                     tr("Applications leaving strings untranslated"));
    mStringsModel = new QStandardItemModel(0, 5, this);
    mStringsModel->setHorizontalHeaderLabels(
        {tr("Application"), tr("Kind"), tr("Key"), tr("Source Text"), tr("Translation")});
    StringsView = Table(this, mStringsModel, QStringLiteral("untranslatedStrings"),
                        tr("Untranslated strings"));

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(AppsView);
    split->addWidget(StringsView);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);

    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("untranslatedStatus"));
    Status->setWordWrap(true);
    ExportCsvButton = new QPushButton(tr("Export &CSV\u2026"), this);
    ExportCsvButton->setAccessibleName(tr("Export the report as CSV"));
    ExportCsvButton->setEnabled(false);
    auto* close = new QPushButton(tr("Close"), this);
    close->setAccessibleName(tr("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Status, 1);
    buttons->addWidget(ExportCsvButton);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(820, 600);

    mFilterTimer = new QTimer(this);
    mFilterTimer->setSingleShot(true);
    mFilterTimer->setInterval(300);
    connect(mFilterTimer, &QTimer::timeout, this, &UntranslatedDialog::Refresh);
    connect(AppsEdit, &QLineEdit::textChanged, mFilterTimer, qOverload<>(&QTimer::start));
    connect(LanguageBox, &QComboBox::currentIndexChanged, this, &UntranslatedDialog::Refresh);
    connect(AppsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &UntranslatedDialog::showStrings);
    connect(ExportCsvButton, &QPushButton::clicked, this, &UntranslatedDialog::exportCsv);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    ChooseCsvFile = [this] {
        return QFileDialog::getSaveFileName(
            this, tr("Export Report"),
            tr("untranslated-%1.csv").arg(QString::fromStdString(Language())), tr("CSV (*.csv)"));
    };
    Refresh();
}

UntranslatedDialog::~UntranslatedDialog() {
    if (mStop)
        *mStop = true;
}

std::string UntranslatedDialog::Language() const {
    return LanguageBox->currentData().toString().toStdString();
}

void UntranslatedDialog::Refresh() {
    mFilterTimer->stop();
    if (mStop)
        *mStop = true;
    if (!mContext.Worker || Language().empty()) {
        Status->setText(tr("No target language to look into."));
        return;
    }
    mStop = std::make_shared<std::atomic<bool>>(false);
    const int generation = ++mGeneration;
    mWorking = true;
    Status->setText(tr("Working\u2026"));
    ExportCsvButton->setEnabled(false);
    UntranslatedReport::Query query;
    query.SearchCode = mContext.SearchCode;
    query.Lang = Language();
    query.Apps.Shown = AppFilter::Split(AppsEdit->text().toStdString());
    QPointer<UntranslatedDialog> self(this);
    CatalogueWorker* worker = mContext.Worker;
    worker->Post(
        [self, worker, query, stop = mStop, generation](TranslatedApps& apps) {
            if (*stop)
                return;
            UntranslatedReport::Report report =
                UntranslatedReport::Make(*apps.Snapshot(), query, stop.get());
            worker->Deliver([self, report = std::move(report), stop, generation]() mutable {
                if (!self || *stop || generation != self->mGeneration)
                    return;
                self->showReport(std::move(report));
            });
        },
        true);
}

void UntranslatedDialog::showReport(UntranslatedReport::Report report) {
    mWorking = false;
    mReport = std::move(report);
    mAppsModel->removeRows(0, mAppsModel->rowCount());
    std::size_t strings = 0;
    for (const UntranslatedReport::App& app : mReport.Apps) {
        mAppsModel->appendRow({Cell(QString::fromStdString(app.Name)), NumberCell(app.Strings),
                               NumberCell(app.Unchanged), NumberCell(app.Missing)});
        strings += app.Entries.size();
    }
    AppsView->resizeColumnsToContents();
    AppsView->setColumnWidth(0,
                             std::max(AppsView->columnWidth(0), AppsView->viewport()->width() / 3));
    const QLocale locale;
    QString status;
    if (mReport.Apps.empty())
        status = tr("No application leaves a string untranslated.");
    else if (strings == 1)
        status = tr("1 string left untranslated in 1 application.");
    else if (mReport.Apps.size() == 1)
        status = tr("%1 strings left untranslated in 1 application.")
                     .arg(locale.toString(static_cast<qlonglong>(strings)));
    else
        status = tr("%1 strings left untranslated in %2 applications.")
                     .arg(locale.toString(static_cast<qlonglong>(strings)),
                          locale.toString(static_cast<qlonglong>(mReport.Apps.size())));
    if (!mReport.WithoutLanguage.empty()) {
        QStringList names;
        for (const std::string& n : mReport.WithoutLanguage)
            names << QString::fromStdString(n);
        status += QLatin1Char(' ') +
                  tr("Not translated into this language at all: %1.").arg(names.join(", "));
        Status->setToolTip(names.join(QLatin1Char('\n')));
    } else {
        Status->setToolTip({});
    }
    Status->setText(status);
    ExportCsvButton->setEnabled(!mReport.Apps.empty());
    showStrings();
    emit ReportShown();
}

void UntranslatedDialog::showStrings() {
    mStringsModel->removeRows(0, mStringsModel->rowCount());
    const int row = AppsView->currentIndex().row();
    const auto add = [&](const UntranslatedReport::App& app) {
        for (const UntranslatedReport::Entry& e : app.Entries) {
            const QString kind =
                e.What == UntranslatedReport::Kind::Unchanged ? tr("unchanged") : tr("missing");
            mStringsModel->appendRow({Cell(QString::fromStdString(app.Name)), Cell(kind),
                                      Cell(QString::fromStdString(e.Key)),
                                      Cell(QString::fromStdString(e.Source)),
                                      Cell(QString::fromStdString(e.Value))});
        }
    };
    if (row >= 0 && static_cast<std::size_t>(row) < mReport.Apps.size()) {
        add(mReport.Apps[static_cast<std::size_t>(row)]);
    } else {
        for (const UntranslatedReport::App& app : mReport.Apps)
            add(app);
    }
    // The texts get the room: the key a fifth, the source text a third.
    const int width = StringsView->viewport()->width();
    StringsView->resizeColumnToContents(1);
    StringsView->setColumnWidth(0, std::max(120, width / 7));
    StringsView->setColumnWidth(2, std::max(120, width / 5));
    StringsView->setColumnWidth(3, std::max(160, width / 3));
}

bool UntranslatedDialog::ExportCsv(const QString& path, QString* error) const {
    try {
        std::ostringstream out;
        ReportExport::WriteUntranslated(out, mReport, ResultsExport::Format::Csv);
        AtomicFile::Write(path.toStdString(), std::move(out).str());
        return true;
    } catch (const std::exception& e) {
        const auto* runtime = dynamic_cast<const RuntimeException*>(&e);
        if (error)
            *error = QString::fromStdString(runtime ? runtime->Message() : e.what());
        return false;
    }
}

void UntranslatedDialog::exportCsv() {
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

/*
 * Shows one report in two tables: applications with their counts above, single strings below.
 * MakeJob pairs the making of the report with showReport, which keeps the result in mReport, fills
 * the upper table and the status line and then calls showStrings for the lower one. Row n of the
 * upper table stands for element n of mReport.Apps, so the two must keep the same order.
 */
#include "frontend/UntranslatedDialog.h"

#include <QLabel>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <ostream>

#include "catalogue/views/ReportExport.h"

namespace verbarium::frontend {

using ReportWidgets::Cell;
using ReportWidgets::NumberCell;
using ReportWidgets::Table;

// The models and views come before Refresh, because showReport writes into them.
UntranslatedDialog::UntranslatedDialog(QWidget* parent, ReportContext context)
    : ReportDialog(parent, std::move(context), QStringLiteral("untranslated"),
                   tr("No target language to look into."), tr("untranslated-%1.csv")) {
    setWindowTitle(tr("Untranslated"));

    mAppsModel = new QStandardItemModel(0, 4, this);
    mAppsModel->setHorizontalHeaderLabels(
        {tr("Application"), tr("Strings"), tr("Unchanged"), tr("Missing")});
    AppsView = Table(this, mAppsModel, QStringLiteral("untranslatedAppsTable"),
                     tr("Applications leaving strings untranslated"));
    mStringsModel = new QStandardItemModel(0, 5, this);
    mStringsModel->setHorizontalHeaderLabels(
        {tr("Application"), tr("Kind"), tr("Key"), tr("Source Text"), tr("Translation")});
    StringsView = Table(this, mStringsModel, QStringLiteral("untranslatedStrings"),
                        tr("Untranslated strings"));

    Arrange(AppsView, StringsView, 1, 2);
    Status->setWordWrap(true);
    resize(820, 600);

    // A selection model belongs to the model set on its view, so this connection lasts while
    // AppsView keeps mAppsModel. New reports replace rows in that model and don't set another.
    connect(AppsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &UntranslatedDialog::showStrings);
    Refresh();
}

ReportDialog::Job UntranslatedDialog::MakeJob() {
    return JobFor(UntranslatedReport::Query(), &UntranslatedReport::Make, this,
                  &UntranslatedDialog::showReport);
}

void UntranslatedDialog::showReport(UntranslatedReport::Report report) {
    mReport = std::move(report);
    // Removing the rows keeps the heading labels, which clear() would drop with them.
    mAppsModel->removeRows(0, mAppsModel->rowCount());
    std::size_t strings = 0;
    for (const UntranslatedReport::App& app : mReport.Apps) {
        mAppsModel->appendRow({Cell(QString::fromStdString(app.Name)), NumberCell(app.Strings),
                               NumberCell(app.Unchanged), NumberCell(app.Missing)});
        // The status counts the entries listed below, not the sum of the Strings column.
        strings += app.Entries.size();
    }
    AppsView->resizeColumnsToContents();
    // At least a third of the view: a viewport of 780 gives the names 260, more when they need it.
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
    SetExportable(!mReport.Apps.empty());
    // Called outright, since with no current row before and after the refill no signal would come.
    showStrings();
}

// Runs for a change of row and at the end of showReport. With no current row, row() is -1 and the
// strings of every application are listed; the upper bound guards against a row the new report no
// longer has.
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
    // At a width of 700 the columns get 120 (700 / 7 is only 100), 140 and 233.
    StringsView->setColumnWidth(0, std::max(120, width / 7));
    StringsView->setColumnWidth(2, std::max(120, width / 5));
    StringsView->setColumnWidth(3, std::max(160, width / 3));
}

// Writes the whole report, whichever application is selected.
void UntranslatedDialog::WriteCsv(std::ostream& out) const {
    ReportExport::WriteUntranslated(out, mReport, ResultsExport::Format::Csv);
}

}  // namespace verbarium::frontend

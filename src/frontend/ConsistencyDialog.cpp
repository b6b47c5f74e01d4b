/*
 * Fills two linked tables from one report kept in mItems: the first has a row per wording, the
 * second the variants of the current row. MakeJob passes the query on, and its answer comes to
 * showReport, which replaces mItems, rebuilds the first table and selects its first row; the
 * selection signal then leads to showVariants. Row n of the first table stands for item n, so the
 * rows must stay in the order of mItems. Both exports write from mItems, not from the tables.
 */
#include "frontend/ConsistencyDialog.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <ostream>

#include "catalogue/views/GlossaryExport.h"
#include "catalogue/views/ReportExport.h"
#include "frontend/FileWriting.h"

namespace verbarium::frontend {

namespace {

// Keeps the order given; an empty list gives an empty text.
QString joinedNames(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& n : names)
        list << QString::fromStdString(n);
    return list.join(QStringLiteral(", "));
}

}  // namespace

using ReportWidgets::Cell;
using ReportWidgets::NumberCell;
using ReportWidgets::Table;

ConsistencyDialog::ConsistencyDialog(QWidget* parent, ReportContext context)
    : ReportDialog(parent, std::move(context), QStringLiteral("consistency"),
                   tr("No target language to compare."), tr("consistency-%1.csv")) {
    setWindowTitle(tr("Consistency"));

    // The starting value is set before valueChanged is connected below, so building the dialog
    // calls no RefreshSoon; the Refresh at the end asks for the first report.
    MinAppsBox = new QSpinBox(this);
    MinAppsBox->setObjectName(QStringLiteral("consistencyMinApps"));
    MinAppsBox->setAccessibleName(tr("Least number of applications"));
    MinAppsBox->setRange(1, 9999);
    MinAppsBox->setValue(2);
    Form->addRow(tr("A&t least:"), MinAppsBox);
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

    Arrange(ReportView, VariantsView, 3, 1);
    ExportGlossaryButton = AddExportButton(tr("Export &TBX Glossary\u2026"),
                                           tr("Export the report as a TBX glossary"));
    resize(760, 560);

    connect(MinAppsBox, &QSpinBox::valueChanged, this, &ConsistencyDialog::RefreshSoon);
    connect(ReportView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ConsistencyDialog::showVariants);
    // ChooseTbxFile is read at the click, not when connecting, so the function set below, or one
    // put there later, is the one used.
    connect(ExportGlossaryButton, &QPushButton::clicked, this, [this] {
        ExportWith(
            ChooseTbxFile,
            [this](const QString& path, QString* error) { return ExportTbx(path, error); },
            tr("Export Glossary"), tr("The glossary could not be written to \u201C%1\u201D: %2"));
    });

    ChooseTbxFile = [this] {
        return QFileDialog::getSaveFileName(
            this, tr("Export Glossary"),
            tr("consistency-%1.tbx").arg(QString::fromStdString(Language())),
            tr("TBX glossary (*.tbx)"));
    };
    // Comes last, when the models, views and connections exist. A virtual call made from the base
    // constructor would not reach this class's overrides.
    Refresh();
}

// The box is read here, and the query carries its number by value. The range starts at 1, so the
// cast to an unsigned type cannot wrap.
ReportDialog::Job ConsistencyDialog::MakeJob() {
    ConsistencyReport::Query query;
    query.MinApps = static_cast<std::size_t>(MinAppsBox->value());
    return JobFor(std::move(query), &ConsistencyReport::Make, this, &ConsistencyDialog::showReport);
}

// Removing rows can change the current row and so call showVariants at once, with mItems already
// new; its check of the row covers that. The variants are cleared here too, because an empty
// report selects no row that would replace them.
void ConsistencyDialog::showReport(std::vector<ConsistencyReport::Item> items) {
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
    // The count column takes just the width it needs. The wording column gets a quarter of the
    // view, but at least 220 pixels: a view 1000 wide gives 250, one 760 wide gives 220 instead of
    // 190.
    ReportView->resizeColumnToContents(1);
    ReportView->setColumnWidth(0, std::max(220, ReportView->viewport()->width() / 4));
    Status->setText(mItems.empty() ? tr("No wording is translated in more than one way.")
                    : mItems.size() == 1
                        ? tr("1 wording translated in more than one way")
                        : tr("%1 wordings translated in more than one way")
                              .arg(QLocale().toString(static_cast<qlonglong>(mItems.size()))));
    SetExportable(!mItems.empty());
    // Making row 0 current raises currentRowChanged, which fills the variants table.
    if (!mItems.empty())
        ReportView->selectRow(0);
}

void ConsistencyDialog::showVariants() {
    mVariantsModel->removeRows(0, mVariantsModel->rowCount());
    // The row is -1 when nothing is current; the second table then stays empty.
    const int row = ReportView->currentIndex().row();
    if (row < 0 || static_cast<std::size_t>(row) >= mItems.size())
        return;
    for (const ConsistencyReport::Variant& v : mItems[static_cast<std::size_t>(row)].Variants)
        mVariantsModel->appendRow({Cell(QString::fromStdString(v.Translation)),
                                   NumberCell(v.Apps.size()), Cell(joinedNames(v.Apps))});
    VariantsView->resizeColumnToContents(1);
    VariantsView->setColumnWidth(0, std::max(220, VariantsView->viewport()->width() / 3));
}

void ConsistencyDialog::WriteCsv(std::ostream& out) const {
    ReportExport::WriteConsistency(out, mItems, ResultsExport::Format::Csv);
}

bool ConsistencyDialog::ExportTbx(const QString& path, QString* error) const {
    return WriteWholeFile(
        path,
        [this](std::ostream& out) {
            // AsSplitReport needs the two languages beside the items, which do not carry them
            // here. The function runs before WriteWholeFile returns, so capturing this is enough.
            GlossaryExport::WriteTbx(out,
                                     GlossaryExport::FromReport(ConsistencyReport::AsSplitReport(
                                         mItems, mContext.SearchCode, Language())),
                                     {{}, VERBARIUM_VERSION});
        },
        error);
}

}  // namespace verbarium::frontend

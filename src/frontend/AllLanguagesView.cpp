/*
 * Turns rows of translations into groups of strings worded alike, and shows them in a dialog that
 * can copy or export them. Show stores the table and the glossary, then fill draws the grid from
 * Cells. Tsv and ExportCsv call Cells again with the state of the transpose box instead of reading
 * the grid, so the dashes and language labels put there for display don't reach the output.
 * ExportTbx uses only the stored glossary. Both export buttons go through exportTo, which asks for
 * a path and reports the outcome in the heading.
 */
#include "frontend/AllLanguagesView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "catalogue/language/LanguageCodes.h"
#include "catalogue/views/ResultsExport.h"
#include "frontend/FileWriting.h"
#include "frontend/LanguageNames.h"
#include "platform/Text.h"

namespace verbarium::frontend {

namespace {

// The separator is added only once out has text: "a" and "b" with " / " give "a / b", and no items
// give "", which is how a missing translation is passed on.
std::string joined(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : separator) + item;
    return out;
}

// A cell for a spreadsheet: quoted where it must be, and never read as a formula.
}  // namespace

// Works in three steps: settle the languages, collect the wordings of each string per language,
// then merge the strings whose wordings all agree. Every Values list ends up with one entry per
// language, in the order of Langs; Cells and the comparison of groups rely on that.
AllLanguagesTable AllLanguagesTable::Of(const std::vector<Tuple>& rows,
                                        std::vector<std::string> langs,
                                        const std::string& searchCode) {
    AllLanguagesTable table;
    // Normalised like the codes of the rows, since the two are compared as plain text below.
    const std::string search = LanguageCodes::Normalise(searchCode);
    if (langs.empty()) {
        for (const Tuple& row : rows) {
            const std::string code = LanguageCodes::Normalise(row[0].StringValue());
            if (std::find(langs.begin(), langs.end(), code) == langs.end())
                langs.push_back(code);
        }
        // The first test decides only when exactly one of the two is the searched language;
        // otherwise the codes are compared. With "fr" searched, de, fr and ja come out as fr, de,
        // ja.
        std::sort(langs.begin(), langs.end(), [&](const std::string& a, const std::string& b) {
            if ((a == search) != (b == search))
                return a == search;
            return Text::Compare(a, b) < 0;
        });
    }
    table.Langs = langs;
    // Each string's wordings per language (a string: an application's key in its context), the
    // strings in the order met.
    struct Unit {
        std::string App;
        std::vector<std::vector<std::string>> Wordings;
    };
    // The map holds positions in units and not pointers, because units may move its elements as it
    // grows.
    std::vector<Unit> units;
    std::map<std::string, std::size_t> unitOf;
    for (const Tuple& row : rows) {
        // Columns 0 to 4 are read below, so a shorter row can't be used.
        if (row.Count() < 5)
            continue;
        const auto lang =
            std::find(langs.begin(), langs.end(), LanguageCodes::Normalise(row[0].StringValue()));
        // Skipped before a unit is made, so a string that has rows only in languages outside langs
        // leaves no empty group behind.
        if (lang == langs.end())
            continue;
        const std::string app = row[4].StringValue();
        // The separator keeps the parts apart: without it, context "ab" with key "c" and context
        // "a" with key "bc" would count as the same string.
        const std::string id = app + '\x1F' + row[1].StringValue() + '\x1F' + row[2].StringValue();
        // For a new string, units.size() is the position its unit gets from the push_back that
        // follows; for a known one, try_emplace leaves the stored position alone.
        auto [at, added] = unitOf.try_emplace(id, units.size());
        if (added)
            units.push_back({app, std::vector<std::vector<std::string>>(langs.size())});
        // The position of the language in langs picks the slot, so every unit lists its languages
        // in the same order.
        std::vector<std::string>& values =
            units[at->second].Wordings[static_cast<std::size_t>(lang - langs.begin())];
        const std::string value = row[3].StringValue();
        // The same wording met twice for one string and language is kept once; different ones are
        // kept in the order met and later joined.
        if (std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    }
    // Strings translated alike in every language are one group, each application named once.
    for (const Unit& unit : units) {
        // A language without wordings gives "", so two strings match only if they also lack the
        // same translations.
        std::vector<std::string> values;
        for (const auto& each : unit.Wordings)
            values.push_back(joined(each, " / "));
        // Three strings worded alike, two from application A and one from B, become one group with
        // Apps {A, B}. The search goes through the groups made so far, so its cost grows with
        // strings times groups.
        auto same = std::find_if(table.Groups.begin(), table.Groups.end(),
                                 [&](const Group& g) { return g.Values == values; });
        if (same == table.Groups.end())
            table.Groups.push_back({{unit.App}, std::move(values)});
        else if (std::find(same->Apps.begin(), same->Apps.end(), unit.App) == same->Apps.end())
            same->Apps.push_back(unit.App);
    }
    // The sort has to be stable, or groups with equally many applications would lose the order in
    // which they were met.
    std::stable_sort(table.Groups.begin(), table.Groups.end(),
                     [](const Group& a, const Group& b) { return a.Apps.size() > b.Apps.size(); });
    return table;
}

// Every line has the same number of cells, and fill takes its column count from the first one. Two
// languages and three groups give four lines of three cells, or transposed three lines of four.
std::vector<std::vector<std::string>> AllLanguagesTable::Cells(bool transposed) const {
    std::vector<std::vector<std::string>> lines;
    if (!transposed) {
        lines.push_back({"Applications"});
        for (const std::string& lang : Langs)
            lines.back().push_back(lang);
        for (const Group& g : Groups) {
            lines.push_back({joined(g.Apps, ", ")});
            for (const std::string& v : g.Values)
                lines.back().push_back(v);
        }
        return lines;
    }
    lines.push_back({"Language"});
    for (const Group& g : Groups)
        lines.back().push_back(joined(g.Apps, ", "));
    // Reads across the groups by language position, which needs each Values to be as long as
    // Langs, as Of makes it.
    for (std::size_t l = 0; l < Langs.size(); ++l) {
        lines.push_back({Langs[l]});
        for (const Group& g : Groups)
            lines.back().push_back(g.Values[l]);
    }
    return lines;
}

AllLanguagesView::AllLanguagesView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("allLanguages"));
    setWindowTitle(tr("All Languages"));
    setAccessibleName(tr("All Languages"));
    auto* column = new QVBoxLayout(this);
    Heading = new QLabel(this);
    Heading->setObjectName(QStringLiteral("allLanguagesHeading"));
    // The heading shows titles, paths and error texts, so anything in them that looks like markup
    // must appear literally.
    Heading->setTextFormat(Qt::PlainText);
    Heading->setWordWrap(true);
    column->addWidget(Heading);
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("allLanguagesGrid"));
    Grid->setAccessibleName(tr("Translations in every language"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setWordWrap(true);
    Grid->setAlternatingRowColors(true);
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Heading->setBuddy(Grid);
    column->addWidget(Grid, 1);
    auto* row = new QHBoxLayout;
    TransposeBox = new QCheckBox(tr("A &row per language"), this);
    TransposeBox->setObjectName(QStringLiteral("allLanguagesTranspose"));
    TransposeBox->setAccessibleName(tr("A row per language"));
    row->addWidget(TransposeBox);
    row->addStretch(1);
    CopyBut = new QPushButton(tr("&Copy"), this);
    CopyBut->setObjectName(QStringLiteral("allLanguagesCopy"));
    CopyBut->setAccessibleName(tr("Copy the table"));
    // Push buttons in a dialog are auto-default unless told otherwise; with that off, Enter
    // doesn't start a copy. The export buttons are set the same way.
    CopyBut->setAutoDefault(false);
    ExportBut = new QPushButton(tr("&Export as CSV\u2026"), this);
    ExportBut->setObjectName(QStringLiteral("allLanguagesExport"));
    ExportBut->setAccessibleName(tr("Export the table as CSV"));
    ExportBut->setAutoDefault(false);
    TbxBut = new QPushButton(tr("Export as &TBX\u2026"), this);
    TbxBut->setObjectName(QStringLiteral("allLanguagesTbx"));
    TbxBut->setAccessibleName(tr("Export the wording and its translations as a TBX glossary"));
    TbxBut->setAutoDefault(false);
    auto* closeBut = new QPushButton(tr("Close"), this);
    closeBut->setObjectName(QStringLiteral("allLanguagesClose"));
    closeBut->setAccessibleName(tr("Close"));
    row->addWidget(CopyBut);
    row->addWidget(ExportBut);
    row->addWidget(TbxBut);
    row->addWidget(closeBut);
    column->addLayout(row);
    // Ctrl+C anywhere in the window copies the whole table.
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(copy);
    connect(copy, &QAction::triggered, CopyBut, &QPushButton::click);
    connect(CopyBut, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Tsv()); });
    connect(ExportBut, &QPushButton::clicked, this, [this] { exportChosen(); });
    connect(TbxBut, &QPushButton::clicked, this, [this] { exportGlossary(); });
    connect(closeBut, &QPushButton::clicked, this, &QDialog::close);
    connect(TransposeBox, &QCheckBox::toggled, this, [this] { fill(); });
    ChooseCsvFile = [this] {
        return QFileDialog::getSaveFileName(this, tr("Export as CSV"),
                                            QDir::home().filePath(tr("translations.csv")),
                                            tr("CSV (*.csv)"));
    };
    ChooseTbxFile = [this] {
        return QFileDialog::getSaveFileName(this, tr("Export as TBX"),
                                            QDir::home().filePath(tr("glossary.tbx")),
                                            tr("TBX glossary (*.tbx)"));
    };
    resize(720, 360);
}

// The table must be stored before fill, which draws from it. Setting the heading also replaces a
// write error left there by an earlier export. Raising and activating matter when the window is
// already open behind another.
void AllLanguagesView::Show(const QString& title, AllLanguagesTable table,
                            GlossaryExport::Glossary glossary) {
    mTable = std::move(table);
    mGlossary = std::move(glossary);
    TbxBut->setEnabled(!mGlossary.Entries.empty());
    Heading->setText(title);
    fill();
    show();
    raise();
    activateWindow();
}

// setChecked emits toggled, and so calls fill, only if the state changes; the call here draws the
// grid in the other case too.
void AllLanguagesView::SetTransposed(bool transposed) {
    TransposeBox->setChecked(transposed);
    fill();
}

void AllLanguagesView::fill() {
    const bool transposed = TransposeBox->isChecked();
    const auto cells = mTable.Cells(transposed);
    // Removes the items and headers but keeps the dimensions, so both counts are set anew below.
    Grid->clear();
    // The heading line and the label column become the grid's headers, so four lines of three
    // cells give three rows and two columns.
    const int rows = static_cast<int>(cells.size()) - 1;
    const int columns = cells.empty() ? 0 : static_cast<int>(cells.front().size()) - 1;
    Grid->setRowCount(std::max(rows, 0));
    Grid->setColumnCount(std::max(columns, 0));
    // Language codes stand in the top line normally and in the first column when transposed; only
    // those get a language label, while application names stay as they are.
    auto label = [&](const std::string& text, bool language) {
        const QString q = QString::fromStdString(text);
        return language ? LanguageLabel(q) : q;
    };
    for (int c = 0; c < columns; ++c)
        Grid->setHorizontalHeaderItem(
            c, new QTableWidgetItem(label(cells[0][static_cast<std::size_t>(c + 1)], !transposed)));
    for (int r = 0; r < rows; ++r) {
        const auto& line = cells[static_cast<std::size_t>(r + 1)];
        Grid->setVerticalHeaderItem(r, new QTableWidgetItem(label(line[0], transposed)));
        for (int c = 0; c < columns; ++c) {
            const QString value = QString::fromStdString(line[static_cast<std::size_t>(c + 1)]);
            // The dash is for the grid only. The cell in mTable stays empty, and is copied and
            // exported as empty.
            auto* item = new QTableWidgetItem(value.isEmpty() ? QStringLiteral("\u2014") : value);
            if (value.isEmpty()) {
                // Dim, and said as what it stands for.
                item->setForeground(palette().color(QPalette::PlaceholderText));
                item->setData(Qt::AccessibleTextRole, tr("no translation"));
                item->setToolTip(tr("No translation"));
            } else {
                item->setToolTip(value);
            }
            Grid->setItem(r, c, item);
        }
    }
    // Each column as wide as its texts, within reason; the rows as tall as their wrapped texts.
    Grid->resizeColumnsToContents();
    // Widths are capped before the row heights are worked out, since a column cut from 600 to 240
    // pixels wraps its texts onto more lines.
    for (int col = 0; col < columns; ++col)
        Grid->setColumnWidth(col, std::min(Grid->columnWidth(col), 240));
    Grid->resizeRowsToContents();
}

QString AllLanguagesView::Tsv() const {
    QStringList lines;
    for (const auto& line : mTable.Cells(TransposeBox->isChecked())) {
        QStringList cells;
        for (const std::string& cell : line) {
            QString text = QString::fromStdString(cell);
            // A tab inside a cell would start a new column and a line end a new row, so each
            // becomes a space; "\r\n" gives two.
            for (const QChar c : {QLatin1Char('\t'), QLatin1Char('\r'), QLatin1Char('\n')})
                text.replace(c, QLatin1Char(' '));
            cells << text;
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool AllLanguagesView::ExportCsv(const QString& path, QString& error) const {
    return WriteWholeFile(
        path,
        [this](std::ostream& out) {
            out << "\xEF\xBB\xBF";
            for (const auto& line : mTable.Cells(TransposeBox->isChecked())) {
                for (std::size_t i = 0; i < line.size(); ++i)
                    out << (i ? "," : "") << ResultsExport::CsvField(line[i], true);
                out << "\r\n";
            }
        },
        &error);
}

// The transpose box has no effect here, because the glossary is written and not the table.
bool AllLanguagesView::ExportTbx(const QString& path, QString& error) const {
    return WriteWholeFile(
        path,
        [this](std::ostream& out) {
            GlossaryExport::WriteTbx(out, mGlossary, {{}, VERBARIUM_VERSION});
        },
        &error);
}

void AllLanguagesView::exportChosen() {
    exportTo(ChooseCsvFile, &AllLanguagesView::ExportCsv);
}

void AllLanguagesView::exportGlossary() {
    exportTo(ChooseTbxFile, &AllLanguagesView::ExportTbx);
}

// The chooser and the writer are passed in, so both formats share the handling of cancelling and
// failure. An empty path, or no chooser set, ends the export without a message.
void AllLanguagesView::exportTo(const std::function<QString()>& choose,
                                bool (AllLanguagesView::*write)(const QString&, QString&) const) {
    const QString path = choose ? choose() : QString();
    if (path.isEmpty())
        return;
    QString error;
    // Success leaves the title in place and puts the path in its tooltip; failure replaces the
    // title. Passing both texts to one arg call keeps a "%2" in the path from being filled with
    // the error.
    if ((this->*write)(path, error))
        Heading->setToolTip(tr("Exported to %1").arg(path));
    else
        Heading->setText(tr("\u201C%1\u201D could not be written: %2").arg(path, error));
}

}  // namespace verbarium::frontend

/*
 * Matches save dialog filters and file extensions against one constant table. Pointers and
 * references handed out refer into that table and stay valid as long as the program runs.
 */
#include "frontend/ExportFormats.h"

#include <QFileInfo>

namespace verbarium::frontend {

namespace {

// Order matters: the first row is the fallback of For, and the first row with an extension wins
// when only the extension decides. Three rows share "csv".
constexpr ExportFormat kExportFormats[] = {
    {QT_TRANSLATE_NOOP("Window1", "CSV (*.csv)"), ResultsExport::Format::Csv, false, "csv"},
    {QT_TRANSLATE_NOOP("Window1", "CSV for spreadsheets, UTF-8 with byte-order mark (*.csv)"),
     ResultsExport::Format::Csv, true, "csv"},
    {QT_TRANSLATE_NOOP("Window1", "JSON (*.json)"), ResultsExport::Format::Json, false, "json"},
    {QT_TRANSLATE_NOOP("Window1", "TMX translation memory (*.tmx)"), ResultsExport::Format::Tmx,
     false, "tmx"},
    {QT_TRANSLATE_NOOP("Window1", "TBX glossary (*.tbx)"), ResultsExport::Format::Tbx, false,
     "tbx"},
    {QT_TRANSLATE_NOOP("Window1", "CSV glossary, source and target term (*.csv)"),
     ResultsExport::Format::CsvGlossary, false, "csv"},
};

}  // namespace

QStringList ExportFormats::Filters() {
    QStringList filters;
    for (const ExportFormat& f : kExportFormats)
        filters << tr(f.Filter);
    return filters;
}

// Compares translated texts, so filter must come from Filters under the same interface language.
const ExportFormat* ExportFormats::OfFilter(const QString& filter) {
    for (const ExportFormat& f : kExportFormats) {
        if (filter == tr(f.Filter))
            return &f;
    }
    return nullptr;
}

QString ExportFormats::SuffixOf(const QString& filter) {
    const ExportFormat* f = OfFilter(filter);
    return QString::fromLatin1(f ? f->Suffix : "csv");
}

// The extension says what the user asked for, even where it differs from the filter left chosen;
// the filter tells the kinds of CSV (plain, for spreadsheets, glossary) apart.
const ExportFormat& ExportFormats::For(const QString& path, const QString& filter) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    const ExportFormat* chosen = OfFilter(filter);
    if (chosen && suffix == QLatin1String(chosen->Suffix))
        return *chosen;
    // "a.json" under a CSV filter gives JSON; "a.csv" under the TMX filter gives the plain CSV of
    // the first row.
    for (const ExportFormat& f : kExportFormats) {
        if (suffix == QLatin1String(f.Suffix))
            return f;
    }
    // "a.txt" under the TMX filter gives TMX.
    return chosen ? *chosen : kExportFormats[0];
}

}  // namespace verbarium::frontend

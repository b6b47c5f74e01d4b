#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "catalogue/views/ResultsExport.h"

namespace verbarium::frontend {

// A file type of the export: its filter in the save dialog, what it writes, and its extension.
struct ExportFormat {
    const char* Filter;
    ResultsExport::Format Kind;
    bool Bom;
    const char* Suffix;
};

// The file types the results export to, in the save dialog's order, and which one a path and the
// filter left chosen ask for. The filters are the window's texts, translated as its own.
class ExportFormats {
    Q_DECLARE_TR_FUNCTIONS(Window1)
  public:
    // The save dialog's filters, in its order; the first is the default.
    static QStringList Filters();
    // The format whose filter is filter, or null.
    static const ExportFormat* OfFilter(const QString& filter);
    // The extension a name typed without one gets under filter: the filter's own, else "csv".
    static QString SuffixOf(const QString& filter);
    // The format to write path in: the one its extension names, else the one of filter, else CSV.
    static const ExportFormat& For(const QString& path, const QString& filter);
};

}  // namespace verbarium::frontend

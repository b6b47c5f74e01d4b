#pragma once

#include <ostream>

#include "catalogue/views/ConsistencyReport.h"
#include "catalogue/views/ResultsExport.h"
#include "catalogue/views/UntranslatedReport.h"

// The consistency and untranslated reports written for other tools, as the command line prints
// them and the window exports them.
namespace verbarium::ReportExport {

// One line (TSV), object (JSON) or record (CSV, with a header line) per way of saying a wording:
// wording, the number of applications translating it ("involved"), the translation, the number
// of applications using it ("count") and their names (TSV and CSV: joined by ", "; JSON: an
// array). TMX is not a report format: written as TSV.
void WriteConsistency(std::ostream& out, const std::vector<ConsistencyReport::Item>& items,
                      ResultsExport::Format format, bool bom = false);

// One line, object or record per untranslated string: app, kind ("unchanged" or "missing"),
// context, key, source text and value (empty for a missing one).
void WriteUntranslated(std::ostream& out, const UntranslatedReport::Report& report,
                       ResultsExport::Format format, bool bom = false);

}  // namespace verbarium::ReportExport

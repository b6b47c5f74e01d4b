#pragma once

#include <QString>
#include <string>

#include "catalogue/views/UntranslatedReport.h"
#include "frontend/ReportDialog.h"

class QStandardItemModel;
class QTableView;

namespace verbarium::frontend {

// Tools › Untranslated…: per application, the strings left in the search language in the chosen
// language (UntranslatedReport): the applications with their counts above, the selected one's
// strings below (all of them when none is selected). Made again after each change of the
// language or the application filter, as ReportDialog says.
class UntranslatedDialog : public ReportDialog {
    Q_OBJECT
  public:
    UntranslatedDialog(QWidget* parent, ReportContext context);

    const UntranslatedReport::Report& Shown() const { return mReport; }

    QTableView* AppsView = nullptr;
    QTableView* StringsView = nullptr;

  protected:
    Job MakeJob() override;
    void WriteCsv(std::ostream& out) const override;

  private:
    void showReport(UntranslatedReport::Report report);
    void showStrings();

    UntranslatedReport::Report mReport;
    QStandardItemModel* mAppsModel = nullptr;
    QStandardItemModel* mStringsModel = nullptr;
};

}  // namespace verbarium::frontend

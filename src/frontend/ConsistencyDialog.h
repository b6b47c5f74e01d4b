#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/views/ConsistencyReport.h"
#include "frontend/ReportDialog.h"

class QSpinBox;
class QStandardItemModel;
class QTableView;

namespace verbarium::frontend {

// Tools › Consistency…: the wordings the applications translate in more than one way into the
// chosen language (ConsistencyReport), most applications and most split first; selecting one
// shows who says what. The report is made again after each change of the language, the
// application filter or the least number of applications, as ReportDialog says.
class ConsistencyDialog : public ReportDialog {
    Q_OBJECT
  public:
    ConsistencyDialog(QWidget* parent, ReportContext context);

    // The report shown.
    const std::vector<ConsistencyReport::Item>& Items() const { return mItems; }

    // Writes the report to path as a TBX glossary (a wording per entry, its ways as the target
    // language's terms); false with the reason in error when it cannot.
    bool ExportTbx(const QString& path, QString* error = nullptr) const;
    // Asks where the glossary goes (tests put their own path here).
    std::function<QString()> ChooseTbxFile;

    QSpinBox* MinAppsBox = nullptr;
    QTableView* ReportView = nullptr;
    QTableView* VariantsView = nullptr;
    QPushButton* ExportGlossaryButton = nullptr;

  protected:
    Job MakeJob() override;
    void WriteCsv(std::ostream& out) const override;

  private:
    void showReport(std::vector<ConsistencyReport::Item> items);
    void showVariants();

    std::vector<ConsistencyReport::Item> mItems;
    QStandardItemModel* mReportModel = nullptr;
    QStandardItemModel* mVariantsModel = nullptr;
};

}  // namespace verbarium::frontend

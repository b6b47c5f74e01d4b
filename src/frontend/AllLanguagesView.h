#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/views/GlossaryExport.h"
#include "support/Tuple.h"

namespace verbarium::frontend {

// One string in every language at a glance: the strings (an application's key in its context)
// translated alike in every language shown form one group, named by their applications.
struct AllLanguagesTable {
    struct Group {
        // Catalogue names, in the order met.
        std::vector<std::string> Apps;
        // One per language of Langs; "" where the group has no translation. Several wordings of
        // one string in one language (several files) are joined with " / ".
        std::vector<std::string> Values;
    };
    std::vector<std::string> Langs;
    // The most applications first; ties in the order met.
    std::vector<Group> Groups;

    // The table of translation rows (language, context, key, value, application, ...) in langs
    // (codes as LanguageCodes::Normalise gives them); with no langs, in every language of the
    // rows, searchCode first, then ascending codes.
    static AllLanguagesTable Of(const std::vector<Tuple>& rows, std::vector<std::string> langs,
                                const std::string& searchCode);
    // The table as text lines of cells: a heading line, then a line per group (a column per
    // language), or transposed a line per language (a column per group).
    std::vector<std::vector<std::string>> Cells(bool transposed) const;
};

// The window that shows an AllLanguagesTable: a switch to turn rows into columns, Copy (as
// tab-separated text for spreadsheets, Ctrl+C too), Export as CSV, and Export as TBX (the wording
// and its translations as a glossary entry).
class AllLanguagesView : public QDialog {
    Q_OBJECT
  public:
    explicit AllLanguagesView(QWidget* parent = nullptr);

    // Shows table for the string named by title; glossary: the same translations as a glossary
    // (Export as TBX; none: the button is off).
    void Show(const QString& title, AllLanguagesTable table,
              GlossaryExport::Glossary glossary = {});
    const AllLanguagesTable& Table() const { return mTable; }
    // Whether a row stands for a language instead of a group of applications.
    void SetTransposed(bool transposed);
    // The table as shown, cells separated by tabs, a line each (tabs and line ends inside a cell
    // as spaces).
    QString Tsv() const;
    // Writes the table as shown as CSV for spreadsheets (UTF-8 with a byte-order mark, CRLF, and
    // an apostrophe before a cell that would read as a formula); false with error set when it
    // cannot be written (an existing file then stays as it was).
    bool ExportCsv(const QString& path, QString& error) const;
    // Writes the glossary as TBX; false with error set when it cannot be written.
    bool ExportTbx(const QString& path, QString& error) const;
    // Ask where to export; "" when cancelled. Replaceable, so that a test can answer.
    std::function<QString()> ChooseCsvFile;
    std::function<QString()> ChooseTbxFile;

    QLabel* Heading;
    QCheckBox* TransposeBox;
    QTableWidget* Grid;
    QPushButton* CopyBut;
    QPushButton* ExportBut;
    QPushButton* TbxBut;

  private:
    void fill();
    void exportChosen();
    void exportGlossary();
    void exportTo(const std::function<QString()>& choose,
                  bool (AllLanguagesView::*write)(const QString&, QString&) const);

    AllLanguagesTable mTable;
    GlossaryExport::Glossary mGlossary;
};

}  // namespace verbarium::frontend

#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "catalogue/views/LanguageCounts.h"

namespace verbarium::frontend {

// The language dialog: the languages of the imported catalogues as a list to tick, a field for
// target codes that are not there yet, and the search language (chosen from the same languages,
// or typed; optionally ", " and a base code). One shared instance, shown as a sheet on the main
// window; OK and Cancel hide it, so its fields keep what they held for the next showing. It
// stores the choice on OK and says so through hasChanged.
class LangWin : public QDialog {
    Q_OBJECT
  public:
    // The shared dialog, created (and filled from the preferences) on first use.
    static LangWin* Instance(QWidget* parent);
    // Destroys the shared dialog, so the next Instance() reads the preferences again (tests).
    static void ReleaseInstance();

    bool hasChanged = false;
    // The languages the imported catalogues hold, with their number of strings: listed to be
    // ticked and offered as search languages. The codes chosen so far stay chosen.
    void SetLanguages(const std::vector<LanguageCount>& languages);

    static QStringList cleanupCodes(const QString& text);
    // The target codes: those ticked in the list, in its order, then those typed.
    QStringList chosenCodes() const;
    void checkInput();

    QTreeWidget* langList;
    QLineEdit* langCodes;
    QComboBox* langCodeBox;
    // The search field: the editable part of langCodeBox.
    QLineEdit* langCode;
    // What is wrong with the codes typed, or which no imported application holds.
    QLabel* message;
    QPushButton* okBut;
    QPushButton* cancelBut;

  protected:
    void reject() override;

  private:
    explicit LangWin(QWidget* parent);
    void open_();
    // Shows codes: those in the list ticked, the others in the text field.
    void showCodes(const QStringList& codes);
    void okBut_Action();
    void cancelBut_Action();

    QStringList mKnownCodes;
};

}  // namespace verbarium::frontend

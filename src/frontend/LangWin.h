#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <string>
#include <vector>

namespace verbarium::frontend {

// The language dialog: target codes and the search code (optionally ", " and a base code). One
// shared instance, shown as a sheet on the main window; OK and Cancel hide it, so its fields keep
// what they held for the next showing. It stores the choice on OK and says so through hasChanged.
class LangWin : public QDialog {
    Q_OBJECT
  public:
    // The shared dialog, created (and filled from the preferences) on first use.
    static LangWin* Instance(QWidget* parent);
    // Destroys the shared dialog, so the next Instance() reads the preferences again (tests).
    static void ReleaseInstance();

    bool hasChanged = false;
    // The codes the imported catalogues hold: a typed code outside them is accepted but flagged
    // under the fields.
    void SetKnownCodes(const std::vector<std::string>& codes);

    static QStringList cleanupCodes(const QString& text);
    QStringList chosenCodes() const;
    void checkInput();
    QStringList mKnownCodes;
    QLabel* unknownLabel = nullptr;

    QLineEdit* langCodes;
    QLineEdit* langCode;
    QPushButton* okBut;
    QPushButton* cancelBut;

  protected:
    void reject() override;

  private:
    explicit LangWin(QWidget* parent);
    void open_();
    void okBut_Action();
    void cancelBut_Action();
};

}  // namespace verbarium::frontend

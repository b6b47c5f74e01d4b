#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <vector>

#include "frontend/MenuBar1.h"
#include "frontend/NoticeBar.h"
#include "frontend/TransListbox.h"
#include "platform/Dictionary.h"
#include "platform/Exceptions.h"
#include "platform/FileItem.h"
#include "support/Tuple.h"

namespace verbarium {
class TranslatedApps;
}

namespace verbarium::frontend {

// The main window: the search field, the found-strings list and the translations list. It owns the
// catalogue registry for the whole run.
class Window1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit Window1(QWidget* parent = nullptr);
    ~Window1() override;

    // The open handler: completes the preferences with their defaults, builds the registry, imports
    // the launch paths and applies the language settings.
    void Open();

    void refreshFindResults();
    void refreshTranslations(const Tuple& tuple);
    void updateTranslations();
    static std::shared_ptr<Dictionary> toBoolDict(const std::vector<std::string>& codes);

    // Imports one item (a dropped folder, a chosen folder or a launch path): errors are shown as a
    // notice and recorded in the diagnostics log, never raised. Returns false when the import
    // failed. With the preference "Tolerant import" on, the import is tolerant and the files it
    // skipped are shown as one notice, with the list of files and reasons one click away.
    bool Import(const std::shared_ptr<FileItem>& item);

    TranslatedApps& Registry() { return *mTrans; }
    const std::string& SearchCode() const { return mSearchCode; }

    QLineEdit* keyEdit;
    QPushButton* langBut;
    TransListbox* findList;
    TransListbox* transList;
    QLabel* Label1;
    QTimer* refreshTimer;
    NoticeBar* notices;

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void keyEdit_TextChange();
    bool keyEdit_KeyDown(QKeyEvent* event);
    void refreshTimer_Action();
    void findList_Change();
    void langBut_Action();
    void importFolderChosen();
    void showProgress(const QString& text, int index, int count);
    void hideProgress();
    bool tolerantImport() const;
    void fileSkipUnreadable_Action(bool checked);
    void showSkipped();
    void showFailure(const QString& bundleName, const std::string& bundlePath,
                     const RuntimeException& e);
    void showFailures(const std::shared_ptr<FileItem>& item);
    // Turns on tolerant reading and imports path again.
    void importAgainTolerantly(const std::string& path);

    MenuBar1* mMenu = nullptr;
    std::unique_ptr<TranslatedApps> mTrans;
    std::string mSearchCode;
    QLabel* mProgressText = nullptr;
    QProgressBar* mProgressBar = nullptr;
    bool mImporting = false;
    // Set while the launch imports run, before the languages are read.
    bool mOpening = false;
};

}  // namespace verbarium::frontend

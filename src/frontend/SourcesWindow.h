#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/model/SkippedFile.h"

class QPushButton;
class QTreeWidget;

namespace verbarium::frontend {

// The Sources window (File › Sources…): every source of the working set with its kind, the
// applications and strings it brought, and its state (read, read with files skipped, failed and
// why, missing on disk, off). Its actions change the working set (WorkingSet, shared with the
// command-line tool) and ask the main window, through the functions below, to import a source or
// to take out what one imported.
class SourcesWindow : public QDialog {
    Q_OBJECT
  public:
    explicit SourcesWindow(QWidget* parent = nullptr);

    // What a source imported, as the main window learns it.
    struct Record {
        std::vector<std::string> Catalogues;
        long long Strings = 0;
        bool Read = false;
        QString State;
        // The files its last reading skipped (Show lists them).
        std::vector<SkippedFile> Skipped;
    };

    // A source the main window starts to import (at launch, or chosen now).
    void Reading(const std::string& path);
    // An import of path ended: the catalogues it filed, the strings they brought, and its state.
    void Imported(const std::string& path, const std::vector<std::string>& catalogues,
                  long long strings, const QString& state,
                  const std::vector<SkippedFile>& skipped = {});
    // What the source at path imported; empty when nothing.
    const Record* RecordOf(const std::string& path) const;

    // Re-reads the working set (with what the command-line tool changed meanwhile) and shows it.
    void Refresh();

    // Asks the main window to import path.
    std::function<void(const std::string& path)> ImportSource;
    // Asks the main window to import path again, its catalogues (those named) replaced by what it
    // reads now.
    std::function<void(const std::string& path, const std::vector<std::string>& catalogues)>
        ReadSourceAgain;
    // Asks the main window to take the given catalogues out of its registry.
    std::function<void(const std::vector<std::string>& catalogues)> DropCatalogues;
    // Asks the user for a file or folder and imports it, as File › Import… does.
    std::function<void()> AddSource;
    // A change of the working set could not be saved: why.
    std::function<void(const QString& why)> SaveFailed;

    // A file or folder to import, asked of the user (both are accepted); empty when cancelled.
    static QString ChooseSource(QWidget* parent, const QString& start);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void updateButtons();
    std::string selectedPath() const;
    void removeSelected();
    void toggleSelected();
    void showSelected();
    void readSelectedAgain();
    void showSkipped();

    QTreeWidget* mList = nullptr;
    QPushButton* mRemove = nullptr;
    QPushButton* mToggle = nullptr;
    QPushButton* mShow = nullptr;
    QPushButton* mReadAgain = nullptr;
    // Lists the files the selected source skipped (Import Details).
    QPushButton* mSkipped = nullptr;
    std::map<std::string, Record> mRecords;
    // Refresh may start imports, which report back at once: the list is not rebuilt inside itself.
    bool mRefreshing = false;
};

}  // namespace verbarium::frontend

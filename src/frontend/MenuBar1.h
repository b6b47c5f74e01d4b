#pragma once

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <functional>

namespace verbarium::frontend {

// The File, Edit, View and Tools menus. Edit items act on the focused text field; a control can
// also take an item over (the result lists handle Copy). Items are enabled only while the focused
// control handles them.
class MenuBar1 : public QMenuBar {
    Q_OBJECT
  public:
    explicit MenuBar1(QWidget* parent = nullptr);

    QMenu* FileMenu;
    QMenu* EditMenu;
    QAction* FileImport;
    QAction* FileImportComputer;
    QAction* FileSources;
    // Writes the results to a file (CSV, JSON, TMX); enabled while there are results.
    QAction* FileExport;
    // Checkable: import in the tolerant mode (the preference "Tolerant import"); the window keeps
    // the two in step.
    QAction* FileSkipUnreadable;
    // Removes the cached catalogues (CatalogueCache::Forget) and says so in the window's status
    // bar: the next launch imports everything afresh.
    QAction* FileForgetCache;
    QAction* FileQuit;
    QAction* EditUndo;
    QAction* EditCut;
    QAction* EditCopy;
    QAction* EditPaste;
    QAction* EditClear;
    QAction* EditSelectAll;
    // Copies the translations list as tab-separated text.
    QAction* EditCopyAll;
    // Focuses the search field and selects its text (Ctrl+F, Ctrl+L).
    QAction* EditFind;
    // The searches run before and after the one shown (Alt+Left, Alt+Right), and forgetting them.
    QAction* EditHistoryBack;
    QAction* EditHistoryForward;
    QAction* EditClearHistory;
    QMenu* ViewMenu;
    // Checkable, on by default: one row per distinct translation, with the applications using it.
    QAction* ViewGroupIdentical;
    // Checkable: the translations of every key that contains the selected string's key.
    QAction* ViewIncludeSimilar;
    // Checkable, off by default: the translations of the selected string's key only, instead of
    // those of every string with its wording.
    QAction* ViewSameKeyOnly;
    // Checkable, off by default: the found strings in the order found (application by
    // application) instead of by relevance.
    QAction* ViewOrderFound;
    // Checkable, off by default: the found strings' Note column (what the files say of each
    // string for its translators).
    QAction* ViewShowNotes;
    // Shows only some applications' strings, or hides some (AppFilterDialog).
    QAction* ViewFilterApps;
    // Checkable, off by default: the found strings' translations in a few target languages as
    // columns beside the value; ViewResultLanguages chooses which (the window fills it).
    QAction* ViewShowTranslations;
    QMenu* ViewResultLanguages;
    // The selected string in every target language, in a table of its own.
    QAction* ViewAllLanguages;
    QMenu* ToolsMenu;
    // The consistency report (ConsistencyDialog) and the untranslated report (UntranslatedDialog).
    QAction* ToolsConsistency;
    QAction* ToolsUntranslated;

    using Handler = std::function<bool()>;
    // Makes control handle the item named itemName ("EditCopy") while it has the focus.
    void SetHandler(QWidget* control, const QString& itemName, Handler handler);

    // Re-evaluates which items the focused control handles.
    void UpdateEnabling();

  private:
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     const QKeySequence& shortcut);
    void dispatch(QAction* action);
    void forgetCachedCatalogues();

    QHash<QWidget*, QHash<QString, Handler>> mHandlers;
};

}  // namespace verbarium::frontend

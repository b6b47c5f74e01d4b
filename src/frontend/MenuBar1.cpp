/*
 * Builds the menus and routes six editing items to whichever widget has the focus. The constructor
 * creates the actions; apart from those six, quitting and forgetting the cache, it leaves them
 * unconnected for other code to wire through the public pointers. SetHandler fills mHandlers, a
 * table from control to item name to callback. UpdateEnabling reads it to decide which editing
 * items are available, and dispatch reads it again when one is triggered. An action's object name
 * is the key into that table.
 */
#include "frontend/MenuBar1.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>

#include "catalogue/store/CatalogueCache.h"
#include "platform/Exceptions.h"

namespace verbarium::frontend {

// The six editing actions must be assigned before the loop and the UpdateEnabling call at the end,
// because both use those member pointers. Items appear on screen in the order they are added.
MenuBar1::MenuBar1(QWidget* parent) : QMenuBar(parent) {
    setObjectName(QStringLiteral("MenuBar1"));
    FileMenu = addMenu(tr("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileImport = addItem(FileMenu, QStringLiteral("FileImport"), tr("&Import\u2026"),
                         QKeySequence(QStringLiteral("Ctrl+O")));
    FileImportComputer = addItem(FileMenu, QStringLiteral("FileImportComputer"),
                                 tr("Import This &Computer\u2019s Translations"), QKeySequence());
    FileImportComputer->setStatusTip(
        tr("Import the translations this computer keeps for its own programs (gettext, Qt and "
           "desktop entries)."));
    FileSources =
        addItem(FileMenu, QStringLiteral("FileSources"), tr("&Sources\u2026"), QKeySequence());
    FileSources->setStatusTip(tr("List, remove or turn off the sources imported at launch."));
    FileExport = addItem(FileMenu, QStringLiteral("FileExport"), tr("&Export Results\u2026"),
                         QKeySequence(QStringLiteral("Ctrl+E")));
    // UpdateEnabling does not touch this item, so it stays off until the code that holds the
    // results turns it on.
    FileExport->setEnabled(false);
    FileSkipUnreadable = addItem(FileMenu, QStringLiteral("FileSkipUnreadable"),
                                 tr("Skip &Unreadable Files"), QKeySequence());
    FileSkipUnreadable->setCheckable(true);
    FileSkipUnreadable->setStatusTip(
        tr("Import what can be read and list the files that cannot, instead of stopping at the "
           "first one. Applies from the next import on."));
    FileForgetCache = addItem(FileMenu, QStringLiteral("FileForgetCache"),
                              tr("&Forget Cached Catalogues"), QKeySequence());
    FileForgetCache->setStatusTip(
        tr("Remove the catalogues kept from earlier imports, so that the next launch reads "
           "every file again."));
    connect(FileForgetCache, &QAction::triggered, this, [this] { forgetCachedCatalogues(); });
    FileMenu->addSeparator();
    FileQuit = addItem(FileMenu, QStringLiteral("FileQuit"), tr("&Quit"),
                       QKeySequence(QStringLiteral("Ctrl+Q")));
    // On macOS this role moves the item into the application menu, where users expect it.
    FileQuit->setMenuRole(QAction::QuitRole);
    // The platform's quit sequence: every window is asked to close, then the event loop ends.
    connect(FileQuit, &QAction::triggered, qApp, &QApplication::closeAllWindows,
            Qt::QueuedConnection);

    EditMenu = addMenu(tr("&Edit"));
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    EditUndo = addItem(EditMenu, QStringLiteral("EditUndo"), tr("&Undo"),
                       QKeySequence(QStringLiteral("Ctrl+Z")));
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu1"));
    EditCut = addItem(EditMenu, QStringLiteral("EditCut"), tr("Cu&t"),
                      QKeySequence(QStringLiteral("Ctrl+X")));
    EditCopy = addItem(EditMenu, QStringLiteral("EditCopy"), tr("&Copy"),
                       QKeySequence(QStringLiteral("Ctrl+C")));
    EditPaste = addItem(EditMenu, QStringLiteral("EditPaste"), tr("&Paste"),
                        QKeySequence(QStringLiteral("Ctrl+V")));
    // With no shortcut here, the Delete key goes to the focused widget itself and not through
    // dispatch.
    EditClear = addItem(EditMenu, QStringLiteral("EditClear"), tr("&Delete"), QKeySequence());
    EditMenu->addSeparator()->setObjectName(QStringLiteral("UntitledMenu0"));
    EditSelectAll = addItem(EditMenu, QStringLiteral("EditSelectAll"), tr("Select &All"),
                            QKeySequence(QStringLiteral("Ctrl+A")));
    EditMenu->addSeparator();
    EditCopyAll = addItem(EditMenu, QStringLiteral("EditCopyAll"), tr("Copy A&ll"),
                          QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    // setShortcuts replaces the single shortcut given here, which is why Ctrl+F is listed again
    // beside Ctrl+L.
    EditFind = addItem(EditMenu, QStringLiteral("EditFind"), tr("&Find"),
                       QKeySequence(QStringLiteral("Ctrl+F")));
    // Ctrl+L as well: the key that goes to the location field in browsers and file managers.
    EditFind->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+F")), QKeySequence(QStringLiteral("Ctrl+L"))});
    EditMenu->addSeparator();
    EditHistoryBack =
        addItem(EditMenu, QStringLiteral("EditHistoryBack"), tr("&Back to Earlier Search"),
                QKeySequence(QStringLiteral("Alt+Left")));
    EditHistoryForward =
        addItem(EditMenu, QStringLiteral("EditHistoryForward"), tr("F&orward to Later Search"),
                QKeySequence(QStringLiteral("Alt+Right")));
    EditClearHistory =
        addItem(EditMenu, QStringLiteral("EditClearHistory"), tr("Clear Search &History"), {});
    EditClearHistory->setStatusTip(
        tr("Forget the searches run so far: going back, and the search field's suggestions."));

    ViewMenu = addMenu(tr("&View"));
    ViewMenu->setObjectName(QStringLiteral("ViewMenu"));
    ViewGroupIdentical =
        addItem(ViewMenu, QStringLiteral("ViewGroupIdentical"), tr("&Group Identical Translations"),
                QKeySequence(QStringLiteral("Ctrl+G")));
    ViewGroupIdentical->setCheckable(true);
    // Nothing can be connected to toggled yet, so code that depends on this default has to read
    // isChecked once after construction.
    ViewGroupIdentical->setChecked(true);
    ViewIncludeSimilar =
        addItem(ViewMenu, QStringLiteral("ViewIncludeSimilar"), tr("Include &Similar Keys"),
                QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    ViewIncludeSimilar->setCheckable(true);
    ViewSameKeyOnly =
        addItem(ViewMenu, QStringLiteral("ViewSameKeyOnly"), tr("Same &Key Only"), {});
    ViewSameKeyOnly->setCheckable(true);
    ViewSameKeyOnly->setStatusTip(
        tr("Show the translations of the selected string's key only, instead of those of every "
           "string with the same wording in any application."));
    ViewOrderFound = addItem(ViewMenu, QStringLiteral("ViewOrderFound"), tr("&Order Found"), {});
    ViewOrderFound->setCheckable(true);
    ViewOrderFound->setStatusTip(
        tr("List the strings found application by application, as their files list them, instead "
           "of the closest matches first."));
    ViewShowNotes = addItem(ViewMenu, QStringLiteral("ViewShowNotes"), tr("Show &Notes"), {});
    ViewShowNotes->setCheckable(true);
    ViewFilterApps =
        addItem(ViewMenu, QStringLiteral("ViewFilterApps"), tr("&Filter Applications\u2026"),
                QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    ViewMenu->addSeparator();
    ViewShowTranslations = addItem(ViewMenu, QStringLiteral("ViewShowTranslations"),
                                   tr("Show &Translations in Results"), {});
    ViewShowTranslations->setCheckable(true);
    ViewShowTranslations->setStatusTip(
        tr("Show each string's translations in up to three target languages beside its value."));
    // A submenu, not an action, so it bypasses addItem and needs its object name set by hand. It
    // starts empty.
    ViewResultLanguages = ViewMenu->addMenu(tr("&Languages in Results"));
    ViewResultLanguages->setObjectName(QStringLiteral("ViewResultLanguages"));
    ViewAllLanguages = addItem(ViewMenu, QStringLiteral("ViewAllLanguages"), tr("&All Languages…"),
                               QKeySequence(QStringLiteral("Ctrl+Shift+L")));
    ViewAllLanguages->setStatusTip(
        tr("Show the selected string in every target language, application by application."));

    ToolsMenu = addMenu(tr("&Tools"));
    ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    ToolsConsistency =
        addItem(ToolsMenu, QStringLiteral("ToolsConsistency"), tr("&Consistency\u2026"), {});
    ToolsConsistency->setStatusTip(
        tr("The wordings the applications translate in more than one way"));
    ToolsUntranslated =
        addItem(ToolsMenu, QStringLiteral("ToolsUntranslated"), tr("&Untranslated\u2026"), {});
    ToolsUntranslated->setStatusTip(
        tr("The strings each application leaves in the search language"));
    // The action is captured by value because the loop variable is gone by the time the item is
    // triggered. An item outside this list never reaches dispatch, so a handler registered under
    // its name would not be called.
    for (QAction* a : {EditUndo, EditCut, EditCopy, EditPaste, EditClear, EditSelectAll}) {
        connect(a, &QAction::triggered, this, [this, a] { dispatch(a); });
    }
    // The signal covers the whole application, so focus moving into a dialog or another window
    // updates the items too.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateEnabling(); });
    connect(EditMenu, &QMenu::aboutToShow, this, [this] { UpdateEnabling(); });
    UpdateEnabling();
}

// Creates an action owned by the menu. The name must be unique among the editing items, since it
// selects the handler; an empty shortcut leaves the action without one.
QAction* MenuBar1::addItem(QMenu* menu, const QString& name, const QString& caption,
                           const QKeySequence& shortcut) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

void MenuBar1::SetHandler(QWidget* control, const QString& itemName, Handler handler) {
    // Tested before the entry is created below, so a control gets one clean-up connection however
    // many items it takes over.
    if (!mHandlers.contains(control)) {
        // The pointer serves only as a key here, as the widget part of the object is already
        // destroyed. Without the removal, a later widget allocated at the same address would
        // inherit these handlers.
        connect(control, &QObject::destroyed, this, [this, control] { mHandlers.remove(control); });
    }
    // Creates the control's inner table on first use; a second handler for the same item replaces
    // the first.
    mHandlers[control][itemName] = std::move(handler);
    // The control may already have the focus, in which case no focus change would follow to
    // refresh the items.
    UpdateEnabling();
}

// A focused line edit enables all six items, whatever its selection or contents. Any other widget
// enables just the names it registered: a list with a handler for "EditCopy" alone gets Copy and
// leaves the other five disabled. With no focus the cast gives null and the lookup an empty table,
// so all six are disabled.
void MenuBar1::UpdateEnabling() {
    QWidget* focus = QApplication::focusWidget();
    auto* edit = qobject_cast<QLineEdit*>(focus);
    const auto handlers = mHandlers.value(focus);
    for (QAction* a : {EditUndo, EditCut, EditCopy, EditPaste, EditClear, EditSelectAll}) {
        a->setEnabled(edit != nullptr || handlers.contains(a->objectName()));
    }
}

void MenuBar1::forgetCachedCatalogues() {
    QString message;
    try {
        const auto folder = CatalogueCache::DefaultFolder();
        // An empty folder path means there is nothing to look in, so it counts as zero files
        // removed and Forget is not called. Zero takes the plural message: "Removed 0 cached
        // catalogue files."
        const std::size_t removed = folder.empty() ? 0 : CatalogueCache::Forget(folder);
        message = removed == 1 ? tr("Removed 1 cached catalogue file.")
                               : tr("Removed %1 cached catalogue files.").arg(removed);
    } catch (const RuntimeException& e) {
        message = tr("The cached catalogues could not all be removed: %1")
                      .arg(QString::fromStdString(e.Message()));
    }
    // The result is shown for eight seconds, and only when the menu bar's direct parent is a main
    // window; otherwise the message is dropped.
    if (auto* window = qobject_cast<QMainWindow*>(parentWidget()))
        window->statusBar()->showMessage(message, 8000);
}

// Runs an editing item on the focused widget, looked up afresh at the moment of triggering. The
// control's own handler goes first, and the line edit's built-in behaviour is the fallback.
void MenuBar1::dispatch(QAction* action) {
    QWidget* focus = QApplication::focusWidget();
    // This is a copy of the inner table, so the iterator below stays valid even if the handler
    // calls SetHandler.
    const auto handlers = mHandlers.value(focus);
    if (auto it = handlers.find(action->objectName()); it != handlers.end()) {
        // True means the handler did the work. False passes the item on to the line edit code,
        // which does nothing for other kinds of widget.
        if (it.value()())
            return;
    }
    auto* edit = qobject_cast<QLineEdit*>(focus);
    if (edit == nullptr)
        return;
    if (action == EditUndo) {
        edit->undo();
    } else if (action == EditCut) {
        edit->cut();
    } else if (action == EditCopy) {
        edit->copy();
    } else if (action == EditPaste) {
        edit->paste();
    } else if (action == EditClear) {
        // Removes the selection, or the character after the cursor when nothing is selected; it
        // does not empty the field.
        edit->del();
    } else if (action == EditSelectAll) {
        edit->selectAll();
    }
}

}  // namespace verbarium::frontend

/*
 * Gives window tests a private environment and blocking steps to drive the application with.
 * setUpHome redirects the home folders and writes the bundles once; freshPreferences then clears
 * what an earlier test kept, storeLaunchPaths sets the launch imports, and openWindow starts a
 * window on them. That order matters, since freshPreferences deletes the stored paths. The steps
 * that start work in the window wait for it to end, so a test can read the lists right after the
 * call.
 */
#pragma once

// What the window's test suites share: a home of their own with a few small bundles, and the
// steps every test takes (open a window, search, import).

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <future>

#include "WindowTestHome.h"
#include "catalogue/imports/LinuxSources.h"
#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/model/AppTranslations.h"
#include "catalogue/store/CatalogueCache.h"
#include "catalogue/views/LanguageCounts.h"
#include "catalogue/views/LanguageSettings.h"
#include "frontend/App.h"
#include "frontend/LangWin.h"
#include "frontend/MatchHighlight.h"
#include "frontend/MenuBar1.h"
#include "frontend/NoticeBar.h"
#include "frontend/Window1.h"
#include "persistence/CFPreferences.h"
#include "persistence/SmartPreferences.h"
#include "platform/AtomicFile.h"
#include "support/FixturesBundle.h"
#include "support/Helpers.h"

using namespace verbarium;
using namespace verbarium::frontend;
namespace LS = verbarium::LanguageSettings;
namespace fx = verbarium::fixtures;

namespace window_tests {

inline std::vector<std::string> texts(const std::shared_ptr<Array>& a) {
    return Helpers::StringValues(a);
}

// Follows the model's row order and keeps duplicates, so results compare by position; a model
// without rows gives an empty vector.
inline std::vector<std::string> column(const TransListbox* list, int col) {
    std::vector<std::string> out;
    for (int r = 0; r < list->Model()->rowCount(); ++r) {
        out.push_back(list->Model()->CellText(r, col).toStdString());
    }
    return out;
}

// A file that can't be opened gives the same empty result as an empty file.
inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace window_tests
using namespace window_tests;

// The base of the window's test classes (each declares its own slots).
class WindowTestBase : public QObject {
  protected:
    // Deleted with its contents when the test object is destroyed, so it outlives each window a
    // test opens.
    QTemporaryDir mHome;
    // Empty until setUpHome has run.
    std::filesystem::path mBundles;

    // Starts from empty preferences, as on a first launch.
    void freshPreferences() { testing::FreshPreferences(mHome); }

    void storeLaunchPaths(const std::vector<std::string>& paths) {
        App::Prefs().SetValue(LS::kImportsAtLaunch, MakeStringArray(paths));
    }

    // Launch imports are finished on return. Tests that need the window exposed call show and wait
    // for that themselves.
    std::unique_ptr<Window1> openWindow() {
        auto w = std::make_unique<Window1>();
        w->Open();
        w->WaitForWork();
        return w;
    }

    void search(Window1& w, const QString& text) {
        w.keyEdit->setText(text);
        QTest::keyClick(w.keyEdit, Qt::Key_Return);
        w.WaitForWork();
    }

    // Imports item and waits for the import to end: whether it succeeded.
    static bool imported(Window1& w, const std::shared_ptr<FileItem>& item) {
        w.Import(item);
        w.WaitForWork();
        return w.LastImportSucceeded();
    }

    // Points the tests' home at a temporary folder and writes the bundles there.
    void setUpHome() {
        // QVERIFY returns from this function only, so a failure leaves the home unset while the
        // caller carries on.
        QVERIFY(mHome.isValid());
        testing::UseHome(mHome);
        mBundles = std::filesystem::path(mHome.filePath("apps").toStdString());
        const auto editor = fx::MakeBundle(mBundles, "Editor.app");
        fx::AddResource(
            editor, "en.lproj", "Menu.strings",
            fx::StringsText(
                {{"Open", "Open"}, {"Open Recent", "Open Recent"}, {"Quit", "Quit Editor"}}));
        // The literal is split because a hex escape takes in every hex digit after it: joined,
        // \x96 would swallow the "ff" of "ffnen".
        fx::AddResource(editor, "de.lproj", "Menu.strings",
                        fx::StringsText({{"Open",
                                          "\xC3\x96"
                                          "ffnen"},
                                         {"Quit", "Beenden"}}));
        fx::AddResource(editor, "fr.lproj", "Menu.strings",
                        fx::StringsText({{"Open", "Ouvrir"}, {"Quit", "Quitter"}}));
        // Shares "Quit" and the German "Beenden" with Editor but differs in French, "Fermer"
        // against "Quitter": a search for "quit" finds 2 strings in 2 applications.
        const auto writer = fx::MakeBundle(mBundles, "Writer.app");
        fx::AddResource(writer, "en.lproj", "Menu.strings",
                        fx::StringsText({{"Quit", "Quit Writer"}}));
        fx::AddResource(writer, "de.lproj", "Menu.strings", fx::StringsText({{"Quit", "Beenden"}}));
        fx::AddResource(writer, "fr.lproj", "Menu.strings", fx::StringsText({{"Quit", "Fermer"}}));
        const auto viewer = fx::MakeBundle(mBundles, "Viewer.app");
        fx::AddResource(viewer, "en.lproj", "Menu.strings", fx::StringsText({{"Open", "Open…"}}));
        // The first entry lacks its closing semicolon, so the file is malformed; a separate folder
        // lets it be imported apart from the others.
        const auto broken = fx::MakeBundle(mBundles / "broken", "Broken.app");
        fx::AddResource(broken, "en.lproj", "Bad.strings", "\"a\" = \"b\"\n\"c\" = \"d\";\n");
    }
};

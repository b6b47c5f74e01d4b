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

namespace {

std::vector<std::string> texts(const std::shared_ptr<Array>& a) {
    return Helpers::StringValues(a);
}

std::vector<std::string> column(const TransListbox* list, int col) {
    std::vector<std::string> out;
    for (int r = 0; r < list->Model()->rowCount(); ++r) {
        out.push_back(list->Model()->CellText(r, col).toStdString());
    }
    return out;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class FrontendTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir mHome;
    std::filesystem::path mBundles;

    // Starts from empty preferences, as on a first launch.
    void freshPreferences() { testing::FreshPreferences(mHome); }

    void storeLaunchPaths(const std::vector<std::string>& paths) {
        App::Prefs().SetValue(LS::kImportsAtLaunch, MakeStringArray(paths));
    }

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

  private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        testing::UseHome(mHome);
        mBundles = std::filesystem::path(mHome.filePath("apps").toStdString());
        const auto editor = fx::MakeBundle(mBundles, "Editor.app");
        fx::AddResource(
            editor, "en.lproj", "Menu.strings",
            fx::StringsText(
                {{"Open", "Open"}, {"Open Recent", "Open Recent"}, {"Quit", "Quit Editor"}}));
        fx::AddResource(editor, "de.lproj", "Menu.strings",
                        fx::StringsText({{"Open",
                                          "\xC3\x96"
                                          "ffnen"},
                                         {"Quit", "Beenden"}}));
        fx::AddResource(editor, "fr.lproj", "Menu.strings",
                        fx::StringsText({{"Open", "Ouvrir"}, {"Quit", "Quitter"}}));
        const auto writer = fx::MakeBundle(mBundles, "Writer.app");
        fx::AddResource(writer, "en.lproj", "Menu.strings",
                        fx::StringsText({{"Quit", "Quit Writer"}}));
        fx::AddResource(writer, "de.lproj", "Menu.strings", fx::StringsText({{"Quit", "Beenden"}}));
        fx::AddResource(writer, "fr.lproj", "Menu.strings", fx::StringsText({{"Quit", "Fermer"}}));
        const auto viewer = fx::MakeBundle(mBundles, "Viewer.app");
        fx::AddResource(viewer, "en.lproj", "Menu.strings", fx::StringsText({{"Open", "Open…"}}));
        const auto broken = fx::MakeBundle(mBundles / "broken", "Broken.app");
        fx::AddResource(broken, "en.lproj", "Bad.strings", "\"a\" = \"b\"\n\"c\" = \"d\";\n");
    }

    void init() { freshPreferences(); }

    // The window's thread stays free while it types, searches and imports: a timer that wants to
    // run every millisecond never waits long. Over the fixture bundles here; with
    // VERBARIUM_BUSY_CORPUS naming a folder of bundles (the benchmark's medium corpus) it measures
    // that and prints the figures.
    void windowThreadNeverWaitsLong() {
        const QByteArray corpus = qgetenv("VERBARIUM_BUSY_CORPUS");
        const std::string folder = corpus.isEmpty() ? mBundles.string() : corpus.toStdString();
        storeLaunchPaths({});
        auto w = openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));

        // The longest stretch the thread spent on anything else, from the gaps between ticks.
        qint64 longest = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longest = std::max(longest, sinceTick.restart()); });
        // Types a term letter by letter, as fast as a quick typist, answering as it goes.
        const auto typeWhile = [&](const QString& term, const std::function<bool()>& goOn) {
            int typed = 0;
            QTimer typist;
            typist.setInterval(60);
            QObject::connect(&typist, &QTimer::timeout, [&] {
                if (typed == term.size()) {
                    w->keyEdit->clear();
                    typed = 0;
                }
                QTest::keyClick(w->keyEdit, term[typed++].toLatin1());
                if (typed == term.size())
                    QTest::keyClick(w->keyEdit, Qt::Key_Return);
            });
            typist.start();
            do {
                QTest::qWait(5);
            } while (goOn());
            typist.stop();
        };

        ticker.start();
        sinceTick.restart();
        longest = 0;
        QElapsedTimer importing;
        importing.start();
        w->Import(FileItem::FromPath(folder));
        typeWhile(QStringLiteral("file"), [&] { return w->Working(); });
        const qint64 importMs = importing.elapsed();
        const qint64 busyWhileImporting = longest;

        w->WaitForWork();
        sinceTick.restart();
        longest = 0;
        int rounds = 0;
        typeWhile(QStringLiteral("a"), [&] { return ++rounds < 200; });
        typeWhile(QStringLiteral("save"), [&] { return ++rounds < 400; });
        w->WaitForWork();
        const qint64 busyWhileSearching = longest;
        ticker.stop();
        qInfo(
            "window thread busy at most %lld ms while importing (%lld ms, %lld catalogues), "
            "%lld ms while typing and searching",
            busyWhileImporting, importMs, static_cast<long long>(w->Registry().Count()),
            busyWhileSearching);
        QVERIFY(w->Registry().Count() >= 3);
        // A loose bound: the test runs beside other tests and under checkers; the benchmark
        // reports the figure against the 16 ms goal.
        QVERIFY2(
            busyWhileImporting < 250 && busyWhileSearching < 250,
            qPrintable(
                QStringLiteral("%1 ms, %2 ms").arg(busyWhileImporting).arg(busyWhileSearching)));
    }

    void firstLaunchWritesDefaults() {
        QElapsedTimer clock;
        clock.start();
        auto w = openWindow();
        const qint64 openMs = clock.elapsed();
        SmartPreferences& p = App::Prefs();
        QCOMPARE(p.Value(LS::kBaseCode).StringValue(), std::string("en"));
        QCOMPARE(p.Value(LS::kSearchCode).StringValue(), std::string("en"));
        QCOMPARE(texts(p.ValueAsArray(LS::kTargetCodes)), LS::DefaultTargetCodes());
        // The two bundles of the first version (absent here), then this computer's translations.
        QCOMPARE(texts(p.ValueAsArray(LS::kImportsAtLaunch)),
                 LS::DefaultImportsAtLaunchOnThisComputer());
        // A new preference file reads real bundles tolerantly.
        QVERIFY(p.Value(LS::kTolerantImport).BooleanValue());
        QVERIFY(qobject_cast<MenuBar1*>(w->menuBar())->FileSkipUnreadable->isChecked());
        if (LinuxSources::SystemFolders().empty()) {
            QCOMPARE(w->Registry().Count(), 0);
        } else {
            // Only the languages shown are read: the first answer comes at once.
            QVERIFY(w->Registry().Count() > 0);
            QVERIFY(w->Registry().HasPendingLanguages());
            App::Prefs().SetValue(LS::kSearchCode, "de");
            clock.restart();
            w->updateTranslations();
            w->WaitForWork();
            search(*w, "Abbrechen");
            qInfo(
                "first launch: %lld ms to open with this computer's translations; %lld ms to "
                "the first answer in de (%d strings)",
                static_cast<long long>(openMs), static_cast<long long>(clock.elapsed()),
                w->findList->Model()->rowCount());
            QVERIFY(w->findList->Model()->rowCount() > 0);
        }
        QVERIFY(p.IsDirty());
        App::ReleasePrefs();  // synchronises: the next store reads the file back
        CoreFoundation::CFPreferences::ResetForTesting();
        QCOMPARE(texts(App::Prefs().ValueAsArray(LS::kTargetCodes)), LS::DefaultTargetCodes());
    }

    void launchPathsThatExistAreImported() {
        App::Prefs().SetValue(LS::kTolerantImport, false);
        storeLaunchPaths({(mBundles / "Editor.app").string(), "/no/such/App.app",
                          (mBundles / "broken").string(), (mBundles / "Viewer.app").string()});
        auto w = openWindow();
        QCOMPARE(w->Registry().Count(), 2);  // the broken one is reported, the rest imported
        QCOMPARE(w->notices->Notices().size(), 1);
        QVERIFY(w->notices->Notices()[0].contains("Broken.app"));
        QVERIFY(w->notices->Notices()[0].contains("Bad.strings"));
        QVERIFY(w->notices->Notices()[0].contains("Syntax error at pos"));
        QVERIFY(!w->SearchCode().empty());  // language settings applied all the same
    }

    // The launch imports are kept in the cache folder (in the test's home) and taken from there
    // the next time, unless the preference is off; File › Forget Cached Catalogues empties it.
    void launchImportsAreCachedAndForgotten() {
        const auto cache = std::filesystem::path(mHome.filePath(".cache/verbarium").toStdString());
        CatalogueCache::Forget(cache);
        storeLaunchPaths({(mBundles / "Editor.app").string()});
        App::Prefs().SetValue("Catalogue cache", false);
        openWindow();
        QVERIFY(!std::filesystem::exists(cache) || std::filesystem::is_empty(cache));
        App::Prefs().SetValue("Catalogue cache", true);
        const auto first = openWindow();
        const auto again = openWindow();
        QCOMPARE(again->Registry().Count(), first->Registry().Count());
        QCOMPARE(again->Registry().Languages(), first->Registry().Languages());
        auto* menu = qobject_cast<MenuBar1*>(again->menuBar());
        menu->FileForgetCache->trigger();
        QCOMPARE(again->statusBar()->currentMessage(),
                 QStringLiteral("Removed 1 cached catalogue file."));
        QVERIFY(std::filesystem::is_empty(cache));
    }

    void storedEmptyListsAtLaunch() {
        App::Prefs().SetValue(LS::kTargetCodes, MakeStringArray({}));
        storeLaunchPaths({});
        auto w = openWindow();
        QCOMPARE(texts(App::Prefs().ValueAsArray(LS::kTargetCodes)), LS::DefaultTargetCodes());
        QVERIFY(texts(App::Prefs().ValueAsArray(LS::kImportsAtLaunch)).empty());
        QCOMPARE(w->Registry().Count(), 0);
    }

    void typingSearchesOnceAfterAPause() {
        storeLaunchPaths({(mBundles / "Editor.app").string()});
        auto w = openWindow();
        int searches = 0;
        QObject::connect(w->refreshTimer, &QTimer::timeout, [&] { ++searches; });
        QElapsedTimer clock;
        clock.start();
        w->keyEdit->setText("Op");
        QTest::qWait(200);
        w->keyEdit->setText("Open");
        const qint64 second = clock.elapsed();
        QTRY_COMPARE_WITH_TIMEOUT(searches, 1, 2000);
        QVERIFY(clock.elapsed() - second >= 480);
        QTest::qWait(700);
        QCOMPARE(searches, 1);
        QCOMPARE(w->findList->Model()->rowCount(), 2);
    }

    void returnSearchesAtOnceAndOnlyOnce() {
        storeLaunchPaths({(mBundles / "Editor.app").string()});
        auto w = openWindow();
        int timerSearches = 0;
        QObject::connect(w->refreshTimer, &QTimer::timeout, [&] { ++timerSearches; });
        QTest::keyClicks(w->keyEdit, "quit");
        QTest::keyClick(w->keyEdit, Qt::Key_Return);
        w->WaitForWork();
        QCOMPARE(w->findList->Model()->rowCount(), 1);
        QTest::qWait(700);
        QCOMPARE(timerSearches, 0);
        QCOMPARE(w->keyEdit->text(), QString("quit"));  // Return was not typed into the field
    }

    void blankSearchEmptiesTheList() {
        storeLaunchPaths({(mBundles / "Editor.app").string()});
        auto w = openWindow();
        search(*w, "open");
        QCOMPARE(w->findList->Model()->rowCount(), 2);
        search(*w, "   ");
        QCOMPARE(w->findList->Model()->rowCount(), 0);
    }

    // Grouped by default: per language, the search language first, each wording once with the
    // number of applications using it; View options show one row per application, and the keys
    // that contain the selected one.
    void translationsGroupedAndPlain() {
        App::Prefs().SetValue(LS::kTargetCodes, MakeStringArray({"de", "fr", "en"}));
        storeLaunchPaths({(mBundles / "Editor.app").string(), (mBundles / "Writer.app").string()});
        auto w = openWindow();
        search(*w, "quit");
        QCOMPARE(column(w->findList, 1), (std::vector<std::string>{"Editor", "Writer"}));
        w->findList->selectRow(0);
        w->WaitForWork();
        QCOMPARE(column(w->transList, 0), (std::vector<std::string>{"en", "en", "de", "fr", "fr"}));
        QCOMPARE(column(w->transList, 1),
                 (std::vector<std::string>{"Quit Editor", "Quit Writer", "Beenden", "Quitter",
                                           "Fermer"}));
        QCOMPARE(column(w->transList, 2), (std::vector<std::string>{"1", "1", "2", "1", "1"}));
        QCOMPARE(
            column(w->transList, 3),
            (std::vector<std::string>{"Editor", "Writer", "Editor, Writer", "Editor", "Writer"}));
        QCOMPARE(w->transList->Model()->ShownText(2, 0), QString("de  Deutsch"));

        auto* menu = qobject_cast<MenuBar1*>(w->menuBar());
        menu->ViewGroupIdentical->trigger();
        w->WaitForWork();
        QCOMPARE(column(w->transList, 1), (std::vector<std::string>{"Editor", "Writer", "Editor",
                                                                    "Writer", "Editor", "Writer"}));
        QCOMPARE(column(w->transList, 2),
                 (std::vector<std::string>{"Quit Editor", "Quit Writer", "Beenden", "Beenden",
                                           "Quitter", "Fermer"}));
        QVERIFY(!App::Prefs().Value("Group identical translations").BooleanValue());

        search(*w, "open");
        w->findList->selectRow(0);  // Editor's "Open"
        w->WaitForWork();
        QCOMPARE(column(w->transList, 2), (std::vector<std::string>{"Open",
                                                                    "\xC3\x96"
                                                                    "ffnen",
                                                                    "Ouvrir"}));
        menu->ViewIncludeSimilar->trigger();
        w->WaitForWork();
        QCOMPARE(column(w->transList, 3), (std::vector<std::string>{"Open", "Open Recent",
                                                                    "\xC3\x96"
                                                                    "ffnen",
                                                                    "Ouvrir"}));
        menu->ViewGroupIdentical->trigger();
        w->WaitForWork();
        menu->ViewIncludeSimilar->trigger();
        w->WaitForWork();

        // Copy All: the list as shown, headings first, one tab-separated line per row.
        search(*w, "quit");
        w->findList->selectRow(1);
        w->WaitForWork();
        menu->EditCopyAll->trigger();
        w->WaitForWork();
        QCOMPARE(QApplication::clipboard()->text(),
                 QString::fromUtf8("Lang\tValue\tApps\tApplications\n"
                                   "en  English\tQuit Editor\t1\tEditor\n"
                                   "en  English\tQuit Writer\t1\tWriter\n"
                                   "de  Deutsch\tBeenden\t2\tEditor, Writer\n"
                                   "fr  fran\xC3\xA7"
                                   "ais\tQuitter\t1\tEditor\n"
                                   "fr  fran\xC3\xA7"
                                   "ais\tFermer\t1\tWriter\n"));
    }

    // Nothing stale: a term typed before an import or a change of languages is searched again,
    // and a new search or an empty selection clears the translations.
    void listsFollowImportsLanguagesAndSearches() {
        storeLaunchPaths({});
        auto w = openWindow();
        QVERIFY(w->findList->Placeholder().contains(QString::fromUtf8("File \u203A Import\u2026")));
        search(*w, "open");
        QCOMPARE(w->findList->Model()->rowCount(), 0);
        QVERIFY(imported(*w, FileItem::FromPath((mBundles / "Editor.app").string())));
        QCOMPARE(column(w->findList, 4), (std::vector<std::string>{"Open", "Open Recent"}));
        QCOMPARE(w->counts->text(), QString::fromUtf8("2 strings in 1 application \u00B7 en"));

        w->findList->selectRow(0);

        w->WaitForWork();
        QCOMPARE(w->transList->Model()->rowCount(), 3);
        w->findList->clearSelection();
        QCOMPARE(w->transList->Model()->rowCount(), 0);
        // A lookup still under way when the selection goes shows nothing when it answers.
        w->findList->selectRow(0);
        w->findList->clearSelection();
        w->WaitForWork();
        QCOMPARE(w->transList->Model()->rowCount(), 0);
        w->findList->selectRow(1);
        w->WaitForWork();
        search(*w, "quit");
        QCOMPARE(w->transList->Model()->rowCount(), 0);

        // The language dialog, confirmed: the same term, searched in German.
        search(*w, "open");
        QTimer::singleShot(0, w.get(), [] {
            LangWin* d = LangWin::Instance(nullptr);
            d->langCode->setText("de");
            d->okBut->click();
        });
        w->langBut->click();
        w->WaitForWork();
        QCOMPARE(w->SearchCode(), std::string("de"));
        QCOMPARE(column(w->findList, 4), (std::vector<std::string>{"\xC3\x96"
                                                                   "ffnen"}));

        search(*w, "xyz");
        QCOMPARE(w->findList->Placeholder(),
                 QString::fromUtf8("No German strings contain \u201Cxyz\u201D"));
        search(*w, " xyz");
        QCOMPARE(w->findList->Placeholder(),
                 QString::fromUtf8("No German strings contain \u201C xyz\u201D\nThe term starts "
                                   "with a space."));
    }

    // A click on a heading sorts by that column, a second click the other way, a third brings
    // back the order the rows came in.
    void headingsSort() {
        storeLaunchPaths({(mBundles / "Viewer.app").string(), (mBundles / "Editor.app").string()});
        auto w = openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        search(*w, "open");
        auto shownApps = [&] {
            std::vector<std::string> out;
            for (int r = 0; r < w->findList->model()->rowCount(); ++r)
                out.push_back(w->findList->model()->index(r, 1).data().toString().toStdString());
            return out;
        };
        const std::vector<std::string> asFound{"Viewer", "Editor", "Editor"};
        QCOMPARE(shownApps(), asFound);
        QHeaderView* header = w->findList->horizontalHeader();
        const QPoint onApplication(header->sectionViewportPosition(1) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onApplication);
        QCOMPARE(shownApps(), (std::vector<std::string>{"Editor", "Editor", "Viewer"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onApplication);
        QCOMPARE(shownApps(), (std::vector<std::string>{"Viewer", "Editor", "Editor"}));
        // Selection and Copy follow the row shown, not its place in the search's order.
        w->findList->selectRow(2);
        w->WaitForWork();
        QCOMPARE(w->findList->Model()->CellText(w->findList->SelectedRow(), 4),
                 QString("Open Recent"));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onApplication);
        QCOMPARE(shownApps(), asFound);
        // A new search while a column is sorted: its own rows are sorted, by their own texts.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onApplication);
        search(*w, "o");
        QCOMPARE(shownApps(), (std::vector<std::string>{"Editor", "Editor", "Editor", "Viewer"}));
    }

    void keyboard() {
        storeLaunchPaths({(mBundles / "Editor.app").string()});
        auto w = openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        search(*w, "open");
        w->findList->setFocus();
        for (const QKeySequence& keys : {QKeySequence("Ctrl+F"), QKeySequence("Ctrl+L")}) {
            w->findList->setFocus();
            QTest::keySequence(QApplication::focusWidget(), keys);
            QCOMPARE(QApplication::focusWidget(), w->keyEdit);
            QCOMPARE(w->keyEdit->selectedText(), QString("open"));
        }
        QTest::keyClick(w->keyEdit, Qt::Key_Escape);
        QCOMPARE(w->keyEdit->text(), QString());
        QCOMPARE(w->findList->Model()->rowCount(), 0);

        // Return presses the focused Languages button.
        bool shown = false;
        QTimer::singleShot(0, w.get(), [&] {
            shown = LangWin::Instance(nullptr)->isVisible();
            LangWin::Instance(nullptr)->cancelBut->click();
        });
        w->langBut->setFocus();
        QTest::keyClick(w->langBut, Qt::Key_Return);
        QVERIFY(shown);
    }

    void splitterRemembered() {
        storeLaunchPaths({});
        auto w = openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QList<int> first = w->splitter->sizes();
        const int total = first[0] + first[1];
        w->splitter->setSizes({total - 100, 100});
        w->close();  // writes the preferences out
        w.reset();
        CoreFoundation::CFPreferences::ResetForTesting();
        auto again = openWindow();
        again->show();
        QVERIFY(QTest::qWaitForWindowExposed(again.get()));
        QCOMPARE(again->splitter->sizes(), (QList<int>{total - 100, 100}));
        // Both lists grow with the window.
        again->resize(again->width() + 200, again->height() + 300);
        QTRY_VERIFY(again->splitter->sizes()[0] > total - 100 && again->splitter->sizes()[1] > 100);
    }

    // Imports run beside the window: it takes input while one runs, Escape stops it and those
    // queued behind it (what was imported stays), and whatever ends an import, a failure to
    // prepare the search included, leaves the window ready for the next one.
    void importsRunBesideTheWindow() {
        storeLaunchPaths({});
        auto w = openWindow();
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        auto reached = std::make_shared<std::promise<void>>();
        w->Prepare = [released, reached](TranslatedApps& apps, const std::string& lang,
                                         const SearchOptions&) {
            reached->set_value();
            released.wait();
            apps.PrepareSearch(lang);
        };
        w->Import(FileItem::FromPath((mBundles / "Editor.app").string()));
        w->Import(FileItem::FromPath(mBundles.string()));
        // The first import has read its bundle and waits in preparing the search.
        QVERIFY(reached->get_future().wait_for(std::chrono::seconds(20)) ==
                std::future_status::ready);
        QVERIFY(!w->cancelBut->isHidden());
        // The window takes input while the import waits.
        QTest::keyClicks(w->keyEdit, "open");
        QTest::keyClick(w->keyEdit, Qt::Key_Escape);
        QCOMPARE(w->keyEdit->text(), QString("open"));  // Escape stopped the import instead
        release.set_value();
        w->WaitForWork();
        QCOMPARE(w->Registry().Count(), 1);  // Editor was read; the folder queued was not
        QVERIFY(!w->LastImportSucceeded());
        QVERIFY(w->cancelBut->isHidden());
        QVERIFY(!w->counts->isHidden());
        search(*w, "open");
        QCOMPARE(w->findList->Model()->rowCount(), 2);

        w->Prepare = [](TranslatedApps&, const std::string&, const SearchOptions&) {
            throw std::runtime_error("out of memory");
        };
        QVERIFY(!imported(*w, FileItem::FromPath((mBundles / "Viewer.app").string())));
        QCOMPARE(w->notices->Notices().size(), 1);
        QVERIFY(w->notices->Notices().front().contains("out of memory"));
        w->Prepare = [](TranslatedApps& apps, const std::string& lang, const SearchOptions&) {
            apps.PrepareSearch(lang);
        };
        QVERIFY(imported(*w, FileItem::FromPath((mBundles / "Writer.app").string())));
        QCOMPARE(w->Registry().Count(), 3);
        QVERIFY(!w->counts->isHidden());  // the progress went away
    }

    // A notice about an item goes when the next import of that item succeeds.
    void noticeGoesWhenTheItemImports() {
        App::Prefs().SetValue(LS::kTolerantImport, false);
        storeLaunchPaths({});
        auto w = openWindow();
        const auto bundle = fx::MakeBundle(mBundles / "fixable", "Fix.app");
        fx::AddResource(bundle, "en.lproj", "A.strings", "oops");
        QVERIFY(!imported(*w, FileItem::FromPath(bundle.string())));
        QCOMPARE(w->notices->Notices().size(), 1);
        QVERIFY(!imported(*w, FileItem::FromPath(bundle.string())));
        QCOMPARE(w->notices->Notices().size(), 1);  // replaced, not added
        fx::AddResource(bundle, "en.lproj", "A.strings", "\"a\" = \"b\";");
        QVERIFY(imported(*w, FileItem::FromPath(bundle.string())));
        QCOMPARE(w->notices->Notices(), QStringList());
    }

    // The search language takes part whatever the targets say; "*" means every language.
    void searchLanguageOutsideTargetsIsStillSearched() {
        App::Prefs().SetValue(LS::kTargetCodes, MakeStringArray({"de", "fr"}));
        storeLaunchPaths({(mBundles / "Editor.app").string()});
        auto w = openWindow();
        search(*w, "open");
        QCOMPARE(w->findList->Model()->rowCount(), 2);
        w->findList->selectRow(0);
        w->WaitForWork();
        QCOMPARE(column(w->transList, 0), (std::vector<std::string>{"en", "de", "fr"}));
        App::Prefs().SetValue(LS::kTargetCodes, MakeStringArray({"*"}));
        App::Prefs().SetValue(LS::kSearchCode, "de");
        w->updateTranslations();
        w->WaitForWork();
        search(*w, "beenden");
        QCOMPARE(w->findList->Model()->rowCount(), 1);
        w->findList->selectRow(0);
        w->WaitForWork();
        QCOMPARE(column(w->transList, 0), (std::vector<std::string>{"de", "en", "fr"}));
    }

    void copyPutsExactlyTheValue() {
        storeLaunchPaths({(mBundles / "Editor.app").string()});
        auto w = openWindow();
        search(*w, "quit");
        w->findList->selectRow(0);
        w->WaitForWork();
        w->findList->setFocus();
        QApplication::clipboard()->setText("before");
        QVERIFY(w->findList->EditCopy_Action());
        QCOMPARE(QApplication::clipboard()->text(), QString("Quit Editor"));
        w->transList->selectRow(1);
        w->WaitForWork();
        QVERIFY(w->transList->EditCopy_Action());
        QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("Beenden"));
        // Nothing selected: the clipboard keeps what it had.
        w->transList->clearSelection();
        QApplication::clipboard()->setText("kept");
        QVERIFY(w->transList->EditCopy_Action());
        QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
    }

    void languageDialogSplitsAndStores() {
        auto w = openWindow();
        QCOMPARE(LangWin::cleanupCodes("en, de,fr  it"), (QStringList{"en", "de", "fr", "it"}));
        LangWin* d = LangWin::Instance(w.get());
        d->langCodes->setText(" , ,  ");
        QVERIFY(!d->okBut->isEnabled());
        d->langCodes->setText("de de");
        QVERIFY(d->okBut->isEnabled());
        d->langCode->setText("fr, de");
        QTimer::singleShot(0, d, [d] { d->okBut->click(); });
        d->exec();
        QVERIFY(d->hasChanged);
        SmartPreferences& p = App::Prefs();
        QCOMPARE(texts(p.ValueAsArray(LS::kTargetCodes)), (std::vector<std::string>{"de", "de"}));
        QCOMPARE(p.Value(LS::kSearchCode).StringValue(), std::string("fr"));
        QCOMPARE(p.Value(LS::kBaseCode).StringValue(), std::string("de"));
    }

    // The imported languages to tick, with their names and numbers of strings; the stored codes
    // that are not among them in the field; the search language picked from the same languages;
    // names and malformed codes refused.
    void languageDialogListsImportedLanguages() {
        storeLaunchPaths({(mBundles / "Editor.app").string(), (mBundles / "Writer.app").string()});
        auto w = openWindow();
        LangWin* d = LangWin::Instance(w.get());
        d->SetLanguages(CountStringsPerLanguage(w->Registry()));
        std::vector<std::string> rows;
        for (int i = 0; i < d->langList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = d->langList->topLevelItem(i);
            rows.push_back((item->text(0) + " " + item->text(1) + " " + item->text(2) + " " +
                            (item->checkState(0) == Qt::Checked ? "ticked" : "-"))
                               .toStdString());
        }
        QCOMPARE(rows, (std::vector<std::string>{"de Deutsch 3 ticked", "en English 4 ticked",
                                                 "fr fran\xC3\xA7"
                                                 "ais 3 ticked"}));
        QCOMPARE(d->langCodes->text(), QString("it, es, es_419, pt, pt_PT, ja"));

        d->langList->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        d->langCodes->setText("German");
        QVERIFY(!d->okBut->isEnabled());
        QVERIFY(d->message->text().contains(QString::fromUtf8("type \u201Cde\u201D")));
        d->langCodes->setText("ja, x!");
        QVERIFY(!d->okBut->isEnabled());
        d->langCodes->setText("ja pt-BR");
        QVERIFY(d->okBut->isEnabled());
        QCOMPARE(d->message->text(), QString("No imported application holds: ja, pt-BR"));

        QCOMPARE(d->langCodeBox->itemText(0), QString("de  Deutsch"));
        d->langCodeBox->setCurrentIndex(0);
        emit d->langCodeBox->activated(0);
        QCOMPARE(d->langCode->text(), QString("de"));
        QTimer::singleShot(0, d, [d] { d->okBut->click(); });
        d->exec();
        QCOMPARE(texts(App::Prefs().ValueAsArray(LS::kTargetCodes)),
                 (std::vector<std::string>{"de", "en", "ja", "pt-BR"}));
        QCOMPARE(App::Prefs().Value(LS::kSearchCode).StringValue(), std::string("de"));
    }

    void languageDialogCancelKeepsEdits() {
        auto w = openWindow();
        LangWin* d = LangWin::Instance(w.get());
        d->langCodes->setText("ja");
        d->langCode->setText("ja");
        QTimer::singleShot(0, d, [d] { QTest::keyClick(d, Qt::Key_Escape); });
        d->exec();
        QVERIFY(!d->hasChanged);
        QCOMPARE(texts(App::Prefs().ValueAsArray(LS::kTargetCodes)), LS::DefaultTargetCodes());
        QCOMPARE(App::Prefs().Value(LS::kSearchCode).StringValue(), std::string("en"));
        QCOMPARE(LangWin::Instance(w.get())->langCodes->text(), QString("ja"));
    }

    void dropImportsOnlyTheFirstItem() {
        storeLaunchPaths({});
        auto w = openWindow();
        QMimeData mime;
        mime.setUrls(
            {QUrl::fromLocalFile(QString::fromStdString((mBundles / "Viewer.app").string())),
             QUrl::fromLocalFile(QString::fromStdString((mBundles / "Editor.app").string())),
             QUrl::fromLocalFile(QString::fromStdString((mBundles / "broken").string()))});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QPoint at = w->findList->mapTo(w.get(), QPoint(10, 10));
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &drop);
        w->WaitForWork();
        QCOMPARE(w->notices->Notices(), QStringList());
        QCOMPARE(w->Registry().Count(), 1);
        QCOMPARE(w->Registry().App(0)->AppName, std::string("Viewer"));
    }

    void failedDropLeavesTheWindowWorking() {
        App::Prefs().SetValue(LS::kTolerantImport, false);
        storeLaunchPaths({(mBundles / "Editor.app").string()});
        auto w = openWindow();
        QVERIFY(!imported(*w, FileItem::FromPath((mBundles / "broken").string())));
        QCOMPARE(w->notices->Notices().size(), 1);
        search(*w, "quit");
        QCOMPARE(w->findList->Model()->rowCount(), 1);
    }

    void skipUnreadableItemTogglesAndPersists() {
        // A preference file from before the default changed: no stored choice means off.
        App::Prefs().SetValue(LS::kBaseCode, "en");
        storeLaunchPaths({});
        auto w = openWindow();
        auto* menu = qobject_cast<MenuBar1*>(w->menuBar());
        QVERIFY(menu != nullptr);
        QAction* item = menu->FileSkipUnreadable;
        QVERIFY(menu->FileMenu->actions().contains(item));
        QCOMPARE(item->text().remove(QLatin1Char('&')), QString("Skip Unreadable Files"));
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QVERIFY(!App::Prefs().HasKey(LS::kTolerantImport));  // off, and not written at launch

        item->trigger();
        QVERIFY(item->isChecked());
        const Value stored = App::Prefs().Value(LS::kTolerantImport);
        QCOMPARE(stored.GetKind(), Value::Kind::Boolean);
        QVERIFY(stored.BooleanValue());
        // It applies from the next import on.
        QVERIFY(imported(*w, FileItem::FromPath((mBundles / "broken").string())));
        QCOMPARE(w->Registry().Count(), 1);
        QCOMPARE(w->notices->Notices().size(), 1);

        w.reset();
        App::ReleasePrefs();  // written to the domain file, then read back from it
        CoreFoundation::CFPreferences::ResetForTesting();
        auto again = openWindow();
        auto* menuAgain = qobject_cast<MenuBar1*>(again->menuBar());
        QVERIFY(menuAgain->FileSkipUnreadable->isChecked());
        menuAgain->FileSkipUnreadable->trigger();
        QVERIFY(!App::Prefs().Value(LS::kTolerantImport).BooleanValue());
        QVERIFY(!imported(*again, FileItem::FromPath((mBundles / "broken").string())));
    }

    void tolerantImportNamesTheSkippedFilesAndTheBundle() {
        App::Prefs().SetValue(LS::kTolerantImport, true);
        storeLaunchPaths({(mBundles / "broken").string(), (mBundles / "Editor.app").string()});
        auto w = openWindow();
        QCOMPARE(w->Registry().Count(), 2);  // nothing stops at the bad file
        const QString summary =
            QString::fromUtf8("1 file in \u201CBroken.app\u201D could not be read and was skipped");
        QCOMPARE(w->notices->Notices(), QStringList{summary});

        QSignalSpy details(w->notices, &NoticeBar::DetailsRequested);
        auto* showList = w->notices->findChild<QPushButton*>();
        QVERIFY(showList != nullptr);
        QCOMPARE(showList->text(), QString::fromUtf8("Show List\u2026"));
        showList->click();
        QCOMPARE(details.count(), 1);
        QCOMPARE(details[0][0].toString(), summary);
        QCOMPARE(details[0][1].toStringList(),
                 QStringList{"Broken.app \u2014 Contents/Resources/en.lproj/Bad.strings: Syntax "
                             "error at pos 12: \"c\" = \"d\";"});

        // A folder of bundles: one notice for the whole import, naming each bundle.
        const auto mixed = mBundles / "mixed";
        const auto alpha = fx::MakeBundle(mixed, "Alpha.app");
        fx::AddResource(alpha, "de.lproj", "A.strings", "a = b c");
        fx::AddResource(alpha, "fr.lproj", "B.strings", "\"x\" = ;");
        const auto beta = fx::MakeBundle(mixed, "Beta.app");
        fx::AddResource(beta, "de.lproj", "C.strings", "<plist><array/></plist>");
        fx::AddResource(beta, "de.lproj", "Good.strings", "Key = Wert;");
        w->notices->ClearNotices();
        QVERIFY(imported(*w, FileItem::FromPath(mixed.string())));
        QCOMPARE(w->Registry().Count(), 4);
        QCOMPARE(w->notices->Notices(),
                 QStringList{QString::fromUtf8("3 files in \u201CAlpha.app\u201D and "
                                               "\u201CBeta.app\u201D could not be read and were "
                                               "skipped")});
        App::Prefs().SetValue(LS::kSearchCode, "de");
        App::Prefs().SetValue(LS::kTargetCodes, MakeStringArray({"de"}));
        w->updateTranslations();
        w->WaitForWork();
        search(*w, "wert");
        QCOMPARE(column(w->findList, 4), std::vector<std::string>{"Wert"});
    }

    // Strict reading: a folder import goes on past the bundles that fail and lists them all in one
    // notice, whose button turns on tolerant reading and imports the folder again.
    void strictFolderImportListsEveryFailureAndOffersTolerantReading() {
        App::Prefs().SetValue(LS::kTolerantImport, false);
        storeLaunchPaths({});
        auto w = openWindow();
        const auto folder = mBundles / "strict";
        const auto one = fx::MakeBundle(folder, "One.app");
        fx::AddResource(one, "en.lproj", "A.strings", std::string("\"a\" = \"b\"\n\0;", 12));
        const auto two = fx::MakeBundle(folder, "Two.app");
        fx::AddResource(two, "en.lproj", "B.strings", "oops");
        fx::MakeBundle(folder, "Three.app");
        QVERIFY(!imported(*w, FileItem::FromPath(folder.string())));
        QCOMPARE(w->Registry().Count(), 1);
        QCOMPARE(w->notices->Notices(), QStringList{"2 bundles could not be imported"});

        QSignalSpy details(w->notices, &NoticeBar::DetailsRequested);
        w->notices->findChild<QPushButton*>(QString(), Qt::FindChildrenRecursively)->click();
        QCOMPARE(details.count(), 1);
        const QStringList lines = details[0][1].toStringList();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QString("One.app \u2014 Contents/Resources/en.lproj/A.strings:2:1: "
                                   "Syntax error at pos 12: \\0;"));
        QVERIFY(lines[1].startsWith("Two.app \u2014 Contents/Resources/en.lproj/B.strings: "));

        auto* again = w->notices->findChild<QPushButton*>(QStringLiteral("noticeAction"));
        QVERIFY(again != nullptr);
        QCOMPARE(again->text(), QString("Skip Unreadable Files"));
        again->click();
        w->WaitForWork();
        QVERIFY(qobject_cast<MenuBar1*>(w->menuBar())->FileSkipUnreadable->isChecked());
        QVERIFY(App::Prefs().Value(LS::kTolerantImport).BooleanValue());
        QCOMPARE(w->Registry().Count(), 3);
    }

    void searchModesAppliedAndRemembered() {
        storeLaunchPaths({(mBundles / "Editor.app").string(), (mBundles / "Writer.app").string(),
                          (mBundles / "Viewer.app").string()});
        using Values = std::vector<std::string>;
        struct Case {
            const char* name;
            std::vector<const char*> options;  // the actions the user turns on
            const char* term;
            Values values;
        };
        const std::vector<Case> cases{
            {"contains", {}, "open", {"Open", "Open Recent", "Open…"}},
            {"whole word", {"WholeWord"}, "Edit", {}},
            {"whole word, a word", {"WholeWord"}, "quit", {"Quit Editor", "Quit Writer"}},
            {"starts with", {"StartsWith"}, "recent", {}},
            {"exact", {"Exact"}, "open", {"Open", "Open…"}},
            {"exact in values", {"Exact", "ValuesOnly"}, "open", {"Open"}},
            {"normalised ellipsis", {"Exact", "ValuesOnly"}, "open...", {"Open…"}},
            {"not normalised", {"Exact", "ValuesOnly", "Normalised"}, "open...", {}},
            {"case", {"MatchCase"}, "quit", {}},
            {"case, matching", {"MatchCase"}, "Quit W", {"Quit Writer"}},
            {"regex", {"Regex"}, "^quit (editor|writer)$", {"Quit Editor", "Quit Writer"}},
            {"keys only", {"KeysOnly"}, "Editor", {}},
        };
        auto w = openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        for (const Case& c : cases) {
            w->modes->SetOptions({});
            w->keyEdit->setText(c.term);
            if (c.options.empty())
                search(*w, c.term);
            for (const char* name : c.options)
                w->modes->findChild<QAction*>(name)->trigger();
            w->WaitForWork();
            // Each change searched again at once, without waiting for the timer.
            QVERIFY2(!w->refreshTimer->isActive(), c.name);
            QVERIFY2(column(w->findList, 4) == c.values, c.name);
        }
        // The buttons toggle the options as the menu does, and what was set last comes back.
        w->modes->SetOptions({});
        QTest::mouseClick(w->modes->CaseButton, Qt::LeftButton);
        QTest::mouseClick(w->modes->RegexButton, Qt::LeftButton);
        w->modes->ValuesOnly->trigger();
        w->modes->Normalised->trigger();
        const SearchOptions chosen = w->modes->Options();
        QCOMPARE(chosen.Mode, SearchOptions::Match::Regex);
        QVERIFY(chosen.CaseSensitive && !chosen.Normalised);
        QCOMPARE(chosen.In, SearchOptions::Scope::ValuesOnly);
        w->close();
        w.reset();
        App::ReleasePrefs();
        CoreFoundation::CFPreferences::ResetForTesting();
        QCOMPARE(App::Prefs().Value(kSearchMatch).StringValue(), std::string("regex"));
        auto again = openWindow();
        QVERIFY(again->modes->Options() == chosen);
        QVERIFY(again->modes->RegexButton->isChecked());
        // Whole word and regular expression exclude each other.
        QTest::mouseClick(again->modes->WordButton, Qt::LeftButton);
        QCOMPARE(again->modes->Options().Mode, SearchOptions::Match::WholeWord);
        QVERIFY(!again->modes->RegexButton->isChecked());
    }

    void invalidRegexShowsItsErrorAndKeepsTheResults() {
        storeLaunchPaths({(mBundles / "Editor.app").string(), (mBundles / "Writer.app").string()});
        auto w = openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->modes->Regex->trigger();
        search(*w, "Quit (Editor|Writer)");
        QCOMPARE(w->findList->Model()->rowCount(), 2);
        w->findList->selectRow(0);
        w->WaitForWork();
        QVERIFY(w->transList->Model()->rowCount() > 0);
        QVERIFY(w->searchError->isHidden());

        search(*w, "Quit (Editor|");
        QVERIFY(w->searchError->isVisible());
        QVERIFY(w->searchError->text().startsWith("Invalid regular expression at position"));
        QVERIFY(!w->searchError->text().contains('\n'));
        QCOMPARE(w->findList->Model()->rowCount(), 2);
        QVERIFY(w->transList->Model()->rowCount() > 0);

        search(*w, "Quit Edit.r");
        QVERIFY(w->searchError->isHidden());
        QCOMPARE(column(w->findList, 4), (std::vector<std::string>{"Quit Editor"}));
        // Leaving the regular expression behind takes its error away too.
        search(*w, "(");
        QVERIFY(w->searchError->isVisible());
        w->modes->Regex->trigger();
        w->WaitForWork();
        QVERIFY(w->searchError->isHidden());
    }

    void highlightFollowsTheSearchsRules() {
        using Match = SearchOptions::Match;
        using Ranges = std::vector<std::pair<int, int>>;
        auto options = [](Match mode, bool caseSensitive = false, bool normalised = true) {
            SearchOptions o;
            o.Mode = mode;
            o.CaseSensitive = caseSensitive;
            o.Normalised = normalised;
            return o;
        };
        struct Case {
            QString term;
            SearchOptions options;
            QString text;
            Ranges marked;
        };
        const std::vector<Case> cases{
            {"open", options(Match::Contains), "Reopen OPEN", {{2, 4}, {7, 4}}},
            {"save as...", options(Match::Contains), "Save &As\u2026 now", {{0, 9}}},
            {"don't  go", options(Match::Contains), "Don\u2019t\u00A0go", {{0, 8}}},
            {"save as...", options(Match::Contains, false, false), "Save As\u2026", {}},
            {"file", options(Match::WholeWord), "Profile file, pro&file", {{8, 4}}},
            {"Open", options(Match::Contains, true), "open Open", {{5, 4}}},
            {"open", options(Match::StartsWith), "Open and open", {{0, 4}}},
            {"open", options(Match::Exact), "&Open", {{0, 5}}},
            {"open", options(Match::Exact), "Open it", {}},
            {"\\bfi\\w+", options(Match::Regex), "a file, Fine", {{2, 4}, {8, 4}}},
            {"fine", options(Match::Regex, true), "Fine", {}},
            {"(", options(Match::Regex), "(", {}},
        };
        for (const Case& c : cases) {
            Ranges got;
            for (const MatchHighlight::Range& r : MatchHighlight(c.term, c.options).Ranges(c.text))
                got.emplace_back(r.Start, r.Length);
            QVERIFY2(got == c.marked, qPrintable(c.term + " in " + c.text));
        }
    }

    void exportWritesEachFormatAndKeepsAnOldFileOnFailure() {
        storeLaunchPaths({(mBundles / "Editor.app").string(), (mBundles / "Writer.app").string()});
        auto w = openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        MenuBar1* menu = qobject_cast<MenuBar1*>(w->menuBar());
        QVERIFY(!menu->FileExport->isEnabled());
        search(*w, "quit");
        QVERIFY(menu->FileExport->isEnabled());
        // Sorted by application, descending: Writer first.
        w->findList->sortByColumn(1, Qt::DescendingOrder);
        QTemporaryDir out;
        const QStringList filters = Window1::ExportFilters();

        const QString csv = out.filePath("r.csv");
        QVERIFY(w->ExportResults(csv, filters[0]));
        w->WaitForWork();
        const QList<QByteArray> lines = readAll(csv).split('\n');
        QVERIFY(lines[0].startsWith("lang,app,context,key,value,file"));
        QVERIFY(lines[1].startsWith("en,Writer,"));
        QVERIFY(lines[2].startsWith("en,Editor,"));
        QVERIFY(lines[1].contains("Beenden") && lines[1].contains("Fermer"));

        const QString bom = out.filePath("spreadsheet.csv");
        QVERIFY(w->ExportResults(bom, filters[1]));
        w->WaitForWork();
        QVERIFY(readAll(bom).startsWith("\xEF\xBB\xBFlang,"));

        // The extension names the format, whichever filter was left chosen.
        const QString json = out.filePath("r.json");
        QVERIFY(w->ExportResults(json, filters[0]));
        w->WaitForWork();
        const QJsonArray found = QJsonDocument::fromJson(readAll(json)).array();
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].toObject()["app"].toString(), QString("Writer"));
        QVERIFY(!found[0].toObject()["translations"].toArray().isEmpty());

        const QString tmx = out.filePath("memory");
        QVERIFY(w->ExportResults(tmx, filters[3]));
        w->WaitForWork();
        const QByteArray memory = readAll(tmx);
        QVERIFY(memory.contains("<tmx version=\"1.4\">"));
        QVERIFY(memory.contains("srclang=\"en\""));
        QCOMPARE(memory.count("<tu>") + memory.count("<tu "), 2);

        // A full disk: the old file stays whole and the notice names the file and the reason.
        {
            AtomicFile::SystemCalls calls = AtomicFile::SystemCalls::Real();
            calls.Write = [](int, const void*, std::size_t) -> ssize_t {
                errno = ENOSPC;
                return -1;
            };
            AtomicFile::ScopedSystemCalls failing(calls);
            QVERIFY(w->ExportResults(csv, filters[0]));
            w->WaitForWork();
        }
        QVERIFY(readAll(csv).startsWith("lang,app"));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
        QCOMPARE(w->notices->Notices().size(), 1);
        QVERIFY(w->notices->Notices()[0].contains(csv));
        QVERIFY(w->notices->Notices()[0].contains(QString::fromLocal8Bit(strerror(ENOSPC))));
        // The next export that succeeds takes the notice away.
        QVERIFY(w->ExportResults(csv, filters[0]));
        w->WaitForWork();
        QVERIFY(w->notices->Notices().isEmpty());

        // Ctrl+E asks where, and writes there in the file type chosen.
        const QString chosen = out.filePath("chosen.tmx");
        w->ChooseExportFile = [&](QString& filter) {
            filter = filters[3];
            return chosen;
        };
        w->findList->setFocus();
        QTest::keySequence(w.get(), QKeySequence("Ctrl+E"));
        w->WaitForWork();
        QVERIFY(readAll(chosen).contains("<tmx version=\"1.4\">"));

        search(*w, "");
        QVERIFY(!menu->FileExport->isEnabled());
    }

    void hundredThousandRowsShowAtOnce() {
        auto w = openWindow();
        w->show();
        std::vector<Tuple> rows;
        rows.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            rows.push_back(Tuple({"en", "Localizable", "Key " + std::to_string(i),
                                  "Value number " + std::to_string(i)}));
        }
        QElapsedTimer clock;
        clock.start();
        w->findList->Model()->SetRows(std::move(rows));
        w->findList->repaint();
        const qint64 ms = clock.elapsed();
        qInfo("100000 rows shown in %lld ms", static_cast<long long>(ms));
        QVERIFY(ms < 200);
    }
};

QTEST_MAIN(FrontendTest)
#include "FrontendTest.moc"

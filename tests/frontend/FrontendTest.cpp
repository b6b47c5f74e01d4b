#include "WindowTestBase.h"
#include "frontend/AppFilterDialog.h"
#include "frontend/CatalogueWorker.h"
#include "frontend/ProgressStatus.h"
#include "frontend/ResultsModel.h"

#include <QAccessible>
#include <QEventLoop>
#include <atomic>
#include <ctime>
#include <functional>
#include <set>
#include <thread>

// The window's main paths: launching, typing and searching, the lists, imports beside the window,
// the keyboard, copying.
class FrontendTest : public WindowTestBase {
    Q_OBJECT

  private slots:
    void initTestCase() { setUpHome(); }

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

        // The longest stretch the thread spent on anything else, from the gaps between ticks, and
        // how much of it the thread itself ran (the rest it waited for a core).
        qint64 longest = 0;
        qint64 longestRan = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        const auto threadMs = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return qint64{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
        };
        qint64 ranAtTick = threadMs();
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 gap = sinceTick.restart();
            const qint64 ran = threadMs();
            if (gap > longest) {
                longest = gap;
                longestRan = ran - ranAtTick;
            }
            ranAtTick = ran;
        });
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
            // The window's own event loop, as it runs for a user: QTest::qWait would sleep
            // between its rounds of events, and the ticks would measure those sleeps.
            QEventLoop loop;
            QTimer check;
            check.setInterval(5);
            QObject::connect(&check, &QTimer::timeout, [&] {
                if (!goOn())
                    loop.quit();
            });
            check.start();
            loop.exec();
            typist.stop();
        };

        ticker.start();
        sinceTick.restart();
        ranAtTick = threadMs();
        longest = 0;
        QElapsedTimer importing;
        importing.start();
        w->Import(FileItem::FromPath(folder));
        typeWhile(QStringLiteral("file"), [&] { return w->Working(); });
        const qint64 importMs = importing.elapsed();
        const qint64 busyWhileImporting = longest;
        const qint64 ranWhileImporting = longestRan;

        w->WaitForWork();
        sinceTick.restart();
        ranAtTick = threadMs();
        longest = 0;
        int rounds = 0;
        typeWhile(QStringLiteral("a"), [&] { return ++rounds < 200; });
        typeWhile(QStringLiteral("save"), [&] { return ++rounds < 400; });
        w->WaitForWork();
        const qint64 busyWhileSearching = longest;
        ticker.stop();
        qInfo(
            "window thread busy at most %lld ms while importing (%lld ms, %lld catalogues), "
            "%lld ms while typing and searching; of those stretches it ran %lld ms and %lld ms, "
            "and waited for a core the rest",
            busyWhileImporting, importMs, static_cast<long long>(w->Registry().Count()),
            busyWhileSearching, ranWhileImporting, longestRan);
        QVERIFY(w->Registry().Count() >= 3);
        // A loose bound: the test runs beside other tests and under checkers; the benchmark
        // reports the figure against the 16 ms goal.
        QVERIFY2(
            busyWhileImporting < 250 && busyWhileSearching < 250,
            qPrintable(
                QStringLiteral("%1 ms, %2 ms").arg(busyWhileImporting).arg(busyWhileSearching)));
    }

    // Rows replaced (by other rows, by a search's results, by nothing) are handed over whole, with
    // the snapshot they came from, to be let go where the window chooses (its worker), not freed
    // on the window's thread.
    void replacedRowsAreHandedOverNotFreed() {
        ResultsModel model({QStringLiteral("Key")}, {2});
        std::vector<std::shared_ptr<void>> handed;
        model.LetGo = [&](std::shared_ptr<void> held) { handed.push_back(std::move(held)); };
        auto snapshot = std::make_shared<const CatalogueSnapshot>();
        const std::weak_ptr<const CatalogueSnapshot> weak = snapshot;
        model.SetFound(FoundStrings{}, std::move(snapshot));
        model.SetRows({Tuple::Of("en", "", "Open", "Open")});
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(!weak.expired());
        model.Clear();
        QCOMPARE(model.rowCount(), 0);
        handed.clear();
        QVERIFY(weak.expired());
    }

    // Between two steps of a long writer, the readers queued run, unless the last ones ended less
    // than twice their time ago: searches take at most a third of an import, however long each is.
    void readersWaitTwiceTheirTimeDuringAWriter() {
        CatalogueWorker worker(std::make_unique<TranslatedApps>());
        std::atomic<int> ran{0};
        auto reader = [&](TranslatedApps&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ++ran;
        };
        int afterFirst = -1, rightAfter = -1, later = -1;
        worker.Post([&](TranslatedApps&) {
            worker.Post(reader, true);
            worker.RunWaitingReaders();
            afterFirst = ran;
            worker.Post(reader, true);
            worker.RunWaitingReaders();
            rightAfter = ran;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            worker.RunWaitingReaders();
            later = ran;
        });
        worker.WaitUntilIdle();
        QCOMPARE(afterFirst, 1);
        QCOMPARE(rightAfter, 1);
        QCOMPARE(later, 2);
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
        // Written by the window itself a moment after they were set, not only at quit: the next
        // store reads them back from the file.
        QTRY_VERIFY(!p.IsDirty());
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
    // that contain the selected one. (The selected string's key alone: Same Key Only.)
    void translationsGroupedAndPlain() {
        App::Prefs().SetValue(LS::kTargetCodes, MakeStringArray({"de", "fr", "en"}));
        App::Prefs().SetValue("Same key only", true);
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
        // As they came: the closest first (Viewer's key "Open" is the term, as Editor's is).
        const std::vector<std::string> asFound{"Editor", "Viewer", "Editor"};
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
        // The row selected stays selected through a search that finds it again, wherever the
        // sorted column puts it.
        w->findList->SelectShownRow(3);
        const Tuple chosen = w->findList->Model()->Row(w->findList->SelectedRow());
        search(*w, "open");
        QCOMPARE(shownApps(), (std::vector<std::string>{"Editor", "Editor", "Viewer"}));
        QCOMPARE(w->findList->selectionModel()->selectedRows().value(0).row(), 2);
        QVERIFY(w->findList->Model()->Row(w->findList->SelectedRow()) == chosen);
    }

    // Numbers in a column sort by their value, whatever the user's locale (the C locale's
    // collation knows no numbers).
    void headingsSortNumbersNaturally() {
        TransListbox list({"Application", "Value"}, {4, 3});
        std::vector<Tuple> rows;
        for (const char* app : {"Tool 10", "Tool 2", "tool 1"})
            rows.push_back(Tuple::Of("en", "ctx", "key", "value", app, ""));
        list.Model()->SetRows(std::move(rows));
        list.sortByColumn(0, Qt::AscendingOrder);
        QStringList shown;
        for (int r = 0; r < list.model()->rowCount(); ++r)
            shown << list.model()->index(r, 0).data().toString();
        QCOMPARE(shown, (QStringList{"tool 1", "Tool 2", "Tool 10"}));
    }

    // One status text at a time: what an import did is said over the counts, which come back
    // when it goes.
    void statusBarShowsOneTextAtATime() {
        QMainWindow window;
        ProgressStatus status(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        status.BeginLongJob();
        QVERIFY(!status.Counts->isVisible());
        window.statusBar()->showMessage("Import stopped", 5000);
        status.EndLongJob();
        QVERIFY(!status.Counts->isVisible());
        window.statusBar()->clearMessage();
        QVERIFY(status.Counts->isVisible());
    }

    // Every control a screen reader can reach has a name, in the main window and the Languages
    // dialog, walked through Qt's accessibility tree as assistive technology sees it.
    void everyControlHasAnAccessibleName() {
        storeLaunchPaths({(mBundles / "Editor.app").string()});
        auto w = openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        search(*w, "open");
        LangWin* d = LangWin::Instance(w.get());
        d->SetLanguages(CountStringsPerLanguage(w->Registry()));
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        const std::set<QAccessible::Role> interactive{
            QAccessible::PushButton,    QAccessible::CheckBox,     QAccessible::RadioButton,
            QAccessible::ComboBox,      QAccessible::EditableText, QAccessible::Table,
            QAccessible::List,          QAccessible::Tree,         QAccessible::ButtonMenu,
            QAccessible::ButtonDropDown};
        QStringList unnamed;
        std::function<void(QAccessibleInterface*, const QString&)> walk =
            [&](QAccessibleInterface* node, const QString& path) {
                if (!node || !node->isValid() || node->state().invisible)
                    return;
                const QString name = node->text(QAccessible::Name).trimmed();
                const QString here = path + "/" + QString::number(node->role(), 16) + ":" + name;
                if (interactive.count(node->role()) && name.isEmpty())
                    unnamed << here + " (" + (node->object() ? node->object()->objectName() : "") +
                                   ")";
                if (node->role() == QAccessible::Table || node->role() == QAccessible::Tree)
                    return;  // the cells are the model's texts
                for (int i = 0; i < node->childCount(); ++i)
                    walk(node->child(i), here);
            };
        walk(QAccessible::queryAccessibleInterface(w.get()), "");
        walk(QAccessible::queryAccessibleInterface(d), "");
        // The application filter, its fields filled so that their clear buttons show.
        AppFilter filter;
        filter.Shown = {"Editor"};
        filter.Hidden = {"Notes"};
        AppFilterDialog filterDialog(w.get(), filter);
        filterDialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&filterDialog));
        walk(QAccessible::queryAccessibleInterface(&filterDialog), "");
        filterDialog.hide();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join("\n")));

        // Each language's row says it can be ticked, and whether it is.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(d->langList);
        QVERIFY(list && list->tableInterface());
        QVERIFY(d->langList->topLevelItemCount() > 1);
        for (int row = 0; row < d->langList->topLevelItemCount(); ++row) {
            QAccessibleInterface* cell = list->tableInterface()->cellAt(row, 0);
            QVERIFY(cell);
            const bool ticked = d->langList->topLevelItem(row)->checkState(0) == Qt::Checked;
            QVERIFY2(cell->state().checkable, qPrintable(cell->text(QAccessible::Name)));
            QCOMPARE(bool(cell->state().checked), ticked);
        }
        d->hide();
    }

    // The Note column: hidden until View › Show Notes (or the headings' context menu) asks for
    // it, remembered; every cell's tooltip carries the note; the ⋯ menu searches notes.
    void notesColumnAndTooltips() {
        const auto folder = std::filesystem::path(mHome.filePath("noted").toStdString());
        const auto noted = fx::MakeBundle(folder, "Noted.app");
        fx::AddResource(noted, "en.lproj", "Localizable.strings",
                        "/* Title of the print panel */\n\"Print\" = \"Print\";\n"
                        "\"Printer\" = \"Printer\";\n");
        fx::AddResource(noted, "de.lproj", "Localizable.strings",
                        "/* Title of the print panel */\n\"Print\" = \"Drucken\";\n");
        storeLaunchPaths({folder.string()});
        auto w = openWindow();
        auto* menu = qobject_cast<MenuBar1*>(w->menuBar());
        search(*w, "print");
        QCOMPARE(w->findList->Model()->rowCount(), 2);
        const int note = ResultLists::kFindNote;
        QVERIFY(w->findList->isColumnHidden(note));
        QVERIFY(!menu->ViewShowNotes->isChecked());
        QVERIFY(w->findList->horizontalHeader()->actions().contains(menu->ViewShowNotes));
        const QString tip = QStringLiteral("Print\n\nNote: Title of the print panel");
        QCOMPARE(w->findList->Model()->index(0, ResultLists::kFindValue).data(Qt::ToolTipRole),
                 QVariant(tip));
        QCOMPARE(w->findList->Model()->index(1, ResultLists::kFindValue).data(Qt::ToolTipRole),
                 QVariant(QStringLiteral("Printer")));

        menu->ViewShowNotes->trigger();
        QVERIFY(!w->findList->isColumnHidden(note));
        QCOMPARE(column(w->findList, note),
                 (std::vector<std::string>{"Title of the print panel", ""}));
        // The note's own cell shows it once.
        QCOMPARE(w->findList->Model()->index(0, note).data(Qt::ToolTipRole),
                 QVariant(QStringLiteral("Title of the print panel")));
        QVERIFY(App::Prefs().Value("Show notes").BooleanValue());
        // The translations carry it too, one row per application.
        menu->ViewGroupIdentical->trigger();
        w->findList->selectRow(0);
        w->WaitForWork();
        // (The rows of the string's wording show their keys: the value is the fourth column.)
        QCOMPARE(w->transList->Model()->index(1, 3).data(Qt::ToolTipRole),
                 QVariant(QStringLiteral("Drucken\n\nNote: Title of the print panel")));
        menu->ViewGroupIdentical->trigger();
        w->WaitForWork();

        w->modes->NotesOnly->trigger();
        search(*w, "panel");
        QCOMPARE(column(w->findList, ResultLists::kFindKey), (std::vector<std::string>{"Print"}));
        QCOMPARE(App::Prefs().Value("Search in").StringValue(), std::string("notes"));
        w->modes->KeysAndValues->trigger();
        search(*w, "panel");
        QCOMPARE(w->findList->Model()->rowCount(), 0);

        // A new window takes the column as it was left.
        w.reset();
        auto again = openWindow();
        QVERIFY(!again->findList->isColumnHidden(note));
        qobject_cast<MenuBar1*>(again->menuBar())->ViewShowNotes->trigger();
        QVERIFY(again->findList->isColumnHidden(note));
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
        // The menu's shortcuts from wherever the focus is, the search field's line-editing keys
        // included (Ctrl+E is also "end of line" there); its own editing keys stay its own.
        int exports = 0;
        w->ChooseExportFile = [&](QString&) {
            ++exports;
            return QString();
        };
        for (QWidget* focus :
             std::initializer_list<QWidget*>{w->keyEdit, w->findList, w->transList}) {
            focus->setFocus();
            QTest::keySequence(focus, QKeySequence("Ctrl+E"));
            QVERIFY2(exports == 1, focus->objectName().toUtf8());
            exports = 0;
        }
        w->keyEdit->setFocus();
        w->keyEdit->selectAll();
        QTest::keySequence(w->keyEdit, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QString("open"));

        // Down goes from the field to the first result; in a list with nothing selected, the
        // first key that moves selects its first row.
        w->findList->clearSelection();
        QTest::keyClick(w->keyEdit, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w->findList);
        QCOMPARE(w->findList->selectionModel()->selectedRows().value(0).row(), 0);
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home}) {
            w->findList->clearSelection();
            w->findList->setCurrentIndex(w->findList->model()->index(0, 0));
            w->findList->clearSelection();
            QTest::keyClick(w->findList, key);
            QCOMPARE(w->findList->selectionModel()->selectedRows().value(0).row(), 0);
        }

        w->keyEdit->setFocus();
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
        QCOMPARE(first.size(), 3);  // found strings, translations, similar wordings
        const int total = first[0] + first[1] + first[2];
        w->splitter->setSizes({total - 160, 100, 60});
        w->close();  // writes the preferences out
        w.reset();
        CoreFoundation::CFPreferences::ResetForTesting();
        auto again = openWindow();
        again->show();
        QVERIFY(QTest::qWaitForWindowExposed(again.get()));
        QCOMPARE(again->splitter->sizes(), (QList<int>{total - 160, 100, 60}));
        // The lists grow with the window.
        again->resize(again->width() + 200, again->height() + 300);
        QTRY_VERIFY(again->splitter->sizes()[0] > total - 160 && again->splitter->sizes()[1] > 100);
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
        // What the import did is said over the counts, never beside them; they come back after.
        QVERIFY(w->statusBar()->currentMessage().isEmpty() != w->counts->isHidden());
        w->statusBar()->clearMessage();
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
};

QTEST_MAIN(FrontendTest)
#include "FrontendTest.moc"

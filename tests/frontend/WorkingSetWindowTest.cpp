#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>

#include "WindowTestBase.h"
#include "catalogue/views/WorkingSet.h"
#include "frontend/AppFilterDialog.h"
#include "frontend/SourcesWindow.h"
#include "frontend/WindowPreferences.h"

// What the window keeps for the translator between launches: the sources imported and what is
// done to them, the application filter, and the window's own state.
class WorkingSetWindowTest : public WindowTestBase {
    Q_OBJECT

    // Quits the window (its preferences written out) and launches a new one.
    std::unique_ptr<Window1> relaunch(std::unique_ptr<Window1> w) {
        w->close();
        w.reset();
        CoreFoundation::CFPreferences::ResetForTesting();
        auto again = openWindow();
        again->show();
        if (!QTest::qWaitForWindowExposed(again.get()))
            qWarning("the window was not shown");
        return again;
    }

    static void drop(Window1& w, const std::filesystem::path& path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
        const QPoint at = w.findList->mapTo(&w, QPoint(10, 10));
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QDropEvent event(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
        w.WaitForWork();
    }

    static QTreeWidgetItem* sourceRow(Window1& w, const std::string& path) {
        w.mSourcesWin->Refresh();
        w.WaitForWork();
        auto* list = w.mSourcesWin->findChild<QTreeWidget*>(QStringLiteral("sourcesList"));
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            if (item->data(0, Qt::UserRole).toString().toStdString() == path)
                return item;
        }
        return nullptr;
    }

    static void clickSourceButton(Window1& w, const std::string& path, const char* button) {
        QTreeWidgetItem* item = sourceRow(w, path);
        QVERIFY(item != nullptr);
        item->treeWidget()->clearSelection();
        item->setSelected(true);
        auto* b = w.mSourcesWin->findChild<QPushButton*>(QString::fromLatin1(button));
        QVERIFY(b != nullptr && b->isEnabled());
        b->click();
        w.WaitForWork();
    }

    static std::vector<std::string> shownApps(const Window1& w) {
        std::vector<std::string> out;
        for (int r = 0; r < w.findList->model()->rowCount(); ++r)
            out.push_back(w.findList->model()->index(r, 1).data().toString().toStdString());
        return out;
    }

  private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        setUpHome();
    }
    void init() { freshPreferences(); }

    // An import through the window is there after a relaunch, listed and searched; removed it is
    // gone at once and after a relaunch; turned off it stays listed but is not searched.
    void workingSetSurvivesARelaunch() {
        const std::string writer = (mBundles / "Writer.app").string();
        struct Case {
            const char* name;
            // The Sources window's buttons pressed after the import, in turn.
            std::vector<const char*> buttons;
            bool listed;
            bool on;
            bool atLaunch = false;  // given to the program (verbarium PATH), not dropped
        };
        const Case cases[] = {
            {"imported", {}, true, true},
            {"removed", {"removeSource"}, false, false},
            {"turned off", {"toggleSource"}, true, false},
            {"turned off and on", {"toggleSource", "toggleSource"}, true, true},
            {"given at launch", {}, true, true, true},
        };
        for (const Case& c : cases) {
            freshPreferences();
            storeLaunchPaths({});
            auto w = openWindow();
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            if (c.atLaunch) {
                w->ImportAtLaunch(writer);
                w->WaitForWork();
            } else {
                drop(*w, writer);
            }
            search(*w, "writer");
            QVERIFY2(w->findList->Model()->rowCount() == 1, c.name);
            for (const char* button : c.buttons)
                clickSourceButton(*w, writer, button);
            // What a source removed or turned off imported leaves the results at once.
            search(*w, "writer");
            QVERIFY2(w->findList->Model()->rowCount() == (c.on ? 1 : 0), c.name);

            w = relaunch(std::move(w));
            QTreeWidgetItem* row = sourceRow(*w, writer);
            QVERIFY2((row != nullptr) == c.listed, c.name);
            if (row != nullptr)
                QVERIFY2((row->text(4) == "off") == !c.on, c.name);
            search(*w, "writer");
            QVERIFY2(w->findList->Model()->rowCount() == (c.on ? 1 : 0), c.name);
            w->close();
        }
    }

    // The filter hides the applications it names from the strings found and from the
    // translations, says so in the status bar, and is there after a relaunch.
    void applicationFilterHidesRowsAndSaysSo() {
        storeLaunchPaths({(mBundles / "Editor.app").string(), (mBundles / "Writer.app").string()});
        auto w = openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        search(*w, "quit");
        QCOMPARE(w->counts->text(), QStringLiteral("2 strings in 2 applications \u00B7 en"));
        struct Case {
            const char* name;
            AppFilter filter;
            std::vector<std::string> shown;
            const char* counts;
        };
        const Case cases[] = {
            {"hide by a pattern",
             {{}, {"Wri*"}},
             {"Editor"},
             "1 string in 1 application \u00B7 en \u00B7 1 hidden by the filter"},
            {"show only, letter case ignored",
             {{"editor"}, {}},
             {"Editor"},
             "1 string in 1 application \u00B7 en \u00B7 1 hidden by the filter"},
            {"hide wins over show",
             {{"*"}, {"Editor", "Writer"}},
             {},
             "0 strings in 0 applications \u00B7 en \u00B7 2 hidden by the filter"},
            {"no filter", {}, {"Editor", "Writer"}, "2 strings in 2 applications \u00B7 en"},
        };
        for (const Case& c : cases) {
            w->SetAppFilter(c.filter);
            w->WaitForWork();
            std::vector<std::string> apps = shownApps(*w);
            std::sort(apps.begin(), apps.end());
            QVERIFY2(apps == c.shown, c.name);
            QVERIFY2(w->counts->text() == QString::fromUtf8(c.counts),
                     qPrintable(w->counts->text()));
        }
        QVERIFY(w->findList->Placeholder().isEmpty() == false);

        // The translations: "Beenden" is Editor's and Writer's; with Writer hidden, Editor's
        // alone.
        w->SetAppFilter({{}, {"Writer"}});
        w->WaitForWork();
        w->findList->SelectShownRow(0);
        w->WaitForWork();
        bool sawGerman = false;
        for (int r = 0; r < w->transList->Model()->rowCount(); ++r) {
            const QString apps = w->transList->Model()->CellText(r, 3);
            QVERIFY2(!apps.contains("Writer"), qPrintable(apps));
            sawGerman = sawGerman || w->transList->Model()->CellText(r, 1) == "Beenden";
        }
        QVERIFY(sawGerman);

        w = relaunch(std::move(w));
        QCOMPARE(w->ApplicationFilter().Hidden, (std::vector<std::string>{"Writer"}));
        search(*w, "quit");
        QCOMPARE(shownApps(*w), (std::vector<std::string>{"Editor"}));
        QVERIFY(w->counts->text().endsWith("1 hidden by the filter"));
        w->close();

        // The dialog reads patterns as typed: separated by commas, blanks around them dropped.
        AppFilterDialog dialog(nullptr, {{"Quill*"}, {}});
        QCOMPARE(dialog.ShownEdit->text(), QStringLiteral("Quill*"));
        dialog.HiddenEdit->setText(" coreutils ,, *Tests* ,");
        QCOMPARE(dialog.Filter().Hidden, (std::vector<std::string>{"coreutils", "*Tests*"}));
        // An application named with glob characters is hidden by its name alone.
        const std::string literal = AppFilter::Literal("Tool [beta]*");
        QVERIFY(AppFilter::Matches(literal, "Tool [beta]*"));
        QVERIFY(!AppFilter::Matches(literal, "Tool b"));
    }

    // Size, the found strings' columns (order, sort, widths) and the export folder come back
    // after a relaunch; the selected row stays selected across a new search that still finds it.
    void windowKeepsItsState() {
        storeLaunchPaths({(mBundles / "Editor.app").string(), (mBundles / "Viewer.app").string()});
        auto w = openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->resize(700, 560);
        QHeaderView* header = w->findList->horizontalHeader();
        // The application after the key, sorted by key, descending; the context column wider.
        header->moveSection(header->visualIndex(1), header->visualIndex(3));
        const int movedTo = header->visualIndex(1);
        w->findList->sortByColumn(3, Qt::DescendingOrder);
        QTRY_COMPARE(w->findList->width() > 600, true);
        const int contextWidth = w->findList->viewport()->width() / 3;
        header->resizeSection(2, contextWidth);
        w->KeepColumnWidths();

        search(*w, "open");
        const auto selectedKey = [&] {
            const int row = w->findList->SelectedRow();
            return row < 0 ? QString() : w->findList->Model()->CellText(row, 3);
        };
        int recent = -1;
        for (int r = 0; r < w->findList->model()->rowCount(); ++r) {
            if (w->findList->model()->index(r, 3).data().toString() == "Open Recent")
                recent = r;
        }
        QVERIFY(recent >= 0);
        w->findList->SelectShownRow(recent);
        w->WaitForWork();
        QCOMPARE(selectedKey(), QStringLiteral("Open Recent"));
        // Searched again (Viewer hidden): the row is still there, and still selected, with its
        // translations.
        w->SetAppFilter({{}, {"Viewer"}});
        w->WaitForWork();
        QCOMPARE(selectedKey(), QStringLiteral("Open Recent"));
        QVERIFY(w->transList->Model()->rowCount() > 0);
        // Gone from the results: nothing selected.
        w->SetAppFilter({{}, {"Editor"}});
        w->WaitForWork();
        QCOMPARE(w->findList->SelectedRow(), -1);
        w->SetAppFilter({});
        w->WaitForWork();

        // The export dialog opens where the last export went.
        const QString exports = mHome.filePath("exports");
        QVERIFY(QDir().mkpath(exports));
        w->ChooseExportFile = [&](QString&) { return exports + "/results.csv"; };
        qobject_cast<MenuBar1*>(w->menuBar())->FileExport->trigger();
        w->WaitForWork();
        QVERIFY(QFile::exists(exports + "/results.csv"));

        w = relaunch(std::move(w));
        // The window lays itself out after it shows: its size and the list's columns are waited
        // for, not read at the first moment.
        QTRY_COMPARE(w->size(), QSize(700, 560));
        header = w->findList->horizontalHeader();
        QCOMPARE(header->visualIndex(1), movedTo);
        QCOMPARE(header->sortIndicatorSection(), 3);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // As a share of the list, which keeps the last column some room.
        QTRY_VERIFY2(std::abs(header->sectionSize(2) - contextWidth) <= contextWidth / 20,
                     qPrintable(QString::number(header->sectionSize(2))));
        QString opened;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                opened = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        QString filter;
        QCOMPARE(w->ChooseExportFile(filter), QString());
        QCOMPARE(opened, QDir(exports).absolutePath());
        w->close();
        w.reset();

        // A place and size the screen no longer holds (a smaller screen, a damaged file): the
        // window comes back whole on the screen.
        CoreFoundation::CFPreferences::ResetForTesting();
        App::Prefs().SetValue("Window geometry",
                              MakeArray({Value(std::int64_t{90000}), Value(std::int64_t{-5000}),
                                         Value(std::int64_t{40000}), Value(std::int64_t{20})},
                                        Value::Kind::Int32));
        w = openWindow();
        const QRect room = w->screen()->availableGeometry();
        QVERIFY2(room.contains(w->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(w->x())
                                                              .arg(w->y())
                                                              .arg(w->width())
                                                              .arg(w->height())));
        QVERIFY(w->height() >= w->minimumHeight());
    }

    // A source read with files skipped lists them, with where the reader stopped; read again
    // after the file is mended, its catalogue is replaced by what the source holds now.
    void sourceReadAgainAndItsSkippedFiles() {
        const auto folder = std::filesystem::path(mHome.filePath("mended").toStdString());
        std::filesystem::remove_all(folder);
        const auto app = fx::MakeBundle(folder, "Mended.app");
        fx::AddResource(app, "en.lproj", "Menu.strings", "\"a\" = \"Alpha\"\n\"c\" = \"Gamma\";\n");
        App::Prefs().SetValue(LS::kTolerantImport, true);
        storeLaunchPaths({folder.string()});
        auto w = openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        search(*w, "gamma");
        QCOMPARE(w->findList->Model()->rowCount(), 0);
        QTreeWidgetItem* row = sourceRow(*w, folder.string());
        QVERIFY(row != nullptr);
        QVERIFY2(row->text(4).contains("skipped"), qPrintable(row->text(4)));
        clickSourceButton(*w, folder.string(), "showSkipped");
        QDialog* details = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "importDetails" && top->isVisible())
                details = qobject_cast<QDialog*>(top);
        }
        QVERIFY(details != nullptr);
        auto* list = details->findChild<QTreeWidget*>();
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(1),
                 QStringLiteral("Contents/Resources/en.lproj/Menu.strings"));
        QVERIFY2(!list->topLevelItem(0)->text(2).isEmpty(), "line:column");
        details->close();

        fx::AddResource(app, "en.lproj", "Menu.strings",
                        "\"a\" = \"Alpha\";\n\"c\" = \"Gamma\";\n");
        clickSourceButton(*w, folder.string(), "readSourceAgain");
        search(*w, "gamma");
        QCOMPARE(w->findList->Model()->rowCount(), 1);
        QCOMPARE(w->Registry().Count(), 1);
        row = sourceRow(*w, folder.string());
        QCOMPARE(row->text(4), QStringLiteral("read"));
        QCOMPARE(row->text(2), QStringLiteral("1"));
        w->close();
    }
};

QTEST_MAIN(WorkingSetWindowTest)
#include "WorkingSetWindowTest.moc"

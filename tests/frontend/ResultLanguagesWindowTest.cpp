#include <QAccessible>
#include <QCheckBox>
#include <QTableWidget>

#include "WindowTestBase.h"
#include "frontend/AllLanguagesView.h"
#include "frontend/SearchHistory.h"
#include "frontend/SearchModes.h"

// Translations beside the found strings, one string in every language, and the searches run.
class ResultLanguagesWindowTest : public WindowTestBase {
    Q_OBJECT

    using Entries = std::vector<std::pair<std::string, std::string>>;
    using Lines = std::vector<std::string>;

    // "Save" in four applications: Editor and Notes agree in every language, Mail says it
    // otherwise in German, Viewer has no translation. Editor's "Close" has no French.
    std::unique_ptr<Window1> openWithApps() {
        const std::filesystem::path root = mHome.filePath("langs").toStdString();
        auto bundle = [&](const std::string& name,
                          const std::vector<std::pair<std::string, Entries>>& tables) {
            const auto b = fx::MakeBundle(root, name + ".app");
            for (const auto& [lang, entries] : tables)
                fx::AddResource(b, lang + ".lproj", "Menu.strings", fx::StringsText(entries));
            return b.string();
        };
        storeLaunchPaths({bundle("Editor", {{"en", {{"save", "Save"}, {"close", "Close"}}},
                                            {"de",
                                             {{"save", "Sichern"},
                                              {"close",
                                               "Schlie\xC3\x9F"
                                               "en"}}},
                                            {"fr", {{"save", "Enregistrer"}}},
                                            {"es", {{"save", "Guardar"}, {"close", "Cerrar"}}}}),
                          bundle("Mail", {{"en", {{"save", "Save"}}},
                                          {"de", {{"save", "Speichern"}}},
                                          {"fr", {{"save", "Enregistrer"}}},
                                          {"es", {{"save", "Guardar"}}}}),
                          bundle("Notes", {{"en", {{"doc.save", "Save"}}},
                                           {"de", {{"doc.save", "Sichern"}}},
                                           {"fr", {{"doc.save", "Enregistrer"}}},
                                           {"es", {{"doc.save", "Guardar"}}}}),
                          bundle("Viewer", {{"en", {{"save", "Save"}}}})});
        App::Prefs().SetValue(LS::kTargetCodes, MakeStringArray({"de", "fr", "es"}));
        return openWindow();
    }

    std::unique_ptr<Window1> relaunch(std::unique_ptr<Window1> w) {
        w->close();
        w.reset();
        CoreFoundation::CFPreferences::ResetForTesting();
        auto again = openWindow();
        showActive(*again);
        return again;
    }

    // The menu's shortcuts work in the window shown and active.
    static void showActive(Window1& w) {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.keyEdit->setFocus();
    }

    static MenuBar1* menu(Window1& w) { return w.findChild<MenuBar1*>(); }

    // The shown texts of a column, in the order shown.
    static Lines shown(const Window1& w, int column) {
        Lines out;
        for (const int r : w.findList->ShownOrder())
            out.push_back(w.findList->Model()->ShownText(r, column).toStdString());
        return out;
    }

    static int shownRowOf(const Window1& w, const QString& app) {
        const std::vector<int> order = w.findList->ShownOrder();
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (w.findList->Model()->CellText(order[i], 1) == app)
                return static_cast<int>(i);
        }
        return -1;
    }

    static constexpr int kGerman = ResultLists::kFindTarget;
    static constexpr int kFrench = ResultLists::kFindTarget + 1;

  private slots:
    void initTestCase() { setUpHome(); }
    void init() { freshPreferences(); }

    // The found string's own application's translation beside its value, a marked cell where it
    // has none; the columns sort, a missing translation last either way.
    void translationsBesideTheResults() {
        auto w = openWithApps();
        // At first the first two target languages, off until asked for.
        QVERIFY(w->ResultLanguages().empty());
        QVERIFY(w->findList->isColumnHidden(kGerman));
        menu(*w)->ViewShowTranslations->trigger();
        QCOMPARE(w->ResultLanguages(), (Lines{"de", "fr"}));
        QVERIFY(!w->findList->isColumnHidden(kGerman) && !w->findList->isColumnHidden(kFrench));
        QVERIFY(w->findList->isColumnHidden(ResultLists::kFindTarget + 2));
        QVERIFY(w->findList->Model()
                    ->headerData(kGerman, Qt::Horizontal, Qt::DisplayRole)
                    .toString()
                    .startsWith("de"));

        search(*w, "Close");
        QCOMPARE(shown(*w, kGerman), (Lines{"Schlie\xC3\x9F"
                                            "en"}));
        QCOMPARE(shown(*w, kFrench), (Lines{"\xE2\x80\x94"}));
        const QModelIndex none = w->findList->model()->index(0, kFrench);
        QCOMPARE(none.data(Qt::AccessibleTextRole).toString(), QString("no translation"));

        search(*w, "Save");
        QCOMPARE(w->findList->Model()->rowCount(), 4);
        const struct {
            Qt::SortOrder order;
            Lines german;
        } sorts[] = {
            {Qt::AscendingOrder, {"Sichern", "Sichern", "Speichern", "\xE2\x80\x94"}},
            {Qt::DescendingOrder, {"Speichern", "Sichern", "Sichern", "\xE2\x80\x94"}},
        };
        for (const auto& s : sorts) {
            w->findList->sortByColumn(kGerman, s.order);
            QCOMPARE(shown(*w, kGerman), s.german);
        }

        // A third language; no fourth.
        w->SetResultLanguages({"de", "fr", "es", "it"});
        QCOMPARE(w->ResultLanguages(), (Lines{"de", "fr", "es"}));
        w->WaitForWork();
        const Lines spanish = shown(*w, ResultLists::kFindTarget + 2);
        QCOMPARE(std::count(spanish.begin(), spanish.end(), "Guardar"), 3);

        // Off, and as left after a relaunch.
        menu(*w)->ViewShowTranslations->trigger();
        QVERIFY(w->findList->isColumnHidden(kGerman));
        w = relaunch(std::move(w));
        QVERIFY(w->ResultLanguages().empty());
        menu(*w)->ViewShowTranslations->trigger();
        QCOMPARE(w->ResultLanguages(), (Lines{"de", "fr", "es"}));
    }

    // Many results: the window answers while the translations are filled in, the rows in view
    // first.
    void manyResultsFillWithoutBlocking() {
        const std::filesystem::path root = mHome.filePath("many").toStdString();
        const auto b = fx::MakeBundle(root, "Big.app");
        Entries en;
        Entries de;
        for (int i = 0; i < 20000; ++i) {
            en.push_back({"k" + std::to_string(i), "Item " + std::to_string(i)});
            if (i % 2 == 0)
                de.push_back({"k" + std::to_string(i), "Eintrag " + std::to_string(i)});
        }
        fx::AddResource(b, "en.lproj", "Big.strings", fx::StringsText(en));
        fx::AddResource(b, "de.lproj", "Big.strings", fx::StringsText(de));
        storeLaunchPaths({b.string()});
        App::Prefs().SetValue(LS::kTargetCodes, MakeStringArray({"de"}));
        auto w = openWindow();
        w->resize(800, 600);
        w->show();
        w->SetResultLanguages({"de"});
        w->keyEdit->setText("Item");
        QTest::keyClick(w->keyEdit, Qt::Key_Return);
        // Wait for the results, not for the translations.
        QElapsedTimer clock;
        clock.start();
        while (w->findList->Model()->rowCount() == 0 && clock.elapsed() < 20000)
            QTest::qWait(5);
        QCOMPARE(w->findList->Model()->rowCount(), 20000);
        w->WaitForWork();
        const ResultsModel* m = w->findList->Model();
        int none = 0;
        for (int r = 0; r < m->rowCount(); ++r) {
            QVERIFY(m->TargetTextsGiven(r));
            none += m->CellText(r, kGerman).isEmpty() ? 1 : 0;
        }
        QCOMPARE(none, 10000);
    }

    // One string in every language: the applications that agree form a row, and the table
    // turns, copies as TSV and exports as CSV.
    void allLanguagesTable() {
        auto w = openWithApps();
        search(*w, "Save");
        QVERIFY(!menu(*w)->ViewAllLanguages->isEnabled());
        w->findList->SelectShownRow(shownRowOf(*w, "Mail"));
        w->WaitForWork();
        QVERIFY(menu(*w)->ViewAllLanguages->isEnabled());
        menu(*w)->ViewAllLanguages->trigger();
        w->WaitForWork();
        AllLanguagesView* view = w->AllLanguages();
        QVERIFY(view != nullptr && view->isVisible());
        const auto cells = view->Table().Cells(false);
        const std::vector<Lines> expected{
            {"Applications", "en", "de", "fr", "es"},
            {"Editor, Notes", "Save", "Sichern", "Enregistrer", "Guardar"},
            {"Mail", "Save", "Speichern", "Enregistrer", "Guardar"},
            {"Viewer", "Save", "", "", ""},
        };
        QCOMPARE(cells, expected);
        QCOMPARE(view->Grid->rowCount(), 3);
        QCOMPARE(view->Grid->item(2, 1)->text(), QString("\xE2\x80\x94"));

        view->TransposeBox->setChecked(true);
        QCOMPARE(view->Grid->rowCount(), 4);
        QCOMPARE(view->Grid->columnCount(), 3);
        QCOMPARE(view->Grid->item(1, 1)->text(), QString("Speichern"));
        view->Grid->setFocus();
        QTest::keySequence(view, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("Language\tEditor, Notes\tMail\tViewer\n"
                         "en\tSave\tSave\tSave\n"
                         "de\tSichern\tSpeichern\t\n"
                         "fr\tEnregistrer\tEnregistrer\t\n"
                         "es\tGuardar\tGuardar\t\n"));

        view->TransposeBox->setChecked(false);
        const QString csv = mHome.filePath("all.csv");
        view->ChooseCsvFile = [&] { return csv; };
        view->ExportBut->click();
        QCOMPARE(readAll(csv), QByteArray("\xEF\xBB\xBF"
                                          "Applications,en,de,fr,es\r\n"
                                          "\"Editor, Notes\",Save,Sichern,Enregistrer,Guardar\r\n"
                                          "Mail,Save,Speichern,Enregistrer,Guardar\r\n"
                                          "Viewer,Save,,,\r\n"));
        // The wording group as a glossary: one entry, the German split kept as two terms.
        const QString tbx = mHome.filePath("all.tbx");
        view->ChooseTbxFile = [&] { return tbx; };
        QVERIFY(view->TbxBut->isEnabled());
        view->TbxBut->click();
        const QByteArray glossary = readAll(tbx);
        QCOMPARE(glossary.count("<termEntry"), 1);
        for (const char* term : {"<term>Save</term>", "<term>Sichern</term>",
                                 "<term>Speichern</term>", "<term>Enregistrer</term>"})
            QVERIFY2(glossary.contains(term), term);
        // Same Key Only: the translations of Mail's key alone.
        menu(*w)->ViewSameKeyOnly->trigger();
        w->WaitForWork();
        menu(*w)->ViewAllLanguages->trigger();
        w->WaitForWork();
        Lines apps;
        for (const auto& g : view->Table().Groups)
            apps.push_back(g.Apps.front());
        QVERIFY(std::find(apps.begin(), apps.end(), "Notes") == apps.end());
    }

    // Rows the table is made of: one application's keys translated alike are one row, otherwise
    // two; several wordings of one key in a language are joined; a cell a spreadsheet would run
    // is written as text, and a file that cannot be written says why.
    void allLanguagesTableEdges() {
        const std::vector<Tuple> rows{
            Tuple::Of("en", "", "a", "Sum", "Calc", "", ""),
            Tuple::Of("de", "", "a", "Summe", "Calc", "", ""),
            Tuple::Of("en", "", "b", "Sum", "Calc", "", ""),
            Tuple::Of("de", "", "b", "=SUMME", "Calc", "", ""),
            Tuple::Of("de", "", "b", "Summe", "Calc", "", ""),
            Tuple::Of("en", "", "c", "Sum", "Calc", "", ""),
            Tuple::Of("de", "", "c", "Summe", "Calc", "", ""),
            Tuple::Of("de_AT", "", "a", "Summe", "Calc", "", ""),
            Tuple::Of("en", "", "a", "Sum", "Sheet", "", ""),
            Tuple::Of("de", "", "a", "Summe", "Sheet", "", ""),
        };
        const AllLanguagesTable table = AllLanguagesTable::Of(rows, {}, "en");
        QCOMPARE(table.Langs, (Lines{"en", "de", "de_AT"}));
        const std::vector<Lines> expected{
            {"Applications", "en", "de", "de_AT"},
            {"Calc, Sheet", "Sum", "Summe", ""},
            {"Calc", "Sum", "Summe", "Summe"},
            {"Calc", "Sum", "=SUMME / Summe", ""},
        };
        QCOMPARE(table.Cells(false), expected);
        AllLanguagesView view;
        view.Show("Sum", AllLanguagesTable::Of({rows[3]}, {"de"}, "en"));
        const QString csv = mHome.filePath("formula.csv");
        QString error;
        QVERIFY(view.ExportCsv(csv, error));
        QCOMPARE(readAll(csv), QByteArray("\xEF\xBB\xBF"
                                          "Applications,de\r\nCalc,'=SUMME\r\n"));
        QVERIFY(!view.ExportCsv(mHome.filePath("missing/folder/x.csv"), error));
        QVERIFY(!error.isEmpty());
    }

    // Back and forward restore term, mode and language; the list survives a relaunch, feeds the
    // field's suggestions and can be cleared.
    void searchHistoryBackAndForward() {
        auto w = openWithApps();
        search(*w, "Save");
        w->modes->WholeWord->trigger();
        search(*w, "Close");
        App::Prefs().SetValue(LS::kSearchCode, "de");
        w->updateTranslations();
        w->WaitForWork();
        w->modes->WholeWord->trigger();
        search(*w, "Sichern");
        QCOMPARE(w->findList->Model()->rowCount(), 2);
        QCOMPARE(w->History().Entries().size(), std::size_t(3));
        showActive(*w);

        const struct {
            bool back;
            const char* term;
            bool word;
            const char* lang;
            int rows;
        } steps[] = {
            {true, "Close", true, "en", 1},
            {true, "Save", false, "en", 4},
            {false, "Close", true, "en", 1},
            {false, "Sichern", false, "de", 2},
        };
        for (const auto& s : steps) {
            QTest::keyClick(w->keyEdit, s.back ? Qt::Key_Left : Qt::Key_Right, Qt::AltModifier);
            w->WaitForWork();
            QCOMPARE(w->keyEdit->text(), QString(s.term));
            QCOMPARE(w->modes->WholeWord->isChecked(), s.word);
            QCOMPARE(w->SearchCode(), std::string(s.lang));
            QCOMPARE(w->findList->Model()->rowCount(), s.rows);
        }
        // Walking changed nothing.
        QCOMPARE(w->History().Entries().size(), std::size_t(3));
        QCOMPARE(w->CompletionTerms(), (QStringList{"Sichern", "Close", "Save"}));

        // A term typed is recorded a moment after its results show.
        w->keyEdit->clear();
        QTest::keyClicks(w->keyEdit, "Speichern");
        QTRY_COMPARE_WITH_TIMEOUT(w->History().Entries().size(), std::size_t(4), 5000);

        w = relaunch(std::move(w));
        QCOMPARE(w->History().Entries().size(), std::size_t(4));
        QCOMPARE(w->CompletionTerms().first(), QString("Speichern"));
        QTest::keyClick(w->keyEdit, Qt::Key_Left, Qt::AltModifier);
        w->WaitForWork();
        QCOMPARE(w->keyEdit->text(), QString("Speichern"));

        menu(*w)->EditClearHistory->trigger();
        QVERIFY(w->History().Entries().empty());
        QVERIFY(w->CompletionTerms().isEmpty());
        w = relaunch(std::move(w));
        QVERIFY(w->History().Entries().empty());
    }

    // The list itself: fifty at most, the oldest going first; a search run again moves to the
    // end; Back from a term not recorded goes to the newest.
    void searchHistoryList() {
        SearchHistory h;
        for (int i = 0; i < 55; ++i)
            QVERIFY(h.Record({QString("t%1").arg(i), "contains", "en"}));
        QCOMPARE(h.Entries().size(), SearchHistory::kLimit);
        QCOMPARE(h.Entries().front().Term, QString("t5"));
        QVERIFY(!h.Record({"t54", "contains", "en"}));  // the one shown
        QVERIFY(!h.Record({"  ", "contains", "en"}));
        QVERIFY(h.Record({"t10", "contains", "en"}));
        QCOMPARE(h.Entries().back().Term, QString("t10"));
        QCOMPARE(h.Entries().size(), SearchHistory::kLimit);
        QVERIFY(h.Record({"t10", "word", "en"}));  // another mode is another search
        QCOMPARE(h.Back()->Mode, QString("contains"));
        h.Leave();
        QCOMPARE(h.Back()->Mode, QString("word"));
        QVERIFY(h.Forward() == nullptr);

        // A term recorded after a pause in typing gives way to the one typed on from it (or back
        // from it), not to another term, mode or language.
        const struct {
            const char* term;
            const char* mode;
            bool typed;
            Lines after;
        } typing[] = {
            {"Sa", "contains", true, {"Sa"}},
            {"Save", "contains", true, {"Save"}},
            {"Sav", "contains", false, {"Sav"}},
            {"Save", "contains", true, {"Sav", "Save"}},
            {"Save As", "word", true, {"Sav", "Save", "Save As"}},
            {"Open", "word", true, {"Sav", "Save", "Save As", "Open"}},
        };
        SearchHistory typed;
        for (const auto& t : typing) {
            typed.Record({t.term, t.mode, "en"}, t.typed);
            Lines terms;
            for (const auto& e : typed.Entries())
                terms.push_back(e.Term.toStdString());
            QCOMPARE(terms, t.after);
        }

        // How a search matched, as the history keeps it.
        SearchOptions regex;
        regex.Mode = SearchOptions::Match::Regex;
        regex.In = SearchOptions::Scope::KeysOnly;
        regex.CaseSensitive = true;
        regex.Normalised = false;
        for (const SearchOptions& options : {SearchOptions{}, regex}) {
            bool similar = true;
            QCOMPARE(ParseSearchMode(SearchModeText(options, false), similar), options);
            QVERIFY(!similar);
        }
        bool similar = false;
        ParseSearchMode(SearchModeText({}, true), similar);
        QVERIFY(similar);
    }
};

QTEST_MAIN(ResultLanguagesWindowTest)
#include "ResultLanguagesWindowTest.moc"

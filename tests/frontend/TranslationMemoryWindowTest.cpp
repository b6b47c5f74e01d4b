#include "WindowTestBase.h"
#include "support/Fixtures.h"

// The window as a translation memory: a selected string's translations by wording across
// applications (or by key alone), the wordings similar to it, the search mode Similar, and the
// found strings by relevance.
class TranslationMemoryWindowTest : public WindowTestBase {
    Q_OBJECT

    using Entries = std::vector<std::pair<std::string, std::string>>;
    using Lines = std::vector<std::string>;

    // Four applications saying "Open Recent" under four keys with their toolkits' marks; one
    // shouts it, which is another wording.
    std::unique_ptr<Window1> openWithApps() {
        const std::filesystem::path root = mHome.filePath("memory").toStdString();
        auto bundle = [&](const std::string& name, const Entries& en, const Entries& de) {
            const auto b = fx::MakeBundle(root, name + ".app");
            fx::AddResource(b, "en.lproj", "Menu.strings", fx::StringsText(en));
            fx::AddResource(b, "de.lproj", "Menu.strings", fx::StringsText(de));
            return b.string();
        };
        storeLaunchPaths(
            {bundle("Editor",
                    {{"open-recent", "Open _Recent"}, {"save-pdf", "Save the document as PDF"}},
                    {{"open-recent",
                      "Zuletzt ge\xC3\xB6"
                      "ffnet"},
                     {"save-pdf", "Dokument als PDF sichern"}}),
             bundle("Mail", {{"abc-12.title", "Open Recent\xE2\x80\xA6"}},
                    {{"abc-12.title", "Benutzte Dateien"}}),
             bundle("Notes",
                    {{"menu.open", "Open &Recent"}, {"menu.save", "Save the document as a PDF"}},
                    {{"menu.open",
                      "Zuletzt ge\xC3\xB6"
                      "ffnet"},
                     {"menu.save", "Das Dokument als PDF sichern"}}),
             bundle("Shout", {{"OPEN", "OPEN RECENT"}}, {{"OPEN", "ZULETZT"}})});
        return openWindow();
    }

    // The shown row of findList from application app, or -1.
    static int rowOf(const Window1& w, const QString& app) {
        const std::vector<int> shown = w.findList->ShownOrder();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (w.findList->Model()->CellText(shown[i], 1) == app)
                return static_cast<int>(i);
        }
        return -1;
    }

    static void select(Window1& w, int shownRow) {
        w.findList->SelectShownRow(shownRow);
        w.WaitForWork();
    }

    // The grouped translations of one language as "value (count: apps)".
    static Lines groups(const Window1& w, const std::string& lang) {
        Lines out;
        const ResultsModel* m = w.transList->Model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->CellText(r, 0).toStdString() == lang)
                out.push_back(
                    (m->CellText(r, 1) + " (" + m->CellText(r, 2) + ": " + m->CellText(r, 3) + ")")
                        .toStdString());
        }
        return out;
    }

  private slots:
    void initTestCase() { setUpHome(); }
    void init() { freshPreferences(); }

    // Selecting one application's "Open Recent" shows how the others translate the same wording
    // under their own keys, but not the shouted one; Same Key Only narrows it to the row's key.
    void translationsByWordingThenBySameKey() {
        auto w = openWithApps();
        search(*w, "Open Recent");
        const int mail = rowOf(*w, "Mail");
        QVERIFY(mail >= 0);
        select(*w, mail);
        QCOMPARE(groups(*w, "de"), (Lines{"Zuletzt ge\xC3\xB6"
                                          "ffnet (2: Editor, Notes)",
                                          "Benutzte Dateien (1: Mail)"}));
        QCOMPARE(groups(*w, "en").size(), std::size_t(3));

        w->findChild<MenuBar1*>()->ViewSameKeyOnly->trigger();
        w->WaitForWork();
        QCOMPARE(groups(*w, "de"), (Lines{"Benutzte Dateien (1: Mail)"}));
        QVERIFY(App::Flag("Same key only", false));
        w->findChild<MenuBar1*>()->ViewSameKeyOnly->trigger();
        w->WaitForWork();
        QCOMPARE(groups(*w, "de").size(), std::size_t(2));
    }

    // The closest strings first; Order Found lists them application by application.
    void foundStringsByRelevanceOrInTheOrderFound() {
        auto w = openWithApps();
        search(*w, "open");
        auto apps = [&] {
            Lines out;
            for (const int r : w->findList->ShownOrder())
                out.push_back(w->findList->Model()->CellText(r, 1).toStdString());
            return out;
        };
        // Shout's key is the term; Editor's and Notes' texts start with it, before Mail's longer
        // one ("Open Recent...").
        QCOMPARE(apps(), (Lines{"Shout", "Editor", "Notes", "Mail"}));
        w->findChild<MenuBar1*>()->ViewOrderFound->trigger();
        w->WaitForWork();
        QCOMPARE(apps(), (Lines{"Editor", "Mail", "Notes", "Shout"}));
        QVERIFY(App::Flag("Results in order found", false));
    }

    // A whole sentence in the mode Similar lists the closest strings with their scores; the
    // translations of one show the wordings like it, the words that differ marked.
    void similarModeAndSimilarWordings() {
        auto w = openWithApps();
        w->modes->Similar->trigger();
        QVERIFY(w->modes->SimilarSearch());
        search(*w, "Save the document as PDF");
        const ResultsModel* found = w->findList->Model();
        QVERIFY(!w->findList->isColumnHidden(ResultLists::kFindScore));
        QCOMPARE(found->rowCount(), 2);
        QCOMPARE(found->CellText(0, ResultLists::kFindScore), QString("100 %"));
        QCOMPARE(found->CellText(0, ResultLists::kFindValue), QString("Save the document as PDF"));
        QCOMPARE(found->CellText(1, ResultLists::kFindScore), QString("83 %"));
        QCOMPARE(found->CellText(1, ResultLists::kFindValue),
                 QString("Save the document as a PDF"));

        select(*w, 0);
        const ResultsModel* similar = w->similarList->Model();
        QCOMPARE(similar->rowCount(), 2);  // en and de of Notes' wording
        QCOMPARE(similar->CellText(0, 0), QString("83 %"));
        QCOMPARE(similar->CellText(0, ResultLists::kSimilarSource),
                 QString("Save the document as a PDF"));
        QCOMPARE(similar->CellText(1, 3), QString("Das Dokument als PDF sichern"));
        const QVariantList marks =
            similar->index(0, ResultLists::kSimilarSource).data(ResultsModel::kMarksRole).toList();
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks[0].toPoint(), QPoint(21, 1));  // "a"

        // The mode is remembered; a term search afterwards hides the scores again.
        QCOMPARE(App::Prefs().Value(kSearchMatch).StringValue(), std::string("similar"));
        w->modes->Similar->trigger();
        search(*w, "Save");
        QVERIFY(w->findList->isColumnHidden(ResultLists::kFindScore));
    }
};

QTEST_MAIN(TranslationMemoryWindowTest)
#include "TranslationMemoryWindowTest.moc"

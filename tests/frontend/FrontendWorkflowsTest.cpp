/*
 * Exercises the main window, its Languages dialog, import, search, match marking and export,
 * mostly by working widgets and then reading what they show. A test that needs bundles stores
 * their paths before openWindow(), acts on the window, and calls WaitForWork() before it reads
 * results that are produced in the background. Preferences are the state that the dialogs, menu
 * items and search buttons share. Tests of persistence therefore destroy the window, release the
 * preferences and open a second window. A few tests call MatchHighlight or NativeLanguageName
 * directly, without a window.
 */
#include "WindowTestBase.h"
#include "frontend/LanguageNames.h"
#include "support/Fixtures.h"
#include "support/FixturesLinux.h"

// The window's dialogs and workflows: the Languages dialog, drops, tolerant and strict imports,
// search modes and marks, exports, long lists.
class FrontendWorkflowsTest : public WindowTestBase {
    Q_OBJECT

  private slots:
    // Qt Test calls initTestCase() once before the first test and init() before each test, so a
    // preference set by one test does not reach the next. Tests that build bundles give them a
    // folder of their own, such as "mixed", "strict" or "marks".
    void initTestCase() { setUpHome(); }
    void init() { freshPreferences(); }

    // Commas and blanks both separate codes and a run of them counts as one separator, so " , ,  "
    // holds no code and OK stays off. Duplicates are kept: "de de" is accepted and stored as two
    // entries.
    void languageDialogSplitsAndStores() {
        auto w = openWindow();
        QCOMPARE(LangWin::cleanupCodes("en, de,fr  it"), (QStringList{"en", "de", "fr", "it"}));
        LangWin* d = LangWin::Instance(w.get());
        d->langCodes->setText(" , ,  ");
        QVERIFY(!d->okBut->isEnabled());
        d->langCodes->setText("de de");
        QVERIFY(d->okBut->isEnabled());
        // This one field feeds two preferences: the first code becomes the search code and the
        // second the base code, here fr and de.
        d->langCode->setText("fr, de");
        // exec() blocks in its own event loop, so the click is queued first and fires once that
        // loop runs. Without it the dialog would stay open and the test would hang.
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
        // The paths are stored before the window opens, since the imports at launch read them.
        storeLaunchPaths({(mBundles / "Editor.app").string(), (mBundles / "Writer.app").string()});
        auto w = openWindow();
        LangWin* d = LangWin::Instance(w.get());
        d->SetLanguages(CountStringsPerLanguage(w->Registry()));
        std::vector<std::string> rows;
        for (int i = 0; i < d->langList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = d->langList->topLevelItem(i);
            // Each row is flattened to code, name, number of strings and tick, as in "de Deutsch 3
            // ticked", so that one comparison covers the content and the order.
            rows.push_back((item->text(0) + " " + item->text(1) + " " + item->text(2) + " " +
                            (item->checkState(0) == Qt::Checked ? "ticked" : "-"))
                               .toStdString());
        }
        // The literal is broken after \xC3\xA7 because a hex escape takes in as many hex digits as
        // follow, and the "a" of "ais" is one.
        QCOMPARE(rows, (std::vector<std::string>{"de Deutsch 3 ticked", "en English 4 ticked",
                                                 "fr fran\xC3\xA7"
                                                 "ais 3 ticked"}));
        // de, en and fr appear as ticked rows, so the text field keeps only the stored codes that
        // have no row, in their stored order.
        QCOMPARE(d->langCodes->text(), QString("it, es, es_419, pt, pt_PT, ja"));

        // With fr unticked and other codes typed, the stored list below must be the ticked rows
        // first, de and en, and then the typed ja and pt-BR.
        d->langList->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
        // A language name is refused even when the dialog recognises it; the message tells the
        // user which code to type instead.
        d->langCodes->setText("German");
        QVERIFY(!d->okBut->isEnabled());
        QVERIFY(d->message->text().contains(QString::fromUtf8("type \u201Cde\u201D")));
        // One malformed code is enough to turn OK off, although ja beside it is valid.
        d->langCodes->setText("ja, x!");
        QVERIFY(!d->okBut->isEnabled());
        // A well-formed code that no imported application holds is only reported. OK stays on, so
        // a user can ask for a language before importing it.
        d->langCodes->setText("ja pt-BR");
        QVERIFY(d->okBut->isEnabled());
        QCOMPARE(d->message->text(), QString("No imported application holds: ja, pt-BR"));

        QCOMPARE(d->langCodeBox->itemText(0), QString("de  Deutsch"));
        d->langCodeBox->setCurrentIndex(0);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is emitted by hand. The item reads "de  Deutsch", yet only "de" may
        // reach the field.
        emit d->langCodeBox->activated(0);
        QCOMPARE(d->langCode->text(), QString("de"));
        QTimer::singleShot(0, d, [d] { d->okBut->click(); });
        d->exec();
        QCOMPARE(texts(App::Prefs().ValueAsArray(LS::kTargetCodes)),
                 (std::vector<std::string>{"de", "en", "ja", "pt-BR"}));
        QCOMPARE(App::Prefs().Value(LS::kSearchCode).StringValue(), std::string("de"));
    }

    // Languages of a locale tree that are not read yet are listed, with their codes as the
    // catalogues file them and no count; a typed code completes to a code, never to its label.
    void languageDialogListsUnreadLanguages() {
        const std::filesystem::path tree = mHome.filePath("unread-locale").toStdString();
        fx::MoFile mo;
        // In a gettext catalogue the entry with an empty msgid is the header, so "Cancel" is the
        // one message that counts. The expected rows also give en a count of 1 although no en
        // folder is written: the msgid is the English text.
        mo.Messages = {{"", fx::MoHeader()}, {"Cancel", "Abbrechen"}};
        for (const char* lang : {"de", "sr@latin", "zh_Hans", "nb_NO"})
            fx::WriteFile(tree / lang / "LC_MESSAGES" / "tool.mo", mo.Bytes());
        storeLaunchPaths({tree.string()});
        auto w = openWindow();
        LangWin* d = LangWin::Instance(w.get());
        d->SetLanguages(CountStringsPerLanguage(w->Registry()));
        QCOMPARE(d->windowTitle(), QString("Languages"));
        std::vector<std::string> rows;
        for (int i = 0; i < d->langList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = d->langList->topLevelItem(i);
            // The name column is left out here; this test is about the codes and about the count,
            // or the words that stand in for it.
            rows.push_back((item->text(0) + " | " + item->text(2)).toStdString());
        }
        // The folder sr@latin is listed as sr_Latn, while nb_NO and zh_Hans keep the spelling of
        // their folders. The rows are sorted by code.
        QCOMPARE(rows,
                 (std::vector<std::string>{"de | 1", "en | 1", "nb_NO | not read yet",
                                           "sr_Latn | not read yet", "zh_Hans | not read yet"}));
        // A hidden message passes whatever it holds. A visible one must not mention sr_Latn, which
        // is a listed language even though its strings are not read yet.
        QVERIFY(!d->message->isVisible() || !d->message->text().contains("sr_Latn"));

        d->langCode->clear();
        // The keys are typed one at a time because a line edit's completer reacts to typing and
        // not to setText(). Whether the completion has been filled in is left open, but the text
        // must be a bare code either way.
        QTest::keyClicks(d->langCode, "nb");
        QVERIFY(d->langCode->text() == "nb" || d->langCode->text() == "nb_NO");
        QVERIFY(d->okBut->isEnabled());
    }

    // Names in the language itself and its usual script; a language the locale database lacks
    // by its English name.
    void languageNames() {
        const std::pair<const char*, const char*> cases[] = {
            {"sr", "\u0441\u0440\u043f\u0441\u043a\u0438"},
            {"sr_Latn", "srpski"},
            {"fa", "\u0641\u0627\u0631\u0633\u06cc"},
            {"hi", "\u0939\u093f\u0928\u094d\u0926\u0940"},
            {"en", "English"},
            {"nl", "Nederlands"},
            {"wa", "Walloon"},
        };
        for (const auto& [code, name] : cases) {
            QCOMPARE(NativeLanguageName(code), QString::fromUtf8(name));
        }
    }

    // Leaving with Escape writes nothing: hasChanged stays false and both preferences keep their
    // defaults. The typed text survives in the dialog, as the second Instance() call shows, so a
    // user who reopens it finds the edits.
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
        // An empty list keeps the launch from importing anything, so a count of 1 at the end can
        // come only from the drop.
        storeLaunchPaths({});
        auto w = openWindow();
        QMimeData mime;
        mime.setUrls(
            {QUrl::fromLocalFile(QString::fromStdString((mBundles / "Viewer.app").string())),
             QUrl::fromLocalFile(QString::fromStdString((mBundles / "Editor.app").string())),
             QUrl::fromLocalFile(QString::fromStdString((mBundles / "broken").string()))});
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The point lies over the result list but is mapped to the window's coordinates, because
        // both events are sent to the window itself.
        const QPoint at = w->findList->mapTo(w.get(), QPoint(10, 10));
        // Qt delivers a drop only where the drag was accepted. Sending the events directly
        // bypasses that rule, so acceptance is checked separately before the drop is sent.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.get(), &drop);
        w->WaitForWork();
        // The third item is a folder with an unreadable file. Having no notice shows that it was
        // not even tried, which the count alone would not prove.
        QCOMPARE(w->notices->Notices(), QStringList());
        QCOMPARE(w->Registry().Count(), 1);
        QCOMPARE(w->Registry().App(0)->AppName, std::string("Viewer"));
    }

    void failedDropLeavesTheWindowWorking() {
        // Strict reading makes the broken bundle a failure instead of a partial import. The search
        // afterwards checks that Editor, imported at launch, can still be found.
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
        // text() returns a copy that may contain the mnemonic ampersand, so removing it here
        // leaves the menu item as it is.
        QCOMPARE(item->text().remove(QLatin1Char('&')), QString("Skip Unreadable Files"));
        QVERIFY(item->isCheckable());
        QVERIFY(!item->isChecked());
        QVERIFY(!App::Prefs().HasKey(LS::kTolerantImport));  // off, and not written at launch

        item->trigger();
        QVERIFY(item->isChecked());
        const Value stored = App::Prefs().Value(LS::kTolerantImport);
        // The kind is checked apart from the value, so a choice stored as a number or a string
        // would fail even if it read as true.
        QCOMPARE(stored.GetKind(), Value::Kind::Boolean);
        QVERIFY(stored.BooleanValue());
        // It applies from the next import on.
        QVERIFY(imported(*w, FileItem::FromPath((mBundles / "broken").string())));
        // With skipping on, the broken bundle is registered and its bad file earns one notice.
        // With skipping off, the import at the end of this test is refused.
        QCOMPARE(w->Registry().Count(), 1);
        QCOMPARE(w->notices->Notices().size(), 1);

        // The order imitates a restart: the window goes first, then the preferences are written
        // out, then the loaded preference state is reset. The tick in the second window can then
        // come only from the file.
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

        // The spy is attached before the click, since it records only signals emitted after its
        // creation. The signal carries the summary first and then the list of details.
        QSignalSpy details(w->notices, &NoticeBar::DetailsRequested);
        auto* showList = w->notices->findChild<QPushButton*>();
        QVERIFY(showList != nullptr);
        QCOMPARE(showList->text(), QString::fromUtf8("Show List\u2026"));
        showList->click();
        QCOMPARE(details.count(), 1);
        QCOMPARE(details[0][0].toString(), summary);
        // A detail line names the bundle, the file within it, line and column, and then the cause;
        // 2:1 is the first character of the second line.
        QCOMPARE(details[0][1].toStringList(),
                 QStringList{"Broken.app \u2014 Contents/Resources/en.lproj/Bad.strings:2:1: "
                             "Syntax error: \"c\" = \"d\";"});

        // A folder of bundles: one notice for the whole import, naming each bundle.
        const auto mixed = mBundles / "mixed";
        const auto alpha = fx::MakeBundle(mixed, "Alpha.app");
        // The bad files fail in three different ways: a second value where a semicolon belongs, a
        // missing value, and a property list whose root is an array. Good.strings sits beside one
        // of them to show that its neighbours are still read.
        fx::AddResource(alpha, "de.lproj", "A.strings", "a = b c");
        fx::AddResource(alpha, "fr.lproj", "B.strings", "\"x\" = ;");
        const auto beta = fx::MakeBundle(mixed, "Beta.app");
        fx::AddResource(beta, "de.lproj", "C.strings", "<plist><array/></plist>");
        fx::AddResource(beta, "de.lproj", "Good.strings", "Key = Wert;");
        // The notice from the launch is removed so that the comparison below sees only what this
        // import reports.
        w->notices->ClearNotices();
        QVERIFY(imported(*w, FileItem::FromPath(mixed.string())));
        // Broken and Editor from the launch plus Alpha and Beta make four.
        QCOMPARE(w->Registry().Count(), 4);
        QCOMPARE(w->notices->Notices(),
                 QStringList{QString::fromUtf8("3 files in \u201CAlpha.app\u201D and "
                                               "\u201CBeta.app\u201D could not be read and were "
                                               "skipped")});
        // "Wert" exists only in a de.lproj folder, so the search language has to become German.
        // updateTranslations() makes the open window take up the changed preferences before the
        // search.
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
        // The length is given because the text contains a zero byte, at which a constructor taking
        // only the pointer would stop. The 12 counts 9 characters for the assignment, then the
        // newline, the zero byte and the semicolon.
        fx::AddResource(one, "en.lproj", "A.strings", std::string("\"a\" = \"b\"\n\0;", 12));
        const auto two = fx::MakeBundle(folder, "Two.app");
        fx::AddResource(two, "en.lproj", "B.strings", "oops");
        // Three.app gets no bad file and is the one bundle registered, although two others in the
        // same folder fail. The import as a whole still reports failure.
        fx::MakeBundle(folder, "Three.app");
        QVERIFY(!imported(*w, FileItem::FromPath(folder.string())));
        QCOMPARE(w->Registry().Count(), 1);
        QCOMPARE(w->notices->Notices(), QStringList{"2 bundles could not be imported"});

        QSignalSpy details(w->notices, &NoticeBar::DetailsRequested);
        // Without a name, findChild() returns the first button it meets, which here is the one for
        // the details. The button that offers tolerant reading is looked up further down by its
        // object name.
        w->notices->findChild<QPushButton*>(QString(), Qt::FindChildrenRecursively)->click();
        QCOMPARE(details.count(), 1);
        const QStringList lines = details[0][1].toStringList();
        QCOMPARE(lines.size(), 2);
        // The message spells the zero byte as a backslash and a 0, so it stays printable and is
        // not cut short.
        QCOMPARE(lines[0], QString("One.app \u2014 Contents/Resources/en.lproj/A.strings:2:1: "
                                   "Syntax error at pos 12, line 2, column 1: \\0;"));
        // A file whose first key is not quoted is a syntax error where it stands.
        QVERIFY2(lines[1].startsWith("Two.app \u2014 Contents/Resources/en.lproj/B.strings:1:1: "),
                 qPrintable(lines[1]));

        auto* again = w->notices->findChild<QPushButton*>(QStringLiteral("noticeAction"));
        QVERIFY(again != nullptr);
        QCOMPARE(again->text(), QString("Skip Unreadable Files"));
        // One click has to change the preference, tick the menu item and import the folder again.
        // The count goes from 1 to 3: One and Two are added, and Three is not registered a second
        // time.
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
        // Each row starts from default options, in which normalising is on, so naming "Normalised"
        // turns it off: "open..." then no longer finds "Open…". Plain "exact" finds "Open…"
        // through its key "Open", and "ValuesOnly" removes it again because the value itself
        // differs from the term.
        const std::vector<Case> cases{
            // The closest first: Viewer's key "Open" is the term, as Editor's is.
            {"contains", {}, "open", {"Open", "Open…", "Open Recent"}},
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
            // Triggering an action toggles it, so options left over from the previous row would be
            // switched off instead of on.
            w->modes->SetOptions({});
            w->keyEdit->setText(c.term);
            // A row with options is searched by the toggling itself, which is part of what is
            // tested. A row without options has nothing to toggle and needs an explicit search.
            if (c.options.empty())
                search(*w, c.term);
            // The strings are the object names of the actions; renaming an action means changing
            // this table too.
            for (const char* name : c.options)
                w->modes->findChild<QAction*>(name)->trigger();
            w->WaitForWork();
            // Each change searched again at once, without waiting for the timer.
            QVERIFY2(!w->refreshTimer->isActive(), c.name);
            // The comparison includes the order of the rows, and the message names the row of the
            // table that failed.
            QVERIFY2(column(w->findList, 4) == c.values, c.name);
        }
        // The buttons toggle the options as the menu does, and what was set last comes back.
        w->modes->SetOptions({});
        // Two options are set by button and two by menu action, so the saved choice combines both
        // ways: case-sensitive, regular expression, values only, not normalised.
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
        // The preference is read before a new window exists, so the value must have come from the
        // file and not from a window that wrote it again.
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
        // A row is selected to fill the translations list, so that the invalid pattern can be
        // shown to leave both lists alone.
        w->findList->selectRow(0);
        w->WaitForWork();
        QVERIFY(w->transList->Model()->rowCount() > 0);
        QVERIFY(w->searchError->isHidden());

        search(*w, "Quit (Editor|");
        // isVisible() is true only when the parents are shown as well, which is why this test
        // shows the window first.
        QVERIFY(w->searchError->isVisible());
        QVERIFY(w->searchError->text().startsWith("Invalid regular expression at position"));
        // The label has room for one line, so the error text must not contain a line break.
        QVERIFY(!w->searchError->text().contains('\n'));
        QCOMPARE(w->findList->Model()->rowCount(), 2);
        QVERIFY(w->transList->Model()->rowCount() > 0);

        // The dot matches any character, so the pattern finds "Quit Editor". A valid pattern both
        // hides the error and replaces the results that were kept.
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

    // Marks are start and length in the text as displayed, not in its folded form, so the length
    // of a mark can differ from that of the term.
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
        // In "Save &As… now" the mark is 9 long: the ampersand is skipped in matching but covered,
        // and three typed dots match one ellipsis. In the emoji row the emoji takes 2 units, the
        // blank 1 and "Stra" 4, so ß starts at 7 and its single unit matches "ss". "pro&file" is
        // read as one word, so whole word leaves it unmarked. An invalid pattern yields no marks.
        const std::vector<Case> cases{
            {"open", options(Match::Contains), "Reopen OPEN", {{2, 4}, {7, 4}}},
            {"save as...", options(Match::Contains), "Save &As\u2026 now", {{0, 9}}},
            {"schliessen", options(Match::Contains), "Fenster schlie\u00DFen", {{8, 9}}},
            {"\u201Cquoted\u201D", options(Match::Contains), "say \"quoted\"", {{4, 8}}},
            // Positions count UTF-16 units: a character beyond the BMP takes two.
            {"ss", options(Match::Contains), "\U0001F600 Stra\u00DFe", {{7, 1}}},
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

    // A text too long for its cell is cut where the first mark stays in view.
    void fittingKeepsTheFirstMarkInView() {
        using Range = MatchHighlight::Range;
        const QFontMetrics metrics(QApplication::font());
        // The width is measured in the current font, so the cases do not depend on which font is
        // installed. The filler is 30 characters repeated four times, far more than a cell of 30
        // x's can show.
        const int width = metrics.horizontalAdvance(QString(30, QLatin1Char('x')));
        const QString filler = QStringLiteral("some words that fill the cell ").repeated(4);
        const QString dots(QChar(0x2026));
        struct Case {
            const char* what;
            QString text;
            QString marked;  // the first marked text; empty for none
            bool cutBefore;
            bool cutAfter;
            bool whole = true;  // the mark shown whole (or as much of it as the cell holds)
        };
        // The last case relies on case: the upper-case filler is first found at 120, after the
        // lower-case one. Its mark reaches the end of the text, yet the end is still cut because
        // the mark alone is wider than the cell.
        const std::vector<Case> cases{
            {"fits", "Close the window", "window", false, false},
            {"mark before the cut", "needle " + filler, "needle", false, true},
            {"mark past the cut", filler + "needle " + filler, "needle", true, true},
            {"mark at the end", filler + "needle", "needle", true, false},
            {"no mark", filler, "", false, true},
            {"mark wider than the cell", filler + filler.toUpper(), filler.toUpper(), true, true,
             false},
        };
        for (const Case& c : cases) {
            const QString what = QString::fromUtf8(c.what);
            QList<Range> marks;
            if (!c.marked.isEmpty()) {
                const int at = static_cast<int>(c.text.indexOf(c.marked));
                marks = {{at, static_cast<int>(c.marked.size())}};
            }
            const MatchHighlight::Fitted fitted =
                MatchHighlight::Fit(c.text, marks, metrics, width);
            // The dots count towards the width, so a cut text must leave room for them.
            QVERIFY2(metrics.horizontalAdvance(fitted.Text) <= width, qPrintable(what));
            QVERIFY2(fitted.Text.startsWith(dots) == c.cutBefore, qPrintable(what));
            QVERIFY2(fitted.Text.endsWith(dots) == c.cutAfter, qPrintable(what));
            QCOMPARE(fitted.Marks.isEmpty(), c.marked.isEmpty());
            // first() below needs a list that is not empty, so the case without a mark ends here.
            if (c.marked.isEmpty())
                continue;
            // The mark moved with the text: it covers the marked characters, or as many of them
            // from its start as the cell holds.
            const Range m = fitted.Marks.first();
            const QString shown = fitted.Text.mid(m.Start, m.Length);
            if (c.whole)
                QVERIFY2(shown == c.marked, qPrintable(what + ": " + fitted.Text));
            else
                QVERIFY2(!shown.isEmpty() && c.marked.startsWith(shown), qPrintable(what));
        }
    }

    // In the window: a folded match is marked, and so is one that lies past the end of its cell.
    void windowShowsFoldedAndFarMatches() {
        const auto folder = mBundles / "marks";
        const auto app = fx::MakeBundle(folder, "Marks.app");
        // The searched word stands last, so a cell that merely cut off the end of the text would
        // hide it.
        const std::string far =
            std::string(
                "This message is long enough to run well past the end of its cell in "
                "the list, and only at its very end does it name the ") +
            "needle";
        fx::AddResource(app, "en.lproj", "M.strings",
                        fx::StringsText({{"Close",
                                          "Fenster schlie\xC3\x9F"
                                          "en"},
                                         {"Far", far}}));
        storeLaunchPaths({folder.string()});
        auto w = openWindow();
        // A fixed size keeps the value column narrower than the long message, whatever size the
        // window would open with.
        w->resize(900, 600);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // Whether the value column shows the tint of a mark anywhere.
        auto marked = [&] {
            TransListbox* list = w->findList;
            // A selected row is painted in the selection's colours, which could hide the tint or
            // be taken for it.
            list->clearSelection();
            QApplication::processEvents();
            const QRect cells = list->visualRect(list->model()->index(0, ResultLists::kFindValue));
            const QImage image = list->viewport()->grab().toImage();
            for (int y = cells.top(); y <= cells.bottom(); ++y) {
                for (int x = qMax(0, cells.left()); x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // The test looks for a yellowish pixel: strong red and green with blue more
                    // than 50 below green. A pixel of 255, 220, 100 passes, while white, grey and
                    // black fail because their blue equals their green.
                    if (c.red() > 200 && c.green() > 150 && c.blue() < c.green() - 50)
                        return true;
                }
            }
            return false;
        };
        for (const QString& term : {QStringLiteral("schliessen"), QStringLiteral("needle")}) {
            search(*w, term);
            QCOMPARE(w->findList->Model()->rowCount(), 1);
            QVERIFY2(marked(), qPrintable(term));
        }
        // This is the counter-check for the pixel test: "far" occurs in the key but not in the
        // long value, so a tint found here would mean that the value is marked wrongly or that
        // ordinary text passes for a mark.
        search(*w, "far");
        QVERIFY2(!marked(), "a key match leaves the value unmarked");
    }

    void exportWritesEachFormatAndKeepsAnOldFileOnFailure() {
        storeLaunchPaths({(mBundles / "Editor.app").string(), (mBundles / "Writer.app").string()});
        auto w = openWindow();
        w->show();
        // The window must be active and not merely exposed, because the Ctrl+E shortcut further
        // down reaches only an active window.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        MenuBar1* menu = qobject_cast<MenuBar1*>(w->menuBar());
        // Export follows the results: off before the first search, on once there are rows, and off
        // again after the empty search at the end.
        QVERIFY(!menu->FileExport->isEnabled());
        search(*w, "quit");
        QVERIFY(menu->FileExport->isEnabled());
        // Sorted by application, descending: Writer first.
        w->findList->sortByColumn(1, Qt::DescendingOrder);
        QTemporaryDir out;
        const QStringList filters = Window1::ExportFilters();

        const QString csv = out.filePath("r.csv");
        // The export runs in the background, so the file may be read only after WaitForWork().
        QVERIFY(w->ExportResults(csv, filters[0]));
        w->WaitForWork();
        const QList<QByteArray> lines = readAll(csv).split('\n');
        QVERIFY(lines[0].startsWith("lang,app,context,key,value,file"));
        QVERIFY(lines[1].startsWith("en,Writer,"));
        QVERIFY(lines[2].startsWith("en,Editor,"));
        QVERIFY(lines[1].contains("Beenden") && lines[1].contains("Fermer"));

        const QString bom = out.filePath("spreadsheet.csv");
        // Both this file and the first end in .csv, so here the filter decides between them. This
        // variant starts with the UTF-8 byte order mark, EF BB BF.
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
        // The name has no extension, so the filter alone selects the format.
        QVERIFY(w->ExportResults(tmx, filters[3]));
        w->WaitForWork();
        const QByteArray memory = readAll(tmx);
        QVERIFY(memory.contains("<tmx version=\"1.4\">"));
        QVERIFY(memory.contains("srclang=\"en\""));
        // Both spellings of the opening tag are counted, with and without attributes. Counting
        // just "<tu" would include the "<tuv" elements too.
        QCOMPARE(memory.count("<tu>") + memory.count("<tu "), 2);

        // A full disk: the old file stays whole and the notice names the file and the reason.
        {
            // The real calls are copied and only Write is replaced. The replacement lasts until
            // the end of the block, so the wait for the export has to stay inside it; otherwise
            // the write could happen after the real call is back.
            AtomicFile::SystemCalls calls = AtomicFile::SystemCalls::Real();
            calls.Write = [](int, const void*, std::size_t) -> ssize_t {
                errno = ENOSPC;
                return -1;
            };
            AtomicFile::ScopedSystemCalls failing(calls);
            // True means only that the export was started; the failed write shows up later, as a
            // notice.
            QVERIFY(w->ExportResults(csv, filters[0]));
            w->WaitForWork();
        }
        QVERIFY(readAll(csv).startsWith("lang,app"));
        // The four files are r.csv, spreadsheet.csv, r.json and memory. Hidden files are listed
        // too, so a temporary file left behind by the failure would be counted.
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
        // This stands in for the file dialog, which would block the test: it reports the chosen
        // filter through the reference and returns the path.
        w->ChooseExportFile = [&](QString& filter) {
            filter = filters[3];
            return chosen;
        };
        w->findList->setFocus();
        QTest::keySequence(w.get(), QKeySequence("Ctrl+E"));
        w->WaitForWork();
        QVERIFY(readAll(chosen).contains("<tmx version=\"1.4\">"));

        // The glossaries, in the order shown: an entry per wording with its translations as
        // terms; a CSV of one language pair (of German and French, as many terms each: German).
        const QString tbx = out.filePath("glossary.tbx");
        // The filter passed is the plain CSV one, so the .tbx extension must override it.
        QVERIFY(w->ExportResults(tbx, filters[0]));
        w->WaitForWork();
        const QByteArray terms = readAll(tbx);
        QVERIFY(terms.contains("<martif type=\"TBX-Basic\" xml:lang=\"en\">"));
        QCOMPARE(terms.count("<termEntry "), 2);
        QVERIFY(terms.indexOf("<term>Quit Writer</term>") < terms.indexOf("<term>Quit Editor"));
        QVERIFY(terms.contains("<term>Quitter</term>\n            <note>Application: Editor"));
        const QString pairs = out.filePath("pairs.csv");
        // As with the two earlier CSV files, the extension fits several formats and the filter
        // settles which one is written.
        QVERIFY(w->ExportResults(pairs, filters[5]));
        w->WaitForWork();
        // The whole file is compared, which fixes the header, the CRLF line ends and the order
        // shown in the list, Writer before Editor.
        QCOMPARE(readAll(pairs),
                 QByteArray("en,de\r\nQuit Writer,Beenden\r\nQuit Editor,Beenden\r\n"));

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
        // The rows are built before the clock starts, so the time covers only handing them to the
        // model and painting.
        QElapsedTimer clock;
        clock.start();
        w->findList->Model()->SetRows(std::move(rows));
        // repaint() paints before it returns, whereas update() would only schedule the painting
        // and leave it out of the measured time.
        w->findList->repaint();
        const qint64 ms = clock.elapsed();
        qInfo("100000 rows shown in %lld ms", static_cast<long long>(ms));
        QVERIFY(ms < 200);
    }
};

// QTEST_MAIN supplies main() with the application object that widgets need. The class with
// Q_OBJECT is defined in this .cpp, so the code that moc generates for it is included below, after
// the class.
QTEST_MAIN(FrontendWorkflowsTest)
#include "FrontendWorkflowsTest.moc"

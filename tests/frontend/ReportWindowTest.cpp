/*
 * Runs the consistency and untranslated reports through the real main window, from menu item to
 * table cells, status text and exported files. Each test builds the same three bundles on disk,
 * opens a window over them, triggers the menu item and finds the dialog as a child of that window.
 * The reports are worked out after the trigger returns, so a test calls WaitForWork before it
 * reads a finished result. Tables are compared as lines of joined cell text, and both dialogs are
 * also searched for controls without an accessible name.
 */
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <set>

#include "WindowTestBase.h"
#include "frontend/ConsistencyDialog.h"
#include "frontend/UntranslatedDialog.h"
#include "support/Fixtures.h"

// Tools › Consistency… and Tools › Untranslated… over three small applications.
class ReportWindowTest : public WindowTestBase {
    Q_OBJECT

    using Entries = std::vector<std::pair<std::string, std::string>>;
    using Lines = std::vector<std::string>;

    // The launch paths are stored before the window opens, so it starts with these applications.
    // The data is chosen for the counts checked below: "Save", "_Save" and "Save…" differ in marks
    // only and are expected as one wording used by three applications, while Notes alone differs
    // in German.
    std::unique_ptr<Window1> openWithApps() {
        const std::filesystem::path root = mHome.filePath("reports").toStdString();
        auto bundle = [&](const std::string& name, const Entries& en, const Entries& de,
                          const Entries& fr) {
            const auto b = fx::MakeBundle(root, name + ".app");
            fx::AddResource(b, "en.lproj", "Menu.strings", fx::StringsText(en));
            fx::AddResource(b, "de.lproj", "Menu.strings", fx::StringsText(de));
            // An application given no French entries gets no fr.lproj at all, which is what puts
            // Editor and Notes in the status text of the French report.
            if (!fr.empty())
                fx::AddResource(b, "fr.lproj", "Menu.strings", fx::StringsText(fr));
            return b.string();
        };
        storeLaunchPaths({bundle("Editor", {{"save", "Save"}, {"quit", "Quit"}},
                                 {{"save", "Sichern"}, {"quit", "Beenden"}}, {}),
                          bundle("Mail", {{"save", "_Save"}, {"quit", "Quit"}, {"inbox", "Inbox"}},
                                 {{"save", "_Sichern"}, {"quit", "Beenden"}, {"inbox", "Inbox"}},
                                 {{"inbox", "Boîte de réception"}}),
                          bundle("Notes", {{"save", "Save\xE2\x80\xA6"}, {"quit", "Quit"}},
                                 {{"save", "Speichern"}, {"quit", "Verlassen"}}, {})});
        return openWindow();
    }

    // Reads the display text through the view's own model, in that model's row order, so a changed
    // sort order fails the comparison too. An empty model gives an empty list.
    static Lines rows(const QTableView* view) {
        Lines out;
        const QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out.push_back(cells.join(" | ").toStdString());
        }
        return out;
    }

    // The interactive controls of widget that a screen reader finds without a name.
    static QStringList unnamedControls(QWidget* widget) {
        const std::set<QAccessible::Role> interactive{
            QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::RadioButton,
            QAccessible::ComboBox,   QAccessible::EditableText, QAccessible::Table,
            QAccessible::List,       QAccessible::Tree,         QAccessible::SpinBox};
        QStringList unnamed;
        // A std::function, because the lambda has to call itself by name. An invisible node ends
        // its branch, so controls inside a hidden container are not reported.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            if (!node || !node->isValid() || node->state().invisible)
                return;
            if (interactive.count(node->role()) &&
                node->text(QAccessible::Name).trimmed().isEmpty())
                unnamed << QString::number(node->role(), 16) + ":" +
                               (node->object() ? node->object()->metaObject()->className() : "?");
            // The table itself needs a name, but its cells are not walked.
            if (node->role() == QAccessible::Table)
                return;
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        walk(QAccessible::queryAccessibleInterface(widget));
        return unnamed;
    }

  private slots:
    void initTestCase() { setUpHome(); }
    // Qt Test calls this before each test function, so a language or filter chosen in one test
    // does not carry over to the next.
    void init() { freshPreferences(); }

    // The report for German (the first target), who says what for the selected wording, the
    // application filter, the CSV export; the menu item brings the open dialog forward.
    void consistencyReportShowsWhoSaysWhat() {
        auto w = openWithApps();
        auto* menu = qobject_cast<MenuBar1*>(w->menuBar());
        QVERIFY(menu->ToolsMenu->actions().contains(menu->ToolsConsistency));
        menu->ToolsConsistency->trigger();
        auto* d = w->findChild<ConsistencyDialog*>();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        w->WaitForWork();
        QVERIFY(!d->Working());
        QCOMPARE(d->Language(), std::string("de"));
        // Three applications each, two of them agreeing: by wording.
        QCOMPARE(rows(d->ReportView), (Lines{"Quit | 3 | Beenden \u00D72, Verlassen \u00D71",
                                             "Save | 3 | Sichern \u00D72, Speichern \u00D71"}));
        // Nothing has been selected yet: the variants shown are those of the first row, Quit.
        QCOMPARE(rows(d->VariantsView),
                 (Lines{"Beenden | 2 | Editor, Mail", "Verlassen | 1 | Notes"}));
        d->ReportView->selectRow(1);
        QCOMPARE(rows(d->VariantsView),
                 (Lines{"Sichern | 2 | Editor, Mail", "Speichern | 1 | Notes"}));

        const QString csv = mHome.filePath("consistency.csv");
        // The callback supplies the path, so it has to be set before the click.
        d->ChooseCsvFile = [&] { return csv; };
        QVERIFY(d->ExportCsvButton->isEnabled());
        d->ExportCsvButton->click();
        // One line per translation, with the wording and its total repeated: two wordings with two
        // translations each give four lines. The application list is quoted because it contains a
        // comma.
        QCOMPARE(readAll(csv), QByteArray("wording,involved,translation,count,apps\r\n"
                                          "Quit,3,Beenden,2,\"Editor, Mail\"\r\n"
                                          "Quit,3,Verlassen,1,Notes\r\n"
                                          "Save,3,Sichern,2,\"Editor, Mail\"\r\n"
                                          "Save,3,Speichern,1,Notes\r\n"));
        // The same report as a glossary: an entry per wording, its ways as German terms.
        const QString tbx = mHome.filePath("consistency.tbx");
        d->ChooseTbxFile = [&] { return tbx; };
        QVERIFY(d->ExportGlossaryButton->isEnabled());
        d->ExportGlossaryButton->click();
        const QByteArray glossary = readAll(tbx);
        // The tag is left open so that attributes may follow it; closing tags do not match because
        // of their slash.
        QCOMPARE(glossary.count("<termEntry"), 2);
        for (const char* term : {"<term>Quit</term>", "<term>Beenden</term>",
                                 "<term>Verlassen</term>", "<term>Speichern</term>"})
            QVERIFY2(glossary.contains(term), term);

        // Editor and Mail agree on everything.
        d->AppsEdit->setText("editor, mail");
        // The names are typed in lower case and still have to match. With Notes left out, Quit is
        // Beenden twice and Save is Sichern twice, so no row remains.
        d->Refresh();
        // Has to be read before WaitForWork, which lets the final text replace it.
        QCOMPARE(d->Status->text(), QString("Working\u2026"));
        w->WaitForWork();
        QVERIFY(rows(d->ReportView).empty());
        QVERIFY(!d->ExportCsvButton->isEnabled());
        QCOMPARE(d->Status->text(), QString("No wording is translated in more than one way."));

        QVERIFY(!d->ExportGlossaryButton->isEnabled());

        QVERIFY2(unnamedControls(d).isEmpty(), qPrintable(unnamedControls(d).join(", ")));
        menu->ToolsConsistency->trigger();
        QCOMPARE(w->findChildren<ConsistencyDialog*>().size(), 1);
    }

    // Per application, what is left in English in German: Mail's unchanged Inbox; nothing is
    // missing (no other language has a string German lacks).
    void untranslatedReportListsApplicationsThenStrings() {
        auto w = openWithApps();
        auto* menu = qobject_cast<MenuBar1*>(w->menuBar());
        menu->ToolsUntranslated->trigger();
        auto* d = w->findChild<UntranslatedDialog*>();
        QVERIFY(d);
        w->WaitForWork();
        // Mail has three strings, one unchanged and none missing. Editor and Notes have nothing
        // left to translate and get no row.
        QCOMPARE(rows(d->AppsView), (Lines{"Mail | 3 | 1 | 0"}));
        QCOMPARE(rows(d->StringsView), (Lines{"Mail | unchanged | inbox | Inbox | Inbox"}));
        QVERIFY2(unnamedControls(d).isEmpty(), qPrintable(unnamedControls(d).join(", ")));

        // French: Mail lacks the two strings German has; the others have no French at all.
        d->LanguageBox->setCurrentIndex(d->LanguageBox->findData("fr"));
        // Choosing another language starts the report again, so the tables are current only after
        // this wait.
        w->WaitForWork();
        // Of Mail's three strings, inbox has French, while save and quit exist in German only:
        // none unchanged, two missing.
        QCOMPARE(rows(d->AppsView), (Lines{"Mail | 3 | 0 | 2"}));
        QVERIFY(d->Status->text().contains("Editor, Notes"));
        d->close();
        // The closed dialog is removed by a deferred delete, which is delivered here explicitly;
        // until then findChild could still return it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w->findChild<UntranslatedDialog*>());
    }
};

QTEST_MAIN(ReportWindowTest)
#include "ReportWindowTest.moc"

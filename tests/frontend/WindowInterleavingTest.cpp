#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <functional>

#include "WindowTestHome.h"
#include "catalogue/imports/TranslatedApps.h"
#include "catalogue/views/LanguageSettings.h"
#include "frontend/App.h"
#include "frontend/TransListbox.h"
#include "frontend/Window1.h"
#include "persistence/SmartPreferences.h"
#include "support/Fixtures.h"
#include "support/FixturesLinux.h"

using namespace verbarium;
using namespace verbarium::frontend;
namespace LS = verbarium::LanguageSettings;
namespace fx = verbarium::fixtures;

namespace {

// Every cell of a list, as painting it reads them.
QStringList cells(const TransListbox* list) {
    QStringList out;
    const QAbstractItemModel* model = list->Model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QString line;
        for (int c = 0; c < model->columnCount(); ++c)
            line += model->data(model->index(r, c)).toString() + "|";
        out << line;
    }
    return out;
}

}  // namespace

// The window paints what it shows while its worker imports, reads languages and prepares searches:
// every list it shows refers into a published snapshot that no job writes. Each row starts work
// without waiting, reads every cell of both lists until the work is done (as painting would), and
// then finds the lists showing what the catalogue, quiet, answers. Run under the thread checker
// in CI.
class WindowInterleavingTest : public QObject {
    Q_OBJECT

    QTemporaryDir mHome;
    std::filesystem::path mLocale, mMore;

    std::unique_ptr<Window1> openWindow() {
        testing::FreshPreferences(mHome);
        App::Prefs().SetValue(LS::kImportsAtLaunch, MakeStringArray({mLocale.string()}));
        App::Prefs().SetValue(LS::kTargetCodes, MakeStringArray({"de"}));
        App::Prefs().SetValue(LS::kSearchCode, "en");
        auto w = std::make_unique<Window1>();
        w->Open();
        w->WaitForWork();
        return w;
    }

    // Reads both lists until no work runs or waits, and the events that deliver answers.
    static void paintUntilIdle(Window1& w) {
        while (w.Working()) {
            cells(w.findList);
            cells(w.transList);
            QCoreApplication::processEvents();
        }
        w.WaitForWork();
    }

  private slots:
    void initTestCase() {
        QVERIFY(mHome.isValid());
        testing::UseHome(mHome);
        mLocale = std::filesystem::path(mHome.filePath("locale").toStdString());
        mMore = std::filesystem::path(mHome.filePath("more").toStdString());
        fx::WriteLocaleTree(mLocale, "app", 30, "Cancel item", 200);
        fx::WriteLocaleTree(mMore, "more", 30, "Cancel item", 200);
    }

    void listsShowTheQuietAnswerAfterWorkRanBesideThem_data() {
        QTest::addColumn<int>("row");
        QTest::newRow("search then a language change") << 0;
        QTest::newRow("lookup then an import") << 1;
        QTest::newRow("export during an import") << 2;
        QTest::newRow("search during an import") << 3;
        QTest::newRow("cancel during language loading") << 4;
    }

    void listsShowTheQuietAnswerAfterWorkRanBesideThem() {
        QFETCH(int, row);
        auto w = openWindow();
        w->keyEdit->setText("Cancel");
        w->refreshFindResults();
        w->WaitForWork();
        QVERIFY(w->findList->Model()->rowCount() > 0);
        const auto more = FileItem::FromPath(mMore.string());
        const auto changeLanguages = [&] {
            App::Prefs().SetValue(LS::kTargetCodes, MakeStringArray({"de", "fr", "ja"}));
            w->updateTranslations();
        };
        switch (row) {
            case 0:
                w->keyEdit->setText("Cancel item 1");
                w->refreshFindResults();
                changeLanguages();
                break;
            case 1:
                w->findList->selectRow(0);
                w->Import(more);
                break;
            case 2: {
                QTemporaryDir out;
                w->Import(more);
                QVERIFY(w->ExportResults(out.filePath("found.tmx")));
                paintUntilIdle(*w);
                QVERIFY(QFile::exists(out.filePath("found.tmx")));
                break;
            }
            case 3:
                w->Import(more);
                w->keyEdit->setText("Cancel item 2");
                w->refreshFindResults();
                break;
            case 4:
                changeLanguages();
                QCoreApplication::processEvents();
                w->CancelImport();
                break;
        }
        paintUntilIdle(*w);

        // What the catalogue answers at rest: the same search, its first row looked up.
        const QStringList shown = cells(w->findList);
        w->refreshFindResults();
        w->WaitForWork();
        QCOMPARE(cells(w->findList), shown);
        QCOMPARE(static_cast<std::size_t>(w->findList->Model()->rowCount()),
                 w->Registry()
                     .Find(w->SearchCode(), w->keyEdit->text().toStdString(), SearchOptions{})
                     .size());
        w->findList->selectRow(0);
        w->WaitForWork();
        const QStringList looked = cells(w->transList);
        QVERIFY(!looked.isEmpty());
        w->findList->clearSelection();
        w->WaitForWork();
        w->findList->selectRow(0);
        w->WaitForWork();
        QCOMPARE(cells(w->transList), looked);
    }
};

QTEST_MAIN(WindowInterleavingTest)
#include "WindowInterleavingTest.moc"

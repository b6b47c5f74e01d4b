#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>
#include <map>
#include <memory>

#include "frontend/MenuBar1.h"
#include "frontend/SearchModes.h"
#include "frontend/UiTranslations.h"

using verbarium::frontend::MenuBar1;
using verbarium::frontend::SearchModeButtons;
using verbarium::frontend::UiTranslations;

namespace {

const QString kQmFolder = QStringLiteral(VERBARIUM_QM_FOLDER);
const QString kTsFolder = QStringLiteral(VERBARIUM_TS_FOLDER);
const QString kFrontendSources = QStringLiteral(VERBARIUM_FRONTEND_SOURCES);
const QStringList kLanguages = {"de", "es", "fr", "ja", "pt_BR"};

// Menu texts a language words as English does on purpose, by language.
const std::map<QString, QStringList> kSameOnPurpose = {
    {"fr", {"&Sources\u2026"}},
};

// Removes the translators Install put on the application.
void uninstallTranslators() {
    for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
        delete t;
}

// Every text of the window's menus, by the item's name: the menu bar's menus with their items and
// the search options menu.
std::map<QString, QString> menuTexts() {
    std::map<QString, QString> texts;
    MenuBar1 bar;
    for (QMenu* menu : {bar.FileMenu, bar.EditMenu, bar.ViewMenu}) {
        texts[menu->objectName()] = menu->title();
        for (QAction* a : menu->actions()) {
            if (!a->isSeparator())
                texts[menu->objectName() + '/' + a->objectName()] = a->text();
        }
    }
    SearchModeButtons buttons;
    auto* options = buttons.findChild<QMenu*>(QStringLiteral("searchModeMenu"));
    for (QAction* a : options->actions()) {
        if (!a->isSeparator())
            texts[options->objectName() + '/' + a->objectName()] = a->text();
    }
    return texts;
}

// The mnemonic markers of a text ("&&" is a literal ampersand).
int mnemonics(QString text) {
    text.remove(QStringLiteral("&&"));
    return static_cast<int>(text.count(QLatin1Char('&')));
}

// The placeholders a text uses (%1..%99, %n), sorted.
QStringList placeholders(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("%(\\d{1,2}|n)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

struct Message {
    QString Context;
    QString Source;
    QStringList Translations;  // one, or each numerus form
    QString Type;              // "unfinished", "vanished", ... or empty when done
};

std::vector<Message> readTs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            current = Message{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            current.Source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            current.Type = xml.attributes().value(QLatin1String("type")).toString();
            // Either text, or numerusform children.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isCharacters() && !xml.isWhitespace())
                    current.Translations << xml.text().toString();
                if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    current.Translations << xml.readElementText();
                if (xml.isEndElement() && xml.name() == QLatin1String("translation"))
                    break;
            }
            if (current.Translations.isEmpty())
                current.Translations << QString();
            messages.push_back(current);
        }
    }
    return messages;
}

}  // namespace

// The window's translations: each compiled language translates every menu text, keeps every
// placeholder and mnemonic, and the language chosen follows the user's list of languages.
class UiTranslationsTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { uninstallTranslators(); }

    void everyLanguageIsBuilt() {
        QStringList shipped = UiTranslations::Shipped({kQmFolder});
        shipped.sort();
        QCOMPARE(shipped, kLanguages);
    }

    void menusAreTranslated_data() {
        QTest::addColumn<QString>("language");
        for (const QString& language : kLanguages)
            QTest::newRow(language.toUtf8().constData()) << language;
    }

    // Loaded the way the program loads them, every menu text differs from English (or is listed
    // as the same word on purpose), keeps its one mnemonic and its ellipsis, and no menu ends up
    // with fewer distinct mnemonics than in English.
    void menusAreTranslated() {
        QFETCH(QString, language);
        const auto english = menuTexts();
        QCOMPARE(UiTranslations::Install(*qApp, {language}, {kQmFolder}, QString()), language);
        const auto translated = menuTexts();
        QCOMPARE(translated.size(), english.size());
        const QStringList same =
            kSameOnPurpose.count(language) ? kSameOnPurpose.at(language) : QStringList();
        std::map<QString, std::pair<QSet<QChar>, QSet<QChar>>> keys;  // menu: English, translated
        for (const auto& [item, source] : english) {
            const QString text = translated.at(item);
            const QString where = language + ' ' + item + ": " + text;
            if (!same.contains(source))
                QVERIFY2(text != source, qPrintable(where + " is not translated"));
            QVERIFY2(mnemonics(text) == mnemonics(source), qPrintable(where));
            QVERIFY2(text.endsWith(QChar(0x2026)) == source.endsWith(QChar(0x2026)),
                     qPrintable(where + " changes the ellipsis"));
            // The menu bar's titles share their mnemonics as the items of one menu do.
            const QString menu = item.contains('/') ? item.section('/', 0, 0) : QString("MenuBar");
            const qsizetype at = text.indexOf('&');
            if (at >= 0 && at + 1 < text.size()) {
                keys[menu].first.insert(source.at(source.indexOf('&') + 1).toLower());
                keys[menu].second.insert(text.at(at + 1).toLower());
            }
        }
        for (const auto& [menu, sets] : keys) {
            QVERIFY2(sets.second.size() >= sets.first.size(),
                     qPrintable(language + ' ' + menu + ": two items share a mnemonic"));
        }
    }

    void sourcesKeepTheirMarkers_data() {
        QTest::addColumn<QString>("language");
        for (const QString& language : kLanguages)
            QTest::newRow(language.toUtf8().constData()) << language;
    }

    // Every message of a .ts is finished and keeps the source's placeholders, mnemonic, ellipsis,
    // file filter and the spaces at its ends; and its context is one the program uses.
    void sourcesKeepTheirMarkers() {
        QFETCH(QString, language);
        const auto messages = readTs(kTsFolder + "/verbarium_" + language + ".ts");
        QVERIFY(messages.size() > 100);
        static const QRegularExpression filter(QStringLiteral("\\(\\*\\.\\w+\\)$"));
        for (const Message& m : messages) {
            QVERIFY2(m.Context == "QObject" || m.Context == "Window1" ||
                         m.Context.startsWith("verbarium::frontend::"),
                     qPrintable(m.Context + " is not a context the program translates in"));
            for (const QString& text : m.Translations) {
                const QString where = language + ' ' + m.Source + " \u2192 " + text;
                QVERIFY2(m.Type.isEmpty() && !text.isEmpty(), qPrintable(where + ": unfinished"));
                QVERIFY2(placeholders(text) == placeholders(m.Source),
                         qPrintable(where + ": placeholders differ"));
                QVERIFY2(mnemonics(text) == mnemonics(m.Source),
                         qPrintable(where + ": mnemonics differ"));
                QVERIFY2(text.contains(QChar(0x2026)) == m.Source.contains(QChar(0x2026)),
                         qPrintable(where + ": ellipsis differs"));
                QVERIFY2(filter.match(text).captured() == filter.match(m.Source).captured(),
                         qPrintable(where + ": file filter differs"));
                QVERIFY2(text.front().isSpace() == m.Source.front().isSpace() &&
                             text.back().isSpace() == m.Source.back().isSpace(),
                         qPrintable(where + ": spaces at the ends differ"));
            }
        }
    }

    // Every text of the window is in the .ts files: a text added or changed in the sources without
    // `ninja verbarium_lupdate` (and a translation) would stay English.
    void everyTextIsInTheSources() {
        QTemporaryDir scratch;
        const QString fresh = scratch.filePath("verbarium_de.ts");
        QProcess lupdate;
        lupdate.start(QStringLiteral(VERBARIUM_LUPDATE),
                      {"-no-obsolete", "-locations", "none", "-silent", "-I",
                       QStringLiteral(VERBARIUM_SOURCES), kFrontendSources, "-ts", fresh});
        QVERIFY(lupdate.waitForFinished(60000));
        QCOMPARE(lupdate.exitCode(), 0);
        QSet<QString> inSources;
        for (const Message& m : readTs(fresh))
            inSources.insert(m.Context + " | " + m.Source);
        QVERIFY(inSources.size() > 100);
        for (const QString& language : kLanguages) {
            QSet<QString> inTs;
            for (const Message& m : readTs(kTsFolder + "/verbarium_" + language + ".ts"))
                inTs.insert(m.Context + " | " + m.Source);
            const QSet<QString> missing = inSources - inTs;
            QVERIFY2(missing.isEmpty(),
                     qPrintable(language + " lacks (run ninja verbarium_lupdate): " +
                                QStringList(missing.begin(), missing.end()).join("; ")));
        }
    }

    // lupdate reads every hex digit after \u, so "\u201Cde" in a translated literal reaches the
    // .ts as another character than the compiler makes of it and is never translated.
    void noEscapeRunsIntoHexDigits() {
        static const QRegularExpression runOn(QStringLiteral("\\\\u[0-9A-Fa-f]{4}[0-9A-Fa-f]"));
        QDirIterator files(kFrontendSources, {"*.cpp", "*.h"}, QDir::Files);
        int read = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            int line = 0;
            while (!file.atEnd()) {
                const QString text = QString::fromUtf8(file.readLine());
                ++line;
                QVERIFY2(!runOn.match(text).hasMatch(),
                         qPrintable(QString("%1:%2: split the literal after the escape: %3")
                                        .arg(file.fileName())
                                        .arg(line)
                                        .arg(text.trimmed())));
            }
            ++read;
        }
        QVERIFY(read > 10);
    }

    void chosenLanguage_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("region") << QStringList{"de-DE", "de"} << "de";
        QTest::newRow("Brazilian") << QStringList{"pt-BR"} << "pt_BR";
        QTest::newRow("European Portuguese stays English") << QStringList{"pt-PT", "pt"} << "";
        QTest::newRow("English first wins") << QStringList{"en-US", "de-DE"} << "";
        QTest::newRow("English variant") << QStringList{"en-GB"} << "";
        QTest::newRow("untranslated first") << QStringList{"nl-NL", "nl", "fr-CA"} << "fr";
        QTest::newRow("script") << QStringList{"ja-Jpan-JP"} << "ja";
        QTest::newRow("underscores") << QStringList{"es_419"} << "es";
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("C") << QStringList{"C"} << "";
    }

    void chosenLanguage() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, chosen);
        QCOMPARE(UiTranslations::Install(*qApp, uiLanguages, {"/nonexistent", kQmFolder},
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)),
                 chosen);
        const int installed =
            static_cast<int>(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).size());
        if (chosen.isEmpty())
            QCOMPARE(installed, 0);
        else
            QVERIFY(installed >= 1);
    }

    // Qt's own texts follow the window's language when Qt is translated into it.
    void qtTextsFollow() {
        const QString qt = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFile::exists(qt + "/qtbase_de.qm"))
            QSKIP("Qt's German translation is not installed");
        QCOMPARE(UiTranslations::Install(*qApp, {"de-CH"}, {kQmFolder}, qt), QString("de"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
        QCOMPARE(QCoreApplication::translate("verbarium::frontend::MenuBar1", "&File"),
                 QString("&Datei"));
    }
};

QTEST_MAIN(UiTranslationsTest)
#include "UiTranslationsTest.moc"

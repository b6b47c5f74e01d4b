/*
 * Checks the decisions and sentences behind the window without opening one: export formats, launch
 * arguments, progress pacing, import notices, the saving of settings and the status line. Most
 * cases hand plain values to a function and compare whole sentences, so a change of wording,
 * plural or digit grouping shows up here. The small helpers build import failures and take the
 * summaries out of a report in their order. The settings case is different: it writes files, waits
 * for a delayed save and changes the environment and preferences of the whole process, which it
 * sets up again at its end.
 */
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <stdexcept>

#include "WindowTestHome.h"
#include "frontend/ExportFormats.h"
#include "frontend/ImportReport.h"
#include "frontend/LaunchArguments.h"
#include "frontend/PreferencesSaver.h"
#include "frontend/ProgressPacer.h"
#include "frontend/StatusTexts.h"
#include "persistence/SmartPreferences.h"
#include "platform/FileItem.h"
#include "support/Exceptions.h"

using namespace verbarium;
using namespace verbarium::frontend;

namespace {

// A syntax error in a file of a bundle, as the readers raise it.
CustomException syntaxError(const std::string& file, std::size_t line, std::size_t column) {
    CustomException e("Syntax error at pos 12", FileItem::FromPath(file), false);
    e.Line = line;
    e.Column = column;
    return e;
}

// The file and the reason "broken" are fixed, so a test can tell what a notice took from this
// record and what from the exception. The error may be null.
ImportFailure failureOf(const std::string& bundle, const std::exception_ptr& error) {
    return {bundle, bundle + "/Contents/Resources/en.lproj/A.strings", "broken", error};
}

// Keeps the order of the notices, so comparing the list checks their order as well as their
// wording.
QStringList summaries(const ImportReport& report) {
    QStringList out;
    for (const ImportNotice& n : report.Notices)
        out << n.Summary;
    return out;
}

}  // namespace

// What the window decides and says without a window: no QApplication runs here.
class WindowPresenterTest : public QObject {
    Q_OBJECT

  private slots:
    // The expected texts group digits as in "1,234", which depends on the default locale. QTest
    // runs this before the cases, so the machine's own locale does not change the result.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void exportFormatFollowsTheExtensionThenTheFilter() {
        const QStringList filters = ExportFormats::Filters();
        QCOMPARE(filters.size(), 6);
        QCOMPARE(filters.first(), QStringLiteral("CSV (*.csv)"));
        // The filters are named by their place in the list, so a format added anywhere but at the
        // end shifts these indices.
        const QString csv = filters[0], bom = filters[1], json = filters[2], tmx = filters[3],
                      tbx = filters[4], glossary = filters[5];
        struct Case {
            QString path;
            QString filter;
            ResultsExport::Format kind;
            bool bom;
        };
        // The extension is matched whatever its case (r.TMX), and the filter then chooses among
        // formats sharing it: r.csv is plain CSV under the JSON filter, has a BOM under the second
        // filter and is CsvGlossary under the last. Under that same glossary filter, r.tbx is
        // still Tbx.
        const Case cases[] = {
            {"/tmp/r.json", csv, ResultsExport::Format::Json, false},  // the extension wins
            {"/tmp/r.TMX", json, ResultsExport::Format::Tmx, false},
            {"/tmp/r.csv", bom, ResultsExport::Format::Csv, true},  // the filter tells CSVs apart
            {"/tmp/r.csv", json, ResultsExport::Format::Csv, false},
            {"/tmp/r", json, ResultsExport::Format::Json, false},  // no extension: the filter
            {"/tmp/r", tmx, ResultsExport::Format::Tmx, false},
            {"/tmp/r.tbx", csv, ResultsExport::Format::Tbx, false},
            {"/tmp/r", tbx, ResultsExport::Format::Tbx, false},
            {"/tmp/r.csv", glossary, ResultsExport::Format::CsvGlossary, false},
            {"/tmp/r.tbx", glossary, ResultsExport::Format::Tbx, false},
            {"/tmp/r.txt", QString(), ResultsExport::Format::Csv, false},  // neither: CSV
            {"/tmp/r.txt", "Anything (*)", ResultsExport::Format::Csv, false},
        };
        for (const Case& c : cases) {
            const ExportFormat& f = ExportFormats::For(c.path, c.filter);
            // A failed check leaves the whole test function, so the message names the path and
            // filter of the case that stopped it.
            QVERIFY2(f.Kind == c.kind && f.Bom == c.bom, qPrintable(c.path + " " + c.filter));
        }
        QCOMPARE(ExportFormats::SuffixOf(json), QStringLiteral("json"));
        QCOMPARE(ExportFormats::SuffixOf(tmx), QStringLiteral("tmx"));
        QCOMPARE(ExportFormats::SuffixOf(bom), QStringLiteral("csv"));
        QCOMPARE(ExportFormats::SuffixOf(tbx), QStringLiteral("tbx"));
        QCOMPARE(ExportFormats::SuffixOf(glossary), QStringLiteral("csv"));
        // An unknown filter still yields a suffix, csv, in line with the format For falls back to.
        QCOMPARE(ExportFormats::SuffixOf(QStringLiteral("Anything (*)")), QStringLiteral("csv"));
        // A filter that matches no format gives null here, where For and SuffixOf fall back to
        // CSV, so the result has to be tested before use.
        QVERIFY(ExportFormats::OfFilter(QString()) == nullptr);
    }

    // The window's arguments: paths to import, --help and --version, "--" before a path that
    // starts with "-", and an unknown option refused; the look before Qt has taken its own
    // options finds --help and --version only.
    void launchArgumentsAreRead() {
        using Paths = std::vector<std::string>;
        const struct {
            Paths args;
            // True for the look before Qt has taken its options: "-platform offscreen --version"
            // then gives no error, and "offscreen" is not mistaken for a path to import.
            bool loose;
            bool help;
            bool version;
            Paths paths;
            // An error does not end the reading: "-x samples" reports the unknown option and still
            // returns the path samples.
            std::string error;
        } cases[] = {
            {{}, false, false, false, {}, ""},
            {{"samples", "/usr/share/locale"},
             false,
             false,
             false,
             {"samples", "/usr/share/locale"},
             ""},
            {{"--help"}, false, true, false, {}, ""},
            {{"-v"}, false, false, true, {}, ""},
            {{"--", "-odd", "--help"}, false, false, false, {"-odd", "--help"}, ""},
            {{"-x", "samples"}, false, false, false, {"samples"}, "unknown option -x"},
            {{"-platform", "offscreen", "--version"}, true, false, true, {}, ""},
        };
        for (const auto& c : cases) {
            const LaunchArguments got = LaunchArguments::Parse(c.args, c.loose);
            QCOMPARE(got.Help, c.help);
            QCOMPARE(got.Version, c.version);
            QCOMPARE(got.Paths, c.paths);
            QCOMPARE(got.Error, c.error);
        }
    }

    void progressIsPacedAndCounted() {
        // The times are passed in, so nothing here waits. A refused report leaves the count alone,
        // the forced one at 10 restarts it, 39 is 29 later and held back, and 40 is exactly 30
        // later and goes.
        ProgressPacer pacer(30);
        QVERIFY(pacer.DueAt(0));  // the first report always goes
        QVERIFY(!pacer.DueAt(10));
        QVERIFY(pacer.DueAt(10, true));  // forced: a job's first step
        QVERIFY(!pacer.DueAt(39));       // counted from the forced one
        QVERIFY(pacer.DueAt(40));
        // Due takes no time from the caller, so it is asked of a new pacer, whose first report
        // goes however fast the test runs.
        QVERIFY(ProgressPacer(30).Due());

        QCOMPARE(ProgressPacer::Text("Importing", 3, 12), QStringLiteral("Importing (3 of 12)"));
        // The count appears for 3 of 12 but is left out for a total of 1, where it would say
        // nothing, and for a total of 0.
        QCOMPARE(ProgressPacer::Text("Importing", 1, 1), QStringLiteral("Importing"));
        QCOMPARE(ProgressPacer::Text("Importing", 1, 0), QStringLiteral("Importing"));
        // A name holding a placeholder of the line stays as it is.
        QCOMPARE(ProgressPacer::Text("Importing \u201C50%2 %1.app\u201D", 3, 12),
                 QStringLiteral("Importing \u201C50%2 %1.app\u201D (3 of 12)"));
    }

    void failureNamesTheFileThePositionAndOffersTolerantReading() {
        const std::string bundle = "/apps/One.app";
        const ImportNotice n = ImportReport::Failure(
            "One.app", bundle,
            syntaxError(bundle + "/Contents/Resources/en.lproj/A.strings", 2, 1));
        // The file is shown relative to its bundle: the leading "/apps/One.app/" is cut, as the
        // notice already names One.app.
        QCOMPARE(n.Summary, QStringLiteral("Couldn\u2019t import \u201COne.app\u201D \u2014 "
                                           "Contents/Resources/en.lproj/A.strings: Syntax error "
                                           "at pos 12 (line 2, column 1)"));
        // The action's label travels with the path to import again, which is the whole bundle and
        // not the file that failed.
        QCOMPARE(n.ActionText, QStringLiteral("Skip Unreadable Files"));
        QCOMPARE(n.ImportAgain, bundle);

        // No file, no message, a control character: the type names the error, escaped.
        const ImportNotice bare =
            ImportReport::Failure("Two.app", "/apps/Two.app", RuntimeException(std::string()));
        // With no file to name, the dash and the path drop out and the colon follows the bundle
        // directly.
        QCOMPARE(bare.Summary, QStringLiteral("Couldn\u2019t import \u201CTwo.app\u201D: "
                                              "RuntimeException"));
        const ImportNotice control =
            ImportReport::Failure("Two.app", "/apps/Two.app", RuntimeException("bad\nline"));
        // A notice is one line, so a line break in an error's message must not reach it. How it is
        // escaped is left open here.
        QVERIFY(!control.Summary.contains('\n'));
    }

    void severalFailuresMakeOneNoticeWithAListAndNoneCrashes() {
        const std::string one = "/apps/strict/One.app";
        const std::string two = "/apps/strict/Two.app";
        const auto syntax = std::make_exception_ptr(
            syntaxError(one + "/Contents/Resources/en.lproj/A.strings", 2, 1));
        // A single failure reads as one line.
        const ImportNotice single =
            ImportReport::Failures("/apps/strict", {failureOf(one, syntax)});
        QVERIFY(
            single.Summary.startsWith(QStringLiteral("Couldn\u2019t import \u201COne.app\u201D")));
        // For a single failure the repeated import takes just that bundle, though the import was
        // of the folder /apps/strict.
        QCOMPARE(single.ImportAgain, one);

        // An error of another kind, or none at all, keeps its file and reason.
        const ImportNotice all = ImportReport::Failures(
            "/apps/strict", {failureOf(one, syntax),
                             failureOf(two, std::make_exception_ptr(std::runtime_error("odd"))),
                             failureOf("/apps/strict/Three.app", nullptr)});
        QCOMPARE(all.Summary, QStringLiteral("3 bundles could not be imported"));
        // With several failures the repeat takes the folder that was imported, since no single
        // bundle covers them.
        QCOMPARE(all.ImportAgain, std::string("/apps/strict"));
        QCOMPARE(all.Details.size(), 3);
        QCOMPARE(all.Details[0].Bundle, QStringLiteral("One.app"));
        QCOMPARE(all.Details[0].File, QStringLiteral("Contents/Resources/en.lproj/A.strings"));
        QCOMPARE(all.Details[0].Position, QStringLiteral("2:1"));
        QCOMPARE(all.Details[1].Bundle, QStringLiteral("Two.app"));
        QCOMPARE(all.Details[1].File, QStringLiteral("Contents/Resources/en.lproj/A.strings"));
        // For an exception of a foreign type the reason comes from the failure record, "broken",
        // and not from the exception's own text, "odd".
        QCOMPARE(all.Details[1].Reason, QStringLiteral("broken"));
        // This failure has a null exception pointer, which must not be rethrown:
        // std::rethrow_exception requires a non-null one. Its row still appears with its bundle.
        QCOMPARE(all.Details[2].Bundle, QStringLiteral("Three.app"));

        // A lone failure of another kind still makes a notice.
        const ImportNotice odd = ImportReport::Failures(
            "/apps/strict", {failureOf(two, std::make_exception_ptr(std::runtime_error("odd")))});
        QCOMPARE(odd.Summary, QStringLiteral("1 bundles could not be imported"));
        QCOMPARE(odd.Details.size(), 1);
    }

    void skippedFilesNameTheirBundles() {
        // Nothing skipped gives an empty result and no notice, so callers have to test it before
        // reading the summary. The helper below reads it directly because its lists have at least
        // one file.
        QVERIFY(!ImportReport::Skipped({}));
        // Makes one skipped file per name given, so a name listed twice stands for two files in
        // the same bundle.
        const auto skippedIn = [](const std::vector<std::string>& bundles) {
            std::vector<SkippedFile> files;
            for (const std::string& b : bundles)
                files.push_back({"/apps/" + b + "/Contents/x.strings", "bad", "/apps/" + b});
            return ImportReport::Skipped(files)->Summary;
        };
        struct Case {
            std::vector<std::string> bundles;
            const char* summary;
        };
        // Files are counted but bundles are named once each: A, B, A reads as 3 files in two
        // bundles. Three bundles are all named; of five, the first two are named and the other 5 -
        // 2 = 3 are counted.
        const Case cases[] = {
            {{"A.app"}, "1 file in \u201CA.app\u201D could not be read and was skipped"},
            {{"A.app", "B.app", "A.app"},
             "3 files in \u201CA.app\u201D and \u201CB.app\u201D could not be read and were "
             "skipped"},
            {{"A.app", "B.app", "C.app"},
             "3 files in \u201CA.app\u201D, \u201CB.app\u201D and \u201CC.app\u201D could not be "
             "read and were skipped"},
            {{"A.app", "B.app", "C.app", "D.app", "E.app"},
             "5 files in \u201CA.app\u201D, \u201CB.app\u201D and 3 other bundles could not be "
             "read and were skipped"},
        };
        for (const Case& c : cases)
            QCOMPARE(skippedIn(c.bundles), QString::fromUtf8(c.summary));

        // A bundle named with a trailing slash is still named; its files show inside it.
        const auto notice = ImportReport::Skipped(
            {{"/apps/A.app/Contents/x.strings", "Syntax error", "/apps/A.app/"},
             {"/elsewhere/y.strings", "Unreadable", "/apps/A.app"}});
        // "/apps/A.app/" and "/apps/A.app" count as the same bundle, otherwise the name would
        // appear twice.
        QCOMPARE(notice->Summary,
                 QStringLiteral("2 files in \u201CA.app\u201D could not be read and were skipped"));
        QCOMPARE(notice->Details[0].File, QStringLiteral("Contents/x.strings"));
        // A file outside its bundle has no relative path to show, so it keeps its full one.
        QCOMPARE(notice->Details[1].File, QStringLiteral("/elsewhere/y.strings"));
        QCOMPARE(notice->Details[1].Reason, QStringLiteral("Unreadable"));
        // Where the reader stopped, when it knows.
        SkippedFile placed{"/apps/A.app/x.strings",
                           "Syntax error at pos 80, line 12, column 7: \"x\" = ;", "/apps/A.app",
                           12, 7};
        const auto placedNotice = ImportReport::Skipped({placed});
        QCOMPARE(placedNotice->Details[0].Position, QStringLiteral("12:7"));
        QCOMPARE(placedNotice->Details[0].Reason, QStringLiteral("Syntax error: \"x\" = ;"));
        // These files were given without a line and column, and the field stays empty where a
        // made-up position could mislead.
        QVERIFY(notice->Details[0].Position.isEmpty());
        // Skipped files offer no action, unlike a failed import with its "Skip Unreadable Files".
        QVERIFY(notice->ActionText.isEmpty());
    }

    void importOutcomesSayWhatHappened() {
        ImportOutcome out;
        out.Key = "/apps/X.app";
        out.Name = "X.app";
        out.BundlePath = "/apps/X.app";
        ImportReport report = ImportReport::OfImport(out);
        QVERIFY(report.Succeeded);
        QVERIFY(report.Notices.empty());
        QVERIFY(report.StatusMessage.isEmpty());

        // In the order the window shows them: the error, the search's preparation, the skipped.
        out.Error = std::make_exception_ptr(std::runtime_error("out of memory"));
        // All the problems are set on one outcome to show that none hides another: error,
        // preparation and skipped files become three notices, while the stop goes into the status
        // message.
        out.PrepareError = "no index";
        out.Skipped = {{"/apps/X.app/a.strings", "bad", "/apps/X.app"}};
        out.Stopped = true;
        out.State.Count = 1234;
        report = ImportReport::OfImport(out);
        QVERIFY(!report.Succeeded);
        QCOMPARE(summaries(report),
                 QStringList({"Couldn\u2019t import \u201CX.app\u201D: out of memory",
                              "Couldn\u2019t prepare the search: no index",
                              "1 file in \u201CX.app\u201D could not be read and was skipped"}));
        QCOMPARE(report.StatusMessage,
                 QStringLiteral("Import stopped: 1,234 applications imported"));

        // Each alone spoils the success.
        for (int i = 0; i < 3; ++i) {
            // A new outcome each round keeps the problems apart: round 0 has the error, round 1
            // the preparation error and round 2 the stop.
            ImportOutcome one;
            one.Error = i == 0 ? std::make_exception_ptr(42) : nullptr;
            one.PrepareError = i == 1 ? "no index" : "";
            one.Stopped = i == 2;
            one.Name = "X.app";
            QVERIFY(!ImportReport::OfImport(one).Succeeded);
            // The exception is an int, 42, which carries no message, so the summary ends after the
            // bundle's name with no colon.
            if (i == 0)
                QCOMPARE(summaries(ImportReport::OfImport(one)),
                         QStringList{"Couldn\u2019t import \u201CX.app\u201D"});
        }

        // A program's own error of a single bundle names its file.
        ImportOutcome own;
        own.Name = "X.app";
        own.BundlePath = "/apps/X.app";
        own.Error = std::make_exception_ptr(syntaxError("/apps/X.app/Contents/a.strings", 3, 4));
        report = ImportReport::OfImport(own);
        QCOMPARE(report.Notices.size(), std::size_t(1));
        // The position shows that the exception's own fields get through the exception pointer, as
        // they do when Failure is called directly.
        QVERIFY(report.Notices[0].Summary.endsWith(QStringLiteral("(line 3, column 4)")));
        QCOMPARE(report.Notices[0].ImportAgain, std::string("/apps/X.app"));
    }

    void languageOutcomesSayWhatHappened() {
        ImportOutcome out;
        QVERIFY(ImportReport::OfLanguages(out).Notices.empty());
        out.Error = std::make_exception_ptr(std::runtime_error("disk gone"));
        out.Stopped = true;
        const ImportReport report = ImportReport::OfLanguages(out);
        // The stop adds no notice of its own; it appears in the status message, so this list holds
        // the error alone.
        QCOMPARE(summaries(report),
                 QStringList{"Couldn\u2019t read the languages chosen: disk gone"});
        QCOMPARE(report.StatusMessage,
                 QStringLiteral("Stopped: some languages chosen are not read yet"));
        // An error of no known kind is still said, without a reason.
        out.Error = std::make_exception_ptr(42);
        QCOMPARE(summaries(ImportReport::OfLanguages(out)),
                 QStringList{"Couldn\u2019t read the languages chosen"});
    }

    // Settings are written a moment after they change, not at quit; a file that could not be
    // read or written is said once, as a sentence naming it.
    void settingsAreSavedAsTheyChangeAndProblemsAreSaid() {
        QTemporaryDir home;
        testing::UseHome(home);
        testing::FreshPreferences(home);
        // The expected place under the temporary home. The last block below moves the settings
        // elsewhere through XDG_CONFIG_HOME.
        const std::string file = home.filePath(".config/verbarium/preferences.plist").toStdString();
        // Reads the file anew at each call. A file not written yet reads as an empty string, so
        // the check can be repeated until the save has happened.
        auto contents = [&] {
            std::ifstream in(file);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        {
            // The saver lives in its own block, so it is gone before the next one resets the
            // preferences and starts another.
            PreferencesSaver saver(nullptr, std::chrono::milliseconds(10));
            QSignalSpy problems(&saver, &PreferencesSaver::Problem);
            saver.Start();
            App::Prefs().SetValue("Probe", "first");
            QTRY_VERIFY(contents().find("first") != std::string::npos);
            QCOMPARE(problems.count(), 0);
        }
        {
            // A damaged file: set aside, and said at start.
            testing::FreshPreferences(home);
            std::filesystem::create_directories(home.filePath(".config/verbarium").toStdString());
            // The stream is a temporary and closes at the end of the statement, so the broken text
            // is on disk before the saver starts.
            std::ofstream(file) << "<plist><dict><key>broken";
            PreferencesSaver saver(nullptr, std::chrono::milliseconds(10));
            // The spy has to be there before Start, which reports the damaged file at once: the
            // count is checked below without waiting for events.
            QSignalSpy problems(&saver, &PreferencesSaver::Problem);
            saver.Start();
            QCOMPARE(problems.count(), 1);
            QVERIFY(problems.at(0).at(0).toString().contains(QString::fromStdString(file)));
        }
        {
            // A folder that cannot be made (its parent is a file): said at the first save, once
            // however often the settings change; a recovery once the file can be written again.
            testing::FreshPreferences(home);
            const QString blocked = home.filePath("blocked");
            std::ofstream(blocked.toStdString()) << "a file, not a folder";
            // A folder cannot be made beneath a regular file whatever rights the user has, so this
            // fails for root too, where a read-only folder would not.
            qputenv("XDG_CONFIG_HOME", (blocked + "/config").toUtf8());
            CoreFoundation::CFPreferences::ResetForTesting();
            PreferencesSaver saver(nullptr, std::chrono::milliseconds(5));
            QSignalSpy problems(&saver, &PreferencesSaver::Problem);
            QSignalSpy recovered(&saver, &PreferencesSaver::Recovered);
            saver.Start();
            QCOMPARE(problems.count(), 0);
            App::Prefs().SetValue("Probe", "second");
            // The save comes after the delay, so the count is polled and not read at once.
            QTRY_COMPARE(problems.count(), 1);
            for (const auto& problem : problems)
                QVERIFY(problem.at(0).toString().contains(blocked));
            App::Prefs().SetValue("Probe", "third");
            // A missing second report cannot be polled for, so the test waits 400 ms, 80 times the
            // saver's 5 ms delay, which gives a repeated report time to arrive.
            QTest::qWait(400);
            QCOMPARE(problems.count(), 1);
            // With the file out of the way the folder can be made, and the next save can succeed.
            std::filesystem::remove(blocked.toStdString());
            // Saves without the delay and returns whether it worked. The recovery is reported
            // within the call, so its count is checked straight after.
            QVERIFY(saver.SaveNow());
            QCOMPARE(recovered.count(), 1);
        }
        // The environment and the preferences belong to the process and outlive the blocks, so
        // both are set up again before a later case runs.
        testing::UseHome(home);
        testing::FreshPreferences(home);
    }

    void statusTextsFollowWhatIsImportedAndSearched() {
        struct Case {
            const char* name;
            StatusTexts::Input in;
            const char* placeholder;
            const char* counts;
        };
        const auto input = [](qsizetype apps, bool importing, const char* term, bool contains,
                              qsizetype found, qsizetype foundApps, qsizetype hidden = 0) {
            StatusTexts::Input in;
            in.Applications = apps;
            in.Importing = importing;
            // The term goes in untrimmed. Spaces at its ends take part in the search, and the
            // texts quote them and point them out.
            in.Term = QString::fromUtf8(term);
            // One code appears in two forms: as the name German in the sentences and as "de" in
            // the counts.
            in.Code = "de";
            in.Contains = contains;
            in.Found = found;
            in.FoundApplications = foundApps;
            // Hidden strings are not part of Found: 12 found and 1,500 hidden read as "12 strings"
            // followed by "1,500 hidden by the filter".
            in.Hidden = hidden;
            return in;
        };
        // Takes the input by value, so the caller's keeps its own mode.
        const auto similar = [](StatusTexts::Input in) {
            in.Similar = true;
            return in;
        };
        // The rows also fix which text wins. With applications read, a term of blanks asks for a
        // term even while an import runs. The filter is blamed when it hides strings and none is
        // left: 0 found and 1 hidden names it, 12 found and 1,500 hidden does not. The placeholder
        // is worded even when strings are found, as "trailing" shows.
        const Case cases[] = {
            {"importing", input(0, true, "", true, 0, 0),
             "Reading the applications\u2026 A search answers from those read so far.",
             "No applications imported yet"},
            {"nothing", input(0, false, "quit", true, 0, 0),
             "Drop application bundles or folders of them here, or choose File \u203A "
             "Import\u2026, to look up how they word their strings; File \u203A Import This "
             "Computer\u2019s Translations adds those of this computer's own programs.",
             "No applications imported"},
            {"no term", input(1234, true, "  ", true, 0, 0),
             "Type a term to search the strings of 1,234 applications in German.",
             "1,234 applications \u00B7 de"},
            {"none found", input(2, false, "quit", true, 0, 0),
             "No German strings contain \u201Cquit\u201D", "0 strings in 0 applications \u00B7 de"},
            {"as a word", input(2, false, " quit", false, 0, 0),
             "No German strings match \u201C quit\u201D\nThe term starts with a space.",
             "0 strings in 0 applications \u00B7 de"},
            {"trailing", input(2, false, "quit ", true, 1, 1),
             "No German strings contain \u201Cquit \u201D\nThe term ends with a space.",
             "1 string in 1 application \u00B7 de"},
            {"both", input(2, false, " quit ", true, 3, 2),
             "No German strings contain \u201C quit \u201D\nThe term starts and ends with a space.",
             "3 strings in 2 applications \u00B7 de"},
            {"no similar wording", similar(input(2, false, "Save the file as", true, 0, 0)),
             "No German string is 70 % or more like \u201CSave the file as\u201D",
             "0 strings in 0 applications \u00B7 de"},
            {"filter hides some", input(5, false, "quit", true, 12, 3, 1500),
             "No German strings contain \u201Cquit\u201D",
             "12 strings in 3 applications \u00B7 de \u00B7 1,500 hidden by the filter"},
            {"filter hides all", input(5, false, "quit", true, 0, 0, 1),
             "The application filter hides the 1 string found. View \u203A Filter "
             "Applications\u2026 changes it.",
             "0 strings in 0 applications \u00B7 de \u00B7 1 hidden by the filter"},
        };
        for (const Case& c : cases) {
            const StatusTexts t = StatusTexts::Of(c.in);
            QVERIFY2(t.FoundPlaceholder == QString::fromUtf8(c.placeholder), c.name);
            QVERIFY2(t.Counts == QString::fromUtf8(c.counts), c.name);
            // No row sets TranslationsShown, so the hint to select a string depends on Found
            // alone: absent for 0, there for 1, 3 and 12.
            QVERIFY2(t.TranslationsPlaceholder.isEmpty() == (c.in.Found == 0), c.name);
        }
        StatusTexts::Input shown = input(2, false, "quit", true, 1, 1);
        // Translations on show remove the hint although a string is found; the same input without
        // them brings it back.
        shown.TranslationsShown = true;
        QVERIFY(StatusTexts::Of(shown).TranslationsPlaceholder.isEmpty());
        shown.TranslationsShown = false;
        QCOMPARE(StatusTexts::Of(shown).TranslationsPlaceholder,
                 QStringLiteral("Select a string to see its translations."));

        QCOMPARE(StatusTexts::Exported(1, "r.csv"),
                 QStringLiteral("Exported 1 string to \u201Cr.csv\u201D"));
        QCOMPARE(StatusTexts::Exported(2500, "r.csv"),
                 QStringLiteral("Exported 2,500 strings to \u201Cr.csv\u201D"));
        // The file is quoted as it is passed, a bare name above and a full path here, so the
        // caller decides how much of the path the user sees.
        QCOMPARE(StatusTexts::ExportFailed("/tmp/r.csv", "No space left on device"),
                 QStringLiteral("Couldn\u2019t export the results to \u201C/tmp/r.csv\u201D: No "
                                "space left on device"));
    }
};

// Provides a QCoreApplication, so the tests need no display but still have the event processing
// that the QTRY checks and qWait rely on.
QTEST_GUILESS_MAIN(WindowPresenterTest)
#include "WindowPresenterTest.moc"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <ostream>
#include <stdexcept>

#include "frontend/FileWriting.h"
#include "platform/Exceptions.h"

using verbarium::frontend::WriteWholeFile;

// Every report export writes through WriteWholeFile: a file is written whole or not at
// all, and a failure comes back with its reason instead of a half-written file.
class ReportFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    QString path(const QString& name) const { return mDir.filePath(name); }

    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

  private slots:
    void writesTheWholeText() {
        const QString file = path("report.csv");
        QString error;
        QVERIFY(WriteWholeFile(
            file, [](std::ostream& out) { out << "a,b\r\n1,2\r\n"; }, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(read(file), QByteArray("a,b\r\n1,2\r\n"));
    }

    void failureKeepsWhatWasThere_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("writerThrows");
        QTest::addColumn<QString>("reason");
        // The folder is not there: nothing is written, and the reason says so.
        QTest::newRow("missing folder") << "no-such-folder/report.csv" << false << QString();
        // The text cannot be made: the file already there stays as it was.
        QTest::newRow("writer fails") << "kept.csv" << true << "the report went away";
    }

    void failureKeepsWhatWasThere() {
        QFETCH(QString, name);
        QFETCH(bool, writerThrows);
        QFETCH(QString, reason);
        const QString file = path(name);
        if (writerThrows) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        const auto write = [&](std::ostream& out) {
            out << "partial";
            if (writerThrows)
                throw verbarium::RuntimeException(reason.toStdString());
        };
        QString error;
        QVERIFY(!WriteWholeFile(file, write, &error));
        QVERIFY(!error.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(error, reason);
        QCOMPARE(read(file), writerThrows ? QByteArray("old") : QByteArray("<missing>"));
        // Without somewhere to put the reason, the result still tells.
        QVERIFY(!WriteWholeFile(file, write, nullptr));
    }
};

QTEST_MAIN(ReportFileTest)
#include "ReportFileTest.moc"

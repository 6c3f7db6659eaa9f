/*
 * Checks how the argument list is read, when it asks for text, and that a named folder replaces
 * the usual storage. The rows of read go through CommandLine::Read and are compared with the whole
 * result: run or stop, exit code, both outputs and the folder. One scratch folder serves all rows,
 * so folders made by one row are still there for the next. The storage override outlasts a single
 * test, which is why cleanup resets it.
 */
#include "support/TestMain.h"
#include "platform/Paths.h"
#include "app/CommandLine.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The command line: help and version, the data folder, and what is refused.
class TestCommandLine : public QObject
{
    Q_OBJECT
    QTemporaryDir m_scratch;

private slots:
    void initTestCase()
    {
        // The version rows expect exactly this number in the output.
        QCoreApplication::setApplicationVersion("1.0");
        // An existing plain file, for the rows that name a file where a folder is needed.
        QFile file(m_scratch.filePath("a-file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    void cleanup() { Paths::SetStorageDirOverride(QString()); }

    // "@" in an argument stands for the scratch folder.
    void read_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("run");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");      // a part of what is printed on stdout
        QTest::addColumn<QString>("err");      // a part of what is printed on stderr
        QTest::addColumn<QString>("dataDir");  // "" for the usual folder
        QTest::newRow("nothing") << QStringList{} << true << 0 << "" << "" << "";
        QTest::newRow("--help") << QStringList{"--help"} << false << 0 << "--data-dir <DIR>" << "" << "";
        QTest::newRow("-h") << QStringList{"-h"} << false << 0 << "--version" << "" << "";
        // The unknown option must leave no trace: exit code 0 and nothing on stderr.
        QTest::newRow("help wins over a fault") << QStringList{"--bogus", "--help"} << false << 0 << "--help" << "" << "";
        QTest::newRow("--version") << QStringList{"--version"} << false << 0 << "Pellorin 1.0\n" << "" << "";
        QTest::newRow("-v") << QStringList{"-v"} << false << 0 << "Pellorin 1.0\n" << "" << "";
        QTest::newRow("a data folder") << QStringList{"--data-dir", "@/class"} << true << 0 << "" << "" << "@/class";
        // The path is tidied before use: "b" is never made, yet "@/b/../c" comes out as "@/c".
        QTest::newRow("a data folder, = form") << QStringList{"--data-dir=@/b/../c"} << true << 0 << "" << "" << "@/c";
        // Spaces and shell characters are ordinary parts of the name; the argument is taken whole.
        QTest::newRow("a folder with a space") << QStringList{"--data-dir", "@/room 4; rm -rf x"} << true << 0 << ""
                                               << "" << "@/room 4; rm -rf x";
        QTest::newRow("no folder named") << QStringList{"--data-dir"} << false << 1 << "" << "Missing value" << "";
        QTest::newRow("an empty name") << QStringList{"--data-dir", ""} << false << 1 << "" << "needs a folder" << "";
        QTest::newRow("a file, not a folder") << QStringList{"--data-dir", "@/a-file"} << false << 1 << ""
                                              << "not a folder" << "";
        // Unlike the row above, the path itself does not exist, and it cannot be made because its
        // parent is a file.
        QTest::newRow("below a file") << QStringList{"--data-dir", "@/a-file/sub"} << false << 1 << ""
                                      << "cannot make the folder" << "";
        QTest::newRow("an unknown option") << QStringList{"--bogus"} << false << 1 << "" << "Unknown option 'bogus'"
                                           << "";
        QTest::newRow("a stray argument") << QStringList{"words.txt"} << false << 1 << ""
                                          << "unexpected argument: words.txt" << "";
    }
    void read()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, run);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, dataDir);
        // Done here and not in the table, so the rows stay free of the machine's temporary path.
        for (QString& argument : arguments)
            argument.replace('@', m_scratch.path());
        dataDir.replace('@', m_scratch.path());
        const CommandLine::Reading reading = CommandLine::Read(QStringList{"pellorin"} + arguments);
        QCOMPARE(reading.run, run);
        QCOMPARE(reading.exitCode, exitCode);
        QVERIFY2(reading.out.contains(out), qPrintable(reading.out));
        // Every string contains the empty one, so the check above proves nothing for a row that
        // expects no output. Comparing the emptiness catches unexpected text.
        QCOMPARE(reading.out.isEmpty(), out.isEmpty());
        QVERIFY2(reading.err.contains(err), qPrintable(reading.err));
        QCOMPARE(reading.err.isEmpty(), err.isEmpty());
        QCOMPARE(reading.dataDir, dataDir);
        // The test never makes the folder, so Read must have done it.
        if (!dataDir.isEmpty())
            QVERIFY(QFileInfo(dataDir).isDir());  // made, as a folder
    }

    // The whole argument list, the program's name first.
    void mayAskForText_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing") << QStringList{"pellorin"} << false;
        QTest::newRow("--help") << QStringList{"pellorin", "--help"} << true;
        // The option counts wherever it stands, here after another option and its value.
        QTest::newRow("-v after a folder") << QStringList{"pellorin", "--data-dir", "x", "-v"} << true;
        QTest::newRow("a folder only") << QStringList{"pellorin", "--data-dir", "x"} << false;
        // The first entry is the program's name and is skipped even when it looks like an option.
        QTest::newRow("not the program's name") << QStringList{"--help", "--data-dir", "x"} << false;
    }
    void mayAskForText()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, asks);
        QCOMPARE(CommandLine::MayAskForText(arguments), asks);
    }

    // The folder named takes the place of the private storage folder.
    void theDataFolderHoldsTheStorage()
    {
        const QString dir = m_scratch.filePath("storage");
        Paths::SetStorageDirOverride(dir);
        QCOMPARE(Paths::StorageDir(), dir);
        // Asking for the path is enough to have the folder made.
        QVERIFY(QFileInfo(dir).isDir());
        // An empty override brings the usual folder back.
        Paths::SetStorageDirOverride(QString());
        QVERIFY(Paths::StorageDir() != dir);
    }
};

PELLORIN_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"

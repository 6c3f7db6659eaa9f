/*
 * Tests the start-up failure text at two levels: plainWords hands Qt's message straight to
 * FatalReport::PlainText, while noDisplayIsTold runs the built application as a child process
 * without a display and reads its standard error. Qt Test runs each function once for each row of
 * its _data partner.
 */
#include "support/TestMain.h"
#include "app/FatalReport.h"
#include "TestPaths.h"
#include <QProcess>
#include <QTemporaryDir>

// A start-up the app cannot survive is told on standard error in plain words.
class TestFatalReport : public QObject
{
    Q_OBJECT
private slots:
    void plainWords_data()
    {
        QTest::addColumn<QString>("qtMessage");
        QTest::addColumn<QString>("words");
        QTest::newRow("no platform plugin")
            << "This application failed to start because no Qt platform plugin could be initialized."
            << "Pellorin could not start: no display was found";
        // This message ends in a space, so the row also requires the Details part to carry the
        // trimmed text.
        QTest::newRow("no display") << "could not connect to display "
                                    << "Pellorin could not start: no display was found";
        QTest::newRow("anything else") << "ASSERT failure in QList" << "Pellorin had to stop";
    }
    void plainWords()
    {
        QFETCH(QString, qtMessage);
        QFETCH(QString, words);
        const QString text = FatalReport::PlainText(qtMessage);
        QVERIFY2(text.startsWith(words), qPrintable(text));
        // Qt's own text stays, for whoever looks further.
        QVERIFY(text.endsWith("Details: " + qtMessage.trimmed()));
    }

    // The production build drops every other message; this one still shows.
    void noDisplayIsTold_data()
    {
        QTest::addColumn<QString>("platform");
        // A null string leaves QT_QPA_PLATFORM unset, so Qt picks the platform itself.
        QTest::newRow("the default platform") << QString();
        QTest::newRow("xcb") << "xcb";
    }
    void noDisplayIsTold()
    {
        QFETCH(QString, platform);
        QTemporaryDir home;
        // Declared after home and so destroyed before it: the child process is gone by the time
        // its data folder is deleted.
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", home.path());
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        if (!platform.isEmpty())
            env.insert("QT_QPA_PLATFORM", platform);
        app.setProcessEnvironment(env);
        app.start(PELLORIN_APP_BINARY);
        QVERIFY(app.waitForFinished(20000));
        // Either ending counts: an abort shows up as a crash, and an ordinary exit must carry a
        // non-zero code.
        QVERIFY(app.exitStatus() == QProcess::CrashExit || app.exitCode() != 0);
        const QString err = QString::fromLocal8Bit(app.readAllStandardError());
        QVERIFY2(err.contains("Pellorin could not start: no display was found"), qPrintable(err));
        QVERIFY2(err.contains("DISPLAY or WAYLAND_DISPLAY"), qPrintable(err));
    }
};

PELLORIN_TEST_MAIN(TestFatalReport)
#include "tst_fatalreport.moc"

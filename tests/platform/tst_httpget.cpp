/*
 * Runs single HTTP GET jobs, mostly against a server in the same process, and checks how each one
 * ends: with the bytes received, with a reason for the failure, or cancelled. A test typically
 * sets the server's reply, starts the job inside a Run that records its Finished signals, and
 * turns the event loop until one arrives. Several tests then wait a little longer, so that a
 * second signal or a late answer would show up.
 */
#include "support/TestMain.h"
#include "support/LoopbackHttpServer.h"
#include "platform/AnimationDriver.h"
#include "platform/HttpGet.h"
#include "platform/ModuleLoader.h"

// One GET as a job: exactly one Finished with done, failed or cancelled, and
// nothing from the network after it.
class TestHttpGet : public QObject
{
    Q_OBJECT

    struct Run
    {
        HttpGet job;
        QList<HttpGet::Result> finished;
        // The slot captures this, so a Run has to stay where it was built; a list rather than a
        // single result lets the tests count the signals.
        Run() { QObject::connect(&job, &HttpGet::Finished, &job, [this](HttpGet::Result r) { finished << r; }); }
    };

private slots:
    void answerComesBackAsBytes()
    {
        LoopbackHttpServer server;
        // The explicit length keeps the bytes after the embedded zero: 16 characters plus the
        // literal's own terminator make 17. Without it the array would end at that zero.
        const QByteArray body("a=1&b=%20two\r\n\x00\xff", 17);
        server.SetReply(200, body);
        Run run;
        run.job.Start(QUrl(server.Site() + "/x?q=1"), 10000);
        QTRY_COMPARE(run.finished.size(), 1);
        QCOMPARE(run.finished[0], HttpGet::Result::Done);
        QCOMPARE(run.job.Answer(), body);
        // The query reaches the server along with the path, and one job asks once.
        QCOMPARE(server.Targets(), QList<QByteArray>{"/x?q=1"});
    }

    void failuresSayWhy_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("bodySize");
        QTest::addColumn<QString>("reason");
        QTest::newRow("server error") << int(LoopbackHttpServer::Mode::Answer) << 500 << 10 << "HTTP status 500";
        QTest::newRow("not found") << int(LoopbackHttpServer::Mode::Answer) << 404 << 0 << "HTTP status 404";
        // An empty reason means that the wording is left open: the test then asks only for some
        // text.
        QTest::newRow("dropped") << int(LoopbackHttpServer::Mode::Drop) << 200 << 0 << "";
        // 1024 * 1024 is 1048576 bytes, well over the 65536 the message names.
        QTest::newRow("too large") << int(LoopbackHttpServer::Mode::Answer) << 200 << 1024 * 1024
                                   << "the answer is larger than 65536 bytes";
    }
    void failuresSayWhy()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(int, bodySize);
        QFETCH(QString, reason);
        LoopbackHttpServer server;
        server.SetMode(LoopbackHttpServer::Mode(mode));
        server.SetReply(status, QByteArray(bodySize, 'x'));
        Run run;
        run.job.Start(QUrl(server.Site() + "/links"), 10000);
        QTRY_COMPARE(run.finished.size(), 1);
        QCOMPARE(run.finished[0], HttpGet::Result::Failed);
        QVERIFY(!run.job.Reason().isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(run.job.Reason(), reason);
        QVERIFY(run.job.Answer().isEmpty());
        // Gives a second Finished the time to arrive before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(run.finished.size(), 1);
    }

    void noAnswerInTimeFailsAndTheLateAnswerIsIgnored()
    {
        ManualAnimationDriver driver;
        driver.Install();
        LoopbackHttpServer server;
        server.SetMode(LoopbackHttpServer::Mode::Hold);
        server.SetReply(200, "late");
        Run run;
        run.job.Start(QUrl(server.Site() + "/links"), 10000);
        // The clock moves only once the server holds the request, so the time-out hits a job that
        // is really waiting for its answer.
        QTRY_COMPARE(server.HeldCount(), 1);
        // 9999 of the 10000 ms leave the job running; the single millisecond below completes them,
        // and Finished comes from within that Advance.
        driver.Advance(9999);
        QVERIFY(run.finished.isEmpty());
        QVERIFY(run.job.IsRunning());
        driver.Advance(1);
        QCOMPARE(run.finished, QList<HttpGet::Result>{HttpGet::Result::Failed});
        QCOMPARE(run.job.Reason(), QString("no answer within 10000 ms"));
        server.AnswerHeld();
        QTest::qWait(100);
        QCOMPARE(run.finished.size(), 1);
        QVERIFY(run.job.Answer().isEmpty());
        driver.Uninstall();
    }

    void cancelMakesALateAnswerHarmless()
    {
        LoopbackHttpServer server;
        server.SetMode(LoopbackHttpServer::Mode::Hold);
        server.SetReply(200, "late");
        Run run;
        run.job.Start(QUrl(server.Site() + "/links"), 10000);
        QTRY_COMPARE(server.HeldCount(), 1);
        run.job.Cancel();
        // A second Cancel on an ended job adds no signal. The check below runs without the event
        // loop, so Cancel reports at once.
        run.job.Cancel();
        QCOMPARE(run.finished, QList<HttpGet::Result>{HttpGet::Result::Cancelled});
        QVERIFY(!run.job.IsRunning());
        server.AnswerHeld();
        QTest::qWait(100);
        QCOMPARE(run.finished.size(), 1);
        QVERIFY(run.job.Answer().isEmpty());
    }

    // HTTP comes from the network module: without it the job fails, saying
    // so, and nothing is asked.
    void withoutTheNetworkModule()
    {
        QTemporaryDir scratch;
        const QString missing = scratch.filePath(QStringLiteral("no-such-module.so"));
        HttpGet::Module().SetPathOverride(missing);
        // The loader is shared by the jobs of this process, and a failed check returns early; the
        // guard clears the override on that path too.
        const auto restore = qScopeGuard([] { HttpGet::Module().SetPathOverride(QString()); });
        LoopbackHttpServer server;
        server.SetReply(200, "answer");
        Run run;
        run.job.Start(QUrl(server.Site() + "/links"), 10000);
        // Start doesn't report the missing module itself: the job still counts as running, and the
        // failure follows from the event loop.
        QVERIFY(run.job.IsRunning());
        QTRY_COMPARE(run.finished.size(), 1);
        QCOMPARE(run.finished[0], HttpGet::Result::Failed);
        QVERIFY2(run.job.Reason().startsWith("no network module") && run.job.Reason().contains(missing),
                 qPrintable(run.job.Reason()));
        QVERIFY(run.job.Answer().isEmpty());
        QTest::qWait(50);
        QVERIFY(server.Targets().isEmpty());
    }

    void nothingListening()
    {
        // Listening without a port number lets the system pick a free one; once the probe is
        // closed, nobody answers there and the connection is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        Run run;
        run.job.Start(QUrl(QStringLiteral("http://127.0.0.1:%1/links").arg(port)), 10000);
        QTRY_COMPARE(run.finished.size(), 1);
        QCOMPARE(run.finished[0], HttpGet::Result::Failed);
    }
};

PELLORIN_TEST_MAIN(TestHttpGet)
#include "tst_httpget.moc"

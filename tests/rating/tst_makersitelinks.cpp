/*
 * Points the app at a loopback server, fixes the clock, and catches what would go to the browser
 * in a list. The caught address is then really fetched, so the test checks the request line the
 * server receives and not just the string the app built. The environment variable, clock source
 * and hook are process-wide, so they are set before the page is opened and cleared after each data
 * row.
 */
#include "ui/OutsideLinks.h"
#include "support/TestMain.h"
#include "support/LoopbackHttpServer.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/HttpGet.h"
#include "app/QuizApp.h"

// The outside links, end to end: each page the app hands the browser is
// fetched from a loopback stand-in for the maker's site, which must see the
// page's path and its query variables in order.
class TestMakerSiteLinks : public QObject
{
    Q_OBJECT
    static constexpr qint64 NOW_MS = 1798189200123;

private slots:
    // Qt Test runs this after each data row, also after a failed one. The hook holds a reference
    // to the row's local list, so it must not stay in place for later rows.
    void cleanup()
    {
        Browser::SetTestHook({});
        Clock::SetWallSource({});
        qunsetenv("PELLORIN_MAKER_SITE");
    }

    void pageReachesTheSite_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QByteArray>("target");
        // The order of the variables is part of the expectation: the first row has noCache last,
        // the other two have it first and add store=2.
        const QByteArray now = QByteArray::number(NOW_MS);
        QTest::newRow("more apps") << 0 << "/iPhoneLinks/moreApps.php?topic=Kids&refApp=Pellorin&noCache=" + now;
        QTest::newRow("feedback") << 1 << "/iPhoneLinks/appFeedback.php?noCache=" + now + "&topic=Kids&refApp=Pellorin&store=2";
        QTest::newRow("newsletter") << 2
                                    << "/iPhoneLinks/free_newsletter.php?noCache=" + now +
                                           "&topic=Kids&refApp=Pellorin&store=2";
    }
    void pageReachesTheSite()
    {
        QFETCH(int, page);
        QFETCH(QByteArray, target);
        LoopbackHttpServer server;
        server.SetReply(200, "<html>page</html>");
        qputenv("PELLORIN_MAKER_SITE", server.Site().toUtf8());
        Clock::SetWallSource([] { return QDateTime::fromMSecsSinceEpoch(NOW_MS, Qt::UTC); });
        QList<QUrl> opened;
        Browser::SetTestHook([&opened](const QUrl& url) { opened << url; });
        switch (page) {
        case 0: OutsideLinks::OpenMoreAppsPage(); break;
        case 1: OutsideLinks::OnFeedbackButtonClicked(); break;
        default: OutsideLinks::OpenNewsletterPage(); break;
        }
        // Guards the indexing below, and shows that one call opens one page.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].scheme(), QString("http"));

        HttpGet fetch;
        // The spy is attached before Start, so the signal cannot be missed.
        QSignalSpy finished(&fetch, &HttpGet::Finished);
        fetch.Start(opened[0], 10000);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(fetch.GetResult(), HttpGet::Result::Done);
        QCOMPARE(fetch.Answer(), QByteArray("<html>page</html>"));
        QCOMPARE(server.Targets(), QList<QByteArray>{target});
    }
};

PELLORIN_TEST_MAIN(TestMakerSiteLinks)
#include "tst_makersitelinks.moc"

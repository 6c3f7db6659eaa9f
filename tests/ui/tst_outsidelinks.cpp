/*
 * Checks the exact addresses handed to the browser, without opening one. A hook collects each
 * address in m_opened, and a fixed wall clock makes the noCache value predictable. Qt Test runs
 * init and cleanup around every test function and every data row, so no row sees addresses, clock
 * or site setting from the one before.
 */
#include "ui/OutsideLinks.h"
#include "support/TestMain.h"
#include "platform/Browser.h"
#include "platform/Clock.h"
#include "app/QuizApp.h"

// The three pages of the maker's site open in the browser with their query
// variables in a fixed order, the wall time as noCache.
class TestOutsideLinks : public QObject
{
    Q_OBJECT
    QList<QUrl> m_opened;
    // The last three digits are not zero, so a noCache value cut to whole seconds would fail the
    // comparisons.
    static constexpr qint64 NOW_MS = 1798189200123;

private slots:
    void init()
    {
        m_opened.clear();
        Browser::SetTestHook([this](const QUrl& url) { m_opened << url; });
        Clock::SetWallSource([] { return QDateTime::fromMSecsSinceEpoch(NOW_MS, Qt::UTC); });
    }
    void cleanup()
    {
        // The hook captures this, so it is taken out before the test object can go away.
        Browser::SetTestHook({});
        Clock::SetWallSource({});
        // Needed even though just one row sets the variable: left in place, it would redirect the
        // tests that run after it.
        qunsetenv("PELLORIN_MAKER_SITE");
    }

    void pagesOpenWithTheirVariablesInOrder_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("expected");
        const QString now = QString::number(NOW_MS);
        const QString built = "https://www.pellorin.example";
        const QString loopback = "http://127.0.0.1:8765";
        // This page takes noCache last and has no store variable; the other two take noCache first
        // and end with store.
        QTest::newRow("more apps") << 0 << "" << built + "/iPhoneLinks/moreApps.php?topic=Kids&refApp=Pellorin&noCache=" + now;
        QTest::newRow("feedback") << 1 << ""
                                  << built + "/iPhoneLinks/appFeedback.php?noCache=" + now + "&topic=Kids&refApp=Pellorin&store=2";
        QTest::newRow("newsletter") << 2 << ""
                                    << built + "/iPhoneLinks/free_newsletter.php?noCache=" + now +
                                           "&topic=Kids&refApp=Pellorin&store=2";
        // The site is given with a trailing slash, yet the expected address has one slash before
        // the path.
        QTest::newRow("feedback on another site") << 1 << loopback + "/"
                                                  << loopback + "/iPhoneLinks/appFeedback.php?noCache=" + now +
                                                         "&topic=Kids&refApp=Pellorin&store=2";
    }
    void pagesOpenWithTheirVariablesInOrder()
    {
        QFETCH(int, page);
        QFETCH(QString, site);
        QFETCH(QString, expected);
        // A row without a site leaves the variable unset, so the built-in address is what gets
        // tested.
        if (!site.isEmpty())
            qputenv("PELLORIN_MAKER_SITE", site.toUtf8());
        switch (page) {
        case 0: OutsideLinks::OpenMoreAppsPage(); break;
        case 1: OutsideLinks::OnFeedbackButtonClicked(); break;
        default: OutsideLinks::OpenNewsletterPage(); break;
        }
        QCOMPARE(m_opened.size(), 1);
        // The whole encoded text is compared, as a check of single query items would miss a change
        // in their order.
        QCOMPARE(m_opened[0].toString(QUrl::FullyEncoded), expected);
    }

    // The time is read anew at each opening: two calls with the clock moved on by 5000 ms between
    // them must differ by just that.
    void noCacheFollowsTheClock()
    {
        OutsideLinks::OpenMoreAppsPage();
        Clock::SetWallSource([] { return QDateTime::fromMSecsSinceEpoch(NOW_MS + 5000, Qt::UTC); });
        OutsideLinks::OpenMoreAppsPage();
        QCOMPARE(m_opened.size(), 2);
        QCOMPARE(QUrlQuery(m_opened[0]).queryItemValue("noCache"), QString::number(NOW_MS));
        QCOMPARE(QUrlQuery(m_opened[1]).queryItemValue("noCache"), QString::number(NOW_MS + 5000));
    }
};

PELLORIN_TEST_MAIN(TestOutsideLinks)
#include "tst_outsidelinks.moc"

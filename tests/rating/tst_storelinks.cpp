/*
 * Checks the two pure steps around the request without an app or a network: building the address
 * of the links list, and turning the answer into a page or a reason for refusing it. The refusals
 * matter because the answer comes from outside and its result is handed to the browser.
 */
#include "support/TestMain.h"
#include "rating/StoreLinks.h"

// Which answers of the links list give a store page the browser may open.
class TestStoreLinks : public QObject
{
    Q_OBJECT

private slots:
    // The environment variable replaces scheme, host and port, and is read at each call: the same
    // function gives the default site once it is unset. Path and query stay the same in both.
    void linksListAddress()
    {
        qputenv("PELLORIN_MAKER_SITE", "http://127.0.0.1:9");
        QCOMPARE(StoreLinks::LinksListUrl(1798189200123).toString(QUrl::FullyEncoded),
                 QString("http://127.0.0.1:9/iPhoneLinks/Pellorin_Links.php?noCache=1798189200123&u=0"));
        qunsetenv("PELLORIN_MAKER_SITE");
        QCOMPARE(StoreLinks::LinksListUrl(5).toString(),
                 QString("https://www.pellorin.example/iPhoneLinks/Pellorin_Links.php?noCache=5&u=0"));
    }

    void storePage_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("page");  // "" when none may be opened
        QTest::newRow("plain") << QByteArray("google=play.example/store/apps/details?id%3Dcom.x")
                               << "http://play.example/store/apps/details?id=com.x";
        // The google value stands between two others, so it must end at the real & while each
        // [and] inside it turns into one.
        QTest::newRow("every [and] becomes &")
            << QByteArray("apple=a.example&google=play.example/d?id%3Dx[and]hl%3Den[and]g%3D1&amazon=b.example")
            << "http://play.example/d?id=x&hl=en&g=1";
        QTest::newRow("own https kept") << QByteArray("google=https%3A%2F%2Fplay.example%2Fd") << "https://play.example/d";
        QTest::newRow("host with port") << QByteArray("google=play.example:8080/d") << "http://play.example:8080/d";
        // The leading & makes an empty first pair, which is skipped, and the line end must not
        // become part of the address.
        QTest::newRow("leading & and line end") << QByteArray("&google=play.example/d\r\n") << "http://play.example/d";
        QTest::newRow("only other stores") << QByteArray("apple=a.example/1&amazon=b.example/2") << "";
        QTest::newRow("empty") << QByteArray("google=") << "";
        QTest::newRow("path") << QByteArray("google=/etc/passwd") << "";
        QTest::newRow("file") << QByteArray("google=file:///etc/passwd") << "";
        QTest::newRow("script") << QByteArray("google=javascript:alert(1)") << "";
        QTest::newRow("store scheme") << QByteArray("google=market://details?id%3Dx") << "";
        // An http address is still refused when it carries a user name and password before the
        // host.
        QTest::newRow("user info") << QByteArray("google=http%3A%2F%2Fuser%3Apw%40evil.example%2F") << "";
        QTest::newRow("spaces") << QByteArray("google=not a web address") << "";
        // The length is given outright: 7 characters for google= and 4 raw bytes make 11.
        QTest::newRow("binary") << QByteArray("google=\x01\x02\xff\xfe", 11) << "";
    }
    void storePage()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, page);
        // An empty page column means refusal, and a refusal must carry a reason.
        const StoreLinks::StorePage found = StoreLinks::FindStorePage(answer);
        QCOMPARE(found.Found(), !page.isEmpty());
        if (found.Found())
            QCOMPARE(found.url.toString(), page);
        else
            QVERIFY(!found.reason.isEmpty());
    }
};

PELLORIN_TEST_MAIN(TestStoreLinks)
#include "tst_storelinks.moc"

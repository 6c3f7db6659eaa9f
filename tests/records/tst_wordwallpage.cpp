// The word wall's first page drawn ahead on a worker and its words read over
// a connection of their own: the picture shows what the page draws in place
// (at a whole or a fractional pixel, at two scales, and drawn in place when
// it was made for another place), and the words and days read ahead are the
// ones the app's connection reads; what was read before an answer gives way
// to a fresh read.
#include "support/TestMain.h"
#include "RecordsFixture.h"
#include "data/AnswerLog.h"
#include "data/PracticeQueries.h"
#include "data/WordStateStore.h"
#include "platform/Clock.h"
#include "records/WordWallPage.h"
#include "records/WordWallReading.h"
#include "records/WordWallScreen.h"
#include <QImage>
#include <QPainter>
#include <QPromise>

namespace {
const QString LEVEL = QStringLiteral("custom1");
using Tile = PracticeQueries::WordTile;
using State = WordStateRule::State;

QList<Tile> SomeTiles()
{
    QList<Tile> tiles;
    const QList<std::tuple<QString, State, int>> rows = {
        {QStringLiteral("a"), State::New, -1},           {QStringLiteral("yellow"), State::Learning, 900},
        {QStringLiteral("please"), State::Known, 1400},  {QStringLiteral("extraordinarily"), State::Due, 650},
        {QStringLiteral("I"), State::Known, -1},         {QStringLiteral("brown"), State::Due, 12300},
    };
    for (const auto& [text, state, ms] : rows) {
        Tile tile;
        tile.text = text;
        tile.state = state;
        tile.medianMs = ms;
        tiles << tile;
    }
    return tiles;
}

// The page painted as the view paints it: its top left at `origin` device
// pixels, `scale` device pixels to a unit.
QImage Painted(WordWallPage& page, QPointF origin, qreal scale)
{
    QImage image((page.boundingRect().size() * scale).toSize() + QSize(8, 8) + QSize(int(origin.x()), int(origin.y())),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x4A, 0x85, 0xFF));
    QPainter painter(&image);
    painter.translate(origin);
    painter.scale(scale, scale);
    page.paint(&painter, nullptr, nullptr);
    return image;
}

QFuture<WordWallPage::Drawn> Ready(WordWallPage::Drawn drawn)
{
    QPromise<WordWallPage::Drawn> promise;
    promise.start();
    promise.addResult(std::move(drawn));
    promise.finish();
    return promise.future();
}
}  // namespace

class TestWordWallPage : public QObject
{
    Q_OBJECT
    RecordsFixture f;

    int AddWord(const QString& text) const
    {
        return f.AddRecordedWord(text, LEVEL);
    }
    void Answer(int word, bool right) const
    {
        const QDateTime now = Clock::WallNow();
        QVERIFY(f.app->Data().Answers().Log(1, {word, now.toMSecsSinceEpoch(), now, right, true, 800}));
    }
    static QStringList Shown(const QList<Tile>& tiles)
    {
        QStringList rows;
        for (const Tile& t : tiles)
            rows << QStringLiteral("%1 %2 %3 %4").arg(t.wordId).arg(t.text).arg(int(t.state)).arg(t.medianMs);
        return rows;
    }

private slots:
    void init()
    {
        f.SetUp();
        f.Exec("DELETE FROM AnswerLog");
        QVERIFY(WordStateStore(f.app->GetDB()).Rebuild(1));
    }
    void cleanup() { f.TearDown(); }

    void pictureShowsWhatThePageDraws_data()
    {
        QTest::addColumn<QPointF>("origin");     // where the page is painted, device pixels
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("drawnFor");   // where the picture was drawn for
        QTest::newRow("whole pixel") << QPointF(40, 300) << 1.0 << QPointF(40, 300);
        QTest::newRow("between pixels") << QPointF(43.2, 336.6) << 1.0 << QPointF(43.2, 336.6);
        QTest::newRow("twice the pixels") << QPointF(86.4, 20.5) << 2.0 << QPointF(86.4, 20.5);
        QTest::newRow("drawn for another place") << QPointF(43.2, 336.6) << 1.0 << QPointF(43.7, 336.6);
    }
    void pictureShowsWhatThePageDraws()
    {
        QFETCH(QPointF, origin);
        QFETCH(qreal, scale);
        QFETCH(QPointF, drawnFor);
        WordWallPage inPlace(QSizeF(300, 140), 3, 2);
        inPlace.SetTiles(SomeTiles());
        const QImage expected = Painted(inPlace, origin, scale);

        WordWallPage ahead(QSizeF(300, 140), 3, 2);
        const WordWallPage::Drawn drawn = WordWallPage::Picture(SomeTiles(), ahead.GetGrid(), scale, drawnFor);
        QVERIFY(!drawn.image.isNull());
        ahead.SetTiles(SomeTiles(), Ready(drawn));
        const QImage shown = Painted(ahead, origin, scale);
        QCOMPARE(shown.size(), expected.size());
        // The page's pixels as drawn in place (the antialiased edges within a step).
        int off = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2
                    || std::abs(qBlue(a) - qBlue(b)) > 2)
                    ++off;
            }
        QCOMPARE(off, 0);
        // And not a blank: the tiles are there.
        WordWallPage blank(QSizeF(300, 140), 3, 2);
        QVERIFY(shown != Painted(blank, origin, scale));
    }

    // The words and days read on workers are the app connection's; taken
    // once; dropped reads give nothing.
    void readAheadIsTheAppsRead()
    {
        QList<int> words;
        for (const QString& w : {QStringLiteral("cat"), QStringLiteral("dog"), QStringLiteral("sun")})
            words << AddWord(w);
        Answer(words[0], true);
        Answer(words[1], false);
        const int today = AnswerLog::LocalDay(Clock::WallNow());
        const PracticeQueries practice = f.app->Data().Practice();
        WordWallReading reading(f.app->Data(), 1, LEVEL, today);
        reading.StartDays();
        const std::optional<QList<Tile>> tiles = reading.TakeTiles();
        QVERIFY(tiles.has_value());
        QCOMPARE(Shown(*tiles), Shown(practice.LevelWords(1, LEVEL, today)));
        QCOMPARE(tiles->size(), 3);
        const std::optional<QList<PracticeQueries::ProgressDay>> days = reading.TakeDays();
        QVERIFY(days.has_value());
        const QList<PracticeQueries::ProgressDay> expected = practice.ProgressDays(1, LEVEL, today);
        QCOMPARE(days->size(), expected.size());
        QCOMPARE(days->last().games, expected.last().games);
        QCOMPARE(days->last().known, expected.last().known);
        QVERIFY(!reading.TakeTiles().has_value());
        QVERIFY(!reading.TakeDays().has_value());

        WordWallReading dropped(f.app->Data(), 1, LEVEL, today);
        dropped.Drop();
        dropped.StartDays();
        QVERIFY(!dropped.TakeTiles().has_value());
        QVERIFY(!dropped.TakeDays().has_value());
    }

    // The wall opened shows the words as read; an answer after it shows at
    // once on the tiles and the counts (a fresh read, not the one ahead).
    void wallFollowsAnAnswerAfterItsReadAhead()
    {
        QList<int> words;
        for (const QString& w : {QStringLiteral("cat"), QStringLiteral("dog")})
            words << AddWord(w);
        f.app->DataStore().SetLevelKey(LEVEL);
        f.app->Navigation().OnOpeningScreen_ShowWordWall();
        auto* wall = qobject_cast<WordWallScreen*>(f.app->CurrentScreen());
        QVERIFY(wall);
        QCOMPARE(wall->Model().GetCounts().fresh, 2);
        QCOMPARE(wall->Page()->Tiles().size(), 2);
        Answer(words[1], false);
        QCOMPARE(wall->Model().GetCounts().fresh, 1);
        QCOMPARE(wall->Model().GetCounts().learning, 1);
        QCOMPARE(wall->Page()->Tiles()[1].state, State::Learning);
        QVERIFY(QTest::qWaitFor([wall] { return wall->Chart() != nullptr; }, 5000));
        const int today = AnswerLog::LocalDay(Clock::WallNow());
        QCOMPARE(wall->Chart()->Days().last().games,
                 f.app->Data().Practice().ProgressDays(1, LEVEL, today).last().games);
    }
};

PELLORIN_TEST_MAIN(TestWordWallPage)
#include "tst_wordwallpage.moc"

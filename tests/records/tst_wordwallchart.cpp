// The word wall's progress chart on the real app: the chart module's chart
// shows the child's days (games as bars, known words as a line, scales to
// fit), and the word wall still shows a chart, the own-node one, when the
// module is missing or is not a chart module.
#include "support/TestMain.h"
#include "RecordsFixture.h"
#include "data/AnswerLog.h"
#include "data/PracticeQueries.h"
#include "data/WordStateStore.h"
#include "platform/Clock.h"
#include "records/ProgressChart.h"
#include "records/ProgressCharts.h"
#include "records/WordWallPage.h"
#include "platform/TextNode.h"
#include "records/WordWallScreen.h"
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

namespace {
const QString LEVEL = QStringLiteral("custom1");
}

class TestWordWallChart : public QObject
{
    Q_OBJECT
    RecordsFixture f;
    QTemporaryDir m_scratch;

    // Games of the level's words, all answered right: `games` games of
    void Play(const QList<int>& words, int daysAgo, int games) const
    {
        const AnswerLog log = f.app->Data().Answers();
        // In the day's first minutes, so that every game falls on its day
        // whatever the hour now (a minute after midnight counts as today).
        const QDateTime day(Clock::WallNow().date().addDays(-daysAgo), QTime(0, 1));
        for (int g = 0; g < games; ++g) {
            const QDateTime start = day.addSecs(60 * g);
            for (int i = 0; i < words.size(); ++i)
                QVERIFY(log.Log(1, {words[i], start.toMSecsSinceEpoch(), start.addSecs(5 * i), true, true, 800}));
        }
    }
    // A custom word of the level with its recording's row, as the editor stores it.
    int AddWord(const QString& text) const
    {
        return f.AddRecordedWord(text, LEVEL);
    }
    WordWallScreen* Open() const
    {
        f.app->DataStore().SetLevelKey(LEVEL);
        f.app->Navigation().OnOpeningScreen_ShowWordWall();
        auto* wall = qobject_cast<WordWallScreen*>(f.app->CurrentScreen());
        // The chart is made right after the wall's first frame; a wall whose
        // chart never comes is no wall to test.
        if (wall && !QTest::qWaitFor([wall] { return wall->Chart() != nullptr; }, 5000))
            return nullptr;
        return wall;
    }
    static bool SameDays(const QList<PracticeQueries::ProgressDay>& a, const QList<PracticeQueries::ProgressDay>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.day == y.day && x.known == y.known && x.games == y.games;
        });
    }
    QList<PracticeQueries::ProgressDay> Expected() const
    {
        return f.app->Data().Practice().ProgressDays(1, LEVEL, AnswerLog::LocalDay(Clock::WallNow()));
    }

private slots:
    void init()
    {
        f.SetUp();
        // The log cleared in bulk: the child's derived word states follow it.
        f.Exec("DELETE FROM AnswerLog");
        QVERIFY(WordStateStore(f.app->GetDB()).Rebuild(1));
    }
    void cleanup()
    {
        f.TearDown();
        ProgressCharts::SetModulePathOverride(QString());
    }

    void chartOfTheChildsDays_data()
    {
        QTest::addColumn<QString>("module");  // "" the built module; else a file under the scratch folder
        QTest::addColumn<bool>("charting");   // the module's chart shows, else the own-node one
        QTest::newRow("the chart module") << QString() << true;
        QTest::newRow("module missing") << QStringLiteral("no-such-module.so") << false;
        QTest::newRow("not a module") << QStringLiteral("not-a-module.so") << false;
    }
    void chartOfTheChildsDays()
    {
        QFETCH(QString, module);
        QFETCH(bool, charting);
        if (!module.isEmpty()) {
            const QString path = m_scratch.filePath(module);
            if (module.startsWith(QStringLiteral("not"))) {
                QFile junk(path);
                QVERIFY(junk.open(QIODevice::WriteOnly));
                junk.write("not a shared object\n");
            }
            ProgressCharts::SetModulePathOverride(path);
        }
        QList<int> words;
        for (const QString& w : {QStringLiteral("cat"), QStringLiteral("dog"), QStringLiteral("sun")})
            words << AddWord(w);
        Play(words, 6, 1);
        Play(words, 2, 3);
        Play(words, 0, 2);
        const QList<PracticeQueries::ProgressDay> expected = Expected();
        int games = 0, known = 0;
        for (const auto& d : expected) {
            games += d.games;
            known = std::max(known, d.known);
        }
        // The history reached the chart's query at all: six games, the words known today.
        QCOMPARE(games, 6);
        QCOMPARE(expected.last().known, 3);

        WordWallScreen* wall = Open();
        QVERIFY(wall && wall->Chart());
        ProgressChartView* view = wall->Chart();
        QCOMPARE(view->Item()->parentItem(), wall);
        QVERIFY(view->Item()->isVisible());
        // Under the tiles and the pager, within the screen, at its size.
        const QRectF placed = view->Item()->sceneBoundingRect();
        QVERIFY(placed.top() > wall->NextButton()->sceneBoundingRect().bottom());
        QVERIFY(QRectF(QPointF(), f.app->GetLayout().size()).contains(placed));
        QVERIFY(placed.width() > f.app->GetLayout().size().width() * 0.9);
        QCOMPARE(view->Days().size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(view->Days()[i].day, expected[i].day);
            QCOMPARE(view->Days()[i].games, expected[i].games);
            QCOMPARE(view->Days()[i].known, expected[i].known);
        }
        QVERIFY2(ProgressCharts::LoadError().isEmpty() == charting, qPrintable(ProgressCharts::LoadError()));
        auto* chart = qobject_cast<QChart*>(view->Item()->toGraphicsObject());
        QCOMPARE(chart != nullptr, charting);
        QCOMPARE(dynamic_cast<ProgressChart*>(view) != nullptr, !charting);
        if (!chart)
            return;
        // What the chart draws: a bar a day of the games, a point a day of the known words.
        QBarSeries* bars = nullptr;
        QLineSeries* line = nullptr;
        for (QAbstractSeries* series : chart->series()) {
            bars = bars ? bars : qobject_cast<QBarSeries*>(series);
            line = line ? line : qobject_cast<QLineSeries*>(series);
        }
        QVERIFY(bars && line && bars->count() == 1);
        QBarSet* set = bars->barSets().first();
        QCOMPARE(set->count(), expected.size());
        QCOMPARE(line->count(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(set->at(i), qreal(expected[i].games));
            QCOMPARE(line->at(i), QPointF(i, expected[i].known));
        }
        // Each series on its own scale, topped to fit its largest day.
        auto* gamesScale = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical, bars).value(0));
        auto* knownScale = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical, line).value(0));
        QVERIFY(gamesScale && knownScale && gamesScale != knownScale);
        QCOMPARE(gamesScale->max(), qreal(ProgressChartView::ScaleTop(3)));
        QCOMPARE(knownScale->max(), qreal(ProgressChartView::ScaleTop(known)));
    }

    // The first frame shows the tiles and the counts over the chart's card;
    // the chart comes after it, in that place, at that size, with the days.
    void chartAfterTheFirstFrame_data()
    {
        QTest::addColumn<bool>("module");
        QTest::newRow("the chart module") << true;
        QTest::newRow("module missing") << false;
    }
    void chartAfterTheFirstFrame()
    {
        QFETCH(bool, module);
        if (!module)
            ProgressCharts::SetModulePathOverride(m_scratch.filePath(QStringLiteral("no-such-module.so")));
        QList<int> words;
        for (const QString& w : {QStringLiteral("cat"), QStringLiteral("dog")})
            words << AddWord(w);
        Play(words, 1, 2);
        f.app->DataStore().SetLevelKey(LEVEL);
        f.app->Navigation().OnOpeningScreen_ShowWordWall();
        auto* wall = qobject_cast<WordWallScreen*>(f.app->CurrentScreen());
        QVERIFY(wall);
        QCOMPARE(wall->Model().Tiles().size(), 2);
        QCOMPARE(wall->Page()->Tiles().size(), 2);
        QVERIFY(wall->Page()->isVisible() && wall->CountsLine()->GetText().contains(QStringLiteral("Learning")));
        QVERIFY(!wall->Chart());
        const QRectF place = wall->mapRectToScene(wall->ChartPlace());
        QVERIFY(place.top() > wall->NextButton()->sceneBoundingRect().bottom());
        QVERIFY(QTest::qWaitFor([wall] { return wall->Chart() != nullptr; }, 5000));
        QCOMPARE(wall->Chart()->Item()->sceneBoundingRect(), place);
        QVERIFY(SameDays(wall->Chart()->Days(), Expected()));
        QVERIFY(ProgressCharts::LoadError().isEmpty() == module);
        // An answer logged later reaches the chart made after the frame.
        const AnswerLog log = f.app->Data().Answers();
        const QDateTime now = Clock::WallNow();
        QVERIFY(log.Log(1, {words[0], now.toMSecsSinceEpoch(), now, true, true, 700}));
        QVERIFY(SameDays(wall->Chart()->Days(), Expected()));
    }
};

PELLORIN_TEST_MAIN(TestWordWallChart)
#include "tst_wordwallchart.moc"

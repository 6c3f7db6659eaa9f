// Screenshot scenarios of the word wall: PK and All Levels after some weeks
// of play, an empty history, a long history, and a later page.
#include "data/AnswerLog.h"
#include "data/LevelData.h"
#include "platform/Clock.h"
#include "records/WordWallModel.h"
#include "records/WordWallScreen.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>

namespace {
void WaitForData(QuizApp& app)
{
    QElapsedTimer t;
    t.start();
    while (!app.XMLdata() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// `days` days of play ending today: each day a few games of ten of the
// level's first `words` words, a child who reads the early words quickly and
// misses the later ones more often. Written in one transaction.
void PlayDays(QuizApp& app, const QString& topicCondition, int days, int words, int gamesPerDay)
{
    QList<int> ids;
    QSqlQuery query(app.GetDB());
    if (query.exec(QStringLiteral("SELECT pk_ID FROM Questions WHERE type <> 'decoy' AND ") + topicCondition
                   + QStringLiteral(" ORDER BY pk_ID")))
        while (query.next() && ids.size() < words)
            ids.append(query.value(0).toInt());
    if (ids.isEmpty())
        return;
    QRandomGenerator random(42);
    const AnswerLog log = app.Data().Answers();
    const QDateTime now = Clock::WallNow();
    app.GetDB().transaction();
    for (int d = days - 1; d >= 0; --d) {
        const int games = d % 6 == 5 ? 0 : 1 + int(random.bounded(gamesPerDay));
        for (int g = 0; g < games; ++g) {
            const QDateTime start = now.addDays(-d).addSecs(-3600 * (g + 1));
            for (int q = 0; q < 10; ++q) {
                const int i = int(random.bounded(ids.size()));
                const double skill = 1.0 - double(i) / ids.size();  // early words are easier
                const bool right = random.generateDouble() < 0.45 + 0.5 * skill;
                const int ms = int(600 + (1.0 - skill) * 3200 * random.generateDouble());
                const QDateTime at = start.addSecs(q * 9);
                log.Log(1, {ids[i], start.toMSecsSinceEpoch(), at, right, true, ms});
                if (!right)
                    log.Log(1, {ids[i], start.toMSecsSinceEpoch(), at.addSecs(3), true, false, 900});
            }
        }
    }
    app.GetDB().commit();
}

WordWallScreen* ShowWall(QuizApp& app, const QString& levelKey)
{
    app.DataStore().SetLevelKey(levelKey);
    app.Navigation().OnOpeningScreen_ShowWordWall();
    return qobject_cast<WordWallScreen*>(app.CurrentScreen());
}

const QString PK_WORDS = QStringLiteral("topic = '1'");
const QString BUILT_IN_WORDS = QStringLiteral("topic NOT LIKE 'custom%'");
}  // namespace

PELLORIN_SHOT("wordwall_pk")
{
    WaitForData(app);
    PlayDays(app, PK_WORDS, 21, 40, 3);
    ShowWall(app, QStringLiteral("1"));
}
PELLORIN_SHOT("wordwall_all_levels")
{
    WaitForData(app);
    PlayDays(app, BUILT_IN_WORDS, 21, 60, 3);
    ShowWall(app, LevelData::ALL_LEVELS_KEY);
}
PELLORIN_SHOT("wordwall_empty_history")
{
    WaitForData(app);
    ShowWall(app, LevelData::ALL_LEVELS_KEY);
}
PELLORIN_SHOT("wordwall_long_history")
{
    WaitForData(app);
    PlayDays(app, BUILT_IN_WORDS, 400, 220, 5);
    ShowWall(app, LevelData::ALL_LEVELS_KEY);
}
PELLORIN_SHOT("wordwall_all_levels_last_page")
{
    WaitForData(app);
    PlayDays(app, BUILT_IN_WORDS, 40, 220, 4);
    if (WordWallScreen* wall = ShowWall(app, LevelData::ALL_LEVELS_KEY))
        wall->ShowPage(wall->Model().PageCount() - 1);
}

// The home screen's band once the child has played: the word wall takes the
// empty top row, above the results and the problem words.
PELLORIN_SHOT("home_band_with_word_wall")
{
    WaitForData(app);
    PlayDays(app, PK_WORDS, 5, 40, 2);
    app.Data().Quiz().SaveQuizResult(1, Clock::WallNow(), 6, 2, QStringLiteral("PK"));
    app.Data().Quiz().SetWordCounts(1, QStringLiteral("the"), 1, 2);
    app.Navigation().ShowOpeningScreen();
}

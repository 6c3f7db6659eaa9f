// Each child's word states derived from the answer log (WordStateStore):
// the rule folded over the history after logging, after a rebuild from the
// log (also of a log written in bulk without standings), after a reset, and
// after the upgrade of a version 3 file.
#include "support/TestMain.h"
#include "support/AnswerHistories.h"
#include "support/SqlRows.h"
#include "support/WordRows.h"
#include "data/AnswerLog.h"
#include "data/PracticeQueries.h"
#include "data/QuizQueries.h"
#include "data/WordDatabase.h"
#include "data/WordStateStore.h"
#include <QSqlQuery>
#include <QTemporaryDir>

using SqlRows::Rows;

namespace {
constexpr int CHILD = 1;
constexpr int OTHER = 2;
const QString LEVEL = QStringLiteral("1");

QDateTime AtDay(int day) { return QDateTime(QDate(1970, 1, 1).addDays(day), QTime(12, 0)); }

int AddWord(const QSqlDatabase& db, const QString& text)
{
    const int id = Fixtures::InsertWord(db, text, LEVEL, "n/a");
    QSqlQuery query(db);
    query.prepare("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) VALUES (:t, 'mp3', :f, :id)");
    query.bindValue(":t", LEVEL);
    query.bindValue(":f", text);
    query.bindValue(":id", id);
    if (!query.exec())
        qFatal("sound row");
    return id;
}

void LogAll(const AnswerLog& log, int profileId, int wordId, const QList<AnswerFact>& history, qint64 firstGame)
{
    for (int i = 0; i < history.size(); ++i) {
        const AnswerFact& a = history[i];
        if (!log.Log(profileId, {wordId, firstGame + i / 2, AtDay(a.day), a.right, a.firstTap, a.responseMs}))
            qFatal("logging");
    }
}

// The known words of the level at the end of `day` as the rule tells them,
// from each word's history (a change counts on its standing's last day).
int KnownAt(const QList<QList<AnswerFact>>& histories, int day)
{
    int known = 0;
    for (const QList<AnswerFact>& history : histories) {
        WordStanding s;
        for (const AnswerFact& a : history) {
            const WordStanding next = WordStateRule::Step(s, a);
            if (next.lastDay > day)
                break;
            s = next;
        }
        known += s.known ? 1 : 0;
    }
    return known;
}
}  // namespace

class TestWordStateStore : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_files = 0;
    std::unique_ptr<WordDatabase> m_wdb;

    QSqlDatabase Db() const { return m_wdb->GetDB(); }

private slots:
    void init()
    {
        m_wdb.reset();
        m_wdb = std::make_unique<WordDatabase>();
        QVERIFY(m_wdb->Open(m_dir.filePath(QStringLiteral("s%1.db").arg(++m_files))));
        QVERIFY(m_wdb->SetUp());
    }

    // Two words' histories (Fixtures::History), logged for the child and,
    // shifted, for another child; the derived rows against the rule.
    void statesFollowTheRule_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("today");
        QTest::newRow("learning and new") << "1q" << "" << 3;
        QTest::newRow("known and learning") << "1q 2q 3q" << "1q 2m 2q 3q" << 3;
        QTest::newRow("due, and back to learning") << "1q 2q 3q" << "1q 2q 3q 5m" << 6;
        QTest::newRow("reviews") << "1q 2q 3q 4q 7q 14q 28q" << "1q 2q 3q 10q" << 40;
        QTest::newRow("slow ones and later taps") << "1s 2s 3s 4m 4r" << "1Q 2Q 3S" << 5;
        QTest::newRow("clock set back") << "5q 6q 4q 7q" << "1q 2q 3q 2m 2q" << 8;
        QTest::newRow("known again") << "1q 2q 3q 5m 6q 7q 8q" << "1q 2q 3q 4q 5q 6q" << 9;
    }
    void statesFollowTheRule()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, today);
        const int a = AddWord(Db(), "a"), b = AddWord(Db(), "b");
        const QList<AnswerFact> ha = Fixtures::History(first), hb = Fixtures::History(second);
        const AnswerLog log(Db());
        LogAll(log, CHILD, a, ha, 1);
        LogAll(log, CHILD, b, hb, 100);
        LogAll(log, OTHER, b, ha, 200);

        const WordStateStore store(Db());
        QCOMPARE(store.StandingOf(CHILD, a), WordStateRule::Fold(ha));
        QCOMPARE(store.StandingOf(CHILD, b), WordStateRule::Fold(hb));
        QCOMPARE(store.StandingOf(OTHER, b), WordStateRule::Fold(ha));
        QCOMPARE(store.StandingOf(OTHER, a), WordStanding());
        const PracticeQueries practice(Db());
        const QList<PracticeQueries::WordTile> tiles = practice.LevelWords(CHILD, LEVEL, today);
        QCOMPARE(tiles.size(), 2);
        QCOMPARE(tiles[0].state, WordStateRule::StateOf(ha, today));
        QCOMPARE(tiles[1].state, WordStateRule::StateOf(hb, today));
        // The chart's line: the rule's known words at each day's end.
        const QList<PracticeQueries::ProgressDay> days = practice.ProgressDays(CHILD, LEVEL, today);
        for (const PracticeQueries::ProgressDay& d : days)
            QCOMPARE(d.known, KnownAt({ha, hb}, d.day));

        // A rebuild from the log derives the same rows.
        const QStringList derived = Fixtures::DerivedRows(Db());
        QVERIFY(store.Rebuild(CHILD));
        QCOMPARE(Fixtures::DerivedRows(Db()), derived);
        // So does one from a log written in bulk without standings, which it sets.
        const QStringList logged = Rows(Db(), "SELECT * FROM AnswerLog ORDER BY pk_ID");
        QVERIFY(QSqlQuery(Db()).exec("UPDATE AnswerLog SET asked = 0, known = 0, daysCounted = 0, lastDay = 0, "
                                     "reviewStep = 0, dueDay = 0"));
        QVERIFY(QSqlQuery(Db()).exec("DELETE FROM WordState"));
        QVERIFY(store.Rebuild(CHILD));
        QVERIFY(store.Rebuild(OTHER));
        QCOMPARE(Fixtures::DerivedRows(Db()), derived);
        QCOMPARE(Rows(Db(), "SELECT * FROM AnswerLog ORDER BY pk_ID"), logged);

        // A reset clears the child's rows and no one else's.
        const QStringList others = Rows(Db(), "SELECT * FROM WordState WHERE profileId = 2");
        QVERIFY(QuizQueries(Db()).DeleteWordStats(CHILD));
        for (const QString& table : WordStateStore::DerivedTables())
            QCOMPARE(Rows(Db(), "SELECT COUNT(*) FROM " + table + " WHERE profileId = 1"), QStringList({"0"}));
        QCOMPARE(Rows(Db(), "SELECT * FROM WordState WHERE profileId = 2"), others);
        QCOMPARE(practice.ProgressDays(CHILD, LEVEL, today).last().known, 0);
    }

    // The median of a tile is over the latest nine right first taps.
    void timesKeepTheLatestNine()
    {
        const int a = AddWord(Db(), "a");
        const AnswerLog log(Db());
        for (int i = 1; i <= 12; ++i) {
            QVERIFY(log.Log(CHILD, {a, i, AtDay(i), true, true, i * 100}));
            QVERIFY(log.Log(CHILD, {a, i, AtDay(i), false, true, 50}));     // a miss has no time
            QVERIFY(log.Log(CHILD, {a, i, AtDay(i), true, false, 9000}));   // nor a later tap
        }
        const PracticeQueries practice(Db());
        QCOMPARE(practice.LevelWords(CHILD, LEVEL, 12).first().medianMs, 800);  // 400 .. 1200
        const QStringList derived = Fixtures::DerivedRows(Db());
        QVERIFY(WordStateStore(Db()).Rebuild(CHILD));
        QCOMPARE(Fixtures::DerivedRows(Db()), derived);
        QCOMPARE(practice.LevelWords(CHILD, LEVEL, 12).first().medianMs, 800);
    }

    // A word that leaves its level (deleted, rejected) leaves the chart on
    // every day; accepted again, it comes back.
    void chartFollowsTheLevelsWords()
    {
        const int a = AddWord(Db(), "a"), b = AddWord(Db(), "b");
        const AnswerLog log(Db());
        LogAll(log, CHILD, a, Fixtures::History("1q 2q 3q"), 1);
        LogAll(log, CHILD, b, Fixtures::History("2q 3q 4q 6m"), 10);
        const PracticeQueries practice(Db());
        auto line = [&] {
            QList<int> known;
            for (const auto& d : practice.ProgressDays(CHILD, LEVEL, 7).mid(22))  // days 0 .. 7
                known << d.known;
            return known;
        };
        QCOMPARE(line(), (QList<int>{0, 0, 0, 1, 2, 2, 1, 1}));
        auto setType = [&](const QString& type) {
            QSqlQuery query(Db());
            query.prepare("UPDATE Questions SET type = :t WHERE pk_ID = :id");
            query.bindValue(":t", type);
            query.bindValue(":id", b);
            QVERIFY(query.exec());
        };
        setType("bad_word");
        QCOMPARE(line(), (QList<int>{0, 0, 0, 1, 1, 1, 1, 1}));
        setType("n/a");
        QCOMPARE(line(), (QList<int>{0, 0, 0, 1, 2, 2, 1, 1}));
        QVERIFY(QSqlQuery(Db()).exec(QStringLiteral("DELETE FROM Questions WHERE pk_ID = %1").arg(a)));
        QCOMPARE(line(), (QList<int>{0, 0, 0, 0, 1, 1, 0, 0}));
        QCOMPARE(Rows(Db(), QStringLiteral("SELECT COUNT(*) FROM WordState WHERE wordId = %1").arg(a)),
                 QStringList({"0"}));
        // What the triggers left is what a rebuild derives.
        const QStringList derived = Fixtures::DerivedRows(Db());
        QVERIFY(WordStateStore(Db()).Rebuild(CHILD));
        QCOMPARE(Fixtures::DerivedRows(Db()), derived);
    }

    // A version 3 file (the release before: an answer log, no derived
    // tables) gets its children's states from its log, once.
    void version3IsUpgraded()
    {
        const int a = AddWord(Db(), "a"), b = AddWord(Db(), "b");
        {
            const AnswerLog log(Db());
            LogAll(log, CHILD, a, Fixtures::History("1q 2q 3q 4q"), 1);
            LogAll(log, CHILD, b, Fixtures::History("1q 2m 3q"), 10);
            LogAll(log, OTHER, a, Fixtures::History("5q 6q 7q"), 20);
        }
        const QStringList derived = Fixtures::DerivedRows(Db());
        const QString path = Db().databaseName();
        m_wdb.reset();
        QStringList toVersion3 = {"UPDATE Versions SET schemaVersion = 3"};
        for (const QString& trigger : {"trg_AnswerLog_state", "trg_Questions_state_delete", "trg_Questions_state_reject"})
            toVersion3 << QStringLiteral("DROP TRIGGER %1").arg(trigger);
        for (const QString& table : WordStateStore::DerivedTables())
            toVersion3 << "DROP TABLE " + table;
        SqlRows::RawExec(path, toVersion3);

        m_wdb = std::make_unique<WordDatabase>("upgraded");
        QVERIFY(m_wdb->Open(path));
        QVERIFY(m_wdb->SetUp());
        QCOMPARE(m_wdb->GetVersion(), 4);
        QCOMPARE(Fixtures::DerivedRows(Db()), derived);
        QCOMPARE(Rows(Db(), "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE '%state%' ORDER BY name"),
                 QStringList({"trg_AnswerLog_state", "trg_Questions_state_delete", "trg_Questions_state_reject"}));
        // The next start changes nothing.
        QVERIFY(m_wdb->SetUp());
        QCOMPARE(Rows(Db(), "SELECT schemaVersion FROM Versions ORDER BY pk_ID"), QStringList({"3", "4"}));
        QCOMPARE(Fixtures::DerivedRows(Db()), derived);
        // And the log goes on keeping them.
        QVERIFY(AnswerLog(Db()).Log(CHILD, {b, 30, AtDay(5), true, true, 700}));
        QCOMPARE(WordStateStore(Db()).StandingOf(CHILD, b), WordStateRule::Fold(AnswerLog(Db()).HistoryOf(CHILD, b)));
    }
};

PELLORIN_TEST_MAIN(TestWordStateStore)
#include "tst_wordstatestore.moc"

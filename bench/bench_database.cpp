// Word database figures: the first start with a fresh storage folder (schema
// set-up and filling from the shipped data file), then the game selection and
// the wrong-answer style query over the shipped words and over 50,000 custom
// words, each without indexes, with the index on Questions(topic, type), and
// with that one plus the one on MediaFiles(fk_questionTable) (the app's schema
// creates both); then one committed per-answer update. Medians are printed.
//
//   bench_database [data file]   (default: the packaged data file)
#include "data/LevelData.h"
#include "data/QuizDataDocument.h"
#include "data/QuizQueries.h"
#include "data/WordDatabase.h"
#include "platform/Paths.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int CUSTOM_WORDS = 50000;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// Median milliseconds of `runs` calls.
double Time(int runs, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    return Median(ms);
}

// The wrong-answer style query: same level and type, a first letter, random order.
int WrongAnswerQuery(const QSqlDatabase& db, const QString& topic, const QString& type, const QString& like)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT question FROM Questions WHERE topic = :t AND type = :ty AND question LIKE :l "
                                 "ORDER BY RANDOM() LIMIT 8"));
    query.bindValue(QStringLiteral(":t"), topic);
    query.bindValue(QStringLiteral(":ty"), type);
    query.bindValue(QStringLiteral(":l"), like);
    int rows = 0;
    if (query.exec())
        while (query.next())
            ++rows;
    return rows;
}

enum class Indexes { NONE, TOPIC_TYPE, TOPIC_TYPE_AND_SOUND_LINK };
const char* Name(Indexes i)
{
    switch (i) {
    case Indexes::NONE: return "no index";
    case Indexes::TOPIC_TYPE: return "Questions(topic,type)";
    case Indexes::TOPIC_TYPE_AND_SOUND_LINK: return "+MediaFiles(fk)";
    }
    return "";
}

void SetIndexes(const QSqlDatabase& db, Indexes indexes)
{
    QSqlQuery query(db);
    query.exec(QStringLiteral("DROP INDEX IF EXISTS idx_Questions_topic_type"));
    query.exec(QStringLiteral("DROP INDEX IF EXISTS idx_MediaFiles_fk_questionTable"));
    if (indexes != Indexes::NONE)
        query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Questions_topic_type ON Questions(topic, type)"));
    if (indexes == Indexes::TOPIC_TYPE_AND_SOUND_LINK)
        query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_MediaFiles_fk_questionTable ON MediaFiles(fk_questionTable)"));
}

void AddCustomWords(const QSqlDatabase& db, int n)
{
    QSqlDatabase(db).transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, "
                             "nWrongAnswers) VALUES (:ts, :w, :w, 'n/a', :topic, :r, :wr)"));
    QSqlQuery m(db);
    m.prepare(QStringLiteral("INSERT INTO MediaFiles (created_ts, topic, type, fileName, fk_questionTable) "
                             "VALUES (:ts, :topic, 'mp3', :f, :id)"));
    quint32 x = 2024;
    const QString ts = WordDatabase::TimestampText(QDateTime::currentDateTime());
    for (int i = 0; i < n; ++i) {
        QString word;
        for (int k = 0; k < 6; ++k) {
            x = x * 1664525u + 1013904223u;
            word += QChar('a' + (x >> 16) % 26);
        }
        word += QString::number(i);
        const QString topic = QStringLiteral("custom%1").arg(1 + i % 10);
        q.bindValue(QStringLiteral(":ts"), ts);
        q.bindValue(QStringLiteral(":w"), word);
        q.bindValue(QStringLiteral(":topic"), topic);
        q.bindValue(QStringLiteral(":r"), int(x % 5));
        q.bindValue(QStringLiteral(":wr"), int((x >> 8) % 3));
        if (!q.exec())
            continue;
        m.bindValue(QStringLiteral(":ts"), ts);
        m.bindValue(QStringLiteral(":topic"), topic);
        m.bindValue(QStringLiteral(":f"), word + QStringLiteral("_20260101120000"));
        m.bindValue(QStringLiteral(":id"), q.lastInsertId());
        m.exec();
    }
    QSqlDatabase(db).commit();
}

void QueryFigures(const char* label, const QSqlDatabase& db, const QString& level, const QString& wrongTopic,
                  const QString& wrongType, const QString& like)
{
    const QuizQueries queries(db);
    for (Indexes indexes : {Indexes::NONE, Indexes::TOPIC_TYPE, Indexes::TOPIC_TYPE_AND_SOUND_LINK}) {
        SetIndexes(db, indexes);
        const int runs = 200;
        const double selection = Time(runs, [&] { queries.SelectGameWords(level, 7); });
        const double allLevels = Time(runs, [&] { queries.SelectGameWords(LevelData::ALL_LEVELS_KEY, 7); });
        int found = 0;
        const double wrong = Time(runs, [&] { found = WrongAnswerQuery(db, wrongTopic, wrongType, like); });
        const double wrongNoLetter =
            Time(runs, [&] { WrongAnswerQuery(db, wrongTopic, wrongType, QStringLiteral("%")); });
        std::printf("%-22s %-21s selection %7.3f | all levels %7.3f | wrong-answer: letter %7.3f [%d rows], "
                    "no letter %7.3f  (ms)\n",
                    label, Name(indexes), selection, allLevels, wrong, found, wrongNoLetter);
    }
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString dataPath =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : Paths::PackagedFile(QStringLiteral("data/Pellorin-DATA.xml"));

    QElapsedTimer parseTimer;
    parseTimer.start();
    const auto doc = QuizDataDocument::ReadFile(dataPath);
    const double parseMs = parseTimer.nsecsElapsed() / 1e6;
    if (!doc) {
        std::fprintf(stderr, "cannot read the data file %s\n", qPrintable(dataPath));
        return 1;
    }
    std::printf("data file: %lld pages, %lld decoy words, read and parsed in %.2f ms\n",
                qlonglong(doc->Pages().size()), qlonglong(doc->DecoyWords().size()), parseMs);

    // First start, each run in a fresh storage folder.
    std::vector<double> setUpMs, fillMs;
    for (int run = 0; run < 9; ++run) {
        QTemporaryDir dir;
        WordDatabase wdb(QStringLiteral("first%1").arg(run));
        QElapsedTimer timer;
        timer.start();
        wdb.Open(dir.filePath(QStringLiteral("Pellorin1_0.db")));
        wdb.SetUp();
        setUpMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        wdb.FillFromDataFile(*doc);
        fillMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("first start: open + schema %.2f ms, filling (words, sound rows, decoys) %.2f ms  (medians of 9)\n",
                Median(setUpMs), Median(fillMs));

    QTemporaryDir dir;
    WordDatabase wdb;
    wdb.Open(dir.filePath(QStringLiteral("Pellorin1_0.db")));
    wdb.SetUp();
    wdb.FillFromDataFile(*doc);
    const QSqlDatabase db = wdb.GetDB();
    std::printf("rows: %d words (incl. decoys), %d sound rows\n", wdb.GetNumberOfRows(QStringLiteral("Questions")),
                wdb.GetNumberOfRows(QStringLiteral("MediaFiles")));
    std::printf("medians of 200 runs; selection of 7 words, wrong-answer query with LIMIT 8\n");
    QueryFigures("shipped, Grade 1", db, QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("v"),
                 QStringLiteral("t%"));

    QElapsedTimer addTimer;
    addTimer.start();
    AddCustomWords(db, CUSTOM_WORDS);
    std::printf("added %d custom words with sound rows in %.0f ms\n", CUSTOM_WORDS, addTimer.nsecsElapsed() / 1e6);
    QueryFigures("+50k custom, custom3", db, QStringLiteral("custom3"), QStringLiteral("custom3"),
                 QStringLiteral("n/a"), QStringLiteral("c%"));
    QueryFigures("+50k custom, Grade 1", db, QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("v"),
                 QStringLiteral("t%"));
    // The per-answer update with the app's own schema (both indexes).
    SetIndexes(db, Indexes::TOPIC_TYPE_AND_SOUND_LINK);

    const QuizQueries queries(db);
    const double update = Time(50, [&] { queries.RecordAnswer(7, true); });
    std::printf("one committed per-answer update: %.3f ms\n", update);
    return 0;
}

#pragma once
// The answer log at scale, shared by the benchmarks that need it: 50,000
// custom words beside the shipped ones and 1,000,000 answers of one child
// over three years (a quarter on the built-in words, the rest spread over
// the custom lists; one first tap in five missed or slow). Each in one
// transaction; the standing columns folded word by word with the rule, as
// logging does. Seeded, so every run builds the same history.
#include "data/AnswerLog.h"
#include "data/WordStateRule.h"
#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace PracticeHistory {
inline constexpr int CUSTOM_WORDS = 50000;
inline constexpr int ANSWERS = 1000000;
inline constexpr int DAYS = 1100;

struct Built
{
    QString error;  // empty when the history was stored
    int wordsAnswered = 0;
    int known = 0;
};

inline Built Fill(QSqlDatabase db, int profileId)
{
    Built built;
    db.transaction();
    QSqlQuery word(db), sound(db);
    word.prepare("INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
                 "VALUES ('2026-01-01T00:00:00.000', :q, :q2, 'n/a', :topic, 0, 0)");
    sound.prepare("INSERT INTO MediaFiles (topic, type, fileName, fk_questionTable) VALUES (:topic, 'mp3', :f, :id)");
    for (int i = 0; i < CUSTOM_WORDS; ++i) {
        const QString text = QStringLiteral("w%1").arg(i);
        const QString topic = QStringLiteral("custom%1").arg(i % 10 + 1);
        word.bindValue(":q", text);
        word.bindValue(":q2", text);
        word.bindValue(":topic", topic);
        if (!word.exec()) {
            built.error = "adding a custom word";
            return built;
        }
        sound.bindValue(":topic", topic);
        sound.bindValue(":f", text);
        sound.bindValue(":id", word.lastInsertId());
        sound.exec();
    }
    db.commit();

    QList<int> builtIn, custom;
    QSqlQuery ids(db);
    ids.exec("SELECT pk_ID, topic FROM Questions WHERE type <> 'decoy'");
    while (ids.next())
        (ids.value(1).toString().startsWith("custom") ? custom : builtIn).append(ids.value(0).toInt());
    if (builtIn.size() < 200 || custom.size() != CUSTOM_WORDS) {
        built.error = "wrong result: the words stored";
        return built;
    }

    QRandomGenerator random(2026);
    QHash<int, WordStanding> standings;
    const QDateTime start = QDateTime::currentDateTime().addDays(-DAYS);
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(
        "INSERT INTO AnswerLog (profileId, wordId, answeredAt, localDay, gameId, isRight, firstTap, responseMs, asked, "
        "known, daysCounted, lastDay, reviewStep, dueDay) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < ANSWERS; ++i) {
        const QDateTime at = start.addSecs(qint64(i) * (qint64(DAYS) * 86400 / ANSWERS));
        const int id = random.bounded(4) == 0 ? builtIn[random.bounded(int(builtIn.size()))]
                                              : custom[random.bounded(int(custom.size()))];
        const bool right = random.bounded(10) != 0;
        const int ms = 400 + int(random.bounded(right && random.bounded(10) ? 2400 : 6000));
        const AnswerFact fact{AnswerLog::LocalDay(at), right, true, ms};
        const WordStanding s = standings[id] = WordStateRule::Step(standings.value(id), fact);
        for (const QVariant& v : {QVariant(profileId), QVariant(id), QVariant(at.toMSecsSinceEpoch()),
                                  QVariant(fact.day), QVariant(qint64(i / 15)), QVariant(int(right)), QVariant(1),
                                  QVariant(ms), QVariant(int(s.asked)), QVariant(int(s.known)),
                                  QVariant(s.daysCounted), QVariant(s.lastDay), QVariant(s.reviewStep),
                                  QVariant(s.dueDay)})
            insert.addBindValue(v);
        if (!insert.exec()) {
            built.error = "logging the history";
            return built;
        }
    }
    db.commit();
    built.wordsAnswered = int(standings.size());
    for (const WordStanding& s : standings)
        built.known += s.known ? 1 : 0;
    return built;
}
}  // namespace PracticeHistory

/*
 * Merges answers into a profile's AnswerLog word by word and works out the standing stored with
 * each row. For a word, Add sorts the new answers by time, reads the rows the profile already has,
 * and then either appends or deletes and rewrites the word's rows. Each answer goes through
 * WordStateRule::Step, whose result is written with it and is the starting point of the next. Rows
 * leave through a shared BatchInsert, so a failed write can show up at a later word or only at the
 * closing Flush.
 */
#include "data/AnswerHistoryWrite.h"
#include "data/BatchInsert.h"
#include "data/WordStateRule.h"
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {
struct Row
{
    AnswerHistoryWrite::Answer answer;
    WordStanding after;  // the device's own rows: as stored
};

bool Failed(const QString& what, const QSqlQuery& query, QString* error)
{
    if (error)
        *error = what + QStringLiteral(": ") + query.lastError().text();
    return false;
}
}  // namespace

bool AnswerHistoryWrite::Add(int profileId, const QHash<int, QList<Answer>>& byWord, bool profileIsNew, QString* error)
{
    QSqlQuery existing(m_db), drop(m_db);
    existing.setForwardOnly(true);
    if (!existing.prepare(QStringLiteral(
            "SELECT answeredAt, localDay, gameId, isRight, firstTap, responseMs, asked, known, daysCounted, lastDay, "
            "reviewStep, dueDay FROM AnswerLog WHERE profileId = ? AND wordId = ? ORDER BY pk_ID"))
        || !drop.prepare(QStringLiteral("DELETE FROM AnswerLog WHERE profileId = ? AND wordId = ?")))
        return Failed(QStringLiteral("Preparing the answer log's writes"), drop, error);
    BatchInsert insert(m_db,
                       QStringLiteral("INSERT INTO AnswerLog (profileId, wordId, answeredAt, localDay, gameId, isRight, "
                                      "firstTap, responseMs, asked, known, daysCounted, lastDay, reviewStep, dueDay)"),
                       14);
    const auto write = [&](int wordId, const Answer& a, const WordStanding& s) {
        return insert.Add({profileId, wordId, a.answeredAt, a.localDay, a.gameId, a.right ? 1 : 0, a.firstTap ? 1 : 0,
                           a.responseMs, s.asked ? 1 : 0, s.known ? 1 : 0, s.daysCounted, s.lastDay, s.reviewStep,
                           s.dueDay});
    };
    const auto writeFailed = [&] {
        if (error)
            *error = QStringLiteral("Writing the answer log: ") + insert.Error();
        return false;
    };

    // A word is one key of the hash, so rows still waiting in the batch never belong to the word
    // being read or deleted here.
    for (auto it = byWord.cbegin(); it != byWord.cend(); ++it) {
        const int wordId = it.key();
        QList<Answer> incoming = it.value();
        // Stable, so answers with the same time keep the order they were handed in.
        std::stable_sort(incoming.begin(), incoming.end(),
                         [](const Answer& a, const Answer& b) { return a.answeredAt < b.answeredAt; });
        QList<Row> own;
        if (!profileIsNew) {
            existing.bindValue(0, profileId);
            existing.bindValue(1, wordId);
            if (!existing.exec())
                return Failed(QStringLiteral("Reading the answer log"), existing, error);
            while (existing.next()) {
                Row row;
                row.answer = {existing.value(0).toLongLong(), existing.value(1).toInt(), existing.value(2).toLongLong(),
                              existing.value(3).toInt() != 0, existing.value(4).toInt() != 0, existing.value(5).toInt()};
                row.after = {existing.value(6).toInt() != 0, existing.value(7).toInt() != 0, existing.value(8).toInt(),
                             existing.value(9).toInt(), existing.value(10).toInt(), existing.value(11).toInt()};
                own.append(row);
            }
            existing.finish();
        }
        WordStanding standing;
        QList<Answer> toWrite;
        // Own rows at 100 and 300 with a new answer at 200 fail this test (300 <= 200 is false)
        // and are rewritten as 100, 200, 300. A new answer at 300 passes and is appended.
        if (own.isEmpty() || incoming.isEmpty() || own.last().answer.answeredAt <= incoming.first().answeredAt) {
            // The usual case: the new answers come after the word's own, which stay as they are.
            if (!own.isEmpty())
                standing = own.last().after;
            toWrite = incoming;
        } else {
            // Interleaved in time: the word's rows are written again in the order the answers were given.
            for (const Row& row : own)
                toWrite.append(row.answer);
            // The own answers go in first, so that the stable sort leaves them ahead on equal
            // times.
            toWrite.append(incoming);
            std::stable_sort(toWrite.begin(), toWrite.end(),
                             [](const Answer& a, const Answer& b) { return a.answeredAt < b.answeredAt; });
            drop.bindValue(0, profileId);
            drop.bindValue(1, wordId);
            if (!drop.exec())
                return Failed(QStringLiteral("Rewriting the answer log"), drop, error);
        }
        // After an append the fold goes on from the last stored standing. After a rewrite it
        // starts from a blank one, since an answer slipped in early can change every standing
        // behind it.
        for (const Answer& a : toWrite) {
            standing = WordStateRule::Step(standing, {a.localDay, a.right, a.firstTap, a.responseMs});
            if (!write(wordId, a, standing))
                return writeFailed();
        }
    }
    // Add has written only full batches, so the remaining rows reach the database here.
    return insert.Flush() || writeFailed();
}

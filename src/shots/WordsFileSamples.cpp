/*
 * Fills a words database with made-up content that comes out the same on every run, from fixed
 * dates, sorted sounds and a seeded generator. Custom lists get real recordings copied from the
 * packaged audio, and children get answers and quiz results. The progress draws on the words
 * already stored and fails when there are none, so put in built-in words or lists first. Lists and
 * progress are each written in one transaction, and a failed step rolls its rows back and returns
 * false.
 */
#include "shots/WordsFileSamples.h"
#include "data/AnswerLog.h"
#include "data/CustomWordStore.h"
#include "data/ProfileStore.h"
#include "data/QuizDataDocument.h"
#include "data/QuizQueries.h"
#include "data/WordDatabase.h"
#include "data/DataConfig.h"
#include "editor/CustomWordStorage.h"
#include "platform/Paths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>

namespace WordsFileSamples {

QString NameRecording(const QString& word, const QDateTime& savingTime)
{
    // Uses the editor's own naming, whereas FillLists makes its ids from the word and two
    // counters.
    return CustomWordStorage::SoundFileId(word, savingTime);
}

bool FillLists(const QSqlDatabase& db, const QString& storageDir, int lists, int wordsPerList, int firstList,
               const QStringList& names)
{
    // Sorted by name, so an index means the same sound on every run.
    const QFileInfoList sounds = QDir(Paths::PackagedFile(QStringLiteral("audio/SightWords")))
                                     .entryInfoList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    if (sounds.isEmpty())
        return false;
    // Read into memory once, as a sound may be written out many times. The two lists run in step:
    // one index gives a recording and its word.
    QList<QByteArray> recordings;
    QStringList stems;
    for (const QFileInfo& sound : sounds) {
        QFile file(sound.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        recordings.append(file.readAll());
        stems.append(sound.completeBaseName().left(10));
    }
    QDir().mkpath(storageDir);
    // Starting a transaction needs a non-const object. The copy shares the connection of db, so
    // the store's writes fall inside the transaction.
    QSqlDatabase connection = db;
    if (!connection.transaction())
        return false;
    const CustomWordStore store(db);
    const QDateTime saved(QDate(2026, 3, 5), QTime(14, 3, 7));
    for (int l = 0; l < lists; ++l) {
        const QString key = QStringLiteral("custom%1").arg(firstList + l);
        // Lists beyond the given names keep the name they have.
        if (l < names.size()) {
            QSqlQuery rename(db);
            rename.prepare(QStringLiteral("UPDATE CustomWordListsNames SET name = :name WHERE listKey = :key"));
            rename.bindValue(QStringLiteral(":name"), names[l]);
            rename.bindValue(QStringLiteral(":key"), key);
            if (!rename.exec()) {
                connection.rollback();
                return false;
            }
        }
        for (int w = 0; w < wordsPerList; ++w) {
            // Lists start seven sounds apart, so they don't open with the same word. With 100
            // sounds, word 105 of list index 2 takes sound (105 + 14) % 100 = 19 in round 1, and
            // its ending is "bc".
            const int shipped = (w + l * 7) % int(stems.size());
            const int round = w / int(stems.size());
            // A plain shipped word first, then with an ending: "catab".
            const QString word = round == 0 ? stems[shipped]
                                            : stems[shipped].left(10) + QChar('a' + round % 26) + QChar('a' + l % 26);
            const QDateTime created = saved.addSecs(w);
            // The list and word indexes keep the ids apart when two lists hold the same word.
            const QString id = QStringLiteral("%1_%2_%3").arg(word).arg(l).arg(w);
            QFile file(storageDir + QLatin1Char('/') + id + QStringLiteral(".mp3"));
            // The size is compared too, so a recording cut short counts as a failure.
            if (!file.open(QIODevice::WriteOnly) || file.write(recordings[shipped]) != recordings[shipped].size()) {
                connection.rollback();
                return false;
            }
            // The word goes in first because its sound row needs the key it returns; a negative
            // key means failure.
            const int pk = store.InsertWord(key, word, false, created);
            if (pk < 0 || !store.InsertSoundRow(pk, key, false, id, created)) {
                connection.rollback();
                return false;
            }
        }
    }
    return connection.commit();
}

bool FillBuiltInWords(WordDatabase& db)
{
    // A data file that can't be read gives false before the database is touched.
    const auto doc = QuizDataDocument::ReadFile(Paths::PackagedFile(QStringLiteral("data/") + DataConfig::DATA_FILE_NAME));
    return doc && db.FillFromDataFile(*doc);
}

bool FillProgress(const QSqlDatabase& db, const QStringList& names, int answersEach, int seed)
{
    QList<int> words;
    QSqlQuery ids(db);
    if (!ids.exec(QStringLiteral("SELECT pk_ID FROM Questions WHERE type <> 'decoy' ORDER BY pk_ID")))
        return false;
    while (ids.next())
        words.append(ids.value(0).toInt());
    if (words.isEmpty())
        return false;
    ProfileStore profiles(db);
    const AnswerLog log(db);
    const QuizQueries quiz(db);
    QRandomGenerator random{quint32(seed)};
    QSqlDatabase connection = db;
    if (!connection.transaction())
        return false;
    const QDateTime start(QDate(2026, 1, 5), QTime(9, 0));
    for (int n = 0; n < names.size(); ++n) {
        int id = -1;
        // A child already there under this name, in capitals or not, gets the answers; otherwise a
        // new profile is added, with faces 1 to 16 in turn.
        for (const auto& profile : profiles.List())
            if (profile.name.compare(names[n], Qt::CaseInsensitive) == 0)
                id = profile.id;
        if (id < 0)
            id = profiles.Add(names[n], QStringLiteral("ProfileFace_%1").arg(n % 16 + 1)).id;
        if (id < 0) {
            connection.rollback();
            return false;
        }
        // A child's few dozen words come back again and again: the first
        // built-in ones and the last stored (custom) ones.
        const int half = qMin(int(words.size()), 40 + answersEach / 20) / 2;
        QList<int> pool = words.mid(0, half);
        for (int w : words.mid(qMax(half, int(words.size()) - half)))
            pool.append(w);
        int right = 0;
        for (int a = 0; a < answersEach; ++a) {
            // Fifty answers a day, 20 seconds apart, with child n shifted by n seconds. Answer 63
            // falls on the second day at 9:04:20 for the first child.
            const QDateTime at = start.addDays(a / 50).addSecs(a % 50 * 20 + n);
            AnswerLog::Tap tap;
            tap.wordId = pool[random.bounded(int(pool.size()))];
            // Ten answers in a row share a game id, the time their game began: answers 60 to 69
            // all get 9:03:20 of the second day.
            tap.gameId = start.addDays(a / 50).addSecs(a % 50 / 10 * 200).toMSecsSinceEpoch();
            tap.time = at;
            // About four answers in five are right, and seven in eight are first taps.
            tap.right = random.bounded(5) != 0;
            tap.firstTap = random.bounded(8) != 0;
            tap.responseMs = 500 + int(random.bounded(4000));
            right += tap.right;
            if (!log.Log(id, tap) || !quiz.RecordAnswer(id, tap.wordId, tap.right)) {
                connection.rollback();
                return false;
            }
            // Ten answers make a result, alternately All Levels and Grade 1, and the count starts
            // afresh. Answers left over, such as the last five of 25, are logged without a result.
            if (a % 10 == 9) {
                if (!quiz.SaveQuizResult(id, at, right, 10 - right, a % 20 == 9 ? QStringLiteral("Grade 1")
                                                                                  : QStringLiteral("All Levels"))) {
                    connection.rollback();
                    return false;
                }
                right = 0;
            }
        }
    }
    return connection.commit();
}

}  // namespace WordsFileSamples

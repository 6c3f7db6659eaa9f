#include "shots/WordsFileSamples.h"
#include "data/CustomWordStore.h"
#include "editor/CustomWordStorage.h"
#include "platform/Paths.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace WordsFileSamples {

QString NameRecording(const QString& word, const QDateTime& savingTime)
{
    return CustomWordStorage::SoundFileId(word, savingTime);
}

bool FillLists(const QSqlDatabase& db, const QString& storageDir, int lists, int wordsPerList, int firstList,
               const QStringList& names)
{
    const QFileInfoList sounds = QDir(Paths::PackagedFile(QStringLiteral("audio/SightWords")))
                                     .entryInfoList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    if (sounds.isEmpty())
        return false;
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
    QSqlDatabase connection = db;
    if (!connection.transaction())
        return false;
    const CustomWordStore store(db);
    const QDateTime saved(QDate(2026, 3, 5), QTime(14, 3, 7));
    for (int l = 0; l < lists; ++l) {
        const QString key = QStringLiteral("custom%1").arg(firstList + l);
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
            const int shipped = (w + l * 7) % int(stems.size());
            const int round = w / int(stems.size());
            // A plain shipped word first, then with an ending: "catab".
            const QString word = round == 0 ? stems[shipped]
                                            : stems[shipped].left(10) + QChar('a' + round % 26) + QChar('a' + l % 26);
            const QDateTime created = saved.addSecs(w);
            const QString id = QStringLiteral("%1_%2_%3").arg(word).arg(l).arg(w);
            QFile file(storageDir + QLatin1Char('/') + id + QStringLiteral(".mp3"));
            if (!file.open(QIODevice::WriteOnly) || file.write(recordings[shipped]) != recordings[shipped].size()) {
                connection.rollback();
                return false;
            }
            const int pk = store.InsertWord(key, word, false, created);
            if (pk < 0 || !store.InsertSoundRow(pk, key, false, id, created)) {
                connection.rollback();
                return false;
            }
        }
    }
    return connection.commit();
}

}  // namespace WordsFileSamples

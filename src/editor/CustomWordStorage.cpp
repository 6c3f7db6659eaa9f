#include "editor/CustomWordStorage.h"
#include "data/DataEvents.h"
#include "data/CustomWordQueries.h"
#include "data/CustomWordStore.h"
#include "data/CustomWordText.h"
#include "editor/BadWordDetector.h"
#include "editor/TakeEncoder.h"
#include "platform/Clock.h"
#include "platform/DurableFile.h"
#include "platform/SaveThread.h"
#include "platform/Tracer.h"
#include "platform/WorkerLink.h"
#include "platform/audio/Mp3Encoder.h"
#include "platform/audio/WavWriter.h"
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Where the database stands: the rows this connection changed so far and the
// commits of other connections. Equal marks mean nothing was written between
// them, so what was read at the first still holds at the second.
std::optional<std::pair<qint64, qint64>> ChangeMark(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version")) || !query.next())
        return std::nullopt;
    return std::make_pair(query.value(0).toLongLong(), query.value(1).toLongLong());
}

QString ErrorOf(const QString& what, const CustomWordStore& store)
{
    return what + QStringLiteral(" failed: ") + store.LastError();
}
}

// ---------------------------------------------------------------------------

QString WordSaveJob::ProgressText(int percent)
{
    return QStringLiteral("saving ... completed ") + QString::number(percent) + QStringLiteral("%");
}

// What the worker hands back: the file in place (its ID, path and the saving
// time its name was made from), or why there is none.
struct WordSaveJob::StoredFile
{
    QString error;
    QString soundFileId;
    QString path;
    QDateTime savingTime;
};

namespace {
// The take as MP3: what the encoding made while it was recorded, finished,
// when it covers the take; else (or when it failed) the take encoded here.
QByteArray Encode(const QVector<float>& samples, EncodedTake* encoded, const std::function<bool(int)>& chunkDone,
                  QString* error)
{
    if (encoded && encoded->SamplesAdded() == samples.size()) {
        QByteArray mp3 = encoded->Finish(error);
        if (!mp3.isEmpty()) {
            if (!chunkDone(100)) {
                *error = QStringLiteral("The encoding was stopped.");
                return QByteArray();
            }
            return mp3;
        }
        // The encoding made ahead failed: the take is encoded afresh.
    }
    return Mp3Encoder::EncodeSamples(samples.constData(), samples.size(), WavWriter::DEFAULT_SAMPLE_RATE,
                                     CustomWordStorage::BIT_RATE_KBPS, chunkDone, error);
}

// The worker's part of a save: the take encoded, the file written whole and
// synced, then placed under the first free name from the saving time on (two
// saves of one word within a second would otherwise share a name, and one of
// them would lose its file later).
WordSaveJob::StoredFile EncodeAndPlace(const QVector<float>& samples, EncodedTake* encoded, const QString& folder,
                                       const QString& word, QDateTime savingTime,
                                       const std::function<bool(int)>& chunkDone)
{
    WordSaveJob::StoredFile out;
    QString error;
    const QByteArray mp3 = Encode(samples, encoded, chunkDone, &error);
    if (mp3.isEmpty()) {
        out.error = error;
        return out;
    }
    DurableFile file(folder, mp3);
    if (!file.IsStaged()) {
        out.error = QStringLiteral("The sound file could not be written: ") + file.Error();
        return out;
    }
    for (int i = 0; i < 60; ++i) {
        const QString id = CustomWordStorage::SoundFileId(word, savingTime);
        const QString path = CustomWordStorage::SoundFilePathIn(folder, id);
        switch (file.PlaceAt(path)) {
        case DurableFile::Placed::Done:
            out.soundFileId = id;
            out.path = path;
            out.savingTime = savingTime;
            return out;
        case DurableFile::Placed::NameTaken:
            savingTime = savingTime.addSecs(1);
            break;
        case DurableFile::Placed::Failed:
            out.error = QStringLiteral("The sound file could not be written: ") + file.Error();
            return out;
        }
    }
    out.error = QStringLiteral("No free name for the sound file.");
    return out;
}
}

WordSaveJob::WordSaveJob(CustomWordStorage* storage, Mode mode, QString listKey, QString word,
                         QVector<float> samples, int wordPk, QString oldSoundFileId,
                         std::shared_ptr<EncodedTake> encoded, QObject* parent)
    : QObject(parent), m_storage(storage), m_mode(mode), m_listKey(std::move(listKey)), m_word(std::move(word)),
      m_samples(std::move(samples)), m_encoded(std::move(encoded)), m_wordPk(wordPk),
      m_oldSoundFileId(std::move(oldSoundFileId))
{
    // A storage gone mid-save cancels the save at once.
    connect(storage, &QObject::destroyed, this, &WordSaveJob::Cancel);
    QMetaObject::invokeMethod(this, &WordSaveJob::Begin, Qt::QueuedConnection);
}

WordSaveJob::~WordSaveJob()
{
    Cancel();
    EncodedTake::Release(m_encoded);
}

void WordSaveJob::Cancel()
{
    if (m_result != Result::Running)
        return;
    m_result = Result::Cancelled;
    // The worker stops at its next chunk; a file it already placed is taken
    // away by the worker or, once handed over, by the link.
    if (m_worker)
        m_worker->Cut();
    m_worker.reset();
}

void WordSaveJob::RemoveFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    SaveThread::Pool().start([paths] {
        for (const QString& path : paths)
            QFile::remove(path);
    });
}

void WordSaveJob::RemoveThenFinish(const QStringList& paths, Result result, const QString& error)
{
    if (paths.isEmpty()) {
        Finish(result, error);
        return;
    }
    // Reported once the files are gone, so that what Finished says holds.
    m_worker = WorkerLink::Make(this);
    SaveThread::Pool().start([paths, link = m_worker, self = this, result, error] {
        for (const QString& path : paths)
            QFile::remove(path);
        link->Post([self, result, error] {
            self->m_worker.reset();
            self->Finish(result, error);
        });
    });
}

void WordSaveJob::Begin()
{
    if (m_result != Result::Running)
        return;
    if (!m_storage) {
        Cancel();
        return;
    }
    if (m_samples.isEmpty()) {
        Finish(Result::Failed, QStringLiteral("The take holds no sound."));
        return;
    }
    m_word = CustomWordText::Tidy(m_word);
    if (const QString problem = CustomWordText::WordProblem(m_word); !problem.isEmpty()) {
        Finish(Result::Failed, problem);
        return;
    }
    if (m_listKey.isEmpty()) {
        Finish(Result::Failed, QStringLiteral("The word has no list."));
        return;
    }
    m_bRejected = !BadWordDetector::CheckText(m_word).isEmpty();
    // The one saving time of this save: the file name, the stored name and
    // both creation times all come from it.
    m_savingTime = Clock::WallNow();
    if (m_mode == Mode::Add && !m_bRejected) {
        // A twin in other letter case would be asked twice in one game. Looked
        // for now, while the file is made, and again in the rows' transaction
        // only if anything was written in between.
        const QSqlDatabase db = m_storage->Database();
        const int same = CustomWordQueries(db).CountSameWord(m_listKey, m_word);
        if (same > 0) {
            Finish(Result::Failed, QStringLiteral("The list already holds this word."));
            return;
        }
        if (same == 0)
            m_noTwinsMark = ChangeMark(db);
    }
    if (m_bRejected) {
        // A rejected word's sound is never stored: nothing to encode.
        if (m_mode == Mode::Add)
            StoreRows();
        else
            Finish(Result::Done);
        return;
    }
    m_worker = WorkerLink::Make(this);
    // On the save thread, after the jobs that encoded the take while it was
    // recorded.
    SaveThread::Pool().start([link = m_worker, self = this, samples = m_samples, encoded = std::move(m_encoded),
                              folder = m_storage->StorageDir(), word = m_word, time = m_savingTime] {
        const StoredFile file = EncodeAndPlace(samples, encoded.get(), folder, word, time, [&](int percent) {
            return link->Post([self, percent] { self->OnProgress(percent); });
        });
        // A file the job will never hear of goes again.
        const QString path = file.path;
        std::function<void()> leftover;
        if (!path.isEmpty())
            leftover = [path] { QFile::remove(path); };
        if (!link->Post([self, file] { self->OnFileStored(file); }, leftover) && leftover)
            leftover();
    });
}

void WordSaveJob::OnProgress(int percent)
{
    m_percent = percent;
    emit Progress(percent, ProgressText(percent));
}

void WordSaveJob::OnFileStored(const StoredFile& file)
{
    m_worker.reset();
    if (m_result != Result::Running || !m_storage) {
        RemoveFiles({file.path});
        m_result = Result::Cancelled;
        return;
    }
    if (!file.error.isEmpty()) {
        Finish(Result::Failed, file.error);
        return;
    }
    m_soundFileId = file.soundFileId;
    m_newFilePath = file.path;
    m_savingTime = file.savingTime;
    StoreRows();
}

void WordSaveJob::StoreRows()
{
    QSqlDatabase db = m_storage->Database();
    QStringList oldFiles;
    if (!m_oldSoundFileId.isEmpty())
        oldFiles.append(m_oldSoundFileId);

    // Any failure rolls every row back and takes the new file away again.
    auto fail = [&](const QString& why) {
        if (db.isOpen())
            db.rollback();
        QStringList newFile;
        if (!m_newFilePath.isEmpty())
            newFile.append(m_newFilePath);
        m_newFilePath.clear();
        SuperTracer::Log(QStringLiteral("Saving the word failed: ") + why, 100);
        // A rejected word is not kept anyway; the parent sees an ordinary save.
        if (m_bRejected)
            RemoveThenFinish(newFile, Result::Done);
        else
            RemoveThenFinish(newFile, Result::Failed, why);
    };
    if (!db.isOpen() || !db.transaction()) {
        fail(QStringLiteral("The database could not start a transaction."));
        return;
    }
    const CustomWordStore store(db);
    if (m_mode == Mode::Add) {
        // A twin in other letter case would be asked twice in one game.
        const bool unchanged = m_noTwinsMark && ChangeMark(db) == m_noTwinsMark;
        if (!m_bRejected && !unchanged && CustomWordQueries(db).CountSameWord(m_listKey, m_word) != 0) {
            fail(QStringLiteral("The list already holds this word."));
            return;
        }
        m_wordPk = store.InsertWord(m_listKey, m_word, m_bRejected, m_savingTime);
        if (m_wordPk < 0) {
            fail(ErrorOf(QStringLiteral("Inserting the word"), store));
            return;
        }
    } else {
        if (!store.WordExistsInList(m_wordPk, m_listKey)) {
            fail(QStringLiteral("The word is no longer stored."));
            return;
        }
        const std::optional<QStringList> stored = store.SoundFileIds(m_wordPk);
        if (!stored) {
            fail(ErrorOf(QStringLiteral("Reading the old sound"), store));
            return;
        }
        for (const QString& id : *stored) {
            if (!oldFiles.contains(id))
                oldFiles.append(id);
        }
        if (!store.DeleteSoundRows(m_wordPk)) {
            fail(ErrorOf(QStringLiteral("Removing the old sound row"), store));
            return;
        }
    }
    if (!store.InsertSoundRow(m_wordPk, m_listKey, m_bRejected, m_soundFileId, m_savingTime)) {
        fail(ErrorOf(QStringLiteral("Inserting the sound row"), store));
        return;
    }
    if (!db.commit()) {
        fail(QStringLiteral("Committing the word failed: ") + db.lastError().text());
        return;
    }
    // The rows no longer name the old sound: only now may it go.
    QStringList oldPaths;
    for (const QString& id : oldFiles) {
        if (id != m_soundFileId)
            oldPaths.append(m_storage->SoundFilePath(id));
    }
    m_newFilePath.clear();
    m_storage->NoteWordsChanged(m_listKey);
    RemoveThenFinish(oldPaths, Result::Done);
}

void WordSaveJob::Finish(Result result, const QString& error)
{
    if (m_result != Result::Running)
        return;
    m_result = result;
    m_error = error;
    if (result == Result::Failed)
        m_wordPk = m_mode == Mode::Add ? -1 : m_wordPk;
    emit Finished(result, error);
}

// ---------------------------------------------------------------------------

CustomWordStorage::CustomWordStorage(QSqlDatabase db, QString storageDir, QObject* parent, DataEvents* events)
    : QObject(parent), m_db(std::move(db)), m_storageDir(std::move(storageDir)), m_events(events)
{
}

void CustomWordStorage::NoteWordsChanged(const QString& listKey) const
{
    if (m_events)
        emit m_events->CustomWordsChanged(listKey);
}

WordSaveJob* CustomWordStorage::StartAdd(const QString& listKey, const QString& word,
                                         const QVector<float>& samples, QObject* parent,
                                         std::shared_ptr<EncodedTake> encoded)
{
    return new WordSaveJob(this, WordSaveJob::Mode::Add, listKey, word, samples, -1, QString(), std::move(encoded),
                           parent ? parent : this);
}

WordSaveJob* CustomWordStorage::StartReplace(int wordPk, const QString& listKey, const QString& word,
                                             const QString& oldSoundFileId, const QVector<float>& samples,
                                             QObject* parent, std::shared_ptr<EncodedTake> encoded)
{
    return new WordSaveJob(this, WordSaveJob::Mode::Replace, listKey, word, samples, wordPk, oldSoundFileId,
                           std::move(encoded), parent ? parent : this);
}

bool CustomWordStorage::DeleteWord(int wordPk)
{
    if (!m_db.isOpen())
        return false;
    const QStringList files = CustomWordQueries(m_db).SoundFileIds(wordPk);
    if (!m_db.transaction())
        return false;
    const CustomWordStore store(m_db);
    if (!store.DeleteWord(wordPk) || !m_db.commit()) {
        SuperTracer::Log(QStringLiteral("Deleting the word failed: ") + store.LastError(), 100);
        m_db.rollback();
        return false;
    }
    // A file already missing is simply skipped.
    for (const QString& id : files)
        QFile::remove(SoundFilePath(id));
    NoteWordsChanged(QString());
    return true;
}

std::optional<QString> CustomWordStorage::RenameWord(int wordPk, const QString& listKey, const QString& word,
                                                     const QString& oldSoundFileId)
{
    const QString spelling = CustomWordText::Tidy(word);
    if (!CustomWordText::WordProblem(spelling).isEmpty() || !m_db.isOpen())
        return std::nullopt;
    if (CustomWordQueries(m_db).CountSameWord(listKey, spelling, wordPk) != 0)
        return std::nullopt;
    const bool rejected = !BadWordDetector::CheckText(spelling).isEmpty();
    const QString oldPath = oldSoundFileId.isEmpty() ? QString() : SoundFilePath(oldSoundFileId);
    QString newId;
    QString newPath;
    if (!rejected && !oldSoundFileId.isEmpty()) {
        QDateTime time = Clock::WallNow();
        for (int i = 0; i < 60; ++i) {
            newId = SoundFileId(spelling, time);
            if (!QFile::exists(SoundFilePath(newId)))
                break;
            time = time.addSecs(1);
        }
        newPath = SoundFilePath(newId);
        // A recording already gone stays gone; the rows still follow the word.
        if (QFile::exists(oldPath) && !QFile::rename(oldPath, newPath)) {
            SuperTracer::Log(QStringLiteral("Renaming the sound file failed: ") + oldPath, 100);
            return std::nullopt;
        }
    }
    const CustomWordStore store(m_db);
    if (!m_db.transaction() || !store.RenameWord(wordPk, listKey, spelling, rejected)
        || !store.SetSoundFile(wordPk, rejected, newId) || !m_db.commit()) {
        SuperTracer::Log(QStringLiteral("Changing the spelling failed: ") + store.LastError(), 100);
        m_db.rollback();
        if (!newPath.isEmpty() && QFile::exists(newPath))
            QFile::rename(newPath, oldPath);
        return std::nullopt;
    }
    if (rejected && !oldPath.isEmpty())
        QFile::remove(oldPath);
    NoteWordsChanged(listKey);
    return newId;
}

int CustomWordStorage::PurgeRejected(const QString& listKey) const
{
    return CustomWordQueries(m_db).PurgeRejected(listKey);
}

int CustomWordStorage::PurgeAllRejected() const
{
    return CustomWordQueries(m_db).PurgeAllRejected();
}

QString CustomWordStorage::EncodedWord(const QString& word)
{
    return CustomWordText::FileNamePart(word);
}

QString CustomWordStorage::WordOfSoundFileId(const QString& soundFileId)
{
    const qsizetype underscore = soundFileId.lastIndexOf(QLatin1Char('_'));
    return CustomWordText::WordOfFileNamePart(underscore < 0 ? soundFileId : soundFileId.left(underscore));
}

QString CustomWordStorage::SoundFileId(const QString& word, const QDateTime& savingTime)
{
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    // "kk": the hour from 01 to 24, the hour after midnight written 24.
    const int hour = savingTime.time().hour() == 0 ? 24 : savingTime.time().hour();
    return EncodedWord(word) + QLatin1Char('_') + enUS.toString(savingTime.date(), QStringLiteral("yyyyMMdd"))
        + QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))
        + enUS.toString(savingTime.time(), QStringLiteral("mmss"));
}

QString CustomWordStorage::SoundFilePathIn(const QString& storageDir, const QString& soundFileId)
{
    return storageDir + QLatin1Char('/') + soundFileId + QStringLiteral(".mp3");
}

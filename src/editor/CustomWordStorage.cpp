#include "editor/CustomWordStorage.h"
#include "data/CustomWordQueries.h"
#include "data/WordDatabase.h"
#include "editor/BadWordDetector.h"
#include "platform/Clock.h"
#include "platform/Tracer.h"
#include "platform/audio/Mp3Encoder.h"
#include "platform/audio/WavWriter.h"
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QLocale>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtConcurrent>

namespace {
// A name is used as a file name, so it may hold only what the word field allows.
bool IsStorableWord(const QString& word)
{
    if (word.isEmpty())
        return false;
    for (const QChar c : word) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('\''))
            return false;
    }
    return true;
}

// Writes the whole file under a temporary name and renames it into place, so
// the name never holds a half-written sound. Empty on success.
QString WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("The sound file could not be created: ") + file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return QStringLiteral("The sound file could not be written: ") + why;
    }
    if (!file.commit())
        return QStringLiteral("The sound file could not be written: ") + file.errorString();
    return QString();
}

QString ErrorOf(const QString& what, const QSqlQuery& query)
{
    return what + QStringLiteral(" failed: ") + query.lastError().text();
}
}

// ---------------------------------------------------------------------------

QString WordSaveJob::ProgressText(int percent)
{
    return QStringLiteral("saving ... completed ") + QString::number(percent) + QStringLiteral("%");
}

WordSaveJob::WordSaveJob(CustomWordStorage* storage, Mode mode, QString listKey, QString word,
                         QVector<float> samples, int wordPk, QString oldSoundFileId, QObject* parent)
    : QObject(parent), m_storage(storage), m_mode(mode), m_listKey(std::move(listKey)), m_word(std::move(word)),
      m_samples(std::move(samples)), m_wordPk(wordPk), m_oldSoundFileId(std::move(oldSoundFileId))
{
    QMetaObject::invokeMethod(this, &WordSaveJob::Begin, Qt::QueuedConnection);
}

WordSaveJob::~WordSaveJob()
{
    Cancel();
}

void WordSaveJob::Cancel()
{
    if (m_result != Result::Running)
        return;
    m_result = Result::Cancelled;
    if (m_encoder)
        m_encoder->Cancel();
    if (m_writer) {
        // The write is a few kilobytes; wait for it so the file can be removed.
        m_writer->disconnect(this);
        m_writer->waitForFinished();
        QFile::remove(m_newFilePath);
    }
}

void WordSaveJob::Begin()
{
    if (m_result != Result::Running)
        return;
    if (m_samples.isEmpty()) {
        Finish(Result::Failed, QStringLiteral("The take holds no sound."));
        return;
    }
    if (!IsStorableWord(m_word)) {
        Finish(Result::Failed, QStringLiteral("The word may hold only letters, digits and apostrophes."));
        return;
    }
    if (m_listKey.isEmpty()) {
        Finish(Result::Failed, QStringLiteral("The word has no list."));
        return;
    }
    m_encoder = new Mp3Encoder(this);
    connect(m_encoder, &Mp3Encoder::Progress, this, [this](int percent) {
        m_percent = percent;
        emit Progress(percent, ProgressText(percent));
    });
    connect(m_encoder, &Mp3Encoder::Finished, this, &WordSaveJob::OnEncoded);
    m_encoder->Start(WavWriter::FromFloat(m_samples), CustomWordStorage::BIT_RATE_KBPS);
}

void WordSaveJob::OnEncoded(bool ok, const QString& error)
{
    if (m_result != Result::Running)
        return;
    if (!m_storage) {
        Cancel();
        return;
    }
    if (!ok) {
        Finish(Result::Failed, error);
        return;
    }
    m_mp3 = m_encoder->Bytes();
    m_bRejected = !BadWordDetector::CheckText(m_word).isEmpty();
    // The one saving time of this save: the file name, the stored name and
    // both creation times all come from it.
    m_savingTime = Clock::WallNow();
    if (m_bRejected) {
        if (m_mode == Mode::Add)
            StoreRows();
        else
            Finish(Result::Done); // a rejected word's sound is never stored
        return;
    }
    // Two saves of one word within a second would share a name and one of them
    // would lose its file later; take the next free second instead.
    for (int i = 0; i < 60; ++i) {
        m_soundFileId = CustomWordStorage::SoundFileId(m_word, m_savingTime);
        if (!QFile::exists(m_storage->SoundFilePath(m_soundFileId)))
            break;
        m_savingTime = m_savingTime.addSecs(1);
    }
    m_newFilePath = m_storage->SoundFilePath(m_soundFileId);
    if (QFile::exists(m_newFilePath)) {
        m_newFilePath.clear();
        Finish(Result::Failed, QStringLiteral("No free name for the sound file."));
        return;
    }
    QDir().mkpath(m_storage->StorageDir());
    m_writer = new QFutureWatcher<QString>(this);
    connect(m_writer, &QFutureWatcher<QString>::finished, this, [this] { OnFileWritten(m_writer->result()); });
    m_writer->setFuture(QtConcurrent::run(WriteWholeFile, m_newFilePath, m_mp3));
}

void WordSaveJob::OnFileWritten(const QString& error)
{
    m_writer->deleteLater();
    m_writer = nullptr;
    if (m_result != Result::Running || !m_storage) {
        QFile::remove(m_newFilePath);
        m_result = Result::Cancelled;
        return;
    }
    if (!error.isEmpty()) {
        QFile::remove(m_newFilePath);
        Finish(Result::Failed, error);
        return;
    }
    StoreRows();
}

void WordSaveJob::StoreRows()
{
    QSqlDatabase db = m_storage->Database();
    const QString created = WordDatabase::TimestampText(m_savingTime);
    QStringList oldFiles;
    if (!m_oldSoundFileId.isEmpty())
        oldFiles.append(m_oldSoundFileId);

    // Any failure rolls every row back and takes the new file away again.
    auto fail = [&](const QString& why) {
        if (db.isOpen())
            db.rollback();
        if (!m_newFilePath.isEmpty())
            QFile::remove(m_newFilePath);
        SuperTracer::Log(QStringLiteral("Saving the word failed: ") + why, 100);
        // A rejected word is not kept anyway; the parent sees an ordinary save.
        if (m_bRejected)
            Finish(Result::Done);
        else
            Finish(Result::Failed, why);
    };
    if (!db.isOpen() || !db.transaction()) {
        fail(QStringLiteral("The database could not start a transaction."));
        return;
    }
    QSqlQuery query(db);
    if (m_mode == Mode::Add) {
        query.prepare(QStringLiteral(
            "INSERT INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
            "VALUES (:created_ts, :question, :answer, :type, :topic, :nRightAnswers, :nWrongAnswers)"));
        query.bindValue(QStringLiteral(":created_ts"), created);
        query.bindValue(QStringLiteral(":question"), m_word);
        query.bindValue(QStringLiteral(":answer"), m_word);
        query.bindValue(QStringLiteral(":type"),
                        m_bRejected ? CustomWordQueries::BAD_WORD_TYPE : CustomWordQueries::WORD_TYPE);
        query.bindValue(QStringLiteral(":topic"), m_listKey);
        query.bindValue(QStringLiteral(":nRightAnswers"), 0);
        query.bindValue(QStringLiteral(":nWrongAnswers"), 0);
        if (!query.exec()) {
            fail(ErrorOf(QStringLiteral("Inserting the word"), query));
            return;
        }
        m_wordPk = query.lastInsertId().toInt();
    } else {
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM Questions WHERE pk_ID = :pk_ID AND topic = :topic"));
        query.bindValue(QStringLiteral(":pk_ID"), m_wordPk);
        query.bindValue(QStringLiteral(":topic"), m_listKey);
        if (!query.exec() || !query.next() || query.value(0).toInt() != 1) {
            fail(QStringLiteral("The word is no longer stored."));
            return;
        }
        query.prepare(QStringLiteral("SELECT fileName FROM MediaFiles WHERE fk_questionTable = :fk_questionTable"));
        query.bindValue(QStringLiteral(":fk_questionTable"), m_wordPk);
        if (!query.exec()) {
            fail(ErrorOf(QStringLiteral("Reading the old sound"), query));
            return;
        }
        while (query.next()) {
            const QString id = query.value(0).toString();
            if (!id.isEmpty() && !oldFiles.contains(id))
                oldFiles.append(id);
        }
        query.prepare(QStringLiteral("DELETE FROM MediaFiles WHERE fk_questionTable = :fk_questionTable"));
        query.bindValue(QStringLiteral(":fk_questionTable"), m_wordPk);
        if (!query.exec()) {
            fail(ErrorOf(QStringLiteral("Removing the old sound row"), query));
            return;
        }
    }
    query.prepare(QStringLiteral(
        "INSERT INTO MediaFiles (created_ts, topic, type, fileName, fk_questionTable) "
        "VALUES (:created_ts, :topic, :type, :fileName, :fk_questionTable)"));
    query.bindValue(QStringLiteral(":created_ts"), created);
    query.bindValue(QStringLiteral(":topic"), m_listKey);
    query.bindValue(QStringLiteral(":type"), m_bRejected ? CustomWordQueries::BAD_WORD_TYPE : WordDatabase::SOUND_TYPE);
    query.bindValue(QStringLiteral(":fileName"), m_bRejected ? QVariant(QMetaType::fromType<QString>()) : QVariant(m_soundFileId));
    query.bindValue(QStringLiteral(":fk_questionTable"), m_wordPk);
    if (!query.exec()) {
        fail(ErrorOf(QStringLiteral("Inserting the sound row"), query));
        return;
    }
    if (!db.commit()) {
        fail(QStringLiteral("Committing the word failed: ") + db.lastError().text());
        return;
    }
    // The rows no longer name the old sound: only now may it go.
    for (const QString& id : oldFiles) {
        if (id != m_soundFileId)
            QFile::remove(m_storage->SoundFilePath(id));
    }
    m_newFilePath.clear();
    Finish(Result::Done);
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

CustomWordStorage::CustomWordStorage(QSqlDatabase db, QString storageDir, QObject* parent)
    : QObject(parent), m_db(std::move(db)), m_storageDir(std::move(storageDir))
{
}

WordSaveJob* CustomWordStorage::StartAdd(const QString& listKey, const QString& word,
                                         const QVector<float>& samples, QObject* parent)
{
    return new WordSaveJob(this, WordSaveJob::Mode::Add, listKey, word, samples, -1, QString(),
                           parent ? parent : this);
}

WordSaveJob* CustomWordStorage::StartReplace(int wordPk, const QString& listKey, const QString& word,
                                             const QString& oldSoundFileId, const QVector<float>& samples,
                                             QObject* parent)
{
    return new WordSaveJob(this, WordSaveJob::Mode::Replace, listKey, word, samples, wordPk, oldSoundFileId,
                           parent ? parent : this);
}

bool CustomWordStorage::DeleteWord(int wordPk)
{
    if (!m_db.isOpen())
        return false;
    const QStringList files = CustomWordQueries(m_db).SoundFileIds(wordPk);
    if (!m_db.transaction())
        return false;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("DELETE FROM MediaFiles WHERE fk_questionTable = :fk_questionTable"));
    query.bindValue(QStringLiteral(":fk_questionTable"), wordPk);
    bool ok = query.exec();
    if (ok) {
        query.prepare(QStringLiteral("DELETE FROM Questions WHERE pk_ID = :pk_ID"));
        query.bindValue(QStringLiteral(":pk_ID"), wordPk);
        ok = query.exec();
    }
    if (!ok || !m_db.commit()) {
        SuperTracer::Log(QStringLiteral("Deleting the word failed: ") + query.lastError().text(), 100);
        m_db.rollback();
        return false;
    }
    // A file already missing is simply skipped.
    for (const QString& id : files)
        QFile::remove(SoundFilePath(id));
    return true;
}

int CustomWordStorage::PurgeRejected(const QString& listKey) const
{
    return CustomWordQueries(m_db).PurgeRejected(listKey);
}

int CustomWordStorage::PurgeAllRejected() const
{
    return CustomWordQueries(m_db).PurgeAllRejected();
}

QString CustomWordStorage::SoundFileId(const QString& word, const QDateTime& savingTime)
{
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    // "kk": the hour from 01 to 24, the hour after midnight written 24.
    const int hour = savingTime.time().hour() == 0 ? 24 : savingTime.time().hour();
    return word + QLatin1Char('_') + enUS.toString(savingTime.date(), QStringLiteral("yyyyMMdd"))
        + QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'))
        + enUS.toString(savingTime.time(), QStringLiteral("mmss"));
}

QString CustomWordStorage::SoundFilePath(const QString& soundFileId) const
{
    return m_storageDir + QLatin1Char('/') + soundFileId + QStringLiteral(".mp3");
}

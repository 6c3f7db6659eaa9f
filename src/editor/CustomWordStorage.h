#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include "data/CustomWordText.h"
#include <memory>
#include <optional>

class CustomWordStorage;
class DataEvents;
class EncodedTake;
class WorkerLink;

// One save of a take. A worker thread encodes the MP3 and writes the file
// whole, synced to the disk under a temporary name and renamed into place
// (the folder synced too); then, on the job's thread, the rows go in in one
// short transaction. Reports Progress while encoding and Finished exactly
// once (unless cancelled). All or nothing: on failure no row changed and no
// new file is left; the old sound of a replaced word is deleted only after
// the commit. A row never names a file that is not whole on the disk.
class WordSaveJob : public QObject
{
    Q_OBJECT
public:
    enum class Result { Running, Done, Failed, Cancelled };
    Q_ENUM(Result)
    enum class Mode { Add, Replace };

    ~WordSaveJob() override;

    // Stops the job; it reports nothing afterwards and leaves nothing behind
    // (a file already written is removed; rows are never half-written).
    // No effect once finished.
    void Cancel();

    Mode GetMode() const { return m_mode; }
    Result GetResult() const { return m_result; }
    bool IsRunning() const { return m_result == Result::Running; }
    // Why it failed (for the log; the screen shows its own message).
    QString Error() const { return m_error; }
    // The word failed the bad-word test: stored marked (add) or not at all (replace).
    bool IsRejected() const { return m_bRejected; }
    // After Done: the word's Questions pk_ID, its sound file ID (empty when
    // rejected) and the one saving time used for the name and both rows.
    int WordPk() const { return m_wordPk; }
    QString SoundFileId() const { return m_soundFileId; }
    QDateTime SavingTime() const { return m_savingTime; }
    int PercentDone() const { return m_percent; }

    // "saving ... completed N%"
    static QString ProgressText(int percent);

    // The worker's answer: the file in place, or why there is none.
    struct StoredFile;

signals:
    void Progress(int percent, QString text);
    void Finished(WordSaveJob::Result result, QString error);

private:
    friend class CustomWordStorage;
    WordSaveJob(CustomWordStorage* storage, Mode mode, QString listKey, QString word, QVector<float> samples,
                int wordPk, QString oldSoundFileId, std::shared_ptr<EncodedTake> encoded, QObject* parent);
    void Begin();
    void OnProgress(int percent);
    void OnFileStored(const StoredFile& file);
    void StoreRows();
    // Takes files away on the save thread.
    static void RemoveFiles(const QStringList& paths);
    // Finish, once the files are taken away on the save thread.
    void RemoveThenFinish(const QStringList& paths, Result result, const QString& error = QString());
    void Finish(Result result, const QString& error = QString());

    QPointer<CustomWordStorage> m_storage; // a storage gone mid-save cancels the save
    Mode m_mode;
    QString m_listKey;
    QString m_word;
    QVector<float> m_samples;
    std::shared_ptr<EncodedTake> m_encoded; // the take encoded while recorded, when it was
    int m_wordPk;
    QString m_oldSoundFileId;
    std::shared_ptr<WorkerLink> m_worker;
    QString m_soundFileId;
    QString m_newFilePath;
    // Add: the database's change mark when no twin was found before encoding.
    std::optional<std::pair<qint64, qint64>> m_noTwinsMark;
    QDateTime m_savingTime;
    Result m_result = Result::Running;
    QString m_error;
    bool m_bRejected = false;
    int m_percent = 0;
};

// Stored custom words: one Questions row, one MediaFiles row and one MP3 file
// in the storage folder per word. Writes run in transactions; a row never
// points at a file that is not in place.
class CustomWordStorage : public QObject
{
    Q_OBJECT
public:
    static constexpr int BIT_RATE_KBPS = 64;

    // `events`, when given, hears of every word saved or deleted.
    CustomWordStorage(QSqlDatabase db, QString storageDir, QObject* parent = nullptr, DataEvents* events = nullptr);

    // Starts saving a new word of the list. The job belongs to `parent`
    // (the storage when none); it runs from the event loop. `encoded`, when
    // given, is the take already encoded while it was recorded
    // (TakeEncoder::HandOver): only what remains of it is encoded.
    WordSaveJob* StartAdd(const QString& listKey, const QString& word, const QVector<float>& samples,
                          QObject* parent = nullptr, std::shared_ptr<EncodedTake> encoded = {});
    // Starts replacing the sound of the stored word `wordPk`.
    WordSaveJob* StartReplace(int wordPk, const QString& listKey, const QString& word,
                              const QString& oldSoundFileId, const QVector<float>& samples,
                              QObject* parent = nullptr, std::shared_ptr<EncodedTake> encoded = {});
    // Deletes the word's rows in one transaction, then its sound files. False
    // (and nothing changed) when a statement fails.
    bool DeleteWord(int wordPk);

    // Corrects the spelling of the stored word `wordPk`: its rows take the new
    // spelling (counts and creation time stay) and its recording is renamed
    // after it. A rude spelling makes the word rejected, like a new rude
    // word. The new sound file ID ("" when rejected); nothing when the
    // spelling is not allowed, is a twin, or a step fails (then nothing
    // changed).
    std::optional<QString> RenameWord(int wordPk, const QString& listKey, const QString& word,
                                      const QString& oldSoundFileId);

    // Removes rejected words left from earlier visits; see CustomWordQueries.
    int PurgeRejected(const QString& listKey) const;
    int PurgeAllRejected() const;

    // "<word>_yyyyMMddkkmmss": the word percent-encoded (EncodedWord), the
    // time in en-US digits, the hour 01 ... 24 (24 is the hour after
    // midnight, on the same date). Files named before the encoding keep
    // their names; the rows say which file is a word's.
    static QString SoundFileId(const QString& word, const QDateTime& savingTime);
    // The word as it stands in a file name (CustomWordText::FileNamePart).
    static QString EncodedWord(const QString& word);
    // The word a sound file ID was named from (decoding the part before the
    // last "_"); an ID cut for length gives the word's beginning.
    static QString WordOfSoundFileId(const QString& soundFileId);
    static constexpr int MAX_ENCODED_WORD = CustomWordText::MAX_FILE_NAME_PART;
    QString SoundFilePath(const QString& soundFileId) const { return SoundFilePathIn(m_storageDir, soundFileId); }
    static QString SoundFilePathIn(const QString& storageDir, const QString& soundFileId);
    QString StorageDir() const { return m_storageDir; }
    QSqlDatabase Database() const { return m_db; }
    // Tells the listeners that the words of a list changed (the key is "" when not known).
    void NoteWordsChanged(const QString& listKey) const;

private:
    friend class WordSaveJob;

    QSqlDatabase m_db;
    QString m_storageDir;
    QPointer<DataEvents> m_events;
};

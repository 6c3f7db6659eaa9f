#pragma once
#include <QDateTime>
#include <QFuture>
#include "data/DataEvents.h"
#include "data/StatementCache.h"
#include "data/WalCheckpointer.h"
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QuizDataDocument;

// The word database: one SQLite file holding the words (Questions), their
// sound rows (MediaFiles), the profiles (Profiles) with their word counts
// (WordStats) and finished games (QuizResults), the schema versions
// (Versions) and the custom list names (CustomWordListsNames). Owns one named
// connection. Every failing statement is caught: reads give a default, writes
// report false (or an error text).
class WordDatabase
{
public:
    static constexpr int LEGACY_VERSION = 1;
    static constexpr int VERSION_QUERY_FAILED = -2;
    static inline const QString DECOY_TYPE = QStringLiteral("decoy");
    static inline const QString SOUND_TYPE = QStringLiteral("mp3");
    // Timestamps are stored as local ISO-8601 text with milliseconds, which
    // reads back as the same date and time and sorts chronologically.
    static inline const QString TIMESTAMP_FORMAT = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

    // `connectionName` names the QSqlDatabase connection; tests open several.
    explicit WordDatabase(const QString& connectionName = QStringLiteral("pellorin"));
    ~WordDatabase();
    WordDatabase(const WordDatabase&) = delete;
    WordDatabase& operator=(const WordDatabase&) = delete;

    // Loads the SQLite driver (its plugin and the SQLite library) on a worker
    // and opens nothing, so that the first Open finds it loaded: the start-up
    // does it while the application object is made.
    static QFuture<void> LoadDriverAhead();
    // Opens (creating when missing) the database file; false when it can't be opened.
    // With `holdWrites` an existing file is opened for reading only (see HoldWrites).
    bool Open(const QString& filePath, bool holdWrites = false);
    // While writes are held every statement that would change the file fails
    // (SQLite's query_only), so nothing reaches a file that has not been
    // checked yet. Releasing them also turns the write-ahead log on.
    void HoldWrites();
    // Opens the file for reading only, as a file nothing else changes (SQLite's
    // immutable mode), for a folder where not even the log can be made.
    bool OpenForReadingOnly(const QString& filePath);
    void ReleaseWrites();
    bool WritesHeld() const { return m_bWritesHeld; }
    // Whether the file takes a write now: one is made and rolled back,
    // changing nothing. False for a read-only file or folder.
    bool CanWrite() const;
    // Whether the connection is open on a file (not only in memory).
    bool IsInMemory() const { return m_db.databaseName() == QLatin1String(":memory:"); }
    QSqlDatabase GetDB() const { return m_db; }
    // Where the stores over this database tell what they changed.
    DataEvents& Events() const { return m_events; }
    // The statements kept prepared on this connection (cleared when it closes).
    StatementCache& Statements() const { return m_statements; }
    void Close()
    {
        m_checkpoints.Stop();
        m_statements.Clear();
        m_db.close();
    }
    // Whether the file exists and is something other than an SQLite database
    // (an empty file is a new database).
    static bool IsForeignFile(const QString& filePath);
    // Whether the file can never be read as a database: not one at all, or one
    // whose pages SQLite finds malformed. Checked only after opening or setting
    // up has failed, so the normal start pays nothing for it.
    static bool IsUnreadableFile(const QString& filePath);

    // Start-up: migrates an older database, then creates whatever table is
    // missing (a new database gets them all, and the first profile) and names
    // the custom lists that have no name row; what is there is kept. False
    // when the database is not open, its upgrade failed (the file is then
    // unchanged) or a table, version or name could not be written. A database
    // of a newer version is reopened read-only, untouched (see IsReadOnly).
    bool SetUp();
    // Whether SetUp found a newer version's database and opened it read-only.
    bool IsReadOnly() const { return m_bReadOnly; }
    // Whether the connection itself was opened read-only (whatever the reason).
    bool IsReadOnlyConnection() const;
    // The highest recorded schema version; 0 when none, VERSION_QUERY_FAILED on error.
    int GetVersion() const;

    // Data file arrival: the words, their sound rows and the decoy words, each
    // added only when the database has none of them yet. False when a filling
    // failed (it is then rolled back whole).
    bool FillFromDataFile(const QuizDataDocument& doc);
    // After rows were salvaged into the database, the next filling adds every
    // packaged word, sound row and decoy word that is missing (the salvage may
    // have lost some), instead of only filling empty tables.
    void RequireCompleteFill() { m_bCompleteFill = true; }

    // Whether the database has a table of that name (letter case ignored).
    static bool TableExists(const QSqlDatabase& db, const QString& table);
    bool TableExists(const QString& table) const { return TableExists(m_db, table); }
    // What GetNumberOfRows counts: the stored words (decoys included) or their sound rows.
    enum class StoredRows { Words, SoundRows };
    // The number of those rows; 0 when the count fails.
    int GetNumberOfRows(StoredRows rows) const;

    // Whether a custom list other than `exceptListKey` is named exactly
    // `name`; false when the check fails.
    bool IsListNameTaken(const QString& name, const QString& exceptListKey) const;

    // The name of the custom list, or "n/a: " + key when none or on failure.
    QString GetCustomWordListNameFromDB(const QString& listKey) const;
    // Empty on success; otherwise the database's error message and details
    // (also when no list has that key).
    QString UpdateCustomListName(const QString& listKey, const QString& newName);

    // The indexes of the wrong-answer lookups (WrongAnswerQueries), made when
    // missing; every start runs it, so a file from before them gets them.
    static bool CreateWrongAnswerIndexes(const QSqlDatabase& db);
    static QStringList WrongAnswerIndexNames();

    static QString TimestampText(const QDateTime& time);
    static QDateTime ParseTimestamp(const QVariant& value);

private:
    bool CreateMissingTables(bool hadQuestions);
    void MigrateFrom1();
    bool MigrateFrom2();
    bool CreateProfileTables();
    bool ReopenReadOnly();
    // The per-level scores table, its triggers and index; filled when new.
    bool CreateLevelScores();
    // Each child's word states derived from the answer log (WordStateStore);
    // filled from the log when new.
    bool CreateWordState();
    bool MigrateFrom3();
    bool HasColumn(const QString& table, const QString& column) const;
    bool RecordVersion(int version);
    bool CreateCustomListNames();
    bool FillWords(const QuizDataDocument& doc);
    bool FillSoundRows();
    bool FillDecoyWords(const QuizDataDocument& doc);
    struct NewWord
    {
        QString question, answer, type, topic;
    };
    // Inserts the words in one transaction; a word already stored is skipped.
    bool InsertWords(const QList<NewWord>& words, const QString& what);
    // Ends a transaction: commits when `ok`, otherwise (or when the commit fails) rolls back.
    bool CommitOrRollBack(bool inTransaction, bool ok, const QString& what);
    bool Exec(const QString& sql) const;
    // The first value of a counting statement, values bound by name; 0 when it fails.
    int Count(const QString& sql, const QVariantMap& binds = {}) const;

    QString m_connectionName;
    QSqlDatabase m_db;
    mutable DataEvents m_events;
    mutable StatementCache m_statements;
    // The log's checkpoints off this thread, for a file that takes writes.
    WalCheckpointer m_checkpoints;
    bool m_bNewFile = false;  // opened on a file that did not exist: made unsynced until SetUp
    bool m_bWritesHeld = false;
    bool m_bCompleteFill = false;
    bool m_bReadOnly = false;  // a newer version's file, opened read-only
};

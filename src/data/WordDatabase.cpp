#include "data/WordDatabase.h"
#include "data/AnswerLog.h"
#include "data/WordStateStore.h"
#include "data/QuizDataDocument.h"
#include "data/Word.h"
#include "platform/Clock.h"
#include "platform/Tracer.h"
#include "data/DataConfig.h"
#include "data/ProfileStore.h"
#include "data/DatabaseCheck.h"
#include "data/WrongAnswerQueries.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace {
const QString QUESTIONS_COLUMNS = QStringLiteral(
    "(pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, question TEXT, answer TEXT, type TEXT, "
    "topic TEXT, nRightAnswers INT, nWrongAnswers INT, UNIQUE(question, answer, type, topic) ON CONFLICT FAIL)");
const QString CREATE_QUESTIONS = QStringLiteral("CREATE TABLE IF NOT EXISTS Questions ") + QUESTIONS_COLUMNS;
// A finished game belongs to the profile that played it. Rows from before
// profiles existed take the default: the first profile.
const QString RESULT_PROFILE_COLUMN = QStringLiteral("fk_profile INTEGER NOT NULL DEFAULT 1");
const QString CREATE_QUIZ_RESULTS = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS QuizResults (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, "
    "topic TEXT, nRightAnswers INT, nWrongAnswers INT, ") + RESULT_PROFILE_COLUMN + QStringLiteral(")");
// The children who play. A profile's options sit in its row (NULL: not set
// yet, the app's stored options stand in), so a profile and its options are
// made, copied and deleted together.
const QString CREATE_PROFILES = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS Profiles (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, "
    "name TEXT NOT NULL COLLATE NOCASE, picture TEXT, nQuestionsPerGame INT, answerTextCase INT, levelKey TEXT, "
    "practice INT, UNIQUE(name) ON CONFLICT FAIL)");
// The practice (Classic or Smart) joined the profile's options after version 3
// was first made: a Profiles table without it gets it, NULL until set.
const QString PRACTICE_COLUMN = QStringLiteral("practice INT");
// Each profile's right/wrong counts of the words it has answered; a word
// without a row has none. The counts columns of Questions are no longer read.
const QString CREATE_WORD_STATS = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS WordStats (fk_profile INTEGER NOT NULL, fk_question INTEGER NOT NULL, "
    "nRightAnswers INT NOT NULL DEFAULT 0, nWrongAnswers INT NOT NULL DEFAULT 0, PRIMARY KEY (fk_profile, fk_question))");
// A profile's scores by level, kept in step with WordStats by its triggers in
// the same statement (whoever writes the counts): a game's words are a
// level's lowest scores, read in order from the (profile, level, score) index
// however many words the level or the database holds. The level is the
// word's, which never changes.
const QStringList LEVEL_SCORES_SCHEMA = {
    QStringLiteral(
        "CREATE TABLE IF NOT EXISTS LevelScores (fk_profile INTEGER NOT NULL, fk_question INTEGER NOT NULL, "
        "topic TEXT, score INTEGER NOT NULL, PRIMARY KEY (fk_profile, fk_question))"),
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_LevelScores_profile_topic_score ON LevelScores(fk_profile, topic, score)"),
    QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS trg_WordStats_insert AFTER INSERT ON WordStats BEGIN "
        "INSERT OR REPLACE INTO LevelScores (fk_profile, fk_question, topic, score) VALUES (NEW.fk_profile, "
        "NEW.fk_question, (SELECT topic FROM Questions WHERE pk_ID = NEW.fk_question), "
        "NEW.nRightAnswers - 2*NEW.nWrongAnswers); END"),
    QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS trg_WordStats_update AFTER UPDATE ON WordStats BEGIN "
        "DELETE FROM LevelScores WHERE fk_profile = OLD.fk_profile AND fk_question = OLD.fk_question; "
        "INSERT INTO LevelScores (fk_profile, fk_question, topic, score) VALUES (NEW.fk_profile, NEW.fk_question, "
        "(SELECT topic FROM Questions WHERE pk_ID = NEW.fk_question), NEW.nRightAnswers - 2*NEW.nWrongAnswers); END"),
    QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS trg_WordStats_delete AFTER DELETE ON WordStats BEGIN "
        "DELETE FROM LevelScores WHERE fk_profile = OLD.fk_profile AND fk_question = OLD.fk_question; END"),
};
// The rows of WordStats from before LevelScores existed (or missing from it
// however): rebuilt from WordStats, which any number of runs leaves the same.
const QString FILL_LEVEL_SCORES = QStringLiteral(
    "INSERT OR REPLACE INTO LevelScores (fk_profile, fk_question, topic, score) SELECT s.fk_profile, s.fk_question, "
    "q.topic, s.nRightAnswers - 2*s.nWrongAnswers FROM WordStats s LEFT JOIN Questions q ON q.pk_ID = s.fk_question");
// The problem words are a profile's rows with the lowest scores: the home
// screen asks for one each time it is built, so the score has an index.
const QString CREATE_STATS_SCORE_INDEX = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS idx_WordStats_profile_score ON WordStats(fk_profile, (nRightAnswers - 2*nWrongAnswers))");
// The results log reads one profile's games, newest first.
const QString CREATE_RESULTS_PROFILE_INDEX = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS idx_QuizResults_profile_time ON QuizResults(fk_profile, created_ts)");
// The first profile, present from the first start.
const QString ADD_FIRST_PROFILE = QStringLiteral(
    "INSERT INTO Profiles (pk_ID, created_ts, name, picture) SELECT :id, :created_ts, :name, :picture "
    "WHERE NOT EXISTS (SELECT 1 FROM Profiles)");
const QString CREATE_MEDIA_FILES = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS MediaFiles (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, "
    "topic TEXT, type TEXT, fileName TEXT, fk_questionTable INT)");
const QString CREATE_VERSIONS = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS Versions (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, schemaVersion INT)");
// Indexes for the game's queries: wrong answers look words up by level and
// type, and the game selection and the editor join words to their sound rows.
const QString CREATE_TOPIC_TYPE_INDEX =
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Questions_topic_type ON Questions(topic, type)");
// The wrong-answer search also asks for words of one type from other levels
// and for any word starting with a letter ("question LIKE 'x%'"). LIKE folds
// ASCII case, so only an index in NOCASE order lets SQLite turn the prefix into
// a range; these two keep those searches from reading the whole table.
const QString CREATE_TYPE_QUESTION_INDEX = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS idx_Questions_type_question ON Questions(type, question COLLATE NOCASE)");
// The same level's words of one type starting with a letter, read from the
// index alone: a page of a big custom list reads the words of its letter, not
// the whole list.
const QString CREATE_TOPIC_TYPE_QUESTION_INDEX = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS idx_Questions_topic_type_question ON Questions(topic, type, question COLLATE NOCASE)");
const QString CREATE_QUESTION_INDEX =
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_Questions_question ON Questions(question COLLATE NOCASE)");
const QString CREATE_SOUND_LINK_INDEX =
    QStringLiteral("CREATE INDEX IF NOT EXISTS idx_MediaFiles_fk_questionTable ON MediaFiles(fk_questionTable)");
const QString CREATE_LIST_NAMES = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS CustomWordListsNames (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, listKey TEXT, "
    "name TEXT, UNIQUE(name) ON CONFLICT FAIL)");

void LogElapsed(const QString& what, const QElapsedTimer& timer)
{
    SuperTracer::Log(what + QStringLiteral(" took ") + QString::number(timer.elapsed()) + QStringLiteral(" ms"), 100);
}

void LogError(const QString& what, const QSqlQuery& query)
{
    SuperTracer::Log(what + QStringLiteral(" failed: ") + query.lastError().text(), 100);
}
}

WordDatabase::WordDatabase(const QString& connectionName) : m_connectionName(connectionName)
{
    QObject::connect(&m_events, &DataEvents::AnswerLogged, &m_events, [this] { m_checkpoints.Nudge(); });
}

WordDatabase::~WordDatabase()
{
    m_checkpoints.Stop();
    if (m_db.isValid()) {
        m_statements.Clear();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QFuture<void> WordDatabase::LoadDriverAhead()
{
    return QtConcurrent::run([] {
        // A connection of its own, gone before the worker ends; the plugin stays loaded.
        const QString name = QStringLiteral("pellorin-driver-load");
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QSqlDatabase::removeDatabase(name);
    });
}

bool WordDatabase::Open(const QString& filePath, bool holdWrites)
{
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_checkpoints.Stop();
    m_statements.Clear();
    m_db.close();
    m_db.setConnectOptions(QString());
    m_bReadOnly = false;
    m_db.setDatabaseName(filePath);
    const QFileInfo file(filePath);
    m_bNewFile = !file.exists() || file.size() == 0;
    if (!m_db.open()) {
        SuperTracer::Log(QStringLiteral("Database could not be opened: ") + m_db.lastError().text(), 100);
        return false;
    }
    // Every tap of a game commits a count on the UI thread. With a write-ahead
    // log a commit appends to one file and syncs at checkpoints, instead of
    // syncing a rollback journal and the database at every commit (15-20 ms a
    // tap on a busy disk against well under 1 ms). A crash or kill of the app
    // loses nothing; only a power cut may drop the last few commits, and the
    // file stays consistent either way.
    //
    // A new file holds nothing to lose yet: it is made without syncing to the
    // disk (a first launch shows its first screen sooner), and SetUp turns
    // syncing on once the schema is in. A file a power cut left half-made is
    // set aside and made again at the next start, like any unreadable one.
    Exec(m_bNewFile ? QStringLiteral("PRAGMA synchronous=OFF") : QStringLiteral("PRAGMA synchronous=NORMAL"));
    m_bWritesHeld = false;
    if (holdWrites && !m_bNewFile)
        HoldWrites();  // the log is turned on when the writes are released
    else
        Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    return true;
}

bool WordDatabase::OpenForReadingOnly(const QString& filePath)
{
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_checkpoints.Stop();
    m_statements.Clear();
    m_db.close();
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
    m_db.setDatabaseName(QUrl::fromLocalFile(filePath).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"));
    m_bNewFile = false;
    m_bWritesHeld = false;
    if (!m_db.open()) {
        SuperTracer::Log(QStringLiteral("Database could not be opened for reading: ") + m_db.lastError().text(), 100);
        return false;
    }
    return true;
}

void WordDatabase::HoldWrites()
{
    m_bWritesHeld = Exec(QStringLiteral("PRAGMA query_only=1"));
}

void WordDatabase::ReleaseWrites()
{
    if (!m_bWritesHeld)
        return;
    m_bWritesHeld = false;
    Exec(QStringLiteral("PRAGMA query_only=0"));
    Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

bool WordDatabase::CanWrite() const
{
    if (!m_db.isOpen() || m_bWritesHeld)
        return false;
    // A real change, rolled back: a read-only file grants the write lock
    // (with its log beside it) and refuses only the write itself.
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    const bool wrote = query.exec(QStringLiteral("CREATE TABLE pellorin_write_check (x)"));
    if (!wrote)
        LogError(QStringLiteral("Trying a write"), query);
    query.exec(QStringLiteral("ROLLBACK"));
    return wrote;
}

bool WordDatabase::IsForeignFile(const QString& filePath)
{
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile() || file.size() == 0 || !file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray header("SQLite format 3\0", 16);
    return file.read(header.size()) != header;
}

bool WordDatabase::IsUnreadableFile(const QString& filePath)
{
    return IsForeignFile(filePath) || DatabaseCheck::Run(filePath) == DatabaseCheck::Health::Damaged;
}

bool WordDatabase::Exec(const QString& sql) const
{
    if (!m_db.isOpen())
        return false;
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return true;
    LogError(sql.left(60), query);
    return false;
}

bool WordDatabase::SetUp()
{
    if (!m_db.isOpen())
        return false;
    bool ok = true;
    const bool hadQuestions = TableExists(QStringLiteral("Questions"));
    if (hadQuestions) {
        // A database made before versions were recorded is version 1.
        if (!TableExists(QStringLiteral("Versions")))
            ok = Exec(CREATE_VERSIONS) && RecordVersion(LEGACY_VERSION);
        if (GetVersion() == LEGACY_VERSION)
            MigrateFrom1();
        const int version = GetVersion();
        // A newer release's database is only read: nothing of it is changed.
        if (version > DataConfig::DB_VERSION)
            return ReopenReadOnly();
        // An upgrade that fails leaves the file as it was, to be tried again
        // at the next start; nothing is added around it meanwhile.
        if (version == 2 && !MigrateFrom2())
            return false;
        if (GetVersion() == 3 && !IsReadOnlyConnection() && !MigrateFrom3())
            return false;
    }
    // Whatever table is missing is created and the ones there are kept, with
    // their rows. A new database gets its whole schema this way in one
    // transaction: one write to the disk instead of one per table, which a
    // first launch feels.
    const bool inTransaction = m_db.transaction();
    ok = CreateMissingTables(hadQuestions) && ok;
    if (inTransaction && !m_db.commit()) {
        SuperTracer::Log(QStringLiteral("Committing the schema failed: ") + m_db.lastError().text(), 100);
        m_db.rollback();
        ok = false;
    }
    // Words and counts go in from here on: every commit is kept.
    Exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    m_bNewFile = false;
    // Each tap commits on this thread: its log's checkpoints run on another,
    // and the one SQLite runs in a commit here is left for a log grown long
    // (that one behind).
    if (ok && !IsInMemory() && !IsReadOnlyConnection()) {
        m_checkpoints.Start(m_db.databaseName());
        Exec(QStringLiteral("PRAGMA wal_autocheckpoint=") + QString::number(WalCheckpointer::SAFETY_NET_PAGES));
    }
    return ok;
}

bool WordDatabase::CreateMissingTables(bool hadQuestions)
{
    bool ok = Exec(CREATE_QUESTIONS) && Exec(CREATE_QUIZ_RESULTS) && Exec(CREATE_MEDIA_FILES);
    // Sound rows left from a lost word table name words that are gone, and the
    // new words would reuse their IDs: they go, and the data file's arrival
    // adds the rows of the new words.
    if (ok && !hadQuestions && GetNumberOfRows(StoredRows::SoundRows) > 0)
        ok = Exec(QStringLiteral("DELETE FROM MediaFiles"));
    if (!TableExists(QStringLiteral("Versions")))
        ok = Exec(CREATE_VERSIONS) && ok;
    if (GetVersion() == 0)
        ok = RecordVersion(DataConfig::DB_VERSION) && ok;
    ok = CreateCustomListNames() && ok;
    ok = CreateProfileTables() && ok;
    for (const QString& statement : AnswerLog::SchemaStatements())
        ok = Exec(statement) && ok;
    ok = CreateWordState() && ok;
    if (TableExists(QStringLiteral("Questions")))
        ok = Exec(CREATE_TOPIC_TYPE_INDEX) && Exec(CREATE_TYPE_QUESTION_INDEX) && Exec(CREATE_QUESTION_INDEX)
            && Exec(CREATE_TOPIC_TYPE_QUESTION_INDEX) && CreateWrongAnswerIndexes(m_db) && ok;
    if (TableExists(QStringLiteral("MediaFiles")))
        ok = Exec(CREATE_SOUND_LINK_INDEX) && ok;
    return ok;
}

namespace {
// The wrong-answer lookups read a window of a level's, a type's or a
// letter's words in the shuffled order of WrongAnswerQueries::PICK_KEY, so
// each shape of lookup has an index ending in that order, followed by what
// the lookup reads (the level and the text) so that it reads the index alone:
// name, the columns before the order, the columns after it. None starts with
// the level alone: the game selection reads a level's unscored words in the
// order of the (topic, type) index, which these must not take over.
struct WrongAnswerIndex
{
    QString name, before, after;
};
const QString LETTER_COLUMN = WrongAnswerQueries::FIRST_LETTER + QStringLiteral(" COLLATE NOCASE, ");
const QList<WrongAnswerIndex> WRONG_ANSWER_INDEXES = {
    {QStringLiteral("idx_Questions_pick_type_topic_letter"), QStringLiteral("type, topic, ") + LETTER_COLUMN,
     QStringLiteral(", question")},
    {QStringLiteral("idx_Questions_pick_type_topic"), QStringLiteral("type, topic, "), QStringLiteral(", question")},
    {QStringLiteral("idx_Questions_pick_type_letter"), QStringLiteral("type, ") + LETTER_COLUMN,
     QStringLiteral(", topic, question")},
    {QStringLiteral("idx_Questions_pick_type"), QStringLiteral("type, "), QStringLiteral(", topic, question")},
    {QStringLiteral("idx_Questions_pick_letter"), LETTER_COLUMN, QStringLiteral(", topic, question")},
    {QStringLiteral("idx_Questions_pick"), QString(), QStringLiteral(", topic, question")},
};
}  // namespace

QStringList WordDatabase::WrongAnswerIndexNames()
{
    QStringList names;
    for (const WrongAnswerIndex& index : WRONG_ANSWER_INDEXES)
        names << index.name;
    return names;
}

bool WordDatabase::CreateWrongAnswerIndexes(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    for (const WrongAnswerIndex& index : WRONG_ANSWER_INDEXES) {
        const QString sql = QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON Questions(%2%3%4)")
                                .arg(index.name, index.before, WrongAnswerQueries::PICK_KEY, index.after);
        if (!query.exec(sql)) {
            LogError(QStringLiteral("Creating ") + index.name, query);
            return false;
        }
    }
    return true;
}

void WordDatabase::MigrateFrom1()
{
    // Rebuild Questions with the current definition (unique rule included).
    // The rebuild runs in one transaction so that an interruption between the
    // drop and the rename can't lose the words; a failing step rolls it back
    // and leaves the old table as it was.
    const bool inTransaction = m_db.transaction();
    const bool rebuilt =
        Exec(QStringLiteral("CREATE TABLE Questions_TEMP ") + QUESTIONS_COLUMNS)
        && Exec(QStringLiteral(
            "INSERT INTO Questions_TEMP (pk_ID, created_ts, question, answer, type, topic, nRightAnswers, "
            "nWrongAnswers) SELECT pk_ID, created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers "
            "FROM Questions"))
        && Exec(QStringLiteral("DROP TABLE Questions"))
        && Exec(QStringLiteral("ALTER TABLE Questions_TEMP RENAME TO Questions"));
    if (inTransaction) {
        if (rebuilt)
            m_db.commit();
        else
            m_db.rollback();
    }
    SuperTracer::Log(rebuilt ? QStringLiteral("Database migrated to version 2")
                             : QStringLiteral("Database rebuild to version 2 failed"), 100);
    // Recorded even when the rebuild failed, so it is tried only once.
    RecordVersion(2);
}

bool WordDatabase::CreateProfileTables()
{
    // Games stored before profiles existed get the first profile's key.
    const bool resultsKeyed = !TableExists(QStringLiteral("QuizResults"))
        || HasColumn(QStringLiteral("QuizResults"), QStringLiteral("fk_profile"))
        || Exec(QStringLiteral("ALTER TABLE QuizResults ADD COLUMN ") + RESULT_PROFILE_COLUMN);
    if (!resultsKeyed || !Exec(CREATE_PROFILES))
        return false;
    // Added only when missing, so a second run changes nothing. A file opened
    // for reading only keeps its columns (the profiles' practice reads as unset).
    const bool practiceKept = HasColumn(QStringLiteral("Profiles"), QStringLiteral("practice"))
        || m_db.connectOptions().contains(QStringLiteral("QSQLITE_OPEN_READONLY"))
        || Exec(QStringLiteral("ALTER TABLE Profiles ADD COLUMN ") + PRACTICE_COLUMN);
    if (!practiceKept || !Exec(CREATE_WORD_STATS) || !Exec(CREATE_STATS_SCORE_INDEX) || !CreateLevelScores()
        || (TableExists(QStringLiteral("QuizResults")) && !Exec(CREATE_RESULTS_PROFILE_INDEX)))
        return false;
    // Asked first: a database opened for reading only takes no INSERT, even an empty one.
    if (Count(QStringLiteral("SELECT COUNT(*) FROM Profiles")) > 0)
        return true;
    QSqlQuery query(m_db);
    query.prepare(ADD_FIRST_PROFILE);
    query.bindValue(QStringLiteral(":id"), ProfileStore::FIRST_PROFILE_ID);
    query.bindValue(QStringLiteral(":created_ts"), TimestampText(Clock::WallNow()));
    query.bindValue(QStringLiteral(":name"), ProfileStore::FIRST_PROFILE_NAME);
    query.bindValue(QStringLiteral(":picture"), ProfileStore::FIRST_PICTURE);
    if (query.exec())
        return true;
    LogError(QStringLiteral("Adding the first profile"), query);
    return false;
}

bool WordDatabase::CreateLevelScores()
{
    // Made and filled in the schema's (or the upgrade's) transaction: a kill
    // leaves the file without it, and the next start makes it again.
    const bool existed = TableExists(QStringLiteral("LevelScores"));
    // A file opened for reading only takes no table: a temporary one, filled
    // once, serves the games of this run (nothing changes the counts).
    if (!existed && m_db.connectOptions().contains(QStringLiteral("QSQLITE_OPEN_READONLY")))
        return Exec(QString(LEVEL_SCORES_SCHEMA.at(0)).replace(QStringLiteral("CREATE TABLE IF NOT EXISTS"),
                                                               QStringLiteral("CREATE TEMP TABLE")))
            && Exec(QString(LEVEL_SCORES_SCHEMA.at(1))
                        .replace(QStringLiteral("INDEX IF NOT EXISTS idx"), QStringLiteral("INDEX IF NOT EXISTS temp.idx")))
            && Exec(FILL_LEVEL_SCORES);
    for (const QString& statement : LEVEL_SCORES_SCHEMA)
        if (!Exec(statement))
            return false;
    return existed || Exec(FILL_LEVEL_SCORES);
}

bool WordDatabase::HasColumn(const QString& table, const QString& column) const
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(:table) WHERE name = :column"));
    query.bindValue(QStringLiteral(":table"), table);
    query.bindValue(QStringLiteral(":column"), column);
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

bool WordDatabase::MigrateFrom2()
{
    // Everything recorded so far becomes the first profile's: its counts move
    // to WordStats and its games get the first profile's key. One transaction:
    // a failure or a kill leaves the version 2 file whole. Each step can run
    // again over its own result (copies ignore rows already there, the column
    // is added only when missing), so the upgrade is idempotent as well.
    QElapsedTimer timer;
    timer.start();
    if (!m_db.transaction()) {
        SuperTracer::Log(QStringLiteral("The upgrade to version 3 could not start: ") + m_db.lastError().text(), 100);
        return false;
    }
    bool ok = Exec(CREATE_QUIZ_RESULTS) && CreateProfileTables();
    QSqlQuery copy(m_db);
    ok = ok && copy.prepare(QStringLiteral(
        "INSERT OR IGNORE INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers) "
        "SELECT :profile, pk_ID, COALESCE(nRightAnswers, 0), COALESCE(nWrongAnswers, 0) FROM Questions "
        "WHERE COALESCE(nRightAnswers, 0) <> 0 OR COALESCE(nWrongAnswers, 0) <> 0"));
    copy.bindValue(QStringLiteral(":profile"), ProfileStore::FIRST_PROFILE_ID);
    ok = ok && copy.exec();
    if (!ok && copy.lastError().isValid())
        LogError(QStringLiteral("Moving the counts"), copy);
    copy.finish();
    // The old columns keep no second copy of the counts.
    ok = ok
        && Exec(QStringLiteral("UPDATE Questions SET nRightAnswers = 0, nWrongAnswers = 0 "
                               "WHERE nRightAnswers <> 0 OR nWrongAnswers <> 0"))
        && Exec(QStringLiteral("DROP INDEX IF EXISTS idx_Questions_score"))
        && RecordVersion(3);
    ok = CommitOrRollBack(true, ok, QStringLiteral("The upgrade to version 3"));
    LogElapsed(QStringLiteral("The upgrade to version 3"), timer);
    return ok;
}

bool WordDatabase::IsReadOnlyConnection() const
{
    return m_db.connectOptions().contains(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

bool WordDatabase::CreateWordState()
{
    // Made and filled in the schema's (or the upgrade's) transaction, like
    // LevelScores: a kill leaves the file without them, and the next start
    // derives them again from the log.
    const bool existed = TableExists(QStringLiteral("WordState")) && TableExists(QStringLiteral("ChartKnown"))
        && TableExists(QStringLiteral("ChartGames"));
    // A file opened for reading only gets temporary ones for this run.
    const bool readOnly = IsReadOnlyConnection();
    if (existed && readOnly)
        return true;
    for (const QString& statement :
         readOnly ? WordStateStore::TemporarySchemaStatements() : WordStateStore::SchemaStatements())
        if (!Exec(statement))
            return false;
    return existed || !TableExists(QStringLiteral("AnswerLog")) || WordStateStore(m_db).RebuildAll();
}

bool WordDatabase::MigrateFrom3()
{
    // Version 4 derives each child's word states from the answer log. One
    // transaction: a failure or a kill leaves the version 3 file whole.
    QElapsedTimer timer;
    timer.start();
    if (!m_db.transaction()) {
        SuperTracer::Log(QStringLiteral("The upgrade to version 4 could not start: ") + m_db.lastError().text(), 100);
        return false;
    }
    bool ok = true;
    for (const QString& statement : AnswerLog::SchemaStatements())
        ok = ok && Exec(statement);
    ok = ok && CreateProfileTables() && CreateWordState() && RecordVersion(4);
    ok = CommitOrRollBack(true, ok, QStringLiteral("The upgrade to version 4"));
    LogElapsed(QStringLiteral("The upgrade to version 4"), timer);
    return ok;
}

bool WordDatabase::ReopenReadOnly()
{
    SuperTracer::Log(QStringLiteral("The database is from a newer version: opened read-only"), 100);
    m_checkpoints.Stop();
    m_statements.Clear();
    m_db.close();
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    m_bReadOnly = m_db.open();
    m_bNewFile = false;
    return m_bReadOnly;
}

bool WordDatabase::RecordVersion(int version)
{
    if (!m_db.isOpen())
        return false;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO Versions (created_ts, schemaVersion) VALUES (:created_ts, :schemaVersion)"));
    query.bindValue(QStringLiteral(":created_ts"), TimestampText(Clock::WallNow()));
    query.bindValue(QStringLiteral(":schemaVersion"), version);
    if (query.exec())
        return true;
    LogError(QStringLiteral("Recording the schema version"), query);
    return false;
}

int WordDatabase::GetVersion() const
{
    if (!m_db.isOpen())
        return VERSION_QUERY_FAILED;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT MAX(schemaVersion) FROM Versions")) || !query.next())
        return VERSION_QUERY_FAILED;
    return query.value(0).isNull() ? 0 : query.value(0).toInt();
}

bool WordDatabase::CreateCustomListNames()
{
    if (!Exec(CREATE_LIST_NAMES))
        return false;
    if (Count(QStringLiteral("SELECT COUNT(*) FROM CustomWordListsNames")) >= DataConfig::CUSTOM_WORD_LISTS)
        return true;
    // Each list without a name row gets its default name; named lists keep theirs.
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral(
        "INSERT INTO CustomWordListsNames (listKey, name) SELECT :listKey, :name "
        "WHERE NOT EXISTS (SELECT 1 FROM CustomWordListsNames WHERE listKey = :sameKey)"));
    bool ok = true;
    for (int i = 1; i <= DataConfig::CUSTOM_WORD_LISTS; ++i) {
        const QString key = QStringLiteral("custom%1").arg(i);
        query.bindValue(QStringLiteral(":listKey"), key);
        query.bindValue(QStringLiteral(":name"), QStringLiteral("Custom %1").arg(i));
        query.bindValue(QStringLiteral(":sameKey"), key);
        if (!query.exec()) {
            LogError(QStringLiteral("Adding a custom list name"), query);
            ok = false;
        }
    }
    return ok;
}

bool WordDatabase::FillFromDataFile(const QuizDataDocument& doc)
{
    if (!m_db.isOpen())
        return false;
    // A filling that fails stops the ones after it, so that the next arrival
    // finds the database as empty as this one did and tries them all again.
    const bool complete = m_bCompleteFill;
    if ((complete || GetNumberOfRows(StoredRows::Words) == 0) && !FillWords(doc))
        return false;
    if ((complete || GetNumberOfRows(StoredRows::SoundRows) == 0) && !FillSoundRows())
        return false;
    const QVariantMap decoy{{QStringLiteral(":type"), DECOY_TYPE}};
    if ((complete || Count(QStringLiteral("SELECT COUNT(*) FROM Questions WHERE type = :type"), decoy) == 0)
        && !FillDecoyWords(doc))
        return false;
    m_bCompleteFill = false;
    return true;
}

bool WordDatabase::FillWords(const QuizDataDocument& doc)
{
    QList<NewWord> words;
    for (const auto& page : doc.Pages())
        if (doc.PageTypeOf(page) == QLatin1String("quizX"))
            words.append({page.questionText, page.answerText, page.questionType, page.topic});
    return InsertWords(words, QStringLiteral("Adding the words"));
}

bool WordDatabase::FillDecoyWords(const QuizDataDocument& doc)
{
    QList<NewWord> words;
    for (const QString& word : doc.DecoyWords())
        words.append({word, word, DECOY_TYPE, QString(QLatin1String(""))});
    return InsertWords(words, QStringLiteral("Adding the decoy words"));
}

bool WordDatabase::CommitOrRollBack(bool inTransaction, bool ok, const QString& what)
{
    if (!inTransaction)
        return ok;
    if (ok && m_db.commit())
        return true;
    SuperTracer::Log(what + QStringLiteral(" failed: ") + m_db.lastError().text(), 100);
    m_db.rollback();
    return false;
}

bool WordDatabase::InsertWords(const QList<NewWord>& words, const QString& what)
{
    QElapsedTimer timer;
    timer.start();
    const bool inTransaction = m_db.transaction();
    QSqlQuery query(m_db);
    // A word already stored for its level and type is skipped (OR IGNORE
    // applies the unique rule without failing), so any failure is a real one.
    bool ok = query.prepare(QStringLiteral(
        "INSERT OR IGNORE INTO Questions (created_ts, question, answer, type, topic, nRightAnswers, nWrongAnswers) "
        "VALUES (:created_ts, :question, :answer, :type, :topic, 0, 0)"));
    const QString now = TimestampText(Clock::WallNow());
    for (const NewWord& word : words) {
        if (!ok)
            break;
        query.bindValue(QStringLiteral(":created_ts"), now);
        query.bindValue(QStringLiteral(":question"), word.question);
        query.bindValue(QStringLiteral(":answer"), word.answer);
        query.bindValue(QStringLiteral(":type"), word.type);
        query.bindValue(QStringLiteral(":topic"), word.topic);
        ok = query.exec();
    }
    if (!ok)
        LogError(what, query);
    query.finish();
    ok = CommitOrRollBack(inTransaction, ok, what);
    LogElapsed(what, timer);
    return ok;
}

bool WordDatabase::FillSoundRows()
{
    QElapsedTimer timer;
    timer.start();
    struct WordRow
    {
        int id;
        QString answer;
        QString topic;
    };
    QList<WordRow> words;
    QSqlQuery select(m_db);
    select.prepare(QStringLiteral(
        "SELECT pk_ID, question, answer, topic FROM Questions WHERE type <> :decoy AND topic NOT LIKE 'custom%' "
        "AND NOT EXISTS (SELECT 1 FROM MediaFiles WHERE fk_questionTable = Questions.pk_ID) ORDER BY pk_ID"));
    select.bindValue(QStringLiteral(":decoy"), DECOY_TYPE);
    if (!select.exec()) {
        LogError(QStringLiteral("Reading the words"), select);
        return false;
    }
    while (select.next())
        words.append({select.value(0).toInt(), select.value(2).toString(), select.value(3).toString()});
    select.finish();

    const bool inTransaction = m_db.transaction();
    QSqlQuery insert(m_db);
    bool ok = insert.prepare(QStringLiteral(
        "INSERT INTO MediaFiles (created_ts, topic, type, fileName, fk_questionTable) "
        "VALUES (:created_ts, :topic, :type, :fileName, :fk_questionTable)"));
    const QString now = TimestampText(Clock::WallNow());
    for (const auto& word : words) {
        if (!ok)
            break;
        insert.bindValue(QStringLiteral(":created_ts"), now);
        insert.bindValue(QStringLiteral(":topic"), word.topic);
        insert.bindValue(QStringLiteral(":type"), SOUND_TYPE);
        insert.bindValue(QStringLiteral(":fileName"), Word::SimplifyString(word.answer));
        insert.bindValue(QStringLiteral(":fk_questionTable"), word.id);
        ok = insert.exec();
    }
    if (!ok)
        LogError(QStringLiteral("Adding the sound rows"), insert);
    insert.finish();
    ok = CommitOrRollBack(inTransaction, ok, QStringLiteral("Adding the sound rows"));
    LogElapsed(QStringLiteral("Adding the sound rows"), timer);
    return ok;
}

bool WordDatabase::TableExists(const QSqlDatabase& db, const QString& table)
{
    const QStringList tables = db.tables(QSql::Tables);
    for (const QString& name : tables)
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int WordDatabase::Count(const QString& sql, const QVariantMap& binds) const
{
    if (!m_db.isOpen())
        return 0;
    QSqlQuery query(m_db);
    if (!query.prepare(sql))
        return 0;
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

int WordDatabase::GetNumberOfRows(StoredRows rows) const
{
    return Count(rows == StoredRows::Words ? QStringLiteral("SELECT COUNT(*) FROM Questions")
                                           : QStringLiteral("SELECT COUNT(*) FROM MediaFiles"));
}

bool WordDatabase::IsListNameTaken(const QString& name, const QString& exceptListKey) const
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM CustomWordListsNames WHERE name = :name AND listKey <> :listKey"),
                 {{QStringLiteral(":name"), name}, {QStringLiteral(":listKey"), exceptListKey}})
        > 0;
}

QString WordDatabase::GetCustomWordListNameFromDB(const QString& listKey) const
{
    const QString fallback = QStringLiteral("n/a: ") + listKey;
    if (!m_db.isOpen())
        return fallback;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT name FROM CustomWordListsNames WHERE listKey = :listKey LIMIT 1"));
    query.bindValue(QStringLiteral(":listKey"), listKey);
    if (query.exec() && query.next())
        return query.value(0).toString();
    return fallback;
}

QString WordDatabase::UpdateCustomListName(const QString& listKey, const QString& newName)
{
    if (!m_db.isOpen())
        return QStringLiteral("SQL Error message:database not openSQL Error details:");
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE CustomWordListsNames SET name = :name WHERE listKey = :listKey"));
    query.bindValue(QStringLiteral(":name"), newName);
    query.bindValue(QStringLiteral(":listKey"), listKey);
    if (query.exec() && query.numRowsAffected() > 0) {
        emit m_events.CustomListRenamed(listKey);
        return QString();
    }
    if (query.lastError().type() == QSqlError::NoError)
        return QStringLiteral("SQL Error message:no custom list ") + listKey + QStringLiteral("SQL Error details:");
    const QSqlError error = query.lastError();
    return QStringLiteral("SQL Error message:") + error.databaseText() + QStringLiteral("SQL Error details:")
        + error.driverText();
}

QString WordDatabase::TimestampText(const QDateTime& time)
{
    return time.toLocalTime().toString(TIMESTAMP_FORMAT);
}

QDateTime WordDatabase::ParseTimestamp(const QVariant& value)
{
    return QDateTime::fromString(value.toString(), TIMESTAMP_FORMAT);
}

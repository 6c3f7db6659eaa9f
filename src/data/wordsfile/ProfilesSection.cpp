/*
 * Carries the profiles of a device, with their word counts, answers and quiz results, into a words
 * file and back. On export, Gather reads the device into memory, and Steps and Write work from
 * that copy. On import, Load checks the file and keeps its rows, FinalNames and DefaultArrivals
 * settle who is merged, added or left out, Apply writes to the device and Commit publishes the
 * totals. Custom lists and words are looked up through m_lists, so its ids must be ready before
 * Write, Load and Apply ask for them. Progress steps are counted up front with the same arithmetic
 * as the loops that report them.
 */
#include "data/wordsfile/ProfilesSection.h"
#include "data/WordStateStore.h"
#include "data/BatchInsert.h"
#include "data/LevelData.h"
#include "data/ProfileStore.h"
#include "data/WordDatabase.h"
#include "data/wordsfile/CustomListsSection.h"
#include "data/wordsfile/TransferProgress.h"
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using WordsFileFormat::Refusal;
using ProfilesSection::Arrival;

namespace {
// Rows read or written between two steps of the progress bar.
constexpr int ROWS_PER_STEP = 2000;
// The built-in levels' keys (the words' topics) and the options a profile may
// hold, as the options screen offers them.
const QStringList BUILT_IN_LEVELS = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4"), QStringLiteral("5")};
// Both ends are allowed: 3 and 15 pass, 2 and 16 are refused. A profile without a choice holds
// NULL, which passes too.
constexpr int QUESTIONS_MIN = 3, QUESTIONS_MAX = 15;
// These are numbers of choices, so the stored values run from 0 to 2 and from 0 to 1; Load passes
// the count less one as the upper bound.
constexpr int LETTER_CASES = 3, PRACTICES = 2;
// Sanity bounds of the carried values.
constexpr qint64 MAX_COUNT = 1000000000;
// One day: 24 * 3600 * 1000 = 86,400,000 ms, which still fits the int that an answer's time is
// read into.
constexpr qint64 MAX_RESPONSE_MS = 24LL * 3600 * 1000;
// Compared with SQLite's length(), which counts characters of a text and not its bytes.
constexpr int MAX_LEVEL_NAME = 40;
// In milliseconds: a locked device database is waited for up to five seconds before a read fails.
const QString DEVICE_OPTIONS = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");

// Takes the error from the query itself, so it must be called before that query is prepared or run
// again.
QString Failed(const QString& what, const QSqlQuery& query) { return what + QStringLiteral(": ") + query.lastError().text(); }

// The prefix alone decides; whatever follows "custom" tells one list from another. The export
// sends such topics through m_lists and writes the rest as plain level and text.
bool IsCustomTopic(const QString& topic) { return topic.startsWith(QStringLiteral("custom")); }

// The separator keeps the two parts from running together: level "1" with "2a" and level "12" with
// "a" would both give "12a" without it. Lookups must build their key here as well, or they find
// nothing.
QString Key(const QString& level, const QString& text) { return level + QChar(0x1F) + text; }

// The device's built-in words by level and text.
bool BuiltInWords(const QSqlDatabase& db, QHash<QString, int>* words, QString* error)
{
    // Load uses the result to check the words of a file, Apply to find their device ids.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Decoys stay out, so a file that names a decoy's text finds no word here. A row whose type is
    // NULL is dropped as well, since NULL <> x is not true in SQL.
    query.prepare(QStringLiteral("SELECT pk_ID, topic, question FROM Questions WHERE type <> :decoy "
                                 "AND topic NOT LIKE 'custom%'"));
    query.bindValue(QStringLiteral(":decoy"), WordDatabase::DECOY_TYPE);
    if (!query.exec()) {
        *error = Failed(QStringLiteral("reading the built-in words"), query);
        return false;
    }
    // If two rows share level and text, the one read later replaces the earlier, so a key leads to
    // one id.
    while (query.next())
        words->insert(Key(query.value(1).toString(), query.value(2).toString()), query.value(0).toInt());
    return true;
}

// An empty list can mean a device without profiles or a failed read, so callers must look at ok
// before they use it.
QList<ProfilesSection::DeviceProfile> ReadDeviceProfiles(const QSqlDatabase& db, bool* ok)
{
    QList<ProfilesSection::DeviceProfile> profiles;
    QSqlQuery query(db);
    *ok = query.exec(QStringLiteral("SELECT pk_ID, name FROM Profiles ORDER BY pk_ID"));
    while (*ok && query.next())
        profiles.append({query.value(0).toInt(), query.value(1).toString()});
    return profiles;
}

// How many rows of a statement's table break a rule; -1 when it fails.
qint64 BadRows(const QSqlDatabase& db, const QString& sql, const QVariantMap& binds = {})
{
    // The statement has to yield one number in its first column. Failing to prepare, to run or to
    // give a row all end in -1, which callers must tell apart from a count of bad rows.
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return -1;
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// Asks for the type SQLite delivered, not whether the value converts: a text "5" is refused,
// although toInt() would turn it into 5.
bool IsInteger(const QVariant& value)
{
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
}

// NULL passes as "not chosen", which Apply relies on: its COALESCE and its inserts take a NULL
// option as it is.
bool IsOption(const QVariant& value, int low, int high)
{
    return value.isNull() || (IsInteger(value) && value.toInt() >= low && value.toInt() <= high);
}

// For a query already prepared and bound. On failure the caller gets its own words in front of the
// database's message and just has to return false.
bool Exec(QSqlQuery& query, const QString& what, QString* error)
{
    if (query.exec())
        return true;
    *error = Failed(what, query);
    return false;
}
}  // namespace

namespace ProfilesSection {

// The length is counted in QString's UTF-16 units. "Ann (2)" passes, so a name made by FreeName
// can be carried again; "(2)" fails for want of a letter. Comparing with trimmed() refuses outer
// spaces and also a closing line break, which "$" in the pattern would let through.
bool IsCarriableName(const QString& name)
{
    static const QRegularExpression allowed(QStringLiteral("^[\\p{L}\\p{N}' \\x{2019}()-]+$"));
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    return name == name.trimmed() && !name.isEmpty() && name.size() <= ProfileStore::MAX_NAME_LENGTH
        && allowed.match(name).hasMatch() && letter.match(name).hasMatch();
}

// Tries the name itself, then numbered forms from 2 on. With "Ann" and "ann (2)" taken, "Ann"
// becomes "Ann (3)". It ends because each n gives another suffix and the taken names are finite in
// number.
QString FreeName(const QString& name, const QStringList& taken)
{
    const auto isTaken = [&](const QString& candidate) {
        for (const QString& other : taken)
            if (other.compare(candidate, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString free = name;
    for (int n = 2; isTaken(free); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // Each try starts from the original name, so suffixes do not pile up. The name is cut by
        // the suffix's length to stay within the limit, and trimmed so that a cut just after a
        // space does not leave two spaces before the bracket.
        free = name.left(ProfileStore::MAX_NAME_LENGTH - suffix.size()).trimmed() + suffix;
    }
    return free;
}

// Tells whether one of the three tables holds a row, whichever profile it belongs to. EXISTS stops
// at the first row found, so a long log costs nothing. A failed query answers false, just as empty
// tables do.
bool AnyProgress(const QSqlDatabase& device)
{
    QSqlQuery query(device);
    return query.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM WordStats) OR EXISTS (SELECT 1 FROM AnswerLog) "
                                     "OR EXISTS (SELECT 1 FROM QuizResults)"))
        && query.next() && query.value(0).toInt() != 0;
}

}  // namespace ProfilesSection

// --- export -----------------------------------------------------------------

bool ProfilesExport::Gather(const DeviceContext& context, QString* error)
{
    // Starting empty lets Gather run again without doubling the rows. After a failure the lists
    // may be partly filled, so Write should follow a successful Gather only.
    m_profiles.clear();
    m_words.clear();
    m_counts.clear();
    m_answers.clear();
    m_results.clear();
    QSqlQuery query(context.device);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT pk_ID, name, picture, created_ts, nQuestionsPerGame, answerTextCase, "
                                   "levelKey, practice FROM Profiles ORDER BY pk_ID"))) {
        *error = Failed(QStringLiteral("Reading the profiles"), query);
        return false;
    }
    // Answers below whether a row's profile still exists. Rows of other ids are skipped, because
    // the file's tables refer to Profiles and Load refuses a row without its profile.
    QHash<int, int> profileIndex;
    while (query.next()) {
        profileIndex.insert(query.value(0).toInt(), int(m_profiles.size()));
        // The values follow the order of Profile's fields, not of the query: levelKey, column 6,
        // comes before columns 4 and 5. The options are handed on as QVariant so that a NULL
        // reaches the file as NULL rather than as 0.
        m_profiles.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                           query.value(3).toString(), query.value(6).toString(), query.value(4), query.value(5),
                           query.value(7)});
    }
    // Built-in and custom words together, by device id. A count or answer of a decoy finds no
    // entry here, so Write leaves it behind.
    query.prepare(QStringLiteral("SELECT pk_ID, topic, question FROM Questions WHERE type <> :decoy"));
    query.bindValue(QStringLiteral(":decoy"), WordDatabase::DECOY_TYPE);
    if (!query.exec()) {
        *error = Failed(QStringLiteral("Reading the words"), query);
        return false;
    }
    while (query.next())
        m_words.insert(query.value(0).toInt(), {query.value(1).toString(), query.value(2).toString()});
    if (!query.exec(QStringLiteral("SELECT fk_profile, fk_question, nRightAnswers, nWrongAnswers FROM WordStats "
                                   "ORDER BY fk_profile, fk_question"))) {
        *error = Failed(QStringLiteral("Reading the counts"), query);
        return false;
    }
    // The profile and word ids stay those of the device; Write turns the word ids into references
    // of the file.
    while (query.next())
        if (profileIndex.contains(query.value(0).toInt()))
            m_counts.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(), query.value(3).toInt()});
    if (!query.exec(QStringLiteral("SELECT profileId, wordId, answeredAt, localDay, gameId, isRight, firstTap, "
                                   "responseMs FROM AnswerLog ORDER BY pk_ID"))) {
        *error = Failed(QStringLiteral("Reading the answers"), query);
        return false;
    }
    // Read in the order of pk_ID and written in that order, so the file's own ids rise the same
    // way and Load, reading by id, gets the answers back in sequence.
    while (query.next())
        if (profileIndex.contains(query.value(0).toInt()))
            m_answers.append(Answer{query.value(0).toInt(), query.value(1).toInt(),
                              {query.value(2).toLongLong(), query.value(3).toInt(), query.value(4).toLongLong(),
                               query.value(5).toInt() != 0, query.value(6).toInt() != 0, query.value(7).toInt()}});
    if (!query.exec(QStringLiteral("SELECT fk_profile, created_ts, topic, nRightAnswers, nWrongAnswers FROM QuizResults "
                                   "ORDER BY pk_ID"))) {
        *error = Failed(QStringLiteral("Reading the results"), query);
        return false;
    }
    // The topic is kept as the text it is and not tied to a list, so a result can be carried even
    // when its list is not.
    while (query.next())
        if (profileIndex.contains(query.value(0).toInt()))
            m_results.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString(),
                              query.value(3).toInt(), query.value(4).toInt()});
    return true;
}

// Valid after Gather. 4,500 rows give 1 + 4500 / 2000 = 3: Write reports at row 2,000, at row
// 4,000 and once at its end.
qint64 ProfilesExport::Steps() const
{
    return 1 + (m_counts.size() + m_answers.size() + m_results.size()) / ROWS_PER_STEP;
}

bool ProfilesExport::Write(QSqlDatabase file, const DeviceContext& context, QString* error)
{
    QSqlQuery query(file);
    // Lists and Words, which two of these tables refer to, are not created here. The columns
    // without NOT NULL are those where NULL has a meaning: an unset option, or the unused one of
    // the two ways to name a level or a word.
    for (const char* sql : {
             "CREATE TABLE Profiles (id INTEGER PRIMARY KEY, position INTEGER NOT NULL, name TEXT NOT NULL, "
             "picture TEXT, created TEXT, questionsPerGame INTEGER, letterCase INTEGER, level TEXT, "
             "levelListId INTEGER REFERENCES Lists(id), practice INTEGER)",
             "CREATE TABLE ProfileWords (id INTEGER PRIMARY KEY, level TEXT, word TEXT, "
             "customWordId INTEGER REFERENCES Words(id))",
             "CREATE TABLE WordCounts (profileId INTEGER NOT NULL REFERENCES Profiles(id), "
             "wordRef INTEGER NOT NULL REFERENCES ProfileWords(id), nRight INTEGER NOT NULL, nWrong INTEGER NOT NULL, "
             "PRIMARY KEY (profileId, wordRef))",
             "CREATE TABLE Answers (id INTEGER PRIMARY KEY, profileId INTEGER NOT NULL REFERENCES Profiles(id), "
             "wordRef INTEGER NOT NULL REFERENCES ProfileWords(id), answeredAt INTEGER NOT NULL, "
             "localDay INTEGER NOT NULL, gameId INTEGER NOT NULL, isRight INTEGER NOT NULL, "
             "firstTap INTEGER NOT NULL, responseMs INTEGER NOT NULL)",
             "CREATE TABLE Results (id INTEGER PRIMARY KEY, profileId INTEGER NOT NULL REFERENCES Profiles(id), "
             "created TEXT NOT NULL, level TEXT NOT NULL, nRight INTEGER NOT NULL, nWrong INTEGER NOT NULL)"}) {
        if (!query.exec(QString::fromLatin1(sql))) {
            *error = Failed(QStringLiteral("Creating the profiles' tables"), query);
            return false;
        }
    }
    // One counter runs through counts, answers and results. Starting it anew for each table would
    // lose the remainders, and the bar would fall short of Steps: 1,500 counts and 1,500 answers
    // make one step together but none apart.
    int rows = 0;
    const auto step = [&] {
        if (++rows % ROWS_PER_STEP == 0 && context.progress)
            context.progress->Advance();
    };
    QSqlQuery profile(file);
    profile.prepare(QStringLiteral("INSERT INTO Profiles (id, position, name, picture, created, questionsPerGame, "
                                   "letterCase, level, levelListId, practice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int p = 0; p < m_profiles.size(); ++p) {
        const Profile& row = m_profiles[p];
        const bool customLevel = IsCustomTopic(row.levelKey);
        // 0 stands for no list or for one the file does not carry. In the latter case level and
        // levelListId are both NULL, and the import sees a profile with no level chosen.
        const qint64 listId = customLevel ? m_lists.FileListId(row.levelKey) : 0;
        // The order is that of the ten placeholders. The device's id is kept, so the rows of
        // counts, answers and results can name their profile without translation, and position
        // keeps the order of the profiles from 1 on. Level "3" is written as level "3" with no
        // list; a custom level goes as NULL with the list's id in the file.
        const QVariant values[] = {row.id, p + 1, row.name, row.picture.isEmpty() ? QVariant() : QVariant(row.picture),
                                   row.created.isEmpty() ? QVariant() : QVariant(row.created), row.questionsPerGame,
                                   row.letterCase, customLevel || row.levelKey.isEmpty() ? QVariant() : QVariant(row.levelKey),
                                   listId > 0 ? QVariant(listId) : QVariant(), row.practice};
        for (int i = 0; i < 10; ++i)
            profile.bindValue(i, values[i]);
        if (!Exec(profile, QStringLiteral("Writing a profile"), error))
            return false;
    }

    // Each word named once: by level and text, or by its row in Words.
    QHash<int, qint64> refs;  // device word id -> ProfileWords id; 0: not carried
    QSqlQuery word(file);
    word.prepare(QStringLiteral("INSERT INTO ProfileWords (id, level, word, customWordId) VALUES (?, ?, ?, ?)"));
    qint64 nextRef = 0;
    // Gives the file's reference for a device word and writes the word on first use, so
    // ProfileWords holds just the words that counts or answers need. For instance, the first count
    // of device word 17 inserts row 1, and later counts and answers of 17 get 1 without writing.
    // False means that the insert failed; a word that is not carried is no failure and gives 0.
    const auto refOf = [&](int deviceWord, qint64* ref) {
        const auto known = refs.constFind(deviceWord);
        if (known != refs.constEnd()) {
            *ref = *known;
            return true;
        }
        *ref = 0;
        const auto found = m_words.constFind(deviceWord);
        if (found != m_words.constEnd()) {
            // A custom word goes by its row in Words and can be carried only if that row exists. A
            // built-in word needs no such row, as level and text identify it on the other device.
            const qint64 custom = IsCustomTopic(found->topic) ? m_lists.FileWordId(deviceWord) : 0;
            if (!IsCustomTopic(found->topic) || custom > 0) {
                // Numbering starts at 1, which leaves 0 free to mean "not carried".
                word.bindValue(0, ++nextRef);
                word.bindValue(1, custom > 0 ? QVariant() : QVariant(found->topic));
                word.bindValue(2, custom > 0 ? QVariant() : QVariant(found->text));
                word.bindValue(3, custom > 0 ? QVariant(custom) : QVariant());
                if (!Exec(word, QStringLiteral("Writing a word of the profiles"), error))
                    return false;
                *ref = nextRef;
            }
        }
        // A 0 is remembered too, so a word that is not carried is looked up once and not for each
        // of its answers.
        refs.insert(deviceWord, *ref);
        return true;
    };

    BatchInsert count(file, QStringLiteral("INSERT INTO WordCounts (profileId, wordRef, nRight, nWrong)"), 4);
    const auto batchFailed = [&](const BatchInsert& batch) {
        *error = QStringLiteral("Writing the profiles: ") + batch.Error();
        return false;
    };
    for (const Count& row : m_counts) {
        step();
        qint64 ref = 0;
        if (!refOf(row.word, &ref))
            return false;
        // Counts of a word that is not carried are dropped without being totalled; just the
        // answers are, below.
        if (ref != 0 && !count.Add({row.profile, ref, row.right, row.wrong}))
            return batchFailed(count);
    }
    // Add and Flush can each report a failure, so the counts are not done until Flush has
    // succeeded as well.
    if (!count.Flush())
        return batchFailed(count);
    BatchInsert answer(file, QStringLiteral("INSERT INTO Answers (profileId, wordRef, answeredAt, localDay, gameId, "
                                            "isRight, firstTap, responseMs)"), 8);
    // Both totals start at zero on each run; together they come to the number of answers gathered,
    // once the loop has ended well.
    m_answersWritten = m_answersLeftBehind = 0;
    for (const Answer& row : m_answers) {
        step();
        qint64 ref = 0;
        if (!refOf(row.word, &ref))
            return false;
        // A reference of 0 must not reach the table, since no row of ProfileWords has that id.
        if (ref == 0) {
            ++m_answersLeftBehind;
            continue;
        }
        const AnswerHistoryWrite::Answer& a = row.answer;
        if (!answer.Add({row.profile, ref, a.answeredAt, a.localDay, a.gameId, a.right ? 1 : 0, a.firstTap ? 1 : 0,
                         a.responseMs}))
            return batchFailed(answer);
        ++m_answersWritten;
    }
    if (!answer.Flush())
        return batchFailed(answer);
    QSqlQuery result(file);
    result.prepare(QStringLiteral("INSERT INTO Results (profileId, created, level, nRight, nWrong) VALUES (?, ?, ?, ?, ?)"));
    for (const Result& row : m_results) {
        step();
        const QVariant values[] = {row.profile, row.created, row.level, row.right, row.wrong};
        for (int i = 0; i < 5; ++i)
            result.bindValue(i, values[i]);
        if (!Exec(result, QStringLiteral("Writing a result"), error))
            return false;
    }
    // The step that is the 1 in Steps; it comes even when there were no rows at all.
    if (context.progress)
        context.progress->Advance();
    return true;
}

// --- import -----------------------------------------------------------------

qint64 ProfilesImport::LoadSteps(const QSqlDatabase& file) const
{
    QSqlQuery query(file);
    if (!query.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Answers) + (SELECT COUNT(*) FROM WordCounts)"))
        || !query.next())
        return 0;
    return query.value(0).toLongLong() / ROWS_PER_STEP;
}

// Checks in an order where each part needs the one before: tables, device, profiles, words, then
// the rows that refer to both. The first breach ends it with a reason in detail. The members may
// then be half filled, so Apply must follow a Load that returned Refusal::None.
Refusal ProfilesImport::Load(const QSqlDatabase& file, TransferProgress* progress, QString* detail)
{
    using WordsFileFormat::HasTable;
    m_profiles.clear();
    m_carried.clear();
    m_words.clear();
    // Splits at commas and trims nothing, so the lists below must be written without spaces.
    const auto columns = [](const char* list) { return QString::fromLatin1(list).split(QLatin1Char(',')); };
    if (!HasTable(file, QStringLiteral("Profiles"),
                  columns("id,name,picture,created,questionsPerGame,letterCase,level,levelListId,practice"))
        || !HasTable(file, QStringLiteral("ProfileWords"), columns("id,level,word,customWordId"))
        || !HasTable(file, QStringLiteral("WordCounts"), columns("profileId,wordRef,nRight,nWrong"))
        || !HasTable(file, QStringLiteral("Answers"),
                     columns("id,profileId,wordRef,answeredAt,localDay,gameId,isRight,firstTap,responseMs"))
        || !HasTable(file, QStringLiteral("Results"), columns("profileId,created,level,nRight,nWrong"))) {
        *detail = QStringLiteral("a table of the profiles is missing");
        return Refusal::MissingTables;
    }

    // The device: its built-in words (that the file's must be) and its profiles.
    QHash<QString, int> builtIn;
    {
        // In a block of its own, so the connection object lives no longer than these two reads.
        // The profiles read here serve the default choices; Apply reads the device again.
        ScopedConnection device(m_devicePath, DEVICE_OPTIONS);
        bool read = device.IsOpen() && BuiltInWords(device.Db(), &builtIn, detail);
        if (read)
            m_device = ReadDeviceProfiles(device.Db(), &read);
        if (!read) {
            *detail = QStringLiteral("the device's words or profiles could not be read");
            return Refusal::Unreadable;
        }
    }

    QSqlQuery profiles(file);
    profiles.setForwardOnly(true);
    if (!profiles.exec(QStringLiteral("SELECT id, name, picture, created, questionsPerGame, letterCase, level, "
                                      "levelListId, practice FROM Profiles ORDER BY position, id"))) {
        *detail = Failed(QStringLiteral("reading the profiles"), profiles);
        return Refusal::Unreadable;
    }
    // One to forty ASCII letters, digits or underscores: a picture name with a slash, a dot or a
    // space is refused.
    static const QRegularExpression artName(QStringLiteral("^[A-Za-z0-9_]{1,40}$"));
    QHash<qint64, int> profileIndex;
    QStringList names;
    while (profiles.next()) {
        // Names the row at hand and gives the refusal back, so that each check is a single return.
        // It reads the query's current row and must be called before the next one is fetched.
        const auto bad = [&](const QString& why) {
            *detail = QStringLiteral("profile ") + profiles.value(0).toString() + QStringLiteral(": ") + why;
            return Refusal::BadProfiles;
        };
        const QString name = profiles.value(1).toString();
        // The id has to be a true integer and new, as counts, answers and results find their
        // profile by it.
        if (!IsInteger(profiles.value(0)) || profileIndex.contains(profiles.value(0).toLongLong()))
            return bad(QStringLiteral("its id"));
        if (!ProfilesSection::IsCarriableName(name))
            return bad(QStringLiteral("its name"));
        // Ignores case as SameName does. Otherwise "Ann" and "ANN" of one file would both match
        // the device's "ann" and be merged into the same profile.
        for (const QString& other : names)
            if (other.compare(name, Qt::CaseInsensitive) == 0)
                return bad(QStringLiteral("its name is another's"));
        const QVariant picture = profiles.value(2);
        if (!picture.isNull() && !artName.match(picture.toString()).hasMatch())
            return bad(QStringLiteral("its picture"));
        const QVariant created = profiles.value(3);
        if (!created.isNull() && !WordDatabase::ParseTimestamp(created).isValid())
            return bad(QStringLiteral("its time"));
        Profile profile;
        profile.name = name;
        profile.picture = picture.toString();
        profile.created = created.toString();
        profile.questionsPerGame = profiles.value(4);
        profile.letterCase = profiles.value(5);
        profile.level = profiles.value(6);
        profile.practice = profiles.value(8);
        // Checked here for type and range, then kept as QVariant, so Apply can bind the values
        // without looking at them again.
        if (!IsOption(profile.questionsPerGame, QUESTIONS_MIN, QUESTIONS_MAX)
            || !IsOption(profile.letterCase, 0, LETTER_CASES - 1) || !IsOption(profile.practice, 0, PRACTICES - 1))
            return bad(QStringLiteral("its options"));
        // A built-in level, all of them, or none chosen yet.
        if (!profile.level.isNull() && !BUILT_IN_LEVELS.contains(profile.level.toString())
            && profile.level.toString() != LevelData::ALL_LEVELS_KEY && profile.level.toString() != LevelData::NO_LEVEL_KEY)
            return bad(QStringLiteral("its level"));
        // A level comes as a key or as a list, not both; Write keeps the same rule. levelList is
        // the list's index in m_lists, and a negative one means that the file has no such list.
        if (!profiles.value(7).isNull()) {
            profile.levelList = m_lists.ListOfFileId(profiles.value(7).toLongLong());
            if (!IsInteger(profiles.value(7)) || profile.levelList < 0 || !profile.level.isNull())
                return bad(QStringLiteral("its list"));
        }
        // Taken before the append, so the size is the index the new profile is about to get.
        profileIndex.insert(profiles.value(0).toLongLong(), int(m_profiles.size()));
        names.append(name);
        m_profiles.append(profile);
    }
    // A limit for the file alone. Whether the profiles also fit beside those of the device is
    // settled by DefaultArrivals and again by Apply.
    if (m_profiles.size() > ProfileStore::MAX_PROFILES) {
        *detail = QStringLiteral("more profiles than the app keeps");
        return Refusal::BadProfiles;
    }

    QSqlQuery words(file);
    words.setForwardOnly(true);
    if (!words.exec(QStringLiteral("SELECT id, level, word, customWordId FROM ProfileWords ORDER BY id"))) {
        *detail = Failed(QStringLiteral("reading the profiles' words"), words);
        return Refusal::Unreadable;
    }
    QHash<qint64, int> wordIndex;
    while (words.next()) {
        const qint64 id = words.value(0).toLongLong();
        WordRef ref;
        if (!IsInteger(words.value(0)) || wordIndex.contains(id)) {
            *detail = QStringLiteral("a word of the profiles: its id");
            return Refusal::BadProfiles;
        }
        // No custom word means a built-in one, named by level and text. This device must know that
        // very pair; a single unknown word refuses the whole file instead of losing its answers
        // unnoticed.
        if (words.value(3).isNull()) {
            ref.level = words.value(1).toString();
            ref.text = words.value(2).toString();
            if (!BUILT_IN_LEVELS.contains(ref.level) || !builtIn.contains(Key(ref.level, ref.text))) {
                *detail = QStringLiteral("the profiles name a word no level has: ") + ref.text.left(20);
                return Refusal::BadProfiles;
            }
        } else {
            // A custom word must leave level and text NULL, so that a row has one meaning, and
            // must be among the words the lists section holds.
            ref.customWordId = words.value(3).toLongLong();
            if (!IsInteger(words.value(3)) || !words.value(1).isNull() || !words.value(2).isNull()
                || !m_lists.HasFileWord(ref.customWordId)) {
                *detail = QStringLiteral("the profiles name a custom word the file does not hold");
                return Refusal::BadProfiles;
            }
        }
        // Counts and answers keep this index into m_words and not the file's id; Apply builds its
        // list of device words in the same order and looks it up by the same index.
        wordIndex.insert(id, int(m_words.size()));
        m_words.append(ref);
    }
    const Refusal rows = LoadRows(file, profileIndex, wordIndex, progress, detail);
    if (rows != Refusal::None)
        return rows;
    // One entry for each profile and in the same order. FinalNames and Apply use one index for
    // m_carried, m_arrivals and m_profiles, so none of them may be sorted or filtered alone.
    for (const Profile& profile : m_profiles) {
        QSet<int> counted;
        for (const Count& count : profile.counts)
            counted.insert(count.word);
        m_carried.append({profile.name, profile.picture, int(profile.answers.size()), int(counted.size()),
                          int(profile.results.size())});
    }
    m_arrivals = DefaultArrivals(m_carried, m_device);
    return Refusal::None;
}

// Judges the tables as a whole first, so that the loops below can convert values without testing
// each one. What SQL cannot tell is left to the loops: whether the ids exist, and whether a
// result's time and level are readable.
Refusal ProfilesImport::LoadRows(const QSqlDatabase& file, const QHash<qint64, int>& profileIndex,
                                 const QHash<qint64, int>& wordIndex, TransferProgress* progress, QString* detail)
{
    // The rules every row must keep, asked of SQLite over the whole table at once.
    const QVariantMap bounds{{QStringLiteral(":maxCount"), MAX_COUNT},
                             {QStringLiteral(":maxMs"), MAX_RESPONSE_MS},
                             {QStringLiteral(":maxLevel"), MAX_LEVEL_NAME}};
    // The typeof tests also catch NULL: for a NULL count, "nRight < 0" gives NULL, and the row
    // would slip through. The test for a word counted twice matters because Apply adds counts up,
    // so a repeated row would swell the total.
    const QList<QPair<QString, QString>> rules{
        {QStringLiteral("a count"),
         QStringLiteral("SELECT COUNT(*) FROM WordCounts WHERE typeof(profileId) <> 'integer' "
                        "OR typeof(wordRef) <> 'integer' OR typeof(nRight) <> 'integer' OR typeof(nWrong) <> 'integer' "
                        "OR nRight < 0 OR nWrong < 0 OR nRight > :maxCount OR nWrong > :maxCount")},
        {QStringLiteral("a word counted twice"),
         QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM WordCounts GROUP BY profileId, wordRef HAVING COUNT(*) > 1)")},
        {QStringLiteral("an answer"),
         QStringLiteral("SELECT COUNT(*) FROM Answers WHERE typeof(profileId) <> 'integer' "
                        "OR typeof(wordRef) <> 'integer' OR typeof(answeredAt) <> 'integer' "
                        "OR typeof(localDay) <> 'integer' OR typeof(gameId) <> 'integer' "
                        "OR typeof(responseMs) <> 'integer' OR isRight NOT IN (0, 1) OR firstTap NOT IN (0, 1) "
                        "OR typeof(isRight) <> 'integer' OR typeof(firstTap) <> 'integer' "
                        "OR answeredAt <= 0 OR localDay < 0 OR responseMs < 0 OR responseMs > :maxMs")},
        {QStringLiteral("a result"),
         QStringLiteral("SELECT COUNT(*) FROM Results WHERE typeof(profileId) <> 'integer' "
                        "OR typeof(created) <> 'text' OR typeof(level) <> 'text' OR length(level) > :maxLevel "
                        "OR typeof(nRight) <> 'integer' OR typeof(nWrong) <> 'integer' "
                        "OR nRight < 0 OR nWrong < 0 OR nRight > :maxCount OR nWrong > :maxCount")},
    };
    // Each statement is given just the bounds whose placeholders it contains; the one for words
    // counted twice has none.
    for (const auto& [what, sql] : rules) {
        QVariantMap binds;
        for (auto it = bounds.cbegin(); it != bounds.cend(); ++it)
            if (sql.contains(it.key()))
                binds.insert(it.key(), it.value());
        const qint64 bad = BadRows(file, sql, binds);
        // Below 0 the check itself failed and the file counts as unreadable; above 0 it could be
        // read, but rows break the rule.
        if (bad != 0) {
            *detail = bad < 0 ? QStringLiteral("checking ") + what : what + QStringLiteral(" is not as the app writes it");
            return bad < 0 ? Refusal::Unreadable : Refusal::BadProfiles;
        }
    }

    // Ids the file does not define give -1, which the loops refuse before using it as an index.
    const auto profileOf = [&](const QVariant& id) { return profileIndex.value(id.toLongLong(), -1); };
    const auto wordOf = [&](const QVariant& id) { return wordIndex.value(id.toLongLong(), -1); };
    QSqlQuery query(file);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT profileId, wordRef, nRight, nWrong FROM WordCounts"))) {
        *detail = Failed(QStringLiteral("reading the counts"), query);
        return Refusal::Unreadable;
    }
    // Shared by counts and answers, as LoadSteps divides their sum.
    qint64 rows = 0;
    const auto step = [&] {
        if (++rows % ROWS_PER_STEP == 0 && progress)
            progress->Advance();
    };
    while (query.next()) {
        step();
        const int profile = profileOf(query.value(0)), word = wordOf(query.value(1));
        if (profile < 0 || word < 0) {
            *detail = QStringLiteral("a count of no profile or word");
            return Refusal::BadProfiles;
        }
        // toInt() loses nothing here, since the rules above hold both counts to 1,000,000,000 and
        // an int reaches 2,147,483,647.
        m_profiles[profile].counts.append({word, query.value(2).toInt(), query.value(3).toInt()});
    }
    if (!query.exec(QStringLiteral("SELECT profileId, wordRef, answeredAt, localDay, gameId, isRight, firstTap, "
                                   "responseMs FROM Answers ORDER BY id"))) {
        *detail = Failed(QStringLiteral("reading the answers"), query);
        return Refusal::Unreadable;
    }
    while (query.next()) {
        step();
        const int profile = profileOf(query.value(0)), word = wordOf(query.value(1));
        if (profile < 0 || word < 0) {
            *detail = QStringLiteral("an answer of no profile or word");
            return Refusal::BadProfiles;
        }
        // Appended in the order of the file's ids; Apply keeps this order within each word.
        m_profiles[profile].answers.append(
            Answer{word, {query.value(2).toLongLong(), query.value(3).toInt(), query.value(4).toLongLong(),
                    query.value(5).toInt() != 0, query.value(6).toInt() != 0, query.value(7).toInt()}});
    }
    if (!query.exec(QStringLiteral("SELECT profileId, created, level, nRight, nWrong FROM Results ORDER BY id"))) {
        *detail = Failed(QStringLiteral("reading the results"), query);
        return Refusal::Unreadable;
    }
    // No step is reported here, to match LoadSteps.
    while (query.next()) {
        const int profile = profileOf(query.value(0));
        const QString level = query.value(2).toString();
        // Stays true for an empty level, which is therefore accepted; one character that cannot be
        // printed refuses the file.
        bool printable = true;
        for (const QChar c : level)
            printable = printable && c.isPrint();
        if (profile < 0 || !printable || !WordDatabase::ParseTimestamp(query.value(1)).isValid()) {
            *detail = QStringLiteral("a result is not as the app writes it");
            return Refusal::BadProfiles;
        }
        m_profiles[profile].results.append(
            {query.value(1).toString(), level, query.value(3).toInt(), query.value(4).toInt()});
    }
    return Refusal::None;
}

// Gives the first match in the order of the list, or nothing. DefaultArrivals, FinalNames and
// Apply all ask here, so they agree on what counts as the same child.
std::optional<ProfilesSection::DeviceProfile> ProfilesImport::SameName(
    const QString& name, const QList<ProfilesSection::DeviceProfile>& device)
{
    for (const auto& profile : device)
        if (profile.name.compare(name, Qt::CaseInsensitive) == 0)
            return profile;
    return std::nullopt;
}

// A profile with a namesake on the device is merged and takes no room; the others are added in
// file order while places last. With two places free and five carried, the first of them a
// namesake, the result is Merge, New, New, LeaveOut, LeaveOut.
QList<Arrival> ProfilesImport::DefaultArrivals(const QList<ProfilesSection::CarriedProfile>& carried,
                                               const QList<ProfilesSection::DeviceProfile>& device)
{
    QList<Arrival> arrivals;
    int room = ProfileStore::MAX_PROFILES - int(device.size());
    for (const auto& profile : carried) {
        if (SameName(profile.name, device))
            arrivals.append(Arrival::Merge);
        else if (room-- > 0)
            arrivals.append(Arrival::New);
        else
            arrivals.append(Arrival::LeaveOut);
    }
    return arrivals;
}

// Gives one name for each carried profile, empty for one left out, so that the indexes still
// match. The device's names are taken from the start and each new name joins them, so two added
// profiles cannot get the same one. With "Ann" on the device, a carried "ann" set to New becomes
// "ann (2)"; set to Merge, it gets the device's spelling "Ann".
QStringList ProfilesImport::FinalNames(const QList<ProfilesSection::CarriedProfile>& carried,
                                       const QList<Arrival>& arrivals,
                                       const QList<ProfilesSection::DeviceProfile>& device)
{
    QStringList taken;
    for (const auto& profile : device)
        taken.append(profile.name);
    QStringList names;
    for (int i = 0; i < carried.size(); ++i) {
        // A missing choice counts as LeaveOut, in keeping with Apply, whose loops stop at the
        // shorter of the two lists.
        const Arrival arrival = i < arrivals.size() ? arrivals[i] : Arrival::LeaveOut;
        const auto same = SameName(carried[i].name, device);
        if (arrival == Arrival::LeaveOut) {
            names.append(QString());
        } else if (arrival == Arrival::Merge && same) {
            // Merge without a namesake falls through to the branch below and is named like a new
            // profile; Apply adds it as one.
            names.append(same->name);
        } else {
            names.append(ProfilesSection::FreeName(carried[i].name, taken));
            taken.append(names.last());
        }
    }
    return names;
}

// Counts and answers of the profiles that come in, even those whose word stays out, as Apply steps
// before it looks at the word. Two profiles of 1,500 rows each give 1 + 3000 / 2000 = 2.
qint64 ProfilesImport::ApplySteps() const
{
    qint64 rows = 0;
    for (int i = 0; i < m_profiles.size() && i < m_arrivals.size(); ++i)
        if (m_arrivals[i] != Arrival::LeaveOut)
            rows += m_profiles[i].answers.size() + m_profiles[i].counts.size();
    return 1 + rows / ROWS_PER_STEP;
}

bool ProfilesImport::FinishProfile(const DeviceContext& context, int profileId, QString* error)
{
    // LevelScores follows WordStats by its triggers in the same statements.
    // The word states' triggers take each inserted answer as the word's
    // latest, which a merge of older answers is not, so the child's states
    // are folded again from the whole log (in the import's transaction).
    if (WordStateStore(context.device).Rebuild(profileId))
        return true;
    *error = QStringLiteral("The children's word states could not be stored.");
    return false;
}

// Writes profile by profile and returns at the first failure without undoing anything; taking back
// the rows already written is up to the transaction around it. The lists must be placed on the
// device first, since their keys and word ids are asked for here.
bool ProfilesImport::Apply(const DeviceContext& context, QString* error)
{
    // Totals of this run are kept apart until Commit, so a failed import does not change the
    // published ones.
    m_pendingMerged = m_pendingAdded = m_pendingLeftOut = 0;
    QHash<QString, int> builtIn;
    if (!BuiltInWords(context.device, &builtIn, error))
        return false;
    bool read = false;
    // Read afresh, because what Load saw may have changed since. Names, room and merge targets
    // below all rest on this one list, which does not include the profiles added during the loop.
    const QList<ProfilesSection::DeviceProfile> device = ReadDeviceProfiles(context.device, &read);
    if (!read) {
        *error = QStringLiteral("The profiles of the device could not be read.");
        return false;
    }
    const QStringList names = FinalNames(m_carried, m_arrivals, device);
    // Uses the same condition as the loop below: a Merge whose namesake is gone needs a place like
    // a new profile.
    int adding = 0;
    for (int i = 0; i < m_profiles.size() && i < m_arrivals.size(); ++i)
        adding += m_arrivals[i] != Arrival::LeaveOut && !(m_arrivals[i] == Arrival::Merge && SameName(m_carried[i].name, device));
    // Tested before the first write, so a lack of room is reported with the profiles still
    // untouched.
    if (device.size() + adding > ProfileStore::MAX_PROFILES) {
        *error = QStringLiteral("No room for the profiles.");
        return false;
    }
    // The device word each word of the file stands for; -1 when it stayed out.
    QList<int> deviceWord;
    // One entry for each word of the file, by the index that counts and answers carry. A built-in
    // word that the device no longer has gives -1 and is skipped like a custom word left out.
    for (const WordRef& ref : m_words)
        deviceWord.append(ref.customWordId ? m_lists.DeviceWordId(ref.customWordId)
                                           : builtIn.value(Key(ref.level, ref.text), -1));

    QSqlQuery add(context.device), fill(context.device), result(context.device);
    add.prepare(QStringLiteral("INSERT INTO Profiles (created_ts, name, picture, nQuestionsPerGame, answerTextCase, "
                               "levelKey, practice) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Fills gaps only: what the device has chosen stays. With 10 questions and no practice on the
    // device, and 5 and 1 in the file, the profile ends with 10 and 1. Name, picture and creation
    // time are not touched by a merge.
    fill.prepare(QStringLiteral("UPDATE Profiles SET nQuestionsPerGame = COALESCE(nQuestionsPerGame, ?), "
                                "answerTextCase = COALESCE(answerTextCase, ?), levelKey = COALESCE(levelKey, ?), "
                                "practice = COALESCE(practice, ?) WHERE pk_ID = ?"));
    // A word already counted is added to, not replaced: 3 right and 1 wrong on the device with 2
    // and 2 from the file make 5 and 3. This also joins two words of the file that stand for the
    // same device word.
    BatchInsert count(context.device,
                      QStringLiteral("INSERT INTO WordStats (fk_profile, fk_question, nRightAnswers, nWrongAnswers)"), 4,
                      QStringLiteral("ON CONFLICT (fk_profile, fk_question) DO UPDATE SET nRightAnswers = "
                                     "nRightAnswers + excluded.nRightAnswers, nWrongAnswers = nWrongAnswers + "
                                     "excluded.nWrongAnswers"));
    result.prepare(QStringLiteral("INSERT INTO QuizResults (created_ts, topic, nRightAnswers, nWrongAnswers, fk_profile) "
                                  "VALUES (?, ?, ?, ?, ?)"));
    AnswerHistoryWrite history(context.device);
    // Outside the loop over the profiles, so that rows short of a full step carry over to the next
    // profile, as ApplySteps assumes.
    int rows = 0;
    for (int i = 0; i < m_profiles.size() && i < m_arrivals.size(); ++i) {
        if (m_arrivals[i] == Arrival::LeaveOut)
            continue;
        const Profile& profile = m_profiles[i];
        // The chosen level follows its list; a list left out leaves it unset.
        QVariant level = profile.level;
        // levelList is an index into the lists, and Placement gives the key its list received on
        // this device, which need not be the key it had where the file was written.
        if (profile.levelList >= 0) {
            const QString key = m_lists.Placement().value(profile.levelList);
            level = key.isEmpty() ? QVariant() : QVariant(key);
        }
        const auto same = SameName(m_carried[i].name, device);
        const bool merge = m_arrivals[i] == Arrival::Merge && same;
        int target = -1;
        if (merge) {
            target = same->id;
            // In the order of the placeholders, with the profile's id last for the WHERE. A NULL
            // level leaves the device's level as it is.
            const QVariant values[] = {profile.questionsPerGame, profile.letterCase, level, profile.practice, target};
            for (int v = 0; v < 5; ++v)
                fill.bindValue(v, values[v]);
            if (!Exec(fill, QStringLiteral("Filling a profile's options"), error))
                return false;
            ++m_pendingMerged;
        } else {
            // The file may leave out time and picture; the present time and the first picture
            // stand in for them. The name is the one FinalNames settled, not the one in the file.
            const QVariant values[] = {profile.created.isEmpty() ? WordDatabase::TimestampText(QDateTime::currentDateTime())
                                                                 : profile.created,
                                       names[i], profile.picture.isEmpty() ? ProfileStore::FIRST_PICTURE : profile.picture,
                                       profile.questionsPerGame, profile.letterCase, level, profile.practice};
            for (int v = 0; v < 7; ++v)
                add.bindValue(v, values[v]);
            if (!Exec(add, QStringLiteral("Adding a profile"), error))
                return false;
            // Has to be read before the counts and results go in, because SQLite keeps one last
            // row id for the whole connection.
            target = add.lastInsertId().toInt();
            ++m_pendingAdded;
        }
        const auto step = [&] {
            if (++rows % ROWS_PER_STEP == 0 && context.progress)
                context.progress->Advance();
        };
        for (const Count& row : profile.counts) {
            step();
            const int word = deviceWord[row.word];
            // Counts whose word stayed out are passed over; m_pendingLeftOut takes note of answers
            // alone.
            if (word >= 0 && !count.Add({target, word, row.right, row.wrong})) {
                *error = QStringLiteral("Adding a count: ") + count.Error();
                return false;
            }
        }
        // Flushed for each profile, so its counts are stored before its history is written and its
        // states are rebuilt.
        if (!count.Flush()) {
            *error = QStringLiteral("Adding a count: ") + count.Error();
            return false;
        }
        for (const Result& row : profile.results) {
            const QVariant values[] = {row.created, row.level, row.right, row.wrong, target};
            for (int v = 0; v < 5; ++v)
                result.bindValue(v, values[v]);
            if (!Exec(result, QStringLiteral("Adding a result"), error))
                return false;
        }
        // Grouped by device word, as history.Add takes them. Two words of the file that stand for
        // one device word end up in one list, in the order the answers were read.
        QHash<int, QList<AnswerHistoryWrite::Answer>> byWord;
        for (const Answer& row : profile.answers) {
            step();
            const int word = deviceWord[row.word];
            if (word < 0)
                ++m_pendingLeftOut;
            else
                byWord[word].append(row.answer);
        }
        // The third argument is true for a profile just added, which has no answers yet, and false
        // for a merge, where the log may already hold some. Thanks to the "or", the states are
        // rebuilt only if the answers went in.
        if (!history.Add(target, byWord, !merge, error) || !FinishProfile(context, target, error))
            return false;
        // Asked once all rows of the profile are in, so a yes here ends Apply with writes already
        // made that the surrounding transaction has to take back.
        if (context.Fault(QStringLiteral("profile"))) {
            *error = QStringLiteral("A profile could not be stored.");
            return false;
        }
    }
    // The step that ApplySteps adds to the rows; it is reported even when every profile was left
    // out.
    if (context.progress)
        context.progress->Advance();
    return true;
}

// To be called after Apply has succeeded and its writes are kept. It copies the totals and touches
// no database; until then the members show those of the import before.
void ProfilesImport::Commit(const DeviceContext&)
{
    m_merged = m_pendingMerged;
    m_added = m_pendingAdded;
    m_answersLeftOut = m_pendingLeftOut;
}

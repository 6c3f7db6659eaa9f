/*
 * Reads and changes the Profiles table over one SQLite connection. Names pass CheckName before Add
 * or Rename writes them, and a successful Add, Rename, SetPicture or Delete ends in Changed, which
 * tells the listeners of DataEvents. Options take another path: SetColumns turns those that are
 * set into pairs of column and value, from which SetOptions and FillUnsetOptions build their SQL,
 * and neither sends a signal. Reads that fail come back empty, as zero or as unset options, so a
 * caller can't tell a failure from missing rows.
 */
#include "data/ProfileStore.h"
#include "data/WordStateStore.h"
#include "data/DataEvents.h"
#include "data/WordDatabase.h"
#include "platform/Clock.h"
#include "platform/Tracer.h"
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {
void LogError(const QString& what, const QSqlQuery& query)
{
    SuperTracer::Log(what + QStringLiteral(" failed: ") + query.lastError().text(), 100);
}

// An option's column and value. The column names are the fixed ones below.
struct OptionColumn
{
    QString column;
    QVariant value;
};

// Lists only the options that hold a value, so an unset one never reaches the SQL and its stored
// value stays. A new option needs its lines here as well as in GetOptions, or it would be read but
// not saved.
QList<OptionColumn> SetColumns(const ProfileStore::Options& options)
{
    QList<OptionColumn> columns;
    if (options.nQuestionsPerGame)
        columns.append({QStringLiteral("nQuestionsPerGame"), *options.nQuestionsPerGame});
    if (options.answerTextCase)
        columns.append({QStringLiteral("answerTextCase"), *options.answerTextCase});
    if (options.levelKey)
        columns.append({QStringLiteral("levelKey"), *options.levelKey});
    if (options.practice)
        columns.append({QStringLiteral("practice"), *options.practice});
    return columns;
}
}  // namespace

// Called only after a write has succeeded, in Delete after the commit, so that listeners who read
// the table again find the new state. Without a DataEvents object the change is silent.
void ProfileStore::Changed() const
{
    if (m_events)
        emit m_events->ProfilesChanged();
}

QList<ProfileStore::Profile> ProfileStore::List() const
{
    QList<Profile> rows;
    if (!m_db.isOpen())
        return rows;
    QSqlQuery query(m_db);
    // The rows are read once and in order, so the driver need not keep those already passed.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT pk_ID, name, picture FROM Profiles ORDER BY pk_ID")))
        return rows;
    while (query.next())
        rows.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()});
    return rows;
}

std::optional<ProfileStore::Profile> ProfileStore::Find(int id) const
{
    if (!m_db.isOpen())
        return std::nullopt;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT pk_ID, name, picture FROM Profiles WHERE pk_ID = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec() || !query.next())
        return std::nullopt;
    return Profile{query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()};
}

// Gives 0 on a closed database or a failed read, which Delete treats like a last profile and
// refuses.
int ProfileStore::Count() const
{
    QSqlQuery query(m_db);
    if (!m_db.isOpen() || !query.exec(QStringLiteral("SELECT COUNT(*) FROM Profiles")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

QString ProfileStore::CheckNameShape(const QString& name)
{
    // \p{L} takes letters of any script, and \x{2019} is the curly apostrophe. The second pattern
    // asks for at least one letter, so a name of only hyphens and apostrophes is refused although
    // its characters are allowed. Both are static, to be built only once.
    static const QRegularExpression allowed(QStringLiteral("^[\\p{L}' \\x{2019}-]+$"));
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Please type a name.");
    // Measured after trimming, in UTF-16 units: 12 pass, 13 are refused, and outer spaces don't
    // count.
    if (trimmed.size() > MAX_NAME_LENGTH)
        return QStringLiteral("A name can have at most %1 letters.").arg(MAX_NAME_LENGTH);
    if (!allowed.match(trimmed).hasMatch() || !letter.match(trimmed).hasMatch())
        return QStringLiteral("Please use only letters, spaces, ' and -.");
    return QString();
}

// The shape is tested first, so the other names are read only for a name that could be stored.
// With exceptId a profile may keep its own name or change just its letter case, such as anna to
// Anna.
QString ProfileStore::CheckName(const QString& name, int exceptId) const
{
    if (QString shape = CheckNameShape(name); !shape.isEmpty())
        return shape;
    const QString trimmed = name.trimmed();
    // Compared here rather than in SQL: NOCASE folds ASCII letters only.
    for (const Profile& other : List())
        if (other.id != exceptId && other.name.compare(trimmed, Qt::CaseInsensitive) == 0)
            return QStringLiteral("There is already a player called %1.").arg(other.name);
    return QString();
}

ProfileStore::Outcome ProfileStore::Add(const QString& name, const QString& picture)
{
    if (QString error = CheckName(name); !error.isEmpty())
        return {-1, error};
    // With 29 profiles stored one more fits; with 30 the new player is refused.
    if (Count() >= MAX_PROFILES)
        return {-1, QStringLiteral("There are already %1 players.").arg(MAX_PROFILES)};
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO Profiles (created_ts, name, picture) VALUES (:created_ts, :name, :picture)"));
    query.bindValue(QStringLiteral(":created_ts"), WordDatabase::TimestampText(Clock::WallNow()));
    query.bindValue(QStringLiteral(":name"), name.trimmed());
    query.bindValue(QStringLiteral(":picture"), picture);
    if (!query.exec()) {
        LogError(QStringLiteral("Adding a profile"), query);
        return {-1, QStringLiteral("The player could not be saved.")};
    }
    Changed();
    return {query.lastInsertId().toInt(), QString()};
}

ProfileStore::Outcome ProfileStore::Rename(int id, const QString& name)
{
    if (QString error = CheckName(name, id); !error.isEmpty())
        return {-1, error};
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE Profiles SET name = :name WHERE pk_ID = :id"));
    query.bindValue(QStringLiteral(":name"), name.trimmed());
    query.bindValue(QStringLiteral(":id"), id);
    // An UPDATE that matches no row still runs without error, so the row count is what reveals an
    // unknown id. SQLite counts matched rows, not altered ones, so saving the same name again
    // succeeds.
    if (!query.exec() || query.numRowsAffected() != 1) {
        LogError(QStringLiteral("Renaming a profile"), query);
        return {-1, QStringLiteral("The name could not be saved.")};
    }
    Changed();
    return {id, QString()};
}

// The picture's name is stored as given, without a check here. An id that matches no row gives
// false and no signal.
bool ProfileStore::SetPicture(int id, const QString& picture)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE Profiles SET picture = :picture WHERE pk_ID = :id"));
    query.bindValue(QStringLiteral(":picture"), picture);
    query.bindValue(QStringLiteral(":id"), id);
    const bool done = m_db.isOpen() && query.exec() && query.numRowsAffected() == 1;
    if (done)
        Changed();
    return done;
}

bool ProfileStore::Delete(int id)
{
    // These tests come before the transaction begins, so a refusal leaves nothing to roll back.
    if (!m_db.isOpen() || Count() <= 1 || !Find(id))
        return false;
    if (!m_db.transaction())
        return false;
    bool ok = true;
    // The profile's own row goes last, after the rows that refer to it by id. The first failure
    // ends the loop and all of it is undone below, so no child is left half deleted. Each query
    // lives for one pass and is gone before the commit.
    for (const QString& sql : {QStringLiteral("DELETE FROM WordStats WHERE fk_profile = :id"),
                               QStringLiteral("DELETE FROM AnswerLog WHERE profileId = :id"),
                               QStringLiteral("DELETE FROM QuizResults WHERE fk_profile = :id"),
                               QStringLiteral("DELETE FROM Profiles WHERE pk_ID = :id")}) {
        QSqlQuery query(m_db);
        query.prepare(sql);
        query.bindValue(QStringLiteral(":id"), id);
        if (!query.exec()) {
            LogError(QStringLiteral("Deleting a profile"), query);
            ok = false;
            break;
        }
    }
    // The derived word states follow the emptied log, in the same transaction.
    ok = ok && WordStateStore(m_db).Rebuild(id);
    // The rollback also follows a failed commit, since SQLite can leave the transaction open then,
    // and the next one could not begin.
    if (!ok || !m_db.commit()) {
        m_db.rollback();
        return false;
    }
    Changed();
    return true;
}

// A NULL leaves its option unset, which is not the same as a stored 0: an answerTextCase of 0
// comes back as a set option holding 0. An unknown id gives options with nothing set.
ProfileStore::Options ProfileStore::GetOptions(int id) const
{
    Options options;
    if (!m_db.isOpen())
        return options;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT nQuestionsPerGame, answerTextCase, levelKey FROM Profiles WHERE pk_ID = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec() || !query.next())
        return options;
    if (!query.value(0).isNull())
        options.nQuestionsPerGame = query.value(0).toInt();
    if (!query.value(1).isNull())
        options.answerTextCase = query.value(1).toInt();
    if (!query.value(2).isNull())
        options.levelKey = query.value(2).toString();
    // Asked apart: a file opened for reading only may be older than the
    // column, and its other options still count.
    QSqlQuery practice(m_db);
    practice.prepare(QStringLiteral("SELECT practice FROM Profiles WHERE pk_ID = :id"));
    practice.bindValue(QStringLiteral(":id"), id);
    if (practice.exec() && practice.next() && !practice.value(0).isNull())
        options.practice = practice.value(0).toInt();
    return options;
}

bool ProfileStore::SetOptions(int id, const Options& options) const
{
    const QList<OptionColumn> columns = SetColumns(options);
    // An empty list would leave nothing between SET and WHERE, which is no valid SQL. Having
    // nothing to store counts as success, even for an unknown id.
    if (columns.isEmpty())
        return true;
    if (!m_db.isOpen())
        return false;
    // The column names come from the fixed list above, never from input.
    QStringList sets;
    // Each column's name serves as its placeholder too. With nQuestionsPerGame and practice set,
    // the list becomes "nQuestionsPerGame = :nQuestionsPerGame, practice = :practice", and the
    // loop below binds by the same names.
    for (const OptionColumn& c : columns)
        sets << c.column + QStringLiteral(" = :") + c.column;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE Profiles SET ") + sets.join(QStringLiteral(", "))
                  + QStringLiteral(" WHERE pk_ID = :id"));
    for (const OptionColumn& c : columns)
        query.bindValue(QStringLiteral(":") + c.column, c.value);
    query.bindValue(QStringLiteral(":id"), id);
    if (query.exec() && query.numRowsAffected() == 1)
        return true;
    LogError(QStringLiteral("Saving a profile's options"), query);
    return false;
}

// Columns are filled one by one without a shared transaction: after a failure the others are still
// tried, those already filled stay filled, and the result is false.
bool ProfileStore::FillUnsetOptions(const Options& fallback) const
{
    if (!m_db.isOpen())
        return false;
    bool ok = true;
    for (const OptionColumn& c : SetColumns(fallback)) {
        // Only when some profile lacks it: most starts write nothing.
        QSqlQuery unset(m_db);
        // Skipped only when the look-up ran and found no NULL. If the look-up fails, the UPDATE is
        // tried anyway, and its own error is what gets logged.
        if (unset.exec(QStringLiteral("SELECT 1 FROM Profiles WHERE ") + c.column + QStringLiteral(" IS NULL LIMIT 1"))
            && !unset.next())
            continue;
        QSqlQuery query(m_db);
        // The IS NULL condition keeps what profiles already chose: if two of five have no
        // levelKey, only those two get the fallback.
        query.prepare(QStringLiteral("UPDATE Profiles SET ") + c.column + QStringLiteral(" = :value WHERE ") + c.column
                      + QStringLiteral(" IS NULL"));
        query.bindValue(QStringLiteral(":value"), c.value);
        if (!query.exec()) {
            LogError(QStringLiteral("Filling the profiles' options"), query);
            ok = false;
        }
    }
    return ok;
}

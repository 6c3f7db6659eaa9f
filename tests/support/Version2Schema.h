/*
 * Builds the SQL statements that, run one by one in list order on an empty database, give a
 * version 2 fixture for tests that need old data. Tables come first, then the indexes on them and
 * ten rows of list names.
 */
#pragma once
#include <QStringList>

namespace Fixtures {

// The schema a version 2 database (the release before profiles) has, as that
// release made it: counts in Questions, results without a profile.
inline QStringList Version2Schema()
{
    // The order matters: the Versions row needs its table, and each index needs the table it
    // covers. That row is what marks the database as schema 2.
    QStringList sql = {
        "CREATE TABLE Questions (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, question TEXT, answer TEXT, "
        "type TEXT, topic TEXT, nRightAnswers INT, nWrongAnswers INT, UNIQUE(question, answer, type, topic) ON CONFLICT FAIL)",
        "CREATE TABLE QuizResults (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, topic TEXT, "
        "nRightAnswers INT, nWrongAnswers INT)",
        "CREATE TABLE MediaFiles (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, topic TEXT, type TEXT, "
        "fileName TEXT, fk_questionTable INT)",
        "CREATE TABLE Versions (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, created_ts DATE, schemaVersion INT)",
        "INSERT INTO Versions (created_ts, schemaVersion) VALUES ('2025-01-01T00:00:00.000', 2)",
        "CREATE TABLE CustomWordListsNames (pk_ID INTEGER PRIMARY KEY AUTOINCREMENT, listKey TEXT, name TEXT, "
        "UNIQUE(name) ON CONFLICT FAIL)",
        "CREATE INDEX idx_Questions_topic_type ON Questions(topic, type)",
        "CREATE INDEX idx_Questions_score ON Questions((nRightAnswers - 2*nWrongAnswers))",
        "CREATE INDEX idx_Questions_type_question ON Questions(type, question COLLATE NOCASE)",
        "CREATE INDEX idx_Questions_question ON Questions(question COLLATE NOCASE)",
        "CREATE INDEX idx_MediaFiles_fk_questionTable ON MediaFiles(fk_questionTable)",
    };
    // One arg call fills both places of %1, so i = 3 gives 'custom3' and 'Custom 3'. The names
    // must differ, as name is UNIQUE.
    for (int i = 1; i <= 10; ++i)
        sql << QStringLiteral("INSERT INTO CustomWordListsNames (listKey, name) VALUES ('custom%1', 'Custom %1')").arg(i);
    return sql;
}

}  // namespace Fixtures

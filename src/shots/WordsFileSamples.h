#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class WordDatabase;

// Custom words with real recordings for the words-file scenarios, tests and
// benchmarks: stored as the editor stores them (a word row, a sound row, an
// MP3 file in the storage folder), the recordings copied from the shipped
// word sounds.
namespace WordsFileSamples {
// Fills `lists` custom lists from `firstList` on with `wordsPerList` words
// each and names each list `names[i]` when given. The words are shipped words
// with a two-letter ending, so a list can hold more words than are shipped.
// False when a row or a file could not be written.
bool FillLists(const QSqlDatabase& db, const QString& storageDir, int lists, int wordsPerList, int firstList = 1,
               const QStringList& names = {});
// Stores the shipped words of the packaged data file (a device as the app fills it).
bool FillBuiltInWords(WordDatabase& db);
// Gives each child of `names` (added when the device has no profile of that
// name) a history of `answersEach` answers over the stored words, logged
// as games log them, oldest first, a day apart every 50 answers: the answer
// log, the counts of each answer, and a finished game every 10 answers.
// Seeded by `seed`, so the same call gives the same history. False on failure.
bool FillProgress(const QSqlDatabase& db, const QStringList& names, int answersEach, int seed = 1);
// The app's rule for naming a new recording's file.
QString NameRecording(const QString& word, const QDateTime& savingTime);
}  // namespace WordsFileSamples

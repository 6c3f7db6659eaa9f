#pragma once
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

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
// The app's rule for naming a new recording's file.
QString NameRecording(const QString& word, const QDateTime& savingTime);
}  // namespace WordsFileSamples

/*
 * Moves custom word lists between the device and a words file. For export, Gather reads the chosen
 * lists into memory and Write stores them in the file under new ids, which FileListId and
 * FileWordId look up. For import, Load checks the file and keeps its lists, the placement picks a
 * target for each, Stage writes the recordings to temporary files, Apply changes the database, and
 * Commit moves the files into place. Abandon deletes what is still staged. Files of replaced lists
 * stay untouched until Commit, so a failed Stage or Apply costs the device no recording.
 */
#include "data/wordsfile/CustomListsSection.h"
#include "data/CustomWordQueries.h"
#include "data/CustomWordStore.h"
#include "data/DataConfig.h"
#include "data/WordDatabase.h"
#include "data/wordsfile/TransferProgress.h"
#include "platform/audio/Mp3Decoder.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent>
#include <atomic>

using WordsFileFormat::Refusal;

namespace {
// toHex writes lower-case digits, which is why Load lower-cases the file's checksum before
// comparing.
QString Sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString Failed(const QString& what, const QSqlQuery& query)
{
    return what + QStringLiteral(": ") + query.lastError().text();
}

// `error` may be null; the failure then shows in the return value alone.
bool Exec(QSqlQuery& query, const QString& what, QString* error)
{
    if (query.exec())
        return true;
    if (error)
        *error = Failed(what, query);
    return false;
}

// A name the app made must be a plain file name in the storage folder.
bool IsPlainFileName(const QString& id)
{
    // Refusing a leading dot rules out ".." and the ".import-" names of Stage; refusing both
    // slashes keeps the path inside the folder. Thus "../a" fails on its dot and "a/b" on its
    // slash.
    return !id.isEmpty() && !id.startsWith(QLatin1Char('.')) && !id.contains(QLatin1Char('/'))
        && !id.contains(QLatin1Char('\\')) && !id.contains(QChar(0));
}

// The id goes in unchecked: IsPlainFileName has to pass it before a file is read or removed by
// this path.
QString SoundPath(const QString& dir, const QString& id) { return dir + QLatin1Char('/') + id + QStringLiteral(".mp3"); }
}  // namespace

namespace CustomListsSection {

bool IsCarriableWord(const QString& word)
{
    if (word.isEmpty() || word.size() > MAX_WORD_CHARS)
        return false;
    // Letters and digits of other scripts pass too, not just ASCII. "don't" is accepted, while
    // "ice cream" fails on its space.
    for (const QChar c : word)
        if (!c.isLetterOrNumber() && c != QLatin1Char('\''))
            return false;
    return true;
}

bool IsCarriableListName(const QString& name)
{
    // A name of spaces alone is refused, but the length is measured with its outer spaces
    // included.
    if (name.trimmed().isEmpty() || name.size() > MAX_NAME_CHARS)
        return false;
    // A space counts as printable, a control character doesn't. That keeps a name from the file
    // apart from the "\x01import " placeholders Apply uses.
    for (const QChar c : name)
        if (!c.isPrint())
            return false;
    return true;
}

QList<DeviceList> DeviceLists(const QSqlDatabase& device)
{
    QSqlQuery query(device);
    query.setForwardOnly(true);
    // The count is a subquery so that a list without words still gives a row, with 0. It counts
    // the list's words whether or not they have a sound.
    if (!query.exec(QStringLiteral(
            "SELECT n.listKey, n.name, (SELECT COUNT(*) FROM Questions q WHERE q.topic = n.listKey) "
            "FROM CustomWordListsNames n")))
        return {};
    QHash<QString, DeviceList> byKey;
    while (query.next())
        byKey.insert(query.value(0).toString(),
                     DeviceList{query.value(0).toString(), query.value(1).toString(), query.value(2).toInt()});
    QList<DeviceList> lists;
    // The keys are walked by number because the query promises no order, and sorting them as text
    // would put "custom10" before "custom2".
    for (int i = 1; i <= DataConfig::CUSTOM_WORD_LISTS; ++i) {
        const QString key = QStringLiteral("custom%1").arg(i);
        // One missing list fails the whole read. A result that isn't empty therefore has every
        // slot at index number - 1, which Gather relies on for positions.
        if (!byKey.contains(key))
            return {};
        lists.append(byKey.value(key));
    }
    return lists;
}

}  // namespace CustomListsSection

// --- export -----------------------------------------------------------------

bool CustomListsExport::Gather(const DeviceContext& context, QString* error)
{
    m_lists.clear();
    m_wordCount = 0;
    const QList<CustomListsSection::DeviceList> device = CustomListsSection::DeviceLists(context.device);
    if (device.isEmpty()) {
        *error = QStringLiteral("The custom lists could not be read.");
        return false;
    }
    QSqlQuery words(context.device);
    words.setForwardOnly(true);
    words.prepare(QStringLiteral(
        "SELECT q.question, q.created_ts, m.fileName, q.pk_ID FROM Questions q "
        "JOIN MediaFiles m ON m.fk_questionTable = q.pk_ID "
        "WHERE q.topic = :topic AND q.type = :wordType AND m.type = :soundType AND m.fileName IS NOT NULL "
        "ORDER BY q.pk_ID"));
    for (int i = 0; i < device.size(); ++i) {
        // A chosen key the device doesn't have matches nothing here and drops out without an
        // error.
        if (!m_listKeys.contains(device[i].key))
            continue;
        // The position is the slot number, gaps included: exporting custom2 and custom5 gives
        // positions 2 and 5, while Write gives them the ids 1 and 2.
        List list{i + 1, device[i].key, device[i].name, {}};
        words.bindValue(QStringLiteral(":topic"), device[i].key);
        words.bindValue(QStringLiteral(":wordType"), CustomWordQueries::WORD_TYPE);
        words.bindValue(QStringLiteral(":soundType"), WordDatabase::SOUND_TYPE);
        if (!Exec(words, QStringLiteral("Reading the words"), error))
            return false;
        while (words.next())
            list.words.append(Word{words.value(3).toInt(), words.value(0).toString(), words.value(1).toString(),
                                   words.value(2).toString()});
        // Steps returns this total. It includes words whose recording may later prove missing, as
        // their files aren't looked at yet.
        m_wordCount += list.words.size();
        m_lists.append(std::move(list));
    }
    return true;
}

bool CustomListsExport::Write(QSqlDatabase file, const DeviceContext& context, QString* error)
{
    QSqlQuery query(file);
    for (const char* sql :
         {"CREATE TABLE Lists (id INTEGER PRIMARY KEY, position INTEGER NOT NULL, name TEXT NOT NULL)",
          "CREATE TABLE Words (id INTEGER PRIMARY KEY, listId INTEGER NOT NULL REFERENCES Lists(id), "
          "position INTEGER NOT NULL, word TEXT NOT NULL, created TEXT)",
          "CREATE TABLE Recordings (id INTEGER PRIMARY KEY, wordId INTEGER NOT NULL UNIQUE REFERENCES Words(id), "
          "mp3 BLOB NOT NULL, sha256 TEXT NOT NULL, bytes INTEGER NOT NULL)"}) {
        if (!query.exec(QString::fromLatin1(sql))) {
            *error = Failed(QStringLiteral("Creating the lists' tables"), query);
            return false;
        }
    }
    // SQLite compiles a statement when it is prepared, so the tables have to exist before these
    // three are.
    QSqlQuery insertList(file), insertWord(file), insertRecording(file);
    insertList.prepare(QStringLiteral("INSERT INTO Lists (id, position, name) VALUES (:id, :position, :name)"));
    insertWord.prepare(QStringLiteral("INSERT INTO Words (id, listId, position, word, created) "
                                      "VALUES (:id, :listId, :position, :word, :created)"));
    insertRecording.prepare(QStringLiteral("INSERT INTO Recordings (wordId, mp3, sha256, bytes) "
                                           "VALUES (:wordId, :mp3, :sha256, :bytes)"));
    // Word ids run on across the lists, while positions start again in each. After a list of 3
    // words, the next list's first word has id 4 and position 1.
    int wordId = 0;
    m_missing = 0;
    m_written = 0;
    m_fileIds.clear();
    for (int l = 0; l < m_lists.size(); ++l) {
        const List& list = m_lists[l];
        // FileListId computes the same index + 1, so the two must change together.
        insertList.bindValue(QStringLiteral(":id"), l + 1);
        insertList.bindValue(QStringLiteral(":position"), list.position);
        insertList.bindValue(QStringLiteral(":name"), list.name);
        if (!Exec(insertList, QStringLiteral("Writing a list"), error))
            return false;
        int position = 0;
        for (const Word& word : list.words) {
            // The step is taken before the recording is looked at, so that words left out still
            // use theirs up and the total of Steps is reached.
            if (context.progress)
                context.progress->Advance();
            QByteArray mp3;
            // A stored name that isn't a plain file name is never opened; its word counts as one
            // without a recording, like a word whose file is empty.
            if (IsPlainFileName(word.soundFileId)) {
                QFile sound(SoundPath(context.storageDir, word.soundFileId));
                if (sound.open(QIODevice::ReadOnly))
                    mp3 = sound.readAll();
            }
            if (mp3.isEmpty()) {
                ++m_missing;  // a word without its recording is not asked: it is not carried either
                continue;
            }
            // Ids and positions move on only for a word that will be written. If the second of
            // three words has no recording, the other two get 1 and 2, without a gap.
            ++wordId;
            insertWord.bindValue(QStringLiteral(":id"), wordId);
            insertWord.bindValue(QStringLiteral(":listId"), l + 1);
            insertWord.bindValue(QStringLiteral(":position"), ++position);
            insertWord.bindValue(QStringLiteral(":word"), word.word);
            insertWord.bindValue(QStringLiteral(":created"), word.created);
            if (!Exec(insertWord, QStringLiteral("Writing a word"), error))
                return false;
            insertRecording.bindValue(QStringLiteral(":wordId"), wordId);
            insertRecording.bindValue(QStringLiteral(":mp3"), mp3);
            insertRecording.bindValue(QStringLiteral(":sha256"), Sha256Hex(mp3));
            // Load neither asks for nor reads this column; it goes by the checksum.
            insertRecording.bindValue(QStringLiteral(":bytes"), mp3.size());
            if (!Exec(insertRecording, QStringLiteral("Writing a recording"), error))
                return false;
            ++m_written;
            // Entered after both rows are in, so a word that was skipped has no entry and
            // FileWordId gives 0 for it.
            m_fileIds.insert(word.pk, wordId);
        }
    }
    return true;
}

qint64 CustomListsExport::FileListId(const QString& listKey) const
{
    // Ids start at 1, so 0 is free to mean "not exported". The answer holds for the lists of the
    // latest Gather.
    for (int l = 0; l < m_lists.size(); ++l)
        if (m_lists[l].key == listKey)
            return l + 1;  // as Write numbers them
    return 0;
}

// --- import -----------------------------------------------------------------

qint64 CustomListsImport::LoadSteps(const QSqlDatabase& file) const
{
    QSqlQuery query(file);
    // This is an upper bound: Load advances once for each recording it keeps, and words the keep
    // rule refuses take no step. A failed count gives 0 and leaves it to Load to report the
    // trouble.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM Words")) || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

Refusal CustomListsImport::Load(const QSqlDatabase& file, TransferProgress* progress, QString* detail)
{
    using WordsFileFormat::HasTable;
    // Everything from an earlier file goes first. A refusal further down can leave these partly
    // filled, so they are to be used only after Refusal::None.
    m_lists.clear();
    m_leftOut = 0;
    m_fileWords.clear();
    m_fileLists.clear();
    if (!HasTable(file, QStringLiteral("Lists"), {QStringLiteral("id"), QStringLiteral("position"), QStringLiteral("name")})
        || !HasTable(file, QStringLiteral("Words"),
                     {QStringLiteral("id"), QStringLiteral("listId"), QStringLiteral("position"), QStringLiteral("word"),
                      QStringLiteral("created")})
        || !HasTable(file, QStringLiteral("Recordings"),
                     {QStringLiteral("wordId"), QStringLiteral("mp3"), QStringLiteral("sha256")})) {
        *detail = QStringLiteral("a table of the lists is missing");
        return Refusal::MissingTables;
    }
    QSqlQuery lists(file);
    lists.setForwardOnly(true);
    // Ordering by id as well settles equal positions. The resulting order is the index that
    // placements, final names and staged words refer to.
    if (!lists.exec(QStringLiteral("SELECT id, name FROM Lists ORDER BY position, id"))) {
        *detail = Failed(QStringLiteral("reading the lists"), lists);
        return Refusal::Unreadable;
    }
    // Maps a Lists id of the file to its index in m_lists, since ids may have gaps: lists with ids
    // 4 and 9 become 0 and 1.
    QHash<qint64, int> listIndex;
    while (lists.next()) {
        const QString name = lists.value(1).toString();
        // A repeated id is refused because the words name their list by id, and two lists would
        // answer to it.
        if (!CustomListsSection::IsCarriableListName(name) || listIndex.contains(lists.value(0).toLongLong())) {
            *detail = QStringLiteral("a list name is not one the app writes");
            return Refusal::BadContent;
        }
        listIndex.insert(lists.value(0).toLongLong(), int(m_lists.size()));
        m_fileLists.insert(lists.value(0).toLongLong(), int(m_lists.size()));
        m_lists.append(CustomListsSection::CarriedList{name, {}});
    }
    if (m_lists.size() > DataConfig::CUSTOM_WORD_LISTS) {
        *detail = QStringLiteral("more lists than the app has");
        return Refusal::BadContent;
    }
    QSqlQuery words(file);
    words.setForwardOnly(true);
    // The LEFT JOIN keeps a word without a recording in the result, with NULL for wordId, so that
    // it can be refused below. An inner join would silently lose it.
    if (!words.exec(QStringLiteral(
            "SELECT w.listId, w.word, w.created, r.mp3, r.sha256, r.wordId, w.id FROM Words w "
            "LEFT JOIN Recordings r ON r.wordId = w.id ORDER BY w.listId, w.position, w.id"))) {
        *detail = Failed(QStringLiteral("reading the words"), words);
        return Refusal::Unreadable;
    }
    // One set for each list: a word may stand in two lists but not twice in the same one. The
    // comparison is case-sensitive.
    QList<QSet<QString>> seen(m_lists.size());
    QList<QByteArray*> recordings;
    while (words.next()) {
        const auto list = listIndex.constFind(words.value(0).toLongLong());
        const QString word = words.value(1).toString();
        // The test for constEnd has to come first, as *list is used as an index right after it.
        if (list == listIndex.constEnd() || !CustomListsSection::IsCarriableWord(word) || seen[*list].contains(word)) {
            *detail = QStringLiteral("a word is not one the app writes");
            return Refusal::BadContent;
        }
        if (words.isNull(5)) {
            *detail = QStringLiteral("a word has no recording");
            return Refusal::MissingTables;
        }
        const QByteArray mp3 = words.value(3).toByteArray();
        // This comes before the keep rule, so a damaged recording refuses the file even when its
        // word would have been left out.
        if (Sha256Hex(mp3) != words.value(4).toString().toLower()) {
            *detail = QStringLiteral("the checksum of the recording of \"") + word + QStringLiteral("\" differs");
            return Refusal::BadChecksum;
        }
        seen[*list].insert(word);
        const qint64 fileId = words.value(6).toLongLong();
        // DeviceWordId finds words by this id alone, so it must be unique across the lists, not
        // just within one.
        if (m_fileWords.contains(fileId)) {
            *detail = QStringLiteral("two words share an id");
            return Refusal::BadContent;
        }
        m_fileWords.insert(fileId);
        // The id is already in m_fileWords, so HasFileWord also knows the words left out here.
        // Without a keep rule every word stays.
        if (m_keepWord && !m_keepWord(word)) {
            ++m_leftOut;
            continue;
        }
        // An invalid time isn't refused; Apply uses the current time in its place.
        QDateTime created = WordDatabase::ParseTimestamp(words.value(2));
        m_lists[*list].words.append(CustomListsSection::CarriedWord{word, created, mp3, fileId});
    }
    // The pointers are taken only now that the lists are complete. Appending a word can move the
    // others in memory, which would leave earlier pointers dangling.
    for (auto& list : m_lists)
        for (auto& word : list.words)
            recordings.append(&word.mp3);

    // Every recording must be a sound the app plays: the app's own decoder
    // judges, spread over the machine's cores.
    QThreadPool pool;
    // qMax keeps at least one thread in the pool, should the core count come back lower.
    pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    std::atomic<bool> allPlay = true;
    // blockingMap returns once every recording has been handled, so capturing locals by reference
    // is sound. Advance is called from several threads at once and has to allow that.
    QtConcurrent::blockingMap(&pool, recordings, [&](QByteArray* mp3) {
        // After one failure the rest skip decoding but still take their step. Relaxed order is
        // enough: a late view of the flag costs one needless decode, and the verdict is read after
        // the threads are done.
        if (allPlay.load(std::memory_order_relaxed) && !Mp3Decoder::Decode(*mp3).sound)
            allPlay = false;
        if (progress)
            progress->Advance();
    });
    if (!allPlay) {
        *detail = QStringLiteral("a recording is not MP3");
        return Refusal::NotMp3;
    }
    return Refusal::None;
}

QStringList CustomListsImport::DefaultPlacement(int lists, const QList<CustomListsSection::DeviceList>& device)
{
    QStringList targets;
    // `next` is kept from one list to the next, so no slot is given twice. For slots holding 5, 0,
    // 3 and 0 words, three lists get the second slot, the fourth and "".
    int next = 0;
    for (int i = 0; i < lists; ++i) {
        while (next < device.size() && device[next].words > 0)
            ++next;
        targets.append(next < device.size() ? device[next++].key : QString());
    }
    return targets;
}

QStringList CustomListsImport::FinalNames(const QList<CustomListsSection::CarriedList>& lists,
                                          const QStringList& targets,
                                          const QList<CustomListsSection::DeviceList>& device)
{
    // Holds the names of the lists that stay. The name of a list being replaced is free, so an
    // import may take it over.
    QSet<QString> taken;
    for (const auto& list : device)
        if (!targets.contains(list.key))
            taken.insert(list.name);
    QStringList names;
    for (int i = 0; i < lists.size(); ++i) {
        // An empty name keeps the result in step with `lists`, as Apply uses one index for both. A
        // target list that is too short counts as placed nowhere.
        if (i >= targets.size() || targets[i].isEmpty()) {
            names.append(QString());
            continue;
        }
        QString name = lists[i].name;
        // The cut is made from the list's own name each time, so suffixes don't pile up. With 12
        // characters allowed, "Week Nine AB" is cut to "Week Nine " for the suffix " 2", trimmed,
        // and becomes "Week Nine 2".
        for (int n = 2; taken.contains(name); ++n) {
            const QString suffix = QStringLiteral(" %1").arg(n);
            name = lists[i].name.left(CustomListsSection::MAX_NAME_CHARS - suffix.size()).trimmed() + suffix;
        }
        // Later lists must avoid this name too: two lists called "Animals" become "Animals" and
        // "Animals 2".
        taken.insert(name);
        names.append(name);
    }
    return names;
}

qint64 CustomListsImport::ApplySteps() const
{
    // Each placed word takes two steps, one when Stage writes its file and one when Apply stores
    // its rows.
    qint64 steps = 0;
    for (int i = 0; i < m_lists.size() && i < m_targets.size(); ++i)
        if (!m_targets[i].isEmpty())
            steps += 2 * m_lists[i].words.size();
    return steps;
}

bool CustomListsImport::Stage(const DeviceContext& context, QString* error)
{
    // Clears the files of an earlier attempt, so Stage can be run again after a failure or a new
    // placement.
    Abandon();
    if (!m_nameRecording) {
        *error = QStringLiteral("No rule names the recordings.");
        return false;
    }
    QDir().mkpath(context.storageDir);
    // Makes the temporary names of this run differ from those a broken-off run may have left in
    // the folder.
    const QString batch = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QDateTime now = QDateTime::currentDateTime();
    QSet<QString> chosen;
    for (int l = 0; l < m_lists.size() && l < m_targets.size(); ++l) {
        if (m_targets[l].isEmpty())
            continue;
        for (int w = 0; w < m_lists[l].words.size(); ++w) {
            const CustomListsSection::CarriedWord& word = m_lists[l].words[w];
            // The name of a recording saved now, moved to the next free second
            // when a file (or another imported word) has it, as the editor does.
            QString id;
            QDateTime time = now;
            // Up to 3600 seconds, an hour, are tried for each word. If the names for the current
            // second and the next are taken, the word gets the one two seconds on.
            for (int tries = 0; tries < 3600; ++tries, time = time.addSecs(1)) {
                const QString candidate = m_nameRecording(word.word, time);
                // Names given out in this run have no file until Commit, so looking on the disk
                // isn't enough; `chosen` covers those.
                if (!chosen.contains(candidate) && !QFile::exists(SoundPath(context.storageDir, candidate))) {
                    id = candidate;
                    break;
                }
            }
            // The id is still empty when no try found a free name, and the check refuses that as
            // well.
            if (!IsPlainFileName(id)) {
                *error = QStringLiteral("No file name for the recording of ") + word.word;
                return false;
            }
            chosen.insert(id);
            // The temporary file lies in the storage folder itself, so Commit has only to rename
            // it there. The number of files staged so far makes the name unique within the batch.
            Staged staged{l, w, context.storageDir + QStringLiteral("/.import-%1-%2.part").arg(batch).arg(m_staged.size()),
                          SoundPath(context.storageDir, id), id};
            QFile file(staged.tempPath);
            // NewOnly makes the open fail when the file exists, so nothing is overwritten.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                *error = QStringLiteral("A recording could not be written: ") + file.errorString();
                return false;
            }
            // Noted as soon as the file exists and before it is written, so that Abandon also
            // finds a half-written one.
            m_staged.append(staged);
            // Flushing here brings out a write error, such as a full disk, while the database is
            // still unchanged.
            if (file.write(word.mp3) != word.mp3.size() || !file.flush() || context.Fault(QStringLiteral("stage"))) {
                *error = QStringLiteral("A recording could not be written: ") + file.errorString();
                return false;
            }
            file.close();
            if (context.progress)
                context.progress->Advance();
        }
    }
    return true;
}

// Runs inside the caller's transaction and starts none itself. After a false return some lists may
// already be emptied or renamed, so the caller has to roll back.
bool CustomListsImport::Apply(const DeviceContext& context, QString* error)
{
    const QList<CustomListsSection::DeviceList> device = CustomListsSection::DeviceLists(context.device);
    if (device.isEmpty()) {
        *error = QStringLiteral("The custom lists of the device could not be read.");
        return false;
    }
    // Worked out before the first rename, while `device` still has the real names; the
    // placeholders set below would hide clashes.
    const QStringList names = FinalNames(m_lists, m_targets, device);
    QSqlQuery files(context.device), dropSounds(context.device), dropWords(context.device), rename(context.device);
    files.prepare(QStringLiteral("SELECT m.fileName FROM MediaFiles m JOIN Questions q ON m.fk_questionTable = q.pk_ID "
                                 "WHERE q.topic = :topic AND m.fileName IS NOT NULL"));
    dropSounds.prepare(QStringLiteral(
        "DELETE FROM MediaFiles WHERE fk_questionTable IN (SELECT pk_ID FROM Questions WHERE topic = :topic)"));
    dropWords.prepare(QStringLiteral("DELETE FROM Questions WHERE topic = :topic"));
    rename.prepare(QStringLiteral("UPDATE CustomWordListsNames SET name = :name WHERE listKey = :listKey"));
    m_replacedFiles.clear();
    // The lists that are replaced lose their words; every target list first
    // takes a name no list has, so that the new names never clash on the way.
    for (int l = 0; l < m_lists.size() && l < m_targets.size(); ++l) {
        const QString& key = m_targets[l];
        if (key.isEmpty())
            continue;
        // The file names are collected before the rows holding them are deleted. The files
        // themselves wait for Commit, since a rollback couldn't bring them back.
        files.bindValue(QStringLiteral(":topic"), key);
        if (!Exec(files, QStringLiteral("Reading a replaced list"), error))
            return false;
        while (files.next())
            m_replacedFiles.append(files.value(0).toString());
        dropSounds.bindValue(QStringLiteral(":topic"), key);
        dropWords.bindValue(QStringLiteral(":topic"), key);
        // The key makes each placeholder differ from the others, and the control character keeps
        // it apart from a carried name.
        rename.bindValue(QStringLiteral(":name"), QStringLiteral("\x01import ") + key);
        rename.bindValue(QStringLiteral(":listKey"), key);
        // Sounds go before words: their DELETE finds them through the Questions rows, and with
        // those gone it would match nothing and leave the sound rows behind.
        if (!Exec(dropSounds, QStringLiteral("Removing a replaced list's sounds"), error)
            || !Exec(dropWords, QStringLiteral("Removing a replaced list's words"), error)
            || !Exec(rename, QStringLiteral("Naming a list"), error))
            return false;
    }
    // Real names wait for this second pass. If custom1 is "A", custom2 is "B" and the import swaps
    // the names, renaming custom1 to "B" at once would meet the old "B".
    for (int l = 0; l < m_lists.size() && l < m_targets.size(); ++l) {
        if (m_targets[l].isEmpty())
            continue;
        rename.bindValue(QStringLiteral(":name"), names[l]);
        rename.bindValue(QStringLiteral(":listKey"), m_targets[l]);
        if (!Exec(rename, QStringLiteral("Naming a list"), error))
            return false;
    }
    const CustomWordStore store(context.device);
    const QDateTime now = QDateTime::currentDateTime();
    m_deviceIds.clear();
    // Follows what Stage prepared but reads the targets again, so the placement must not change
    // between Stage and Apply.
    for (const Staged& staged : m_staged) {
        const CustomListsSection::CarriedWord& word = m_lists[staged.list].words[staged.word];
        const QString& key = m_targets[staged.list];
        const QDateTime created = word.created.isValid() ? word.created : now;
        const int pk = store.InsertWord(key, word.word, false, created);
        // The row already carries the final file name, though the sound is under its temporary
        // name until Commit. A failed InsertWord skips the sound row, which would have no word to
        // belong to.
        if (pk < 0 || !store.InsertSoundRow(pk, key, false, staged.soundFileId, created)
            || context.Fault(QStringLiteral("apply"))) {
            *error = QStringLiteral("Storing the word ") + word.word + QStringLiteral(" failed: ") + store.LastError();
            return false;
        }
        // Lets DeviceWordId turn ids of the file into device ids, for the words stored so far.
        m_deviceIds.insert(word.fileId, pk);
        if (context.progress)
            context.progress->Advance();
    }
    return true;
}

// To be called only once the database changes are committed, as the removed recordings can't be
// restored.
void CustomListsImport::Commit(const DeviceContext& context)
{
    // QFile::rename doesn't replace an existing file, which is why Stage looked for a name without
    // one.
    for (const Staged& staged : m_staged)
        QFile::rename(staged.tempPath, staged.finalPath);
    // These names come from the database, so they are checked before anything is deleted by them.
    for (const QString& id : m_replacedFiles)
        if (IsPlainFileName(id))
            QFile::remove(SoundPath(context.storageDir, id));
    // Taken before the list is cleared. Once it is empty, the Abandon in the destructor has no
    // file left to remove.
    m_imported = int(m_staged.size());
    m_staged.clear();
    m_replacedFiles.clear();
}

void CustomListsImport::Abandon()
{
    // The loaded lists and the placement stay, so Stage can start again from them.
    for (const Staged& staged : m_staged)
        QFile::remove(staged.tempPath);
    m_staged.clear();
    m_replacedFiles.clear();
}

QStringList CustomListsImport::ChangedListKeys() const
{
    QStringList keys;
    // Goes by the placement and not by the words stored: a target whose new list had no words left
    // was still emptied and renamed by Apply.
    for (const QString& key : m_targets)
        if (!key.isEmpty())
            keys.append(key);
    return keys;
}

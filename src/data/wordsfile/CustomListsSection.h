#pragma once
#include "data/wordsfile/WordsFileSection.h"
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <functional>

// The custom lists section of a words file: the lists with their names, their
// words and each word's recording (an MP3 blob with its SHA-256).
//
//   Lists(id INTEGER PRIMARY KEY, position INTEGER, name TEXT)
//   Words(id INTEGER PRIMARY KEY, listId INTEGER REFERENCES Lists(id),
//         position INTEGER, word TEXT, created TEXT)
//   Recordings(id INTEGER PRIMARY KEY, wordId INTEGER UNIQUE REFERENCES Words(id),
//              mp3 BLOB, sha256 TEXT, bytes INTEGER)
//
// Right and wrong counts are not carried here: they belong to the children.
namespace CustomListsSection {
inline const QString NAME = QStringLiteral("customLists");
inline constexpr int VERSION = 1;
// What the editor allows: a word of up to 12 letters, digits or apostrophes;
// a list name of up to 12 characters.
inline constexpr int MAX_WORD_CHARS = 12;
inline constexpr int MAX_NAME_CHARS = 12;
bool IsCarriableWord(const QString& word);
bool IsCarriableListName(const QString& name);

// One custom list of the device, as the choices show it.
struct DeviceList
{
    QString key;   // "custom1" ... "custom10"
    QString name;
    int words = 0; // its stored words (a list without any is a free slot)
};
// The ten custom lists of the device in order; empty on failure.
QList<DeviceList> DeviceLists(const QSqlDatabase& device);

struct CarriedWord
{
    QString word;
    QDateTime created;
    QByteArray mp3;
    qint64 fileId = 0;  // its id in the file's Words table
};
struct CarriedList
{
    QString name;
    QList<CarriedWord> words;
};
}  // namespace CustomListsSection

// Writes the chosen lists of the device: only words with a recording on the
// device ("n/a" words with an "mp3" sound row whose file is readable).
class CustomListsExport : public ExportSection
{
public:
    explicit CustomListsExport(QStringList listKeys) : m_listKeys(std::move(listKeys)) {}

    QString Name() const override { return CustomListsSection::NAME; }
    int Version() const override { return CustomListsSection::VERSION; }
    bool Gather(const DeviceContext& context, QString* error) override;
    qint64 Steps() const override { return m_wordCount; }
    bool Write(QSqlDatabase file, const DeviceContext& context, QString* error) override;
    int Items() const override { return int(m_lists.size()); }

    // Words left out because their recording file was missing or unreadable.
    int MissingRecordings() const { return m_missing; }
    int WordsWritten() const { return m_written; }
    // After Write: the file's Words id of a device word (Questions.pk_ID), 0
    // when the word is not in the file.
    qint64 FileWordId(int devicePk) const { return m_fileIds.value(devicePk); }
    // After Gather: the file's Lists id of a device list ("custom3"), 0 when not exported.
    qint64 FileListId(const QString& listKey) const;

private:
    struct Word
    {
        int pk = 0;
        QString word, created, soundFileId;
    };
    struct List
    {
        int position = 0;
        QString key, name;
        QList<Word> words;
    };
    QStringList m_listKeys;
    QList<List> m_lists;
    qint64 m_wordCount = 0;
    int m_missing = 0;
    int m_written = 0;
    QHash<int, qint64> m_fileIds;
};

// Reads the lists of a file, then puts each where the parent chose: into a
// free list, over a list of the device (its words and recordings go), or
// nowhere. Recording files are named by `nameRecording` (the app's one rule
// for a new recording's file), never by anything in the file.
class CustomListsImport : public ImportSection
{
public:
    using NameRecording = std::function<QString(const QString& word, const QDateTime& savingTime)>;
    // Whether a word of the file may be stored; words it refuses stay out.
    using KeepWord = std::function<bool(const QString& word)>;
    explicit CustomListsImport(NameRecording nameRecording, KeepWord keepWord = {})
        : m_nameRecording(std::move(nameRecording)), m_keepWord(std::move(keepWord))
    {
    }
    ~CustomListsImport() override { Abandon(); }

    QString Name() const override { return CustomListsSection::NAME; }
    int Version() const override { return CustomListsSection::VERSION; }
    qint64 LoadSteps(const QSqlDatabase& file) const override;
    WordsFileFormat::Refusal Load(const QSqlDatabase& file, TransferProgress* progress, QString* detail) override;
    qint64 ApplySteps() const override;
    bool Stage(const DeviceContext& context, QString* error) override;
    bool Apply(const DeviceContext& context, QString* error) override;
    void Commit(const DeviceContext& context) override;
    void Abandon() override;

    const QList<CustomListsSection::CarriedList>& Lists() const { return m_lists; }
    // Where each loaded list goes: a device list key, or "" for none. The
    // default puts them into the free lists in order.
    static QStringList DefaultPlacement(int lists, const QList<CustomListsSection::DeviceList>& device);
    void SetPlacement(QStringList targets) { m_targets = std::move(targets); }
    const QStringList& Placement() const { return m_targets; }
    // The names the lists get: the list's own, with " 2", " 3" ... when a
    // list that stays on the device (or another imported one) has it.
    static QStringList FinalNames(const QList<CustomListsSection::CarriedList>& lists, const QStringList& targets,
                                  const QList<CustomListsSection::DeviceList>& device);

    // After Commit: the lists that changed and the words that arrived.
    QStringList ChangedListKeys() const;
    int WordsImported() const { return m_imported; }
    // After Load: the words the app does not keep, left out.
    int WordsLeftOut() const { return m_leftOut; }
    // After Load: whether the file's Words table has a word of that id
    // (kept or left out).
    bool HasFileWord(qint64 fileId) const { return m_fileWords.contains(fileId); }
    // After Load: the list (index into Lists()) a file's Lists id stands for, -1 when none.
    int ListOfFileId(qint64 fileListId) const { return m_fileLists.value(fileListId, -1); }
    // Inside the transaction, after Apply: the device word (Questions.pk_ID)
    // a word of the file became; -1 when it stayed out (its list or itself).
    int DeviceWordId(qint64 fileId) const { return m_deviceIds.value(fileId, -1); }

private:
    struct Staged
    {
        int list = 0, word = 0;
        QString tempPath, finalPath, soundFileId;
    };
    NameRecording m_nameRecording;
    KeepWord m_keepWord;
    int m_leftOut = 0;
    QList<CustomListsSection::CarriedList> m_lists;
    QStringList m_targets;
    QList<Staged> m_staged;
    QStringList m_replacedFiles;  // sound files of replaced lists, removed after the commit
    int m_imported = 0;
    QSet<qint64> m_fileWords;
    QHash<qint64, int> m_fileLists;
    QHash<qint64, int> m_deviceIds;
};

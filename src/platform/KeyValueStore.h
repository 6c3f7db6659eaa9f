#pragma once
#include <QByteArray>
#include <QDataStream>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// A typed record that writes and reads its own field sequence. The stream is
// big-endian: 32-bit integers (qint32), 1-byte booleans, and the store's
// nullable timestamp (WriteTimestamp / ReadTimestamp).
class StoredRecord
{
public:
    virtual ~StoredRecord() = default;
    // The name the record's type is registered under.
    virtual QString RecordTypeName() const = 0;
    virtual void WriteExternal(QDataStream& out) const = 0;
    // Reads what the stream holds; a stream that ends early leaves the
    // remaining fields as they were.
    virtual void ReadExternal(QDataStream& in) = 0;

    // Nullable timestamp: one byte (1 present, 0 none), then the milliseconds
    // since 1970-01-01 UTC as a 64-bit integer when present.
    static void WriteTimestamp(QDataStream& out, const std::optional<qint64>& ms);
    // False when the stream ended or is damaged; `ms` is then left unchanged.
    static bool ReadTimestamp(QDataStream& in, std::optional<qint64>& ms);
};

// Reads a record's fields in order. Each field is assigned only when it was
// read whole; after the stream ends or fails, every further read fails too, so
// a record cut short keeps the fields it has and leaves the rest unchanged.
class RecordFieldReader
{
public:
    explicit RecordFieldReader(QDataStream& in) : m_in(in) {}
    bool Read(int& field);   // 32-bit signed integer
    bool Read(bool& field);  // one byte
    bool ReadTimestamp(std::optional<qint64>& field);
    bool Ok() const { return m_in.status() == QDataStream::Ok && !m_failed; }

private:
    QDataStream& m_in;
    bool m_failed = false;
};

// A small persistent key-value store: one file in a folder, holding integers,
// texts and typed records. The store keeps live record objects shared with
// their owners; Flush() writes the current content of every key to the file,
// whole and atomically, so an interrupted flush leaves the previous file intact.
// A missing or damaged file never fails opening: every entry that can be read
// is kept, those before the damage and those after it, the others are
// dropped, a copy of the damaged file is kept beside it, and the next flush
// writes a whole valid file.
class KeyValueStore
{
public:
    using RecordFactory = std::function<std::shared_ptr<StoredRecord>()>;

    // Record types are registered once per process by type name; a stored
    // record is read back through its type's factory when first asked for.
    static void RegisterRecordType(const QString& typeName, RecordFactory factory);
    static bool IsRecordTypeRegistered(const QString& typeName);

    // Opens (reads) the store `name` in `folder`; the folder is created on flush.
    // Temporary files that interrupted flushes left beside the file are removed.
    KeyValueStore(const QString& name, const QString& folder);

    QString Name() const { return m_name; }
    QString FilePath() const { return m_filePath; }

    bool Contains(const QString& key) const { return m_entries.contains(key); }
    QStringList Keys() const { return m_entries.keys(); }
    void Remove(const QString& key) { m_entries.remove(key); }

    bool HoldsInt(const QString& key) const;
    bool HoldsText(const QString& key) const;
    bool HoldsRecord(const QString& key) const;

    int GetInt(const QString& key, int fallback = 0) const;
    QString GetText(const QString& key, const QString& fallback = QString()) const;
    // The live record under `key`, or none when absent, not a record, or of a
    // type that is not registered.
    std::shared_ptr<StoredRecord> GetRecord(const QString& key);
    template <class T>
    std::shared_ptr<T> GetRecordAs(const QString& key)
    {
        return std::dynamic_pointer_cast<T>(GetRecord(key));
    }

    void SetInt(const QString& key, int value);
    void SetText(const QString& key, const QString& value);
    // Keeps the object itself: later changes to it reach the file at the next flush.
    void SetRecord(const QString& key, std::shared_ptr<StoredRecord> record);

    // Writes every key; false when the file can't be written (values stay in memory).
    bool Flush();

    // Whether the file was found damaged when it was read, and where the copy
    // of it was kept ("" when it wasn't damaged, or the copy couldn't be made).
    bool WasDamaged() const { return m_damaged; }
    QString DamagedCopyPath() const { return m_damagedCopy; }

private:
    enum class Kind : quint8 { Int = 1, Text = 2, Record = 3 };
    struct Entry
    {
        Kind kind = Kind::Int;
        qint32 intValue = 0;
        QString text;                          // text value, or the record's type name
        std::shared_ptr<StoredRecord> record;  // live record, once read or set
        QByteArray rawRecord;                  // stored bytes of a record not yet read
    };

    void Load();
    // Reads the entries of `data` from `pos`; false when some bytes were not a whole entry.
    bool ReadEntries(const QByteArray& data, qsizetype pos);
    // The frame at `pos`, when it is a whole entry that checks.
    bool ReadEntryAt(const QByteArray& data, qsizetype pos, qsizetype& next);
    void KeepDamagedCopy();
    void RemoveStaleTemporaryFiles() const;
    static std::optional<std::pair<QString, Entry>> DecodeEntry(const QByteArray& body);
    static QByteArray EncodeEntry(const QString& key, const Entry& entry);

    QString m_name;
    QString m_filePath;
    QHash<QString, Entry> m_entries;
    bool m_damaged = false;
    QString m_damagedCopy;
};

/*
 * Keeps typed values in a map and mirrors them to one file. The constructor clears leftovers of
 * interrupted writes and loads the file; after that the getters and setters touch only the map,
 * until Flush encodes all of it again. A stored record stays as raw bytes until GetRecord first
 * asks for it, and then the live object takes their place. DecodeEntry and EncodeEntry have to
 * keep the same field order and stream settings, or existing files become unreadable.
 */
#include "platform/KeyValueStore.h"
#include "platform/Clock.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>

// File layout (all integers big-endian):
//   magic "PKVS" (4 bytes), format version (quint32)
//   entries until the end of the file, each:
//     body length (quint32), CRC-16 of the body (quint16), body
//   body: key (QString), kind (quint8), value:
//     Int: qint32 | Text: QString | Record: type name (QString), field bytes (QByteArray)
// Each entry is framed and checked on its own, so a damaged entry is dropped
// without spoiling the ones before or after it.

namespace {
constexpr quint32 MAGIC = 0x504B5653;  // "PKVS"
constexpr quint32 FORMAT_VERSION = 1;
constexpr int HEADER_SIZE = 8;
constexpr int ENTRY_FRAME_SIZE = 6;
// Far above any entry the app writes; a longer length is damage, and checking
// a frame never reads more than this.
constexpr quint32 MAX_ENTRY_SIZE = 1 << 16;
// Pinned, so that a newer Qt still reads and writes strings and byte arrays in the same form.
constexpr QDataStream::Version STREAM_VERSION = QDataStream::Qt_6_0;

QHash<QString, KeyValueStore::RecordFactory>& Registry()
{
    // Built on first use, so types can be registered even while other static objects are being set
    // up.
    static QHash<QString, KeyValueStore::RecordFactory> registry;
    return registry;
}

void Prepare(QDataStream& stream)
{
    stream.setVersion(STREAM_VERSION);
    stream.setByteOrder(QDataStream::BigEndian);
}
}

void StoredRecord::WriteTimestamp(QDataStream& out, const std::optional<qint64>& ms)
{
    // A present timestamp takes 9 bytes, an absent one just this byte.
    out << quint8(ms ? 1 : 0);
    if (ms)
        out << qint64(*ms);
}

bool StoredRecord::ReadTimestamp(QDataStream& in, std::optional<qint64>& ms)
{
    quint8 present = 0;
    in >> present;
    // A flag other than 0 or 1 is damage, even though the stream itself reports no error.
    if (in.status() != QDataStream::Ok || present > 1)
        return false;
    if (!present) {
        ms.reset();
        return true;
    }
    qint64 value = 0;
    in >> value;
    if (in.status() != QDataStream::Ok)
        return false;
    ms = value;
    return true;
}

bool RecordFieldReader::Read(int& field)
{
    if (!Ok())
        return false;
    // Read into a local first: a failed stream read sets its target to 0, which would wipe the
    // field's former value.
    qint32 value = 0;
    m_in >> value;
    if (!Ok())
        return false;
    field = value;
    return true;
}

bool RecordFieldReader::Read(bool& field)
{
    if (!Ok())
        return false;
    bool value = false;
    m_in >> value;
    if (!Ok())
        return false;
    field = value;
    return true;
}

bool RecordFieldReader::ReadTimestamp(std::optional<qint64>& field)
{
    if (!Ok())
        return false;
    // A bad flag byte leaves the stream's status Ok, so the failure is remembered here and stops
    // the reads after it.
    m_failed = !StoredRecord::ReadTimestamp(m_in, field);
    return !m_failed;
}

void KeyValueStore::RegisterRecordType(const QString& typeName, RecordFactory factory)
{
    // Registering a name again replaces its factory.
    Registry().insert(typeName, std::move(factory));
}

bool KeyValueStore::IsRecordTypeRegistered(const QString& typeName)
{
    return Registry().contains(typeName);
}

KeyValueStore::KeyValueStore(const QString& name, const QString& folder)
    : m_name(name), m_filePath(folder + QLatin1Char('/') + name + QStringLiteral(".kvs"))
{
    RemoveStaleTemporaryFiles();
    Load();
}

void KeyValueStore::RemoveStaleTemporaryFiles() const
{
    // An atomic write goes to "<name>.kvs.XXXXXX" beside the file and is renamed
    // over it; a write cut off by a kill leaves that file behind.
    const QFileInfo info(m_filePath);
    // The wildcard below accepts any six characters, so this narrows the match to letters and
    // digits. "scores.kvs.aB3xY9" is removed, while a ".damaged-" copy has a longer ending and
    // stays. The name is escaped because its dots would match any character.
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(info.fileName())
                                     + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QDir dir = info.absoluteDir();
    const QStringList candidates =
        dir.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& file : candidates)
        if (pattern.match(file).hasMatch())
            dir.remove(file);
}

bool KeyValueStore::HoldsInt(const QString& key) const
{
    auto it = m_entries.constFind(key);
    return it != m_entries.cend() && it->kind == Kind::Int;
}

bool KeyValueStore::HoldsText(const QString& key) const
{
    auto it = m_entries.constFind(key);
    return it != m_entries.cend() && it->kind == Kind::Text;
}

bool KeyValueStore::HoldsRecord(const QString& key) const
{
    auto it = m_entries.constFind(key);
    return it != m_entries.cend() && it->kind == Kind::Record;
}

int KeyValueStore::GetInt(const QString& key, int fallback) const
{
    // A key that holds another kind gives the fallback too; nothing is converted.
    return HoldsInt(key) ? m_entries.value(key).intValue : fallback;
}

QString KeyValueStore::GetText(const QString& key, const QString& fallback) const
{
    return HoldsText(key) ? m_entries.value(key).text : fallback;
}

std::shared_ptr<StoredRecord> KeyValueStore::GetRecord(const QString& key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end() || it->kind != Kind::Record)
        return nullptr;
    if (!it->record) {
        const auto factory = Registry().value(it->text);
        // The raw bytes stay in the entry, so a record of an unregistered type survives the next
        // flush unchanged, and can still be read once its type is registered.
        if (!factory)
            return nullptr;
        std::shared_ptr<StoredRecord> record = factory();
        if (!record)
            return nullptr;
        QDataStream in(it->rawRecord);
        Prepare(in);
        record->ReadExternal(in);
        // Kept in the entry, so every later call returns this same object and changes made through
        // it are written by Flush.
        it->record = std::move(record);
        it->rawRecord.clear();
    }
    return it->record;
}

void KeyValueStore::SetInt(const QString& key, int value)
{
    // A fresh entry replaces the old one whole, kind included. A record that was under the key
    // leaves the store, though other owners may still hold it.
    Entry entry;
    entry.kind = Kind::Int;
    entry.intValue = value;
    m_entries.insert(key, entry);
}

void KeyValueStore::SetText(const QString& key, const QString& value)
{
    Entry entry;
    entry.kind = Kind::Text;
    entry.text = value;
    m_entries.insert(key, entry);
}

void KeyValueStore::SetRecord(const QString& key, std::shared_ptr<StoredRecord> record)
{
    // Setting a null record removes the key, whatever kind it held.
    if (!record) {
        m_entries.remove(key);
        return;
    }
    Entry entry;
    entry.kind = Kind::Record;
    entry.text = record->RecordTypeName();
    entry.record = std::move(record);
    m_entries.insert(key, entry);
}

void KeyValueStore::Load()
{
    QFile file(m_filePath);
    // A file that can't be opened, such as on a first run, gives an empty store that doesn't count
    // as damaged.
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.readAll();
    file.close();
    if (data.isEmpty())
        return;
    const uchar* bytes = reinterpret_cast<const uchar*>(data.constData());
    // The size is tested first, because the two reads after it need all 8 bytes.
    const bool headerWhole = data.size() >= HEADER_SIZE && qFromBigEndian<quint32>(bytes) == MAGIC
        && qFromBigEndian<quint32>(bytes + 4) == FORMAT_VERSION;
    // A damaged header may still be followed by whole entries.
    const bool entriesWhole = ReadEntries(data, std::min<qsizetype>(HEADER_SIZE, data.size()));
    if (!headerWhole || !entriesWhole) {
        m_damaged = true;
        KeepDamagedCopy();
    }
}

bool KeyValueStore::ReadEntryAt(const QByteArray& data, qsizetype pos, qsizetype& next)
{
    if (data.size() - pos < ENTRY_FRAME_SIZE)
        return false;
    const uchar* bytes = reinterpret_cast<const uchar*>(data.constData()) + pos;
    const quint32 length = qFromBigEndian<quint32>(bytes);
    const quint16 crc = qFromBigEndian<quint16>(bytes + 4);
    // The length is checked against the cap and the bytes left before the body is copied. The
    // subtraction can't go below zero, since a whole frame is known to fit.
    if (length > MAX_ENTRY_SIZE || length > quint64(data.size() - pos - ENTRY_FRAME_SIZE))
        return false;
    const QByteArray body = data.mid(pos + ENTRY_FRAME_SIZE, length);
    if (qChecksum(body) != crc)
        return false;
    // Junk can match a checksum by chance, so the body must also decode to a known kind and a key
    // that isn't empty.
    auto decoded = DecodeEntry(body);
    if (!decoded)
        return false;
    // If a key occurs twice in the file, the later entry wins.
    m_entries.insert(decoded->first, decoded->second);
    // An integer under the key "a" has a body of 11 bytes: 6 for the key, 1 for the kind, 4 for
    // the value. With its frame it takes 17, so from position 8 the next entry starts at 25.
    next = pos + ENTRY_FRAME_SIZE + length;
    return true;
}

bool KeyValueStore::ReadEntries(const QByteArray& data, qsizetype pos)
{
    bool whole = true;
    while (pos < data.size()) {
        qsizetype next = pos;
        if (ReadEntryAt(data, pos, next)) {
            pos = next;
            continue;
        }
        // Not a whole entry here (junk, a damaged length, a cut): the next
        // entry that checks is found byte by byte, since entries are framed
        // and checked each on its own.
        whole = false;
        // If the entry at 25 is damaged and 17 bytes long, the scan steps on until it meets the
        // next whole entry at 42.
        ++pos;
    }
    return whole;
}

void KeyValueStore::KeepDamagedCopy()
{
    // Beside the file, as the damaged database is kept, before any flush replaces it.
    const QString stem =
        m_filePath + QStringLiteral(".damaged-") + Clock::WallNow().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = stem;
    // A second copy within the same second gets "-2", then "-3", as QFile::copy never overwrites a
    // file.
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = stem + QStringLiteral("-") + QString::number(n);
    // If the copy fails, loading goes on and the path stays empty.
    if (QFile::copy(m_filePath, copy))
        m_damagedCopy = copy;
}

std::optional<std::pair<QString, KeyValueStore::Entry>> KeyValueStore::DecodeEntry(const QByteArray& body)
{
    QDataStream in(body);
    Prepare(in);
    QString key;
    quint8 kind = 0;
    in >> key >> kind;
    Entry entry;
    // Any byte can be cast here; one that names no kind ends in the default branch, and the entry
    // is rejected.
    entry.kind = Kind(kind);
    switch (entry.kind) {
    case Kind::Int:
        in >> entry.intValue;
        break;
    case Kind::Text:
        in >> entry.text;
        break;
    case Kind::Record:
        in >> entry.text >> entry.rawRecord;
        break;
    default:
        return std::nullopt;
    }
    if (in.status() != QDataStream::Ok || key.isEmpty())
        return std::nullopt;
    return std::make_pair(key, entry);
}

QByteArray KeyValueStore::EncodeEntry(const QString& key, const Entry& entry)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    Prepare(out);
    out << key << quint8(entry.kind);
    switch (entry.kind) {
    case Kind::Int:
        out << entry.intValue;
        break;
    case Kind::Text:
        out << entry.text;
        break;
    case Kind::Record: {
        // Raw bytes serve only a record nobody has asked for; a live object is written afresh, so
        // its latest fields count.
        QByteArray fields = entry.rawRecord;
        if (entry.record) {
            fields.clear();
            QDataStream recordOut(&fields, QIODevice::WriteOnly);
            Prepare(recordOut);
            entry.record->WriteExternal(recordOut);
        }
        out << entry.text << fields;
        break;
    }
    }
    return body;
}

bool KeyValueStore::Flush()
{
    const QString folder = QFileInfo(m_filePath).absolutePath();
    QDir().mkpath(folder);
    // Writes go to a temporary file, and the old one stays in place until commit renames the new
    // one over it.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    QByteArray data(HEADER_SIZE, Qt::Uninitialized);
    qToBigEndian<quint32>(MAGIC, data.data());
    qToBigEndian<quint32>(FORMAT_VERSION, data.data() + 4);
    QStringList keys = m_entries.keys();
    keys.sort();  // the same content always gives the same file
    for (const QString& key : keys) {
        const QByteArray body = EncodeEntry(key, m_entries.value(key));
        char frame[ENTRY_FRAME_SIZE];
        // The frame has the layout ReadEntryAt expects: the length in bytes 0 to 3, the checksum
        // in bytes 4 and 5.
        qToBigEndian<quint32>(quint32(body.size()), frame);
        qToBigEndian<quint16>(qChecksum(body), frame + 4);
        data.append(frame, ENTRY_FRAME_SIZE);
        data.append(body);
    }
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    // False when the file can't be put in place; the map is untouched, so a later flush can try
    // again.
    return file.commit();
}

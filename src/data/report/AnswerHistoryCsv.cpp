#include "data/report/AnswerHistoryCsv.h"
#include "data/report/CsvText.h"
#include "data/ScopedConnection.h"
#include <QtConcurrent>
#include <QDate>
#include <QDateTime>

namespace AnswerHistoryCsv {
namespace {
constexpr int ROWS_PER_STEP = 1000;
constexpr qint64 HOUR_MS = 3600 * 1000;
const QDate EPOCH_DAY(1970, 1, 1);

QString YesNo(bool yes) { return yes ? QStringLiteral("yes") : QStringLiteral("no"); }

void Two(QByteArray& out, int n)
{
    out += char('0' + n / 10);
    out += char('0' + n % 10);
}

// The rows of a long history written straight as bytes: each word's and
// level's cells encoded once, each local day's date once, and the clock's
// offset from UTC looked up once an hour (offsets change on the hour).
class FastRows
{
public:
    FastRows(QHash<int, ReportQueries::WordName> words, const QHash<QString, QString>& levelNames)
        : m_words(std::move(words)), m_levelNames(levelNames)
    {
    }
    void Append(QByteArray& out, const ReportQueries::Answer& a)
    {
        const qint64 hour = a.timeMs >= 0 ? a.timeMs / HOUR_MS : (a.timeMs - HOUR_MS + 1) / HOUR_MS;
        auto offset = m_offsets.find(hour);
        if (offset == m_offsets.end())
            offset = m_offsets.insert(hour, QDateTime::fromMSecsSinceEpoch(hour * HOUR_MS).offsetFromUtc());
        const qint64 localSecs = a.timeMs / 1000 + offset.value();
        const qint64 localDay = localSecs >= 0 ? localSecs / 86400 : (localSecs - 86399) / 86400;
        const int secs = int(localSecs - localDay * 86400);
        out += Date(localDay);
        out += ' ';
        Two(out, secs / 3600);
        out += ':';
        Two(out, secs / 60 % 60);
        out += ':';
        Two(out, secs % 60);
        out += ',';
        out += Date(a.day);
        out += ',';
        out += WordCells(a.wordId);
        out += ',';
        out += QByteArray::number(a.gameId);
        out += a.right ? ",yes" : ",no";
        out += a.firstTap ? ",yes," : ",no,";
        out += QByteArray::number(a.responseMs);
        out += "\r\n";
    }

private:
    const QByteArray& Date(qint64 day)
    {
        auto found = m_dates.find(day);
        if (found == m_dates.end())
            found = m_dates.insert(day, EPOCH_DAY.addDays(day).toString(Qt::ISODate).toLatin1());
        return found.value();
    }
    // "word,level", both cells encoded.
    const QByteArray& WordCells(int wordId)
    {
        auto found = m_cells.find(wordId);
        if (found == m_cells.end()) {
            const ReportQueries::WordName name = m_words.value(wordId);
            found = m_cells.insert(wordId, (CsvText::Cell(name.text) + u',' +
                                            CsvText::Cell(m_levelNames.value(name.levelKey, name.levelKey)))
                                               .toUtf8());
        }
        return found.value();
    }
    QHash<int, ReportQueries::WordName> m_words;
    const QHash<QString, QString>& m_levelNames;
    QHash<qint64, int> m_offsets;
    QHash<qint64, QByteArray> m_dates;
    QHash<int, QByteArray> m_cells;
};
}  // namespace

QStringList Header()
{
    return {QStringLiteral("time"),  QStringLiteral("day"),       QStringLiteral("word"),
            QStringLiteral("level"), QStringLiteral("game"),      QStringLiteral("right"),
            QStringLiteral("first tap"), QStringLiteral("response ms")};
}

QStringList Cells(const ReportQueries::Answer& a, const QString& word, const QString& level)
{
    return {QDateTime::fromMSecsSinceEpoch(a.timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            EPOCH_DAY.addDays(a.day).toString(Qt::ISODate),
            word,
            level,
            QString::number(a.gameId),
            YesNo(a.right),
            YesNo(a.firstTap),
            QString::number(a.responseMs)};
}

bool Write(const ReportQueries& queries, int profileId, const QHash<QString, QString>& levelNames, QIODevice& out,
           const std::function<void(int rows)>& advance)
{
    FastRows rows(queries.WordNames(), levelNames);
    QByteArray chunk = CsvText::Row(Header()).toUtf8();
    int count = 0;
    bool written = true;
    const bool read = queries.ForEachAnswer(profileId, [&](const ReportQueries::Answer& answer) {
        rows.Append(chunk, answer);
        if (++count % ROWS_PER_STEP == 0) {
            written = out.write(chunk) == chunk.size();
            chunk.clear();
            if (advance)
                advance(ROWS_PER_STEP);
        }
        return written;
    });
    if (written && !chunk.isEmpty())
        written = out.write(chunk) == chunk.size();
    return read && written;
}

bool WriteFrom(const QString& databasePath, int profileId, const QHash<QString, QString>& levelNames,
               QIODevice& out, QThreadPool* pool, int slices, const std::function<void(int rows)>& advance)
{
    qint64 lastRow = 0;
    QHash<int, ReportQueries::WordName> words;
    {
        ScopedConnection connection(databasePath, true);
        if (!connection.db().isOpen())
            return false;
        const ReportQueries queries(connection.db());
        lastRow = queries.LastRow();
        words = queries.WordNames();
    }
    slices = std::max(1, slices);
    const qint64 per = lastRow / slices + 1;
    struct Slice
    {
        bool ok = false;
        QByteArray bytes;
    };
    QList<QFuture<Slice>> parts;
    for (int i = 0; i < slices; ++i)
        parts.append(QtConcurrent::run(pool, [=, &words, &levelNames, &advance] {
            Slice slice;
            ScopedConnection connection(databasePath, true);
            FastRows rows(words, levelNames);
            int count = 0;
            slice.ok = connection.db().isOpen()
                && ReportQueries(connection.db()).ForEachAnswer(
                       profileId,
                       [&](const ReportQueries::Answer& answer) {
                           rows.Append(slice.bytes, answer);
                           if (++count % ROWS_PER_STEP == 0 && advance)
                               advance(ROWS_PER_STEP);
                           return true;
                       },
                       i * per + (i ? 0 : std::numeric_limits<qint64>::min() / 2), i + 1 == slices ? std::numeric_limits<qint64>::max() : (i + 1) * per - 1);
            return slice;
        }));
    bool ok = out.write(CsvText::Row(Header()).toUtf8()) >= 0;
    for (QFuture<Slice>& part : parts) {
        const Slice& slice = part.result();
        ok = ok && slice.ok && out.write(slice.bytes) == slice.bytes.size();
    }
    return ok;
}
}  // namespace AnswerHistoryCsv

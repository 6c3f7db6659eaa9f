/*
 * Turns a child's logged answers into CSV bytes and writes them to a device. ReportQueries hands
 * over one answer at a time, and FastRows appends its row to a byte buffer, reusing the cells,
 * dates and clock offsets it has already worked out. Write does this in one pass, emptying the
 * buffer every ROWS_PER_STEP rows. WriteFrom opens its own read-only connections; with more than
 * one slice, pool threads each encode a range of rows in memory and the calling thread writes the
 * results in order.
 */
#include "data/report/AnswerHistoryCsv.h"
#include "data/report/CsvText.h"
#include "data/ScopedConnection.h"
#include <QtConcurrent>
#include <QDate>
#include <QDateTime>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace AnswerHistoryCsv {
namespace {
constexpr int ROWS_PER_STEP = 1000;
constexpr qint64 HOUR_MS = 3600 * 1000;
const QDate EPOCH_DAY(1970, 1, 1);


// Division rounding down, for a positive `by`, where plain division rounds towards zero: -1 ms by
// 1000 gives second -1, not 0, so times before 1970 land in the right second, hour and day.
qint64 FloorDiv(qint64 n, qint64 by) { return n >= 0 ? n / by : (n - by + 1) / by; }

// Twenty characters hold any qint64: 19 digits and a sign.
char* Number(char* at, qint64 n) { return std::to_chars(at, at + 20, n).ptr; }

// Takes 0 to 99 only; a larger number would not give two digits.
char* Two(char* at, int n)
{
    at[0] = char('0' + n / 10);
    at[1] = char('0' + n % 10);
    return at + 2;
}

char* Put(char* at, const QByteArray& bytes)
{
    std::memcpy(at, bytes.constData(), size_t(bytes.size()));
    return at + bytes.size();
}

// The rows of a long history written straight as bytes: each word's and
// level's cells encoded once, each local day's date once, and the clock's
// offset from UTC looked up at most once an hour (offsets change on the
// hour): twice a day, and hour by hour only on a day whose two differ. Rows
// come in time order, so the day of the row before is kept at hand.
class FastRows
{
public:
    FastRows(const QHash<int, ReportQueries::WordName>& words, const QHash<QString, QString>& levelNames)
        : m_words(words), m_levelNames(levelNames)
    {
        int last = 0;
        for (auto it = words.cbegin(); it != words.cend(); ++it)
            last = std::max(last, it.key());
        // Sized once here and never again, so the references WordCells returns stay valid.
        m_cells.resize(size_t(last) + 1);
    }
    void Append(QByteArray& out, const ReportQueries::Answer& a)
    {
        // At 90,061,000 ms with an offset of 3600, localSecs is 93,661: local day 1 and 7,261
        // seconds into it, written as 02:01:01.
        const qint64 localSecs = FloorDiv(a.timeMs, 1000) + OffsetAt(a.timeMs);
        const qint64 localDay = FloorDiv(localSecs, 86400);
        const int secs = int(localSecs - localDay * 86400);
        const QByteArray& cells = WordCells(a.wordId);
        // Two dates, the clock, two numbers and the fixed cells: under 100 bytes.
        const qsizetype from = out.size();
        // Grows the buffer by more than a row can need, writes through a raw pointer, and the
        // truncate at the end cuts the slack. A new or longer column must still fit in the 100
        // bytes, as nothing below checks the bounds.
        out.resize(from + 100 + cells.size());
        char* at = out.data() + from;
        at = Put(at, m_timeDate.Of(localDay));
        *at++ = ' ';
        at = Two(at, secs / 3600);
        *at++ = ':';
        at = Two(at, secs / 60 % 60);
        *at++ = ':';
        at = Two(at, secs % 60);
        *at++ = ',';
        at = Put(at, m_dayDate.Of(a.day));
        *at++ = ',';
        at = Put(at, cells);
        *at++ = ',';
        at = Number(at, a.gameId);
        const std::string_view flags = a.right ? (a.firstTap ? ",yes,yes," : ",yes,no,")
                                               : (a.firstTap ? ",no,yes," : ",no,no,");
        std::memcpy(at, flags.data(), flags.size());
        at += flags.size();
        at = Number(at, a.responseMs);
        *at++ = '\r';
        *at++ = '\n';
        out.truncate(at - out.constData());
    }

private:
    // A day's ISO date, the last one kept at hand.
    class Dates
    {
    public:
        const QByteArray& Of(qint64 day)
        {
            // The empty date marks the first call, since m_day starts at 0, which is itself a real
            // day.
            if (day != m_day || m_date.isEmpty()) {
                m_day = day;
                m_date = EPOCH_DAY.addDays(day).toString(Qt::ISODate).toLatin1();
            }
            return m_date;
        }

    private:
        qint64 m_day = 0;
        QByteArray m_date;
    };

    static int OffsetOfHour(qint64 hour) { return QDateTime::fromMSecsSinceEpoch(hour * HOUR_MS).offsetFromUtc(); }
    // The local clock's offset from UTC (seconds) at a time.
    int OffsetAt(qint64 timeMs)
    {
        const qint64 hour = FloorDiv(timeMs, HOUR_MS);
        const qint64 day = FloorDiv(hour, 24);
        // m_dayKnown is needed because day 0 is also the starting value of m_utcDay.
        if (day != m_utcDay || !m_dayKnown) {
            m_utcDay = day;
            m_dayKnown = true;
            m_dayOffset = OffsetOfHour(day * 24);
            // Compares the offsets at the first and last hour of the UTC day. When they are equal,
            // one offset serves every row of that day.
            m_dayChanges = OffsetOfHour(day * 24 + 23) != m_dayOffset;
        }
        if (!m_dayChanges)
            return m_dayOffset;
        auto offset = m_hourOffsets.find(hour);
        if (offset == m_hourOffsets.end())
            offset = m_hourOffsets.insert(hour, OffsetOfHour(hour));
        return offset.value();
    }
    // "word,level", both cells encoded.
    const QByteArray& WordCells(int wordId)
    {
        // An ID beyond the table shares one encoded entry. A gap inside the table gets its own
        // entry, encoded from the same default name.
        if (wordId < 0 || size_t(wordId) >= m_cells.size())
            return m_unknown.isEmpty() ? (m_unknown = Encode(wordId)) : m_unknown;
        QByteArray& cells = m_cells[size_t(wordId)];
        // Empty means not encoded yet: even a nameless word encodes to at least the comma.
        if (cells.isEmpty())
            cells = Encode(wordId);
        return cells;
    }
    QByteArray Encode(int wordId) const
    {
        const ReportQueries::WordName name = m_words.value(wordId);
        return (CsvText::Cell(name.text) + u',' + CsvText::Cell(m_levelNames.value(name.levelKey, name.levelKey)))
            .toUtf8();
    }
    // Held by reference, so both maps must outlive this object.
    const QHash<int, ReportQueries::WordName>& m_words;
    const QHash<QString, QString>& m_levelNames;
    std::vector<QByteArray> m_cells;  // by word ID
    QByteArray m_unknown;             // a word no longer there
    Dates m_timeDate, m_dayDate;
    qint64 m_utcDay = 0;
    bool m_dayKnown = false;
    int m_dayOffset = 0;
    bool m_dayChanges = false;
    QHash<qint64, int> m_hourOffsets;
};
}  // namespace

// The order must match the one in which FastRows::Append writes its cells.
QStringList Header()
{
    return {QStringLiteral("time"),  QStringLiteral("day"),       QStringLiteral("word"),
            QStringLiteral("level"), QStringLiteral("game"),      QStringLiteral("right"),
            QStringLiteral("first tap"), QStringLiteral("response ms")};
}

bool Write(const ReportQueries& queries, int profileId, const QHash<QString, QString>& levelNames, QIODevice& out,
           const std::function<void(int rows)>& advance)
{
    const QHash<int, ReportQueries::WordName> words = queries.WordNames();
    FastRows rows(words, levelNames);
    // The header starts the first chunk, so a child without answers still gets a file with a
    // header.
    QByteArray chunk = CsvText::Row(Header()).toUtf8();
    int count = 0;
    bool written = true;
    const bool read = queries.ForEachAnswer(profileId, [&](const ReportQueries::Answer& answer) {
        rows.Append(chunk, answer);
        // With 2,500 answers, two chunks go out here and the last 500 rows after the loop, without
        // a call to `advance`.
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
    if (slices <= 1) {
        // One run: written as it is read, on this thread.
        ScopedConnection connection(databasePath, ScopedConnection::READ_ONLY);
        return connection.Db().isOpen() && Write(ReportQueries(connection.Db()), profileId, levelNames, out, advance);
    }
    qint64 lastRow = 0;
    QHash<int, ReportQueries::WordName> words;
    {
        ScopedConnection connection(databasePath, ScopedConnection::READ_ONLY);
        if (!connection.Db().isOpen())
            return false;
        const ReportQueries queries(connection.Db());
        lastRow = queries.LastRow();
        words = queries.WordNames();
    }
    // The added 1 makes the slices reach past lastRow: for 10 rows and 4 slices, `per` is 3 and
    // the slices start at 0, 3, 6 and 9. The first is open downwards and the last upwards, so rows
    // logged since lastRow was read still fall in the last one.
    const qint64 per = lastRow / slices + 1;
    struct Slice
    {
        bool ok = false;
        QByteArray bytes;
    };
    QList<QFuture<Slice>> parts;
    // Each task opens its own connection, because a Qt database connection may be used only in the
    // thread that created it, and has its own FastRows, whose caches are not locked. The maps are
    // shared but only read.
    for (int i = 0; i < slices; ++i)
        parts.append(QtConcurrent::run(pool, [=, &words, &levelNames, &advance] {
            Slice slice;
            ScopedConnection connection(databasePath, ScopedConnection::READ_ONLY);
            FastRows rows(words, levelNames);
            int count = 0;
            slice.ok = connection.Db().isOpen()
                && ReportQueries(connection.Db()).ForEachAnswer(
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
        // Waits for the slice, and does so even after a failure: the tasks hold references to this
        // function's locals, so none may still be running when it returns.
        const Slice& slice = part.result();
        ok = ok && slice.ok && out.write(slice.bytes) == slice.bytes.size();
    }
    return ok;
}
}  // namespace AnswerHistoryCsv

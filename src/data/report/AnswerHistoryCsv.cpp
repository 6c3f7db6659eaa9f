#include "data/report/AnswerHistoryCsv.h"
#include "data/report/CsvText.h"
#include <QDate>
#include <QDateTime>

namespace AnswerHistoryCsv {
namespace {
constexpr int ROWS_PER_STEP = 1000;
const QDate EPOCH_DAY(1970, 1, 1);
}  // namespace

QStringList Header()
{
    return {QStringLiteral("time"),  QStringLiteral("day"),       QStringLiteral("word"),
            QStringLiteral("level"), QStringLiteral("game"),      QStringLiteral("right"),
            QStringLiteral("first tap"), QStringLiteral("response ms")};
}

QStringList Cells(const ReportQueries::Answer& a, const QHash<QString, QString>& levelNames)
{
    const QString level = levelNames.value(a.levelKey, a.levelKey);
    return {QDateTime::fromMSecsSinceEpoch(a.timeMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            EPOCH_DAY.addDays(a.day).toString(Qt::ISODate),
            a.word,
            level,
            QString::number(a.gameId),
            a.right ? QStringLiteral("yes") : QStringLiteral("no"),
            a.firstTap ? QStringLiteral("yes") : QStringLiteral("no"),
            QString::number(a.responseMs)};
}

bool Write(const ReportQueries& queries, int profileId, const QHash<QString, QString>& levelNames, QIODevice& out,
           const std::function<void(int rows)>& advance)
{
    QByteArray chunk = CsvText::Row(Header()).toUtf8();
    int rows = 0;
    bool written = true;
    const bool read = queries.ForEachAnswer(profileId, [&](const ReportQueries::Answer& answer) {
        chunk += CsvText::Row(Cells(answer, levelNames)).toUtf8();
        if (++rows % ROWS_PER_STEP == 0) {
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
}  // namespace AnswerHistoryCsv

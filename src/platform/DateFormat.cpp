#include "platform/DateFormat.h"

namespace {
// Qt's pattern for one run of a Unicode field letter, or none for a letter
// Qt shares (y, M, d, h, H, m, s, S as z).
QString QtField(QChar letter, int count, const QDateTime& time, const QLocale& locale)
{
    switch (letter.unicode()) {
    case 'a':
        return QStringLiteral("AP");
    case 'E':
        return count >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
    case 'S':
        return QString(std::min(count, 3), QLatin1Char('z'));
    case 'k': {
        // The hour 1-24: midnight is 24.
        const int hour = time.time().hour() == 0 ? 24 : time.time().hour();
        const QString digits = locale.toString(hour);
        return QLatin1Char('\'') + (count >= 2 && hour < 10 ? locale.toString(0) + digits : digits) + QLatin1Char('\'');
    }
    default:
        return QString(count, letter);
    }
}
}  // namespace

QString DateFormat::Format(const QDateTime& time, const QString& unicodePattern, const QLocale& locale)
{
    QString qtPattern;
    const int n = int(unicodePattern.size());
    for (int i = 0; i < n;) {
        const QChar c = unicodePattern[i];
        if (c == QLatin1Char('\'')) {
            // Quoted text, with '' standing for one quote, copied as Qt's quoted text.
            QString literal;
            ++i;
            if (i < n && unicodePattern[i] == QLatin1Char('\'')) {
                qtPattern += QStringLiteral("''");
                ++i;
                continue;
            }
            while (i < n) {
                if (unicodePattern[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && unicodePattern[i + 1] == QLatin1Char('\'')) {
                        literal += QStringLiteral("''");
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += unicodePattern[i++];
            }
            qtPattern += QLatin1Char('\'') + literal + QLatin1Char('\'');
        } else if (c.isLetter() && c.unicode() < 128) {
            int count = 0;
            while (i < n && unicodePattern[i] == c) {
                ++count;
                ++i;
            }
            qtPattern += QtField(c, count, time, locale);
        } else {
            qtPattern += c;
            ++i;
        }
    }
    return locale.toString(time, qtPattern);
}

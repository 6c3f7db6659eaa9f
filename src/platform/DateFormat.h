#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates written with Unicode date-format patterns ("MMMM dd, yyyy",
// "h:mm:ss a"), translated to Qt's patterns. Text in single quotes is copied
// as it is ('' is one quote); "a" is the AM/PM marker; "kk" is the hour 1-24,
// done here since Qt has no such field. The locale defaults to US English.
class DateFormat
{
public:
    static QString Format(const QDateTime& time, const QString& unicodePattern,
                          const QLocale& locale = QLocale(QLocale::English, QLocale::UnitedStates));
};

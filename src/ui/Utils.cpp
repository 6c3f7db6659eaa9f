/*
 * Implements the untemplated helpers; both draws scale one Random::Uniform() value.
 */
#include "ui/Utils.h"
#include <QStringList>
#include <cmath>

int Utils::RandomFromRange(int a, int b)
{
    // For 1..3, a draw of 0.5 gives 1 + floor(1.5) = 2. Doubles keep b - a from overflowing.
    return a + int(std::floor(Random::Uniform() * (double(b) - double(a) + 1.0)));
}

int Utils::QuizRandomFromRange(int a, int b)
{
    // Halves round up, as in the usual "round to nearest" of the quiz's animations.
    return a + int(std::floor(Random::Uniform() * (double(b) - double(a)) + 0.5));
}

QString Utils::StringReplace(const QString& text, const QString& search, const QString& replacement)
{
    // QString::replace works in place, hence the copy.
    QString result = text;
    return result.replace(search, replacement);
}

QString Utils::TrimStringLeftRight(const QString& text)
{
    // Empty lines survive the split and join.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    return lines.join(QLatin1Char('\n'));
}

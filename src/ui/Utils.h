#pragma once
#include "platform/Random.h"
#include <QList>
#include <QString>

// Small static helpers shared by the screens: random picks, shuffling and text tidying.
// Every random draw comes from Random::Uniform(), so tests can seed or script it.
class Utils
{
public:
    // Draws the entries out of `list` one at a time, each uniformly among those left,
    // and returns them in the order drawn. `list` is left empty.
    template <typename T>
    static QList<T> shuffleArray(QList<T>& list)
    {
        QList<T> result;
        result.reserve(list.size());
        while (!list.isEmpty()) {
            const int last = int(list.size()) - 1;
            const int index = qBound(0, RandomFromRange(0, last), last);
            result.append(list.takeAt(index));
        }
        return result;
    }

    // Uniform integer in a..b inclusive: a + floor(r * (b - a + 1)).
    static int RandomFromRange(int a, int b);
    // a + r * (b - a) rounded to the nearest integer: the end values come half as often
    // as the inner ones. The quiz's animations pick their patterns and easings with it.
    static int QuizRandomFromRange(int a, int b);

    // Replaces every occurrence of `search`, taken literally.
    static QString StringReplace(const QString& text, const QString& search, const QString& replacement);
    // Removes leading and trailing white space from every line.
    static QString TrimStringLeftRight(const QString& text);

    // Removes the first element equal to `name`, in place.
    template <typename T, typename U>
    static void RemoveArrayElementByName(QList<T>& list, const U& name)
    {
        list.removeOne(name);
    }
};

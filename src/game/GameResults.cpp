/*
 * Stores a recorded tap twice: in a flat list for the counts and in a list per question.
 */
#include "game/GameResults.h"
#include "data/QuizQueries.h"
#include <algorithm>

void GameResults::Clear()
{
    m_taps.clear();
    m_byQuestion.clear();
}

void GameResults::Record(int questionIndex, bool right)
{
    if (questionIndex < 0)
        return;
    const int value = right ? 1 : 0;
    m_taps.append(value);
    // Gaps are filled with empty lists: a first tap for question 2 makes lists 0, 1 and 2.
    while (m_byQuestion.size() <= questionIndex)
        m_byQuestion.append(QList<int>());
    m_byQuestion[questionIndex].append(value);
}

int GameResults::RightCount() const { return int(std::count(m_taps.begin(), m_taps.end(), 1)); }
int GameResults::WrongCount() const { return int(std::count(m_taps.begin(), m_taps.end(), 0)); }
int GameResults::Accuracy() const { return QuizQueries::CalculateScore(RightCount(), WrongCount()); }

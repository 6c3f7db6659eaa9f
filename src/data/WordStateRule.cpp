/*
 * Turns a word's answers into a standing one at a time: Fold starts from a never-asked standing
 * and passes each answer through Step, and StateOn reads the result for a given day. Nothing is
 * kept between calls, so replaying the same answers in the same order gives the same standing.
 */
#include "data/WordStateRule.h"
#include <algorithm>

namespace WordStateRule {

bool IsQuick(const AnswerFact& answer) { return answer.right && answer.responseMs <= QUICK_MS; }

WordStanding Step(WordStanding s, const AnswerFact& a)
{
    if (!a.firstTap)
        return s;
    s.asked = true;
    if (!IsQuick(a)) {
        // A miss or a slow answer: learning again, the days start again, and
        // its own day never counts.
        s.known = false;
        s.daysCounted = 0;
        s.reviewStep = 0;
        s.dueDay = WordStanding::NO_DAY;
        // The later day is kept, so a miss logged after the clock was set back from day 12 to day
        // 10 leaves lastDay at 12.
        s.lastDay = std::max(s.lastDay, a.day);
        return s;
    }
    if (!s.known) {
        if (a.day > s.lastDay) {
            ++s.daysCounted;
            s.lastDay = a.day;
        }
        if (s.daysCounted >= DAYS_TO_KNOW) {
            s.known = true;
            s.reviewStep = 0;
            s.dueDay = s.lastDay + REVIEW_DAYS[0];
        }
        return s;
    }
    if (a.day >= s.dueDay) {
        s.reviewStep = std::min<int>(s.reviewStep + 1, int(REVIEW_DAYS.size()) - 1);
        s.lastDay = a.day;
        s.dueDay = a.day + REVIEW_DAYS[size_t(s.reviewStep)];
    }
    return s;
}

WordStanding Fold(const QList<AnswerFact>& history)
{
    WordStanding s;
    for (const AnswerFact& a : history)
        s = Step(s, a);
    return s;
}

State StateOn(const WordStanding& s, int today)
{
    if (!s.asked)
        return State::New;
    if (!s.known)
        return State::Learning;
    return today >= s.dueDay ? State::Due : State::Known;
}

}  // namespace WordStateRule

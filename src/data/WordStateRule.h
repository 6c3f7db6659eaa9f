#pragma once
#include <QList>
#include <array>

// What one tap told about a word: its local calendar day, whether it was
// right, whether it was the first tap of its question, and how long the child
// took (ms from the moment the word had been heard and the answers stood still).
struct AnswerFact
{
    int day = 0;  // local calendar day of the answer, days since 1970-01-01
    bool right = false;
    bool firstTap = true;
    int responseMs = 0;

    bool operator==(const AnswerFact&) const = default;
};

// Where a word stands for one child after some history: the running result
// of the rule below. `lastDay` is the latest day counted, missed or reviewed:
// no answer on it or before it counts a new day.
struct WordStanding
{
    static constexpr int NO_DAY = -1;

    bool asked = false;
    bool known = false;
    int daysCounted = 0;  // learning: days with a quick right first tap since the last miss or slow answer
    int lastDay = NO_DAY;
    int reviewStep = 0;   // known: which of the review intervals is in force
    int dueDay = NO_DAY;  // known: the first day of the next review

    bool operator==(const WordStanding&) const = default;
};

// How well a child knows a word, from the word's history of answers. One rule:
//
//   Only the first tap of a question judges the word. It is *quick* when it
//   is right within QUICK_MS (3 s); a wrong first tap (a miss) or a right one
//   that took longer (slow) is not. Later taps of a question change nothing.
//
//   new       never asked.
//   learning  asked, not known. A quick answer on a day later than the last
//             day counted counts that day; a miss or a slow answer starts the
//             count again from nought, and its own day never counts. The
//             third day counted makes the word known: three games on three
//             different days.
//   known     due for review REVIEW_DAYS[0] (1) day after the day it became
//             known. A quick answer on or after the due day passes the review
//             and the next one comes REVIEW_DAYS[1..] (3, 7, 14, 30) days
//             later, then every 30 days. A quick answer before the due day
//             changes nothing. A miss or a slow answer sends it back to
//             learning with no days counted.
//   due       known, and today is on or after the due day.
//
// A day is the local calendar day of the answer, kept with it, and the
// history is taken in the order the answers were given. A day that is not
// after the last day counted (a clock set back, another time zone) counts
// nothing new, so no day is counted twice.
namespace WordStateRule {

enum class State { New, Learning, Known, Due };

inline constexpr int QUICK_MS = 3000;
inline constexpr int DAYS_TO_KNOW = 3;
inline constexpr std::array<int, 5> REVIEW_DAYS = {1, 3, 7, 14, 30};

// Whether the answer counts towards knowing the word.
bool IsQuick(const AnswerFact& answer);
// The standing after one more answer.
WordStanding Step(WordStanding standing, const AnswerFact& answer);
// The standing after the whole history, oldest answer first.
WordStanding Fold(const QList<AnswerFact>& history);
// The word's state on `today` (a local day as in AnswerFact).
State StateOn(const WordStanding& standing, int today);
inline State StateOf(const QList<AnswerFact>& history, int today) { return StateOn(Fold(history), today); }

}  // namespace WordStateRule

#pragma once
#include "data/AnswerInfo.h"
#include "ui/Settings.h"
#include <QList>
#include <QString>
#include <limits>

class Layout;

// What a page and its puzzle need from the game screen that owns them: the
// defaults of the data file, the wrong-answer search, sound requests and
// playback, and the judging hand-off. The game screen implements it; tests
// give a page a small host of their own.
class IPageHost
{
public:
    virtual ~IPageHost() = default;

    virtual Layout& GetLayout() const = 0;
    // The lowest point a page's answers may reach: the top of the progress
    // meter and the controls under it. A host with neither leaves the whole screen.
    virtual double QuizAreaBottom() const { return std::numeric_limits<double>::infinity(); }

    // Defaults from the data file for fields a page record leaves empty.
    virtual QString DefaultPageType() const = 0;         // "quizX"
    virtual QString DefaultBkgName() const = 0;          // "QuizBkg2"
    virtual QString DefaultQuizType() const = 0;         // "MC"
    virtual int DefaultNanswers() const = 0;             // 4
    virtual QString DefaultAnswerClassName() const = 0;  // "Answer1Line"
    virtual bool AutoplayQuestionSound() const = 0;      // "autoplayQuestionSound" is "Y"
    // The letter-case option for answer texts (Settings::CASE_...), read when a page is built.
    virtual int AnswerTextCase() const { return Settings::CASE_ORIGINAL; }

    // Wrong answers for a page: at most `count`, never a word of the
    // exclusion list nor one that sounds like it.
    virtual QList<AnswerInfo> GetExtraWrongAnswers(int quizLayout, const QList<AnswerInfo>& exclusion, int count,
                                                   const QString& grammaticalType,
                                                   const QString& firstLetter = QString()) = 0;
    // Adds a sound file ID to the game's required sounds (empty IDs are ignored).
    virtual void RequestSound(const QString& soundID) = 0;
    // Plays a word sound through the game's sound manager, when one exists.
    virtual void PlaySoundByName(const QString& soundID) = 0;

    // True only while the game waits for an answer.
    virtual bool isAnswerAllowed() const = 0;
    virtual void RightAnswerGiven() = 0;
    virtual void WrongAnswerGiven() = 0;
};

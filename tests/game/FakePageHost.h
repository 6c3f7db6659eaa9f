#pragma once
#include "data/PageVirtualXMLdata.h"
#include "game/IPageHost.h"
#include "game/WrongAnswerSearch.h"
#include "ui/Layout.h"
#include "ui/Settings.h"
#include <QStringList>
#include <functional>
#include <memory>

// A game screen stand-in for pages and puzzles: the data file's defaults, a
// wrong-answer search (a real one over a database, or a fixed word list),
// and counts of everything the page asks of it.
class FakePageHost : public IPageHost
{
public:
    explicit FakePageHost(QSizeF screen = QSizeF(320, 480)) { m_layout.Update(screen); }

    Layout& GetLayout() const override { return m_layout; }
    QString DefaultPageType() const override { return QStringLiteral("quizX"); }
    QString DefaultBkgName() const override { return QStringLiteral("QuizBkg2"); }
    QString DefaultQuizType() const override { return QStringLiteral("MC"); }
    int DefaultNanswers() const override { return 4; }
    QString DefaultAnswerClassName() const override { return QStringLiteral("Answer1Line"); }
    bool AutoplayQuestionSound() const override { return autoplay; }
    int AnswerTextCase() const override { return textCase; }

    QList<AnswerInfo> GetExtraWrongAnswers(int quizLayout, const QList<AnswerInfo>& exclusion, int count,
                                           const QString& grammaticalType, const QString& firstLetter) override
    {
        ++searches;
        if (search)
            return search->GetExtraWrongAnswers(quizLayout, exclusion, count, grammaticalType, firstLetter);
        // Fixed words: the letter search offers none, the second one the first `count` words.
        QList<AnswerInfo> found;
        if (!firstLetter.isEmpty())
            return found;
        for (const QString& word : wrongWords)
            if (found.size() < count)
                found.append(AnswerInfo(word, QString()));
        return found;
    }
    void RequestSound(const QString& soundID) override
    {
        if (!soundID.isEmpty())
            requested << soundID;
    }
    void PlaySoundByName(const QString& soundID) override { played << soundID; }
    bool isAnswerAllowed() const override { return allowed; }
    void RightAnswerGiven() override
    {
        ++rights;
        if (onTap)
            onTap(true);
    }
    void WrongAnswerGiven() override
    {
        ++wrongs;
        if (onTap)
            onTap(false);
    }

    mutable Layout m_layout;
    std::unique_ptr<WrongAnswerSearch> search;
    QStringList wrongWords = {"cat", "dog", "sun"};
    bool autoplay = true;
    bool allowed = true;
    int textCase = Settings::CASE_ORIGINAL;
    int searches = 0;
    int rights = 0;
    int wrongs = 0;
    QStringList requested;
    QStringList played;
    std::function<void(bool)> onTap;
};

// A database page record as the game's selection makes it.
inline PageVirtualXMLdata WordRecord(const QString& word, int id = 1, const QString& type = QStringLiteral("n/a"))
{
    return PageVirtualXMLdata(id, QStringLiteral("name here"), QStringLiteral("quizX"),
                              PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_AT, word, word, word + "_snd", word + "_snd",
                              type);
}

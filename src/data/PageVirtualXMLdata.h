#pragma once
#include "data/AnswerInfo.h"
#include <QList>
#include <QString>

// The data of one page of a game, shaped like a page of the data file. Pages
// built from database rows leave background, quiz type, answer count and
// answer art empty, so the data file's defaults apply.
class PageVirtualXMLdata
{
public:
    static constexpr int QUIZ_LAYOUT_MC_QTS_AT = 0;   // question as text and sound, answers as text
    static constexpr int QUIZ_LAYOUT_MC_QS_AT = 1;    // question as sound only, answers as text
    static constexpr int QUIZ_LAYOUT_MC_QTS_ATS = 2;  // answers with sound
    static inline const QString QUIZ_PAGE_TYPE = QStringLiteral("quizX");

    PageVirtualXMLdata(int id, const QString& name, const QString& type, int quizLayout, const QString& questionText,
                       const QString& answerText, const QString& questionSound, const QString& answerSound,
                       const QString& grammaticalType)
        : m_ID(id), m_name(name), m_type(type), m_questionText(questionText), m_answerText(answerText),
          m_questionSound(questionSound), m_answerSound(answerSound), m_grammaticalType(grammaticalType),
          m_quizLayout(quizLayout)
    {
    }

    // Wrong answers always come from the database, never from the page.
    QList<AnswerInfo> GetWrongAnswersArray() const { return {}; }

    int m_ID;
    QString m_name;
    QString m_type;
    QString m_questionText;
    QString m_answerText;
    QString m_questionSound;
    QString m_answerSound;
    QString m_grammaticalType;
    QString m_bkgName;
    QString m_quizType;
    int m_nAnswers = 0;
    QString m_answersClassName;
    QString m_questionClassName;
    QString m_transitionToNextPageScheme;
    bool m_bDontRequireRightAnswer = false;
    QList<AnswerInfo> m_wrongAnswersArray;
    QString m_colorFeedback;
    int m_quizLayout = -1;
    QString m_questionImage;
    QString m_questionImageFrame;
    QString m_questionImageVars;
};

#pragma once
#include "data/AnswerInfo.h"
#include "data/PageVirtualXMLdata.h"
#include "platform/Node.h"
#include <QList>
#include <QString>

class IPageHost;
class IPuzzle;
class Layout;

// One question of a game: its background, its puzzle and its art. Building a
// page chooses its answer choices (the right word and wrong words from the
// database) in random order and makes the puzzle that shows and judges them.
class Page : public Node
{
    Q_OBJECT
public:
    static constexpr int QUIZ_LAYOUT_0 = PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_AT;
    static constexpr int QUIZ_LAYOUT_1 = PageVirtualXMLdata::QUIZ_LAYOUT_MC_QS_AT;
    static constexpr int QUIZ_LAYOUT_2 = PageVirtualXMLdata::QUIZ_LAYOUT_MC_QTS_ATS;
    static constexpr int MAX_SHUFFLES = 1002;
    static inline const QString QUIZ_TYPE_MC = QStringLiteral("MC");
    static inline const QString ANSWERED_SCREEN_ART = QStringLiteral("QuestionAnsweredScreen_Kids");

    // Builds the page and its puzzle; `index` is the record's place in the
    // game's record list, `quizOrdinal` its number among the quiz records.
    Page(IPageHost& screen, const PageVirtualXMLdata& record, int index, int quizOrdinal,
         QGraphicsItem* parent = nullptr);
    ~Page() override;

    // Puts the background under the page's content (when the page is displayed).
    void Init();
    // Speaks the word when autoplay is on, and shows the page.
    void Show();
    // Makes ahead, one piece a call, what the page's first frames on screen
    // would make: each answer button's picture (its word drawn on its art),
    // then the background and the buttons' feedback looks, whose pictures
    // are drawn on workers. For the idle
    // frames before the page shows, so that no frame of its fly-in carries
    // that work. True while pieces are left.
    bool PrepareAhead();
    // Has the looks a tap gives the answer buttons drawn on workers, so that
    // the tap's frame draws none.
    void PrepareFeedbackLooks();

    bool IsQuizPage() const { return m_type == PageVirtualXMLdata::QUIZ_PAGE_TYPE; }
    QString GetType() const { return m_type; }
    int GetQuestionPrimaryKey() const { return m_questionID; }
    IPageHost& GetPagesScreen() const { return m_pView; }
    int GetIndex() const { return m_index; }
    int GetQuizOrdinal() const { return m_quizOrdinal; }
    int NAnswers() const { return m_nAnswers; }
    QString BkgName() const { return m_bkgName; }
    IPuzzle* GetPuzzle() const { return m_puzzle; }
    // The answer choices in slot order, as given to the puzzle.
    const QList<AnswerInfo>& Answers() const { return m_answers; }
    Node* Background() const { return m_background; }
    Node* QuestionAnsweredScreen() const { return m_questionAnsweredScreen; }

    bool IsAnswerAllowed() const;
    void PlaySoundByName(const QString& soundID);
    int AnswerTextCase() const;
    void ShakeIt();

private:
    void InitPageQuizData(const PageVirtualXMLdata& record);

    IPageHost& m_pView;
    const Layout& m_layout;
    QString m_name;
    QString m_type;
    QString m_quizType;
    int m_nAnswers;
    QString m_answersClassName;
    int m_index;
    int m_quizOrdinal;
    int m_questionID;
    QString m_bkgName;
    IPuzzle* m_puzzle = nullptr;
    QList<AnswerInfo> m_answers;
    Node* m_questionAnsweredScreen = nullptr;
    Node* m_background = nullptr;
    int m_textCase;
    int m_prepared = 0;  // pieces made ahead so far
};

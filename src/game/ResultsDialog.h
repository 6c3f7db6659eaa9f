#pragma once
#include "platform/Node.h"
#include <QStringList>
#include "ui/EscapeKey.h"

class ArtClip;
class Navigator;
class TextNode;
class TotalScoreBoard;

// The end-of-game dialog: the accuracy counting up with its stars, and the
// buttons for a new game, a replay of all words and, when any answer was
// wrong, a replay of only the missed words (with a note pointing at it).
class ResultsDialog : public Node, public IEscapeButton
{
    Q_OBJECT
public:
    enum class Choice { NewGame, ReplayGame, ReplayProblemQuestions };
    Q_ENUM(Choice)

    static constexpr qreal SCORE_BOARD_SCALE = 0.7;
    static constexpr qreal NEW_WORDS_TEXT_SIZE = 16;
    static constexpr qreal NEW_WORDS_PADDING = 8;

    // `navigator` receives the choice; accuracy is 0 ... 100. Practice of the
    // missed words is offered when `missedSome`.
    ResultsDialog(Navigator* navigator, unsigned accuracy, bool missedSome, QGraphicsItem* parent = nullptr);
    // Missed some exactly when the accuracy is below 100.
    ResultsDialog(Navigator* navigator, unsigned accuracy, QGraphicsItem* parent = nullptr);

    static inline const QString NEW_WORDS_PREFIX = QStringLiteral("New words you know: ");

    // The line for the parent under the stars: the words that became known in
    // this game. No words, no line.
    void ShowNewlyKnownWords(const QStringList& words);
    // The card that holds the line, or none.
    Node* NewWordsLine() const { return m_newWordsLine; }
    QString NewWordsText() const { return m_newWordsText; }

    unsigned Accuracy() const { return m_accuracy; }
    TotalScoreBoard* ScoreBoard() const { return m_scoreBoard; }
    ArtClip* Background() const { return m_bkg; }
    TextNode* ProblemQuestionsText() const { return m_problemQuestionsText; }
    Node* ReplayGameButton() const { return m_replayGameButton; }
    Node* ReplayProblemQuestionsButton() const { return m_replayProblemQuestionsButton; }
    Node* NewGameButton() const { return m_newGameButton; }
    // Escape leaves as New Game does: back to the levels.
    ArtButton* EscapeButton() const override;

signals:
    // A button was released; sent before the application acts on it.
    void Chosen(ResultsDialog::Choice choice);

private:
    Node* MakeButton(const QString& art, QPointF place, Choice choice);
    void OnChoice(Choice choice);

    Navigator* m_navigator;
    unsigned m_accuracy;
    bool m_bChosen = false;
    ArtClip* m_bkg = nullptr;
    TextNode* m_problemQuestionsText = nullptr;
    Node* m_newWordsLine = nullptr;
    QString m_newWordsText;
    TotalScoreBoard* m_scoreBoard = nullptr;
    Node* m_replayGameButton = nullptr;
    Node* m_replayProblemQuestionsButton = nullptr;
    Node* m_newGameButton = nullptr;
};

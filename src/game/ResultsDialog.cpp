#include "game/ResultsDialog.h"
#include "game/QuizPhase.h"
#include "game/TotalScoreBoard.h"
#include "platform/ArtClip.h"
#include "platform/TextNode.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/Navigator.h"

ResultsDialog::ResultsDialog(Navigator* navigator, unsigned accuracy, QGraphicsItem* parent)
    : ResultsDialog(navigator, accuracy, accuracy < 100, parent)
{
}

ResultsDialog::ResultsDialog(Navigator* navigator, unsigned accuracy, bool missedSome, QGraphicsItem* parent)
    : Node(parent), m_navigator(navigator), m_accuracy(qMin(accuracy, 100u))
{
    m_bkg = new ArtClip(QStringLiteral("ResultsDialog1_bkg"));
    AddChild(m_bkg);
    // The note's wording is part of the art; it shows exactly when its button does.
    m_problemQuestionsText = m_bkg->TextField(QStringLiteral("m_problemQuestionsText"));
    if (m_problemQuestionsText)
        m_problemQuestionsText->setVisible(missedSome);

    m_scoreBoard = new TotalScoreBoard(5, 0);
    m_scoreBoard->SetScale(SCORE_BOARD_SCALE);
    AddChild(m_scoreBoard);

    m_replayGameButton = MakeButton(QStringLiteral("ReplayGame_button_art"), {-115, 75}, Choice::ReplayGame);
    if (missedSome)
        m_replayProblemQuestionsButton = MakeButton(QStringLiteral("ReplayProblemQuestions_button_art"), {0, -123},
                                                    Choice::ReplayProblemQuestions);
    m_newGameButton = MakeButton(QStringLiteral("NewGame_button_art"), {115, 75}, Choice::NewGame);

    m_scoreBoard->SetScore(int(m_accuracy));
}

Node* ResultsDialog::MakeButton(const QString& art, QPointF place, Choice choice)
{
    // No label: the words are part of the art.
    auto* button = new SimpleButtonExtended(art, QString(), art);
    button->setPos(place);
    AddChild(button);
    connect(button, &SimpleButtonExtended::ButtonReleased, this, [this, choice] { OnChoice(choice); });
    return button;
}

void ResultsDialog::OnChoice(Choice choice)
{
    // One answer only: a second tap before the dialog is gone changes nothing.
    if (m_bChosen)
        return;
    m_bChosen = true;
    emit Chosen(choice);
    if (!m_navigator)
        return;
    switch (choice) {
    case Choice::NewGame: m_navigator->OnClosingScreen_NewGame(); break;
    case Choice::ReplayGame: m_navigator->OnClosingScreen_Replay(QuizPhase::QUIZ_PHASE_ALL_REPEAT); break;
    case Choice::ReplayProblemQuestions:
        m_navigator->OnClosingScreen_Replay(QuizPhase::QUIZ_PHASE_PROBLEM_QUESTIONS);
        break;
    }
}

ArtButton* ResultsDialog::EscapeButton() const { return qobject_cast<ArtButton*>(m_newGameButton); }

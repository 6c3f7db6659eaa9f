/*
 * Builds the end-of-game dialog and passes the player's single choice on. The constructor lays the
 * score board and buttons over the background art and starts the count-up; ShowNewlyKnownWords can
 * then hang a card of words below. Each button's release goes to OnChoice, which locks the dialog,
 * emits Chosen and then calls the navigator, with a quiz phase for the two replays.
 */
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

// Accuracy above 100 is held at 100. missedSome is taken as given, so the caller can offer the
// missed words whatever the rounded accuracy says.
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

    // Button places are relative to the dialog's origin. Without missed words the
    // problem-questions button is not created and its pointer stays null, so users of the getter
    // must check it.
    m_replayGameButton = MakeButton(QStringLiteral("ReplayGame_button_art"), {-115, 75}, Choice::ReplayGame);
    if (missedSome)
        m_replayProblemQuestionsButton = MakeButton(QStringLiteral("ReplayProblemQuestions_button_art"), {0, -123},
                                                    Choice::ReplayProblemQuestions);
    m_newGameButton = MakeButton(QStringLiteral("NewGame_button_art"), {115, 75}, Choice::NewGame);

    m_scoreBoard->SetScore(int(m_accuracy));
}

void ResultsDialog::ShowNewlyKnownWords(const QStringList& words)
{
    // A repeated call replaces the earlier card: deleting it also deletes the text node inside it,
    // and on the first call the pointer is null, which delete accepts. With an empty list both the
    // card and its text stay cleared.
    delete m_newWordsLine;
    m_newWordsLine = nullptr;
    m_newWordsText.clear();
    if (words.isEmpty())
        return;
    // A card hung under the dialog's box, so the score, the stars and the
    // buttons keep their places.
    const QRectF box = m_bkg ? m_bkg->mapRectToParent(m_bkg->boundingRect()) : QRectF(-160, -120, 320, 240);
    // With the fallback box of 320 the card is 275.2 wide and the text field, less 8 on each side,
    // 259.2.
    const qreal width = box.width() * 0.86;
    auto* card = new ShapeNode;
    m_newWordsLine = card;
    AddChild(card);

    auto* text = new TextNode(card);
    text->SetMultiline(true);
    text->SetWordWrap(true);
    text->SetSelectable(false);
    TextFormat format;
    format.font = QStringLiteral("Arial Rounded MT Bold");
    format.size = NEW_WORDS_TEXT_SIZE;
    format.color = 0x1F4FB8;
    format.align = TextFormat::Align::Center;
    text->SetDefaultTextFormat(format);
    text->SetFieldSize(width - 2 * NEW_WORDS_PADDING, 400);
    m_newWordsText = NEW_WORDS_PREFIX + words.join(QStringLiteral(", "));
    text->SetText(m_newWordsText);
    // The height can be measured only once format, field width and text are set, because wrapping
    // depends on all three. A text height of 40 gives a card 56 high.
    const qreal height = text->TextHeight() + 2 * NEW_WORDS_PADDING;
    text->setPos(-width / 2 + NEW_WORDS_PADDING, NEW_WORDS_PADDING - TextNode::GUTTER);
    card->FillRect(QRectF(-width / 2, 0, width, height), QColor(0xFF, 0xFF, 0xFF), 0.96, height / 2.5);
    card->setPos(0, box.bottom() + NEW_WORDS_PADDING);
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
    // Set before the signal goes out, so a slot that leads back here finds the choice already
    // made. Without a navigator the signal is still sent, and nothing else happens.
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

// The button is stored as a Node, so the cast gets the ArtButton back; it yields null if the
// object is not one.
ArtButton* ResultsDialog::EscapeButton() const { return qobject_cast<ArtButton*>(m_newGameButton); }

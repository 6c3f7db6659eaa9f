/*
 * Fills a set of functions with the default makers of the game's parts, so that their user needs
 * only interfaces and plain nodes. Each call of a maker builds a new object. GamePage puts a Page
 * behind IGamePage, passing calls straight on or reaching through to the page's puzzle. Only the
 * page comes back in a unique_ptr; the other makers return bare pointers, whose ownership the
 * caller has to settle.
 */
#include "game/GamePieces.h"
#include "game/IGamePage.h"
#include "game/IPuzzle.h"
#include "game/Page.h"
#include "game/ProgressMeter.h"
#include "game/Puzzle_Pellorin.h"
#include "game/ResultsDialog.h"
#include "furniture/AlertBox.h"
#include "furniture/ControlsPanel.h"
#include "furniture/CustomEvent.h"
#include "ui/IMobileView.h"

namespace {

// A game page as the game screen sees it. The page is owned here until the
// screen drops it; while it is shown, the display tree holds it too.
class GamePage : public IGamePage
{
public:
    explicit GamePage(Page* page) : m_page(page) {}
    // This wrapper is the page's owner, so the display tree must not delete the page first, or it
    // would be deleted twice.
    ~GamePage() override { delete m_page; }

    Node* View() const override { return m_page; }
    void Init() override { m_page->Init(); }
    bool PrepareAhead() override { return m_page->PrepareAhead(); }
    void PrepareFeedback() override { m_page->PrepareFeedbackLooks(); }
    void Show() override { m_page->Show(); }
    bool IsQuizPage() const override { return m_page->IsQuizPage(); }
    int GetQuestionPrimaryKey() const override { return m_page->GetQuestionPrimaryKey(); }
    void AnimateAllAnswersIN(int pattern) override
    {
        // A page may have no puzzle: then nothing flies in, AnswersFlyInMs gives 0 and
        // GetLastAnswerPressed gives null.
        if (IPuzzle* puzzle = m_page->GetPuzzle())
            puzzle->AnimateAllAnswersIN(pattern);
    }
    void ShakeIt() override { m_page->ShakeIt(); }
    int AnswersFlyInMs() const override
    {
        return m_page->GetPuzzle() ? Tween::Milliseconds(Puzzle_Pellorin::ANSWER_TWEEN_SECONDS) : 0;
    }
    QGraphicsItem* GetLastAnswerPressed() const override
    {
        IPuzzle* puzzle = m_page->GetPuzzle();
        return puzzle ? puzzle->GetLastAnswerPressed() : nullptr;
    }
    Node* Background() const override { return m_page->Background(); }

private:
    Page* m_page;
};

}  // namespace

GamePieces GamePieces::Default()
{
    GamePieces pieces;
    pieces.makePage = [](IPageHost& host, const PageVirtualXMLdata& record, int index, int quizOrdinal) {
        return std::unique_ptr<IGamePage>(new GamePage(new Page(host, record, index, quizOrdinal)));
    };
    pieces.makeMeter = [](IGameProgress& game, const Skin& skin, Layout& layout) -> Node* {
        return new ProgressMeter(game, skin, layout);
    };
    pieces.makeResultsDialog = [](Navigator* navigator, unsigned accuracy, bool missedSome) -> Node* {
        return new ResultsDialog(navigator, accuracy, missedSome);
    };
    pieces.makeControlsPanel = [](IMobileView* owner) -> Node* {
        auto* panel = new ControlsPanel(owner);
        panel->Init({QStringLiteral("homeButton"), QStringLiteral("shakeButton")});
        return panel;
    };
    pieces.makeMessageBox = [](IMobileView* owner, const QString& type, const QString& text,
                               std::function<void(const QString&)> onAnswer) -> Node* {
        auto* box = new AlertBox(owner, type, text);
        // An empty function is left unconnected, since calling one throws. The lambda keeps its
        // own copy of onAnswer, and with the box as context the connection ends when the box is
        // destroyed.
        if (onAnswer)
            QObject::connect(box, &DialogBox::Answered, box,
                             [onAnswer](const CustomEvent& event) { onAnswer(event.m_customMessage); });
        return box;
    };
    return pieces;
}

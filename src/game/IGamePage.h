#pragma once
#include <QGraphicsItem>

class Node;

// What the game screen does with one of its pages: show it, fly its answers
// in, shake it, and find the answer tapped last. The page itself is a display
// node (View) that the screen moves into and out of its pages layer.
class IGamePage
{
public:
    virtual ~IGamePage() = default;

    virtual Node* View() const = 0;
    // Puts the background under the page's content.
    virtual void Init() = 0;
    // Makes ahead, a piece a call, what the page's first frames would make
    // (Init among it); true while pieces are left. For idle frames.
    virtual bool PrepareAhead()
    {
        Init();
        return false;
    }
    // Has the looks a tap gives its answers made ahead, off the UI thread.
    virtual void PrepareFeedback() {}
    // Autoplays the question sound and makes the page visible.
    virtual void Show() = 0;
    virtual bool IsQuizPage() const = 0;
    virtual int GetQuestionPrimaryKey() const = 0;
    // Fly-in of the answers; -1 picks a pattern at random.
    virtual void AnimateAllAnswersIN(int pattern = -1) = 0;
    virtual void ShakeIt() = 0;
    // The answer button tapped last, or none before the first tap.
    virtual QGraphicsItem* GetLastAnswerPressed() const = 0;
    // How long the answers fly in once AnimateAllAnswersIN has started them.
    virtual int AnswersFlyInMs() const { return 0; }
    // The page's scenery once Init has placed it; none for a page without one.
    virtual Node* Background() const { return nullptr; }
};

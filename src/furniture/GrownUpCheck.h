#pragma once
#include "furniture/DialogBox.h"
#include "ui/UiServices.h"
#include <QList>
#include <functional>

class ArtClip;
class GrownUpPuzzle;

// "Ask a grown-up": the box that stands before every outside link, every
// deletion of a child's progress and the parents' screens. It shows the
// puzzle's question (numbers written as words), four dots that fill as the
// digits are tapped, the ten digit keys in the question's shuffled order and
// "Not now". A wrong tap brings a new question and says so; the third failure
// in a row closes the box and the check stays locked for a while (see
// GrownUpPuzzle), which a message box tells.
//
// Every guarded action asks through Then, so a new guard is one line:
//
//   GrownUpCheck::Then(m_ui, this, [this] { OpenTheParentsScreen(); });
class GrownUpCheck : public DialogBox
{
    Q_OBJECT

public:
    static inline const QString BKG_ART = QStringLiteral("GrownUpCheck_bkg");
    static inline const QString KEY_ART = QStringLiteral("GrownUpKey_button_art");
    static inline const QString DOT_ART = QStringLiteral("GrownUpCheck_dot");
    static inline const QString TITLE = QStringLiteral("Ask a grown-up");
    static inline const QString ASK = QStringLiteral("Tap the numbers\n");
    static inline const QString WRONG_TEXT = QStringLiteral("Not quite. Try this one.");
    static inline const QString LOCKED_TEXT = QStringLiteral("Please try again\nin a moment.");
    static inline const QString NOT_NOW_LABEL = QStringLiteral("Not now");
    // The answers: ALERT_BOX_OK_SELECTED with PASSED, ALERT_BOX_CANCEL_SELECTED
    // with NOT_NOW or LOCKED.
    static inline const QString PASSED = QStringLiteral("passed");
    static inline const QString NOT_NOW = QStringLiteral("notNow");
    static inline const QString LOCKED = QStringLiteral("locked");
    // Rows of keys, top to bottom.
    static constexpr int KEY_ROWS[] = {3, 4, 3};
    static constexpr qreal KEY_PITCH = 62;
    static constexpr qreal NOT_NOW_Y = 192;
    static constexpr qreal NOT_NOW_LABEL_SIZE = 18;
    // The box's largest share of the screen's height.
    static constexpr qreal HEIGHT_SHARE = 0.94;

    // The one way to ask. With the check off (or no app state to ask with)
    // `action` runs at once. Otherwise the box drops in and `action` runs once
    // a grown-up passes, never when the box is closed or locks, nor after
    // `context` is gone (the box itself stays: it is modal, and one that a
    // screen being left opened goes with that screen). While the check is
    // locked a message box says so and nothing runs. A box already up is not
    // asked twice. Answers the box shown, or none.
    static GrownUpCheck* Then(const UiServices& ui, QObject* context, std::function<void()> action);

    // A box over the app's puzzle, with a new question at once.
    explicit GrownUpCheck(GrownUpPuzzle& puzzle, IMobileView* owner = nullptr);

    QString QuestionText() const;
    QString StatusText() const;
    // The key that shows `digit`.
    SimpleButtonExtended* Key(int digit) const;
    SimpleButtonExtended* NotNowButton() const { return m_notNow; }
    int FilledDots() const;
    // What a click on the digit's key does.
    void OnKey(int digit);

private:
    void ShowQuestion();
    void ShowProgress();

    GrownUpPuzzle& m_puzzle;
    ArtClip* m_bkg = nullptr;
    TextNode* m_question = nullptr;
    TextNode* m_status = nullptr;
    QList<SimpleButtonExtended*> m_keys;  // by digit
    QList<ArtClip*> m_dots;
    SimpleButtonExtended* m_notNow = nullptr;
};

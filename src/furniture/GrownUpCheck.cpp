/*
 * Holds an action back until a digit puzzle is solved. Then decides whether to ask at all, builds
 * the box and hangs the action on its OK answer. Each key press goes through OnKey to the puzzle's
 * Tap, whose result fills dots, shows another question or answers the box and so closes it. The
 * puzzle belongs to the app state and is only referenced here, so its lock can be tested before a
 * box exists.
 */
#include "furniture/GrownUpCheck.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "furniture/AlertBox.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "ui/GrownUpPuzzle.h"
#include "ui/Layout.h"
#include <QPointer>

namespace {
constexpr qreal MIN_TEXT_SIZE = 12;
constexpr qreal DOT_PITCH = 26;
// Keys with their shadows stand 6 units apart: their touch areas never overlap.
constexpr qreal KEY_TOUCH_MARGIN = 2;

bool CheckShown(DialogHost* host)
{
    // An answered box does not count: it is still in the layer while its listeners run, and an
    // action started there may ask for a check of its own.
    for (QGraphicsItem* child : host->DialogsLayer()->Children())
        if (auto* box = qobject_cast<GrownUpCheck*>(child->toGraphicsObject()); box && !box->IsAnswered())
            return true;
    return false;
}
}  // namespace

GrownUpCheck* GrownUpCheck::Then(const UiServices& ui, QObject* context, std::function<void()> action)
{
    if (!ui.state || !ui.GetSettings().GetGrownUpCheck()) {
        action();
        return nullptr;
    }
    DialogHost* host = ui.dialogs;
    // The action is dropped here, not queued: a second request while a check is up has to be made
    // again.
    if (!host || CheckShown(host))
        return nullptr;
    // A context that is not a screen leaves the box without an owner, so DismissOwnedBy passes it
    // by when a screen is left.
    auto* owner = qobject_cast<IMobileView*>(context);
    GrownUpPuzzle& puzzle = ui.state->GrownUp();
    if (puzzle.IsLocked()) {
        AlertBox::ShowCentredOn(host, owner, AlertBox::OK, LOCKED_TEXT);
        return nullptr;
    }
    auto* box = new GrownUpCheck(puzzle, owner);
    // Without a context the box itself is the receiver, so the connection lasts as long as the
    // box.
    box->AddEventListener(CustomEvent::ALERT_BOX_OK_SELECTED, context ? context : box,
                          [action = std::move(action)](const CustomEvent&) { action(); });

    // The message boxes' size and entrance; a short screen keeps it whole.
    if (ui.layout) {
        ui.layout->AdjustDialogBoxScale(box, DialogHost::DROP.screenShare);
        // On a screen 320 high the room is 300.8; a box displayed 376 high has its scale
        // multiplied by 0.8.
        const qreal room = ui.layout->size().height() * HEIGHT_SHARE;
        if (box->DisplayedHeight() > room)
            box->SetScale(box->GetScale() * room / box->DisplayedHeight());
        box->setPos(ui.layout->center());
    }
    host->Enter(box, DialogHost::DROP, true, box->y());
    return box;
}

GrownUpCheck::GrownUpCheck(GrownUpPuzzle& puzzle, IMobileView* owner) : m_puzzle(puzzle)
{
    SetOwner(owner);
    m_bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(BKG_ART));
    if (m_bkg) {
        AddChild(m_bkg);
        if (TextNode* title = m_bkg->TextField(QStringLiteral("m_titleField")))
            title->SetText(TITLE);
        m_question = m_bkg->TextField(QStringLiteral("m_questionField"));
        m_status = m_bkg->TextField(QStringLiteral("m_statusField"));
    }
    const QRectF progress = m_bkg ? m_bkg->FieldRect(QStringLiteral("m_progressArea")) : QRectF();
    for (int i = 0; i < GrownUpPuzzle::DIGITS; ++i) {
        auto* dot = qobject_cast<ArtClip*>(ArtLibrary::Create(DOT_ART));
        if (!dot)
            continue;
        // With four digits the dots stand at -39, -13, 13 and 39 from the centre of the progress
        // area.
        dot->setPos(progress.center().x() + (i - (GrownUpPuzzle::DIGITS - 1) / 2.0) * DOT_PITCH,
                    progress.center().y());
        AddChild(dot);
        m_dots << dot;
    }
    for (int digit = 0; digit < GrownUpPuzzle::KEYS; ++digit) {
        auto* key = new SimpleButtonExtended(KEY_ART, QString::number(digit), QString::number(digit));
        key->SetTouchMargin(KEY_TOUCH_MARGIN);
        AddChild(key);
        // Connected straight to OnKey, not through AddAnswerButton, so a digit press does not
        // close the box by itself.
        connect(key, &SimpleButtonExtended::ButtonClicked, this, [this, digit] { OnKey(digit); });
        // Appended in digit order, so the index is the digit; ShowQuestion moves the keys but must
        // never reorder this list.
        m_keys << key;
    }
    m_notNow = AddAnswerButton(NOT_NOW_LABEL, NOT_NOW, QPointF(0, NOT_NOW_Y), CustomEvent::ALERT_BOX_CANCEL_SELECTED);
    m_notNow->SetLabelSize(NOT_NOW_LABEL_SIZE);  // two words: a little room inside the pill

    m_puzzle.NewQuestion();
    // Comes after the key loop, because ShowQuestion places the keys through m_keys.
    ShowQuestion();
}

void GrownUpCheck::ShowQuestion()
{
    const GrownUpPuzzle::Question& question = m_puzzle.Current();
    if (m_question && m_bkg)
        PlaceText(m_question, m_bkg->FieldRect(QStringLiteral("m_questionField")),
                  ASK + GrownUpPuzzle::Wording(question.digits), MIN_TEXT_SIZE);

    // Rows of 3, 4 and 3 keys, centred in the keys area, in the question's order.
    const QRectF area = m_bkg ? m_bkg->FieldRect(QStringLiteral("m_keysArea")) : QRectF(-128, -38, 256, 198);
    const int nRows = int(std::size(KEY_ROWS));
    // With the fallback area the pitch is 198 / 3 = 66 and the rows centre on y = -5, 61 and 127.
    // Three keys stand at x = -62, 0, 62 and four at -93, -31, 31, 93.
    const qreal rowPitch = area.height() / nRows;
    int next = 0;
    for (int row = 0; row < nRows; ++row) {
        for (int column = 0; column < KEY_ROWS[row] && next < question.keys.size(); ++column, ++next) {
            const qreal x = area.center().x() + (column - (KEY_ROWS[row] - 1) / 2.0) * KEY_PITCH;
            m_keys[question.keys[next]]->setPos(x, area.top() + rowPitch * (row + 0.5));
        }
    }
    ShowProgress();
}

void GrownUpCheck::ShowProgress()
{
    for (int i = 0; i < m_dots.size(); ++i)
        m_dots[i]->GoToFrame(i < m_puzzle.Progress() ? QStringLiteral("filled") : QStringLiteral("empty"));
}

void GrownUpCheck::OnKey(int digit)
{
    // The puzzle outlives this box, so a late tap must not reach it and change its state for the
    // next one.
    if (IsAnswered())
        return;
    switch (m_puzzle.Tap(digit)) {
    case GrownUpPuzzle::Answer::Next:
        ShowProgress();
        return;
    case GrownUpPuzzle::Answer::Passed:
        // Filled directly, so the full row does not depend on what Progress() reports once the
        // puzzle is passed.
        for (ArtClip* dot : m_dots)
            dot->GoToFrame(QStringLiteral("filled"));
        Answer(CustomEvent::ALERT_BOX_OK_SELECTED, PASSED);
        return;
    case GrownUpPuzzle::Answer::Wrong:
        if (m_status)
            m_status->SetText(WRONG_TEXT);
        // Places the keys again as well as the text, since each question carries its own key
        // order.
        ShowQuestion();
        return;
    case GrownUpPuzzle::Answer::Locked: {
        // Host and owner are read first because Answer takes the box out of the layer; after it
        // only these locals are used, not the box's members.
        DialogHost* host = DialogHost::Of(this);
        IMobileView* owner = Owner();
        Answer(CustomEvent::ALERT_BOX_CANCEL_SELECTED, LOCKED);
        AlertBox::ShowCentredOn(host, owner, AlertBox::OK, LOCKED_TEXT);
        return;
    }
    }
}

QString GrownUpCheck::QuestionText() const { return m_question ? m_question->GetText() : QString(); }

QString GrownUpCheck::StatusText() const { return m_status ? m_status->GetText() : QString(); }

SimpleButtonExtended* GrownUpCheck::Key(int digit) const
{
    return digit >= 0 && digit < m_keys.size() ? m_keys[digit] : nullptr;
}

// Counts the frames the dots show, not the puzzle's progress, so dots whose art could not be
// created are missing from the number.
int GrownUpCheck::FilledDots() const
{
    int n = 0;
    for (ArtClip* dot : m_dots)
        n += dot->CurrentFrame() == QStringLiteral("filled") ? 1 : 0;
    return n;
}

// Screenshot scenarios of the shell itself: the first screen, a dialog over
// the shade (alone, and one left by another's answer), and a grid of words
// fitted into buttons.
#include "platform/ArtButton.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/Fonts.h"
#include "platform/TextNode.h"
#include "app/QuizApp.h"
#include "shots/ShotScenarios.h"
#include "ui/TextFieldUtils.h"
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// Runs the event loop until the app has its XML data, for three seconds at most. A timeout gives
// no sign: the scenario then goes on with whatever is loaded.
void WaitForData(QuizApp& app)
{
    QElapsedTimer t;
    t.start();
    while (!app.XMLdata() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A message card with its buttons (label, x in the card's units) below the text.
Node* MessageCard(const QString& message, const QList<QPair<QString, qreal>>& buttons)
{
    // Buttons and background are placed round the card's own origin, so a caller positions the
    // whole card by moving this one node. If the art is not an ArtClip the cast gives null, and
    // the card has its buttons but no message.
    auto* dialog = new Node;
    if (auto* bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(QStringLiteral("AlertBox1_bkg")))) {
        dialog->AddChild(bkg);
        if (TextNode* text = bkg->TextField(QStringLiteral("m_mainTextField")))
            text->SetText(message);
    }
    for (const auto& [label, x] : buttons) {
        auto* button = new ArtButton(QStringLiteral("AlertBoxGeneric1_button_art"), label);
        // The height is fixed at 45, so x alone sets buttons apart: -70 and 70 stand equally far
        // to either side of the origin.
        button->setPos(x, 45);
        dialog->AddChild(button);
    }
    return dialog;
}
}

PELLORIN_SHOT("shell_start")
{
    WaitForData(app);
}

PELLORIN_SHOT("shell_dialog_over_shade")
{
    WaitForData(app);
    Node* dialog = MessageCard(QStringLiteral("A sound file failed to load.\nPlease try again."), {{QStringLiteral("OK"), 0}});
    // The card's origin goes to the middle of the layout, which centres what was placed round it.
    dialog->setPos(app.GetLayout().center());
    app.Dialogs().ShowDialog(dialog);
}

// A box opened by another box's answer (the word's delete was refused): the
// question has gone, the message stands over the shade.
PELLORIN_SHOT("shell_second_dialog_over_shade")
{
    WaitForData(app);
    Node* question = MessageCard(QStringLiteral("Delete this word? Note: The sound will also be deleted."),
                                 {{QStringLiteral("NO"), -70}, {QStringLiteral("YES"), 70}});
    question->setPos(app.GetLayout().center());
    app.Dialogs().ShowDialog(question);
    Node* answer = MessageCard(QStringLiteral("Sorry, the word could not be deleted. Please try again."), {{QStringLiteral("OK"), 0}});
    answer->setPos(app.GetLayout().center());
    app.Dialogs().ShowDialog(answer);
    // The question goes after the answer is shown, so for a moment both are open and the removal
    // has to leave the shade to the one that stays.
    app.Dialogs().RemoveDialog(question);
}

PELLORIN_SHOT("shell_word_grid_fitted")
{
    WaitForData(app);
    const QStringList words = {"I", "the", "because", "together", "green", "always",
                               "thank", "would", "myself", "around"};
    const QSizeF screen = app.GetLayout().size();
    // The grid gets 80% of the height and is moved down by 10% below: on a screen 600 high it
    // fills 480 and starts at 60, with 60 left under it.
    const QSizeF area(screen.width(), screen.height() * 0.8);
    // Made to give the layout the button's measurements; it joins no parent, so the unique_ptr
    // frees it.
    std::unique_ptr<Node> metrics(ArtLibrary::Create(QStringLiteral("AlertBoxGeneric1_button_art")));
    const QList<PositionInGrid> cells =
        Layout::SetAllowedWordPositionsArray4(2, 5, area, QPointF(16, 16), metrics.get());
    auto* grid = new Node;
    // Bounded by both lists, so a layout that returns fewer cells leaves words out instead of
    // reading past the end.
    for (int i = 0; i < cells.size() && i < words.size(); ++i) {
        auto* button = new ArtButton(QStringLiteral("AlertBoxGeneric1_button_art"), QString());
        button->SetScale(cells[i].m_scale);
        button->setPos(cells[i].x, cells[i].y + screen.height() * 0.1);
        // The states have label fields of their own, so a word set on one would be missing in the
        // others. The font goes into the default format before the text is set, and the size is
        // fitted last because it depends on both.
        for (ArtButton::State state : {ArtButton::State::Up, ArtButton::State::Over, ArtButton::State::Down}) {
            if (TextNode* label = button->LabelField(state)) {
                TextFormat format = label->GetDefaultTextFormat();
                format.font = Fonts::QUIZ_WORD;
                label->SetDefaultTextFormat(format);
                label->SetText(words[i]);
                TextFieldUtils::AutoAdjustFontSize(label, 40, 8);
            }
        }
        grid->AddChild(button);
    }
    app.Dialogs().ActiveViewLayer()->AddChild(grid);
}

#include "furniture/LabelFit.h"
#include "platform/ArtClip.h"
#include "platform/TextFit.h"
#include "platform/TextNode.h"
#include "furniture/SimpleButtonExtended.h"
#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>

namespace LabelFit {

namespace {
// The text broken at word boundaries into at most `maxLines` lines of `width`;
// a line that runs on (a word wider than the field, or the text past the
// last line) ends in an ellipsis.
QString CutToLines(const QString& text, const QFont& font, qreal width, int maxLines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const bool last = lines.size() == maxLines - 1;
        const QString run = last ? text.mid(line.textStart()) : text.mid(line.textStart(), line.textLength());
        lines << metrics.elidedText(run.simplified(), Qt::ElideRight, width);
        if (last)
            break;
    }
    layout.endLayout();
    return lines.join(QLatin1Char('\n'));
}
}  // namespace

void FitLabel(SimpleButtonExtended* button, int smallestSize)
{
    button->SetText(button->Text());  // fitted from the whole label
    QString shown = button->Text();
    for (ArtButton::State state : {ArtButton::State::Up, ArtButton::State::Over, ArtButton::State::Down}) {
        TextNode* field = button->LabelField(state);
        auto* clip = field ? qobject_cast<ArtClip*>(field->parentObject()) : nullptr;
        if (!clip || field->GetText().isEmpty())
            continue;
        // Measured against the art's field, not the box the button shrank to the text.
        const QRectF rect = clip->FieldRect(QStringLiteral("m_text"));
        field->SetFieldSize(rect.width(), rect.height());
        const int artSize = std::max(int(field->GetTextFormat().size), smallestSize);
        TextFit::Rules rules;
        rules.largest = artSize;
        rules.floor = smallestSize - 1;
        rules.oneLineWidthShare = 0.9;
        rules.inset = TextNode::GUTTER;
        const TextFit::Fit fit = TextFit::FitField(field, rules, TextFit::Width::WidestRun);
        if (!fit.fits) {  // too long even at the smallest size: set at that, cut short
            TextFormat smallest = field->GetTextFormat();
            smallest.size = smallestSize;
            field->SetTextFormat(smallest);
            const QFont font = smallest.ToFont();
            const qreal room = rect.height() - 2 * TextNode::GUTTER;
            const int lines = std::clamp(int(room / QFontMetricsF(font).lineSpacing()), 1, 2);
            shown = CutToLines(button->Text(), font, rect.width() - 2 * TextNode::GUTTER - 1, lines);
        }
        field->SetDefaultTextFormat(field->GetTextFormat());
    }
    if (shown != button->Text())
        button->ShowLabelAs(shown);
    else
        button->SetText(button->Text());  // the button centres the label in its field again
}

}  // namespace LabelFit

#include "furniture/LabelFit.h"
#include "platform/ArtClip.h"
#include "platform/TextNode.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/TextFieldUtils.h"
#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>

namespace {
// The width of the label's widest word (wrapping never splits a word), or of
// its widest line for a field that does not wrap.
qreal WidestRun(const TextNode* field, const TextFormat& format)
{
    const QFontMetricsF metrics(format.ToFont());
    const QString text = field->GetText();
    const QStringList runs = field->WordWrap()
        ? text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
        : text.split(QLatin1Char('\n'));
    qreal widest = 0;
    for (const QString& run : runs)
        widest = std::max(widest, metrics.horizontalAdvance(run) + format.letterSpacing * run.size());
    return widest;
}
}

namespace LabelFit {

void FitLabel(SimpleButtonExtended* button, int minimumSize)
{
    for (ArtButton::State state : {ArtButton::State::Up, ArtButton::State::Over, ArtButton::State::Down}) {
        TextNode* field = button->LabelField(state);
        auto* clip = field ? qobject_cast<ArtClip*>(field->parentObject()) : nullptr;
        if (!clip || field->GetText().isEmpty())
            continue;
        // Measured against the art's field, not the box the button shrank to the text.
        const QRectF rect = clip->FieldRect(QStringLiteral("m_text"));
        field->SetFieldSize(rect.width(), rect.height());
        const qreal widthLimit = (field->IsMultiline() ? rect.width() : 0.9 * rect.width()) - 2 * TextNode::GUTTER;
        TextFormat format = field->GetTextFormat();
        const int artSize = int(format.size);
        int size = artSize;
        for (; size > minimumSize; --size) {
            format.size = size;
            field->SetTextFormat(format);
            if (WidestRun(field, format) <= widthLimit
                && field->TextHeight() + 2 * TextNode::GUTTER <= rect.height())
                break;
        }
        if (size != artSize)
            field->SetDefaultTextFormat(format);
    }
    button->SetText(button->Text());  // the button centres the label in its field again
}

}  // namespace LabelFit

#include "screens/LabelFit.h"
#include "platform/ArtButton.h"
#include "platform/ArtClip.h"
#include "platform/TextNode.h"
#include "shell/TextFieldUtils.h"
#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>

namespace {
// The width of the label's widest word (wrapping never splits a word), or of
// the whole label on one line for a field that does not wrap.
qreal WidestRun(const TextNode* field, const TextFormat& format)
{
    const QFontMetricsF metrics(format.ToFont());
    const QString text = field->GetText();
    const QStringList runs = field->WordWrap() ? text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                                               : text.split(QLatin1Char('\n'));
    qreal widest = 0;
    for (const QString& run : runs)
        widest = std::max(widest, metrics.horizontalAdvance(run) + format.letterSpacing * run.size());
    return widest;
}
}

namespace LabelFit {

void FitLabel(ArtButton* button, int minimumSize)
{
    for (ArtButton::State state : {ArtButton::State::Up, ArtButton::State::Over, ArtButton::State::Down}) {
        TextNode* field = button->LabelField(state);
        if (!field || field->GetText().isEmpty())
            continue;
        const qreal widthLimit = (field->IsMultiline() ? field->FieldWidth() : 0.9 * field->FieldWidth())
            - 2 * TextNode::GUTTER;
        TextFormat format = field->GetTextFormat();
        const int artSize = int(format.size);
        int size = artSize;
        // Shrink until the widest word fits the width and the lines fit the height.
        while (size > minimumSize) {
            format.size = size;
            field->SetTextFormat(format);
            if (WidestRun(field, format) <= widthLimit
                && TextFieldUtils::GetTrueTextFieldDimensions(field).height() <= field->FieldHeight())
                break;
            --size;
        }
        if (size != artSize)
            field->SetDefaultTextFormat(format);
        if (auto* clip = qobject_cast<ArtClip*>(field->parentObject())) {
            const QRectF rect = clip->FieldRect(QStringLiteral("m_text"));
            const qreal used = field->TextHeight() + 2 * TextNode::GUTTER;
            field->setY(rect.top() + std::max<qreal>(0, (rect.height() - used) / 2));
        }
    }
}

}  // namespace LabelFit

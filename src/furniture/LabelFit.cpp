#include "furniture/LabelFit.h"
#include "platform/ArtClip.h"
#include "platform/TextFit.h"
#include "platform/TextNode.h"
#include "furniture/SimpleButtonExtended.h"

namespace LabelFit {

void FitLabel(SimpleButtonExtended* button, int smallestSize)
{
    for (ArtButton::State state : {ArtButton::State::Up, ArtButton::State::Over, ArtButton::State::Down}) {
        TextNode* field = button->LabelField(state);
        auto* clip = field ? qobject_cast<ArtClip*>(field->parentObject()) : nullptr;
        if (!clip || field->GetText().isEmpty())
            continue;
        // Measured against the art's field, not the box the button shrank to the text.
        const QRectF rect = clip->FieldRect(QStringLiteral("m_text"));
        field->SetFieldSize(rect.width(), rect.height());
        const int artSize = int(field->GetTextFormat().size);
        if (artSize < smallestSize)
            continue;  // already smaller than any size it would shrink to
        TextFit::Rules rules;
        rules.largest = artSize;
        rules.floor = smallestSize - 1;
        rules.oneLineWidthShare = 0.9;
        rules.inset = TextNode::GUTTER;
        const TextFit::Fit fit = TextFit::FitField(field, rules, TextFit::Width::WidestRun);
        if (!fit.fits) {  // too long even at the smallest size: set at that
            TextFormat smallest = field->GetTextFormat();
            smallest.size = smallestSize;
            field->SetTextFormat(smallest);
        }
        if (!fit.fits || fit.size != artSize)
            field->SetDefaultTextFormat(field->GetTextFormat());
    }
    button->SetText(button->Text());  // the button centres the label in its field again
}

}  // namespace LabelFit

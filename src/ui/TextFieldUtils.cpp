/*
 * Fits a field's text into its box by lowering the font size, and copies or restyles fields.
 * AutoAdjustFontSize hands its limits to TextFit as rules and turns a failed fit into -1;
 * ShrinkToFit builds on that and settles for the minimum. Sizes are written to the current and the
 * default format alike.
 */
#include "ui/TextFieldUtils.h"
#include "platform/TextFit.h"
#include "platform/TextNode.h"
#include "platform/Tracer.h"

namespace {
void ApplySize(TextNode* field, int size)
{
    TextFormat format = field->GetTextFormat();
    format.size = size;
    field->SetTextFormat(format);
    field->SetDefaultTextFormat(format);
}
}

TextFit::Rules TextFieldUtils::AutoAdjustRules(int maximum, int minimum, int step)
{
    TextFit::Rules rules;
    rules.largest = maximum;
    // For a minimum of 30 the floor is 29, the size a text that never fitted is left at.
    rules.floor = minimum - 1;
    rules.step = step;
    rules.oneLineWidthShare = 0.9;
    rules.heightFactor = 1.1;  // as GetTrueTextFieldDimensions measures
    rules.roomAtTop = true;
    return rules;
}

int TextFieldUtils::AutoAdjustFontSize(TextNode* field, int maximum, int minimum, int step)
{
    const TextFit::Fit fit = TextFit::FitField(field, AutoAdjustRules(maximum, minimum, step));
    // Comes before the failure return, so the two formats agree even when nothing fitted.
    field->SetDefaultTextFormat(field->GetTextFormat());
    if (!fit.fits) {
        SuperTracer::Log(QStringLiteral("AutoAdjustFontSize: couldn't fit %1 into %2").arg(fit.size).arg(minimum), 0);
        return -1;
    }
    return int(fit.size);
}

int TextFieldUtils::ShrinkToFit(TextNode* field, int maximum, int minimum)
{
    const int fitted = AutoAdjustFontSize(field, maximum, minimum);
    if (fitted >= 0)
        return fitted;
    // The failed fit left the field just below the minimum, so the size goes back up although the
    // text overflows.
    ApplySize(field, minimum);
    return minimum;
}

QRectF TextFieldUtils::GetTrueTextFieldDimensions(const TextNode* field)
{
    return QRectF(0, 0, field->TextWidth(), field->TextHeight() * 1.1);
}

TextNode* TextFieldUtils::CloneTextField(const TextNode* field)
{
    // The copy has no parent; the caller owns it.
    auto* copy = new TextNode;
    copy->SetSelectable(field->IsSelectable());
    copy->SetBorder(field->HasBorder());
    copy->SetBorderColor(field->BorderColor());
    copy->SetAntiAliasType(field->GetAntiAliasType());
    copy->SetSharpness(field->Sharpness());
    copy->SetEmbedFonts(field->EmbedFonts());
    copy->SetMultiline(field->IsMultiline());
    copy->SetAutoSize(field->GetAutoSize());
    copy->SetBackground(field->HasBackground());
    copy->SetBackgroundColor(field->BackgroundColor());
    copy->SetDefaultTextFormat(field->GetDefaultTextFormat());
    copy->SetFieldSize(field->FieldWidth(), field->FieldHeight());
    return copy;
}

void TextFieldUtils::SetTextFieldFontAttributes(TextNode* field, int size, quint32 colour)
{
    TextFormat format = field->GetTextFormat();
    // Zero means "leave as it is", here and for the colour.
    if (size != 0)
        format.size = size;
    if (colour != 0)
        format.color = colour;
    field->SetTextFormat(format);
    field->SetDefaultTextFormat(format);
}

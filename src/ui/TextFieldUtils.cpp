#include "ui/TextFieldUtils.h"
#include "platform/TextNode.h"
#include "platform/Tracer.h"

namespace {
constexpr int MAX_MEASUREMENTS = 101;

void ApplySize(TextNode* field, int size)
{
    TextFormat format = field->GetTextFormat();
    format.size = size;
    field->SetTextFormat(format);
    field->SetDefaultTextFormat(format);
}

bool FitsWithin(const TextNode* field, qreal widthLimit, qreal heightLimit, bool strictly)
{
    const QRectF measured = TextFieldUtils::GetTrueTextFieldDimensions(field);
    if (strictly)
        return measured.width() < widthLimit && measured.height() < heightLimit;
    return measured.width() <= widthLimit && measured.height() <= heightLimit;
}
}

int TextFieldUtils::AutoAdjustFontSize(TextNode* field, int maximum, int minimum, int step)
{
    ApplySize(field, maximum);
    const qreal widthLimit = field->IsMultiline() ? field->FieldWidth() : 0.9 * field->FieldWidth();
    const qreal heightLimit = field->FieldHeight();

    int size = maximum;
    int count = 0;
    while (true) {
        --size;
        ApplySize(field, size);
        if (size < minimum) {
            SuperTracer::Log(QStringLiteral("AutoAdjustFontSize: couldn't fit %1 into %2").arg(size).arg(minimum), 0);
            return -1;
        }
        if (++count == MAX_MEASUREMENTS + 1) {
            SuperTracer::Log(QStringLiteral("AutoAdjustFontSize: Too many iterations: %1").arg(count), 0);
            return -1;
        }
        if (FitsWithin(field, widthLimit, heightLimit, false))
            break;
    }

    count = 0;
    while (true) {
        ++size;
        if (size > maximum)
            break;
        ApplySize(field, size);
        ++count;
        if (!(count <= MAX_MEASUREMENTS && FitsWithin(field, widthLimit, heightLimit, true)))
            break;
    }

    int result = size - 1;
    if (step > 1 && result % step != 0)
        result -= ((result % step) + step) % step;
    ApplySize(field, result);
    return result;
}

int TextFieldUtils::ShrinkToFit(TextNode* field, int maximum, int minimum)
{
    const int fitted = AutoAdjustFontSize(field, maximum, minimum);
    if (fitted >= 0)
        return fitted;
    ApplySize(field, minimum);
    return minimum;
}

QRectF TextFieldUtils::GetTrueTextFieldDimensions(const TextNode* field)
{
    return QRectF(0, 0, field->TextWidth(), field->TextHeight() * 1.1);
}

TextNode* TextFieldUtils::CloneTextField(const TextNode* field)
{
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
    if (size != 0)
        format.size = size;
    if (colour != 0)
        format.color = colour;
    field->SetTextFormat(format);
    field->SetDefaultTextFormat(format);
}

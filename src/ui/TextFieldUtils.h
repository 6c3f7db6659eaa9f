#pragma once
#include "platform/TextFit.h"
#include <QRectF>

class TextNode;

// Fitting text fields (through TextFit, which remembers every fit) and copying them.
class TextFieldUtils
{
public:
    // The largest font size from `maximum` down that lets the text fit the
    // field (90 % of its width for a one-line field), rounded down to a
    // multiple of `step`; -1 when even `minimum` does not fit. The field is
    // left at the returned size (or the size that failed).
    static int AutoAdjustFontSize(TextNode* field, int maximum, int minimum, int step = 1);
    // The same, but a text that does not fit even at `minimum` is left at
    // `minimum`; returns the size the field is left at.
    static int ShrinkToFit(TextNode* field, int maximum, int minimum);
    // The fitting rules of both (the sizes tried, the 90 % width, the measured
    // height taken 10 % larger, the largest size only with room to spare).
    static TextFit::Rules AutoAdjustRules(int maximum, int minimum, int step = 1);
    // (0, 0, text width, text height x 1.1): the measured height taken 10 % larger.
    static QRectF GetTrueTextFieldDimensions(const TextNode* field);
    // A new field with the look and box of `field`, without its text, position or wrapping.
    static TextNode* CloneTextField(const TextNode* field);
    // Sets size and colour of the field's current format where not 0, for the
    // text and as the default format.
    static void SetTextFieldFontAttributes(TextNode* field, int size = 0, quint32 colour = 0);
};

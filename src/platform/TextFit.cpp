/*
 * Searches for a font size at which a measured text fits a box, and keeps the results in a table
 * shared by all callers. FitField and FitLines each build a key, a box and a measuring function
 * and hand them to Choose, which looks the key up and runs a search only on a miss. Search picks
 * one of three ways down from the largest size, and Room decides whether a measured extent fits.
 * Since a hit skips the measuring, callers must set the chosen size themselves.
 */
#include "platform/TextFit.h"
#include "platform/TextNode.h"
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
// A safeguard for wide ranges: a search gives up after this many sizes.
constexpr int MAX_MEASUREMENTS = 101;
// Past this many, the remembered fits are dropped and gathered anew.
constexpr int MAX_REMEMBERED = 4096;

QHash<QString, TextFit::Fit>& Remembered()
{
    static QHash<QString, TextFit::Fit> fits;
    return fits;
}

// Bools and ints arrive here too, converted to qreal. The shortest exact form keeps different
// values apart in the key.
void Add(QString& key, qreal value)
{
    key += QLatin1Char('|');
    key += QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void Add(QString& key, const QString& text)
{
    // Length first, so that no text reads as other parts of the key.
    key += QLatin1Char('|');
    // The text "a|1" is written as "|3:a|1".
    key += QString::number(text.size());
    key += QLatin1Char(':');
    key += text;
}

// Whatever can change the outcome of a search has to be in here. A rule added to Rules but not to
// this key would let a fit chosen under one setting be returned for another.
QString CacheKey(const TextFit::Subject& subject, const TextFit::Rules& rules)
{
    QString key = subject.key;
    Add(key, subject.box.width());
    Add(key, subject.box.height());
    Add(key, subject.multiline);
    Add(key, rules.largest);
    Add(key, rules.floor);
    Add(key, rules.step);
    Add(key, int(rules.search));
    Add(key, rules.oneLineWidthShare);
    Add(key, rules.limitWidth);
    Add(key, rules.heightFactor);
    Add(key, rules.inset);
    Add(key, rules.heightTolerance);
    Add(key, rules.roomAtTop);
    Add(key, rules.estimateStart);
    return key;
}

// The box as the rules hold a text against it.
class Room
{
public:
    Room(const TextFit::Subject& subject, const TextFit::Rules& rules)
        : m_rules(rules),
          m_width((subject.multiline ? 1.0 : rules.oneLineWidthShare) * subject.box.width() - 2 * rules.inset),
          m_boxHeight(subject.box.height())
    {
    }

    // The inset is added to the text's height here, while the width had it taken off in the
    // constructor. With `strictly`, a text that exactly fills the box does not fit.
    bool Fits(const TextFit::Extent& e, bool strictly) const
    {
        const qreal tall = e.height * m_rules.heightFactor + 2 * m_rules.inset;
        const qreal most = m_boxHeight + m_rules.heightTolerance;
        if (strictly)
            return (!m_rules.limitWidth || e.width < m_width) && tall < most;
        return (!m_rules.limitWidth || e.width <= m_width) && tall <= most;
    }
    // The width and height the text may take.
    qreal Width() const { return m_width; }
    // Leaves out heightTolerance, so a size worked out from it can be smaller than Fits would
    // allow.
    qreal Height() const { return m_boxHeight - 2 * m_rules.inset; }

private:
    // Only a reference: the rules must outlive the room.
    const TextFit::Rules& m_rules;
    qreal m_width;
    qreal m_boxHeight;
};

// Rounds down to a multiple of `step`: 17 with a step of 4 becomes 16. The double remainder keeps
// this downward for negative sizes as well, and a step of 1 or less leaves fractions alone.
qreal RoundedToStep(qreal size, int step)
{
    if (step <= 1)
        return size;
    const int whole = int(size);
    if (whole % step == 0)
        return size;
    return whole - ((whole % step) + step) % step;
}

// One stepwise pass from `top` down.
TextFit::Fit Stepwise(const Room& room, const TextFit::Rules& rules, const TextFit::Measure& measure, qreal top)
{
    // With roomAtTop and a top of 20, size 19 is measured first, and 20 only if 19 fits.
    qreal size = rules.roomAtTop ? top - 1 : top;
    int measured = 0;
    bool found = false;
    while (size > rules.floor && measured < MAX_MEASUREMENTS) {
        ++measured;
        if (room.Fits(measure(size), false)) {
            found = true;
            break;
        }
        // Stopping at the floor ends the loop before the floor is measured: from 12 with a floor
        // of 9.5, the sizes tried are 12, 11 and 10, and 9.5 is returned as not fitting.
        size = std::max(rules.floor, size - 1);
    }
    if (!found)
        return {size, false};
    if (rules.roomAtTop && size == top - 1 && room.Fits(measure(top), true))
        size = top;
    return {RoundedToStep(size, rules.step), true};
}

TextFit::Fit StepwiseEstimated(const Room& room, const TextFit::Rules& rules, const TextFit::Measure& measure)
{
    // The text's extent grows about in step with the font's size, so one
    // measurement at the largest gives an upper estimate; the search starts
    // just above it. When the estimate was too low (the result reaches the
    // top end of that search) the search runs again from the largest.
    const TextFit::Extent atLargest = measure(rules.largest);
    const qreal width = atLargest.width - atLargest.fixedWidth;
    qreal estimate = rules.largest;
    if (width > 0 && atLargest.height > 0) {
        // Letter spacing stays the same at each size, so it comes off both widths before they are
        // compared. A text 400 wide at size 40, with no spacing, in a room of 200 gives 20, and
        // the search starts at 23.
        const qreal byWidth = rules.largest * (room.Width() - atLargest.fixedWidth) / width;
        const qreal byHeight = rules.largest * room.Height() / (rules.heightFactor * atLargest.height);
        estimate = std::floor(std::min(byWidth, byHeight));
    }
    const qreal top = qBound(rules.floor + 3, estimate + 3, rules.largest);
    const TextFit::Fit fit = Stepwise(room, rules, measure, top);
    // The limit is top - 1 because a roomAtTop pass starts there, so a fit at that size may have
    // been cut short by the estimate. When top is already the largest size, a second pass would
    // find nothing new.
    if (top < rules.largest && (!fit.fits || fit.size >= top - 1))
        return Stepwise(room, rules, measure, rules.largest);
    return fit;
}

TextFit::Fit Proportional(const Room& room, const TextFit::Rules& rules, const TextFit::Measure& measure)
{
    qreal size = rules.largest;
    int measured = 0;
    while (size > rules.floor && measured < MAX_MEASUREMENTS) {
        ++measured;
        const TextFit::Extent e = measure(size);
        if (room.Fits(e, false))
            return {RoundedToStep(size, rules.step), true};
        const qreal tall = e.height * rules.heightFactor;
        // The 0.95 makes each round shrink the size even when the text is only just too large: 40
        // becomes 38. A text 300 wide in a room of 200 goes from 40 straight to 26.
        const qreal k = std::min({0.95, rules.limitWidth && e.width > 0 ? room.Width() / e.width : 1.0,
                                  tall > 0 ? room.Height() / tall : 1.0});
        // A box narrower than its insets makes the factor negative; the floor catches that.
        size = std::max(rules.floor, std::floor(size * k));
    }
    return {size, false};
}

TextFit::Fit Search(const TextFit::Subject& subject, const TextFit::Rules& rules, const TextFit::Measure& measure)
{
    const Room room(subject, rules);
    // Tested first, so roomAtTop and estimateStart have no effect on a proportional search.
    if (rules.search == TextFit::Rules::Search::Proportional)
        return Proportional(room, rules, measure);
    if (rules.estimateStart)
        return StepwiseEstimated(room, rules, measure);
    return Stepwise(room, rules, measure, rules.largest);
}

// The pieces that cannot be broken further: words when the field wraps, whole lines when it does
// not.
QStringList Runs(const TextNode* field)
{
    const QString text = field->GetText();
    return field->WordWrap() ? text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                             : text.split(QLatin1Char('\n'));
}

void SetSize(TextNode* field, qreal size)
{
    TextFormat format = field->GetTextFormat();
    format.size = size;
    field->SetTextFormat(format);
}

QFont FontAt(const QFont& font, qreal size, qreal largest)
{
    // The caller's font stands for the largest size and is returned untouched there; other sizes
    // are cut to whole pixels, at least 1.
    if (size == largest)
        return font;
    QFont sized = font;
    sized.setPixelSize(std::max(1, int(size)));
    return sized;
}
}  // namespace

TextFit::Fit TextFit::Choose(const Subject& subject, const Rules& rules, const Measure& measure)
{
    const QString key = CacheKey(subject, rules);
    QHash<QString, Fit>& remembered = Remembered();
    const auto known = remembered.constFind(key);
    if (known != remembered.cend())
        return *known;
    // Fits that failed are remembered as well, so a text that is too large is not searched again
    // either.
    const Fit fit = Search(subject, rules, measure);
    if (remembered.size() > MAX_REMEMBERED)
        remembered.clear();
    remembered.insert(key, fit);
    return fit;
}

TextFit::Fit TextFit::FitField(TextNode* field, const Rules& rules, Width width)
{
    // An auto-sized field's box follows its text: held against the box it has at the largest size.
    if (field->GetAutoSize() != TextNode::AutoSize::None && field->GetTextFormat().size != rules.largest)
        SetSize(field, rules.largest);
    const TextFormat format = field->GetTextFormat();
    Subject subject;
    // The prefix keeps the two ways of measuring width, and the keys of FitLines, from sharing
    // entries.
    subject.key = width == Width::Layout ? QStringLiteral("field") : QStringLiteral("field-runs");
    Add(subject.key, format.font);
    Add(subject.key, format.bold);
    Add(subject.key, int(format.align));
    Add(subject.key, format.letterSpacing);
    Add(subject.key, field->WordWrap());
    Add(subject.key, int(field->GetAutoSize()));
    Add(subject.key, field->IsHtml());
    Add(subject.key, field->IsHtml() ? field->GetHtmlText() : field->GetText());
    subject.box = QSizeF(field->FieldWidth(), field->FieldHeight());
    subject.multiline = field->IsMultiline();

    // Measuring changes the field itself, and what it reads besides the size must be part of the
    // key above.
    const Fit fit = Choose(subject, rules, [field, width](qreal size) {
        SetSize(field, size);
        const TextFormat at = field->GetTextFormat();
        Extent e;
        e.width = width == Width::Layout ? field->TextWidth() : WidestRun(at.ToFont(), Runs(field), at.letterSpacing);
        e.height = field->TextHeight();
        // A spacing of 2 over 10 characters gives 20.
        e.fixedWidth = at.letterSpacing * field->GetText().size();
        return e;
    });
    // Needed after a remembered fit, which measured nothing, and after a search, whose last
    // measured size need not be the chosen one.
    SetSize(field, fit.size);
    return fit;
}

QFont TextFit::FitLines(const QFont& font, const QStringList& lines, QSizeF room, const Rules& rules)
{
    Subject subject;
    subject.key = QStringLiteral("lines");
    Add(subject.key, font.toString());
    // Hinting can change how wide a text runs, so it belongs in the key beside the font's
    // description.
    Add(subject.key, int(font.hintingPreference()));
    Add(subject.key, lines.join(QLatin1Char('\n')));
    subject.box = room;
    subject.multiline = lines.size() > 1;
    const Fit fit = Choose(subject, rules, [&font, &lines, &rules](qreal size) {
        const QFont sized = FontAt(font, size, rules.largest);
        Extent e;
        e.width = WidestRun(sized, lines);
        e.height = QFontMetricsF(sized).height() * lines.size();
        return e;
    });
    return FontAt(font, fit.size, rules.largest);
}

// Returns 0 for an empty list. A run of 5 characters with an advance of 50 and a spacing of 2
// counts as 60.
qreal TextFit::WidestRun(const QFont& font, const QStringList& runs, qreal letterSpacing)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString& run : runs)
        widest = std::max(widest, metrics.horizontalAdvance(run) + letterSpacing * run.size());
    return widest;
}

// Remembered fits do not notice changes outside their key, such as another font being loaded under
// the same name.
void TextFit::Forget() { Remembered().clear(); }

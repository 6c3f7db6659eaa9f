/*
 * Checks the choice of a font size that makes text fit a box. The first tests give Choose a
 * made-up text whose width and height follow from the size by simple arithmetic, so both the
 * chosen size and the number of measurements can be worked out by hand. The later ones go through
 * FitField and FitLines with real fields and fonts, where exact sizes depend on the font and
 * mostly bounds are checked. Fits are remembered between calls, so they are forgotten before each
 * test.
 */
#include "support/TestMain.h"
#include "platform/Fonts.h"
#include "platform/TextFit.h"
#include "platform/TextNode.h"
#include <cmath>

namespace {
using Rules = TextFit::Rules;
using Search = TextFit::Rules::Search;

// A made-up text: width perSize x size (or x size squared) plus a fixed part, height heightPerSize x size.
struct Model
{
    qreal widthPerSize = 0;
    // The part of the width that does not grow with the size. It is also reported apart from the
    // total, which lets an estimate scale just the rest.
    qreal fixedWidth = 0;
    bool squared = false;
    qreal heightPerSize = 0;
};

// A row of the size table: rules, box and text go in; size, fits and measured are expected back.
// The rows fill it by position, so the order of the fields matters.
struct Case
{
    Rules rules;
    QSizeF box;
    bool multiline = false;
    Model text;
    qreal size = 0;
    bool fits = false;
    // Pins how the search went, not just where it ended: two searches can reach the same size
    // through a different number of tries.
    int measured = 0;
};

// Measures the model and counts the measurements.
TextFit::Measure Measuring(const Model& model, int* count)
{
    // Choose calls this once for each size it tries. With 10 per size and a height of 1 per size,
    // size 15 gives 150 x 15.
    return [model, count](qreal size) {
        ++*count;
        TextFit::Extent e;
        e.width = model.widthPerSize * (model.squared ? size * size : size) + model.fixedWidth;
        e.fixedWidth = model.fixedWidth;
        e.height = model.heightPerSize * size;
        return e;
    };
}

// The key stands for the text and its look. A remembered fit is found by it together with the box,
// the multiline flag and the rules; the measuring function plays no part in that.
TextFit::Subject Subject(const QString& key, QSizeF box, bool multiline = false)
{
    TextFit::Subject s;
    s.key = key;
    s.box = box;
    s.multiline = multiline;
    return s;
}

TextFormat Format(qreal size)
{
    TextFormat f;
    f.font = Fonts::QUIZ_WORD;
    f.size = size;
    return f;
}
}  // namespace

// Lets QTest carry a Case in a data column. The macro specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Case)

class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    // A fit left over from an earlier test would be answered without measuring and upset the
    // counts.
    void init() { TextFit::Forget(); }

    void choosesSize_data()
    {
        QTest::addColumn<Case>("c");
        const Model tenWide{.widthPerSize = 10, .heightPerSize = 1};
        const Model tall{.widthPerSize = 1, .heightPerSize = 1};
        QTest::newRow("fits at the largest")
            << Case{Rules{.largest = 20, .floor = 7}, {300, 60}, false, {.widthPerSize = 5, .heightPerSize = 1}, 20, true, 1};
        // 20 to 15 are tried, six sizes, until 10 x 15 = 150 fills the width exactly; an exact fit
        // counts.
        QTest::newRow("shrinks a size at a time")
            << Case{Rules{.largest = 20, .floor = 7}, {150, 60}, false, tenWide, 15, true, 6};
        // At 7 the text would be just 70 wide, yet fits is false: 20 to 8 are measured, 13 sizes,
        // and the floor is then taken without a look.
        QTest::newRow("the floor when no size fits, never measured")
            << Case{Rules{.largest = 20, .floor = 7}, {70, 60}, false, tenWide, 7, false, 13};
        // The search still goes down by one and finds 15 at the sixth try; only then is 15 rounded
        // down to the multiple of 2.
        QTest::newRow("rounded down to the step")
            << Case{Rules{.largest = 20, .floor = 7, .step = 2}, {150, 60}, false, tenWide, 14, true, 6};
        // 0.9 x 150 leaves 135, so 14 (140 wide) is too large and 13 fits at the eighth try.
        QTest::newRow("one line: a share of the width")
            << Case{Rules{.largest = 20, .floor = 7, .oneLineWidthShare = 0.9}, {150, 60}, false, tenWide, 13, true, 8};
        QTest::newRow("several lines: the whole width")
            << Case{Rules{.largest = 20, .floor = 7, .oneLineWidthShare = 0.9}, {150, 60}, true, tenWide, 15, true, 6};
        // 18 x 1.5 = 27 just fills the height.
        QTest::newRow("height taken larger")
            << Case{Rules{.largest = 20, .floor = 7, .heightFactor = 1.5}, {1000, 27}, false, tall, 18, true, 3};
        // The inset comes off twice in each direction, leaving 160 x 14. The width would allow 16,
        // the height allows 14.
        QTest::newRow("inset on every side")
            << Case{Rules{.largest = 20, .floor = 7, .inset = 2}, {164, 18}, false, tenWide, 14, true, 7};
        QTest::newRow("inset, the width decides")
            << Case{Rules{.largest = 20, .floor = 7, .inset = 2}, {164, 40}, false, tenWide, 16, true, 5};
        QTest::newRow("no height tolerance")
            << Case{Rules{.largest = 20, .floor = 7}, {1000, 14.6}, false, tall, 14, true, 7};
        // 14.6 + 0.5 = 15.1 lets 15 through, one size more than without the tolerance.
        QTest::newRow("height tolerance")
            << Case{Rules{.largest = 20, .floor = 7, .heightTolerance = 0.5}, {1000, 14.6}, false, tall, 15, true, 6};
        QTest::newRow("width not limited")
            << Case{Rules{.largest = 20, .floor = 7, .limitWidth = false}, {10, 1000}, false, tenWide, 20, true, 1};
        // Tries 13.5, 12.5, 11.5 and 10.5; the fraction of the largest size is kept on the way
        // down.
        QTest::newRow("a point at a time from a fractional size")
            << Case{Rules{.largest = 13.5, .floor = 9}, {1000, 10.6}, false, tall, 10.5, true, 4};
        // After 9.5 the next size would be 8.5, below the floor, so 9 is taken unmeasured and fits
        // is false although 9 is less than 9.2.
        QTest::newRow("a fractional size ends at the floor")
            << Case{Rules{.largest = 13.5, .floor = 9}, {1000, 9.2}, false, tall, 9, false, 5};
        // At 20 the text is exactly 200 wide. That would do for a smaller size, but the largest
        // must leave some room, so 19 is chosen; one more unit of width, in the next row, lets 20
        // in.
        QTest::newRow("room at the top: the largest needs room to spare")
            << Case{Rules{.largest = 20, .floor = 7, .roomAtTop = true}, {200, 1000}, false, tenWide, 19, true, 2};
        QTest::newRow("room at the top: spare room")
            << Case{Rules{.largest = 20, .floor = 7, .roomAtTop = true}, {201, 1000}, false, tenWide, 20, true, 2};
        QTest::newRow("room at the top: one size, nothing tried")
            << Case{Rules{.largest = 10, .floor = 9, .roomAtTop = true}, {1000, 1000}, false, tenWide, 9, false, 0};
        // Going down one by one from the top would pass more than twenty sizes before 15; the
        // estimate gets there in four measurements.
        QTest::newRow("estimated start")
            << Case{Rules{.largest = 38, .floor = 9, .roomAtTop = true, .estimateStart = true}, {150, 1000}, false,
                    tenWide, 15, true, 4};
        // 190 less the fixed 40 leaves the same 150 as the row above, hence the same size and
        // count. Scaling the whole width would start the search elsewhere.
        QTest::newRow("estimated start, less the fixed width")
            << Case{Rules{.largest = 38, .floor = 9, .roomAtTop = true, .estimateStart = true}, {190, 1000}, false,
                    {.widthPerSize = 10, .fixedWidth = 40, .heightPerSize = 1}, 15, true, 4};
        // The width grows with the square of the size: 722 at 38, 200 at 20. Straight proportion
        // from 38 would suggest about 10.5, far below the 20 that just fits.
        QTest::newRow("estimate too low: searched again from the largest")
            << Case{Rules{.largest = 38, .floor = 9, .roomAtTop = true, .estimateStart = true}, {200, 1000}, false,
                    {.widthPerSize = 0.5, .squared = true, .heightPerSize = 1}, 20, true, 21};
        // 200 wide at 20, so 20 x 120 / 200 = 12 is the next try, and it fits.
        QTest::newRow("proportional")
            << Case{Rules{.largest = 20, .floor = 7, .search = Search::Proportional}, {120, 1000}, false, tenWide, 12, true, 2};
        // Proportion alone would give 19.5; the least step down of 5 % makes it 19.
        QTest::newRow("proportional: at least 5 % smaller")
            << Case{Rules{.largest = 20, .floor = 7, .search = Search::Proportional}, {195, 1000}, false, tenWide, 19, true, 2};
        QTest::newRow("proportional: by the height")
            << Case{Rules{.largest = 20, .floor = 7, .search = Search::Proportional}, {1000, 12}, false, tenWide, 12, true, 2};
        // 20 x 50 / 200 = 5 lies below the floor, so 7 is taken without a second measurement.
        QTest::newRow("proportional: the floor")
            << Case{Rules{.largest = 20, .floor = 7, .search = Search::Proportional}, {50, 1000}, false, tenWide, 7, false, 1};
    }
    void choosesSize()
    {
        QFETCH(Case, c);
        int measured = 0;
        // The row's name serves as the key, so no two rows share a remembered fit.
        const TextFit::Fit fit =
            TextFit::Choose(Subject(QTest::currentDataTag(), c.box, c.multiline), c.rules, Measuring(c.text, &measured));
        QCOMPARE(fit.size, c.size);
        QCOMPARE(fit.fits, c.fits);
        QCOMPARE(measured, c.measured);
    }

    // A fit is remembered by everything that decides it: the same subject
    // under the same rules is not measured again, any other is.
    void remembersEachFit_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<bool>("multiline");
        QTest::addColumn<qreal>("floor");
        QTest::addColumn<bool>("measuredAgain");
        QTest::newRow("the same again") << "text" << QSizeF(150, 60) << false << 7.0 << false;
        QTest::newRow("another text") << "other" << QSizeF(150, 60) << false << 7.0 << true;
        QTest::newRow("another width") << "text" << QSizeF(151, 60) << false << 7.0 << true;
        QTest::newRow("another height") << "text" << QSizeF(150, 61) << false << 7.0 << true;
        QTest::newRow("several lines") << "text" << QSizeF(150, 60) << true << 7.0 << true;
        QTest::newRow("other rules") << "text" << QSizeF(150, 60) << false << 8.0 << true;
    }
    void remembersEachFit()
    {
        QFETCH(QString, key);
        QFETCH(QSizeF, box);
        QFETCH(bool, multiline);
        QFETCH(qreal, floor);
        QFETCH(bool, measuredAgain);
        const Model text{.widthPerSize = 10, .heightPerSize = 1};
        int first = 0;
        const Rules rules{.largest = 20, .floor = 7};
        const TextFit::Fit was = TextFit::Choose(Subject("text", {150, 60}), rules, Measuring(text, &first));
        // 20 down to 15, the same six as in the table above; it proves the first call really
        // searched.
        QCOMPARE(first, 6);
        Rules again = rules;
        again.floor = floor;
        int measured = 0;
        const TextFit::Fit fit = TextFit::Choose(Subject(key, box, multiline), again, Measuring(text, &measured));
        QCOMPARE(measured > 0, measuredAgain);
        if (!measuredAgain)
            QCOMPARE(fit.size, was.size);
        TextFit::Forget();
        measured = 0;
        TextFit::Choose(Subject("text", {150, 60}), rules, Measuring(text, &measured));
        QCOMPARE(measured, 6);  // forgotten
    }

    // A field measured on its own layout: the second field with the same
    // text, look and box gets the size without a layout of its own, and only
    // its text format changes.
    void fieldFitNeedsNoLayoutTheSecondTime()
    {
        // For the 120 x 44 field these allow a text width of 108 and, with the height taken 1.1
        // times, a text height of 40.
        const Rules rules{.largest = 38, .floor = 9, .oneLineWidthShare = 0.9, .heightFactor = 1.1, .roomAtTop = true};
        auto makeField = [](TextNode& field) {
            field.SetFieldSize(120, 44);
            field.SetDefaultTextFormat(Format(30));
            field.SetText(QStringLiteral("together"));
        };
        TextNode first;
        makeField(first);
        // The layout count is shared by the fields of the program, so differences are compared,
        // not totals.
        int layouts = TextNode::LayoutCount();
        const TextFit::Fit fit = TextFit::FitField(&first, rules);
        QVERIFY(TextNode::LayoutCount() - layouts > 1);
        QVERIFY(fit.fits);
        QVERIFY(fit.size < 30);
        QCOMPARE(first.GetTextFormat().size, fit.size);
        QVERIFY(first.TextWidth() <= 0.9 * 120);
        QVERIFY(first.TextHeight() * 1.1 <= 44);

        TextNode second;
        makeField(second);
        layouts = TextNode::LayoutCount();
        const TextFit::Fit again = TextFit::FitField(&second, rules);
        // Has to be checked before second.TextWidth() is asked below, since measuring the field
        // with its new format may itself need a layout.
        QCOMPARE(TextNode::LayoutCount(), layouts);
        QCOMPARE(again.size, fit.size);
        QCOMPARE(second.GetTextFormat().size, fit.size);
        // The fit changes the format of the present text, not the default one, which stays at 30.
        QCOMPARE(second.GetDefaultTextFormat().size, 30.0);
        QCOMPARE(second.TextWidth(), first.TextWidth());

        // Same text and look in a narrower box: the remembered fit must not be used, and the
        // search lays the field out again.
        TextNode narrower;
        makeField(narrower);
        narrower.SetFieldSize(80, 44);
        layouts = TextNode::LayoutCount();
        QVERIFY(TextFit::FitField(&narrower, rules).size < fit.size);
        QVERIFY(TextNode::LayoutCount() - layouts > 1);
    }

    // A wrapping field breaks a word too long for a line anywhere, so its
    // layout always fits across; measured by its widest word, it shrinks
    // until that word fits whole.
    void widestRunKeepsWordsWhole()
    {
        const Rules rules{.largest = 30, .floor = 6, .inset = TextNode::GUTTER};
        auto makeField = [](TextNode& field) {
            field.SetFieldSize(90, 1000);
            field.SetMultiline(true);
            field.SetWordWrap(true);
            field.SetDefaultTextFormat(Format(30));
            field.SetText(QStringLiteral("a wonderfully long name"));
        };
        TextNode byLayout;
        makeField(byLayout);
        // The long word is broken to fit across and the field is 1000 high, so the largest size
        // passes at once.
        QCOMPARE(TextFit::FitField(&byLayout, rules).size, 30.0);
        TextNode byWord;
        makeField(byWord);
        const TextFit::Fit fit = TextFit::FitField(&byWord, rules, TextFit::Width::WidestRun);
        QVERIFY(fit.fits);
        QVERIFY(fit.size < 30);
        const TextFormat at = byWord.GetTextFormat();
        const QStringList words{"a", "wonderfully", "long", "name"};
        QVERIFY(TextFit::WidestRun(at.ToFont(), words) <= 90 - 2 * TextNode::GUTTER);
        TextFormat larger = at;
        // One size up the widest word no longer fits, so the chosen size is the largest that works
        // and not merely a small enough one.
        larger.size = fit.size + 1;
        QVERIFY(TextFit::WidestRun(larger.ToFont(), words) > 90 - 2 * TextNode::GUTTER);
    }

    // Lines in a font: the font as it is when it fits, else at the chosen pixel size.
    void fitLinesKeepsTheFontOrSetsItsPixelSize_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("unchanged");
        QTest::newRow("fits") << 1000.0 << true;
        QTest::newRow("shrinks") << 60.0 << false;
    }
    void fitLinesKeepsTheFontOrSetsItsPixelSize()
    {
        QFETCH(qreal, width);
        QFETCH(bool, unchanged);
        QFont font = Fonts::Font(QStringLiteral("Arial"), 20);
        // Replaces the pixel size given above, since a QFont holds one or the other.
        font.setPointSizeF(15);  // sized in points: kept so when it fits
        const QStringList lines{"Thursday", "3:45 pm"};
        const Rules rules{.largest = 15, .floor = 8, .search = Search::Proportional};
        const QFont fitted = TextFit::FitLines(font, lines, QSizeF(width, 100), rules);
        QCOMPARE(fitted == font, unchanged);
        if (!unchanged) {
            // pixelSize() is -1 for a font sized in points, so the lower bound also proves that
            // the fitted font was given a pixel size.
            QVERIFY(fitted.pixelSize() >= 8 && fitted.pixelSize() < 15);
            QVERIFY(TextFit::WidestRun(fitted, lines) <= width);
        }
        QCOMPARE(TextFit::FitLines(font, lines, QSizeF(width, 100), rules), fitted);  // remembered
    }
};

PELLORIN_TEST_MAIN(TestTextFit)
#include "tst_textfit.moc"

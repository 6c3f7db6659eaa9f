/*
 * Checks the font roles, the text field that measures and draws its own text, and the field for
 * typing. Measured sizes are compared with one another and with the pixels of the field drawn into
 * an image, so measuring and drawing have to agree. Registered fonts and the layout count last for
 * the whole program: the first test depends on running before any font is used, and the layout
 * test compares counts before and after a change. The typing tests send key presses to the line
 * edit inside the field.
 */
#include "support/TestMain.h"
#include "platform/Fonts.h"
#include "platform/TextInput.h"
#include "platform/TextNode.h"
#include <QFontInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPainter>

namespace {
// Measures here depend on the font, so a fixed role is used; it resolves to a bundled face, as the
// table of roles below checks.
TextFormat Format(qreal size, TextFormat::Align align = TextFormat::Align::Left, quint32 color = 0x000000)
{
    TextFormat f;
    f.font = "Arial";
    f.size = size;
    f.color = color;
    f.align = align;
    return f;
}

// Draws the field at the image origin and returns the box of its inked pixels.
QRect Ink(TextNode& field, QImage* out = nullptr)
{
    // A scene deletes the items it still holds when it is destroyed. The field belongs to the
    // caller, so it is taken out again below before the scene goes.
    QGraphicsScene scene;
    scene.addItem(&field);
    field.setPos(0, 0);
    // Four spare pixels to the right and below let ink that runs over those edges show up in the
    // result.
    QImage image(qCeil(field.FieldWidth()) + 4, qCeil(field.FieldHeight()) + 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        // Source and target are the same rectangle, so one unit of the scene is one pixel and the
        // ink can be compared with the field's measures.
        scene.render(&painter, QRectF(image.rect()), QRectF(image.rect()));
    }
    scene.removeItem(&field);
    // Starts as a null rectangle, which uniting replaces with the first inked pixel; a field
    // without ink gives back a null one. Pixels with an alpha of 40 or less, such as the faint
    // edges of smoothed letters, do not count.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 40)
                ink |= QRect(x, y, 1, 1);
    if (out)
        *out = image;
    return ink;
}

// Wants nearly solid red: the half-covered pixels at the edge of a letter fail the alpha limit, so
// some stroke has to cover a pixel almost fully.
bool HasRed(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() > 200 && c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    return false;
}
}  // namespace

class TestTextNode : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing in this program has used a font yet.
    void fontRolesRegisterLazily()
    {
        QVERIFY(!Fonts::RegisteredFiles().contains("Andika-Regular.ttf"));
        // The font itself is not needed; asking for it is what registers the files of its role.
        // The bold file comes along although only the regular face was asked for, while the file
        // of another role stays out.
        Fonts::Font(Fonts::QUIZ_WORD, 20);
        QVERIFY(Fonts::RegisteredFiles().contains("Andika-Regular.ttf"));
        QVERIFY(Fonts::RegisteredFiles().contains("Andika-Bold.ttf"));
        QVERIFY(!Fonts::RegisteredFiles().contains("LeagueSpartan-Black.otf"));
    }

    // Role and bold are what is asked for; family, file and weight are what must come out. They
    // need not agree: the rounded role is bold without being asked, and an unknown role gives the
    // same face as Arial.
    void fontRolesResolveToBundledFaces_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("weight");
        QTest::newRow("Arial") << "Arial" << false << "Liberation Sans" << "LiberationSans-Regular.ttf" << int(QFont::Normal);
        QTest::newRow("Arial bold") << "Arial" << true << "Liberation Sans" << "LiberationSans-Bold.ttf" << int(QFont::Bold);
        QTest::newRow("Arial Narrow") << "Arial Narrow" << false << "Liberation Sans Narrow" << "LiberationSansNarrow-Regular.ttf" << int(QFont::Normal);
        QTest::newRow("rounded is always bold") << "Arial Rounded MT Bold" << false << "Quicksand" << "Quicksand-Bold.ttf" << int(QFont::Bold);
        QTest::newRow("title face") << "Gill Sans Ultra Bold" << true << "League Spartan" << "LeagueSpartan-Black.otf" << int(QFont::Black);
        QTest::newRow("quiz words") << Fonts::QUIZ_WORD << false << "Andika" << "Andika-Regular.ttf" << int(QFont::Normal);
        QTest::newRow("unknown falls back") << "Comic Sans MS" << false << "Liberation Sans" << "LiberationSans-Regular.ttf" << int(QFont::Normal);
    }
    void fontRolesResolveToBundledFaces()
    {
        QFETCH(QString, role);
        QFETCH(bool, bold);
        QFETCH(QString, family);
        QFETCH(QString, file);
        QFETCH(int, weight);
        const QFont font = Fonts::Font(role, 18, bold);
        // QFontInfo tells which font was really matched, whereas QFont would just repeat the
        // request and hide a missing face.
        QCOMPARE(QFontInfo(font).family(), family);
        QCOMPARE(QFontInfo(font).weight(), weight);
        QCOMPARE(QFontInfo(font).pixelSize(), 18);
        QVERIFY(Fonts::RegisteredFiles().contains(file));
    }

    void measuredSizeGrowsWithFontSize()
    {
        TextNode field;
        field.SetFieldSize(2000, 400);
        qreal lastWidth = 0, lastHeight = 0;
        for (qreal size : {10.0, 20.0, 40.0}) {
            field.SetDefaultTextFormat(Format(size));
            field.SetText("Look at me");
            // The sizes double from round to round, and 1.8 instead of 2 leaves room for rounding
            // in the font. In the first round the last values are 0, so any positive measure
            // passes.
            QVERIFY(field.TextWidth() > lastWidth * 1.8);
            QVERIFY(field.TextHeight() > lastHeight * 1.8);
            lastWidth = field.TextWidth();
            lastHeight = field.TextHeight();
        }
        // The last round used size 40: a single line must be at least that high but less than 1.4
        // times as high.
        QVERIFY(lastHeight >= 40 && lastHeight < 56);
        // An empty text measures 0 x 0, not the height of an empty line.
        field.SetText("");
        QCOMPARE(field.TextWidth(), 0.0);
        QCOMPARE(field.TextHeight(), 0.0);
    }

    void alignmentPlacesTextAsMeasured_data()
    {
        QTest::addColumn<int>("align");
        QTest::newRow("left") << int(TextFormat::Align::Left);
        QTest::newRow("centre") << int(TextFormat::Align::Center);
        QTest::newRow("right") << int(TextFormat::Align::Right);
    }
    void alignmentPlacesTextAsMeasured()
    {
        QFETCH(int, align);
        TextNode field;
        field.SetFieldSize(300, 40);
        field.SetDefaultTextFormat(Format(24, TextFormat::Align(align)));
        field.SetText("HIM");
        const qreal w = field.TextWidth();
        const qreal inner = 300 - 2 * TextNode::GUTTER;
        // Works out the left edge of the text box independently of the field: the free room, inner
        // less the text width, goes to the right of the text, half to each side, or to its left.
        // The comparisons rely on Left and Center having the values 0 and 1.
        const qreal left = TextNode::GUTTER + (align == 0 ? 0 : align == 1 ? (inner - w) / 2 : inner - w);
        const QRect ink = Ink(field);
        // The drawn letters lie inside the measured box where the alignment puts it,
        // top-aligned in the field.
        QVERIFY2(ink.left() >= left - 1 && ink.right() <= left + w + 1,
                 qPrintable(QString("ink %1..%2, box %3..%4").arg(ink.left()).arg(ink.right()).arg(left).arg(left + w)));
        // Without this, a measured width far larger than the drawn text would pass the check
        // above.
        QVERIFY(ink.width() > w * 0.8);
        QVERIFY(ink.top() >= TextNode::GUTTER && ink.bottom() <= TextNode::GUTTER + field.TextHeight());
    }

    void formatAppliesToCurrentTextAndDefaultToNewText()
    {
        TextNode field;
        field.SetFieldSize(400, 100);
        // The two differ in size, alignment and colour, so a format applied only in part does not
        // compare equal.
        const TextFormat small = Format(12), big = Format(30, TextFormat::Align::Right, 0x336699);
        field.SetDefaultTextFormat(small);
        field.SetText("word");
        QCOMPARE(field.GetTextFormat(), small);
        const qreal smallWidth = field.TextWidth();
        field.SetTextFormat(big);
        QCOMPARE(field.GetTextFormat(), big);
        QCOMPARE(field.GetDefaultTextFormat(), small);
        // 30 is 2.5 times 12, so more than double is a cautious bound.
        QVERIFY(field.TextWidth() > smallWidth * 2);
        field.SetText("word");  // new text takes the default format again
        QCOMPARE(field.GetTextFormat(), small);
        QCOMPARE(field.TextWidth(), smallWidth);
    }

    void letterSpacingWidens()
    {
        TextNode field;
        field.SetFieldSize(400, 60);
        TextFormat f = Format(20);
        field.SetDefaultTextFormat(f);
        field.SetText("spacing");
        const qreal plain = field.TextWidth();
        f.letterSpacing = 2;
        field.SetTextFormat(f);
        // The word has 7 letters and the spacing follows the last one too, making 14. Leaving that
        // one out would give 12, which is 2 off and outside the tolerance of 1.5.
        QVERIFY(qAbs(field.TextWidth() - (plain + 7 * 2)) < 1.5);
    }

    void richText()
    {
        TextNode field;
        field.SetFieldSize(300, 60);
        field.SetDefaultTextFormat(Format(20));
        field.SetHtmlText("<b>Try</b> <font color=\"#ff0000\">again</font><br>please");
        QVERIFY(field.IsHtml());
        // The tags are gone from the text, and the line break has become a newline.
        QCOMPARE(field.GetText(), QString("Try again\nplease"));
        QCOMPARE(field.NumLines(), 2);
        QImage image;
        Ink(field, &image);
        QVERIFY(HasRed(image));
        field.SetTextFormat(Format(20, TextFormat::Align::Left, 0x0000FF));  // restyles the spans too
        Ink(field, &image);
        QVERIFY(!HasRed(image));
        // Plain text is taken literally: the tags stay in it as characters, and the field stops
        // being HTML.
        field.SetText("<b>plain</b>");
        QVERIFY(!field.IsHtml());
        QCOMPARE(field.GetText(), QString("<b>plain</b>"));
    }

    void wordWrapAndAutoSize()
    {
        TextNode field;
        field.SetFieldSize(100, 200);
        field.SetDefaultTextFormat(Format(16));
        field.SetMultiline(true);
        field.SetWordWrap(true);
        field.SetText("one two three four five six");
        QVERIFY(field.NumLines() >= 3);
        QVERIFY(field.TextWidth() <= 96);

        TextNode label;
        label.setPos(100, 10);
        // From x = 100 and 50 wide, the centre lies at 125. Sizing the field to its text must move
        // its left edge to keep it there, both when it grows and when it shrinks.
        label.SetFieldSize(50, 20);
        label.SetDefaultTextFormat(Format(16));
        label.SetAutoSize(TextNode::AutoSize::Center);
        label.SetText("a much longer label");
        QCOMPARE(label.FieldWidth(), label.TextWidth() + 2 * TextNode::GUTTER);
        QCOMPARE(label.FieldHeight(), label.TextHeight() + 2 * TextNode::GUTTER);
        QCOMPARE(label.pos().x() + label.FieldWidth() / 2, 125.0);  // the centre stays
        label.SetText("hi");
        QCOMPARE(label.pos().x() + label.FieldWidth() / 2, 125.0);
    }

    void layoutOnlyAfterChange()
    {
        TextNode field;
        field.SetFieldSize(200, 40);
        field.SetText("steady");
        // The value is not used; asking for it brings the layout up to date, so that the count
        // read next is a settled starting point.
        field.TextWidth();
        const int laidOut = TextNode::LayoutCount();
        field.TextWidth();
        field.TextHeight();
        Ink(field);
        // A border does not alter where the text goes, so like measuring and drawing it must not
        // cause a layout.
        field.SetBorder(true);
        QCOMPARE(TextNode::LayoutCount(), laidOut);
        field.SetText("changed");
        field.TextWidth();
        field.TextHeight();
        // One change followed by two questions costs one layout: the first question does the work
        // and the second uses its result.
        QCOMPARE(TextNode::LayoutCount(), laidOut + 1);
    }

    void inputKeepsAllowedCharactersAndMaxLength_data()
    {
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Loses the hyphen, the space and the exclamation mark; the 11 characters left are under
        // the limit of 12.
        QTest::newRow("word field") << "A-Za-z0-9'" << 12 << "don't-stop 42!" << "don'tstop42";
        // 16 letters are typed, and the first 12 stay.
        QTest::newRow("max length") << "A-Za-z0-9'" << 12 << "abcdefghijklmnop" << "abcdefghijkl";
        QTest::newRow("list name") << "A-Za-z0-9_ /." << 12 << "My list: 1/2" << "My list 1/2";
        QTest::newRow("anything") << "" << 32767 << "a-b!c" << "a-b!c";
    }
    void inputKeepsAllowedCharactersAndMaxLength()
    {
        QFETCH(QString, allowed);
        QFETCH(int, maxLength);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TextInput input;
        input.SetAllowedCharacters(allowed);
        input.SetMaxLength(maxLength);
        QSignalSpy changed(&input, &TextInput::TextChanged);
        QTest::keyClicks(input.LineEdit(), typed);
        QCOMPARE(input.GetText(), kept);
        // One signal for each character kept and none for a refused one, which is why the count
        // equals the length of the result.
        QCOMPARE(changed.count(), kept.size());
        QCOMPARE(changed.last().at(0).toString(), kept);
    }

    void inputFormatFocusAndReturn()
    {
        QGraphicsScene scene(0, 0, 300, 100);
        QGraphicsView view(&scene);
        auto* input = new TextInput;
        // The scene takes ownership of the item, so the test does not delete it.
        scene.addItem(input);
        input->SetFieldSize(260, 44);
        TextFormat f;
        f.font = "Arial Rounded MT Bold";
        f.size = 24;
        f.color = 0x555555;
        f.align = TextFormat::Align::Center;
        input->SetTextFormat(f);
        QCOMPARE(QFontInfo(input->LineEdit()->font()).family(), QString("Quicksand"));
        QCOMPARE(input->LineEdit()->font().pixelSize(), 24);
        // Tested as a bit because the alignment may hold a vertical flag as well.
        QVERIFY(input->LineEdit()->alignment() & Qt::AlignHCenter);
        QCOMPARE(input->DisplayedWidth(), 260.0);

        view.show();
        // Keyboard focus needs an active window, so the test waits for one before asking for it.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QSignalSpy focus(input, &TextInput::FocusChanged);
        input->SetFocus();
        // Focus may change only once events have been handled, so the check is repeated while the
        // event loop runs.
        QTRY_VERIFY(input->HasFocus());
        QCOMPARE(focus.count(), 1);
        QSignalSpy returned(input, &TextInput::ReturnPressed);
        QTest::keyClick(input->LineEdit(), Qt::Key_Return);
        QCOMPARE(returned.count(), 1);
        input->ClearFocus();
        QTRY_VERIFY(!input->HasFocus());
        // Gaining the focus was the first signal and losing it the second; pressing Return in
        // between added none.
        QCOMPARE(focus.count(), 2);
    }
};

PELLORIN_TEST_MAIN(TestTextNode)
#include "tst_textnode.moc"

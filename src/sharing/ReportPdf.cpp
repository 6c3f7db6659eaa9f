/*
 * Draws the report from top to bottom with one painter on a QPdfWriter. Write opens the writer and
 * runs five sections in the order of SECTION_TITLES, each beginning on a fresh page. The sections
 * share a Pages object, whose y is the next free place down the page: drawing helpers move it on,
 * and Need breaks the page when too little room is left. The footer is drawn as a page is closed,
 * so pages must end through NewPage or Finish. Painter pens, brushes and fonts carry over between
 * helpers, so each drawing step sets those it needs.
 */
#include "sharing/ReportPdf.h"
#include "furniture/WordStateColours.h"
#include <QDate>
#include <QFontMetricsF>
#include <QIODevice>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>

namespace {
using State = WordStateRule::State;

// Points on an A4 page (the writer draws at 72 dots per inch).
constexpr qreal PAGE_W = 595, PAGE_H = 842, MARGIN = 48;
const QColor INK(0x12, 0x30, 0x6E);
const QColor BLUE(0x4A, 0x85, 0xFF);
const QColor PALE(0x9C, 0xBC, 0xFF);
const QColor SKY(0xE8, 0xF0, 0xFF);
const QColor LINE(0x1E, 0xB8, 0x62);

// New leaves the switch and shares the last return, so a value outside the enum reads as "new"
// too.
QString StateName(State state)
{
    switch (state) {
    case State::Learning: return QStringLiteral("learning");
    case State::Known: return QStringLiteral("known");
    case State::Due: return QStringLiteral("known, due for review");
    case State::New: break;
    }
    return QStringLiteral("new");
}

// At 72 dots per inch a pixel is a point, so the pixel size is the size in points. A fraction is
// cut off.
QFont Face(const QString& family, qreal size, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(int(size));
    font.setBold(bold);
    return font;
}

// One Write's drawing: the painter, the pen's place down the page, and the page count.
class Pages
{
public:
    // The painter starts on the writer here, so resolution, page size and margins must be set
    // before. The faces and the callback are held by reference and must outlive this object.
    Pages(QPdfWriter& writer, const ReportPdf::Faces& faces, const std::function<void()>& pageDone)
        : m_writer(writer), m_faces(faces), m_pageDone(pageDone), m_painter(&writer)
    {
    }
    bool Ok() const { return m_painter.isActive(); }
    QPainter& P() { return m_painter; }
    const ReportPdf::Faces& F() const { return m_faces; }
    qreal y = MARGIN;
    int page = 0;

    // The footer has to come before newPage, after which the painter draws on the next page. Only
    // then does the page number go up, as the footer prints it.
    void NewPage()
    {
        Footer();
        if (m_pageDone)
            m_pageDone();
        m_writer.newPage();
        ++page;
        y = MARGIN;
    }
    // Closes the last page, which no NewPage follows, and ends the painter so that the document is
    // completed.
    void Finish()
    {
        Footer();
        if (m_pageDone)
            m_pageDone();
        m_painter.end();
    }
    // Room for `h` more points on this page, or a fresh page.
    void Need(qreal h, const QString& continued = {})
    {
        // The limit is 842 - 48 - 20 = 774 points, which keeps content clear of the footer at 794.
        // With y at 760, a row of 22 would reach 782 and goes to a new page.
        if (y + h <= PAGE_H - MARGIN - 20)
            return;
        NewPage();
        if (!continued.isEmpty())
            Text(continued + QStringLiteral(" (continued)"), Face(m_faces.title, 14, true), BLUE, 22);
    }
    // Draws a banner 44 points high and moves y by 60, leaving a gap of 16 below it.
    void Title(const QString& title)
    {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(BLUE);
        m_painter.drawRoundedRect(QRectF(MARGIN, y, PAGE_W - 2 * MARGIN, 44), 14, 14);
        m_painter.setPen(Qt::white);
        m_painter.setFont(Face(m_faces.title, 24, true));
        m_painter.drawText(QRectF(MARGIN + 18, y, PAGE_W - 2 * MARGIN - 36, 44), Qt::AlignVCenter | Qt::AlignLeft,
                           title);
        y += 60;
    }
    // Draws one line without wrapping and without checking the room; a caller that may be near the
    // foot of the page calls Need first.
    void Text(const QString& text, const QFont& font, const QColor& colour, qreal height)
    {
        m_painter.setFont(font);
        m_painter.setPen(colour);
        m_painter.drawText(QRectF(MARGIN, y, PAGE_W - 2 * MARGIN, height), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += height;
    }
    // Must be set before the first page is closed, since that is when the text is drawn.
    void SetFooter(QString footer) { m_footer = std::move(footer); }

private:
    void Footer()
    {
        m_painter.setFont(Face(m_faces.body, 9));
        m_painter.setPen(QColor(INK.red(), INK.green(), INK.blue(), 150));
        m_painter.drawText(QRectF(MARGIN, PAGE_H - MARGIN, PAGE_W - 2 * MARGIN, 14), Qt::AlignLeft, m_footer);
        // The page is counted from 0 inside and printed from 1.
        m_painter.drawText(QRectF(MARGIN, PAGE_H - MARGIN, PAGE_W - 2 * MARGIN, 14), Qt::AlignRight,
                           QStringLiteral("Page %1").arg(page + 1));
    }
    QPdfWriter& m_writer;
    const ReportPdf::Faces& m_faces;
    const std::function<void()>& m_pageDone;
    QPainter m_painter;
    QString m_footer;
};

struct Totals
{
    int fresh = 0, learning = 0, known = 0;
};

// Words due for review count as known here, although the wall and the legend give them a fill of
// their own. The three counts therefore add up to the number of words.
Totals Count(const QList<PracticeQueries::WordTile>& words)
{
    Totals t;
    for (const auto& w : words) {
        if (w.state == State::New)
            ++t.fresh;
        else if (w.state == State::Learning)
            ++t.learning;
        else
            ++t.known;
    }
    return t;
}

QString TotalsText(const Totals& t)
{
    return QStringLiteral("%1 known, %2 learning, %3 new").arg(t.known).arg(t.learning).arg(t.fresh);
}

void Cover(Pages& pages, const ReportData& data)
{
    QPainter& p = pages.P();
    pages.Title(ReportPdf::SECTION_TITLES[0]);
    // The circle is 150 points across and the picture is inset by 10 on each side, so it is drawn
    // 130 by 130.
    const QRectF faceBox(MARGIN, pages.y + 10, 150, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(SKY);
    p.drawEllipse(faceBox);
    if (!data.face.isNull())
        p.drawImage(faceBox.adjusted(10, 10, -10, -10), data.face);
    const qreal textX = faceBox.right() + 30;
    p.setPen(INK);
    p.setFont(Face(pages.F().title, 34, true));
    p.drawText(QRectF(textX, faceBox.top() + 20, PAGE_W - MARGIN - textX, 50), Qt::AlignLeft | Qt::AlignVCenter,
               data.childName);
    p.setFont(Face(pages.F().body, 14));
    // A negative first day marks a child without games; there is then no range to print, only the
    // day of the report.
    const QString range = data.firstDay < 0
        ? QStringLiteral("No games played yet (report of %1)").arg(ReportPdf::DayText(data.today))
        : QStringLiteral("From %1 to %2").arg(ReportPdf::DayText(data.firstDay), ReportPdf::DayText(data.today));
    p.drawText(QRectF(textX, faceBox.top() + 76, PAGE_W - MARGIN - textX, 40),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, range);
    pages.y = faceBox.bottom() + 40;

    pages.Text(QStringLiteral("Words by level"), Face(pages.F().title, 16, true), BLUE, 28);
    for (const ReportData::Level& level : data.levels) {
        const Totals t = Count(level.words);
        p.setFont(Face(pages.F().body, 12, true));
        p.setPen(INK);
        p.drawText(QRectF(MARGIN, pages.y, 160, 20), Qt::AlignLeft | Qt::AlignVCenter, level.name);
        // A bar of the level's words, known then learning then new.
        const QRectF bar(MARGIN + 165, pages.y + 4, 170, 12);
        // At least 1, so that a level without words gives an empty bar instead of a division by
        // zero.
        const int n = std::max<int>(1, int(level.words.size()));
        qreal x = bar.left();
        for (const auto& [count, state] : {std::pair{t.known, State::Known}, std::pair{t.learning, State::Learning},
                                           std::pair{t.fresh, State::New}}) {
            // With 40 known, 30 learning and 30 new words, the parts of the 170-point bar are 68,
            // 51 and 51 wide. Each starts where the last one ended, so together they fill the bar.
            const qreal w = bar.width() * count / n;
            p.setPen(Qt::NoPen);
            p.setBrush(WordStateFill(state));
            p.drawRect(QRectF(x, bar.top(), w, bar.height()));
            x += w;
        }
        // The outline comes after the parts, whose fills would otherwise cover its inner edge.
        p.setPen(QPen(PALE, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(bar);
        p.setFont(Face(pages.F().body, 11));
        p.setPen(INK);
        p.drawText(QRectF(bar.right() + 10, pages.y, PAGE_W - MARGIN - bar.right() - 10, 20),
                   Qt::AlignLeft | Qt::AlignVCenter, TotalsText(t));
        pages.y += 22;
        pages.Need(22);
    }
    if (data.levels.isEmpty())
        pages.Text(QStringLiteral("No words yet."), Face(pages.F().body, 12), INK, 20);
}

void Legend(Pages& pages)
{
    QPainter& p = pages.P();
    qreal x = MARGIN;
    p.setFont(Face(pages.F().body, 11));
    for (State s : {State::Known, State::Due, State::Learning, State::New}) {
        p.setPen(QPen(PALE, 1));
        p.setBrush(WordStateFill(s));
        p.drawRoundedRect(QRectF(x, pages.y + 3, 14, 14), 4, 4);
        p.setPen(INK);
        const QString name = StateName(s);
        p.drawText(QRectF(x + 19, pages.y, 200, 20), Qt::AlignLeft | Qt::AlignVCenter, name);
        // The next entry starts after the measured width of this name, so the entries stay evenly
        // spaced whatever the font.
        x += 19 + QFontMetricsF(p.font()).horizontalAdvance(name) + 18;
    }
    pages.y += 30;
}

// Lays each level's words out as chips, left to right and wrapped like text. Need is called before
// a level's heading and at the start of each row, so a row is not split between two pages.
void WordWall(Pages& pages, const ReportData& data)
{
    QPainter& p = pages.P();
    const QString title = ReportPdf::SECTION_TITLES[1];
    pages.Title(title);
    Legend(pages);
    const QFont wordFont = Face(pages.F().words, 13);
    const QFontMetricsF metrics(wordFont);
    constexpr qreal CHIP_H = 22, GAP = 6;
    for (const ReportData::Level& level : data.levels) {
        // Asks for the heading and one row of chips together, so that a heading does not stand
        // alone at the foot of a page.
        pages.Need(30 + CHIP_H, title);
        pages.Text(level.name + QStringLiteral(": ") + TotalsText(Count(level.words)),
                   Face(pages.F().title, 14, true), BLUE, 26);
        qreal x = MARGIN;
        // The heading above counts the whole level; only the chips are limited.
        const auto shown = level.words.mid(0, ReportPdf::MAX_WALL_WORDS);
        for (const PracticeQueries::WordTile& word : shown) {
            // A chip is as wide as its word plus 8 points on either side, but never wider than the
            // space between the margins, so even a very long word gets a row of its own.
            const qreal w = std::min(PAGE_W - 2 * MARGIN, metrics.horizontalAdvance(word.text) + 16);
            // The right edge is at 595 - 48 = 547. A chip 60 wide fits at x = 480, as it ends at
            // 540, but at x = 490 it would end at 550 and moves to the next row.
            if (x + w > PAGE_W - MARGIN) {
                x = MARGIN;
                pages.y += CHIP_H + GAP;
            }
            // True for the first chip of a row only. The exact comparison works because x is set
            // from MARGIN itself, and later chips lie further right.
            if (x == MARGIN)
                pages.Need(CHIP_H, title + QStringLiteral(", ") + level.name);
            const QRectF chip(x, pages.y, w, CHIP_H);
            p.setPen(QPen(QColor(INK.red(), INK.green(), INK.blue(), 70), 0.8));
            p.setBrush(WordStateFill(word.state));
            p.drawRoundedRect(chip, 8, 8);
            p.setPen(INK);
            // Set for each chip because a page break in Need leaves the painter with the font of
            // the footer or the heading.
            p.setFont(wordFont);
            p.drawText(chip, Qt::AlignCenter, word.text);
            x += w + GAP;
        }
        // Moves past the last row, which the loop leaves open.
        pages.y += CHIP_H + GAP;
        // For a level of 320 words the wall shows 300 and this line says "and 20 more words".
        if (level.words.size() > shown.size()) {
            pages.Need(20, title);
            pages.Text(QStringLiteral("and %1 more words of %2, each in the answers file beside this report.")
                           .arg(level.words.size() - shown.size())
                           .arg(level.name),
                       Face(pages.F().body, 11), INK, 20);
        }
        pages.y += 12;
    }
    if (data.levels.isEmpty())
        pages.Text(QStringLiteral("No words yet."), Face(pages.F().body, 12), INK, 20);
}

// The top of a scale and its steps: up to 5 whole steps, each a nice number.
std::pair<int, int> Scale(int largest)
{
    // Small values get one step per unit, so 3 gives a top of 3 with 3 steps. The least top is 1,
    // which lets the chart divide by it even when all values are 0.
    if (largest <= 5)
        return {std::max(1, largest), std::max(1, largest)};
    // The first step that reaches the value in five goes wins: for 23, steps 1 and 2 reach only 5
    // and 10, while 5 reaches 25, so the result is {25, 5}. Values above 250000 fall through and
    // get a single step.
    for (int step : {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000})
        if (largest <= step * 5)
            return {step * 5, 5};
    return {largest, 1};
}

// Draws two series over the same days, each against a scale of its own: known words on the left,
// games on the right.
void Chart(Pages& pages, const ReportData& data)
{
    QPainter& p = pages.P();
    pages.Title(ReportPdf::SECTION_TITLES[2]);
    pages.Text(QStringLiteral("The last %1 days, every grade level: known words as a line, games per day as bars.")
                   .arg(PracticeQueries::CHART_DAYS),
               Face(pages.F().body, 12), INK, 24);
    // Leaves 34 points on either side of the plot for the numbers of the two scales.
    const QRectF plot(MARGIN + 34, pages.y + 16, PAGE_W - 2 * MARGIN - 68, 300);
    int maxKnown = 0, maxGames = 0;
    for (const auto& d : data.chart) {
        maxKnown = std::max(maxKnown, d.known);
        maxGames = std::max(maxGames, d.games);
    }
    const auto [knownTop, knownTicks] = Scale(maxKnown);
    const auto [gamesTop, gamesTicks] = Scale(maxGames);
    p.setFont(Face(pages.F().body, 10));
    for (int i = 0; i <= knownTicks; ++i) {
        const qreal gy = plot.bottom() - plot.height() * i / knownTicks;
        p.setPen(QPen(QColor(INK.red(), INK.green(), INK.blue(), i ? 40 : 160), i ? 0.6 : 1));
        p.drawLine(QPointF(plot.left(), gy), QPointF(plot.right(), gy));
        p.setPen(LINE.darker(130));
        // Whole-number division is exact here, because Scale gives a top that is a multiple of its
        // steps: 25 * 2 / 5 = 10.
        p.drawText(QRectF(plot.left() - 40, gy - 8, 34, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(knownTop * i / knownTicks));
    }
    p.setPen(BLUE);
    for (int i = 0; i <= gamesTicks; ++i) {
        const qreal gy = plot.bottom() - plot.height() * i / gamesTicks;
        p.drawText(QRectF(plot.right() + 6, gy - 8, 34, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(gamesTop * i / gamesTicks));
    }
    // Avoids dividing by zero when the chart has no days.
    const int n = std::max<int>(1, int(data.chart.size()));
    const qreal slot = plot.width() / n;
    QPainterPath line;
    for (int i = 0; i < data.chart.size(); ++i) {
        const auto& d = data.chart[i];
        const qreal h = plot.height() * d.games / gamesTop;
        p.setPen(Qt::NoPen);
        p.setBrush(PALE);
        // A bar takes the middle 64 % of its day's slot, with 18 % free on either side.
        p.drawRoundedRect(QRectF(plot.left() + i * slot + slot * 0.18, plot.bottom() - h, slot * 0.64, h), 2, 2);
        // The point sits over the middle of the day's bar. In a plot 300 high with a top of 25, 10
        // known words lie 120 points above the base.
        const QPointF point(plot.left() + (i + 0.5) * slot, plot.bottom() - plot.height() * d.known / knownTop);
        i == 0 ? line.moveTo(point) : line.lineTo(point);
    }
    // The path is drawn after the loop so that it lies over the bars. Without NoBrush the painter
    // would fill the shape under it with the bars' colour.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(LINE, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
    p.setPen(INK);
    if (!data.chart.isEmpty()) {
        p.drawText(QRectF(plot.left(), plot.bottom() + 4, 140, 16), Qt::AlignLeft,
                   ReportPdf::DayText(data.chart.front().day));
        p.drawText(QRectF(plot.right() - 140, plot.bottom() + 4, 140, 16), Qt::AlignRight,
                   ReportPdf::DayText(data.chart.back().day));
    }
    pages.y = plot.bottom() + 34;
    p.setPen(QPen(LINE, 2.5));
    p.drawLine(QPointF(MARGIN, pages.y + 10), QPointF(MARGIN + 22, pages.y + 10));
    p.setPen(INK);
    p.setFont(Face(pages.F().body, 11));
    p.drawText(QRectF(MARGIN + 28, pages.y, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("known words (left scale)"));
    p.setPen(Qt::NoPen);
    p.setBrush(PALE);
    p.drawRect(QRectF(MARGIN + 220, pages.y + 4, 14, 12));
    p.setPen(INK);
    p.drawText(QRectF(MARGIN + 240, pages.y, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("games (right scale)"));
    pages.y += 30;
}

// A table with a blue header row and pale bands; `widths` are fractions of the width.
void Table(Pages& pages, const QString& title, const QStringList& head, const QList<qreal>& widths,
           const QList<QStringList>& rows, const QString& empty, int firstNumber, int wordColumn = -1)
{
    QPainter& p = pages.P();
    pages.Title(title);
    if (rows.isEmpty()) {
        pages.Text(empty, Face(pages.F().body, 12), INK, 20);
        return;
    }
    constexpr qreal ROW_H = 22;
    const qreal width = PAGE_W - 2 * MARGIN;
    // Draws one row at y and moves y past it. Cells from firstNumber on are right-aligned, and the
    // cells of wordColumn use the child's word face except in the header. A cell without a width
    // is not drawn.
    auto drawRow = [&](const QStringList& cells, bool header, int band) {
        p.setPen(Qt::NoPen);
        p.setBrush(header ? BLUE : (band % 2 ? SKY : QColor(Qt::white)));
        p.drawRect(QRectF(MARGIN, pages.y, width, ROW_H));
        qreal x = MARGIN;
        for (int c = 0; c < cells.size() && c < widths.size(); ++c) {
            const qreal w = width * widths[c];
            p.setPen(header ? QColor(Qt::white) : INK);
            p.setFont(c == wordColumn && !header ? Face(pages.F().words, 13) : Face(pages.F().body, 11, header));
            p.drawText(QRectF(x + 8, pages.y, w - 16, ROW_H), Qt::AlignVCenter | (c >= firstNumber ? Qt::AlignRight : Qt::AlignLeft),
                       cells[c]);
            x += w;
        }
        pages.y += ROW_H;
    };
    drawRow(head, true, 0);
    for (int i = 0; i < rows.size(); ++i) {
        if (pages.y + ROW_H > PAGE_H - MARGIN - 20) {
            // Asking for a whole page's height can never fit, so Need always breaks here. It also
            // prints the title as "(continued)", and the header row is then drawn again.
            pages.Need(PAGE_H, title);
            drawRow(head, true, 0);
        }
        // The band follows the row's index in the whole table, so the colours go on alternating
        // across a page break.
        drawRow(rows[i], false, i);
    }
}
}  // namespace

// Days are counted from 1 January 1970, which is day 0; day 31 is 1 February 1970. The fixed
// locale keeps the month names in English.
QString ReportPdf::DayText(int day)
{
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(QDate(1970, 1, 1).addDays(day), QStringLiteral("d MMMM yyyy"));
}

// The method is const but refills the page count and the section list, so one object must not run
// two writes at the same time. The callback runs on the thread that called Write.
bool ReportPdf::Write(const ReportData& data, QIODevice& out, const std::function<void()>& pageDone) const
{
    // Cleared first, so that a failed write does not leave the numbers of the one before.
    m_pages = 0;
    m_sectionPages.clear();
    QPdfWriter writer(&out);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // With no margins on the writer, the painter's origin is the corner of the sheet and MARGIN
    // alone sets the border.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Progress report: ") + data.childName);
    writer.setCreator(QStringLiteral("Pellorin"));
    Pages pages(writer, m_faces, pageDone);
    if (!pages.Ok())
        return false;
    pages.SetFooter(data.childName + QStringLiteral(", ") + DayText(data.today));
    pages.P().setRenderHint(QPainter::Antialiasing);

    const auto section = [&](auto draw) {
        // The writer already stands on its first page, so only later sections ask for a new one.
        if (!m_sectionPages.isEmpty())
            pages.NewPage();
        // Noted before drawing, since a long section moves the page number on.
        m_sectionPages.append(pages.page);
        draw();
    };
    section([&] { Cover(pages, data); });
    section([&] { WordWall(pages, data); });
    section([&] { Chart(pages, data); });
    section([&] {
        QList<QStringList> rows;
        for (const auto& w : data.problemWords)
            rows.append({w.question, QString::number(w.nRight), QString::number(w.nWrong)});
        // Column 0 holds the word, and numbers start at column 1. The widths add up to 1 and so
        // fill the table.
        Table(pages, SECTION_TITLES[3], {QStringLiteral("Word"), QStringLiteral("Right"), QStringLiteral("Wrong")},
              {0.6, 0.2, 0.2}, rows, QStringLiteral("No problem words: every word is going well."), 1, 0);
    });
    section([&] {
        const QLocale locale(QLocale::English, QLocale::UnitedStates);
        QList<QStringList> rows;
        for (const auto& r : data.results)
            rows.append({locale.toString(r.time, QStringLiteral("d MMM yyyy, h:mm ap")), QString(r.topic).replace(u'\n', u' '),
                         QString::number(r.nRight), QString::number(r.nWrong),
                         QString::number(r.accuracy) + QStringLiteral(" %")});
        Table(pages, SECTION_TITLES[4],
              {QStringLiteral("Finished"), QStringLiteral("Level"), QStringLiteral("Right"), QStringLiteral("Wrong"),
               QStringLiteral("Score")},
              {0.34, 0.26, 0.13, 0.13, 0.14}, rows, QStringLiteral("No games finished yet."), 2);
    });
    pages.Finish();
    // The page number counts from 0, so one more gives the number of pages.
    m_pages = pages.page + 1;
    return true;
}

/*
 * Draws the score of a quiz as one or two rows of elements on a filled background, with element i
 * standing for question i. The constructor measures an element, then Init turns the given size and
 * count into a scale, a row count and a list of positions, and makes the elements from them. After
 * that Update reads the question counter and the answers from the game and changes only the
 * current question's element. Until Init has made elements, Update, ShakeIt, ResetLEDs and
 * RunRandomEffect have nothing to act on.
 */
#include "game/ProgressMeter.h"
#include "game/IGameProgress.h"
#include "game/Skin.h"
#include "platform/ArtLibrary.h"
#include "ui/Layout.h"
#include "ui/Utils.h"
#include <QtMath>
#include <memory>

ProgressMeter::ProgressMeter(const IGameProgress& game, const Skin& skin, Layout& layout, QGraphicsItem* parent)
    : Node(parent), m_pView(game), m_layout(layout), m_elementClass(ElementClassFor(skin))
{
    // Measured on its largest look.
    BakedArtClip probe(m_elementClass);
    probe.GoToFrame(QStringLiteral("largest size"));
    m_LEDsize = QSizeF(probe.DisplayedWidth(), probe.DisplayedHeight());
    // Distance 2 at 45 degrees, 5 x 5 blur, 0x333333 at full alpha.
    m_filters.offset = QPointF(2 * M_SQRT1_2, 2 * M_SQRT1_2);
    m_filters.blur = 5;
    m_filters.color = QColor(0x33, 0x33, 0x33);
}

QString ProgressMeter::ElementClassFor(const Skin& skin) { return skin.getProgressMeterElementClass(); }

void ProgressMeter::Init(QSizeF size, int nElements, QPointF margin, int)
{
    m_size = size;
    m_nLevels = qMax(0, nElements);
    m_ledAreaMargin = margin;

    if (!m_background) {
        m_background = new ShapeNode;
        AddChild(m_background);
    }
    m_background->Clear();
    // The origin is the middle of the bottom edge: x runs from -width/2 to width/2 and y from
    // -height up to 0, so positions inside the meter have negative y.
    m_background->FillRect(QRectF(-size.width() / 2, -size.height(), size.width(), size.height()),
                           QColor::fromRgb(BACKGROUND_COLOR));

    m_ledScale = m_layout.GetMainScale(false);
    m_ledArea = QSizeF(size.width() - 2 * margin.x(), size.height() - 2 * margin.y());
    const QSizeF scaled = m_LEDsize * m_ledScale;

    // The row count is always worked out here.
    int rows = 1;
    // An even count stays in one row only if the area is wider than all elements plus 20% each: 10
    // elements 30 wide need more than 360. An odd count above 2 takes two rows whatever the width.
    if (m_nLevels % 2 == 0) {
        rows = m_ledArea.width() > m_nLevels * scaled.width() * 1.2 ? 1 : 2;
        // Two rows need 2.2 element heights. If the area is lower, the scale is cut to fit: an
        // area 44 high and an unscaled element 40 high give 44 / 2.2 / 40 = 0.5.
        if (rows == 2 && m_ledArea.height() < scaled.height() * 1.1 * 2 && m_LEDsize.height() > 0)
            m_ledScale = (m_ledArea.height() / 2.2) / m_LEDsize.height();
    } else {
        rows = m_nLevels > 2 ? 2 : 1;
    }
    m_nRows = rows;
    // Must come after the scale is final and before the positions are worked out, because
    // InitLEDPositionsArray reads m_LEDsize as the scaled size.
    m_LEDsize *= m_ledScale;
    InitLEDPositionsArray(rows);

    for (ProgressMeterElement* element : std::as_const(m_progressElements))
        delete element;
    m_progressElements.clear();
    for (int i = 0; i < m_nLevels && i < m_ledPositionsArray.size(); ++i) {
        auto* element = new ProgressMeterElement(new BakedArtClip(m_elementClass), m_ledPositionsArray[i], m_ledScale);
        AddChild(element);
        m_progressElements.append(element);
    }
    // Every element shares the pictures of its look: the first one has them
    // made on workers once it shows, before any answer needs them.
    if (!m_progressElements.isEmpty()) {
        QStringList full;
        for (int v = 0; v < ProgressMeterElement::m_n100PercentVariations; ++v)
            full << QStringLiteral("100-percent-%1").arg(v);
        BakedArtClip* first = m_progressElements.first()->Visual();
        first->PrepareAhead(full, true, m_filters, true, true);
        first->PrepareAhead({QStringLiteral("50-percent"), QStringLiteral("0-percent")}, false, m_filters, false, false);
    }
}

void ProgressMeter::InitLEDPositionsArray(int rows)
{
    m_ledPositionsArray.clear();
    if (m_nLevels <= 0 || rows <= 0)
        return;
    const qreal elementW = m_LEDsize.width();
    const qreal elementH = m_LEDsize.height();
    const qreal firstY = rows == 1 ? std::trunc(-m_size.height() / 2 + elementH / 2)
                                   : std::trunc(-m_size.height() + m_ledAreaMargin.y() + elementH);
    // With two rows an odd count is split unevenly: 7 elements give 3 in the upper row and 4 in
    // the lower. The column step comes from the longer row, 3 gaps here, and both rows are centred
    // on x = 0, so the upper one sits half a step in, at -1, 0 and 1 steps against -1.5 to 1.5.
    const int ceilCount = int(std::ceil(double(m_nLevels) / rows));
    const int floorCount = m_nLevels / rows;
    const qreal colStep = ceilCount > 1 ? (m_ledArea.width() - elementW) / (ceilCount - 1) : 0;
    const qreal rowStep = rows > 1 ? (m_ledArea.height() - elementH) / (rows - 1) : 0;
    for (int r = 0; r < rows; ++r) {
        const int k = r % 2 == 0 ? floorCount : ceilCount;
        for (int c = 0; c < k; ++c)
            m_ledPositionsArray.append({r, c, QPointF((c - (k - 1) / 2.0) * colStep, firstY + r * rowStep)});
    }
}

void ProgressMeter::Update(qreal offset)
{
    const int q = m_pView.QuestionCounter();
    const QList<QList<int>>& results = m_pView.ResultsByQuestion();
    // The counter is -1 before the first question, and a question without an answer yet has an
    // empty list, which would otherwise count as no mistakes and score 100.
    if (q < 0 || q >= m_progressElements.size() || q >= results.size() || results[q].isEmpty())
        return;
    // A 0 in the list is a wrong answer, so a later right one doesn't restore the full score: {0,
    // 1} gives 50. From the third mistake on the element is left as it is.
    const int wrong = int(results[q].count(0));
    ProgressMeterElement* element = m_progressElements[q];
    if (wrong == 0) {
        element->SetScore(100);
        element->setY(offset);
        element->Jump_fromTheAnswer();
        element->SetDropShadow(m_filters);
    } else if (wrong == 1) {
        element->SetScore(50);
    } else if (wrong == 2) {
        element->SetScore(0);
    }
}

void ProgressMeter::ShakeIt(int)
{
    QList<ProgressMeterElementPosition> positions = m_ledPositionsArray;
    m_ledPositionsArray = Utils::shuffleArray(positions);
    // Only the places are shuffled. The elements keep their order in m_progressElements, so Update
    // still finds the one for its question by index.
    for (int i = 0; i < m_progressElements.size() && i < m_ledPositionsArray.size(); ++i)
        m_progressElements[i]->SetMainPosition(m_ledPositionsArray[i]);
}

void ProgressMeter::ResetLEDs()
{
    for (ProgressMeterElement* element : std::as_const(m_progressElements)) {
        // -1 differs from 0, 50 and 100, the scores Update gives.
        element->SetScore(-1);
        element->SetScale(1);
    }
}

void ProgressMeter::RunRandomEffect()
{
    if (m_progressElements.isEmpty())
        return;
    ProgressMeterElement* element =
        m_progressElements[Utils::RandomFromRange(0, int(m_progressElements.size()) - 1)];
    // One element is drawn per call. If it lacks the full score or isn't ready, nothing jumps this
    // time and no other is tried.
    if (element->Score() == 100 && element->IsReady())
        element->Jump(element->y() - 2 * element->DisplayedHeight());
}

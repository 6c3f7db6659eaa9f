#pragma once
#include "game/IProgressMeter.h"
#include "game/ProgressMeterElement.h"
#include "game/ProgressMeterElementPosition.h"
#include "platform/BakedArtClip.h"
#include "platform/Node.h"
#include <QList>

class IGameProgress;
class Layout;
class ShapeNode;
struct Skin;

// The band of one element per question across the bottom of the game screen.
// Its origin is the middle of its bottom edge. The game feeds it after every
// tap (Update); the Shake button sends every element to a new place, and the
// game's random-effect timer makes a full-score element hop now and then.
class ProgressMeter : public Node, public IProgressMeter
{
    Q_OBJECT
public:
    static constexpr const char* RANDOM_SET = "RandomSet_1";
    static constexpr int N_RANDOM_LOOKS = 13;
    static constexpr unsigned BACKGROUND_COLOR = 0x85B3E0;

    ProgressMeter(const IGameProgress& game, const Skin& skin, Layout& layout, QGraphicsItem* parent = nullptr);

    // The element art a new meter uses: the skin's, or for the random set one of
    // "ProgressMeterElement_1" ... "_13", picked uniformly at every call.
    static QString ElementClassFor(const Skin& skin);

    void Init(QSizeF size, int nElements, QPointF margin, int nRows = -1) override;
    void Update(qreal offset) override;
    void UpdateQuestionCounter() override {}
    void ShakeIt(int n = -1) override;
    void ResetLEDs() override;
    void RunRandomEffect() override;

    QString ElementClass() const { return m_elementClass; }
    QSizeF ElementSize() const { return m_LEDsize; }
    qreal ElementScale() const { return m_ledScale; }
    int RowCount() const { return m_nRows; }
    const QList<ProgressMeterElementPosition>& Positions() const { return m_ledPositionsArray; }
    const QList<ProgressMeterElement*>& Elements() const { return m_progressElements; }
    const BakedArtClip::Shadow& DropShadow() const { return m_filters; }

private:
    void InitLEDPositionsArray(int rows);

    const IGameProgress& m_pView;
    Layout& m_layout;
    QSizeF m_size;
    int m_nLevels = 0;
    QPointF m_ledAreaMargin{20, 7};
    QSizeF m_ledArea;
    qreal m_ledScale = 1;
    QSizeF m_LEDsize;
    int m_nRows = 1;
    QString m_elementClass;
    QList<ProgressMeterElementPosition> m_ledPositionsArray;
    QList<ProgressMeterElement*> m_progressElements;
    BakedArtClip::Shadow m_filters;
    ShapeNode* m_background = nullptr;
};

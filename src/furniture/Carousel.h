#pragma once
#include "platform/Node.h"
#include "platform/SwipeRecognizer.h"
#include "platform/Tween.h"
#include "furniture/CarouselModel.h"
#include <QList>
#include <functional>

class ArtButton;
class CarouselPanel;

// The home screen's level carousel: two panels side by side, one in view,
// back and forward arrows, and a slide between the panels (also by a
// horizontal swipe anywhere on the carousel). Its origin is its top-left
// corner; panels are centred at half its width.
class Carousel : public Node
{
    Q_OBJECT
public:
    static constexpr double PANELS_TWEEN_TIME = 0.5;
    static constexpr double ARROWS_TWEEN_TIME = 0.5;
    static constexpr Ease PANELS_TWEEN_EASE = Ease::SineInOut;
    static constexpr Ease ARROWS_TWEEN_EASE = Ease::QuadOut;
    static inline const QString ARROW_ART = QStringLiteral("CarouselForward_button_art");
    static inline const QString BKG_ART = QStringLiteral("Carousel_bkg");

    // `onIndexChanged` hears every change of the current panel at once.
    explicit Carousel(int currentPanelIndex, std::function<void(int)> onIndexChanged = {},
                      QGraphicsItem* parent = nullptr);

    // Panel n, counted from 1.
    CarouselPanel* GetPanel(int n) const;
    void UpdateLayout(qreal width, qreal height, qreal screenWidth);
    void PositionAllPanels(int index, int side);
    void PositionPanel(CarouselPanel* panel, int offset);
    // Slides to the other panel from the given side; ignored while sliding.
    void MovePanels(int direction);
    bool GetPanelsMoving() const { return m_model.IsMoving(); }
    int CurrentPanelIndex() const { return m_model.CurrentIndex(); }
    CarouselModel& Model() { return m_model; }

    ArtButton* LeftButton() const { return m_leftButton; }
    ArtButton* RightButton() const { return m_rightButton; }
    Node* MovingPanelParent() const { return m_movingPanelParent; }
    QSizeF Size() const { return {m_width, m_height}; }

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    // Stops the running slide and arrow tweens.
    void StopTweens() { m_tweens.StopAll(); }

protected:
    bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void OnSlideStarted(int fromIndex, int toIndex, int direction);
    void OnSlideArrived();
    void LayoutArrows();
    // A release that ends a swipe: slides and answers true.
    bool EndGesture(QPointF scenePos);

    CarouselModel m_model;
    QList<CarouselPanel*> m_panelsArray;
    Node* m_movingPanelParent = nullptr;
    ArtButton* m_leftButton = nullptr;
    ArtButton* m_rightButton = nullptr;
    Node* m_bkg = nullptr;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_sideColumn = 0;
    qreal m_innerHeight = 0;
    SwipeRecognizer m_swipe;
    TweenTracker m_tweens;
};

#pragma once
#include <QGraphicsView>
#include <QColor>
#include <QImage>
#include <QSizeF>

class QGraphicsScene;

// The one window: a QGraphicsView over the app's scene, origin top-left, no
// automatic scaling. The app lays out a portrait scene of a logical size; when
// the window's shape differs (landscape on a desktop), the scene is fitted
// into it and centred.
class GameWindow : public QGraphicsView
{
    Q_OBJECT
public:
    static constexpr QSize DEFAULT_SIZE{480, 800};
    static inline const QColor LETTERBOX_COLOR{0x2B, 0x4C, 0x9E};

    explicit GameWindow(QWidget* parent = nullptr);
    // The default size, shrunk with its shape kept so that the window with
    // its frame fits a screen of `available` size (the default when unknown).
    static QSize FittingDefaultSize(QSize available);
    QGraphicsScene* Scene() const { return m_scene; }

    // The size the app laid its scene out for.
    void SetLogicalSize(QSizeF size);
    QSizeF LogicalSize() const { return m_logicalSize; }
    bool HasPainted() const { return m_painted; }
    // Whether the fitted scene leaves bars beside it (a landscape window).
    bool HasSideBars() const;
    // Pixels per scene unit of the fitted scene.
    qreal FitScale() const { return transform().m11(); }
    // A picture of the screen's scenery over the laid-out scene, at FitScale:
    // the bars show it mirrored at the screen's edges (and again, mirrored
    // back, where a bar is wider than the screen), so sky and hills carry on.
    // A null picture leaves the bars in the letterbox colour.
    void SetSideScenery(const QImage& picture);
    // A colour laid over the bars as well (the dialog shade); none when invalid.
    void SetSideShade(const QColor& shade);
    // Whether the scene's items paint every pixel of the laid-out scene (a
    // screen with an opaque full-screen background): the window then clears
    // nothing behind them, and what lies outside is the bars' (drawForeground).
    void SetSceneOpaque(bool opaque);
    bool IsSceneOpaque() const { return m_sceneOpaque; }
    // Full screen on and off, as F11 does.
    void ToggleFullScreen();

signals:
    void Resized(QSize size);
    void Deactivated();
    void FirstPaint();
    // Escape was pressed (not a repeat from a held key); the app decides what it does.
    void EscapePressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The desktop keys: Escape (told on), F11 (full screen); the rest go to the scene.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The letterbox colour behind the scene, unless the scene is opaque.
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    // Covers what lies outside the laid-out scene (art reaching past the
    // screen's edges, the carousel's other panel) with the letterbox colour.
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void Refit();
    void PaintSideScenery(QPainter* painter, const QRectF& rect) const;

    QGraphicsScene* m_scene;
    QSizeF m_logicalSize;
    bool m_painted = false;
    QImage m_sideScenery;
    QColor m_sideShade;
    bool m_sceneOpaque = false;
};

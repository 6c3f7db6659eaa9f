/*
 * Fits a scene of one logical size into a window of any shape and paints what surrounds it.
 * SetLogicalSize and each resize lead to Refit, which scales the scene evenly and centres it
 * through the view's transform. The foreground pass then covers everything outside the logical
 * rectangle with colour, mirrored scenery and shade. The setters for these only store a value and
 * ask for a repaint. Until a non-empty logical size is set, nothing is fitted and no bars are
 * drawn.
 */
#include "platform/GameWindow.h"
#include <QGuiApplication>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

GameWindow::GameWindow(QWidget* parent) : QGraphicsView(parent), m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setBackgroundBrush(LETTERBOX_COLOR);  // shows only around a letterboxed scene
    // Every paint covers its whole exposed area (the background brush, the
    // scene, the bars), so the viewport is not cleared first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);  // mostly moving items
    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(FittingDefaultSize(screen ? screen->availableGeometry().size() : QSize()));
    setWindowTitle(QStringLiteral("Pellorin"));

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            emit Deactivated();
    });
}

QSize GameWindow::FittingDefaultSize(QSize available)
{
    if (available.isEmpty())
        return DEFAULT_SIZE;
    // A tenth kept free for the window's frame and title bar.
    const qreal k = std::min({1.0, 0.9 * available.width() / DEFAULT_SIZE.width(),
                              0.9 * available.height() / DEFAULT_SIZE.height()});
    // On a 1366x768 screen the height decides: k = min(1, 2.56, 0.864), so 480x800 becomes
    // 414.72x691.2, rounded to 415x691. The 1.0 keeps a large screen from enlarging the default.
    return (QSizeF(DEFAULT_SIZE) * k).toSize();
}

void GameWindow::SetLogicalSize(QSizeF size)
{
    m_logicalSize = size;
    // A fixed rectangle keeps the centring on the laid-out area; left unset, it would grow with
    // items that reach past the edges.
    m_scene->setSceneRect(QRectF(QPointF(0, 0), size));
    Refit();
}

void GameWindow::Refit()
{
    const QSizeF window = viewport()->size();
    if (m_logicalSize.isEmpty() || window.isEmpty())
        return;
    if (qFuzzyCompare(window.width(), m_logicalSize.width()) &&
        qFuzzyCompare(window.height(), m_logicalSize.height())) {
        resetTransform();
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return;
    }
    // A 480x800 scene in a 1600x900 window gives min(3.33, 1.125) = 1.125: it covers 540x900 and
    // leaves 530 pixels on each side. The transform is replaced, not multiplied, so repeated
    // refits don't add up.
    const qreal k = std::min(window.width() / m_logicalSize.width(), window.height() / m_logicalSize.height());
    setTransform(QTransform::fromScale(k, k));
    setAlignment(Qt::AlignCenter);
}

void GameWindow::drawForeground(QPainter* painter, const QRectF& rect)
{
    if (m_logicalSize.isEmpty())
        return;
    const QRectF scene(QPointF(0, 0), m_logicalSize);
    if (scene.contains(rect))
        return;
    QPainterPath outside;
    outside.addRect(rect);
    QPainterPath inside;
    inside.addRect(scene);
    const QPainterPath bars = outside.subtracted(inside);
    painter->fillPath(bars, LETTERBOX_COLOR);
    painter->save();
    // The tiles and the shade below fill whole rectangles; this clip is what keeps them off the
    // scene itself.
    painter->setClipPath(bars, Qt::IntersectClip);
    PaintSideScenery(painter, rect);
    if (m_sideShade.isValid())
        painter->fillRect(rect, m_sideShade);
    painter->restore();
}

void GameWindow::PaintSideScenery(QPainter* painter, const QRectF& rect) const
{
    if (m_sideScenery.isNull())
        return;
    const qreal w = m_logicalSize.width();
    const qreal h = m_logicalSize.height();
    const QRectF source(QPointF(0, 0), QSizeF(m_sideScenery.size()));
    // Tile n covers [n w, (n + 1) w]; odd tiles are mirrored, so each edge
    // meets its own reflection.
    const int first = int(std::floor(rect.left() / w));
    // With w = 480 and an exposed range from -471 to 951, first is -1 and last is 1. Floor, unlike
    // a plain cast, rounds -0.98 down to -1.
    const int last = int(std::floor(rect.right() / w));
    for (int n = first; n <= last; ++n) {
        if (n == 0)
            continue;
        painter->save();
        if (n % 2 != 0) {
            // Tile 1 at w = 480 moves the origin to 960 and runs leftwards, so the picture's right
            // edge lands on 480, the scene's right edge.
            painter->translate((n + 1) * w, 0);
            painter->scale(-1, 1);
        } else {
            painter->translate(n * w, 0);
        }
        painter->drawImage(QRectF(0, 0, w, h), m_sideScenery, source);
        painter->restore();
    }
}

bool GameWindow::HasSideBars() const
{
    if (m_logicalSize.isEmpty())
        return false;
    const QSizeF window = viewport()->size();
    // Relies on the scale of the last Refit. The extra pixel keeps rounding from counting as a
    // bar; bars above and below don't count.
    return window.width() > m_logicalSize.width() * FitScale() + 1;
}

void GameWindow::SetSideScenery(const QImage& picture)
{
    if (picture.isNull() && m_sideScenery.isNull())
        return;  // no bars' scenery before or after: nothing to repaint
    m_sideScenery = picture;
    viewport()->update();
}

void GameWindow::SetSceneOpaque(bool opaque)
{
    if (opaque == m_sceneOpaque)
        return;
    // Once this is on, a gap in the items would show stale pixels, because drawBackground no
    // longer fills behind them.
    m_sceneOpaque = opaque;
    viewport()->update();
}

void GameWindow::drawBackground(QPainter* painter, const QRectF& rect)
{
    // Outside the laid-out scene drawForeground paints the bars over it anyway.
    if (m_sceneOpaque && !m_logicalSize.isEmpty())
        return;
    QGraphicsView::drawBackground(painter, rect);
}

void GameWindow::SetSideShade(const QColor& shade)
{
    if (shade == m_sideShade)
        return;
    m_sideShade = shade;
    viewport()->update();
}

void GameWindow::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // Told before the refit, so a directly connected slot can set a new logical size first; Refit
    // then also serves listeners that keep the old one.
    emit Resized(event->size());
    Refit();
}

void GameWindow::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    if (!m_painted) {
        // Set before the signal, so a paint caused by a slot doesn't announce itself as the first
        // again.
        m_painted = true;
        emit FirstPaint();
    }
}

// Flips only the full-screen bit; a maximized window keeps that state to return to.
void GameWindow::ToggleFullScreen() { setWindowState(windowState() ^ Qt::WindowFullScreen); }

void GameWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (!event->isAutoRepeat())
            emit EscapePressed();
        event->accept();
        return;
    case Qt::Key_F11:
        // A held F11 would otherwise flip the window back and forth; repeats are still accepted,
        // so they go no further.
        if (!event->isAutoRepeat())
            ToggleFullScreen();
        event->accept();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
    }
}

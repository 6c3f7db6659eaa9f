#include "platform/GameWindow.h"
#include <QGuiApplication>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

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
    return (QSizeF(DEFAULT_SIZE) * k).toSize();
}

void GameWindow::SetLogicalSize(QSizeF size)
{
    m_logicalSize = size;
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
    painter->fillPath(outside.subtracted(inside), LETTERBOX_COLOR);
}

void GameWindow::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    emit Resized(event->size());
    Refit();
}

void GameWindow::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    if (!m_painted) {
        m_painted = true;
        emit FirstPaint();
    }
}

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
        if (!event->isAutoRepeat())
            ToggleFullScreen();
        event->accept();
        return;
    default:
        QGraphicsView::keyPressEvent(event);
    }
}

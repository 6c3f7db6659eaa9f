/*
 * Draws a full-screen colour fill and lays up to two pieces of scenery over it, one at the top
 * edge and one at the bottom. The origin is the middle of the screen's top edge, so x runs from
 * minus half the width to plus half. The subclasses only supply the colour and the art names.
 */
#include "game/QuizBackgrounds.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "ui/Layout.h"

QuizBackground::QuizBackground(quint32 mainColor, const QString& topArt, const QString& bottomArt,
                               QGraphicsItem* parent)
    : Node(parent), m_mainColor(mainColor), m_topArt(topArt), m_bottomArt(bottomArt)
{
}

void QuizBackground::Init(const Layout& layout)
{
    // Lets Init run again for another screen size without piling up old art.
    RemoveAllChildren();
    const QSizeF screen = layout.size();
    m_fill = new ShapeNode;
    m_fill->FillRect(QRectF(-screen.width() / 2, 0, screen.width(), screen.height()),
                     QColor::fromRgb(QRgb(0xFF000000u | m_mainColor)));
    AddChild(m_fill);

    // Scenery scaled to the screen's width, kept inside the screen.
    auto place = [&](const QString& name, bool atTop) {
        auto* art = qobject_cast<ArtClip*>(ArtLibrary::Create(name));
        if (!art || art->ContentRect().isEmpty()) {
            delete art;
            return;
        }
        const QRectF bounds = art->ContentRect();
        const double scale = screen.width() / bounds.width();
        const double height = bounds.height() * scale;
        // On a screen of 1000 by 600, art of 500 by 100 is doubled to a height of 200 and kept;
        // art of 500 by 200 would reach 400, over the limit of 300, and is left out.
        if (height > screen.height() / 2) {
            delete art;
            return;
        }
        art->SetScale(scale);
        // Cancels the art's own offset: with bounds starting at -10 and a scale of 2, y becomes 20
        // and the top edge meets 0.
        art->setPos(-bounds.center().x() * scale,
                    atTop ? -bounds.top() * scale : screen.height() - bounds.bottom() * scale);
        AddChild(art);
    };
    if (!m_topArt.isEmpty())
        place(m_topArt, true);
    if (!m_bottomArt.isEmpty())
        place(m_bottomArt, false);
}

QRectF QuizBackground::UnscaledBounds() const
{
    // Empty until Init has made the fill.
    return m_fill ? m_fill->ContentRect() : QRectF();
}

QuizBkg2::QuizBkg2(QGraphicsItem* parent)
    : QuizBackground(COLOR_MAIN, QStringLiteral("QuizBkg2_top"), QStringLiteral("QuizBkg2_bottom"), parent)
{
}

QuizBkg3::QuizBkg3(QGraphicsItem* parent)
    : QuizBackground(COLOR_MAIN, QStringLiteral("QuizBkg3_top"), QStringLiteral("QuizBkg3_bottom"), parent)
{
}

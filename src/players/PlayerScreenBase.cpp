/*
 * Holds what the player screens have in common and keeps it in step with the stored profiles. A
 * profile change runs Rebuild, which replaces the face pages and then runs UpdateLayout; that
 * sizes everything from the screen and hands the bottom band to the subclass. A tap travels from
 * the pages to the subclass through OnChosen.
 */
#include "players/PlayerScreenBase.h"
#include "data/DataEvents.h"
#include "players/FacePages.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "ui/Layout.h"

namespace {
const QString BKG_ART = QStringLiteral("OpeningScreen_bkg_Pellorin");
constexpr quint32 HEADER_COLOR = 0x4A85FF;
}

PlayerScreenBase::PlayerScreenBase(PlayersServices services, const QString& title, QGraphicsItem* parent)
    : IMobileView(services.ui, parent), m_services(std::move(services))
{
    m_bkg = ArtLibrary::Create(BKG_ART);
    if (m_bkg) {
        AddChild(m_bkg);
        m_bkg->setZValue(-3);
    }
    m_title = new TextNode(this);
    TextFormat format;
    format.font = QStringLiteral("Arial Rounded MT Bold");
    format.bold = true;
    format.color = 0xFFFFFF;
    format.align = TextFormat::Align::Center;
    m_title->SetDefaultTextFormat(format);
    m_title->SetText(title);
    if (DataEvents* events = m_services.data.Events())
        connect(events, &DataEvents::ProfilesChanged, this, &PlayerScreenBase::Rebuild);
    // Virtual calls made here stop at this class, so the first layout has no band; a subclass with
    // buttons must lay out again in its own constructor.
    Rebuild();
}

void PlayerScreenBase::Rebuild()
{
    // Read before the old pages go, then held to the last page left: page 2 becomes 1 when only
    // two pages remain.
    const int page = m_pages ? m_pages->Model().CurrentIndex() : 0;
    delete m_pages;
    m_pages = new FacePages(m_services.data.Profiles().List(), this);
    connect(m_pages, &FacePages::Chosen, this, [this](int id) { OnChosen(id); });
    UpdateLayout();
    m_pages->ShowPage(std::min(page, m_pages->PageCount() - 1));
}

void PlayerScreenBase::UpdateLayout()
{
    if (!m_ui.layout || !m_pages)
        return;
    const QSizeF screen = m_ui.layout->size();
    const qreal W = screen.width();
    const qreal H = screen.height();
    const qreal headerBand = H * 0.13;
    const qreal band = H * BandShare();
    if (m_bkg) {
        m_bkg->SetScale(1);
        // The larger ratio covers the screen: art of 400 by 800 on 600 by 900 takes 1.5, not
        // 1.125.
        m_bkg->SetScale(std::max(W / m_bkg->DisplayedWidth(), H / m_bkg->DisplayedHeight()));
        m_bkg->setPos(W / 2, H / 2);
    }
    delete m_header;
    m_header = new ShapeNode(this);
    m_header->setZValue(-2);
    const qreal r = std::min(headerBand * 0.35, W * 0.08);
    m_header->FillRect(QRectF(-r, -r, W + 2 * r, headerBand + r + H * 0.006), QColor(0x12306E), 0.12, r);
    m_header->FillRect(QRectF(-r, -r, W + 2 * r, headerBand + r), QColor(HEADER_COLOR), 0.92, r);
    TextFormat format = m_title->GetDefaultTextFormat();
    format.size = std::max<qreal>(20, W * 0.085);
    m_title->SetDefaultTextFormat(format);
    m_title->SetTextFormat(format);
    m_title->SetFieldSize(W * 0.9, headerBand * 0.8);
    m_title->setPos(W * 0.05, (headerBand - m_title->TextHeight()) / 2);
    // With H 1000 and a band of 150, the faces run from 160 to 840 and the band starts at 850.
    m_pages->UpdateLayout(W, H - headerBand - band - H * 0.04, W);
    m_pages->setPos(0, headerBand + H * 0.03);
    LayoutBand(QPointF(0, H - band), QSizeF(W, band));
}

void PlayerScreenBase::CleanUp()
{
    if (m_pages)
        m_pages->StopTweens();
}

#include "home/WelcomeScreen.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "furniture/SimpleButtonExtended.h"
#include "home/StartupNotice.h"
#include "ui/Layout.h"
#include "ui/Navigator.h"

QStringList WelcomeScreen::FontRoles() { return {QStringLiteral("Arial Rounded MT Bold")}; }

WelcomeScreen::WelcomeScreen(HomeServices services, QGraphicsItem* parent)
    : IMobileView(services.ui, parent), m_services(std::move(services)), m_set(&m_ui.GetSettings())
{
    // The message and the button carry their soft shadows in their art.
    m_welcomeMessage = ArtLibrary::Create(MESSAGE_ART);
    if (m_welcomeMessage)
        AddChild(m_welcomeMessage);
    // The message's sentences are worded fields of the art.
    if (auto* clip = qobject_cast<ArtClip*>(m_welcomeMessage))
        for (const QString& field : clip->FieldNames())
            clip->TextField(field);
    // Made inside the window (the first screen is), the large message starts
    // drawing on a worker now, while the button and its text are made.
    if (scene() && m_ui.layout) {
        LayoutMessage(m_ui.layout->size());
        PrerenderArt();
    }
    m_continueButton = new SimpleButtonExtended(QStringLiteral("BasicButtonOneLine") + m_buttonArtSuffix,
                                                QStringLiteral("CONTINUE"), QStringLiteral("ok"));
    AddChild(m_continueButton);
    connect(m_continueButton, &ArtButton::Clicked, this, [this] { m_ui.navigator->OnAnyScreen_BackToOpeningScreen(this); });
    m_notice = new StartupNotice(m_services.status, this);
    m_bInitialized = true;
    UpdateLayout();
}

void WelcomeScreen::UpdateLayout()
{
    if (!m_bInitialized || !m_ui.layout)
        return;
    const QSizeF screen = m_ui.layout->size();
    const qreal W = screen.width();
    const qreal H = screen.height();

    delete m_bkg;
    m_bkg = new ShapeNode(this);
    m_bkg->FillRect(QRectF(0, 0, W, H), QColor::fromRgb(QRgb(0xFF000000u | m_bkgColor)));
    m_bkg->setZValue(-1);

    LayoutMessage(screen);
    m_continueButton->SetScale(1);
    const qreal messageWidth = m_welcomeMessage ? m_welcomeMessage->DisplayedWidth() : W * 0.9;
    Layout::AdjustToScaleRelativeToX(m_continueButton, 0.9, messageWidth);
    m_continueButton->setPos(W / 2, H * 0.85);
    // A problem with the app's files shows between the message and the button.
    m_notice->UpdateLayout(W, H * 0.655, H * 0.11);
    PrerenderArt();
    emit SceneryChanged();
}

void WelcomeScreen::LayoutMessage(QSizeF screen)
{
    if (!m_welcomeMessage)
        return;
    // Largest size that fits 90 % of the width by 90 % of the band; the
    // art's origin is the middle of its top edge.
    const qreal messageBand = screen.height() * 0.70;
    m_welcomeMessage->SetScale(1);
    Layout::AdjustScaleToFit(QSizeF(screen.width() * 0.9, messageBand * 0.9), m_welcomeMessage, 1);
    m_welcomeMessage->setPos(screen.width() / 2, (messageBand - m_welcomeMessage->DisplayedHeight()) / 2);
}

QVariant WelcomeScreen::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSceneHasChanged)
        PrerenderArt();
    return IMobileView::itemChange(change, value);
}

void WelcomeScreen::PrerenderArt()
{
    // The large message draws on a worker while the rest of the first frame is made.
    if (auto* clip = qobject_cast<ArtClip*>(m_welcomeMessage))
        clip->PrerenderAsync();
}

/*
 * Puts up a background, a title picture and one status line, and keeps that line in step with the
 * app's data. The constructor makes the nodes and connects the data file signals to ShowStatus,
 * then lays everything out and fills the line once, so news from before the screen existed shows
 * too. StatusText asks the app afresh at each call and stores nothing. Either picture may be null,
 * and the screen then works without it.
 */
#include "screens/StartScreen.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/Fonts.h"
#include "platform/TextNode.h"
#include "shell/QuizApp.h"

StartScreen::StartScreen(QGraphicsItem* parent) : IMobileView(parent)
{
    m_bkg = ArtLibrary::Create(QStringLiteral("OpeningScreen_bkg_Pellorin"));
    m_title = ArtLibrary::Create(QStringLiteral("OpeningPageTitle_Pellorin"));
    for (Node* art : {m_bkg, m_title})
        if (art)
            AddChild(art);

    m_status = new TextNode(this);
    TextFormat format;
    format.font = STATUS_FONT;
    format.bold = true;
    format.color = 0x2B4C9E;
    format.align = TextFormat::Align::Center;
    m_status->SetDefaultTextFormat(format);
    m_status->SetMultiline(true);
    m_status->SetWordWrap(true);

    if (QuizApp* app = QuizApp::GetApp()) {
        connect(app, &QuizApp::DataFileArrived, this, &StartScreen::ShowStatus);
        connect(app, &QuizApp::DataFileFailed, this, &StartScreen::ShowStatus);
    }
    UpdateLayout();
    ShowStatus();
}

QString StartScreen::StatusText()
{
    // Problems come before progress: a damaged file or a failed database would otherwise stay
    // hidden behind the "Getting the words ready" text.
    QuizApp* app = QuizApp::GetApp();
    if (app && app->DataFileDamaged())
        return DAMAGED_FILES_TEXT;
    if (app && app->DatabaseFailed())
        return DATABASE_FAILED_TEXT;
    // Rows of the type "decoy" are left out of the number told to the user.
    const int words = app ? app->GetNumberOfRows(QStringLiteral("Questions"), QStringLiteral("type <> :decoy"),
                                                 {{QStringLiteral(":decoy"), QStringLiteral("decoy")}})
                          : 0;
    return app && app->XMLdata() ? QStringLiteral("%1 words ready").arg(words)
                                 : QStringLiteral("Getting the words ready\u2026");
}

void StartScreen::ShowStatus()
{
    m_status->SetText(StatusText());
}

void StartScreen::UpdateLayout()
{
    // The constructor calls this too, possibly before there is a layout; the nodes then keep the
    // size and place they have.
    QuizApp* app = QuizApp::GetApp();
    if (!app || !app->LayoutOrNull())
        return;
    const Layout& layout = app->GetLayout();
    const QSizeF screen = layout.size();
    if (m_bkg) {
        // Cover the whole screen, centred.
        m_bkg->SetScale(1);
        // The larger ratio wins, so no edge stays bare: a 400 x 200 picture on an 800 x 600 screen
        // gets max(2, 3) = 3 and overhangs at the sides.
        const qreal k = std::max(screen.width() / m_bkg->DisplayedWidth(), screen.height() / m_bkg->DisplayedHeight());
        m_bkg->SetScale(k);
        m_bkg->setPos(layout.center());
    }
    if (m_title) {
        m_title->SetScale(1);
        Layout::AdjustToScaleRelativeToX(m_title, 0.8, screen.width());
        m_title->setPos(layout.center().x(), screen.height() * 0.3);
    }
    // Room for two lines, so a problem can be told in full.
    m_status->SetFieldSize(screen.width() * 0.9, screen.height() / 6);
    TextFormat format = m_status->GetDefaultTextFormat();
    // A screen 480 high gives a field of 80 and a text size of 20, which leaves room for two
    // lines.
    format.size = screen.height() / 24;
    m_status->SetDefaultTextFormat(format);
    // The default format serves text set later; the text already in the field is formatted
    // separately.
    m_status->SetTextFormat(format);
    m_status->setPos(screen.width() * 0.05, screen.height() * 0.76);
    PrerenderArt();
}

QVariant StartScreen::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Qt sends this after the item has changed scenes, so the art is also asked for when the
    // screen enters one, not just at each layout.
    if (change == ItemSceneHasChanged)
        PrerenderArt();
    return IMobileView::itemChange(change, value);
}

void StartScreen::PrerenderArt()
{
    // The large art draws on workers while the rest of the first frame is made.
    for (Node* art : {m_bkg, m_title})
        if (auto* clip = qobject_cast<ArtClip*>(art))
            clip->PrerenderAsync();
}

/*
 * Turns the app's status into a banner with one message, or hides the banner when there is no
 * problem. The constructor builds the card and the text, subscribes to both data file signals and
 * then calls Refresh, so the banner is right from the start and again when the file arrives or
 * fails. Drawing and placing happen apart from this, in UpdateLayout, which the owner calls with
 * the banner's area.
 */
#include "home/StartupNotice.h"
#include "platform/TextNode.h"
#include "ui/AppStatus.h"

// When both problems hold, the damaged files win and the database message is not shown.
QString StartupNotice::ProblemText(const AppStatus& app)
{
    if (app.DataFileDamaged())
        return DAMAGED_FILES_TEXT;
    if (app.DatabaseFailed())
        return DATABASE_FAILED_TEXT;
    return QString();
}

StartupNotice::StartupNotice(const AppStatus* status, QGraphicsItem* parent) : Node(parent), m_status(status)
{
    m_bkg = new ShapeNode(this);
    m_text = new TextNode(this);
    m_text->SetSelectable(false);
    m_text->SetMultiline(true);
    m_text->SetWordWrap(true);
    TextFormat format;
    format.font = QStringLiteral("Arial Rounded MT Bold");
    format.bold = true;
    format.color = 0xB3212B;
    format.align = TextFormat::Align::Center;
    m_text->SetDefaultTextFormat(format);
    // The data file is read after the first screen is made: it may turn out damaged later.
    if (status) {
        connect(status, &AppStatus::DataFileFailed, this, &StartupNotice::Refresh);
        connect(status, &AppStatus::DataFileArrived, this, &StartupNotice::Refresh);
    }
    Refresh();
}

QString StartupNotice::Text() const { return isVisible() ? m_text->GetText() : QString(); }

void StartupNotice::Refresh()
{
    // Without a status there is nothing to report, so the banner stays hidden.
    const QString problem = m_status ? ProblemText(*m_status) : QString();
    setVisible(!problem.isEmpty());
    if (m_text->GetText() != problem)
        m_text->SetText(problem);
}

void StartupNotice::UpdateLayout(qreal width, qreal top, qreal height)
{
    m_width = width;
    m_height = height;
    const qreal margin = width * 0.05;
    // For a width of 400 the margin is 20, the card 360 wide and the text field 320.
    const QRectF card(margin, top, width - 2 * margin, height);
    m_bkg->Clear();
    m_bkg->FillRect(card.translated(0, height * 0.04), QColor(0x12306E), 0.18, height * 0.25);
    m_bkg->FillRect(card, QColor(0xFF6B6B), 1, height * 0.25);
    m_bkg->FillRect(card.adjusted(3, 3, -3, -3), QColor(0xFFF4F4), 1, height * 0.22);
    TextFormat format = m_text->GetDefaultTextFormat();
    // A height of 84 gives size 20; below 42 the size stays at 10.
    format.size = std::max<qreal>(10, height / 4.2);
    m_text->SetDefaultTextFormat(format);
    m_text->SetTextFormat(format);
    m_text->SetFieldSize(card.width() - 2 * margin, height);
    // Capped at the height, so that text taller than the card starts at its top edge, not above
    // it.
    const qreal used = std::min(height, m_text->TextHeight() + 2 * TextNode::GUTTER);
    m_text->setPos(card.left() + margin, top + (height - used) / 2);
}

/*
 * Builds the progress card and redraws its bar and figure as the percentage changes.
 */
#include "sharing/TransferProgressDialog.h"
#include "platform/TextNode.h"

namespace {
constexpr qreal BAR_WIDTH = WordsCard::WIDTH - 48;
constexpr qreal BAR_HEIGHT = 22;
}

TransferProgressDialog::TransferProgressDialog(const QString& title, QGraphicsItem* parent)
    : WordsCard(title, QStringLiteral("Please wait a moment."), parent), m_bar(new ShapeNode(this)),
      m_figure(new TextNode(this))
{
    TextFormat format;
    format.font = QStringLiteral("Arial Rounded MT Bold");
    format.size = 14;
    format.bold = true;
    format.color = 0x2A3F66;
    format.align = TextFormat::Align::Center;
    m_figure->SetDefaultTextFormat(format);
    m_figure->SetFieldSize(BAR_WIDTH, 22);
    // The band must be reserved before Finish lays the card out, and BandTop is right only
    // afterwards. Of its 56 units the bar takes 6 to 28 and the figure 32 to 54.
    ReserveBand(BAR_HEIGHT + 34);
    Finish({}, QString());
    m_bar->setPos(-BAR_WIDTH / 2, BandTop() + 6);
    m_figure->setPos(-BAR_WIDTH / 2, BandTop() + BAR_HEIGHT + 10);
    // m_percent starts at -1, so this 0 is drawn and not skipped as unchanged.
    SetPercent(0);
}

void TransferProgressDialog::SetPercent(int percent)
{
    percent = qBound(0, percent, 100);
    if (percent == m_percent)
        return;
    m_percent = percent;
    m_bar->Clear();
    m_bar->FillRect(QRectF(0, 0, BAR_WIDTH, BAR_HEIGHT), QColor::fromRgb(0x9CBCFF), 1.0, BAR_HEIGHT / 2);
    // At 5 % the fill would be 10.4 wide, too narrow for its rounded ends, so it stays 22 wide
    // until 11 %.
    if (percent > 0)
        m_bar->FillRect(QRectF(0, 0, qMax(BAR_HEIGHT, BAR_WIDTH * percent / 100.0), BAR_HEIGHT),
                        QColor::fromRgb(0x4A85FF), 1.0, BAR_HEIGHT / 2);
    m_figure->SetText(QString::number(percent) + QStringLiteral(" %"));
}

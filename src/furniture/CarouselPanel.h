#pragma once
#include "platform/Node.h"
#include <QList>
#include <memory>

class ArtButton;

// One page of the level carousel: a background sized to the panel and a grid
// of level buttons, two rows, filled row by row, centred on the panel's origin.
class CarouselPanel : public Node
{
    Q_OBJECT
public:
    static constexpr int N_BUTTON_ROWS = 2;

    CarouselPanel(const QString& name, const QString& bkgClass, QGraphicsItem* parent = nullptr);

    QString m_name;
    // The buttons to show (the panel takes them); placed at the next layout pass.
    void SetButtonsArray(const QList<ArtButton*>& buttons, Node* metricsArt);
    const QList<ArtButton*>& Buttons() const { return m_buttonsArray; }
    // `readableSize`: the smallest label text, in screen units, that a
    // button's label may shrink to before it is cut short.
    void UpdateLayout(qreal width, qreal height, qreal readableSize = 0);
    QSizeF Size() const { return {m_width, m_height}; }

private:
    QString m_bkgClass;
    Node* m_bkg = nullptr;
    QList<ArtButton*> m_buttonsArray;
    std::unique_ptr<Node> m_buttonArtForMetrics;
    qreal m_width = 0;
    qreal m_height = 0;
};

#pragma once
#include "sharing/WordsCard.h"

class ShapeNode;

// The card shown while words are exported or imported: what is happening,
// a bar that fills with the work done, and the percentage.
class TransferProgressDialog : public WordsCard
{
    Q_OBJECT
public:
    explicit TransferProgressDialog(const QString& title, QGraphicsItem* parent = nullptr);
    void SetPercent(int percent);
    int Percent() const { return m_percent; }

private:
    ShapeNode* m_bar;
    TextNode* m_figure;
    int m_percent = -1;
};

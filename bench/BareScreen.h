#pragma once
#include "platform/Node.h"
#include "platform/TextNode.h"
#include "ui/IMobileView.h"
#include "ui/Layout.h"
#include <QColor>

// The floor of a records-family screen's opening: the screens' background and
// title, nothing else.
class BareScreen : public IMobileView
{
public:
    BareScreen(UiServices ui, const Layout& layout, const QString& title) : IMobileView(std::move(ui))
    {
        auto* bkg = new ShapeNode;
        bkg->FillRect(QRectF(QPointF(), layout.size()), QColor(0x4A, 0x85, 0xFF));
        AddChild(bkg);
        TextNode* text = layout.GetGridPageTextField();
        text->SetText(title);
        AddChild(text);
    }
    void UpdateLayout() override {}
};

#include "ui/DialogHost.h"
#include "platform/Node.h"
#include "ui/IMobileView.h"
#include "ui/Layout.h"
#include <QGraphicsSceneMouseEvent>
#include <algorithm>
#include <functional>

namespace {
// The shade under the dialogs takes the presses meant for the screen beneath
// it, so that a box stays modal until one of its buttons answers.
class ModalShade : public ShapeNode
{
public:
    ModalShade(QGraphicsItem* parent, std::function<void(bool)> shown) : ShapeNode(parent), m_shown(std::move(shown))
    {
        setAcceptedMouseButtons(Qt::AllButtons);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override { event->accept(); }
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        if (change == ItemVisibleHasChanged && m_shown)
            m_shown(value.toBool());
        return ShapeNode::itemChange(change, value);
    }

private:
    std::function<void(bool)> m_shown;
};
}  // namespace

DialogHost::DialogHost(Node* root, const Layout& layout) : QObject(root), m_root(root), m_layout(layout)
{
    m_activeView = new Node(root);
    m_shade = new ModalShade(root, [this](bool shown) { emit ShadeShown(shown); });
    m_shade->setVisible(false);
    m_dialogs = new Node(root);
}

DialogHost* DialogHost::Of(const QGraphicsItem* item)
{
    if (!item)
        return nullptr;
    // A screen knows its host from its services, shown or not yet.
    if (const auto* screen = qobject_cast<const IMobileView*>(item->toGraphicsObject()); screen && screen->Ui().dialogs)
        return screen->Ui().dialogs;
    const QGraphicsItem* top = item->topLevelItem();
    const QGraphicsObject* object = top ? top->toGraphicsObject() : nullptr;
    return object ? object->findChild<DialogHost*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void DialogHost::Enter(Node* dialog, const Entrance& entrance, bool showShade, qreal targetY)
{
    dialog->setY(-(m_layout.size().height() * entrance.startAbove));
    m_dialogs->AddChild(dialog);
    Tween::To(dialog, "y", targetY, entrance.seconds, entrance.ease);
    m_shade->setVisible(showShade);
}

void DialogHost::ShowDialog(Node* dialog, bool showShade)
{
    // It drops onto the place where it stands now.
    m_layout.AdjustDialogBoxScale(dialog, DROP.screenShare);
    Enter(dialog, DROP, showShade, dialog->y());
}

void DialogHost::ShowDialog_2(Node* dialog, int)
{
    m_layout.AdjustDialogBoxScale(dialog, GLIDE.screenShare);
    Enter(dialog, GLIDE, true, dialog->DisplayedHeight() / 2 + m_layout.size().height() / 8);
}

void DialogHost::ShowCentred(Node* dialog)
{
    dialog->setPos(m_layout.center());
    ShowDialog(dialog);
}

void DialogHost::RemoveDialog(Node* dialog)
{
    if (!dialog || dialog->parentItem() != m_dialogs)
        return;
    m_dialogs->RemoveChild(dialog);
    dialog->deleteLater();
    HideShadeUnlessDialogShown();
}

void DialogHost::ShowPopUp(Node* dialog)
{
    m_root->AddChild(dialog);
    ShowDialogShade(true);
}

void DialogHost::ClosePopUpDialog(Node* dialog)
{
    if (!dialog || dialog->parentItem() != m_root)
        return;
    m_root->RemoveChild(dialog);
    dialog->deleteLater();
    HideShadeUnlessDialogShown();
}

bool DialogHost::AnyDialogShown() const
{
    for (const QGraphicsItem* dialog : m_dialogs->childItems())
        if (dialog->isVisible())
            return true;
    // A pop-up attached straight to the root, above the three layers.
    for (const QGraphicsItem* child : m_root->childItems())
        if (child != m_activeView && child != m_shade && child != m_dialogs && child->isVisible())
            return true;
    return false;
}

QGraphicsItem* DialogHost::TopDialog() const
{
    const QList<QGraphicsItem*> onRoot = m_root->childItems();
    for (auto it = onRoot.crbegin(); it != onRoot.crend(); ++it)
        if (*it != m_activeView && *it != m_shade && *it != m_dialogs && (*it)->isVisible())
            return *it;
    const QList<QGraphicsItem*> dialogs = m_dialogs->childItems();
    for (auto it = dialogs.crbegin(); it != dialogs.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

void DialogHost::HideShadeUnlessDialogShown()
{
    // A listener of the dialog that just went may have opened another one:
    // the shade stays under it, and keeps the screen beneath from presses.
    if (!AnyDialogShown())
        ShowDialogShade(false);
}

void DialogHost::ShowDialogShade(bool visible) { m_shade->setVisible(visible); }

void DialogHost::RedrawShade()
{
    const QSizeF size = m_layout.size();
    m_shade->Clear();
    m_shade->FillRect(QRectF(QPointF(0, 0), size), QColor(SHADE_COLOR.rgb()), SHADE_COLOR.alphaF());
    if (!m_shadeSize.isEmpty() && size != m_shadeSize)
        FollowScreenSize(m_shadeSize, size);
    m_shadeSize = size;
}

void DialogHost::FollowScreenSize(QSizeF from, QSizeF to)
{
    const qreal kx = to.width() / from.width();
    const qreal ky = to.height() / from.height();
    // The smaller ratio, so a box that fitted the old screen fits the new one.
    const qreal k = std::min(kx, ky);
    QList<QGraphicsItem*> boxes = m_dialogs->childItems();
    for (QGraphicsItem* child : m_root->childItems())
        if (child != m_activeView && child != m_shade && child != m_dialogs)
            boxes.append(child);  // pop-ups on the root
    for (QGraphicsItem* item : boxes) {
        auto* box = dynamic_cast<Node*>(item);
        if (!box)
            continue;
        box->setPos(box->x() * kx, box->y() * ky);
        box->SetScaleXY(box->GetScaleX() * k, box->GetScaleY() * k);
    }
}

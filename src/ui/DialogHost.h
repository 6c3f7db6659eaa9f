#pragma once
#include "platform/Tween.h"
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QSizeF>

class Layout;
class Node;
class QGraphicsItem;
class ShapeNode;

// The display layers above the root: the active view, the dialog shade and
// the dialogs. It shows boxes with their one entrance (a drop from above the
// screen onto their place), keeps the shade under them while any is up, and
// takes them away again. Pop-ups that sit on the root above the dialogs (the
// rating prompt) are shown and closed here as well.
class DialogHost : public QObject
{
    Q_OBJECT
public:
    // Makes the three layers as children of `root`, in display order; the
    // host itself is a child of the root, so a node in its tree finds it.
    DialogHost(Node* root, const Layout& layout);

    // The host of a screen's services, else of the tree that `item` belongs
    // to; none when neither has one.
    static DialogHost* Of(const QGraphicsItem* item);

    Node* ActiveViewLayer() const { return m_activeView; }
    ShapeNode* DialogShade() const { return m_shade; }
    Node* DialogsLayer() const { return m_dialogs; }

    // How a box arrives: its scale as a share of the screen, how far above
    // the screen it starts (a share of the screen's height) and its tween.
    struct Entrance
    {
        double screenShare;
        double startAbove;
        double seconds;
        Ease ease;
    };
    // A box (0.8 of the screen) bounces down onto its present position.
    static constexpr Entrance DROP{0.8, 0.25, 0.8, Ease::BounceOut};
    // A taller box (0.9 of the screen) glides down into the upper part of the screen.
    static constexpr Entrance GLIDE{0.9, 0.5, 0.5, Ease::QuadInOut};

    void ShowDialog(Node* dialog, bool showShade = true);
    void ShowDialog_2(Node* dialog, int n = 0);
    // Drops a box already scaled to `entrance.screenShare` onto `targetY`.
    void Enter(Node* dialog, const Entrance& entrance, bool showShade, qreal targetY);
    // Centred on the screen, then shown.
    void ShowCentred(Node* dialog);
    // Removing a dialog hides the shade only when no other dialog is still
    // shown; a dialog that is not up changes nothing.
    void RemoveDialog(Node* dialog);
    // A pop-up on the root, above the dialogs layer, with the shade under it.
    void ShowPopUp(Node* dialog);
    void ClosePopUpDialog(Node* dialog);
    void ShowDialogShade(bool visible = true);
    // Whether a dialog is up: on the dialogs layer, or a pop-up on the root.
    bool AnyDialogShown() const;
    // The dialog on top: the last pop-up shown on the root, else the last
    // shown one on the dialogs layer; none when no dialog is up.
    QGraphicsItem* TopDialog() const;
    // After a resize: the shade fills the new screen and stays as it was
    // (up while a box is up), and every box keeps its place and size as a
    // share of the screen, so a centred box is centred again.
    void RedrawShade();

    // The shade's colour and opacity, for whoever carries it past the screen.
    static inline const QColor SHADE_COLOR{0, 0, 0, 153};

signals:
    // The shade came up or went.
    void ShadeShown(bool shown);

private:
    void HideShadeUnlessDialogShown();
    void FollowScreenSize(QSizeF from, QSizeF to);

    Node* m_root;
    const Layout& m_layout;
    Node* m_activeView = nullptr;
    ShapeNode* m_shade = nullptr;
    Node* m_dialogs = nullptr;
    QSizeF m_shadeSize;  // the screen size the shade and boxes were placed for
};

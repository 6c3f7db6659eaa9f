/*
 * Builds the boxes the players screen opens: one to type a name, one with the actions for a player
 * and a grid of pictures. The box classes change no player themselves: a button sends an alert-box
 * event and the listener acts on it. The action box tells its four buttons apart by message under
 * one event type, while the picture grid gives Cancel a type of its own.
 */
#include "players/PlayerDialogs.h"
#include "data/ProfileStore.h"
#include "furniture/ChangeListNameDialog.h"
#include "furniture/CustomEvent.h"
#include "furniture/ProfileFace.h"
#include "furniture/SimpleButtonExtended.h"
#include "platform/ArtButton.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextInput.h"
#include "platform/TextNode.h"

ChangeListNameDialog* PlayerDialogs::MakeNameDialog(IMobileView* owner, const QString& prompt, const QString& name)
{
    auto* dialog = new ChangeListNameDialog(owner, prompt, name);
    // Typing is held to the characters a name may have; the store checks the rest.
    dialog->InputField()->SetAllowedCharacters(QStringLiteral("\\p{L}' \\x{2019}-"));
    // The limit is the store's own constant, so the box and the store can't drift apart.
    dialog->InputField()->SetMaxLength(ProfileStore::MAX_NAME_LENGTH);
    return dialog;
}

PlayerActionsDialog::PlayerActionsDialog(IMobileView* owner, const QString& name)
{
    SetOwner(owner);
    auto* bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(QStringLiteral("AlertBox1_bkg")));
    if (bkg) {
        AddChild(bkg);
        // The field gives up 70 units at its bottom to keep the name clear of the button rows.
        if (TextNode* text = bkg->TextField(QStringLiteral("m_mainTextField")))
            PlaceText(text, bkg->FieldRect(QStringLiteral("m_mainTextField")).adjusted(0, 0, 0, -70), name, 14);
    }
    const QString type = CustomEvent::ALERT_BOX_OK_SELECTED;
    AddAnswerButton(QStringLiteral("Rename"), PlayerDialogs::RENAME, QPointF(-66, -8), type);
    AddAnswerButton(QStringLiteral("Picture"), PlayerDialogs::PICTURE, QPointF(66, -8), type);
    AddAnswerButton(QStringLiteral("Delete"), PlayerDialogs::DELETE, QPointF(-66, 48), type);
    AddAnswerButton(QStringLiteral("Close"), PlayerDialogs::CLOSE, QPointF(66, 48), type);
}

PicturePickerDialog::PicturePickerDialog(IMobileView* owner, const QString& current)
{
    SetOwner(owner);
    // A card of the dialogs' look: a soft shadow, a blue rim, a light face.
    const qreal w = 4 * FACE + 5 * 8;
    // Four faces of 62 and five gaps of 8 make 288; the extra 64 of height holds Cancel.
    const qreal h = 4 * FACE + 5 * 8 + 64;
    auto* card = new ShapeNode(this);
    card->setZValue(-1);
    card->FillRect(QRectF(-w / 2 + 2, -h / 2 + 5, w, h), QColor(0x12306E), 0.14, 26);
    card->FillRect(QRectF(-w / 2 - 4, -h / 2 - 4, w + 8, h + 8), QColor(0x4A85FF), 1, 30);
    card->FillRect(QRectF(-w / 2, -h / 2, w, h), QColor(0xF4F8FF), 1, 26);
    const QStringList names = ProfileFace::Names();
    for (int i = 0; i < names.size(); ++i) {
        auto* face = new ArtButton(names[i]);
        AddChild(face);
        // The face fills 90% of its cell, 55.8 of 62, so the ring behind the current one shows as
        // a rim. The floor of 1 prevents a division by zero for art without width.
        face->SetScale(FACE * 0.9 / std::max<qreal>(1, face->DisplayedWidth()));
        // Index 5 is column 1, row 1, which puts its centre at (-35, -67).
        face->setPos(-w / 2 + 8 + FACE / 2 + (i % 4) * (FACE + 8), -h / 2 + 8 + FACE / 2 + (i / 4) * (FACE + 8));
        if (names[i] == current) {
            auto* ring = new ShapeNode(this);
            ring->FillRect(QRectF(-FACE / 2, -FACE / 2, FACE, FACE), QColor(0xFFD23F), 0.9, FACE / 2);
            ring->setPos(face->pos());
            ring->setZValue(-0.5);
        }
        const QString picture = names[i];
        connect(face, &ArtButton::Released, this,
                [this, picture] { Answer(CustomEvent::ALERT_BOX_OK_SELECTED, picture); });
    }
    AddAnswerButton(QStringLiteral("Cancel"), QStringLiteral("CANCEL"), QPointF(0, h / 2 - 34),
                    CustomEvent::ALERT_BOX_CANCEL_SELECTED);
}

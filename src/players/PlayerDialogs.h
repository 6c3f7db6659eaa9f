#pragma once
#include "furniture/DialogBox.h"
#include <QString>

class ArtClip;
class ChangeListNameDialog;
class IMobileView;

// The boxes of the players screen.
namespace PlayerDialogs {
// The answers of the player's box (ALERT_BOX_OK_SELECTED with one of these).
inline const QString RENAME = QStringLiteral("rename");
inline const QString PICTURE = QStringLiteral("picture");
inline const QString DELETE = QStringLiteral("delete");
inline const QString CLOSE = QStringLiteral("close");

// A name to type for a player: letters, spaces, ' and -, at most 12.
ChangeListNameDialog* MakeNameDialog(IMobileView* owner, const QString& prompt, const QString& name);
}  // namespace PlayerDialogs

// What to do with one player: Rename, Picture, Delete or Close, under the
// player's name.
class PlayerActionsDialog : public DialogBox
{
    Q_OBJECT
public:
    PlayerActionsDialog(IMobileView* owner, const QString& name);
};

// The sixteen faces, four rows of four, and Cancel; a tap on a face answers
// ALERT_BOX_OK_SELECTED with its picture name.
class PicturePickerDialog : public DialogBox
{
    Q_OBJECT
public:
    static constexpr qreal FACE = 62;  // a face's size in the box's units

    PicturePickerDialog(IMobileView* owner, const QString& current);
};

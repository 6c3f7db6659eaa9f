#pragma once
#include "furniture/ChangeListNameDialog.h"
#include "players/PlayerScreenBase.h"
#include <QPointer>

class SimpleButtonExtended;

// Managing the players (from the box for grown-ups): every player's face; a tap offers
// Rename, Picture and Delete. "Add Player" asks for a name, "Back" returns
// home. A refused name shows why in the name box and is not saved; a delete
// names the child and asks twice, and the last player cannot be deleted.
class PlayersScreen : public PlayerScreenBase
{
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("Players");

    explicit PlayersScreen(PlayersServices services, QGraphicsItem* parent = nullptr);

    SimpleButtonExtended* AddButton() const { return m_add; }
    SimpleButtonExtended* BackButton() const { return m_back; }
    ChangeListNameDialog* NameDialog() const { return m_nameDialog; }
    // The steps a tap on a face leads to, callable directly by scenes and tests.
    void OpenAddDialog();
    void OpenRenameDialog(int profileId);
    void OpenPictureDialog(int profileId);
    void AskToDelete(int profileId);

protected:
    void OnChosen(int profileId) override;
    void LayoutBand(QPointF at, QSizeF size) override;
    qreal BandShare() const override { return 0.15; }

private:
    void ShowNameDialog();
    // The name box's SAVE: `profileId` -1 adds a player.
    void OnNameSaved(int profileId);
    QString NameOf(int profileId) const;
    // A picture no player has yet, else the first.
    QString FreePicture() const;

    SimpleButtonExtended* m_add = nullptr;
    SimpleButtonExtended* m_back = nullptr;
    QPointer<ChangeListNameDialog> m_nameDialog;
};

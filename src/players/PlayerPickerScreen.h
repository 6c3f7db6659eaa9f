#pragma once
#include "players/PlayerScreenBase.h"

// "Who is playing?": every player's face, large, with the name under it; one
// tap chooses and goes to home.
class PlayerPickerScreen : public PlayerScreenBase
{
    Q_OBJECT
public:
    static inline const QString TITLE = QStringLiteral("Who is playing?");

    explicit PlayerPickerScreen(PlayersServices services, QGraphicsItem* parent = nullptr);

protected:
    void OnChosen(int profileId) override;
};

/*
 * Passes a tapped player's id to the navigator, if there is one; the base does the rest.
 */
#include "players/PlayerPickerScreen.h"
#include "ui/Navigator.h"

PlayerPickerScreen::PlayerPickerScreen(PlayersServices services, QGraphicsItem* parent)
    : PlayerScreenBase(std::move(services), TITLE, parent)
{
}

void PlayerPickerScreen::OnChosen(int profileId)
{
    if (m_ui.navigator)
        m_ui.navigator->OnPlayerPicker_Chosen(profileId);
}

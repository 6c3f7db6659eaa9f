#include "home/GrownUpsBox.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/Navigator.h"
#include "ui/Settings.h"

QString GrownUpsBox::GrownUpCheckLabel(bool on) { return on ? GROWN_UP_CHECK_TEXT_ON : GROWN_UP_CHECK_TEXT_OFF; }

GrownUpsBox::GrownUpsBox(IMobileView* view, QGraphicsItem* parent) : OptionsCard(view, TITLE, parent)
{
    // The family's settings on the blue tray; its third row is kept for the progress report.
    m_playersButton = MakeOption(PLAYERS_LABEL, QStringLiteral("players"));
    m_grownUpCheckButton = MakeOption(GrownUpCheckLabel(m_set->GetGrownUpCheck()), QStringLiteral("grownUpCheck"));
    connect(m_playersButton, &ArtButton::Clicked, this,
            [this] { CloseThen([](Navigator& navigator) { navigator.ShowPlayersScreen(); }); });
    connect(m_grownUpCheckButton, &ArtButton::Clicked, this, &GrownUpsBox::OnGrownUpCheck);
    PlaceInTray(SETTINGS_TRAY, {m_playersButton, m_grownUpCheckButton}, SETTINGS_ROWS);

    // The yellow tray holds the custom words' export and import.
    PlaceInTray(LINKS_TRAY, {}, LINKS_ROWS);

    AddBottomRow();
}

void GrownUpsBox::CloseThen(void (*go)(Navigator&))
{
    Navigator* navigator = m_pView ? m_pView->Ui().navigator : nullptr;
    OnOk();
    if (navigator)
        go(*navigator);
}

void GrownUpsBox::OnGrownUpCheck()
{
    // The box was opened through the check: turning it off or on asks nothing more.
    const bool on = !m_set->GetGrownUpCheck();
    m_set->SetGrownUpCheck(on);
    m_grownUpCheckButton->SetText(GrownUpCheckLabel(on));
}

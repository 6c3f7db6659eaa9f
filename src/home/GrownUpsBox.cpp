#include "home/GrownUpsBox.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/Navigator.h"
#include "ui/Settings.h"

QString GrownUpsBox::GrownUpCheckLabel(bool on) { return on ? GROWN_UP_CHECK_TEXT_ON : GROWN_UP_CHECK_TEXT_OFF; }

GrownUpsBox::GrownUpsBox(IMobileView* view, QGraphicsItem* parent) : OptionsCard(view, TITLE, parent)
{
    // The family's settings on the blue tray.
    m_playersButton = MakeOption(PLAYERS_LABEL, QStringLiteral("players"));
    m_grownUpCheckButton = MakeOption(GrownUpCheckLabel(m_set->GetGrownUpCheck()), QStringLiteral("grownUpCheck"));
    connect(m_playersButton, &ArtButton::Clicked, this,
            [this] { CloseThen([](Navigator& navigator) { navigator.ShowPlayersScreen(); }); });
    connect(m_grownUpCheckButton, &ArtButton::Clicked, this, &GrownUpsBox::OnGrownUpCheck);
    // The tray's third row is the progress report's place.
    PlaceInTray(SETTINGS_TRAY, {m_playersButton, m_grownUpCheckButton}, SETTINGS_ROWS);

    // The custom words carried to or from another device, on the yellow tray.
    m_exportWordsButton = MakeOption(EXPORT_WORDS_LABEL, QStringLiteral("exportWords"));
    m_importWordsButton = MakeOption(IMPORT_WORDS_LABEL, QStringLiteral("importWords"));
    connect(m_exportWordsButton, &ArtButton::Clicked, this,
            [this] { CloseThen([](Navigator& navigator) { navigator.OnOptions_ExportWords(); }); });
    connect(m_importWordsButton, &ArtButton::Clicked, this,
            [this] { CloseThen([](Navigator& navigator) { navigator.OnOptions_ImportWords(); }); });
    PlaceInTray(LINKS_TRAY, {m_exportWordsButton, m_importWordsButton}, LINKS_ROWS);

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

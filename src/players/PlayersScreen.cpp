/*
 * Runs the managing of players as chains of boxes. A tap on a face opens the action box, whose
 * answer leads to the name box, the picture grid or the delete questions; the Add button goes
 * straight to the name box. Each step carries the profile's id in its listener and looks the
 * profile up when needed. Changes go to the profile store, and the base class makes the faces
 * again when the store's change event arrives, so no step here refreshes them.
 */
#include "players/PlayersScreen.h"
#include "furniture/AlertBox.h"
#include "furniture/ChangeListNameDialog.h"
#include "furniture/CustomEvent.h"
#include "furniture/LabelFit.h"
#include "furniture/ProfileFace.h"
#include "furniture/SimpleButtonExtended.h"
#include "players/PlayerDialogs.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "ui/Layout.h"
#include "ui/Navigator.h"
#include <QSet>

namespace {
const QString BUTTON_ART = QStringLiteral("OptionsDialogGeneric_button_art");
}

PlayersScreen::PlayersScreen(PlayersServices services, QGraphicsItem* parent)
    : PlayerScreenBase(std::move(services), TITLE, parent)
{
    m_add = new SimpleButtonExtended(BUTTON_ART, QStringLiteral("Add Player"), QStringLiteral("add"));
    m_back = new SimpleButtonExtended(BUTTON_ART, QStringLiteral("Back"), QStringLiteral("back"));
    for (SimpleButtonExtended* button : {m_add, m_back}) {
        LabelFit::FitLabel(button);
        AddChild(button);
    }
    connect(m_add, &ArtButton::Released, this, &PlayersScreen::OpenAddDialog);
    connect(m_back, &ArtButton::Released, this, [this] {
        if (m_ui.navigator)
            m_ui.navigator->OnAnyScreen_BackToOpeningScreen(this);
    });
    // The base constructor's layout could not reach this class's LayoutBand or BandShare; this
    // second pass gives the new buttons their place.
    UpdateLayout();
}

void PlayersScreen::LayoutBand(QPointF at, QSizeF size)
{
    if (!m_add)
        return;
    const qreal W = size.width();
    for (SimpleButtonExtended* button : {m_add, m_back}) {
        // Back to 1 first, so that a repeated layout starts from the art's own size and not from
        // the last scale.
        button->SetScale(1);
        Layout::AdjustToScaleRelativeToX(button, 0.44, W);
    }
    m_back->setPos(at.x() + W * 0.26, at.y() + size.height() * 0.45);
    m_add->setPos(at.x() + W * 0.74, at.y() + size.height() * 0.45);
}

QString PlayersScreen::NameOf(int profileId) const
{
    // An id that is no longer stored gives an empty name.
    const auto profile = m_services.data.Profiles().Find(profileId);
    return profile ? profile->name : QString();
}

QString PlayersScreen::FreePicture() const
{
    QSet<QString> used;
    for (const auto& p : m_services.data.Profiles().List())
        used.insert(p.picture);
    // Takes the first unused picture in the order of Names(). Once every picture is in use,
    // players start to share the fallback.
    for (const QString& name : ProfileFace::Names())
        if (!used.contains(name))
            return name;
    return ProfileStore::FIRST_PICTURE;
}

void PlayersScreen::OnChosen(int profileId)
{
    // The four buttons answer with the same event type, so the message picks the step. "close"
    // matches no branch and changes nothing.
    auto* box = new PlayerActionsDialog(this, NameOf(profileId));
    box->AddEventListener(CustomEvent::ALERT_BOX_OK_SELECTED, this, [this, profileId](const CustomEvent& e) {
        if (e.m_customMessage == PlayerDialogs::RENAME)
            OpenRenameDialog(profileId);
        else if (e.m_customMessage == PlayerDialogs::PICTURE)
            OpenPictureDialog(profileId);
        else if (e.m_customMessage == PlayerDialogs::DELETE)
            AskToDelete(profileId);
    });
    if (m_ui.dialogs)
        m_ui.dialogs->ShowCentred(box);
}

void PlayersScreen::OpenAddDialog()
{
    // Adding and renaming share one name box, so neither opens while it exists. The QPointer turns
    // null when the box is destroyed, which lets the next one open.
    if (m_nameDialog)
        return;
    m_nameDialog = PlayerDialogs::MakeNameDialog(this, QStringLiteral("New player's name:"), QString());
    // -1 stands for "no profile yet" and makes OnNameSaved add instead of rename.
    m_nameDialog->AddEventListener(CustomEvent::ALERT_BOX_OK_SELECTED, this, [this](const CustomEvent&) { OnNameSaved(-1); });
    ShowNameDialog();
}

void PlayersScreen::OpenRenameDialog(int profileId)
{
    if (m_nameDialog)
        return;
    m_nameDialog = PlayerDialogs::MakeNameDialog(this, QStringLiteral("Player's name:"), NameOf(profileId));
    m_nameDialog->AddEventListener(CustomEvent::ALERT_BOX_OK_SELECTED, this,
                                   [this, profileId](const CustomEvent&) { OnNameSaved(profileId); });
    ShowNameDialog();
}

void PlayersScreen::ShowNameDialog()
{
    // Shown as the editor shows the same box for a list's name.
    if (!m_ui.dialogs || !m_ui.layout)
        return;
    m_nameDialog->setX(m_ui.layout->center().x());
    m_ui.dialogs->ShowDialog_2(m_nameDialog);
}

void PlayersScreen::OnNameSaved(int profileId)
{
    if (!m_nameDialog)
        return;
    ProfileStore profiles = m_services.data.Profiles();
    const QString name = m_nameDialog->GetInputTextFieldText();
    // The store judges the name in both cases. A new player also gets a picture, chosen now and
    // not when the box opened, so it reflects the profiles as they are at saving.
    const ProfileStore::Outcome outcome =
        profileId < 0 ? profiles.Add(name, FreePicture()) : profiles.Rename(profileId, name);
    if (!outcome.ok()) {
        // On a refusal m_nameDialog stays set, so a corrected name comes through here again. The
        // reason is escaped so that a character such as < shows as text and is not read as markup.
        m_nameDialog->SetErrorText(outcome.error.toHtmlEscaped());
        return;
    }
    ChangeListNameDialog* dialog = m_nameDialog;
    // Cleared before the removal, so the guards in the open methods no longer see this box, even
    // if it lives a little longer.
    m_nameDialog = nullptr;
    if (m_ui.dialogs)
        m_ui.dialogs->RemoveDialog(dialog);
}

void PlayersScreen::OpenPictureDialog(int profileId)
{
    // The stored picture only marks the current face in the grid; a missing profile gives an empty
    // name, which marks none.
    const auto profile = m_services.data.Profiles().Find(profileId);
    auto* box = new PicturePickerDialog(this, profile ? profile->picture : QString());
    box->AddEventListener(CustomEvent::ALERT_BOX_OK_SELECTED, this, [this, profileId](const CustomEvent& e) {
        m_services.data.Profiles().SetPicture(profileId, e.m_customMessage);
    });
    if (m_ui.dialogs)
        m_ui.dialogs->ShowCentred(box);
}

void PlayersScreen::AskToDelete(int profileId)
{
    // Checked before the first question, so a lone player is never asked about.
    if (m_services.data.Profiles().Count() <= 1) {
        AlertBox::ShowCentred(this, AlertBox::OK, QStringLiteral("The last player can't be deleted."));
        return;
    }
    // Escaped once and captured, so both questions show the same name. In each text a single arg()
    // call fills every %1.
    const QString name = NameOf(profileId).toHtmlEscaped();
    AlertBox* first = AlertBox::ShowCentred(
        this, AlertBox::YESNO, QStringLiteral("Delete %1 and all of %1's results?").arg(name));
    first->AddEventListener(CustomEvent::ALERT_BOX_YESNO_SELECTED, this, [this, profileId, name](const CustomEvent& e) {
        if (e.m_customMessage != QLatin1String("YES"))
            return;
        AlertBox* second = AlertBox::ShowCentred(
            this, AlertBox::YESNO,
            QStringLiteral("Are you sure? %1's words and results will be gone for good.").arg(name));
        second->AddEventListener(CustomEvent::ALERT_BOX_YESNO_SELECTED, this, [this, profileId](const CustomEvent& e) {
            if (e.m_customMessage != QLatin1String("YES"))
                return;
            // The delete comes first because the selection below tests whether the current player
            // still exists. With 3, 5 and 8 stored and 5 playing, deleting 8 selects 5 again;
            // deleting 5 makes that fail, and the first in the list is selected.
            m_services.data.Profiles().Delete(profileId);
            // Whoever was playing stays; a deleted current player gives way to the first.
            if (AppDataStore* state = m_ui.state; state && !state->SelectProfile(state->CurrentProfileId()))
                if (const auto all = m_services.data.Profiles().List(); !all.isEmpty())
                    state->SelectProfile(all.first().id);
        });
    });
}

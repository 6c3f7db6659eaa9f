/*
 * Saves the app state before removing a dialog; either service may be null.
 */
#include "ui/IMobileView.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"

void IMobileView::CloseDialog(Node* dialog)
{
    if (m_ui.state)
        m_ui.state->SaveAppData();
    if (m_ui.dialogs)
        m_ui.dialogs->RemoveDialog(dialog);
}

#pragma once
#include "furniture/DialogBox.h"

class ArtClip;
class TextInput;
class TextNode;

// A name to type (a custom list's, a player's): a prompt, a one-line entry (anything may be
// typed; the listener checks it and shows why it is refused), an error line,
// SAVE and CANCEL. SAVE sends ALERT_BOX_OK_SELECTED with "SAVE" and stays open, so the
// listener can show an error or close it; CANCEL sends
// ALERT_BOX_CANCEL_SELECTED with "CANCEL" and closes the dialog.
class ChangeListNameDialog : public DialogBox
{
    Q_OBJECT
public:
    static inline const QString BKG_ART = QStringLiteral("ChangeListNameAlertBox_bkg");
    static inline const QString BUTTON_ART = QStringLiteral("AlertBoxGeneric") + QStringLiteral("2_button_art");
    // CANCEL is quiet beside SAVE.
    static inline const QString CANCEL_BUTTON_ART = QStringLiteral("AlertBoxNeutral2_button_art");
    static inline const QString ERROR_BAND_ART = QStringLiteral("ChangeListNameAlertBox_errorBand");

    ChangeListNameDialog(IMobileView* owner, const QString& prompt, const QString& initialText,
                         QGraphicsItem* parent = nullptr);

    void SetErrorText(const QString& html);
    QString ErrorText() const;
    QString GetInputTextFieldText() const;
    TextInput* InputField() const { return m_input; }
    SimpleButtonExtended* SaveButton() const { return m_save; }
    SimpleButtonExtended* CancelButton() const { return m_cancel; }
    // Escape cancels.
    ArtButton* EscapeButton() const override;

private:
    ArtClip* m_bkg = nullptr;
    TextNode* m_mainText = nullptr;
    TextNode* m_errorText = nullptr;
    ArtClip* m_errorBand = nullptr;
    TextInput* m_input = nullptr;
    SimpleButtonExtended* m_save = nullptr;
    SimpleButtonExtended* m_cancel = nullptr;
};

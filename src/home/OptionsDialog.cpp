/*
 * Fills the options card with three settings buttons, two links and a button for grown-ups. A
 * settings button steps through its values: the handler reads the current one from m_set, gets the
 * following one from a static Next function, writes it back and relabels the button. The change is
 * therefore in m_set at once, and OK only has it stored and closes the card. The links and the
 * grown-ups box do their work in callbacks that run later, after a check.
 */
#include "home/OptionsDialog.h"
#include "furniture/OutsideLinkOpener.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/Navigator.h"
#include "ui/OutsideLinks.h"
#include "ui/Settings.h"

int OptionsDialog::NextQuestionsPerGame(int n)
{
    // A sum outside the range on either side becomes the minimum, so one press also brings an
    // out-of-range stored value back into it.
    n += QUESTIONS_PER_GAME_STEP;
    return n > QUESTIONS_PER_GAME_MAX || n < QUESTIONS_PER_GAME_MIN ? QUESTIONS_PER_GAME_MIN : n;
}

int OptionsDialog::NextAnswerTextCase(int textCase)
{
    // The cycle is upper, lower, original, upper. An unknown value counts as original, here and in
    // AnswerTextCaseLabel, so the label and the next step agree.
    switch (textCase) {
    case Settings::CASE_UPPER:
        return Settings::CASE_LOWER;
    case Settings::CASE_LOWER:
        return Settings::CASE_ORIGINAL;
    default:
        return Settings::CASE_UPPER;
    }
}

QString OptionsDialog::QuestionsPerGameLabel(int n) { return QString::number(n) + QUESTIONS_PER_GAME_SELECTION_TEXT; }

QString OptionsDialog::AnswerTextCaseLabel(int textCase)
{
    switch (textCase) {
    case Settings::CASE_UPPER:
        return CASE_SELECTION_TEXT_UPPER;
    case Settings::CASE_LOWER:
        return CASE_SELECTION_TEXT_LOWER;
    default:
        return CASE_SELECTION_TEXT_ORIGINAL;
    }
}

int OptionsDialog::NextPractice(int practice)
{
    // Whatever is not smart counts as classic, as in PracticeLabel: an unknown value reads as
    // classic and the next press makes it smart.
    return practice == Settings::PRACTICE_SMART ? Settings::PRACTICE_CLASSIC : Settings::PRACTICE_SMART;
}

QString OptionsDialog::PracticeLabel(int practice)
{
    return practice == Settings::PRACTICE_SMART ? PRACTICE_TEXT_SMART : PRACTICE_TEXT_CLASSIC;
}

// The base constructor runs first, so m_set and the art are ready when the buttons are labelled
// and placed.
OptionsDialog::OptionsDialog(IMobileView* view, const QString& type, const QString& title, QGraphicsItem* parent)
    : OptionsCard(view, title, parent), m_type(type)
{
    // The game's options on the blue tray.
    m_nQuestionsPerGameButton =
        MakeOption(QuestionsPerGameLabel(m_set->GetNquestionsPerGame()), QStringLiteral("QperGame"));
    m_caseOptionsButton = MakeOption(AnswerTextCaseLabel(m_set->GetAnswerTextCase()), QStringLiteral("caseOptions"));
    m_practiceButton = MakeOption(PracticeLabel(m_set->GetPractice()), QStringLiteral("practice"));
    connect(m_nQuestionsPerGameButton, &ArtButton::Clicked, this, &OptionsDialog::OnQuestionsPerGame);
    connect(m_caseOptionsButton, &ArtButton::Clicked, this, &OptionsDialog::OnCaseOptions);
    connect(m_practiceButton, &ArtButton::Clicked, this, &OptionsDialog::OnPractice);
    PlaceInTray(SETTINGS_TRAY, {m_nQuestionsPerGameButton, m_caseOptionsButton, m_practiceButton}, SETTINGS_ROWS);

    // The two links on the yellow tray.
    m_feedbackButton = new SimpleButtonExtended(QStringLiteral("Feedback_button") + BUTTON_ART_SUFFIX,
                                                QStringLiteral("Contact us"), QStringLiteral("feedback"));
    m_newsletterSubscriptionButton = new SimpleButtonExtended(QStringLiteral("Newsletter_button") + BUTTON_ART_SUFFIX,
                                                              QStringLiteral("Free Newsletter"),
                                                              QStringLiteral("newsletter"));
    // The click itself opens nothing: the inner lambda is the action AskGrownUp passes on to the
    // check.
    connect(m_feedbackButton, &ArtButton::Clicked, this,
            [this] { AskGrownUp([this] { OutsideLinkOpener::Open(&OutsideLinks::OnFeedbackButtonClicked, this); }); });
    connect(m_newsletterSubscriptionButton, &ArtButton::Clicked, this,
            [this] { AskGrownUp([this] { OutsideLinkOpener::Open(&OutsideLinks::OpenNewsletterPage, this); }); });
    PlaceInTray(LINKS_TRAY, {m_feedbackButton, m_newsletterSubscriptionButton}, LINKS_ROWS);

    // OK, and "Grown-ups" on its left.
    m_grownUpsButton = new SimpleButtonExtended(SMALL_BUTTON_ART, GROWN_UPS_LABEL, QStringLiteral("grownUps"));
    // AddBottomRow also scales this button, fits its label and adds it to the card, so none of
    // that is done here.
    AddBottomRow(m_grownUpsButton);
    connect(m_grownUpsButton, &ArtButton::Clicked, this, &OptionsDialog::OnGrownUps);
}

void OptionsDialog::OnQuestionsPerGame()
{
    // The value is read from m_set on each press and no copy is kept, so the label follows what is
    // really set.
    const int n = NextQuestionsPerGame(m_set->GetNquestionsPerGame());
    m_set->SetNquestionsPerGame(n);
    m_nQuestionsPerGameButton->SetText(QuestionsPerGameLabel(n));
}

void OptionsDialog::OnCaseOptions()
{
    // From CASE_UPPER a press sets CASE_LOWER and shows CASE_SELECTION_TEXT_LOWER.
    const int textCase = NextAnswerTextCase(m_set->GetAnswerTextCase());
    m_set->SetAnswerTextCase(textCase);
    m_caseOptionsButton->SetText(AnswerTextCaseLabel(textCase));
}

void OptionsDialog::OnPractice()
{
    const int practice = NextPractice(m_set->GetPractice());
    m_set->SetPractice(practice);
    m_practiceButton->SetText(PracticeLabel(practice));
}

void OptionsDialog::OnGrownUps()
{
    // The check asks over the options; once passed, the options close (stored
    // as OK stores them) and the box takes their place.
    Navigator* navigator = m_pView ? m_pView->Ui().navigator : nullptr;
    // Covers both a view that has gone and one without a navigator; the options then stay open.
    if (!navigator)
        return;
    // The callback can outlive this dialog, so it holds a QPointer, which turns null when the
    // dialog is deleted, and then does nothing.
    QPointer<OptionsDialog> self(this);
    navigator->ShowGrownUpsBox([self] {
        if (self)
            self->OnOk();
    });
}

#include "home/OptionsDialog.h"
#include "ui/Navigator.h"
#include "furniture/LabelFit.h"
#include "platform/ArtClip.h"
#include "platform/ArtLibrary.h"
#include "platform/TextNode.h"
#include "furniture/LabelFit.h"
#include "furniture/GrownUpCheck.h"
#include "furniture/OutsideLinkOpener.h"
#include "furniture/SimpleButtonExtended.h"
#include "ui/IMobileView.h"
#include "ui/Layout.h"
#include "ui/AppDataStore.h"
#include "ui/DialogHost.h"
#include "ui/Navigator.h"
#include "ui/OutsideLinks.h"
#include "ui/Settings.h"
#include <memory>

int OptionsDialog::NextQuestionsPerGame(int n)
{
    n += QUESTIONS_PER_GAME_STEP;
    return n > QUESTIONS_PER_GAME_MAX || n < QUESTIONS_PER_GAME_MIN ? QUESTIONS_PER_GAME_MIN : n;
}

int OptionsDialog::NextAnswerTextCase(int textCase)
{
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

QString OptionsDialog::GrownUpCheckLabel(bool on) { return on ? GROWN_UP_CHECK_TEXT_ON : GROWN_UP_CHECK_TEXT_OFF; }

int OptionsDialog::NextPractice(int practice)
{
    return practice == Settings::PRACTICE_SMART ? Settings::PRACTICE_CLASSIC : Settings::PRACTICE_SMART;
}

QString OptionsDialog::PracticeLabel(int practice)
{
    return practice == Settings::PRACTICE_SMART ? PRACTICE_TEXT_SMART : PRACTICE_TEXT_CLASSIC;
}

OptionsDialog::OptionsDialog(IMobileView* view, const QString& type, const QString& title, QGraphicsItem* parent)
    : Node(parent), m_pView(view), m_state(view->Ui().state), m_dialogs(view->Ui().dialogs),
      m_set(&view->Ui().GetSettings()), m_type(type), m_navigator(view->Ui().navigator)
{
    // Background and title.
    m_bkg = qobject_cast<ArtClip*>(ArtLibrary::Create(BKG_ART));
    if (m_bkg)
        AddChild(m_bkg);
    SetMainText(title);

    // The option buttons in the settings area.
    const QString optionArt = QStringLiteral("BasicButtonOneLine") + BUTTON_ART_SUFFIX;
    m_nQuestionsPerGameButton = new SimpleButtonExtended(
        optionArt, QuestionsPerGameLabel(m_set->GetNquestionsPerGame()), QStringLiteral("QperGame"));
    m_caseOptionsButton = new SimpleButtonExtended(optionArt, AnswerTextCaseLabel(m_set->GetAnswerTextCase()),
                                                   QStringLiteral("caseOptions"));
    m_grownUpCheckButton = new SimpleButtonExtended(optionArt, GrownUpCheckLabel(m_set->GetGrownUpCheck()),
                                                    QStringLiteral("grownUpCheck"));
    connect(m_nQuestionsPerGameButton, &ArtButton::Clicked, this, &OptionsDialog::OnQuestionsPerGame);
    connect(m_caseOptionsButton, &ArtButton::Clicked, this, &OptionsDialog::OnCaseOptions);
    connect(m_grownUpCheckButton, &ArtButton::Clicked, this, [this] { AskGrownUp([this] { OnGrownUpCheck(); }); });
    m_practiceButton =
        new SimpleButtonExtended(optionArt, PracticeLabel(m_set->GetPractice()), QStringLiteral("practice"));
    connect(m_practiceButton, &ArtButton::Clicked, this, &OptionsDialog::OnPractice);
    m_settingsArea = MakeArea(QStringLiteral("m_settingsArea"));
    PlaceInArea(m_settingsArea,
                {m_nQuestionsPerGameButton, m_caseOptionsButton, m_practiceButton, m_grownUpCheckButton});

    // The two links in the connections area.
    m_feedbackButton = new SimpleButtonExtended(QStringLiteral("Feedback_button") + BUTTON_ART_SUFFIX,
                                                QStringLiteral("Contact us"), QStringLiteral("feedback"));
    m_newsletterSubscriptionButton = new SimpleButtonExtended(QStringLiteral("Newsletter_button") + BUTTON_ART_SUFFIX,
                                                              QStringLiteral("Free Newsletter"),
                                                              QStringLiteral("newsletter"));
    connect(m_feedbackButton, &ArtButton::Clicked, this,
            [this] { AskGrownUp([this] { OutsideLinkOpener::Open(&OutsideLinks::OnFeedbackButtonClicked, this); }); });
    connect(m_newsletterSubscriptionButton, &ArtButton::Clicked, this,
            [this] { AskGrownUp([this] { OutsideLinkOpener::Open(&OutsideLinks::OpenNewsletterPage, this); }); });
    m_connectionsArea = MakeArea(QStringLiteral("m_connectionsArea"));
    PlaceInArea(m_connectionsArea, {m_feedbackButton, m_newsletterSubscriptionButton});

    // OK, at the dialog's origin, 12 % of the dialog's height.
    const qreal dialogHeight = DisplayedHeight();
    m_button1 = new SimpleButtonExtended(QStringLiteral("OptionsDialogGeneric_button_art"), QStringLiteral("OK"),
                                         QStringLiteral("ok"));
    Layout::AdjustToScaleRelativeToY(m_button1, 0.12, dialogHeight);
    m_button1->setPos(0, 0);
    AddChild(m_button1);
    connect(m_button1, &ArtButton::Clicked, this, &OptionsDialog::OnOk);

    // "Players" beside OK: stores the options, closes, and opens the players
    // screen through the navigator's one way there.
    m_playersButton = new SimpleButtonExtended(QStringLiteral("OptionsDialogGeneric_button_art"), QStringLiteral("Players"),
                                               QStringLiteral("players"));
    Layout::AdjustToScaleRelativeToY(m_playersButton, 0.12, dialogHeight);
    LabelFit::FitLabel(m_playersButton);
    AddChild(m_playersButton);
    const qreal half = (m_button1->DisplayedWidth() + m_playersButton->DisplayedWidth()) / 2 + dialogHeight * 0.05;
    m_button1->setPos(half / 2, 0);
    m_playersButton->setPos(-half / 2, 0);
    connect(m_playersButton, &ArtButton::Clicked, this, [this] {
        Navigator* navigator = m_pView ? m_pView->Ui().navigator : nullptr;
        OnOk();
        if (navigator)
            navigator->ShowPlayersScreen();
    });
    // Export and import of the custom words, left and right of OK, as tall as OK.
    const qreal okWidth = m_button1->DisplayedWidth();
    const qreal dialogWidth = m_bkg ? m_bkg->DisplayedWidth() : okWidth * 3;
    for (bool exportWords : {true, false}) {
        auto* button = new SimpleButtonExtended(QStringLiteral("BasicButtonTwoLine2_art"),
                                                exportWords ? QStringLiteral("Export\nwords") : QStringLiteral("Import\nwords"),
                                                exportWords ? QStringLiteral("exportWords") : QStringLiteral("importWords"));
        // As tall as OK (a finger's height), as wide as the room beside OK
        // inside the card's rim; the label sized to stay readable.
        const qreal room = (dialogWidth * 0.94 - okWidth) / 2 - okWidth * 0.04;
        Layout::AdjustToScaleRelativeToY(button, 0.12, dialogHeight);
        const qreal tall = m_button1->DisplayedHeight() / button->DisplayedHeight();
        const qreal wide = qMin(1.0, room / button->DisplayedWidth());
        button->SetScaleXY(button->GetScaleX() * wide, button->GetScaleY() * tall);
        button->SetLabelSize(17 * qMax(1.0, 0.9 / tall));
        button->setPos((exportWords ? -1 : 1) * (okWidth / 2 + button->DisplayedWidth() / 2 + okWidth * 0.04), 0);
        AddChild(button);
        // Behind the grown-up check, as the other ways out of the child's part are.
        connect(button, &ArtButton::Clicked, this,
                [this, exportWords] { AskGrownUp([this, exportWords] { OnCarryWords(exportWords); }); });
        (exportWords ? m_exportWordsButton : m_importWordsButton) = button;
    }
}

void OptionsDialog::OnCarryWords(bool exportWords)
{
    Navigator* navigator = m_navigator;
    OnOk();
    if (navigator) {
        if (exportWords)
            navigator->OnOptions_ExportWords();
        else
            navigator->OnOptions_ImportWords();
    }
}

void OptionsDialog::SetMainText(const QString& title)
{
    if (TextNode* field = m_bkg ? m_bkg->TextField(QStringLiteral("m_mainTextField")) : nullptr)
        field->SetText(title);
}

Node* OptionsDialog::MakeArea(const QString& field)
{
    auto* area = new Node(this);
    const QRectF rect = m_bkg ? m_bkg->FieldRect(field) : QRectF();
    area->setPos(rect.center().x(), rect.top());
    area->setData(0, rect.size());
    return area;
}

void OptionsDialog::PlaceInArea(Node* area, const QList<SimpleButtonExtended*>& buttons)
{
    const QSizeF size = area->data(0).toSizeF();
    std::unique_ptr<SimpleButtonExtended> metrics(new SimpleButtonExtended(
        QStringLiteral("BasicButtonOneLine") + BUTTON_ART_SUFFIX, QuestionsPerGameLabel(QUESTIONS_PER_GAME_MAX)));
    const QList<PositionInGrid> cells = Layout::SetAllowedWordPositionsArray4(
        1, int(buttons.size()), size, QPointF(size.width() / 10, size.height() / 10), metrics.get());
    for (int i = 0; i < buttons.size() && i < cells.size(); ++i) {
        SimpleButtonExtended* button = buttons[i];
        area->AddChild(button);
        // In the area's own units; the area has scale 1 on both axes.
        button->setPos((cells[i].x - size.width() / 2) / area->GetScaleX(), cells[i].y / area->GetScaleY());
        button->SetScaleXY(cells[i].m_scale / area->GetScaleX(), cells[i].m_scale / area->GetScaleY());
    }
}

void OptionsDialog::OnQuestionsPerGame()
{
    const int n = NextQuestionsPerGame(m_set->GetNquestionsPerGame());
    m_set->SetNquestionsPerGame(n);
    m_nQuestionsPerGameButton->SetText(QuestionsPerGameLabel(n));
}

void OptionsDialog::OnCaseOptions()
{
    const int textCase = NextAnswerTextCase(m_set->GetAnswerTextCase());
    m_set->SetAnswerTextCase(textCase);
    m_caseOptionsButton->SetText(AnswerTextCaseLabel(textCase));
}

void OptionsDialog::OnGrownUpCheck()
{
    const bool on = !m_set->GetGrownUpCheck();
    m_set->SetGrownUpCheck(on);
    m_grownUpCheckButton->SetText(GrownUpCheckLabel(on));
}

void OptionsDialog::AskGrownUp(std::function<void()> action)
{
    if (m_pView)
        GrownUpCheck::Then(m_pView->Ui(), this, std::move(action));
}

void OptionsDialog::OnPractice()
{
    const int practice = NextPractice(m_set->GetPractice());
    m_set->SetPractice(practice);
    m_practiceButton->SetText(PracticeLabel(practice));
}

void OptionsDialog::OnOk()
{
    if (m_state)
        m_state->SaveAppSettings();
    if (m_pView)
        m_pView->CloseDialog(this);
    else if (m_dialogs)
        m_dialogs->RemoveDialog(this);  // its screen is gone: the dialog still closes
}

ArtButton* OptionsDialog::EscapeButton() const { return m_button1; }

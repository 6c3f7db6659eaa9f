#pragma once
#include "platform/Node.h"
#include "ui/IMobileView.h"
#include "ui/SettingsPersistence.h"
#include <QPointer>
#include <functional>

class AppDataStore;
class ArtClip;
class DialogHost;
class Navigator;
class Settings;
class SimpleButtonExtended;

// The options dialog: questions per game (3 to 15, cycling), the letter case
// of the answer words (cycling), the practice (Classic / Smart), the grown-up
// check on or off, two links to the maker's site, OK, which stores the options and
// asks the owning view to close the dialog, and "Players" beside it, which does
// the same and opens the players screen. Each press changes the
// option in memory at once; the links and the grown-up check's switch ask a
// grown-up first.
class OptionsDialog : public Node, public IEscapeButton
{
    Q_OBJECT
public:
    static inline const QString CASE_SELECTION_TEXT_UPPER = QStringLiteral("Words Case: UPPER");
    static inline const QString CASE_SELECTION_TEXT_LOWER = QStringLiteral("Words Case: lower");
    static inline const QString CASE_SELECTION_TEXT_ORIGINAL = QStringLiteral("Words Case: Original");
    static inline const QString PRACTICE_TEXT_CLASSIC = QStringLiteral("Practice: Classic");
    static inline const QString PRACTICE_TEXT_SMART = QStringLiteral("Practice: Smart");
    static inline const QString QUESTIONS_PER_GAME_SELECTION_TEXT = QStringLiteral(" questions per quiz");
    static inline const QString GROWN_UP_CHECK_TEXT_ON = QStringLiteral("Grown-up check: On");
    static inline const QString GROWN_UP_CHECK_TEXT_OFF = QStringLiteral("Grown-up check: Off");
    static constexpr int QUESTIONS_PER_GAME_MIN = SettingsPersistence::QUESTIONS_PER_GAME_MIN;
    static constexpr int QUESTIONS_PER_GAME_MAX = SettingsPersistence::QUESTIONS_PER_GAME_MAX;
    static constexpr int QUESTIONS_PER_GAME_STEP = 1;
    static inline const QString BKG_ART = QStringLiteral("OptionsDialog_bkg");
    static inline const QString BUTTON_ART_SUFFIX = QStringLiteral("3_art");

    // The value after one press, and the labels of a value.
    static int NextQuestionsPerGame(int n);
    static int NextAnswerTextCase(int textCase);
    static QString QuestionsPerGameLabel(int n);
    static QString AnswerTextCaseLabel(int textCase);
    static QString GrownUpCheckLabel(bool on);
    static int NextPractice(int practice);
    static QString PracticeLabel(int practice);

    OptionsDialog(IMobileView* view, const QString& type, const QString& title, QGraphicsItem* parent = nullptr);

    void SetMainText(const QString& title);

    SimpleButtonExtended* QuestionsPerGameButton() const { return m_nQuestionsPerGameButton; }
    SimpleButtonExtended* CaseOptionsButton() const { return m_caseOptionsButton; }
    SimpleButtonExtended* GrownUpCheckButton() const { return m_grownUpCheckButton; }
    SimpleButtonExtended* PracticeButton() const { return m_practiceButton; }
    SimpleButtonExtended* PlayersButton() const { return m_playersButton; }
    SimpleButtonExtended* FeedbackButton() const { return m_feedbackButton; }
    SimpleButtonExtended* NewsletterButton() const { return m_newsletterSubscriptionButton; }
    SimpleButtonExtended* OkButton() const { return m_button1; }
    // Beside OK: the custom words carried to or from another device.
    SimpleButtonExtended* ExportWordsButton() const { return m_exportWordsButton; }
    SimpleButtonExtended* ImportWordsButton() const { return m_importWordsButton; }
    // Escape closes the options as OK does.
    ArtButton* EscapeButton() const override;
    ArtClip* Background() const { return m_bkg; }

private:
    // A node standing for one of the art's areas: origin at the middle of the
    // area's top edge, scale 1, so buttons keep their size on screen.
    Node* MakeArea(const QString& field);
    void PlaceInArea(Node* area, const QList<SimpleButtonExtended*>& buttons);
    void OnQuestionsPerGame();
    void OnCaseOptions();
    void OnGrownUpCheck();
    // Runs `action` once a grown-up passes the check (at once while it is off).
    void AskGrownUp(std::function<void()> action);
    void OnPractice();
    void OnOk();
    // Closes the options as OK does, then asks the navigator for the export or import.
    void OnCarryWords(bool exportWords);

    QPointer<IMobileView> m_pView;  // the screen may go while the dialog still shows
    AppDataStore* m_state;
    QPointer<DialogHost> m_dialogs;
    Settings* m_set;
    QString m_type;
    ArtClip* m_bkg = nullptr;
    Node* m_settingsArea = nullptr;
    Node* m_connectionsArea = nullptr;
    SimpleButtonExtended* m_nQuestionsPerGameButton = nullptr;
    SimpleButtonExtended* m_caseOptionsButton = nullptr;
    SimpleButtonExtended* m_grownUpCheckButton = nullptr;
    SimpleButtonExtended* m_practiceButton = nullptr;
    SimpleButtonExtended* m_playersButton = nullptr;
    SimpleButtonExtended* m_feedbackButton = nullptr;
    SimpleButtonExtended* m_newsletterSubscriptionButton = nullptr;
    SimpleButtonExtended* m_button1 = nullptr;
    SimpleButtonExtended* m_exportWordsButton = nullptr;
    SimpleButtonExtended* m_importWordsButton = nullptr;
    Navigator* m_navigator = nullptr;
};

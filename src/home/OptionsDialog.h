#pragma once
#include "home/OptionsCard.h"
#include "ui/SettingsPersistence.h"

// The options a child's game uses, for the player now playing: questions per
// game (3 to 15, cycling), the letter case of the answer words (cycling) and
// the practice (Classic / Smart) on the blue tray; two links to the maker's
// site on the yellow tray, each behind the grown-up check; OK, which stores
// the options and closes, and "Grown-ups" beside it, which does the same and
// asks the navigator for the box for grown-ups (the check stands in front).
// Each press changes the option in memory at once.
class OptionsDialog : public OptionsCard
{
    Q_OBJECT
public:
    static inline const QString CASE_SELECTION_TEXT_UPPER = QStringLiteral("Words Case: UPPER");
    static inline const QString CASE_SELECTION_TEXT_LOWER = QStringLiteral("Words Case: lower");
    static inline const QString CASE_SELECTION_TEXT_ORIGINAL = QStringLiteral("Words Case: Original");
    static inline const QString PRACTICE_TEXT_CLASSIC = QStringLiteral("Practice: Classic");
    static inline const QString PRACTICE_TEXT_SMART = QStringLiteral("Practice: Smart");
    static inline const QString QUESTIONS_PER_GAME_SELECTION_TEXT = QStringLiteral(" questions per quiz");
    static inline const QString GROWN_UPS_LABEL = QStringLiteral("Grown-ups");
    static constexpr int QUESTIONS_PER_GAME_MIN = SettingsPersistence::QUESTIONS_PER_GAME_MIN;
    static constexpr int QUESTIONS_PER_GAME_MAX = SettingsPersistence::QUESTIONS_PER_GAME_MAX;
    static constexpr int QUESTIONS_PER_GAME_STEP = 1;

    // The value after one press, and the labels of a value.
    static int NextQuestionsPerGame(int n);
    static int NextAnswerTextCase(int textCase);
    static QString QuestionsPerGameLabel(int n);
    static QString AnswerTextCaseLabel(int textCase);
    static int NextPractice(int practice);
    static QString PracticeLabel(int practice);

    OptionsDialog(IMobileView* view, const QString& type, const QString& title, QGraphicsItem* parent = nullptr);

    SimpleButtonExtended* QuestionsPerGameButton() const { return m_nQuestionsPerGameButton; }
    SimpleButtonExtended* CaseOptionsButton() const { return m_caseOptionsButton; }
    SimpleButtonExtended* PracticeButton() const { return m_practiceButton; }
    SimpleButtonExtended* GrownUpsButton() const { return m_grownUpsButton; }
    SimpleButtonExtended* FeedbackButton() const { return m_feedbackButton; }
    SimpleButtonExtended* NewsletterButton() const { return m_newsletterSubscriptionButton; }

private:
    void OnQuestionsPerGame();
    void OnCaseOptions();
    void OnPractice();
    void OnGrownUps();

    QString m_type;
    SimpleButtonExtended* m_nQuestionsPerGameButton = nullptr;
    SimpleButtonExtended* m_caseOptionsButton = nullptr;
    SimpleButtonExtended* m_practiceButton = nullptr;
    SimpleButtonExtended* m_grownUpsButton = nullptr;
    SimpleButtonExtended* m_feedbackButton = nullptr;
    SimpleButtonExtended* m_newsletterSubscriptionButton = nullptr;
};

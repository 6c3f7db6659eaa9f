#pragma once
#include "ui/BuildConfig.h"
#include "ui/SettingsPersistence.h"
#include <memory>

// The in-memory options and the fixed tuning values the game reads. The
// options live in a SettingsPersistence record that the key-value store shares.
class Settings
{
public:
    static constexpr int CASE_UPPER = SettingsPersistence::CASE_UPPER;
    static constexpr int CASE_LOWER = SettingsPersistence::CASE_LOWER;
    static constexpr int CASE_ORIGINAL = SettingsPersistence::CASE_ORIGINAL;

    explicit Settings(AppStore store = BuildConfig::m_appStore);

    int GetNquestionsPerGame() const { return m_settingsPersistence->m_nQuestionsPerGame; }
    void SetNquestionsPerGame(int n) { m_settingsPersistence->m_nQuestionsPerGame = n; }
    int GetAnswerTextCase() const { return m_settingsPersistence->m_answerTextCase; }
    void SetAnswerTextCase(int textCase) { m_settingsPersistence->m_answerTextCase = textCase; }
    // Practice: Classic (weakest words first, the default) or Smart (mostly
    // known words, due ones first, and a few being learnt).
    static constexpr int PRACTICE_CLASSIC = SettingsPersistence::PRACTICE_CLASSIC;
    static constexpr int PRACTICE_SMART = SettingsPersistence::PRACTICE_SMART;
    int GetPractice() const { return m_settingsPersistence->m_practice; }
    void SetPractice(int practice) { m_settingsPersistence->m_practice = practice; }
    // Always false for a store that forbids outside links.
    bool GetShowExternalLinks() const;
    void SetShowExternalLinks(bool show) { m_settingsPersistence->m_bShowExternalLinks = show; }
    // Whether links, deletions and the parents' screens ask a grown-up first
    // (stored under its own key, "GrownUpCheck"; on unless turned off).
    bool GetGrownUpCheck() const { return m_bGrownUpCheck; }
    void SetGrownUpCheck(bool on) { m_bGrownUpCheck = on; }

    const std::shared_ptr<SettingsPersistence>& GetSettingsPersistence() const { return m_settingsPersistence; }
    // Replaces the options record (the stored one at start-up); none is ignored.
    void SetSettingsPersistence(std::shared_ptr<SettingsPersistence> record);

    int m_skinIndex = 0;                       // the skin in use, from "skinIndex"
    int m_startUpDelay = 100;                  // ms, period of the game screen's start-up timer
    bool bMicrophoneWorkedAtLeastOnce = false; // set by the word recorder, not stored

private:
    AppStore m_store;
    bool m_bGrownUpCheck = true;
    std::shared_ptr<SettingsPersistence> m_settingsPersistence;
};

#pragma once
#include "platform/KeyValueStore.h"

// The user options as stored under "SettingsObject" (schema version 3).
class SettingsPersistence : public StoredRecord
{
public:
    static constexpr int VERSION = 3;
    static inline const QString TYPE_NAME = QStringLiteral("SettingsPersistence");
    static constexpr int CASE_UPPER = 0;
    static constexpr int CASE_LOWER = 1;
    static constexpr int CASE_ORIGINAL = 2;
    static constexpr int PRACTICE_CLASSIC = 0;
    static constexpr int PRACTICE_SMART = 1;
    // The range the options screen offers; a stored count outside it is brought into it.
    static constexpr int QUESTIONS_PER_GAME_MIN = 3;
    static constexpr int QUESTIONS_PER_GAME_MAX = 15;

    // Registers the type with the key-value store (idempotent).
    static void RegisterRecordType();

    QString RecordTypeName() const override { return TYPE_NAME; }
    // Fields in order: version, questions per game, play word when pressed,
    // show external links, skin index, answer text case, practice.
    void WriteExternal(QDataStream& out) const override;
    // Version 1 holds fields 2 to 5 (case stays CASE_ORIGINAL), version 2 six
    // (practice stays Classic), version 3 all seven; any other version, and
    // any field the record lacks, keeps its default. The question count is
    // clamped to the options screen's range.
    void ReadExternal(QDataStream& in) override;

    int m_nQuestionsPerGame = 7;
    bool m_bPlayWordWhenPressed = true;
    bool m_bShowExternalLinks = true;
    int m_skinIndex = 0;
    int m_answerTextCase = CASE_ORIGINAL;
    int m_practice = PRACTICE_CLASSIC;
};

/*
 * Streams the options in a fixed order behind a version number. A new field goes at the end, with
 * a higher VERSION and a version test in ReadExternal, or older records would be misread.
 */
#include "ui/SettingsPersistence.h"
#include <algorithm>

void SettingsPersistence::RegisterRecordType()
{
    KeyValueStore::RegisterRecordType(TYPE_NAME, [] { return std::make_shared<SettingsPersistence>(); });
}

void SettingsPersistence::WriteExternal(QDataStream& out) const
{
    out << qint32(VERSION) << qint32(m_nQuestionsPerGame) << m_bPlayWordWhenPressed << m_bShowExternalLinks
        << qint32(m_skinIndex) << qint32(m_answerTextCase) << qint32(m_practice);
}

void SettingsPersistence::ReadExternal(QDataStream& in)
{
    RecordFieldReader reader(in);
    int version = 0;
    // Checked before any option is touched, so a rejected record leaves them all as they were.
    if (!reader.Read(version) || version < 1 || version > VERSION)
        return;
    // A stored 40 becomes 15, and a 1 becomes 3.
    if (reader.Read(m_nQuestionsPerGame))
        m_nQuestionsPerGame = std::clamp(m_nQuestionsPerGame, QUESTIONS_PER_GAME_MIN, QUESTIONS_PER_GAME_MAX);
    reader.Read(m_bPlayWordWhenPressed);
    reader.Read(m_bShowExternalLinks);
    reader.Read(m_skinIndex);
    if (version >= 2)
        reader.Read(m_answerTextCase);
    if (version >= 3)
        reader.Read(m_practice);
}

#pragma once
#include <QString>

// One selectable word set: a grade level, all grade levels, or a custom list.
// The key is the `topic` value of the words it selects.
class LevelData
{
public:
    static inline const QString ALL_LEVELS_KEY = QStringLiteral("@include_all_keys@");
    static inline const QString NO_LEVEL_KEY = QStringLiteral("n/a");

    LevelData(const QString& name, const QString& key, bool custom, bool extra)
        : m_name(name), m_key(key), m_bCustomLevel(custom), m_bExtraLevel(extra)
    {
    }

    void SetName(const QString& name) { m_name = name; }
    QString GetHomeScreenButtonLabel() const { return m_name; }
    // The name on one line: its first line break becomes a space.
    QString GetResultsLogTableLevelName() const
    {
        QString name = m_name;
        const qsizetype at = name.indexOf(QLatin1Char('\n'));
        if (at >= 0)
            name[at] = QLatin1Char(' ');
        return name;
    }
    QString GetCustomWordListsEditorButtonLabel() const { return m_bCustomLevel ? m_name : NO_LEVEL_KEY; }
    QString GetWordListEditorTitle() const { return m_name; }
    QString GetDBKey() const { return m_key; }
    bool IsCustomLevel() const { return m_bCustomLevel; }
    bool IsExtraLevel() const { return m_bExtraLevel; }

    QString m_name;
    QString m_key;
    bool m_bEnabled = true;
    bool m_bCustomLevel = false;
    bool m_bExtraLevel = false;
    unsigned m_buttonsAreaNcolumns = 0;
    unsigned m_buttonsAreaNrows = 0;
};

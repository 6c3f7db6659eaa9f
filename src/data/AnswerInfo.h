#pragma once
#include <QString>

// One answer choice of a question: the text on its button and the sound file
// ID played for it (empty when the answer has no sound).
class AnswerInfo
{
public:
    AnswerInfo() = default;
    AnswerInfo(const QString& text, const QString& soundID) : m_text(text), m_soundID(soundID) {}

    // " [AnswerInfo: m_text=..., m_soundID=...]", for logs.
    QString ToString() const
    {
        return QStringLiteral(" [AnswerInfo: m_text=") + m_text + QStringLiteral(", m_soundID=") + m_soundID
            + QStringLiteral("]");
    }
    bool operator==(const AnswerInfo&) const = default;

    QString m_text;
    QString m_soundID;
};

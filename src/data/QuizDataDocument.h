#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The parsed data file: the quiz settings (direct children of the root that
// hold text), the built-in word pages and the decoy words.
class QuizDataDocument
{
public:
    struct Page
    {
        QString questionText;
        QString questionType;  // part of speech
        QString answerText;
        QString topic;         // level key
        QString pageType;      // as written; empty when the page gives none
    };

    // Parses the file's text; none when it isn't well-formed XML.
    static std::optional<QuizDataDocument> Parse(const QByteArray& text);
    // Reads and parses a file; none when it can't be read or parsed.
    static std::optional<QuizDataDocument> ReadFile(const QString& path);

    // The text of a setting; empty when absent.
    QString Setting(const QString& name) const { return m_settings.value(name); }
    bool HasSetting(const QString& name) const { return m_settings.contains(name); }
    // The page's own type, or `defaultPageType` when it gives none.
    QString PageTypeOf(const Page& page) const;

    const QList<Page>& Pages() const { return m_pages; }
    const QStringList& DecoyWords() const { return m_decoyWords; }
    // Sound file IDs named by `extraSounds`.
    const QStringList& ExtraSounds() const { return m_extraSounds; }

private:
    QHash<QString, QString> m_settings;
    QList<Page> m_pages;
    QStringList m_decoyWords;
    QStringList m_extraSounds;
};

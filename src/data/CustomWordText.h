#pragma once
#include <QString>

// What a parent may type as a custom word or a custom list's name, and how
// two of them are compared. A word holds letters of any language, digits 0-9,
// apostrophes and hyphens; a list name the same and spaces; each at most
// MAX_CHARS characters as the reader sees them. Nothing is ever dropped or
// cut: a text that breaks a rule is refused with a message saying why.
class CustomWordText
{
public:
    static constexpr int MAX_CHARS = 20;

    // The text as it is stored: surrounding spaces removed, in the one
    // composed Unicode form, so that a letter typed two ways is one letter.
    static QString Tidy(const QString& text);
    // Why the word (after Tidy) cannot be stored, or the empty text when it can.
    static QString WordProblem(const QString& word);
    // The same for a list name.
    static QString ListNameProblem(const QString& name);
    // The key two words are compared and sorted by: letter case folded for
    // every letter ("Zoë" and "ZOË" are twins), in the composed form.
    static QString CompareKey(const QString& text);
    // The text without its accents and other combining marks ("emile" for
    // "émile"), for ordering.
    static QString PlainLetters(const QString& text);
    // Characters as the reader counts them ("é" typed as e + accent is one).
    static int CharacterCount(const QString& text);

    // A recording's file is named "<word>_<time>": the word's part is its
    // UTF-8 bytes percent-encoded except A-Z, a-z, 0-9, "-", ".", "_" and
    // "~", at most MAX_FILE_NAME_PART long (cut at a whole escape), so the
    // name is safe on every file system and the word reads back from it.
    static constexpr int MAX_FILE_NAME_PART = 200;
    static QString FileNamePart(const QString& word);
    // The word a name part gives back ("" when it gives none).
    static QString WordOfFileNamePart(const QString& part);

private:
    static QString Problem(const QString& text, bool spaces, const QString& what);
};

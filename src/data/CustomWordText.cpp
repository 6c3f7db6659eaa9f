/*
 * Checks, compares and encodes the text of custom words and list names. Problem expects text that
 * has been through Tidy and walks it by whole code points, so a letter outside the basic plane is
 * judged once and not as two surrogates. It looks for refused characters first, then for a missing
 * letter or digit, then at the length, and reports the first of these that fails. The functions
 * share no state, so they can be called in any order.
 */
#include "data/CustomWordText.h"
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace {
// The straight and the curly apostrophe are both accepted but not unified, so two words that
// differ only in this have different compare keys.
bool IsApostrophe(char32_t c) { return c == U'\'' || c == U'\u2019'; }

bool IsAllowed(char32_t c, bool spaces, bool afterLetter)
{
    if ((c >= U'0' && c <= U'9') || IsApostrophe(c) || c == U'-' || (spaces && c == U' '))
        return true;
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
        // An accent or vowel sign belongs to the letter before it; variation
        // selectors only turn a sign into a picture.
        return afterLetter && !(c >= 0xFE00 && c <= 0xFE0F) && !(c >= 0xE0100 && c <= 0xE01EF);
    // Digits of other scripts, symbols, punctuation and enclosing marks end up here.
    default:
        return false;
    }
}

// How a refused character is named in the message: itself in quotes, or its
// code when it draws nothing of its own (a space, a joiner, a lone accent).
QString Shown(char32_t c)
{
    if (c == U' ')
        return QStringLiteral("a space");
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        // At least four hex digits: a tab gives U+0009, a zero-width joiner U+200D.
        return QStringLiteral("U+") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    default:
        return QStringLiteral("\"") + QString::fromUcs4(&c, 1) + QStringLiteral("\"");
    }
}
}  // namespace

QString CustomWordText::Tidy(const QString& text)
{
    return text.trimmed().normalized(QString::NormalizationForm_C);
}

int CustomWordText::CharacterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Each call moves past one visible character and gives -1 at the end: "abc" gives 1, 2, 3, -1,
    // so 3. Empty text gives 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString CustomWordText::CompareKey(const QString& text)
{
    // Folding can leave a letter in decomposed form, so the text is composed again before keys are
    // compared.
    return Tidy(text).toCaseFolded().normalized(QString::NormalizationForm_C);
}

QString CustomWordText::PlainLetters(const QString& text)
{
    // Most words have no accent to take away.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return text;
    // Form D splits "é" into "e" and a combining accent, which the loop drops. A letter that has
    // no such split, like "ø", stays as it is.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    return plain;
}

QString CustomWordText::Problem(const QString& text, bool spaces, const QString& what)
{
    const QString allowed = QStringLiteral("letters, digits, apostrophes and hyphens");
    QStringList refused;
    bool afterLetter = false;
    bool hasLetterOrDigit = false;
    for (const char32_t c : text.toUcs4()) {
        if (!IsAllowed(c, spaces, afterLetter)) {
            const QString shown = Shown(c);
            // Each refused character is named once, however often it occurs.
            if (!refused.contains(shown))
                refused << shown;
            // An accent that follows a refused character has no letter to belong to and is refused
            // as well.
            afterLetter = false;
            continue;
        }
        const QChar::Category category = QChar::category(c);
        const bool mark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining;
        const bool letterOrDigit = (c >= U'0' && c <= U'9') || (!mark && QChar::isLetter(c));
        hasLetterOrDigit = hasLetterOrDigit || letterOrDigit;
        // A mark keeps the state, so several accents may stack on one letter; an apostrophe,
        // hyphen or space ends it.
        afterLetter = letterOrDigit || (mark && afterLetter);
    }
    if (!refused.isEmpty()) {
        const QString notAllowed = refused.join(QStringLiteral(", "))
            + (refused.size() == 1 ? QStringLiteral(" is not allowed") : QStringLiteral(" are not allowed"));
        // A list name's message fits the name dialog's short error line.
        if (spaces)
            return notAllowed + QStringLiteral(" in ") + what.toLower() + QLatin1Char('.');
        return notAllowed + QStringLiteral(": ") + what.toLower() + QStringLiteral(" may hold ") + allowed
            + QLatin1Char('.');
    }
    // Catches the empty text too, and one made of hyphens or apostrophes alone.
    if (!hasLetterOrDigit)
        return QStringLiteral("%1 needs at least one letter or digit.").arg(what);
    const int count = CharacterCount(text);
    if (count > MAX_CHARS)
        return QStringLiteral("%1 may be at most %2 characters long; this one has %3.")
            .arg(what)
            .arg(MAX_CHARS)
            .arg(count);
    return QString();
}

QString CustomWordText::WordProblem(const QString& word)
{
    return Problem(word, false, QStringLiteral("A word"));
}

QString CustomWordText::ListNameProblem(const QString& name)
{
    return Problem(name, true, QStringLiteral("A list name"));
}

QString CustomWordText::FileNamePart(const QString& word)
{
    QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(word));
    // File names are limited to 255 bytes: a very long encoding is cut at a
    // whole %XX (the rows name the file, so it still plays).
    if (encoded.size() > MAX_FILE_NAME_PART) {
        qsizetype cut = MAX_FILE_NAME_PART;
        // An escape takes three places, so one starting at 198 or 199 would be split by a cut at
        // 200, and the cut moves back to its "%". One starting at 197 just fits.
        if (const qsizetype percent = encoded.lastIndexOf(QLatin1Char('%'), cut - 1); percent > cut - 3)
            cut = percent;
        encoded.truncate(cut);
    }
    return encoded;
}

QString CustomWordText::WordOfFileNamePart(const QString& part)
{
    // For a part that was cut, this gives only the beginning of the word.
    return QUrl::fromPercentEncoding(part.toUtf8());
}

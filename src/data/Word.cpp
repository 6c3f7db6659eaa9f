/*
 * Maps text to sound file IDs by two separate routes: an exact match for a lone punctuation mark,
 * and a chain of replacements for words, whose result WordDatabase::FillSoundRows stores as
 * fileName.
 */
#include "data/Word.h"
#include <QList>
#include <QPair>

// The whole text must match, so "?!" comes back as it is. SimplifyString would leave nothing of a
// lone mark.
QString Word::GetPunctuationSoundFileID(const QString& text)
{
    if (text == QLatin1String("."))
        return QStringLiteral("punctuation_period");
    if (text == QLatin1String("?"))
        return QStringLiteral("punctuation_questionMark");
    if (text == QLatin1String("!"))
        return QStringLiteral("punctuation_exclamationPoint");
    return text;
}

QString Word::SimplifyString(const QString& text)
{
    // Order matters: "..." goes before "." so an ellipsis is removed whole.
    static const QList<QPair<QString, QString>> replacements = {
        {" ", "_"},
        {"'", ""}, {",", ""}, {"...", ""}, {"!", ""}, {QStringLiteral("\u00A1"), ""},
        {"?", ""}, {QStringLiteral("\u00BF"), ""}, {".", ""},
        {QStringLiteral("\u00E0"), "a1"}, {QStringLiteral("\u00E1"), "a2"}, {QStringLiteral("\u00E2"), "a3"},
        {QStringLiteral("\u00E6"), "a4"}, {QStringLiteral("\u00F3"), "o2"}, {QStringLiteral("\u00F4"), "o3"},
        {QStringLiteral("\u00F9"), "u1"}, {QStringLiteral("\u00FA"), "u2"}, {QStringLiteral("\u00FB"), "u3"},
        {QStringLiteral("\u00E8"), "e1"}, {QStringLiteral("\u00E9"), "e2"}, {QStringLiteral("\u00EA"), "e3"},
        {QStringLiteral("\u00ED"), "i2"}, {QStringLiteral("\u00EE"), "i3"}, {QStringLiteral("\u00EF"), "i4"},
        {QStringLiteral("\u00C7"), "C1"}, {QStringLiteral("\u00E7"), "c1"}, {QStringLiteral("\u00F1"), "n1"},
    };
    QString result = text;
    // Each pair works on the result of those before it: "l'été" becomes "lété", then "le2te2".
    // Matching case keeps "Ç" (C1) apart from "ç" (c1); other accented capitals stay unchanged.
    for (const auto& [from, to] : replacements)
        result.replace(from, to, Qt::CaseSensitive);
    return result;
}

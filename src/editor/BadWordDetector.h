#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Catches rude words typed as a custom word, also when look-alike digits or
// accented letters stand for plain letters. Matches whole words only, so
// ordinary words that merely contain an entry ("class", "grass") pass.
class BadWordDetector
{
public:
    // The first entry found in the text, or the empty text.
    static QString CheckText(const QString& text);

    // Lower case, then the look-alike table applied pair by pair in its order.
    static QString Normalise(const QString& text);
    // The entries in the order they are tested.
    static const QStringList& Entries();
    // The look-alike table, (look-alike, replacement), in its order.
    static const QList<QPair<QString, QString>>& LookAlikes();
    // Endings that still make a word the entry (plural, verb forms, "-y" ...).
    static const QStringList& Endings();
};

#pragma once
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// Catches rude words typed as a custom word, also when look-alike digits or
// accented letters stand for plain letters. An entry is caught anywhere inside
// a word ("dumbass", "bullshit"); ordinary words that hold one ("class",
// "Scunthorpe") are spared by a table of exceptions, each matching a whole
// word only, so "bass" is kept and "dumbass" is not.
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
    // Ordinary words that hold an entry, normalised.
    static const QSet<QString>& Exceptions();
    // Regular endings an exception may carry and still be spared ("passes").
    static const QStringList& Endings();
    // Whether a normalised word is an exception, with or without an ending.
    static bool Spares(const QString& word);

private:
    static QString EntryIn(const QString& piece);
};

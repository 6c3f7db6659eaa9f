#pragma once
#include <QString>

// Word text utilities: how a word's text becomes its sound file ID.
class Word
{
public:
    // "." -> "punctuation_period", "?" -> "punctuation_questionMark",
    // "!" -> "punctuation_exclamationPoint"; any other text unchanged.
    static QString GetPunctuationSoundFileID(const QString& text);
    // The sound file ID of a built-in word (spaces to "_", punctuation removed,
    // lower-case accented letters spelled as base letter plus digit).
    static QString SimplifyString(const QString& text);
};

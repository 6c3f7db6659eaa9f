#pragma once
#include "data/WordStateRule.h"
#include <QColor>

// The colour of a word's state on the word wall, on screen and in print:
// white new, yellow learning, green known, pink due.
inline QColor WordStateFill(WordStateRule::State state)
{
    using State = WordStateRule::State;
    switch (state) {
    case State::Learning: return QColor(0xFF, 0xD2, 0x3F);
    case State::Known: return QColor(0x3D, 0xDC, 0x84);
    case State::Due: return QColor(0xFF, 0x8F, 0xC8);
    case State::New: break;
    }
    return QColor(0xFF, 0xFF, 0xFF);
}

#pragma once

class SimpleButtonExtended;

namespace LabelFit {
// Shrinks a button's label where it does not fit its field at the art's size
// (a long custom list name): no word wider than the field, no more lines than
// it holds, down to `smallestSize`. A label still too long there is set at
// that size on as many lines as the field holds (two at most), the last one
// ending in an ellipsis. An art size below `smallestSize` is raised to it.
// Labels that fit keep the art's size; the button centres the result.
void FitLabel(SimpleButtonExtended* button, int smallestSize = 8);
}

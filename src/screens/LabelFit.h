#pragma once

class ArtButton;

namespace LabelFit {
// Shrinks a button's label where it does not fit its field at the art's size
// (a long custom list name), and centres it vertically in its field, so that
// one line sits as well as two in a field made for two. Labels that fit keep
// the art's size.
void FitLabel(ArtButton* button, int minimumSize = 7);
}

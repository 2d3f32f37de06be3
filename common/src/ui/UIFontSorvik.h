// The three font faces of the toolkit, the same in every extension. Names that are
// not installed fall back to DejaVu at the requested size, keeping their weight.
#pragma once

#include "ui/Font.h"

class UIFontSorvik {
public:
    static ui::Font defaultFontOfSize(double size);
    static ui::Font defaultBoldFontOfSize(double size);
    static ui::Font defaultItalicFontOfSize(double size);
};

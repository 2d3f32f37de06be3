// Helpers for laying out editor buttons.
#pragma once

#include "ui/Button.h"

class PluginViewUIFactory {
public:
    // Grows the button's touch area by `touchInsets` around `imageRect` while its image
    // stays in `imageRect`.
    static void locateButton(ui::Button& button, const cg::Rect& imageRect, const cg::EdgeInsets& touchInsets);
};

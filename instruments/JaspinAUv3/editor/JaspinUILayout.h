#pragma once

// What the Jaspin editor shows that is not engine state: its one page, the control bound
// to each macro parameter and the tube display that follows the "BITE" knob.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/ImageView.h"
#include "ui/SVOptSliderButton.h"
#include "ui/View.h"

class JaspinUILayout {
public:
    uint64_t currentPageNumber = 0;
    uint64_t numberOfPages = 1;
    // Not made by this editor; kept for panels that carry them.
    std::shared_ptr<ui::View> tabControl;
    std::shared_ptr<ui::View> tabLeds;
    // One view per page, its tag its number.
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    // Entry i: the control bound to macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>> uiControls;
    std::shared_ptr<SVOptSliderButton> tube;
};

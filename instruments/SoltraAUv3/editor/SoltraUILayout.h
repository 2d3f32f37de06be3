#pragma once

// What the Soltra editor shows that is not engine state: its two pages, the control bound
// to each macro parameter, the tab button, the page shown and whether page pictures are
// held back.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/ImageView.h"
#include "ui/SVOptSliderButton.h"
#include "ui/ToggleButton.h"
#include "ui/View.h"

class SoltraUILayout {
public:
    // When set, updating the page loads no page picture.
    bool hidden = false;
    uint64_t currentPageNumber = 0;
    uint64_t numberOfPages = 2;
    // The tab button; its value is the page shown.
    std::shared_ptr<ToggleButton> tabControl;
    // Not made by this panel; kept for panels that carry them.
    std::shared_ptr<ui::View> tabLeds;
    std::shared_ptr<SVOptSliderButton> tube;
    // One view per page, its tag its number.
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    // Entry i: the control bound to macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>> uiControls;
};

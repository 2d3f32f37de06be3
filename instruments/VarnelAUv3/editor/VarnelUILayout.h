#pragma once

// What the Varnel editor shows that is not engine state: its two pages, the control bound
// to each macro parameter, the page slider with its two LEDs, the page shown and whether
// everything is hidden.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "VarnelTabSlider.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class VarnelUILayout {
public:
    bool hidden = false;
    uint64_t currentPageNumber = 0;
    uint64_t numberOfPages = 2;
    // One view per page, its tag its number.
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    // Entry i: the control bound to macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>> uiControls;
    std::shared_ptr<VarnelTabSlider> tabSlider;
    // Not made by this editor; kept for panels that carry one.
    std::shared_ptr<ui::View> tabControl;
    // Tagged with their page number.
    std::array<std::shared_ptr<ui::ImageView>, 2> tabLeds;
};

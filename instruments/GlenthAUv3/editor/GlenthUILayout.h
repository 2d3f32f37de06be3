#pragma once

// What the Glenth editor shows that is not engine state: its two pages (the panel and
// the glare over the program display, kept hidden), the control bound to each macro
// parameter, the category column, the effect slot selector with its type label, and
// the chord switch.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ImageView.h"
#include "ui/SVToggleSwitch.h"
#include "ui/VISegmentedControl.h"
#include "ui/View.h"

class GlenthUILayout {
public:
    bool hidden = false;
    uint64_t currentPageNumber = 0;
    uint64_t numberOfPages = 2;
    // One view per page, its tag its number.
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    // Entry i: the control bound to macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>> uiControls;
    std::shared_ptr<VISegmentedControl> categoryControl;
    std::shared_ptr<VISegmentedControl> fxControl;
    std::shared_ptr<ui::ImageView> effectLabel;
    std::string effectLabelName;
    std::shared_ptr<SVToggleSwitch> chordButton;
};

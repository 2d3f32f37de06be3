#pragma once

// What the Hespa editor shows that is not engine state: its two pages, the control bound
// to each macro parameter, the tab button with its page LEDs, the MG LEDs of page 1, the
// page shown and whether everything is hidden.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class HespaUILayout {
public:
    bool hidden = false;
    uint64_t currentPageNumber = 0;
    uint64_t numberOfPages = 2;
    // One view per page, its tag its number.
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    // Entry i: the control bound to macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>> uiControls;
    std::shared_ptr<ui::Button> tabButton;
    std::array<std::shared_ptr<ui::ImageView>, 2> tabLeds;
    std::shared_ptr<ui::ImageView> mg1LED;
    std::shared_ptr<ui::ImageView> mg2LED;
};

#pragma once

// What the Wenlo editor shows that is not engine state: its two pages, the knob bound to
// each macro parameter, the page shown and whether page pictures may be loaded.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/ImageView.h"
#include "ui/View.h"

class WenloUILayout {
public:
    // When set, updatePage loads no page picture; the panel itself never sets it.
    bool hidden = false;
    uint64_t currentPageNumber = 0;
    uint64_t numberOfPages = 2;
    // One view per page, its tag its number.
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    // Entry i: the knob bound to macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>> uiControls;
};

#pragma once

// What the Pendro editor shows that is not engine state: its one page, the control bound
// to each macro parameter and the four rings that turn behind the knobs.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/ImageView.h"
#include "ui/View.h"

class PendroUILayout {
public:
    bool hidden = false;
    uint64_t currentPageNumber = 0;
    uint64_t numberOfPages = 1;
    // One view per page, its tag its number.
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    // Entry i: the control bound to macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>> uiControls;
    // Glide, Twist, Tone, Output.
    std::vector<std::shared_ptr<ui::ImageView>> rings;
};

#pragma once

// The views of the Vossel panel the editor keeps hold of: the two page layers and the
// controls that follow parameters (the knobs, the page button and the text controls).

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/ImageView.h"

struct VosselUILayout {
    bool hidden = false;
    uint64_t currentPageNumber = 0;
    uint64_t numberOfPages = 2;
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    std::vector<std::shared_ptr<ui::View>> uiControls;
};

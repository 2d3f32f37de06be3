#pragma once

// The views of the Fornel panel the editor keeps hold of: the eight pages, the control of
// each macro parameter, the screen and its layers, the captions, the route map with its
// tabs and the two information pages.

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/Layer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/VISegmentedControl.h"

struct FornelUILayout {
    bool hidden = false;
    uint64_t currentPageNumber = 0;
    uint64_t numberOfPages = 8;
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    // Entry i: the control of macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>> uiControls;
    std::shared_ptr<ui::View> backgroundView;
    std::vector<std::shared_ptr<ca::Layer>> screenLayers;
    std::vector<std::shared_ptr<ui::Label>> labels;
    // Tabs 0-5, then the two information buttons.
    std::vector<std::shared_ptr<ui::Button>> tabButtons;
    std::shared_ptr<VISegmentedControl> pageControl;
    std::shared_ptr<ui::ImageView> zoneMapBackground;
    std::shared_ptr<ui::ImageView> zoneDisplayBackground;
    std::shared_ptr<ui::Label> zoneNameLabel;
    std::shared_ptr<ui::ImageView> gameLogoImage;
    std::shared_ptr<ui::Label> gameCopyrightLabel;
    std::shared_ptr<ui::Button> gameInfoCloseButton;
    std::shared_ptr<ui::ImageView> orvalleInfoLogoImage;
    std::vector<std::shared_ptr<ui::Label>> orvalleInfoLabels;
    std::shared_ptr<ui::Button> orvalleInfoCloseButton;
};

#pragma once

// The Brenik page: the page view, the control bound to each macro parameter, the five LCD
// displays with the text last drawn into each, and the four rhythm-variation buttons. The
// editor builds, fills, lays out and releases it; releasing leaves it hidden.

#include <memory>
#include <string>
#include <vector>

#include "ui/ImageView.h"
#include "ui/SorvikPanelLayout.h"
#include "ui/View.h"

class BrenikUILayout : public SorvikPanelLayout {
public:
    std::shared_ptr<ui::View> pageView;
    std::shared_ptr<ui::ImageView> ampTypeDisplayImageView;
    std::string ampTypeName;
    std::shared_ptr<ui::ImageView> rhythmStartDisplayImageView;
    std::string rhythmStartValue;
    std::shared_ptr<ui::ImageView> rhythmLoopStartDisplayImageView;
    std::string rhythmLoopStartValue;
    std::shared_ptr<ui::ImageView> rhythmLoopEndDisplayImageView;
    std::string rhythmLoopEndValue;
    std::shared_ptr<ui::ImageView> rhythmRatioDisplayImageView;
    std::string rhythmRatioValue;
    // Entries 0-3; null where no button was made.
    std::vector<std::shared_ptr<ui::View>> rhythmVariationButtons;
};

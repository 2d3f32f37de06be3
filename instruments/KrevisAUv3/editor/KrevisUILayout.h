#pragma once

// What the Krevis editor shows that is not engine state: the two page views, the control
// bound to each macro parameter, the upper and lower control groups (the lower ones give
// way to the long keyboard), the drawer and voice-assign buttons, the sound knob and the
// two effect type labels.

#include <memory>
#include <vector>

#include "KrevisTypeLabel.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleButton.h"
#include "ui/SorvikPanelLayout.h"

class KrevisUILayout : public SorvikPanelLayout {
public:
    std::vector<std::shared_ptr<ui::View>> lowerViews;
    std::vector<std::shared_ptr<ui::View>> upperViews;
    std::shared_ptr<SVToggleButton> keyboardButton;
    std::shared_ptr<SVToggleButton> voiceAssignButton;
    std::shared_ptr<SVOptSliderButton> soundKnob;
    std::shared_ptr<KrevisTypeLabel> fx1TypeLabel;
    std::shared_ptr<KrevisTypeLabel> fx2TypeLabel;
};

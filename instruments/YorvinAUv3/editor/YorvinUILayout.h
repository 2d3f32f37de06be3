#pragma once

// What the Yorvin editor shows that is not engine state: beside the pages and the control
// table, the main view with the tilted screen panel, its two screens (0 EDIT, 1 EFFECT)
// and their EDIT/EFFECT selector, the scan line and the overlay, the three selector
// cursors with the rectangles they move between, and the transposition up button.
// currentPageNumber is the screen shown.

#include <memory>
#include <vector>

#include "SVVIScreenTopView.h"
#include "graphics/Geometry.h"
#include "ui/Button.h"
#include "ui/SorvikPanelLayout.h"
#include "ui/VISegmentedControl.h"
#include "ui/View.h"

class YorvinUILayout : public SorvikPanelLayout {
public:
    std::shared_ptr<ui::View> mainView;
    std::shared_ptr<VISegmentedControl> screenSwitch;
    std::shared_ptr<SVVIScreenTopView> panelNoiseView;
    std::shared_ptr<ui::View> panelScanLineView;
    std::shared_ptr<ui::View> panelView;
    // Tagged 0 and 1.
    std::vector<std::shared_ptr<ui::View>> screens;
    std::shared_ptr<ui::View> effectCursor;
    std::shared_ptr<ui::View> waveformCursor;
    std::shared_ptr<ui::View> transposeCursor;
    // One per selector choice, in selector index order, in their screen's coordinates.
    std::vector<cg::Rect> waveformRects;
    std::vector<cg::Rect> transposeRects;
    std::vector<cg::Rect> effectRects;
    std::shared_ptr<ui::Button> transposeUpButton;
};

/*
 * Gathers the editor's views in one plain struct, so that code holding the layout can reach a
 * control by its role or its index. The vectors start empty and the single pointers null until the
 * editor is built. Ownership is shared: a view lives as long as this struct or another holder
 * keeps it.
 */
#pragma once

// The Medrin editor's page views and controls by role.

#include <cstdint>
#include <memory>
#include <vector>

#include "AUv3MedrinWaveformView.h"
#include "MedrinKeyzoneView.h"
#include "MedrinLoopTransposeView.h"
#include "SVMedrinVerticalSlider.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ToggleButton.h"
#include "ui/View.h"

struct RexUILayout {
    bool hidden = false;
    // Counted from 0, so with four pages the last one is 3.
    uint64_t currentPageNumber = 0;
    uint64_t numberOfPages = 4;
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    // Entry i: the control bound to macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>> uiControls;
    std::vector<std::shared_ptr<ui::View>> sharedEditControls;
    std::vector<std::shared_ptr<ui::View>> sharedPerformControls;
    std::vector<std::shared_ptr<ui::ImageView>> synthPageKnobLeds;
    // Indexed by slice-parameter mode; entry 7 is the label of the preview mode.
    std::vector<std::shared_ptr<ui::Label>> rexParamLabels;
    std::vector<std::shared_ptr<ui::Label>> rexFileLabels;
    std::vector<std::shared_ptr<ToggleButton>> rexSelectButtons;
    std::vector<std::shared_ptr<SVMedrinVerticalSlider>> partSliders;
    std::vector<std::shared_ptr<ui::Label>> currentLoopSelectors;
    // Entry 2 is selected for page 2 and for page 3, so a tab's index is not always the page
    // number.
    std::vector<std::shared_ptr<ToggleButton>> tabButtons;
    std::shared_ptr<MedrinLoopTransposeView> transposeView;
    std::shared_ptr<ui::ImageView> filterLed;
    std::shared_ptr<ui::ImageView> waveformLed;
    std::shared_ptr<ui::ImageView> destinationLed;
    std::shared_ptr<ui::View> padView;
    std::shared_ptr<AUv3MedrinWaveformView> waveformViewInactive;
    std::shared_ptr<AUv3MedrinWaveformView> waveformViewActive;
    std::shared_ptr<MedrinKeyzoneView> keyzoneView;
    std::shared_ptr<ui::Label> rexLoopName;
    std::shared_ptr<ui::Label> rexLoopInfo;
    std::shared_ptr<ui::Label> notesToSlotLabel;
    std::shared_ptr<ToggleButton> keysPageButton;
    std::shared_ptr<ToggleButton> padPageButton;
    std::shared_ptr<ToggleButton> sliceButton;
    std::shared_ptr<ToggleButton> loopButton;
    std::shared_ptr<ToggleButton> followLoopPlaybackButton;
    std::shared_ptr<ui::Button> waveformTriggerButton;
};

#pragma once

// What the Palvio editor shows that is not engine state: its pages, the table of the
// control bound to each macro parameter, the tab selector, the effect edit captions and
// the glare overlay, with the page shown and whether everything is hidden.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/VISegmentedControl.h"
#include "ui/View.h"

class PalvioUILayout {
public:
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    uint64_t currentPageNumber() const { return currentPageNumber_; }
    void setCurrentPageNumber(uint64_t page) { currentPageNumber_ = page; }
    uint64_t numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(uint64_t count) { numberOfPages_ = count; }

    // One view per page, its tag its number.
    std::vector<std::shared_ptr<ui::ImageView>>& pages() { return pages_; }
    // Entry i: the control bound to macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>>& uiControls() { return uiControls_; }

    const std::shared_ptr<VISegmentedControl>& tabControl() const { return tabControl_; }
    void setTabControl(std::shared_ptr<VISegmentedControl> control) { tabControl_ = std::move(control); }
    const std::shared_ptr<ui::Label>& effect1EditLabel1() const { return effect1EditLabel1_; }
    void setEffect1EditLabel1(std::shared_ptr<ui::Label> label) { effect1EditLabel1_ = std::move(label); }
    const std::shared_ptr<ui::Label>& effect1EditLabel2() const { return effect1EditLabel2_; }
    void setEffect1EditLabel2(std::shared_ptr<ui::Label> label) { effect1EditLabel2_ = std::move(label); }
    const std::shared_ptr<ui::Label>& effect2EditLabel1() const { return effect2EditLabel1_; }
    void setEffect2EditLabel1(std::shared_ptr<ui::Label> label) { effect2EditLabel1_ = std::move(label); }
    const std::shared_ptr<ui::Label>& effect2EditLabel2() const { return effect2EditLabel2_; }
    void setEffect2EditLabel2(std::shared_ptr<ui::Label> label) { effect2EditLabel2_ = std::move(label); }
    const std::shared_ptr<ui::ImageView>& glareView() const { return glareView_; }
    void setGlareView(std::shared_ptr<ui::ImageView> view) { glareView_ = std::move(view); }

private:
    bool hidden_ = false;
    uint64_t currentPageNumber_ = 0;
    uint64_t numberOfPages_ = 2;
    std::vector<std::shared_ptr<ui::ImageView>> pages_;
    std::vector<std::shared_ptr<ui::View>> uiControls_;
    std::shared_ptr<VISegmentedControl> tabControl_;
    std::shared_ptr<ui::Label> effect1EditLabel1_;
    std::shared_ptr<ui::Label> effect1EditLabel2_;
    std::shared_ptr<ui::Label> effect2EditLabel1_;
    std::shared_ptr<ui::Label> effect2EditLabel2_;
    std::shared_ptr<ui::ImageView> glareView_;
};

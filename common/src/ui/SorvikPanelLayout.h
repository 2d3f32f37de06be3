// What the shared panel methods of an editor work on, beside the editor's own views:
// whether the panel is hidden, the page shown, the page views (each tagged with its page
// number) and the control bound to each macro parameter. An editor's layout holder
// derives from it and adds its own views.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/ImageView.h"
#include "ui/View.h"

class SorvikPanelLayout {
public:
    virtual ~SorvikPanelLayout() = default;

    bool hidden = false;
    uint64_t currentPageNumber = 0;
    uint64_t numberOfPages = 2;
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    // Entry i: the control bound to macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>> uiControls;
};

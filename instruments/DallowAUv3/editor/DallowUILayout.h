#pragma once

// The Dallow panel's outlets: the control bound to each macro parameter and the two page
// views.

#include <memory>
#include <vector>

#include "ui/ImageView.h"
#include "ui/View.h"

class DallowUILayout {
public:
    // Entry i: the control whose tag is macro parameter i, or null.
    std::vector<std::shared_ptr<ui::View>> uiControls;
    // One view per page, its tag its number.
    std::vector<std::shared_ptr<ui::ImageView>> pages;
};

// The creation shared by the one-page synthesizer panels: the audio unit held weakly,
// the image bundle of the instrument's image locator, an empty note stack, a layout on
// page 0 of one page, a fresh tooltip provider and the panel's image distributor, made
// on first use. An editor names its layout (with `currentPageNumber`, `numberOfPages` and
// the `uiControls` table), its image locator (a static `bundle()`), its tooltip provider
// and its image distributor (made from the image bundle), and builds its panel on top.
#pragma once

#include <memory>

#include "ui/SorvikInstrumentEditorController.h"

template <class Layout, class ImageLocator, class TooltipProvider, class Images>
class SinglePageEditorController : public SorvikInstrumentEditorController {
public:
    explicit SinglePageEditorController(const std::shared_ptr<au::AudioUnit>& audioUnit)
        : SorvikInstrumentEditorController(audioUnit, std::make_shared<TooltipProvider>(),
                                           ImageLocator::bundle()),
          layout_(std::make_unique<Layout>()) {
        stackNotes_.fill(0);
        layout_->currentPageNumber = 0;
        layout_->numberOfPages = 1;
    }

    Layout* layout() const { return layout_.get(); }

    Images& imageManager() {
        if (!imageManager_)
            imageManager_ = std::make_unique<Images>(imageBundle());
        return *imageManager_;
    }

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }

    std::unique_ptr<Layout> layout_;
    std::unique_ptr<Images> imageManager_;
};

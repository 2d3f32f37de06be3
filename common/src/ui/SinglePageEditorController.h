// The creation shared by the one-page synthesizer panels: the audio unit held weakly,
// the image bundle of the instrument's image locator, an empty note stack, a layout on
// page 0 of one page and a fresh tooltip provider. An editor names its layout (with
// `currentPageNumber`, `numberOfPages` and the `uiControls` table), its image locator
// (a static `bundle()`) and its tooltip provider, and builds its panel on top.
#pragma once

#include <memory>

#include "ui/SorvikInstrumentEditorController.h"

template <class Layout, class ImageLocator, class TooltipProvider>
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

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }

    std::unique_ptr<Layout> layout_;
};

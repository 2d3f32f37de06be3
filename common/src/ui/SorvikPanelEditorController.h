// The panel methods several instrument editors share on top of the common editor core:
// the outlets every panel starts from (a clear view clipping to its bounds, the tooltip,
// the background, an empty control table, the page views), the page shown with its picture
// loaded when first shown, values both ways for the toolkit's value controls, a tooltip
// over any rectangle, and the step count of a macro parameter. An editor supplies its
// layout, pictures and frames and builds its own controls.
#pragma once

#include <memory>
#include <string>

#include "ui/SorvikInstrumentEditorController.h"
#include "ui/SorvikPanelLayout.h"

class SorvikPanelEditorController : public SorvikInstrumentEditorController {
public:
    using SorvikInstrumentEditorController::SorvikInstrumentEditorController;

    // Builds the panel once: the common outlets, then setupMacroControls, setupKeyboard
    // and setupProgramSection.
    void setupOutlets();
    // The tooltip's colours; the common ones unless the panel has its own.
    virtual void setupTooltipColor() { SorvikInstrumentEditorController::setupTooltipColor(); }

    // The page of the layout's page number is shown (none while the layout is hidden) and
    // gets its picture the first time it is shown.
    void updatePage() override;
    static void showPageLayout(SorvikPanelLayout& layout);

    // Every control of the layout takes its macro parameter's value.
    void updateControls() override;
    void updateControls(SorvikPanelLayout& layout);
    // Knobs, bar sliders, LED selectors, toggle switches and segmented controls; anything
    // else is left alone.
    void controlValueChanged(ui::Control& sender) override;
    void updateControlValue(ui::View& control) override;

    // Shows the value and caption of macro parameter `index` for `sender` over `rect`
    // (tooltip coordinates), after the tooltip's delay.
    void showTooltip(ui::View& sender, int index, const cg::Rect& rect);
    using SorvikInstrumentEditorController::showTooltip;

    // The step count of the macro parameter's description; 0 without one.
    float getMacroParameterStep(int index) const;

protected:
    virtual SorvikPanelLayout* panelLayout() const = 0;
    virtual std::shared_ptr<ui::Image> backgroundImage() = 0;
    virtual cg::Rect pageFrame() const = 0;
    // The picture of a page, loaded when the page is first shown.
    virtual std::string pageImageName(uint64_t page) const = 0;
    virtual void setupMacroControls() = 0;
    virtual void setupKeyboard() = 0;
    virtual void setupProgramSection() = 0;

    ControlTable* controlTable() override {
        SorvikPanelLayout* layout = panelLayout();
        return layout ? &layout->uiControls : nullptr;
    }
};

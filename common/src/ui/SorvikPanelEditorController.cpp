#include "ui/SorvikPanelEditorController.h"

#include <cstring>

#include "foundation/RunLoop.h"
#include "plugin/MacroParameterControl.h"
#include "ui/SVBarSlider.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleLeds.h"
#include "ui/SVToggleSwitch.h"
#include "ui/VISegmentedControl.h"

namespace {

// The value controls whose value is their macro parameter's, both ways.
VIControl* boundControl(ui::View& view) {
    if (dynamic_cast<SVOptSliderButton*>(&view) || dynamic_cast<VISegmentedControl*>(&view) ||
        dynamic_cast<SVToggleLeds*>(&view) || dynamic_cast<SVToggleSwitch*>(&view) ||
        dynamic_cast<SVBarSlider*>(&view))
        return static_cast<VIControl*>(&view);
    return nullptr;
}

} // namespace

void SorvikPanelEditorController::setupOutlets() {
    SorvikPanelLayout* layout = panelLayout();
    if (!layout)
        return;
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();

    baseView_ = std::make_shared<ui::ImageView>(view()->bounds());
    baseView_->setUserInteractionEnabled(true);
    baseView_->setMultipleTouchEnabled(true);
    baseView_->setBackgroundColor(ui::Color::clearColor());
    baseView_->setImage(backgroundImage());
    baseView_->setContentMode(ui::ContentMode::Top);
    view()->addSubview(baseView_);

    layout->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout->pages.clear();
    for (uint64_t page = 0; page < layout->numberOfPages; ++page) {
        auto pageView = std::make_shared<ui::ImageView>(pageFrame());
        pageView->setBackgroundColor(ui::Color::clearColor());
        pageView->setTag(int64_t(page));
        pageView->setHidden(false);
        pageView->setUserInteractionEnabled(true);
        pageView->setMultipleTouchEnabled(true);
        baseView_->addSubview(pageView);
        layout->pages.push_back(std::move(pageView));
    }
    setupMacroControls();
    setupKeyboard();
    setupProgramSection();
}

void SorvikPanelEditorController::updatePage() {
    SorvikPanelLayout* layout = panelLayout();
    if (!layout)
        return;
    showPageLayout(*layout);
    const uint64_t current = layout->currentPageNumber;
    if (layout->hidden || current >= layout->pages.size())
        return;
    const auto& page = layout->pages[size_t(current)];
    if (!page->image())
        page->setImage(loadImage(pageImageName(current)));
}

void SorvikPanelEditorController::showPageLayout(SorvikPanelLayout& layout) {
    for (const auto& page : layout.pages)
        if (page)
            page->setHidden(layout.hidden || uint64_t(page->tag()) != layout.currentPageNumber);
}

void SorvikPanelEditorController::updateControls() {
    if (SorvikPanelLayout* layout = panelLayout())
        updateControls(*layout);
}

void SorvikPanelEditorController::updateControls(SorvikPanelLayout& layout) {
    // A copy: a control's update never changes the table, but a subclass hook might.
    const std::vector<std::shared_ptr<ui::View>> controls = layout.uiControls;
    for (const auto& control : controls)
        if (control)
            updateControlValue(*control);
}

void SorvikPanelEditorController::controlValueChanged(ui::Control& sender) {
    if (VIControl* control = boundControl(sender))
        setMacroParameter(int(sender.tag()), control->value());
}

void SorvikPanelEditorController::updateControlValue(ui::View& view) {
    if (VIControl* control = boundControl(view))
        control->setValue(getMacroParameter(int(view.tag())));
}

void SorvikPanelEditorController::showTooltip(ui::View& sender, int index, const cg::Rect& rect) {
    if (!tooltip_)
        return;
    const cg::Rect frame = rect.integral();
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    const std::weak_ptr<ui::View> weakSender = sender.shared_from_this();
    // Text and caption are read when the delayed step runs, so they show the latest value.
    fnd::RunLoop::main().performAfter(
        kTooltipDelay,
        [weakSelf, weakSender, frame, index] {
            const auto self = weakSelf.lock();
            const auto senderView = weakSender.lock();
            if (!self || !senderView)
                return;
            auto& editor = static_cast<SorvikPanelEditorController&>(*self);
            if (!editor.tooltip_)
                return;
            editor.tooltip_->setFrame(frame);
            editor.tooltip_->setValueDisplay(editor.getTooltipText(index), editor.getTooltipCaption(index),
                                             senderView);
        },
        this);
}

float SorvikPanelEditorController::getMacroParameterStep(int index) const {
    Processor* processor = getProcessor();
    if (!processor || index < 0 || !processor->getController())
        return 0.0f;
    const auto* control = processor->getController()->getControl(static_cast<unsigned long>(index));
    const auto* description = control ? control->getParameterDescription() : nullptr;
    return description ? description->steps : 0.0f;
}

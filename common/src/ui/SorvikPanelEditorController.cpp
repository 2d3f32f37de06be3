/*
 * Drives an instrument panel while it is on screen. Appearing registers the observers, refreshes
 * the controls and starts the display timer and animation; disappearing stops both, and the timer
 * object stays for the next appearance. A control and its macro parameter are tied by the
 * control's tag, which carries values both ways and picks the tooltip. The helpers take the
 * panel's layout by reference and share its control table and page list: bindControl fills slots
 * that must already exist, the update functions walk them, and releasePanel empties them.
 */
#include "ui/SorvikPanelEditorController.h"

#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/PluginMacroControllable.h"
#include "ui/NavigationController.h"
#include "ui/SVChooseScaleViewController.h"
#include "ui/SVToggleLeds.h"
#include "ui/SVToggleSwitchLeds.h"
#include "ui/VIControl.h"
#include "ui/VISegmentedControl.h"

SorvikPanelEditorController::SorvikPanelEditorController(
    const std::shared_ptr<au::AudioUnit>& audioUnit,
    std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> tooltips, const fnd::Bundle* imageBundle)
    : SorvikInstrumentEditorController(audioUnit, std::move(tooltips), imageBundle) {}

SorvikPanelEditorController::~SorvikPanelEditorController() {
    // Drops delayed calls still queued for this object, which would otherwise run on a destroyed
    // controller.
    fnd::RunLoop::main().cancelPerforms(this);
    disposeTimer();
    removeObserver();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// ---- life cycle

void SorvikPanelEditorController::viewWillAppear(bool animated) {
    // The grandparent's step only: the order of the refresh differs from the common core's.
    ui::ViewController::viewWillAppear(animated);
    // Observers come first, so an engine change reported from here on is followed, while the
    // refresh below picks up whatever changed off screen.
    addObserver();
    scaleChordModeChanged();
    updateControls();
    updateProgramControls();
}

void SorvikPanelEditorController::viewDidAppear(bool animated) {
    SorvikInstrumentEditorController::viewDidAppear(animated);
    // Does nothing unless createTimer has run before.
    startTimer();
    startAnimation();
}

void SorvikPanelEditorController::viewDidDisappear(bool animated) {
    SorvikInstrumentEditorController::viewDidDisappear(animated);
    stopTimer();
    stopAnimation();
}

void SorvikPanelEditorController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
}

// ---- display timer

void SorvikPanelEditorController::createTimer() {
    // An earlier timer is stopped and dropped first. The new one stays idle until startTimer. The
    // controller must already be owned by a shared_ptr, because shared_from_this needs that owner,
    // so a constructor cannot call this.
    disposeTimer();
    if (timer_)
        return;
    timer_ = std::make_unique<AUv3TimerObject>();
    // The timer holds its delegate weakly: an alias of the controller's own ownership.
    timer_->setDelegate(std::shared_ptr<AUv3TimerObjectDelegate>(shared_from_this(), this));
}

void SorvikPanelEditorController::disposeTimer() {
    if (!timer_)
        return;
    timer_->stop();
    timer_.reset();
}

void SorvikPanelEditorController::startTimer() {
    if (!timer_)
        return;
    // Stopping first makes a repeated start harmless. The interval is asked for at each start, so
    // a changed one takes effect at the next start.
    stopTimer();
    timer_->startWithInterval(timerInterval());
}

void SorvikPanelEditorController::stopTimer() {
    if (timer_)
        timer_->stop();
}

void SorvikPanelEditorController::timerFiredFunction(fnd::Timer& timer, AUv3TimerObject&) {
    timerFired(timer);
}

// ---- value flow

void SorvikPanelEditorController::controlValueChanged(ui::Control& sender) {
    // The tag is the parameter index and the value goes out unconverted. Senders that are not a
    // VIControl are ignored.
    if (auto* control = dynamic_cast<VIControl*>(&sender))
        setMacroParameter(static_cast<int>(sender.tag()), control->value());
}

void SorvikPanelEditorController::updateControlValue(ui::View& view) {
    if (auto* control = dynamic_cast<VIControl*>(&view))
        control->setValue(getMacroParameter(static_cast<int>(view.tag())));
}

// ---- tooltips

void SorvikPanelEditorController::showTooltip(ui::Control& sender, bool exclude) {
    if (!tooltip_ || !dynamic_cast<VIControl*>(&sender))
        return;
    const int64_t tag = sender.tag();
    // With exclude false, the excluded controls show their tooltip too.
    if (exclude && isTooltipExcluded(tag))
        return;
    // A switch with LEDs lies outside the view tree; its button shows where it is.
    const ui::View* anchor = &sender;
    if (const auto* leds = dynamic_cast<SVToggleSwitchLeds*>(&sender); leds && leds->button())
        anchor = leds->button().get();
    if (const auto* leds = dynamic_cast<SVToggleLeds*>(&sender); leds && leds->button())
        anchor = leds->button().get();
    cg::Rect frame = tooltip_->convertFrame(*anchor);
    // A segmented control lies outside the view tree; the bubble spans all its buttons.
    if (const auto* segmented = dynamic_cast<VISegmentedControl*>(&sender);
        segmented && !segmented->buttons().empty()) {
        // The null rectangle marks that no button has been seen yet, so the first frame is taken
        // as it is. Buttons spanning x 10 to 40 and 45 to 75 give one frame from 10 to 75.
        frame = cg::Rect::null();
        for (const auto& button : segmented->buttons()) {
            const cg::Rect r = tooltip_->convertFrame(*button);
            frame = frame.isNull() ? r : frame.unionWith(r);
        }
    }
    showTooltip(sender, int(tag), frame);
}

// ---- panel outlets and pages

void SorvikPanelEditorController::updatePage(SorvikPanelLayout& layout, const std::string& pageImagePrefix) {
    // Visibility goes by a page's tag, the picture below by its position in the list, so page i
    // must carry tag i for both to mean the same page.
    showPageLayout(layout);
    const uint64_t current = layout.currentPageNumber;
    if (layout.hidden || current >= layout.pages.size())
        return;
    const auto& page = layout.pages[size_t(current)];
    // A picture is loaded when its page is first shown and then kept: prefix "page" with current
    // page 2 loads "page2". If the image is missing, the next call tries again.
    if (page && !page->image())
        page->setImage(loadImage(pageImagePrefix + std::to_string(current)));
}

void SorvikPanelEditorController::showPageLayout(SorvikPanelLayout& layout) {
    for (const auto& page : layout.pages)
        if (page)
            page->setHidden(layout.hidden || uint64_t(page->tag()) != layout.currentPageNumber);
}

void SorvikPanelEditorController::releaseControls(SorvikPanelLayout& layout) {
    for (const auto& control : layout.uiControls)
        if (control)
            control->removeFromSuperview();
    // The table is left with no slots, so bindControl stores nothing until it has been sized
    // again.
    layout.uiControls.clear();
}

void SorvikPanelEditorController::releasePanel(SorvikPanelLayout& layout, const std::shared_ptr<ui::View>& padView,
                                               std::vector<std::shared_ptr<MomentarySwitch>>& pads) {
    releaseControls(layout);
    for (const auto& pad : pads)
        pad->removeFromSuperview();
    pads.clear();
    if (padView)
        padView->removeFromSuperview();
    for (const auto& page : layout.pages)
        page->removeFromSuperview();
    layout.pages.clear();
    // With the pages gone, hidden makes a later updatePage return early. The pad view is merely
    // detached here; its owner still holds it.
    layout.hidden = true;
}

std::shared_ptr<MomentarySwitch> SorvikPanelEditorController::makeDrumPad(const cg::Rect& frame, int tag,
                                                                          ui::Control::Action down,
                                                                          ui::Control::Action up) {
    auto pad = std::make_shared<MomentarySwitch>(frame);
    pad->setTag(tag);
    pad->setMaximum(1);
    pad->setMinimum(0);
    pad->setValue(0);
    pad->addTarget(std::move(down), ui::ControlEvents::TouchDown);
    // All three ways a touch can end run the release action. Without the cancel event, an
    // interrupted touch would leave the pad's note sounding.
    pad->addTarget(std::move(up), ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                                      ui::ControlEvents::TouchCancel);
    return pad;
}

void SorvikPanelEditorController::bindControl(SorvikPanelLayout& layout, const std::shared_ptr<ui::Control>& control,
                                              int index, ui::View* parent) {
    // A null parent leaves the control outside the view tree. An index beyond the table still tags
    // and adds the control, but it is then neither refreshed nor released through the layout: with
    // 40 slots, index 40 is not stored. Binding an index twice keeps the later control.
    control->setTag(index);
    if (parent)
        parent->addSubview(control);
    if (index >= 0 && size_t(index) < layout.uiControls.size())
        layout.uiControls[size_t(index)] = control;
}

// Views added later cover earlier ones, so this belongs after the pages are in place. Where the
// four share a superview, the program display ends up topmost.
void SorvikPanelEditorController::bringProgramSectionToFront() {
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{progDecButton_, progIncButton_, progButton_,
                                                                   programDisplay_})
        if (view && view->superview())
            view->superview()->bringSubviewToFront(view.get());
}

void SorvikPanelEditorController::updateControls(SorvikPanelLayout& layout) {
    // A copy: a control's update never changes the table, but a subclass hook might.
    const std::vector<std::shared_ptr<ui::View>> controls = layout.uiControls;
    // Controls on hidden pages are refreshed as well, so turning a page needs no extra update.
    // Empty slots are skipped.
    for (const auto& control : controls)
        if (control)
            updateControlValue(*control);
}

// ---- keyboard section

void SorvikPanelEditorController::scaleButtonPushed(ui::Control& sender) {
    dismissPopover(true);
    // If something is still presented after the dismissal, no chooser opens.
    if (isPresenting())
        return;
    Plugin* plugin = getPlugin();
    scale::ScaleHost* host = getScale();
    if (!plugin || !host)
        return;
    auto chooser = std::make_shared<SVChooseScaleViewController>();
    chooser->setScale(host);
    chooser->setPlugin(plugin);
    chooser->setPolyphonic(true);
    auto navigation = std::make_shared<ui::NavigationController>(chooser);
    // The keyboards must be listed before presenting, so that notes can still be played while the
    // scale is being chosen.
    auto& passthrough = navigation->popoverPresentation().passthroughViews;
    if (leadKeyboard_)
        passthrough.push_back(leadKeyboard_);
    if (chordKeyboard_)
        passthrough.push_back(chordKeyboard_);
    presentPopover(navigation, sender, ui::PopoverArrowDirection::Down);
}

// ---- engine

std::string SorvikPanelEditorController::retrieveWaveName(int index) const {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    velmar::pelk::SampleLibrary* library = generator ? generator->getSampleLibrary() : nullptr;
    if (!library)
        return {};
    const int count = library->numberOfSamples();
    if (count < 1)
        return {};
    // The parameter's value is rounded to an entry number, and a number outside 0 to count - 1
    // yields an empty name instead of a library lookup.
    const int entry = CParameter::QuantizeToInt(getMacroParameter(index), count, 0);
    // The parameter holds the entry's number; the library maps it to its list position.
    return entry >= 0 && entry < count ? library->getSampleName(library->getIndexForSample(entry)) : std::string();
}

float SorvikPanelEditorController::getMacroParameterStep(int index) const {
    Processor* processor = getProcessor();
    // The negative check must precede the cast below, which would turn -1 into a huge unsigned
    // index. The result is the description's steps field as it stands, 0 when there is no
    // description.
    if (!processor || index < 0 || !processor->getController())
        return 0.0f;
    const auto* control = processor->getController()->getControl(static_cast<unsigned long>(index));
    const auto* description = control ? control->getParameterDescription() : nullptr;
    return description ? description->steps : 0.0f;
}

float SorvikPanelEditorController::getStatus(int index) const {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    // 0 also stands for a missing processor or generator, so a caller cannot tell that from a real
    // status of 0.
    return generator ? generator->getStatus(index) : 0.0f;
}

/*
 * Connects an instrument's editor panel to its sound engine, in both directions. A moved control
 * is identified by its tag, its value is normalised and sent as a macro parameter change; engine
 * changes come back as notifications that refresh the controls, the program name and the
 * keyboards. Engine objects are looked up afresh from a weakly held audio unit, and a missing link
 * in that chain gives a null that the callers check. Observers live from viewWillAppear to
 * viewWillDisappear, where held notes are also released. Panel building has an order too: the base
 * view must exist before pages, buttons or keyboards are added to it.
 */
#include "ui/SorvikInstrumentEditorController.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/HostClock.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SorvikAUv3.h"
#include "scale/ScaleHostEventListener.h"
#include "ui/AUv3MixBrowserTableViewController.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/AUv3RippleAnimationController.h"
#include "ui/AUv3ProgramTabViewController.h"
#include "ui/Application.h"
#include "ui/ModWheelControl.h"
#include "ui/MomentarySwitch.h"
#include "ui/NavigationController.h"
#include "ui/SVChooseScaleViewController.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleLeds.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVToggleSwitchLeds.h"
#include "ui/SVPalvioEffectKnob.h"
#include "ui/SVRotaryKnob.h"
#include "ui/SVSlider.h"
#include "ui/SVSwitch.h"
#include "ui/ToggleButton.h"
#include "ui/VISegmentedControl.h"

using velmar::ostin::core::boxed;

// Enlarges the touch area without moving the picture: the frame grows by the insets and the same
// insets push the content back. With x 100, width 40 and 10 left and right, the button spans 90 to
// 150 while its image stays at 100 to 140.
void SetButtonFrameWithInsets(ui::Button& button, const cg::Rect& frame, const cg::EdgeInsets& insets) {
    button.setFrame({frame.minX() - insets.left, frame.minY() - insets.top, frame.width() + insets.left + insets.right,
                     frame.height() + insets.top + insets.bottom});
    button.setContentEdgeInsets(insets);
}

// The audio unit is held weakly, so an open editor does not keep the engine alive. The image
// bundle is a plain pointer that is not owned here and has to outlive the controller, because
// loadImage uses it later.
SorvikInstrumentEditorController::SorvikInstrumentEditorController(
    const std::shared_ptr<au::AudioUnit>& audioUnit,
    std::shared_ptr<velmar::sorvik::tooltip::SorvikTooltipProvider> tooltips, const fnd::Bundle* imageBundle)
    : tooltipViewModel_(std::move(tooltips)), audioUnit_(audioUnit), imageBundle_(imageBundle) {}

SorvikInstrumentEditorController::~SorvikInstrumentEditorController() {
    // Delayed steps asked for by this controller (the tooltip) are called off.
    fnd::RunLoop::main().cancelPerforms(this);
    // The notification handlers capture a raw this, so they have to be gone before the members are
    // destroyed.
    removeObserver();
    // The surfaces must not call back into a controller that is going.
    if (leadKeyboard_)
        leadKeyboard_->setDelegate(nullptr);
    if (chordKeyboard_)
        chordKeyboard_->setDelegate(nullptr);
}

// ---- life cycle

void SorvikInstrumentEditorController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Read directly, since a chord mode change made while the observers were off is not reported
    // again.
    scaleChordModeChanged();
    // Registered ahead of the refresh below, so a change that arrives after the values were read
    // still reaches the controls.
    addObserver();
    updatePage();
    updateControls();
    updateProgramControls();
}

void SorvikInstrumentEditorController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Keyboard redraws look at this flag: they animate while the view is on screen and jump
    // straight to the new state otherwise.
    viewAppeared_ = true;
}

void SorvikInstrumentEditorController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    removeObserver();
    // A finger may still be down when the view goes, and its release might not arrive, so the
    // notes counted in stackNotes_ are ended here.
    allNoteOff();
}

void SorvikInstrumentEditorController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    viewAppeared_ = false;
}

// ---- engine access

SorvikAUv3DSPKernel* SorvikInstrumentEditorController::getKernel() const {
    // The lock lasts for this call, so the raw pointer handed back does not keep the unit alive.
    // The result is null when the unit is gone or is of another type.
    const auto unit = audioUnit_.lock();
    auto* sorvik = dynamic_cast<SorvikAUv3*>(unit.get());
    return sorvik ? sorvik->getKernel() : nullptr;
}

SorvikInstrumentEditorController::Plugin* SorvikInstrumentEditorController::getPlugin() const {
    SorvikAUv3DSPKernel* kernel = getKernel();
    return kernel ? kernel->getPlugin().get() : nullptr;
}

// Goes through getPlugin, which goes through getKernel, so one null check covers a failure at any
// earlier link.
SorvikInstrumentEditorController::Processor* SorvikInstrumentEditorController::getProcessor() const {
    Plugin* plugin = getPlugin();
    return plugin ? plugin->getProcessor() : nullptr;
}

velmar::pelk::SVController* SorvikInstrumentEditorController::getController() const {
    Plugin* plugin = getPlugin();
    return plugin ? plugin->getController() : nullptr;
}

// Longest of the lookup chains: kernel, plugin, processor, generator, library. Each step is
// tested, and null comes back at the first one that is absent.
velmar::pelk::SampleLibrary* SorvikInstrumentEditorController::getSampleLibrary() const {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    return generator ? generator->getSampleLibrary() : nullptr;
}

// The scale host hangs on the kernel, not on the plugin, so it can be present while getPlugin
// gives null.
scale::ScaleHost* SorvikInstrumentEditorController::getScale() const {
    SorvikAUv3DSPKernel* kernel = getKernel();
    return kernel ? kernel->getScaleHost().get() : nullptr;
}

// ---- macro parameters

namespace {

velmar::pelk::MacroParameterControl* macroControl(SorvikInstrumentEditorController::Processor* processor,
                                                  int index) {
    // The sign is tested before the cast below, because -1 as an unsigned long would become a huge
    // index.
    if (!processor || index < 0 || !processor->getController())
        return nullptr;
    return processor->getController()->getControl(static_cast<unsigned long>(index));
}

} // namespace

// Doubles as the upper bound for indices: with no engine it is 0, so the range checks in
// parameterUpdated and updateControlValue reject every index.
uint64_t SorvikInstrumentEditorController::getNumberOfMacroParameters() const {
    Processor* processor = getProcessor();
    return processor && processor->getController() ? processor->getController()->numParameters() : 0;
}

float SorvikInstrumentEditorController::getMacroParameter(int index) const {
    const auto* control = macroControl(getProcessor(), index);
    // A missing control also reads as 0, which cannot be told from a real 0. Callers that need the
    // difference have to check the index or the plugin first, as updateControlValue does for
    // switches.
    return control ? std::clamp(control->getParameter(true), 0.0f, 1.0f) : 0.0f;
}

uint64_t SorvikInstrumentEditorController::getIdMacroParameter(int index) const {
    const auto* control = macroControl(getProcessor(), index);
    return control ? control->getIdParameter() : 0;
}

void SorvikInstrumentEditorController::setMacroParameter(int index, float value) {
    Processor* processor = getProcessor();
    // The change is handed to the processor's delegate instead of being written to the control, so
    // without a delegate it is dropped.
    if (!processor || !processor->getDelegate() || !processor->getController())
        return;
    velmar::pelk::ParameterChange change;
    change.index = index;
    change.value = value;
    change.idValue = 0;
    change.hostTime = fnd::hostTime();
    // Excluded parameters still reach the delegate, but with the published flag off.
    const bool published = !processor->getController()->isExcludedParameter(static_cast<uint64_t>(index));
    processor->getDelegate()->macroParameterChange(processor, change, published);
}

// Sends an identifier in place of a value: the value field is 0 and the published flag is off. The
// processor comes from the caller, unlike in setMacroParameter, which looks it up.
void SorvikInstrumentEditorController::setIdMacroParameter(Processor* processor, int index, uint64_t identifier) {
    if (!processor || !processor->getDelegate() || index < 0)
        return;
    velmar::pelk::ParameterChange change;
    change.index = index;
    change.value = 0.0f;
    change.idValue = identifier;
    change.hostTime = fnd::hostTime();
    processor->getDelegate()->macroParameterChange(processor, change, false);
}

uint64_t SorvikInstrumentEditorController::getMacroParameterResolution(int index) const {
    const auto* control = macroControl(getProcessor(), index);
    const auto* description = control ? control->getParameterDescription() : nullptr;
    // Truncation of the stored float; a count below one step means "continuous".
    const float steps = description ? description->steps : 0.0f;
    // A step count of 12.0 gives 12, while 0.5 gives 128. A missing control or description counts
    // as 0 steps and so also ends at 128.
    return steps >= 1.0f ? static_cast<uint64_t>(steps) : 128;
}

std::string SorvikInstrumentEditorController::getMacroParameterName(int index) const {
    const auto* control = macroControl(getProcessor(), index);
    const auto* description = control ? control->getParameterDescription() : nullptr;
    if (!description)
        return {};
    // The length is bounded by the array, so a name that fills it with no closing zero is still
    // read without running past the end.
    return std::string(description->name, strnlen(description->name, sizeof description->name));
}

// The value is an argument, not the stored one, so a caller can have any position of the parameter
// put into words.
std::string SorvikInstrumentEditorController::getMacroParameterDisplay(int index, float value) const {
    const auto* control = macroControl(getProcessor(), index);
    return control ? control->getParameterDisplay(value) : std::string();
}

int SorvikInstrumentEditorController::selectedEntry(velmar::pelk::SampleLibrary& library, int index) const {
    // Works in two stages: the normalised parameter is quantised over the number of samples, and
    // the library then turns that sample number into its index.
    return library.getIndexForSample(CParameter::QuantizeToInt(getMacroParameter(index), library.numberOfSamples(), 0));
}

// ---- engine-to-editor updates

void SorvikInstrumentEditorController::addObserver() {
    // A fresh drain timer, then the registrations (a repeated call replaces them).
    SVEventNotifier::sharedInstance().suspendTimer();
    SVEventNotifier::sharedInstance().resumeTimer();
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Removed one id at a time, because removeObserversOf(this) would also drop the application
    // observers, which are registered under the same owner.
    for (const auto id : observers_)
        center.removeObserver(id);
    observers_.clear();
    auto observe = [&](const char* name, fnd::NotificationCenter::Handler handler) {
        // Passing this as the owner is what lets removeObserver find these registrations later
        // with a single call.
        observers_.push_back(center.addObserver(name, nullptr, std::move(handler), this));
    };
    observe(SVEventMacroProgramChanged, [this](const fnd::Notification& n) { macroProgramChanged(n); });
    observe(SVEventMacroParameterUpdated, [this](const fnd::Notification& n) { macroParameterUpdated(n); });
    observe(scale::ScaleScaleChangedNotification, [this](const fnd::Notification&) { scaleTypeChanged(); });
    observe(scale::ScaleKeyChangedNotification, [this](const fnd::Notification&) { scaleKeyChanged(); });
    observe(scale::ScaleScaleStepChangedNotification, [this](const fnd::Notification&) { scaleStepsChanged(); });
    observe(scale::ScaleOctRangeChangedNotification, [this](const fnd::Notification&) { octRangeChanged(); });
    observe(scale::ScaleOctPositionChangedNotification, [this](const fnd::Notification&) { octPositionChanged(); });
    observe(SVEventScaleChordModeChanged, [this](const fnd::Notification&) { scaleChordModeChanged(); });
}

// Replaces an earlier pair, so repeated calls do not stack up. Both handlers must be set, since
// they are called without a check and an empty std::function throws. As removeObserver drops this
// pair as well, it has to be registered again after the view has disappeared.
void SorvikInstrumentEditorController::addApplicationObservers(std::function<void()> didEnterBackground,
                                                               std::function<void()> willEnterForeground) {
    auto& center = fnd::NotificationCenter::defaultCenter();
    for (const auto id : applicationObservers_)
        center.removeObserver(id);
    applicationObservers_.clear();
    applicationObservers_.push_back(center.addObserver(
        ui::ApplicationDidEnterBackgroundNotification, nullptr,
        [background = std::move(didEnterBackground)](const fnd::Notification&) { background(); }, this));
    applicationObservers_.push_back(center.addObserver(
        ui::ApplicationWillEnterForegroundNotification, nullptr,
        [foreground = std::move(willEnterForeground)](const fnd::Notification&) { foreground(); }, this));
}

void SorvikInstrumentEditorController::removeObserver() {
    SVEventNotifier::sharedInstance().suspendTimer();
    // Matches by owner and so covers both groups, the engine observers and the application
    // observers. The two id lists are then cleared, as their ids no longer stand for anything.
    fnd::NotificationCenter::defaultCenter().removeObserversOf(this);
    observers_.clear();
    applicationObservers_.clear();
}

// A new program can change many parameters at once, so the whole table is refreshed instead of a
// single control.
void SorvikInstrumentEditorController::macroProgramChanged(const fnd::Notification&) {
    updateControls();
    updateProgramControls();
}

void SorvikInstrumentEditorController::macroParameterUpdated(const fnd::Notification& notification) {
    const fnd::Value& info = notification.userInfo;
    // A notification without a numeric "Parameter" entry is ignored, because there is no way to
    // tell which control it concerns.
    if (!info.isDictionary() || !info.contains("Parameter") || !info["Parameter"].isNumber())
        return;
    parameterUpdated(static_cast<int>(info["Parameter"].asInt()));
}

void SorvikInstrumentEditorController::parameterUpdated(int index) {
    // The provider hears of every macro parameter, with a control or not: its texts may
    // depend on the values of others.
    if (tooltipViewModel_ && index >= 0 && uint64_t(index) < getNumberOfMacroParameters())
        tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
    // The table is indexed by macro parameter number. Slots may be null for parameters that have
    // no control on this panel, and the table itself may be null.
    ControlTable* table = controlTable();
    if (!table || index < 0 || size_t(index) >= table->size() || !(*table)[size_t(index)])
        return;
    // A copy of the shared pointer, so the control stays alive to the end of this call even if its
    // table slot is changed meanwhile.
    const std::shared_ptr<ui::View> control = (*table)[size_t(index)];
    // While a finger is on the control the tooltip follows the value; the control keeps the finger's.
    if (auto* asControl = dynamic_cast<ui::Control*>(control.get()); asControl && asControl->isTracking()) {
        showTooltip(*asControl);
        // Writing the engine's value now would pull the control away from the finger that is
        // moving it.
        return;
    }
    updateControlValue(*control);
}

// ---- control value flow

void SorvikInstrumentEditorController::controlValueChanged(ui::Control& sender) {
    // The tag is the macro parameter index; that is the sole link between a control and its
    // parameter.
    const int index = static_cast<int>(sender.tag());
    // These types hand over value() unchanged as the parameter value. A new control type has to be
    // added here and in updateControlValue, or it will send nothing and show nothing.
    if (dynamic_cast<SVOptSliderButton*>(&sender) || dynamic_cast<SVSlider*>(&sender) ||
        dynamic_cast<SVSwitch*>(&sender) || dynamic_cast<VISegmentedControl*>(&sender) ||
        dynamic_cast<SVPalvioEffectKnob*>(&sender) || dynamic_cast<SVToggleSwitch*>(&sender) ||
        dynamic_cast<SVToggleSwitchLeds*>(&sender) || dynamic_cast<SVToggleLeds*>(&sender)) {
        setMacroParameter(index, static_cast<VIControl&>(sender).value());
        return;
    }
    // These types have a range of their own, which is mapped to 0..1. With minimum 20, maximum 120
    // and value 45 the result is 25 / 100 = 0.25.
    if (dynamic_cast<ModWheelControl*>(&sender) || dynamic_cast<ToggleButton*>(&sender)) {
        const auto& control = static_cast<VIControl&>(sender);
        const float range = control.maximum() - control.minimum();
        // An empty range would mean a division by zero, so nothing is sent.
        if (range <= 0.0f)
            return;
        setMacroParameter(index, std::clamp(control.value() - control.minimum(), 0.0f, range) / range);
    }
}

void SorvikInstrumentEditorController::buttonControlValueChanged(ui::Control& sender) {
    // Sent first, so the new value is already on its way when the tooltip is asked for.
    controlValueChanged(sender);
    showTooltip(sender);
}

void SorvikInstrumentEditorController::controlTouched(ui::Control& sender) {
    showTooltip(sender);
}

// Counterpart of controlValueChanged, from engine to control. It sets the value by the same
// grouping of types, except that SVSwitch has a branch of its own because it can also be disabled.
void SorvikInstrumentEditorController::updateControlValue(ui::View& control) {
    const int index = static_cast<int>(control.tag());
    if (dynamic_cast<SVOptSliderButton*>(&control) || dynamic_cast<SVSlider*>(&control) ||
        dynamic_cast<SVPalvioEffectKnob*>(&control) || dynamic_cast<VISegmentedControl*>(&control) ||
        dynamic_cast<SVToggleSwitch*>(&control) || dynamic_cast<SVToggleSwitchLeds*>(&control) ||
        dynamic_cast<SVToggleLeds*>(&control)) {
        static_cast<VIControl&>(control).setValue(getMacroParameter(index));
    } else if (dynamic_cast<ModWheelControl*>(&control) || dynamic_cast<ToggleButton*>(&control)) {
        auto& c = static_cast<VIControl&>(control);
        // Inverse of the mapping in controlValueChanged: 0.25 on a range of 20 to 120 gives 20 +
        // 100 * 0.25 = 45.
        c.setValue(c.minimum() + (c.maximum() - c.minimum()) * getMacroParameter(index));
    } else if (auto* sw = dynamic_cast<SVSwitch*>(&control)) {
        // Without a plugin the switch is greyed out and shown as off, since a reading of 0 would
        // otherwise look like a real state.
        if (!getPlugin()) {
            sw->setEnabled(false);
            sw->setValue(0.0f);
        } else {
            // A tag outside the current parameter count leaves the switch disabled, even though
            // the plugin is there.
            const bool bound = index >= 0 && uint64_t(index) < getNumberOfMacroParameters();
            sw->setEnabled(bound);
            sw->setValue(bound ? getMacroParameter(index) : 0.0f);
        }
    }
}

void SorvikInstrumentEditorController::updateControls() {
    ControlTable* table = controlTable();
    if (!table)
        return;
    // A copy: updating a control never changes the table, but a subclass hook might.
    const ControlTable controls = *table;
    for (const auto& control : controls)
        if (control)
            updateControlValue(*control);
}

// ---- program section

std::string SorvikInstrumentEditorController::getProgramName() const {
    Processor* processor = getProcessor();
    if (!processor || !processor->getController())
        return {};
    const auto* controller = processor->getController();
    char number[32];
    // The stored program number starts at 0 and the display at 1, padded to two digits: 0 gives
    // "01: ", 11 gives "12: " and 99 gives "100: ".
    std::snprintf(number, sizeof number, "%02d: ", static_cast<int>(controller->getProgram().program) + 1);
    return number + controller->getCurrentProgramName();
}

void SorvikInstrumentEditorController::updateProgramControls() {
    if (programDisplay_)
        programDisplay_->setText(getProgramName());
    // Runs even when the panel has no program label, so a panel that shows the name in some other
    // way is still told.
    programNameUpdated();
}

// Just asks the kernel to step. The label is not touched here; it is rewritten by
// macroProgramChanged when the program notification arrives.
void SorvikInstrumentEditorController::programDecControlPushed(ui::Control&) {
    if (SorvikAUv3DSPKernel* kernel = getKernel())
        kernel->decrementProgram();
}

void SorvikInstrumentEditorController::programIncControlPushed(ui::Control&) {
    if (SorvikAUv3DSPKernel* kernel = getKernel())
        kernel->incrementProgram();
}

void SorvikInstrumentEditorController::programControlPushed(ui::Control& sender) {
    dismissPopover(true);
    // If something is still being presented after the dismissal above, the tap opens nothing
    // instead of stacking a second screen.
    if (isPresenting())
        return;
    auto browser = std::make_shared<AUv3ProgramTabViewController>();
    browser->setAudioUnit(std::dynamic_pointer_cast<SorvikAUv3>(audioUnit_.lock()));
    // The browser keeps the close handler, so a weak reference is used: the handler neither keeps
    // this controller alive nor reaches it after it is gone.
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    browser->setCloseHandler([weakSelf] {
        if (const auto self = weakSelf.lock())
            static_cast<SorvikInstrumentEditorController&>(*self).dismissPopover(true);
    });
    presentPopover(std::make_shared<ui::NavigationController>(browser), sender);
}

// ---- popovers

bool SorvikInstrumentEditorController::dismissPopover(bool animated) {
    const auto popover = currentPopover_.lock();
    if (!popover)
        return false;
    // Cleared before the dismissal starts, so a nested call made during it finds no popover and
    // returns false instead of dismissing twice.
    currentPopover_.reset();
    // The popover may have been presented by another controller, and that one has to dismiss it;
    // this controller steps in when none is recorded.
    ui::ViewController* presenter = popover->presentingViewController();
    (presenter ? presenter : this)->dismissViewController(animated);
    return true;
}

void SorvikInstrumentEditorController::setCurrentPopoverViewController(
    const std::shared_ptr<ui::ViewController>& controller) {
    // Setting the same popover again changes nothing. A different one first closes the old one
    // without animation, so at most one is tracked; null closes the old one and leaves none.
    const auto current = currentPopover_.lock();
    if (current == controller)
        return;
    if (current)
        dismissPopover(false);
    currentPopover_ = controller;
}

void SorvikInstrumentEditorController::presentPopover(const std::shared_ptr<ui::ViewController>& controller,
                                                      ui::View& sender, ui::PopoverArrowDirection arrows) {
    controller->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
    auto& popover = controller->popoverPresentation();
    // Needs a sender owned by a shared_ptr, otherwise shared_from_this throws. The rectangle below
    // is in the sender's own coordinates, hence its bounds.
    popover.sourceView = sender.shared_from_this();
    popover.sourceRect = sender.bounds();
    popover.permittedArrowDirections = arrows;
    // Keeps the drum pads playable while a popover is open. Entries are appended, because
    // scaleButtonPushed has already put the keyboards into the same list.
    for (const auto& pads : retrieveDrumPadViews())
        if (pads)
            popover.passthroughViews.push_back(pads);
    presentViewController(controller, true, [] {});
    // What is remembered is the controller that was presented, which is the enclosing navigation
    // controller when one is used, not the list inside it.
    setCurrentPopoverViewController(controller);
}

void SorvikInstrumentEditorController::presentParameterList(velmar::pelk::SampleLibrary* library, int index,
                                                            const std::string& title, ui::View& sender,
                                                            cg::Size size, ui::PopoverArrowDirection arrows) {
    auto picker = std::make_shared<AUv3ParamListViewController>(ui::TableViewStyle::Plain);
    picker->setDatasource(library);
    picker->setAudioUnit(audioUnit());
    picker->setTargetParameterIndex(index);
    picker->setTitle(title);
    auto navigation = std::make_shared<ui::NavigationController>(picker);
    navigation->setNavigationBarHidden(true);
    // Size and hidden bar are set on the navigation controller, as that is the one presented; the
    // title and the target index belong to the picker inside.
    navigation->setPreferredContentSize(size);
    presentPopover(navigation, sender, arrows);
}

// ---- tooltips

void SorvikInstrumentEditorController::setupTooltipColor() {
    // Until one of the two setups has run there is no tooltip view, and showTooltip does nothing.
    // Calling a setup again replaces the view along with its colours.
    tooltip_ = std::make_unique<TooltipView>(view());
    tooltip_->setTextColor(ui::Color::colorWithWhite(1.0, 1.0));
    tooltip_->setTextBackgroundColor(ui::Color::colorWithRed(20 / 255.0, 20 / 255.0, 20 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color::colorWithRed(45 / 255.0, 67 / 255.0, 104 / 255.0, 0.95));
}

void SorvikInstrumentEditorController::setupTooltipColor(const ui::Color& text, const ui::Color& background,
                                                         const ui::Color& border) {
    tooltip_ = std::make_unique<TooltipView>(view());
    tooltip_->setTextColor(text);
    tooltip_->setTextBackgroundColor(background);
    tooltip_->setBorderColor(border);
}

std::string SorvikInstrumentEditorController::getTooltipCaption(int index) const {
    if (tooltipViewModel_) {
        // The provider's caption comes first; an empty one means it has nothing for this
        // parameter, and the macro's own name is used.
        std::string caption = tooltipViewModel_->getCaption(static_cast<unsigned long>(index));
        if (!caption.empty())
            return caption;
    }
    return getMacroParameterName(index);
}

std::string SorvikInstrumentEditorController::getTooltipText(int index) const {
    const float value = getMacroParameter(index);
    if (!tooltipViewModel_)
        return getMacroParameterDisplay(index, value);
    // The provider works from values it was given, so the current one is passed in before the text
    // is requested. Otherwise the text could lag behind a value that was just sent.
    tooltipViewModel_->setParameter(static_cast<unsigned long>(index), value);
    std::string text = tooltipViewModel_->getTooltip(static_cast<unsigned long>(index));
    return text.empty() ? getMacroParameterDisplay(index, value) : text;
}

void SorvikInstrumentEditorController::showTooltip(ui::Control& sender, bool exclude) {
    // Other control types get no tooltip, even if their touch handler asks for one.
    if (!tooltip_ || !(dynamic_cast<VIControl*>(&sender) || dynamic_cast<SVRotaryKnob*>(&sender)))
        return;
    const int64_t tag = sender.tag();
    if (exclude && isTooltipExcluded(tag))
        return;
    cg::Rect frame = tooltip_->convertFrame(sender);
    // A switch or a button with LEDs lies outside the view tree; its switch or button shows where it is.
    if (const auto* leds = dynamic_cast<SVToggleSwitchLeds*>(&sender); leds && leds->button())
        frame = tooltip_->convertFrame(*leds->button());
    if (const auto* leds = dynamic_cast<SVToggleLeds*>(&sender); leds && leds->button())
        frame = tooltip_->convertFrame(*leds->button());
    // The tooltip is placed against the area covered by the segments. Two buttons at 0 to 30 and
    // 30 to 60 give a frame from 0 to 60; with no buttons the control's own frame stays in use.
    if (const auto* segmented = dynamic_cast<VISegmentedControl*>(&sender)) {
        bool first = true;
        for (const auto& button : segmented->buttons()) {
            const cg::Rect r = tooltip_->convertFrame(*button);
            frame = first ? r : frame.unionWith(r);
            first = false;
        }
    }
    showTooltip(sender, int(tag), frame);
}

void SorvikInstrumentEditorController::showTooltip(ui::View& sender, int index, const cg::Rect& rect) {
    if (!tooltip_)
        return;
    const cg::Rect frame = rect.integral();
    // Text and caption are read when the delayed step runs, so they show the latest value.
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    const std::weak_ptr<ui::View> weakSender = sender.shared_from_this();
    // Registered with this as owner so that the destructor can cancel it. The position is fixed
    // now, at the time of the call, unlike the text.
    fnd::RunLoop::main().performAfter(
        kTooltipDelay,
        [weakSelf, weakSender, frame, index] {
            // Both references are weak, so a step whose controller or control has gone in the
            // meantime ends without effect.
            const auto self = weakSelf.lock();
            const auto senderView = weakSender.lock();
            if (!self || !senderView)
                return;
            auto& editor = static_cast<SorvikInstrumentEditorController&>(*self);
            if (!editor.tooltip_)
                return;
            // The frame goes in before the text, so the display call already works with the
            // position of the right control.
            editor.tooltip_->setFrame(frame);
            editor.tooltip_->setValueDisplay(editor.getTooltipText(index), editor.getTooltipCaption(index),
                                             senderView);
        },
        this);
}

std::shared_ptr<ui::Image> SorvikInstrumentEditorController::loadImage(const std::string& name) const {
    return ui::Image::imageNamed(name, imageBundle_);
}

// ---- octave and scale

void SorvikInstrumentEditorController::setOctave(int delta) {
    scale::ScaleHost* host = getScale();
    if (!host)
        return;
    const int32_t position = host->octavePosition;
    // Stops at both ends: from position 0 a delta of -1 gives 0 again, and the check below then
    // returns without telling the host or the controller.
    const int32_t next = std::clamp(position + delta, 0, kMaxOctavePosition);
    if (next == position)
        return;
    // The host takes the position first, then the controller stores it as a parameter. Both have
    // to be updated here, or the stored setting and the sounding octave would differ.
    host->SetOctavePosition(next);
    if (velmar::pelk::SVController* controller = getController())
        controller->setParameter(SVPlugin_Parameter_OctPosition, boxed(int32_t(next)));
}

void SorvikInstrumentEditorController::scaleButtonPushed(ui::Control& sender) {
    Plugin* plugin = getPlugin();
    scale::ScaleHost* host = getScale();
    // The chooser gets both as raw pointers, so it is not opened unless both exist.
    if (!plugin || !host)
        return;
    dismissPopover(true);
    if (isPresenting())
        return;
    auto chooser = std::make_shared<SVChooseScaleViewController>();
    chooser->setScale(host);
    chooser->setPlugin(plugin);
    // The chord-mode switch is offered only where the panel has a chord pad.
    chooser->setPolyphonic(chordKeyboard_ != nullptr);
    auto navigation = std::make_shared<ui::NavigationController>(chooser);
    // The surfaces stay playable while the chooser is open; a touch elsewhere closes it.
    auto& passthrough = navigation->popoverPresentation().passthroughViews;
    // Added before presentPopover, which appends the drum pads to this same list.
    if (leadKeyboard_)
        passthrough.push_back(leadKeyboard_);
    if (chordKeyboard_)
        passthrough.push_back(chordKeyboard_);
    presentPopover(navigation, sender, ui::PopoverArrowDirection::Down);
}

// Rebuilds the keys of whichever surfaces exist. A change of octave position takes the lighter
// path in octPositionChanged, which updates the display alone.
void SorvikInstrumentEditorController::reloadKeyboard() {
    if (leadKeyboard_)
        leadKeyboard_->reloadKeyboardAnimated(viewAppeared_);
    if (chordKeyboard_)
        chordKeyboard_->reloadKeyboardAnimated(viewAppeared_);
}

void SorvikInstrumentEditorController::octPositionChanged() {
    if (leadKeyboard_)
        leadKeyboard_->updateDisplayAnimated(viewAppeared_);
    if (chordKeyboard_)
        chordKeyboard_->updateDisplayAnimated(viewAppeared_);
}

// ---- chord mode

bool SorvikInstrumentEditorController::retrieveChordMode() {
    velmar::pelk::SVController* controller = getController();
    if (!controller)
        return false;
    const boxed value = controller->getParameter(SVPlugin_Parameter_ScaleMode);
    // Any non-zero integer counts as chord mode.
    if (value.is<int32_t>())
        return value.get<int32_t>() != 0;
    // A value that is missing or of another type is replaced by 0, so later reads find a proper
    // integer. The parameter thus gets written by what looks like a plain read.
    controller->setParameter(SVPlugin_Parameter_ScaleMode, boxed(int32_t(0)));
    return false;
}

void SorvikInstrumentEditorController::scaleChordModeChanged() {
    // Has to be set before the call below, which decides from this flag which surface is visible.
    chordMode_ = retrieveChordMode();
    updateKeyboardControls();
}

void SorvikInstrumentEditorController::updateKeyboardControls() {
    bool changed = false;
    if (chordKeyboard_) {
        const bool hidden = !chordMode_;
        // Note marks are reset on a real switch between surfaces. A repeated notification with the
        // same mode therefore does not disturb notes being played.
        if (chordKeyboard_->isHidden() != hidden) {
            chordKeyboard_->resetNoteStatus();
            changed = true;
        }
        chordKeyboard_->setHidden(hidden);
        chordKeyboard_->setUserInteractionEnabled(chordMode_);
    }
    // Mirror image of the chord pad: both occupy the same frame, so visibility and touch handling
    // are set to opposite values.
    if (leadKeyboard_) {
        const bool hidden = chordMode_;
        if (leadKeyboard_->isHidden() != hidden) {
            leadKeyboard_->resetNoteStatus();
            changed = true;
        }
        leadKeyboard_->setHidden(hidden);
        leadKeyboard_->setUserInteractionEnabled(!chordMode_);
    }
    // The surface that was just hidden can no longer be relied on to report a finger lifting, so
    // its notes are ended here.
    if (changed)
        allNoteOff();
}

// ---- note input

void SorvikInstrumentEditorController::noteOnLead(int note, int velocity, uint64_t timeStamp) {
    // A note already held is ignored, so two touches on the same pitch give one note-on. The range
    // check also takes care of the -1 that calcPartNoteNumber returns for a pad without a note.
    if (note < 0 || note >= kNoteCount || stackNotes_[size_t(note)] != 0)
        return;
    noteOn(note, velocity, timeStamp);
    stackNotes_[size_t(note)] = 1;
}

void SorvikInstrumentEditorController::noteOffLead(int note, uint64_t timeStamp) {
    if (note < 0 || note >= kNoteCount || stackNotes_[size_t(note)] < 1)
        return;
    // Sends one note-off per counted note-on and then clears the count. A note that is not held
    // was turned away above, so no stray note-off goes out.
    for (int32_t i = 0; i < stackNotes_[size_t(note)]; ++i)
        noteOff(note, timeStamp);
    stackNotes_[size_t(note)] = 0;
}

void SorvikInstrumentEditorController::noteOn(int note, int velocity, uint64_t timeStamp) {
    // 0x90 is a MIDI note-on for the first channel. Velocity is raised to at least 1, because a
    // note-on with velocity 0 means note-off; 0 becomes 1 and 200 becomes 127.
    sendMidi(timeStamp, {0x90, uint8_t(note & 0x7F), uint8_t(std::clamp(velocity, 1, 127))});
}

void SorvikInstrumentEditorController::noteOff(int note, uint64_t timeStamp) {
    sendMidi(timeStamp, {0x80, uint8_t(note & 0x7F), 0});
}

void SorvikInstrumentEditorController::sendMidi(uint64_t, const std::vector<uint8_t>& packet) {
    // The kernel receives the bytes alone, and with no kernel the event is dropped.
    if (SorvikAUv3DSPKernel* kernel = getKernel())
        kernel->pushMidiEvent(packet);
}

void SorvikInstrumentEditorController::allNoteOff() {
    // Covers what noteOnLead has counted; notes with a zero count produce no message. Events sent
    // straight through sendMidi are not counted and so are not ended here.
    for (int note = 0; note < kNoteCount; ++note)
        noteOffLead(note, 0);
}

// Maps a pad to a note in the current key range, or -1 if it falls outside. With offset 36 and
// count 16, pad 0 gives 36 and pad 15 gives 51, while pad 16 gives 52, which is past the last key,
// 51.
int SorvikInstrumentEditorController::calcPartNoteNumber(int pad) const {
    if (!getPlugin() || pad < 0)
        return -1;
    int bottom = 0;
    int count = kNoteCount;
    if (const velmar::pelk::SVController* controller = getController()) {
        const boxed offset = controller->getParameter(SVPlugin_Parameter_KeyRangeOffset);
        const boxed keys = controller->getParameter(SVPlugin_Parameter_KeyRangeCount);
        // Offset and count are taken as a pair. If either is missing or of another type, the full
        // note range starting at 0 stays in force.
        if (offset.is<int32_t>() && keys.is<int32_t>()) {
            bottom = offset.get<int32_t>();
            count = keys.get<int32_t>();
        }
    }
    const int note = bottom + pad;
    return note > bottom + count - 1 || note > kNoteCount - 1 ? -1 : note;
}

void SorvikInstrumentEditorController::padNoteOn(int pad, int fixedNote, int velocity) {
    const int part = calcPartNoteNumber(pad);
    // If the pad has no note in the range this is -1 and noteOnLead ignores it; the fixed note
    // below can still sound by itself.
    noteOnLead(part, velocity, fnd::hostTime());
    // The fixed note goes out in addition when it differs: part 38 with fixed note 60 sends two
    // note-ons, with fixed note 38 just one. It bypasses stackNotes_, so padNoteOff has to end it.
    if (getProcessor() && part != fixedNote)
        sendMidi(fnd::hostTime(), {0x90, uint8_t(fixedNote & 0x7F), uint8_t(std::clamp(velocity, 1, 127))});
}

void SorvikInstrumentEditorController::padNoteOff(int pad, int fixedNote) {
    const int part = calcPartNoteNumber(pad);
    noteOffLead(part, fnd::hostTime());
    // Uses the same comparison as padNoteOn, so the extra note-off is sent in the cases where an
    // extra note-on was.
    if (getKernel() && part != fixedNote)
        sendMidi(fnd::hostTime(), {0x80, uint8_t(fixedNote & 0x7F), 0});
}

void SorvikInstrumentEditorController::padTouchFeedback(ui::Control& pad, int column,
                                                        AUv3MixBrowserTableViewController* sampleTable,
                                                        AUv3RippleAnimationController* ripple) {
    // An open sample list follows the pad being played. It is left alone when it already shows
    // that column, which avoids a needless update.
    if (sampleTable && currentPopoverViewController() && sampleTable->targetColumn() != column)
        sampleTable->updateTarget(column, false);
    ripplePad(pad, ripple, ui::Color::whiteColor());
}

void SorvikInstrumentEditorController::ripplePad(ui::Control& pad, AUv3RippleAnimationController* ripple,
                                                 const ui::Color& color) {
    if (!ripple || !baseView_)
        return;
    ripple->setTargetView(baseView_);
    // The ripple grows with the pad: a width of 127 gives a side of 101, a width of 63.5 gives 51.
    const double side = 1 + pad.frame().width() * 100.0 / 127.0;
    cg::Point at = pad.bounds().center();
    // These two types know where they were touched, so the ripple starts under the finger; other
    // controls use the centre of the pad.
    if (const auto* momentary = dynamic_cast<MomentarySwitch*>(&pad))
        at = momentary->touchPosition();
    else if (const auto* toggle = dynamic_cast<ToggleButton*>(&pad))
        at = toggle->touchPosition();
    ripple->touchDown(pad, at, {side, side}, color);
}

// ---- shared panel parts

void SorvikInstrumentEditorController::setupKeyboardSection(
    const cg::Rect& keyboardFrame, const cg::Rect& octaveDownFrame, const cg::Rect& octaveUpFrame,
    const cg::Rect& scaleButtonFrame, std::shared_ptr<ui::Image> octaveDownImage,
    std::shared_ptr<ui::Image> octaveUpImage, std::shared_ptr<ui::Image> scaleImage,
    const SVScaledPad::KeyImages& keyImages, bool withChordPad) {
    // May be null when the engine is not there. The buttons are still made, so the panel looks
    // complete, but they are disabled and no keyboard is created.
    scale::ScaleHost* host = getScale();
    auto makeButton = [&](const cg::Rect& frame, std::shared_ptr<ui::Image> image, ui::Control::Action action) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        button->setImage(std::move(image), ui::ControlState::Normal);
        // Acts as soon as the finger lands, unlike the program buttons, which wait for the finger
        // to lift inside.
        button->addTarget(std::move(action), ui::ControlEvents::TouchDown);
        button->setEnabled(host != nullptr);
        baseView_->addSubview(button);
        return button;
    };
    octaveDownButton_ = makeButton(octaveDownFrame, std::move(octaveDownImage),
                                   [this](ui::Control&) { octaveDownButtonPushed(); });
    octaveUpButton_ =
        makeButton(octaveUpFrame, std::move(octaveUpImage), [this](ui::Control&) { octaveUpButtonPushed(); });
    scaleButton_ =
        makeButton(scaleButtonFrame, std::move(scaleImage), [this](ui::Control& s) { scaleButtonPushed(s); });

    // The first four key images must be present and not null; further ones are not checked.
    // Otherwise the keyboards stay null, which is why the other methods test those pointers.
    const bool imagesLoaded = keyImages.size() >= 4 &&
                              std::all_of(keyImages.begin(), keyImages.begin() + 4, [](const auto& i) { return i; });
    if (!host || !imagesLoaded)
        return;
    leadKeyboard_ = std::make_shared<SVScaledKeyboardPad>(keyboardFrame);
    leadKeyboard_->setKeyImages(keyImages);
    // The pad is given a plain this, so the delegate must be cleared before the controller goes;
    // the destructor and releaseKeyboardSection both do that.
    leadKeyboard_->setDelegate(this);
    leadKeyboard_->setScale(host);
    baseView_->addSubview(leadKeyboard_);
    if (!withChordPad)
        return;
    // Takes the same frame as the lead keyboard. updateKeyboardControls later decides which of the
    // two is visible, so until it has run they lie on top of each other.
    chordKeyboard_ = std::make_shared<SVScaledChordPad>(keyboardFrame);
    chordKeyboard_->setKeyImages(keyImages);
    chordKeyboard_->setDelegate(this);
    chordKeyboard_->setScale(host);
    baseView_->addSubview(chordKeyboard_);
}

void SorvikInstrumentEditorController::addContinuousTargets(ui::Control& control) {
    control.addTarget(
        [this](ui::Control& s) {
            // The touch-down hook runs before the tooltip is requested, so whatever it changes is
            // already in place.
            continuousControlTouchDown(s);
            controlTouched(s);
        },
        ui::ControlEvents::TouchDown);
    // All three ways a touch can end lead to the same call, so a touch-down is matched by a
    // touch-up even if the finger slides off or the system cancels it.
    control.addTarget([this](ui::Control& s) { continuousControlTouchUp(s); },
                      ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                          ui::ControlEvents::TouchCancel);
    control.addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
}

std::shared_ptr<SVOptSliderButton> SorvikInstrumentEditorController::makeFilmstripKnob(const cg::Rect& frame,
                                                                                     const std::string& strip,
                                                                                     int index, int resolutionIndex,
                                                                                     int frames) {
    auto knob = std::make_shared<SVOptSliderButton>(frame);
    knob->setAnimatingImagesName(strip, frames, imageBundle_);
    // The resolution can come from a different parameter than the one the knob controls, hence the
    // two separate indices.
    knob->setKnobResolution(int64_t(getMacroParameterResolution(resolutionIndex)));
    // controlValueChanged reads the index from this tag. The knob is returned without being added
    // to a view or to the control table, which is left to the caller.
    knob->setTag(index);
    addContinuousTargets(*knob);
    return knob;
}

void SorvikInstrumentEditorController::setupBaseView(std::shared_ptr<ui::Image> background,
                                                     ui::ContentMode mode) {
    baseView_ = std::make_shared<ui::ImageView>(view()->bounds());
    // Pages, buttons and keyboards are subviews of this view, so it has to accept touches for them
    // to receive any; multiple touch lets several fingers play at once.
    baseView_->setUserInteractionEnabled(true);
    baseView_->setMultipleTouchEnabled(true);
    baseView_->setBackgroundColor(ui::Color::clearColor());
    baseView_->setImage(std::move(background));
    baseView_->setContentMode(mode);
    view()->addSubview(baseView_);
}

void SorvikInstrumentEditorController::setupPanelOutlets(SorvikPanelLayout& layout,
                                                         std::shared_ptr<ui::Image> background,
                                                         const cg::Rect& pageFrame, ui::ContentMode mode) {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    // Comes before the page loop, because addPage attaches each page to baseView_.
    setupBaseView(std::move(background), mode);

    // One empty slot per macro parameter; panels fill in the controls they have. If the engine is
    // missing the count is 0, so the table has no slots to write to.
    layout.uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout.pages.clear();
    for (uint64_t page = 0; page < layout.numberOfPages; ++page) {
        auto pageView = std::make_shared<ui::ImageView>(pageFrame);
        addPage(pageView, page);
        layout.pages.push_back(std::move(pageView));
    }
}

void SorvikInstrumentEditorController::addPage(const std::shared_ptr<ui::ImageView>& page, uint64_t number) {
    page->setBackgroundColor(ui::Color::clearColor());
    // Here the tag is the page number, not a parameter index as it is on the controls.
    page->setTag(int64_t(number));
    page->setHidden(false);
    page->setUserInteractionEnabled(true);
    page->setMultipleTouchEnabled(true);
    baseView_->addSubview(page);
}

void SorvikInstrumentEditorController::setupProgramButtons(const ProgramSectionLayout& section) {
    auto makeButton = [&](std::shared_ptr<ui::Image> image, ui::Control::Action action) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setImage(std::move(image), ui::ControlState::Normal);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        // Fires when the finger lifts inside the button, so sliding off before lifting leaves the
        // program as it is.
        button->addTarget(std::move(action), ui::ControlEvents::TouchUpInside);
        baseView_->addSubview(button);
        return button;
    };
    progDecButton_ = makeButton(section.decImage, [this](ui::Control& s) { programDecControlPushed(s); });
    // The small arrow buttons get a touch area larger than their picture; the main program button
    // below uses its frame as given.
    SetButtonFrameWithInsets(*progDecButton_, section.decFrame, section.decInsets);
    progIncButton_ = makeButton(section.incImage, [this](ui::Control& s) { programIncControlPushed(s); });
    SetButtonFrameWithInsets(*progIncButton_, section.incFrame, section.incInsets);
    progButton_ = makeButton(section.buttonImage, [this](ui::Control& s) { programControlPushed(s); });
    progButton_->setFrame(section.buttonFrame);

    // Starts out without text; updateProgramControls fills it in, at the latest when the view is
    // about to appear.
    programDisplay_ = std::make_shared<ui::Label>(section.displayFrame);
    programDisplay_->setTextAlignment(ui::TextAlignment::Left);
    programDisplay_->setBackgroundColor(ui::Color::clearColor());
    programDisplay_->setTextColor(ui::Color::blackColor());
    programDisplay_->setFont(ui::Font::systemFontOfSize(section.fontSize));
    baseView_->addSubview(programDisplay_);
}

void SorvikInstrumentEditorController::releaseKeyboardSection() {
    // Both pads are cast to their common base so that one list can hold them; casting a null
    // pointer is allowed and gives null, which the check below skips.
    for (auto* pad : {static_cast<SVScaledPad*>(leadKeyboard_.get()), static_cast<SVScaledPad*>(chordKeyboard_.get())})
        if (pad)
            pad->removeFromSuperview();
    // The pads are detached from the view tree and from this controller, but the members keep
    // pointing at them, so later null checks on them still succeed.
    if (leadKeyboard_)
        leadKeyboard_->setDelegate(nullptr);
    if (chordKeyboard_)
        chordKeyboard_->setDelegate(nullptr);
}

/*
 * Builds the editor panel and keeps it in step with the sound engine in both directions. Static
 * tables describe the lane controls; setupMacroControls turns them into widgets and binds each
 * under its macro index, and parameterUpdated later uses that index to find the widget to refresh.
 * Wave and effect buttons show names instead of values, so they have update methods of their own
 * and open pickers when pushed. Pads send notes and light up on note events, while a timer feeds
 * the level meters. Outlets must be set up before the controls, which need the page view.
 */
#include "EltrumAUv3ViewController.h"

#include <algorithm>
#include <cmath>

#include "CadrixTooltipProvider.h"
#include "EltrumTooltipProvider.h"
#include "effects/SXCadrixFxLibrary.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVSlider.h"
#include "ui/SVToggleLeds.h"
#include "ui/SVToggleSwitch.h"
#include "ui/TooltipView.h"

namespace {

constexpr int kKnobFrames = 128;
const cg::Rect kPageFrame{0, 0, 768, 609};
const ui::Color kTextColor{38 / 255.0, 88 / 255.0, 206 / 255.0, 1};

ui::Font digitalFont(double size) { return ui::Font::fontWithName("New X Digital tfb", size); }

// The lane controls: per lane offset its kind, option and the frame of each lane.
struct LaneRow {
    MacroControlKind kind;
    // For toggles this is an image number in SVEltrumImageDistributor: the LED toggle uses it for
    // its face, a toggle switch uses it and the number after it for off and on. Other kinds ignore
    // it.
    int64_t option;
    cg::Rect frames[EltrumAUv3ViewController::kLanes];
};
// A row's position is its parameter offset within the lane, so reordering rows would bind the
// controls to other parameters.
const LaneRow kLaneRows[EltrumAUv3ViewController::kLaneStride] = {
    {MacroControlKind::WaveButton, 0, {{67, 132, 110, 26}, {67, 284, 110, 26}, {604, 132, 110, 26}, {604, 284, 110, 26}}},
    {MacroControlKind::Slider, 0, {{167, 241, 163, 41}, {257, 241, 163, 41}, {346, 241, 163, 41}, {437, 241, 163, 41}}},
    {MacroControlKind::Knob, 0, {{227, 134, 41, 41}, {318, 134, 41, 41}, {408, 134, 41, 41}, {498, 134, 41, 41}}},
    {MacroControlKind::Knob, 0, {{68, 165, 41, 41}, {68, 316, 41, 41}, {605, 165, 41, 41}, {605, 316, 41, 41}}},
    {MacroControlKind::LedToggle, 3, {{67, 214, 48, 29}, {68, 366, 48, 29}, {603, 214, 48, 29}, {604, 366, 48, 29}}},
    {MacroControlKind::Knob, 0, {{124, 165, 41, 41}, {124, 316, 41, 41}, {661, 165, 41, 41}, {661, 316, 41, 41}}},
    {MacroControlKind::ToggleSwitch, 4, {{118, 245, 48, 29}, {119, 397, 48, 29}, {655, 246, 48, 29}, {655, 398, 48, 29}}},
    {MacroControlKind::ToggleSwitch, 6, {{67, 245, 48, 29}, {68, 397, 48, 29}, {603, 246, 48, 29}, {604, 398, 48, 29}}},
};
// The two LEDs of each lane's envelope-mode switch.
const cg::Point kLedOrigins[EltrumAUv3ViewController::kLanes][2] = {
    {{114, 213}, {114, 224}}, {{115, 365}, {115, 377}}, {{651, 213}, {651, 224}}, {{651, 365}, {651, 377}}};
const cg::Size kLedSize{22, 18};
// Relative to the pad view, not the page: with that view at x 210, the second pad sits at page x
// 301.
const double kPadX[EltrumAUv3ViewController::kLanes] = {2, 91, 181, 271};
// In the coordinates of baseView_, to which the meters are added, not in those of the page.
const cg::Rect kMeterFrames[EltrumAUv3ViewController::kLanes] = {
    {275.5, 198, 10, 134}, {365, 198, 10, 134}, {391.5, 198, 10, 134}, {482.5, 198, 10, 134}};

// The 32 lane records, in index order, each with its absolute macro index.
std::vector<MacroControlSpec> laneSpecs() {
    std::vector<MacroControlSpec> specs;
    for (int lane = 0; lane < EltrumAUv3ViewController::kLanes; ++lane)
        for (int offset = 0; offset < EltrumAUv3ViewController::kLaneStride; ++offset) {
            const LaneRow& row = kLaneRows[offset];
            // Lane 2 with offset 4 gives index 20. The caption stays empty because
            // updateWaveButton sets the titles later.
            specs.push_back({EltrumAUv3ViewController::kLaneStride * lane + offset, row.kind, row.option, "",
                             row.frames[lane]});
        }
    return specs;
}

} // namespace

// The position in this list is the number passed to image(): 2 is the slider, 8 and 9 the LED
// states, 10 the background. Off and on images must stay adjacent, as the toggle switches ask for
// a number and its successor. Inserting a name in the middle shifts all later numbers.
SVEltrumImageDistributor::SVEltrumImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {"Eltrum_Small_Knob", "Eltrum_Master_Knob", "Eltrum_Slider", "Eltrum_GateButton",
                                  "Eltrum_ReverseButton_Off", "Eltrum_ReverseButton_On", "Eltrum_FxSendButton_Off",
                                  "Eltrum_FxSendButton_On", "Eltrum_LED_Off", "Eltrum_LED_On", "Eltrum_background",
                                  "Eltrum_Program_Display", "Eltrum_SoundProgram_Inc", "Eltrum_SoundProgram_Dec"}) {}

// ---- creation

EltrumAUv3ViewController::EltrumAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikPanelEditorController(audioUnit, std::make_shared<EltrumTooltipProvider>(), EltrumImageLocator::bundle()),
      layout_(std::make_unique<EltrumUILayout>()) {
    stackNotes_.fill(0);
}

// The meters and panel views are taken down first, while the controller's members still exist.
EltrumAUv3ViewController::~EltrumAUv3ViewController() {
    releaseOutlets();
    rippleFx_.reset();
}

// The distributor is created on the first call and kept, so later calls share the same one.
SVEltrumImageDistributor& EltrumAUv3ViewController::imageManager() {
    if (!imageManager_)
        imageManager_ = std::make_unique<SVEltrumImageDistributor>(imageBundle());
    return *imageManager_;
}

void EltrumAUv3ViewController::releaseOutlets() {
    if (!layout_)
        return;
    for (const auto& meter : levelMeters_)
        meter->removeFromSuperview();
    levelMeters_.clear();
    releasePanel(*layout_, layout_->padView, layout_->padButtons);
}

// ---- loading

void EltrumAUv3ViewController::viewDidLoad() {
    // The order matters: setupMacroControls takes the page view from the layout and gives up
    // without one, so the outlets come first. The timer comes last, when the meters and controls
    // it serves exist.
    SorvikPanelEditorController::viewDidLoad();
    setupOutlets();
    setupMacroControls();
    createTimer();
}

void EltrumAUv3ViewController::setupOutlets() {
    setupPanelOutlets(*layout_, imageManager().image(10), kPageFrame);
    // The page shows from the first layout pass on.
    for (const auto& page : layout_->pages)
        page->setHidden(true);
    setupTooltipColor();
    if (tooltip_) {
        tooltip_->setTextColor({50 / 255.0, 85 / 255.0, 202 / 255.0, 1});
        tooltip_->setTextBackgroundColor({143 / 255.0, 227 / 255.0, 253 / 255.0, 0.9});
        tooltip_->setBorderColor({143 / 255.0, 227 / 255.0, 253 / 255.0, 0.95});
    }
    setupLevelMeter();
    setupProgramSection();
    // The ripple effect draws on baseView_, so it is created after the panel outlets.
    rippleFx_ = std::make_unique<AUv3RippleAnimationController>(baseView_);
}

void EltrumAUv3ViewController::setupProgramSection() {
    ProgramSectionLayout section;
    // The increment image comes before the decrement image in the distributor's list, hence 13
    // here and 12 below.
    section.decImage = imageManager().image(13);
    section.incImage = imageManager().image(12);
    section.buttonImage = imageManager().image(11);
    section.decFrame = {137, 24, 23, 29};
    section.decInsets = {4, 4, 4, 0};
    section.incFrame = {163, 24, 23, 29};
    section.incInsets = {4, 0, 4, 4};
    // The button ends at x 137 (44 + 93), exactly where the decrement button begins, and the
    // display frame lies inside it.
    section.buttonFrame = {44, 27, 93, 23};
    section.displayFrame = {50, 28, 82, 23};
    section.fontSize = 11;
    setupProgramButtons(section);
    programDisplay_->setTextColor(kTextColor);
}

void EltrumAUv3ViewController::setupLevelMeter() {
    levelMeters_.clear();
    for (int lane = 0; lane < kLanes; ++lane) {
        // The frame is left empty here; updateLevelMeterLayout assigns the real one at each layout
        // pass.
        auto meter = std::make_shared<SVEltrumVerticalLevelMeter>(cg::Rect{});
        // The tag carries the lane number, which timerFired reads back to pick the level to show.
        meter->setTag(lane);
        baseView_->addSubview(meter);
        levelMeters_.push_back(meter);
    }
}

// Sets the meter frames and raises each meter above its sibling views, which could otherwise cover
// it. The loop stops at the shorter of the two lists, so it does nothing before the meters exist.
void EltrumAUv3ViewController::updateLevelMeterLayout() {
    for (size_t i = 0; i < levelMeters_.size() && i < std::size(kMeterFrames); ++i) {
        levelMeters_[i]->setFrame(kMeterFrames[i]);
        if (auto* parent = levelMeters_[i]->superview())
            parent->bringSubviewToFront(levelMeters_[i].get());
    }
}

// Creates the widget for one lane record but leaves the binding to the caller. The result is null
// for a kind that has no lane widget, and the caller skips it. The handlers capture this, so the
// widgets must not fire after the controller is gone.
std::shared_ptr<ui::Control> EltrumAUv3ViewController::makeLaneControl(const MacroControlSpec& spec, ui::View& page) {
    const int index = spec.offset;
    switch (spec.kind) {
    case MacroControlKind::Knob:
        return makeFilmstripKnob(spec.frame, "Eltrum_Small_Knob", index, index, kKnobFrames);
    case MacroControlKind::Slider: {
        auto slider = std::make_shared<SVSlider>(spec.frame, imageManager().image(2));
        slider->setStyle(1);
        addContinuousTargets(*slider);
        return slider;
    }
    case MacroControlKind::WaveButton: {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, spec.frame);
        button->titleLabel()->setFont(digitalFont(10));
        button->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
        button->setTitleColor(kTextColor, ui::ControlState::Normal);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
        button->setTitle(spec.caption, ui::ControlState::Normal);
        button->addTarget([this](ui::Control& s) { waveButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
        return button;
    }
    case MacroControlKind::ToggleSwitch: {
        auto toggle = std::make_shared<SVToggleSwitch>(spec.frame);
        toggle->setToggleImages({imageManager().image(int(spec.option)), imageManager().image(int(spec.option) + 1)});
        toggle->setMinimum(0);
        toggle->setMaximum(1);
        toggle->setValue(0);
        toggle->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); }, ui::ControlEvents::ValueChanged);
        return toggle;
    }
    case MacroControlKind::LedToggle: {
        // The record holds an absolute index, so dividing by the stride recovers the lane: 20 / 8
        // gives lane 2.
        const int lane = index / kLaneStride;
        std::vector<std::shared_ptr<ui::Control>> leds;
        for (const cg::Point& origin : kLedOrigins[lane]) {
            auto led = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{origin, kLedSize});
            // The LEDs are buttons just for their normal and selected images; they must not take
            // touches themselves.
            led->setUserInteractionEnabled(false);
            led->setBackgroundImage(imageManager().image(8), ui::ControlState::Normal);
            led->setBackgroundImage(imageManager().image(9), ui::ControlState::Selected);
            page.addSubview(led);
            leds.push_back(led);
        }
        auto face = std::make_shared<ui::Button>(ui::ButtonType::Custom, spec.frame);
        face->setBackgroundImage(imageManager().image(int(spec.option)), ui::ControlState::Normal);
        page.addSubview(face);
        // This control only coordinates the face button and the LEDs, which were put on the page
        // above. That is why setupMacroControls binds it without a page.
        auto toggle = std::make_shared<SVToggleLeds>();
        toggle->setMinimum(0);
        toggle->setMaximum(1);
        toggle->setButton(face);
        toggle->setLeds(std::move(leds));
        toggle->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); }, ui::ControlEvents::ValueChanged);
        return toggle;
    }
    // No lane row uses this kind, so it falls through to the null result.
    case MacroControlKind::MultiStateSwitch:
        break;
    }
    return nullptr;
}

void EltrumAUv3ViewController::setupMacroControls() {
    const auto page = layout_->pageView();
    if (!page)
        return;
    // Registers a control under its macro index. The page is passed as null when the control's
    // views are already in place.
    auto bind = [&](const std::shared_ptr<ui::Control>& control, int index, bool inPage) {
        bindControl(*layout_, control, index, inPage ? page.get() : nullptr);
    };
    for (const MacroControlSpec& spec : laneSpecs())
        if (auto control = makeLaneControl(spec, *page))
            bind(control, spec.offset, spec.kind != MacroControlKind::LedToggle);
    // The remaining controls belong to no lane and are bound under their own named indices.
    bind(makeFilmstripKnob({354, 26, 41, 41}, "Eltrum_Small_Knob", kEffectEdit1, kEffectEdit1, kKnobFrames),
         kEffectEdit1, true);
    bind(makeFilmstripKnob({427, 26, 41, 41}, "Eltrum_Small_Knob", kEffectEdit2, kEffectEdit2, kKnobFrames),
         kEffectEdit2, true);
    bind(makeFilmstripKnob({501, 15, 65, 65}, "Eltrum_Master_Knob", kMaster, kMaster, kKnobFrames), kMaster, true);
    // Created without a title; updateEffectButton fills in the name of the selected effect.
    auto effect = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{204, 38, 118, 34});
    effect->setTitleColor(kTextColor, ui::ControlState::Normal);
    effect->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    effect->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    effect->titleLabel()->setFont(digitalFont(12));
    effect->addTarget([this](ui::Control& s) { effectButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
    bind(effect, kEffectType, true);

    layout_->padView = std::make_shared<ui::View>(cg::Rect{210, 365, 350, 75});
    setDrumPadView(layout_->padView);
    layout_->padView->setBackgroundColor(ui::Color::clearColor());
    // Needed so that several pads can be held at the same time.
    layout_->padView->setMultipleTouchEnabled(true);
    page->addSubview(layout_->padView);
    for (int pad = 0; pad < kLanes; ++pad) {
        auto button = makeDrumPad(
            {kPadX[pad], 0, 75, 75}, pad, [this](ui::Control& s) { padTouchedDown(s); },
            [this](ui::Control& s) { padTouchedUp(s); });
        // The pad images are loaded by name instead of by distributor number, and their names
        // count from 1: pad 0 uses Eltrum_Pad1_Off and Eltrum_Pad1_On.
        button->setOffImage(loadImage("Eltrum_Pad" + std::to_string(pad + 1) + "_Off"));
        button->setOnImage(loadImage("Eltrum_Pad" + std::to_string(pad + 1) + "_On"));
        layout_->padView->addSubview(button);
        // Pushed in pad order, because noteEventProceeded uses the pad number as the index into
        // this list.
        layout_->padButtons.push_back(button);
    }
    // Comes last, so that all controls bound above start out with the current engine values.
    updateAllControls();
}

// ---- life cycle

void EltrumAUv3ViewController::viewWillAppear(bool animated) {
    // Values may have changed since the panel was loaded, so they are read again before it is
    // shown.
    updateAllControls();
    SorvikPanelEditorController::viewWillAppear(animated);
}

void EltrumAUv3ViewController::viewDidAppear(bool animated) {
    // Restarts the meter clock, so that the next tick measures its interval from now and not from
    // before the panel appeared.
    lastTimeForTimerUpdate_ = fnd::RunLoop::main().now();
    SorvikPanelEditorController::viewDidAppear(animated);
}

void EltrumAUv3ViewController::viewWillLayoutSubviews() {
    // An open popover is anchored to a control that may be about to move, so it is closed without
    // animation before the layout changes.
    dismissPopover(false);
    SorvikPanelEditorController::viewWillLayoutSubviews();
    updateLevelMeterLayout();
    showPageLayout(*layout_);
    // Has to follow showPageLayout, so that the program section ends up above the page.
    bringProgramSectionToFront();
    refreshPadButtons();
}

// Clears only the highlight and sends no note-off; a pad that is still sounding simply goes dark
// after a layout pass.
void EltrumAUv3ViewController::refreshPadButtons() {
    for (const auto& pad : layout_->padButtons)
        pad->setHighlighted(false);
}

// ---- engine to panel

void EltrumAUv3ViewController::updateControls() {
    // The general update runs first, then the wave and effect buttons receive their names, which a
    // plain value update does not supply.
    SorvikPanelEditorController::updateControls();
    for (int lane = 0; lane < kLanes; ++lane)
        updateWaveButton(lane);
    updateEffectButton();
}

// Brings one control up to date after its parameter changed. Indices outside the table or without
// a control are ignored.
void EltrumAUv3ViewController::parameterUpdated(int index) {
    if (index < 0 || size_t(index) >= layout_->uiControls.size() || !layout_->uiControls[size_t(index)])
        return;
    const auto control = layout_->uiControls[size_t(index)];
    // While the user is dragging a control, only its tooltip follows; writing the value back would
    // pull the control away from the finger.
    if (auto* asControl = dynamic_cast<ui::Control*>(control.get()); asControl && asControl->isTracking()) {
        showTooltip(*asControl);
        return;
    }
    // Offset 0 of a lane is its wave button, so 0, 8, 16 and 24 match, and 16 refreshes lane 2.
    // The upper bound keeps multiples of 8 beyond the lanes from being taken for wave buttons.
    if (index % kLaneStride == 0 && index <= kLaneStride * (kLanes - 1))
        updateWaveButton(index / kLaneStride);
    else if (index == kEffectType)
        updateEffectButton();
    else
        updateControlValue(*control);
}

void EltrumAUv3ViewController::updateWaveButton(int lane) {
    const size_t index = size_t(kLaneStride * lane);
    // A negative lane would turn into a huge unsigned index above, but the lane check rejects it
    // before the index is used.
    if (!getPlugin() || lane < 0 || lane >= kLanes || index >= layout_->uiControls.size())
        return;
    if (auto* button = dynamic_cast<ui::Button*>(layout_->uiControls[index].get()))
        button->setTitle(retrieveWaveName(int(index)), ui::ControlState::Normal);
}

void EltrumAUv3ViewController::updateEffectButton() {
    if (!getPlugin() || size_t(kEffectType) >= layout_->uiControls.size())
        return;
    auto* button = dynamic_cast<ui::Button*>(layout_->uiControls[size_t(kEffectType)].get());
    if (!button)
        return;
    // The parameter value is first mapped to a library entry, whose name becomes the title.
    button->setTitle(fxLibrary_.getSampleName(selectedEntry(fxLibrary_, kEffectType)), ui::ControlState::Normal);
}

// ---- pickers

void EltrumAUv3ViewController::waveButtonPushed(ui::Control& sender) {
    // Each link from processor to library may be null, and without a library there is nothing to
    // list. The isPresenting test below prevents a second popover on top of an open one.
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    velmar::pelk::SampleLibrary* library = generator ? generator->getSampleLibrary() : nullptr;
    if (!getPlugin() || !library || isPresenting())
        return;
    // The macro indices of the wave buttons, one per lane. The position of the sender's tag is the
    // column the picker starts on: tag 16 is found at position 2. The names set below have to stay
    // in the same order.
    const std::vector<int> indexes{0, 8, 16, 24};
    const auto at = std::find(indexes.begin(), indexes.end(), int(sender.tag()));
    if (at == indexes.end())
        return;
    auto picker = std::make_shared<EltrumSampleTableViewController>();
    picker->setAudioUnit(audioUnit());
    picker->setDatasource(library);
    picker->setTargetColumn(long(at - indexes.begin()));
    picker->setTargetIndexes(indexes);
    picker->setTargetIndexNames({"1", "2", "3", "4"});
    // Kept as a weak reference, so the picker can go away with its popover; padTouchedDown then
    // simply gets a null pointer.
    waveListViewController_ = picker;
    auto navigation = std::make_shared<ui::NavigationController>(picker);
    navigation->setNavigationBarHidden(true);
    presentPopover(navigation, sender);
}

void EltrumAUv3ViewController::effectButtonPushed(ui::Control& sender) {
    if (!getPlugin() || isPresenting())
        return;
    // The list works on the fxLibrary_ member that updateEffectButton also reads, so the picker
    // and the button title show the same names.
    presentParameterList(&fxLibrary_, kEffectType, "Effect", sender, {140, 320}, ui::PopoverArrowDirection::Left);
}

// ---- pads

void EltrumAUv3ViewController::padTouchedDown(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kLanes)
        return;
    // The note goes out before any visual feedback, and the feedback is given only when there is a
    // processor.
    padNoteOn(pad, calcNoteNumber(pad), kPadVelocity);
    if (getProcessor())
        padTouchFeedback(sender, pad, waveListViewController_.lock().get(), rippleFx_.get());
}

void EltrumAUv3ViewController::padTouchedUp(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kLanes)
        return;
    padNoteOff(pad, calcNoteNumber(pad));
}

// Lights or clears a pad for a note event. Pads follow each other by semitone from kFirstPadNote,
// so two notes above it is pad 2; notes outside the pads are ignored, and the velocity is not
// used.
void EltrumAUv3ViewController::noteEventProceeded(int status, int note, int) {
    const int pad = note - kFirstPadNote;
    if (pad < 0 || size_t(pad) >= layout_->padButtons.size())
        return;
    // 144 and 128 are the MIDI note-on and note-off status values without channel bits.
    if (status == 144)
        layout_->padButtons[size_t(pad)]->setHighlighted(true);
    else if (status == 128)
        layout_->padButtons[size_t(pad)]->setHighlighted(false);
}

// ---- tooltips

void EltrumAUv3ViewController::showTooltip(ui::Control& sender, bool exclude) {
    if (getPlugin())
        SorvikPanelEditorController::showTooltip(sender, exclude);
}

std::string EltrumAUv3ViewController::getTooltipCaption(int index) const {
    if (!getPlugin())
        return "----";
    // The meaning of the two edit knobs depends on the selected effect, so their captions are
    // looked up by effect type and knob position, with 0 for the first knob.
    if (index == kEffectEdit1 || index == kEffectEdit2)
        return CadrixTooltipProvider::effectParameterCaption(getMacroParameter(kEffectType),
                                                             unsigned(index - kEffectEdit1));
    return SorvikPanelEditorController::getTooltipCaption(index);
}

// ---- level meters

float EltrumAUv3ViewController::getPartLevel(int lane) const {
    // Without a running generator the level is zero, so the meters rest.
    Processor* processor = getProcessor();
    if (!processor || !processor->getGenerator())
        return 0.0f;
    // Each lane has a pair of status slots, 16 apart from lane to lane: lane 2 reads 336 and 337.
    const float left = getStatus(304 + 16 * lane);
    const float right = getStatus(305 + 16 * lane);
    // Status values are centred on 0.5, and the formula adds up the distance of both channels from
    // that centre. Both at 0.5 give 0; left at 0.75 with right at 0.5 gives 2 * (0 + 0.5) = 1;
    // both at 1 give 4.
    return 2.0f * (std::fabs(2.0f * right - 1.0f) + std::fabs(2.0f * left - 1.0f));
}

void EltrumAUv3ViewController::timerFired(fnd::Timer&) {
    if (!getPlugin())
        return;
    const double now = fnd::RunLoop::main().now();
    // The meters receive the time that really passed since the last update, so their motion need
    // not assume an even timer rate.
    const double interval = now - lastTimeForTimerUpdate_;
    lastTimeForTimerUpdate_ = now;
    for (const auto& meter : levelMeters_)
        meter->setGain(getPartLevel(int(meter->tag())), interval);
}

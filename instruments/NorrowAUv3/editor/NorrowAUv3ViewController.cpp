/*
 * Builds and runs the editor screen of a pad instrument: pads, knobs for the selected part, common
 * knobs, and a strip with the waveform, envelope and play position. A control's tag is the index
 * of its parameter, and selecting a part moves the tags of the part controls to that part's block
 * of indices. User changes go out through setMacroParameter, and parameterUpdated brings changes
 * back to the controls and displays. Waveforms are produced through a renderer and a cache, and
 * the envelope waits until one is ready. viewDidLoad creates the views, the layout pass fills them
 * with values, and a timer moves the play line while the screen is shown.
 */
#include "NorrowAUv3ViewController.h"

#include <algorithm>

#include "NorrowTooltipProvider.h"
#include "foundation/HostClock.h"
#include "graphics/Animation.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "sampleimport/SVSampleNames.h"
#include "samples/CorvoPCMSample.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/Label.h"

using velmar::sorvik::plugin::corvo::CorvoPCMSample;

namespace {

ui::Font helvetica(double size) { return ui::Font::fontWithName("HelveticaNeue", size); }

// Made with an empty frame and without a font; layoutCommonUI sets both. Touches are disabled so
// that the label does not take taps meant for the button at the same place.
std::shared_ptr<ui::Label> makeDisplayLabel(cg::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(cg::Rect{});
    label->setTextColor(NorrowDrawing::displayColor());
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(alignment);
    label->setUserInteractionEnabled(false);
    return label;
}

// The part knobs' slots and positions, then the common knobs'.
struct KnobPlace {
    // For a part knob this is the slot within a part; for a common knob it is the complete
    // parameter index.
    int tag;
    double x, y;
};
constexpr KnobPlace kPartKnobs[] = {{4, 373, 69}, {6, 451, 69}, {5, 523, 69}, {1, 373, 142}, {2, 451, 142}, {3, 523, 142}};
// These tags are used as they stand and must not go through rebase, which would turn them into
// indices of the current part.
constexpr KnobPlace kCommonKnobs[] = {{144, 617, 69}, {147, 685, 69}, {145, 617, 142}, {146, 685, 142}};

} // namespace

// ---- image source

SVNorrowImageDistributor::SVNorrowImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {"Norrow_background"}) {}

// ---- life cycle

NorrowAUv3ViewController::NorrowAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<NorrowTooltipProvider>(),
                                       NorrowImageLocator::bundle()),
      imageManager_(NorrowImageLocator::bundle()), renderer_("com.velmar.sorvik.norrow.wavegenerator") {}

NorrowAUv3ViewController::~NorrowAUv3ViewController() {
    *alive_ = false;
    stopTimer();
    releaseLayout();
}

// Takes the controls out of their superviews before dropping the layout, because a superview holds
// its own reference and would go on showing them. The fresh layout has no page view, so
// parameterUpdated returns at once afterwards.
void NorrowAUv3ViewController::releaseLayout() {
    for (auto* list : {&layout_.partControls, &layout_.commonControls})
        for (const auto& control : *list)
            control->removeFromSuperview();
    for (const auto& pad : layout_.padButtons)
        pad->removeFromSuperview();
    for (const auto& led : layout_.padLEDs)
        led->removeFromSuperview();
    layout_ = NorrowUILayout{};
    layout_.hidden = true;
}

// The order matters. setupOutlets creates the base view the later steps add to, and the macro page
// goes in before the LCD's views so that they lie above it; added later, the transparent page
// would cover the program and waveform buttons. layoutCommonUI comes last because it uses the
// LCD's views without null checks.
void NorrowAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    setupOutlets();
    setupTooltipColor();
    if (tooltip_) {
        tooltip_->setTextColor({0, 0, 0, 1});
        tooltip_->setTextBackgroundColor({208 / 255.0, 209 / 255.0, 212 / 255.0, 0.9});
        tooltip_->setBorderColor({132 / 255.0, 132 / 255.0, 135 / 255.0, 0.95});
    }
    setupMacroControls();
    setupProgramLCD();
    layoutCommonUI();
}

void NorrowAUv3ViewController::viewDidAppear(bool animated) {
    SorvikInstrumentEditorController::viewDidAppear(animated);
    // The play line is animated just between appearing and disappearing, so a hidden editor does
    // no periodic work.
    startTimer();
}

void NorrowAUv3ViewController::viewDidDisappear(bool animated) {
    SorvikInstrumentEditorController::viewDidDisappear(animated);
    stopTimer();
}

void NorrowAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    // An open popover is closed on a layout pass, without animation.
    dismissPopover(false);
    if (layout_.padView)
        layout_.padView->setHidden(layout_.hidden);
    if (layout_.pageView)
        layout_.pageView->setHidden(layout_.hidden);
    // From here the screen is refilled from the current parameter values. Repeated passes stay
    // cheap for the waveform, since an unchanged sample is not rendered again.
    updateFxTypeLabel();
    updateAllControls();
    updateWaveform();
    refreshPadButtons();
    updateProgramControls();
}

// ---- building

void NorrowAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    // Has to come before the ripple controller, which is constructed with the base view.
    setupBaseView(imageManager_.image(0));
    rippleFx_ = std::make_unique<AUv3RippleAnimationController>(baseView_);
}

std::shared_ptr<ui::Button> NorrowAUv3ViewController::makeImageButton(const std::string& image) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setImage(loadImage(image), ui::ControlState::Normal);
    return button;
}

void NorrowAUv3ViewController::setupProgramLCD() {
    // Added back to front: the program display lies under everything, the waveform button on top.
    programDisplay_ = makeDisplayLabel(cg::TextAlignment::Left);
    baseView_->addSubview(programDisplay_);
    programDisplayButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The display reacts when touched, the separate program button when released inside; both lead
    // to the same handler.
    programDisplayButton_->addTarget([this](ui::Control& s) { programControlPushed(s); },
                                     ui::ControlEvents::TouchDown);
    baseView_->addSubview(programDisplayButton_);
    effectTypeLabel_ = makeDisplayLabel(cg::TextAlignment::Left);
    baseView_->addSubview(effectTypeLabel_);
    // A tap on the effect type opens its picker.
    effectTypeButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    effectTypeButton_->setTag(kFxType);
    effectTypeButton_->addTarget([this](ui::Control& s) { effectButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(effectTypeButton_);
    progButton_ = makeImageButton("Norrow_progButton");
    progButton_->addTarget([this](ui::Control& s) { programControlPushed(s); }, ui::ControlEvents::TouchUpInside);
    progDecButton_ = makeImageButton("Norrow_progButton_dec");
    progDecButton_->addTarget([this](ui::Control& s) { programDecControlPushed(s); },
                              ui::ControlEvents::TouchUpInside);
    progIncButton_ = makeImageButton("Norrow_progButton_inc");
    progIncButton_->addTarget([this](ui::Control& s) { programIncControlPushed(s); },
                              ui::ControlEvents::TouchUpInside);
    sampleButton_ = makeImageButton("Norrow_sampleSelectButton");
    sampleButton_->addTarget([this](ui::Control& s) { sampleButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
    for (const auto& button : {progButton_, progDecButton_, progIncButton_, sampleButton_})
        baseView_->addSubview(button);
    envelopeView_ = std::make_shared<ui::ImageView>(cg::Rect{});
    envelopeView_->setUserInteractionEnabled(false);
    // Clipping cuts off the play line at the right end: at position 1.0 it would start at the
    // strip's width, just outside.
    envelopeView_->setClipsToBounds(true);
    addressView_ = std::make_shared<ui::View>(cg::Rect{});
    addressView_->setBackgroundColor(NorrowDrawing::displayColor());
    addressView_->setHidden(true);
    // As a child of the envelope view the play line uses that view's coordinates, which is what
    // timerFired computes its frame in.
    envelopeView_->addSubview(addressView_);
    // The envelope goes in before the waveform view and so lies behind it. Neither takes touches;
    // the button added last receives the taps for the whole strip.
    baseView_->addSubview(envelopeView_);
    waveformView_ = std::make_shared<ui::ImageView>(cg::Rect{});
    waveformView_->setUserInteractionEnabled(false);
    waveformNameLabel_ = makeDisplayLabel(cg::TextAlignment::Right);
    waveformView_->addSubview(waveformNameLabel_);
    baseView_->addSubview(waveformView_);
    waveformButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    waveformButton_->addTarget([this](ui::Control& s) { sampleButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(waveformButton_);
}

// Names the label and button pairs that overlap on purpose, so that the layout check accepts them.
// A pair is left out while either view is missing, for instance before viewDidLoad. The entries
// hold raw pointers and must not be used after the views are gone.
std::vector<EditorLayoutCheck::Allowance> NorrowAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances;
    const std::pair<const ui::View*, const ui::View*> pairs[] = {
        {programDisplay_.get(), programDisplayButton_.get()},
        {effectTypeLabel_.get(), effectTypeButton_.get()},
        {waveformNameLabel_.get(), waveformButton_.get()}};
    for (const auto& [text, button] : pairs)
        if (text && button)
            allowances.push_back({"", "", "the display's text shows under the button that opens it", text, button});
    return allowances;
}

void NorrowAUv3ViewController::layoutCommonUI() {
    programDisplay_->setFrame({64, 90, 148, 24});
    programDisplay_->setFont(helvetica(13));
    programDisplayButton_->setFrame({64, 90, 148, 24});
    effectTypeLabel_->setFrame({230, 90, 98, 24});
    effectTypeLabel_->setFont(helvetica(13));
    effectTypeButton_->setFrame({230, 90, 98, 24});
    progButton_->setFrame({46, 194, 55, 28});
    progDecButton_->setFrame({104, 194, 55, 28});
    progIncButton_->setFrame({160, 194, 55, 28});
    sampleButton_->setFrame({239, 194, 53, 30});
    // One rectangle serves the waveform, the envelope and the button, so that the envelope and
    // play line match the waveform horizontally. setupWaveformImage also takes its image size from
    // this frame, so it has to be set before a waveform is requested.
    const cg::Rect strip{62, 121, 266, 42};
    waveformView_->setFrame(strip);
    envelopeView_->setFrame(strip);
    waveformButton_->setFrame(strip);
    // Relative to the waveform view, not the base view: y is 42 - 11 = 31 and the width 265, which
    // puts the name along the bottom edge with one point free at the right.
    waveformNameLabel_->setFrame({0, strip.height() - 11, strip.width() - 1, 11});
    waveformNameLabel_->setFont(helvetica(9));
}

std::shared_ptr<SVRotaryKnob> NorrowAUv3ViewController::makeKnob(int tag, cg::Point at) {
    auto knob = std::make_shared<SVRotaryKnob>(cg::Rect{at.x, at.y, 45, 45});
    knob->setImages(loadImage("Norrow_knob"));
    knob->setMinimumValue(0);
    const uint64_t steps = getMacroParameterResolution(tag);
    // A parameter with n steps runs from 0 to n - 1, for example 3 steps give a maximum of 2. A
    // resolution of 0 gives the range 0 to 127.
    knob->setMaximumValue(steps == 0 ? 127 : int(steps) - 1);
    // A part knob starts with its bare slot, which is the index for part 0; updateAllControls
    // later moves it to the current part.
    knob->setTag(tag);
    knob->addTarget(
        [this](ui::Control& s) {
            continuousControlTouchDown(s);
            controlTouched(s);
        },
        ui::ControlEvents::TouchDown);
    // A finger lifted inside, lifted outside or cancelled ends the gesture alike, so that a touch
    // down is not left without its matching touch up.
    knob->addTarget([this](ui::Control& s) { continuousControlTouchUp(s); },
                    ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                        ui::ControlEvents::TouchCancel);
    knob->addTarget([this](ui::Control& s) { norrowControlValueChanged(s); }, ui::ControlEvents::ValueChanged);
    return knob;
}

// Both images are loaded once; switching the LED is then just a matter of its highlighted state.
std::shared_ptr<ui::ImageView> NorrowAUv3ViewController::makeLED(const cg::Rect& frame) {
    auto led = std::make_shared<ui::ImageView>(frame);
    led->setImage(loadImage("Norrow_LED_off"));
    led->setHighlightedImage(loadImage("Norrow_LED_on"));
    led->setUserInteractionEnabled(false);
    return led;
}

void NorrowAUv3ViewController::setupMacroControls() {
    // Without a processor or parameters nothing is built and the layout members stay empty, which
    // is why the update methods test them for null before use.
    if (!getProcessor() || getNumberOfMacroParameters() == 0)
        return;
    auto page = std::make_shared<ui::View>(cg::Rect{0, 0, 768, 468});
    page->setMultipleTouchEnabled(true);
    page->setBackgroundColor(ui::Color::clearColor());
    baseView_->addSubview(page);
    layout_.pageView = page;
    reflectionView_ = std::make_shared<ui::ImageView>(cg::Rect{40, 60, 705, 176});
    reflectionView_->setImage(loadImage("Norrow_reflection"));
    reflectionView_->setUserInteractionEnabled(false);
    page->addSubview(reflectionView_);
    // The address of the loop's pointer tells the two labels apart and selects the frame.
    for (auto* label : {&layout_.effectEditLabel1, &layout_.effectEditLabel2}) {
        *label = std::make_shared<ui::Label>(label == &layout_.effectEditLabel1 ? cg::Rect{601, 181, 80, 30}
                                                                                  : cg::Rect{669, 181, 80, 30});
        (*label)->setFont(ui::Font::fontWithName("ArialRoundedMTBold", 9));
        (*label)->setTextColor({93 / 255.0, 93 / 255.0, 93 / 255.0, 1});
        (*label)->setTextAlignment(cg::TextAlignment::Center);
        (*label)->setBackgroundColor(ui::Color::clearColor());
        page->addSubview(*label);
    }
    for (const auto& place : kPartKnobs) {
        auto knob = makeKnob(place.tag, {place.x, place.y});
        layout_.partControls.push_back(knob);
        page->addSubview(knob);
    }
    layout_.effectLED = makeLED({569, 205, 24, 24});
    // The LED carries the same slot as the switch beside it, but it is not in partControls, so
    // updateAllControls and setCurrentPart rebase it separately.
    layout_.effectLED->setTag(kSlotFxSend);
    page->addSubview(layout_.effectLED);
    auto fxSwitch = std::make_shared<SVToggleSwitch>(cg::Rect{521, 208, 55, 28});
    fxSwitch->setToggleImages({loadImage("Norrow_FXButton_off"), loadImage("Norrow_FXButton_on")});
    fxSwitch->setTag(kSlotFxSend);
    fxSwitch->addTarget([this](ui::Control& s) { norrowControlValueChanged(s); }, ui::ControlEvents::ValueChanged);
    // Being in partControls gives the switch the same rebasing and refreshing as the knobs.
    layout_.partControls.push_back(fxSwitch);
    page->addSubview(fxSwitch);
    layout_.groupButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    layout_.groupButton->setFrame({372, 208, 55, 28});
    layout_.groupButton->setBackgroundImage(loadImage("Norrow_GroupButton_off"), ui::ControlState::Normal);
    layout_.groupButton->setBackgroundImage(loadImage("Norrow_GroupButton_on"), ui::ControlState::Selected);
    // The group button is not in partControls and has no fixed tag: it steps through three states,
    // which two LEDs show, and its handler works out the index when pressed.
    layout_.groupButton->addTarget([this](ui::Control& s) { groupButtonPushed(s); }, ui::ControlEvents::TouchDown);
    page->addSubview(layout_.groupButton);
    layout_.groupALED = makeLED({419, 197, 24, 24});
    layout_.groupBLED = makeLED({419, 212, 24, 24});
    page->addSubview(layout_.groupALED);
    page->addSubview(layout_.groupBLED);
    for (const auto& place : kCommonKnobs) {
        auto knob = makeKnob(place.tag, {place.x, place.y});
        layout_.commonControls.push_back(knob);
        page->addSubview(knob);
    }

    layout_.padView = std::make_shared<ui::View>(cg::Rect{0, 252, 768, 192});
    setDrumPadView(layout_.padView);
    layout_.padView->setMultipleTouchEnabled(true);
    layout_.padView->setBackgroundColor(ui::Color::clearColor());
    page->addSubview(layout_.padView);
    for (int i = 0; i < kPartCount; ++i) {
        // Eight pads to a row, in the pad view's coordinates. Pad 9 has c = 1 and r = 1, so it
        // sits at x = 92 + 24 = 116 and y = 88 + 19 = 107.
        const int c = i % 8;
        const int r = i / 8;
        auto pad = std::make_shared<MomentarySwitch>(cg::Rect{92.0 * c + 24, 88.0 * r + 19, 80, 80});
        pad->setOffImage(loadImage("Norrow_upad_off"));
        pad->setOnImage(loadImage("Norrow_upad_on"));
        // A pad's tag is its number, not a parameter index, so the value handlers for knobs and
        // switches must not be attached to it.
        pad->setTag(i);
        pad->setMinimum(0);
        pad->setMaximum(1);
        pad->setValue(0);
        pad->addTarget([this](ui::Control& s) { padTouchedDown(s); }, ui::ControlEvents::TouchDown);
        pad->addTarget([this](ui::Control& s) { padTouchedUp(s); },
                       ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                           ui::ControlEvents::TouchCancel);
        // The pad's name and number on its face.
        auto number = std::make_shared<ui::Label>(cg::Rect{6, 50, 68, 24});
        number->setText("PAD " + std::to_string(i + 1));
        number->setFont(ui::Font::boldSystemFontOfSize(13));
        number->setTextColor({247 / 255.0, 203 / 255.0, 123 / 255.0, 0.8});
        number->setTextAlignment(cg::TextAlignment::Center);
        number->setBackgroundColor(ui::Color::clearColor());
        number->setUserInteractionEnabled(false);
        pad->addSubview(number);
        layout_.padButtons.push_back(pad);
        layout_.padView->addSubview(pad);
        // Above its pad, in the gap between the rows.
        auto led = makeLED({c < 5 ? 93.0 * c + 71 : 92.0 * c + 75, 91.0 * r, 24, 24});
        // The part number that setPadLEDsState compares with the current part.
        led->setTag(i);
        layout_.padLEDs.push_back(led);
        layout_.padView->addSubview(led);
    }
    setPadLEDsState();
}

// ---- control values

float NorrowAUv3ViewController::partValue(int slot) const {
    // The parameters of a part lie in one block of kPartStride indices, with the slot as the
    // offset inside it.
    return getMacroParameter(kPartStride * currentPart_ + slot);
}

// The remainder recovers the slot from whatever part the control showed before, then the current
// part's base is added. With a stride S, a tag of 2S + 4 becomes 5S + 4 when part 5 is current.
// Calling it twice for the same part changes nothing.
void NorrowAUv3ViewController::rebase(ui::View& control) const {
    control.setTag(control.tag() % kPartStride + kPartStride * currentPart_);
}

void NorrowAUv3ViewController::norrowControlValueChanged(ui::Control& sender) {
    const int index = int(sender.tag());
    // A knob gets no tooltip here; parameterUpdated shows it while the knob is being tracked. The
    // switch shows its own right after the value is written.
    if (auto* knob = dynamic_cast<SVRotaryKnob*>(&sender)) {
        setMacroParameter(index, knob->floatValue());
    } else if (auto* toggle = dynamic_cast<SVToggleSwitch*>(&sender)) {
        setMacroParameter(index, toggle->value());
        showTooltip(sender);
    }
}

void NorrowAUv3ViewController::updateNorrowControlValue(ui::Control& control) {
    const int index = int(control.tag());
    if (auto* toggle = dynamic_cast<SVToggleSwitch*>(&control)) {
        toggle->setValue(getMacroParameter(index));
    } else if (auto* knob = dynamic_cast<SVRotaryKnob*>(&control)) {
        // The sign is tested before the cast, as a negative tag would turn into a huge unsigned
        // number. A knob whose index lies beyond the plugin's parameters is disabled and shown at
        // 0 instead of reading a value.
        const bool bound = index >= 0 && uint64_t(index) < getNumberOfMacroParameters();
        knob->setEnabled(bound);
        knob->setFloatValue(bound ? getMacroParameter(index) : 0.0f);
    }
}

// Brings the page's controls in line with the current part and parameter values. Tags are rebased
// before values are read, because both updateFxLED and updateNorrowControlValue look the parameter
// up by tag. Common controls keep their tags.
void NorrowAUv3ViewController::updateAllControls() {
    setPadLEDsState();
    updateGroupLED();
    updateFxEditTypeLabels();
    if (layout_.effectLED) {
        rebase(*layout_.effectLED);
        updateFxLED();
    }
    for (const auto& control : layout_.partControls) {
        rebase(*control);
        updateNorrowControlValue(*control);
    }
    for (const auto& control : layout_.commonControls)
        updateNorrowControlValue(*control);
}

void NorrowAUv3ViewController::setPadLEDsState() {
    // Clears the previous part's LED in the same pass that lights the new one.
    for (const auto& led : layout_.padLEDs)
        led->setHighlighted(led->tag() == currentPart_);
}

void NorrowAUv3ViewController::refreshPadButtons() {
    for (const auto& pad : layout_.padButtons)
        pad->setHighlighted(false);
}

void NorrowAUv3ViewController::updateGroupLED() {
    if (!layout_.groupALED || !getProcessor())
        return;
    // The value is quantised to three states: 0 lights neither LED, 1 lights A and 2 lights B. The
    // two LEDs are created together, so testing A for null covers both.
    const int group = CParameter::QuantizeToInt(partValue(kSlotGroup), 3, 0);
    layout_.groupALED->setHighlighted(group == 1);
    layout_.groupBLED->setHighlighted(group == 2);
}

void NorrowAUv3ViewController::updateFxLED() {
    // Exactly 0.5 still counts as off.
    if (layout_.effectLED)
        layout_.effectLED->setHighlighted(getMacroParameter(int(layout_.effectLED->tag())) > 0.5f);
}

void NorrowAUv3ViewController::updateFxTypeLabel() {
    if (!effectTypeLabel_ || !getPlugin())
        return;
    const int count = fxLibrary_.numberOfSamples();
    // Two steps: the parameter value is quantised over the number of effects, and the result is
    // then converted to the index by which the library gives names. updateFxEditTypeLabels does
    // the same, so the two have to change together.
    const int type = fxLibrary_.getIndexForSample(CParameter::QuantizeToInt(getMacroParameter(kFxType), count, 0));
    effectTypeLabel_->setText(fxLibrary_.getSampleName(type));
}

void NorrowAUv3ViewController::updateFxEditTypeLabels() {
    if (!layout_.effectEditLabel1 || !getPlugin())
        return;
    const int count = fxLibrary_.numberOfSamples();
    const int type = fxLibrary_.getIndexForSample(CParameter::QuantizeToInt(getMacroParameter(kFxType), count, 0));
    // The edit knobs' tooltip captions follow the type the provider has stored.
    if (tooltipViewModel_)
        tooltipViewModel_->setParameter(kFxType, getMacroParameter(kFxType));
    // A knob the effect leaves unused is still named for what it is.
    const std::string edit1 = fxLibrary_.getSampleInfo(type, 0), edit2 = fxLibrary_.getSampleInfo(type, 1);
    layout_.effectEditLabel1->setText(edit1.empty() ? "EDIT 1" : edit1);
    layout_.effectEditLabel2->setText(edit2.empty() ? "EDIT 2" : edit2);
}

// Routes one changed parameter to whatever displays it. The waveform, envelope and group display
// react just to indices of the current part, while the tooltip model is told of other parts'
// changes as well.
void NorrowAUv3ViewController::parameterUpdated(int index) {
    if (!layout_.pageView)
        return;
    // The envelope test is a range, so it depends on the slot constants from kSlotStart to
    // kSlotPitch staying contiguous. Those redraws are not animated, since a turning knob can
    // cause many in a row.
    const int base = kPartStride * currentPart_;
    if (index == base + kSlotSample)
        updateWaveform();
    else if (index >= base + kSlotStart && index <= base + kSlotPitch)
        updateEnvelopeAnimated(false);
    else if (index == base + kSlotGroup)
        updateGroupLED();
    else if (index == kFxType) {
        updateFxTypeLabel();
        updateFxEditTypeLabels();
    } else if (layout_.effectLED && index == layout_.effectLED->tag())
        updateFxLED();
    if (tooltipViewModel_ && index >= 0)
        tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
    // Part controls carry tags of the current part, so a change to another part matches none of
    // them and is picked up when that part is selected.
    for (auto* list : {&layout_.commonControls, &layout_.partControls})
        for (const auto& control : *list)
            if (control->tag() == index) {
                // While a finger is on the control the tooltip follows the value; the control keeps the finger's.
                if (control->isTracking())
                    showTooltip(*control);
                else
                    updateNorrowControlValue(*control);
            }
}

// Makes another part the one being edited. Selecting the current part again returns at once, so
// repeated hits on one pad cause no redraw, and a number out of range is ignored.
void NorrowAUv3ViewController::setCurrentPart(int part) {
    if (part == currentPart_ || part < 0 || part >= kPartCount)
        return;
    // Set before the calls below, which read it to find their parameters.
    currentPart_ = part;
    setPadLEDsState();
    // If the new part has a different sample, this marks the waveform as not ready, and the
    // envelope call after it does nothing until the rendering completes and draws it. If the
    // sample is the same, nothing is rendered and that call draws the new part's envelope.
    updateWaveform();
    updateEnvelopeAnimated(true);
    updateGroupLED();
    if (layout_.effectLED) {
        rebase(*layout_.effectLED);
        updateFxLED();
    }
    updateSampleSelect();
    for (const auto& control : layout_.partControls) {
        // The touch is ended while the tag still names the old part. If it went on after the
        // rebase, the finger would move the new part's parameter.
        if (control->isTracking())
            control->cancelTrackingWithEvent(nullptr);
        rebase(*control);
        updateNorrowControlValue(*control);
    }
}

// ---- pads and group

void NorrowAUv3ViewController::padTouchedDown(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kPartCount)
        return;
    // The note on goes out before the screen work, so the sound does not wait for the redraw of
    // the newly selected part. The pad number is the offset from the first pad's note.
    sendMidi(fnd::hostTime(), {0x90, uint8_t(kFirstPadNote + pad), uint8_t(kPadVelocity)});
    setCurrentPart(pad);
    ripplePad(sender, rippleFx_.get(), ui::Color::whiteColor());
}

void NorrowAUv3ViewController::padTouchedUp(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kPartCount)
        return;
    // Uses the same note number as the touch down, so the two match. Releasing a pad does not
    // change the selected part.
    sendMidi(fnd::hostTime(), {0x80, uint8_t(kFirstPadNote + pad), 0});
}

void NorrowAUv3ViewController::groupButtonPushed(ui::Control& sender) {
    if (!getPlugin())
        return;
    const int index = kPartStride * currentPart_ + kSlotGroup;
    // Steps 0, 1, 2 and back to 0; from state 2, (2 + 1) % 3 is 0. RegulateFromInt then turns the
    // state back into a parameter value with the same arguments for count and minimum. The LEDs
    // are not touched here but in parameterUpdated.
    const int next = (CParameter::QuantizeToInt(getMacroParameter(index), 3, 0) + 1) % 3;
    setMacroParameter(index, CParameter::RegulateFromInt(next, 3, 0));
    // The tag names the parameter just for the tooltip call and is cleared afterwards, so that no
    // index of an old part stays on the button.
    sender.setTag(index);
    showTooltip(sender);
    sender.setTag(0);
}

// ---- sample import

namespace {
// Parts count from 0 in the code and from 1 on screen.
std::string partTitle(int part) { return "Part " + std::to_string(part + 1); }
} // namespace

void NorrowAUv3ViewController::sampleButtonPushed(ui::Control& sender) {
    Plugin* plugin = getPlugin();
    // A second tap while something is already presented is ignored.
    if (!plugin || isPresenting())
        return;
    auto screen = std::make_shared<SVSampleImportTabViewController>();
    screen->setPreferredContentSize({500, 500});
    screen->setPlugin(plugin);
    screen->setTargetParameterIndex(kPartStride * currentPart_ + kSlotSample);
    screen->navigationItem().setTitle(partTitle(currentPart_));
    // Kept as a weak reference: it lets updateSampleSelect reach the open screen without keeping
    // it alive once it is closed.
    importViewController_ = screen;
    presentPopover(std::make_shared<ui::NavigationController>(screen), sender);
}

// If the part changes while the import screen is open, its target and title follow, so that a
// chosen sample lands in the part now shown. With the screen closed the lock gives null and
// nothing happens.
void NorrowAUv3ViewController::updateSampleSelect() {
    const auto screen = importViewController_.lock();
    if (!screen)
        return;
    screen->setTargetParameterIndex(kPartStride * currentPart_ + kSlotSample);
    screen->navigationItem().setTitle(partTitle(currentPart_));
}

void NorrowAUv3ViewController::effectButtonPushed(ui::Control& sender) {
    if (!getPlugin() || isPresenting())
        return;
    presentParameterList(&fxLibrary_, kFxType, "Effect", sender, {140, 320});
}

// ---- waveform, envelope and play position

std::string NorrowAUv3ViewController::retrieveSamplePath(uint64_t identifier) const {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    // The leading :: selects the free function; the member of the same name would otherwise hide
    // it. A missing processor or generator is passed on as a null library.
    return ::retrieveSamplePath(generator ? generator->getSampleLibrary() : nullptr, identifier);
}

std::string NorrowAUv3ViewController::retrieveSampleName(uint64_t identifier) const {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    return ::retrieveSampleName(generator ? generator->getSampleLibrary() : nullptr, identifier, "N/A");
}

void NorrowAUv3ViewController::updateWaveform() {
    Processor* processor = getProcessor();
    if (!processor)
        return;
    const int index = kPartStride * currentPart_ + kSlotSample;
    // An index beyond the plugin's parameters gives identifier 0 instead of a lookup.
    const uint64_t id = uint64_t(index) < getNumberOfMacroParameters() ? getIdMacroParameter(index) : 0;
    setCurrentSampleHash(id);
    // The name is refreshed even when the identifier is unchanged and no new waveform is
    // requested.
    if (waveformNameLabel_)
        waveformNameLabel_->setText(retrieveSampleName(id));
}

void NorrowAUv3ViewController::setCurrentSampleHash(uint64_t identifier) {
    // Keeps layout passes and part changes with the same sample from starting the same rendering
    // again.
    if (identifier == currentSampleHash_)
        return;
    currentSampleHash_ = identifier;
    setupWaveformImage(identifier);
}

// Requests the picture for a sample and holds back the envelope and play line until it arrives.
// The first callback builds the entry from its path and size alone; the second, which does touch
// the controller, stores the result.
void NorrowAUv3ViewController::setupWaveformImage(uint64_t identifier) {
    if (!waveformView_)
        return;
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    if (!generator || !generator->getSampleLibrary()) {
        waveformView_->setImage(nullptr);
        // Ready here means that no rendering is pending, not that there is a picture; without it
        // updateEnvelopeAnimated would return at once.
        waveformReady_ = true;
        updateEnvelopeAnimated(false);
        return;
    }
    const std::string path = retrieveSamplePath(identifier);
    waveformReady_ = false;
    // Copied into the callback, so that the drawing does not have to read the view.
    const cg::Size size = waveformView_->frame().size;
    padwaveform::show(
        waveformImageCache_, renderer_, path,
        [path, size] {
            auto sample = std::make_unique<CorvoPCMSample>(path, kSampleSeconds, false);
            NorrowWaveformEntry entry;
            entry.image = NorrowDrawing::waveformImage(sample->data(), sample->length(), sample->channels(), size);
            entry.frames = sample->length();
            entry.rate = sample->rate();
            return entry;
        },
        [this](const NorrowWaveformEntry& entry) {
            if (waveformView_) {
                padwaveform::addFade(*waveformView_);
                waveformView_->setImage(entry.image);
            }
            // Length and rate are stored before the ready flag is set and the envelope is drawn,
            // because envelopeImage scales to them.
            currentSampleFrames_ = entry.frames;
            currentSampleFs_ = entry.rate;
            waveformReady_ = true;
            updateEnvelopeAnimated(true);
        });
}

void NorrowAUv3ViewController::finishWaveformRendering() {
    renderer_.finish();
}

void NorrowAUv3ViewController::updateEnvelopeAnimated(bool animated) {
    // While a waveform is pending the previous envelope picture stays as it is; it is cleared
    // below when there is no plugin or the sample has no frames.
    if (!waveformReady_ || !envelopeView_)
        return;
    if (!getPlugin() || currentSampleFrames_ == 0) {
        envelopeView_->setImage(nullptr);
        return;
    }
    NorrowDrawing::EnvelopeValues values;
    values.pitch = partValue(kSlotPitch);
    values.hold = partValue(kSlotHold);
    values.decay = partValue(kSlotDecay);
    values.start = partValue(kSlotStart);
    // The fade lies on the waveform view: it covers the waveform change the same update may carry.
    if (animated && waveformView_)
        padwaveform::addFade(*waveformView_);
    envelopeView_->setImage(
        NorrowDrawing::envelopeImage(values, currentSampleFrames_, currentSampleFs_, envelopeView_->bounds().size));
}

void NorrowAUv3ViewController::startTimer() {
    // Stops an earlier timer first, so that appearing twice in a row does not leave two running.
    stopTimer();
    // The callback holds a weak pointer to the flag and does nothing once the flag's last owner is
    // gone.
    std::weak_ptr<bool> alive = alive_;
    timer_ = std::make_shared<fnd::Timer>(1.0 / 30.0, true, [this, alive](fnd::Timer&) {
        if (alive.lock())
            timerFired();
    });
    fnd::RunLoop::main().addTimer(timer_);
}

void NorrowAUv3ViewController::stopTimer() {
    // The timer was also handed to the run loop, so it is invalidated explicitly rather than just
    // released. Calling this without a timer is harmless, which startTimer and the destructor rely
    // on.
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void NorrowAUv3ViewController::timerFired() {
    if (!addressView_ || !envelopeView_)
        return;
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    // With no finished waveform or no generator there is nothing the line could refer to, so it is
    // hidden.
    if (!waveformReady_ || !generator) {
        addressView_->setHidden(true);
        return;
    }
    const float position = generator->getStatus(currentPart_);
    const cg::Rect bounds = envelopeView_->bounds();
    // The status is used as a fraction of the strip's width: 0.5 puts the line at 133 of 266
    // points. It is one point wide and as high as the strip.
    addressView_->setFrame({bounds.maxX() * position, bounds.minY(), 1, bounds.height()});
    addressView_->setHidden(false);
}

/*
 * Builds the one-page panel from a table of records and keeps its controls and the tube display in
 * step with the macro parameters. viewDidLoad runs setupOutlets, which lays down the background,
 * page, controls, tube, keyboard and program section in that order. A record's tag is both the
 * parameter number and the control's slot in uiControls, so an incoming value finds its control by
 * index. Changes made on buttons and levers go out through buttonControlValueChanged, those on
 * knobs through addContinuousTargets. The destructor takes the panel apart with releaseOutlets.
 */
#include "JaspinAUv3ViewController.h"

#include "ui/Font.h"
#include "ui/SVToggleLeds.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVToggleSwitchLeds.h"

namespace {

using Rec = JaspinAUv3ViewController::ParamRec;
using Kind = JaspinAUv3ViewController::Kind;
using Roles = SVJaspinImageDistributor;

Rec knob(int tag, const char* label, int image, double x, double y, double side) {
    return {tag, Kind::kKnob, image, label, {x, y, side, side}};
}
Rec small(int tag, const char* label, double x, double y) {
    return knob(tag, label, JaspinAUv3ViewController::kSmallKnob, x, y, 36);
}
// The number of positions travels in the record's image field. addControls picks LEDs and lever
// pictures by tag, so a lever with a new tag also needs a case in switchLedFrames, or it gets
// neither.
Rec lever(int tag, const char* label, int positions, double x, double y) {
    return {tag, Kind::kSwitch, positions, label, {x, y, 37, 60}};
}

const char* const kKnobImageNames[] = {"Jaspin_Large_Knob", "Jaspin_Medium_Knob", "Jaspin_Small_Knob"};

// An LED of the panel: a button that shows its state and takes no touches.
std::shared_ptr<ui::Button> makeLed(SVJaspinImageDistributor& images, const cg::Rect& frame) {
    auto led = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    led->setUserInteractionEnabled(false);
    // Both pictures are set once here; lighting the LED later is only a matter of its selected
    // state.
    led->setBackgroundImage(images.image(Roles::kLedOff), ui::ControlState::Normal);
    led->setBackgroundImage(images.image(Roles::kLedOn), ui::ControlState::Selected);
    return led;
}

} // namespace

const std::vector<JaspinAUv3ViewController::ParamRec>& JaspinAUv3ViewController::paramRecords() {
    // Built on the first call and shared afterwards. Row order does not affect lookup: "RANGE"
    // (15) stands before "MODE" (14), yet each lands in the slot of its own tag. Order decides
    // only which views are added to the page first.
    static const std::vector<ParamRec> records = {
        small(0, "WAVEFORM", 67, 116),
        small(1, "GLIDE", 150, 116),
        knob(2, "CUTOFF", kLargeKnob, 248, 263, 77),
        small(3, "PEAK", 350, 246),
        small(4, "ENV AMT", 433, 245),
        small(5, "BITE", 350, 322),
        small(6, "GNAW", 433, 321),
        small(7, "ATTACK", 268, 116),
        small(8, "DECAY", 323, 116),
        small(9, "SUSTAIN", 378, 116),
        small(10, "RELEASE", 433, 116),
        lever(11, "GATE", 2, 609, 125),
        small(12, "LEVEL", 672, 127),
        {13, kLedButton, 0, "ARP SW", {108, 245, 35, 36}},
        lever(15, "RANGE", 3, 66, 269),
        lever(14, "MODE", 3, 149, 269),
        small(16, "SPEED", 108, 321),
        knob(17, "FX TYPE", kMediumKnob, 541, 275, 52),
        small(18, "FX EDIT1", 672, 245),
        small(19, "FX EDIT2", 672, 321),
    };
    return records;
}

const char* JaspinAUv3ViewController::knobImageName(int image) {
    // Null for a number outside 0 to 2 makes addControls leave the knob without a filmstrip.
    return image >= 0 && image < 3 ? kKnobImageNames[image] : nullptr;
}

std::vector<cg::Rect> JaspinAUv3ViewController::switchLedFrames(int tag) {
    // The order of the frames ties each LED to a state. The three-way levers count upwards, so
    // state 0 is the lowest LED at y 300 and state 2 the highest at y 262. The two-way lever 11
    // counts downwards, from y 118 to y 155.
    switch (tag) {
    case 11:
        return {{580, 118, 22, 18}, {580, 155, 22, 18}};
    case 15:
        return {{40, 300, 22, 18}, {40, 280, 22, 18}, {40, 262, 22, 18}};
    case 14:
        return {{190, 300, 22, 18}, {190, 280, 22, 18}, {190, 262, 22, 18}};
    default:
        return {};
    }
}

JaspinAUv3ViewController::JaspinAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SinglePageEditorController(audioUnit) {}

JaspinAUv3ViewController::~JaspinAUv3ViewController() {
    // The observer goes first, ahead of the controls and tube that parameterUpdated works on. The
    // view is asked for only if it was loaded.
    removeObserver();
    releaseOutlets();
    releaseKeyboardSection();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// ---- lifecycle

void JaspinAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    setupOutlets();
}

void JaspinAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
}

// ---- values

void JaspinAUv3ViewController::parameterUpdated(int index) {
    const ControlTable* table = controlTable();
    // A parameter without a control in the table ends here, so neither the tube nor the base class
    // acts on it. The cast to size_t is reached only once the index is known not to be negative.
    if (!table || index < 0 || size_t(index) >= table->size() || !(*table)[size_t(index)])
        return;
    if (index == kBiteParameter)
        updateTubeValue();
    SorvikInstrumentEditorController::parameterUpdated(index);
}

void JaspinAUv3ViewController::updateControls() {
    updateTubeValue();
    SorvikInstrumentEditorController::updateControls();
    // The provider keeps what it shows: the effect edit captions read the effect type
    // stored there, which must be the program's from the start, not only after it moves.
    if (!tooltipViewModel_ || !layout_)
        return;
    // Slots without a control are skipped. Slot 17 hands over the effect type that the captions of
    // 18 and 19 depend on.
    const auto& table = layout_->uiControls;
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i])
            tooltipViewModel_->setParameter(static_cast<unsigned long>(i), getMacroParameter(int(i)));
}

void JaspinAUv3ViewController::updateTubeValue() {
    // Values can arrive while there is no tube, before setupTube or after releaseOutlets, and are
    // then ignored. The next updateControls reads the current value again.
    if (layout_ && layout_->tube)
        layout_->tube->setValue(getMacroParameter(kBiteParameter));
}

// ---- panel

void JaspinAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();

    setupBaseView(loadImage("Jaspin_background"));

    // The table gets its full size before any control is made, because addControls stores a
    // control only if its tag is below the table's size. The pages must also exist by then, as
    // addControls returns at once for a page number it cannot find. setupTube in turn needs the
    // base view made above.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout_->pages.clear();
    for (uint64_t i = 0; i < layout_->numberOfPages; ++i) {
        auto page = std::make_shared<ui::ImageView>(pageFrame());
        addPage(page, i);
        layout_->pages.push_back(std::move(page));
    }
    setupMacroControls();
    setupTube();
    setupKeyboard();
    setupProgramSection();
}

void JaspinAUv3ViewController::setupTooltipColor() {
    SorvikInstrumentEditorController::setupTooltipColor();
    // Set after the base class has run, so these colors replace any it chose.
    tooltip_->setTextColor(ui::Color::blackColor());
    tooltip_->setTextBackgroundColor(ui::Color::colorWithRed(207 / 255.0, 208 / 255.0, 213 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color::colorWithRed(153 / 255.0, 155 / 255.0, 162 / 255.0, 0.95));
}

void JaspinAUv3ViewController::setupMacroControls() {
    const auto& records = paramRecords();
    addControls(*layout_, 0, records.data(), records.size());
}

void JaspinAUv3ViewController::addControls(JaspinUILayout& layout, int pageIndex, const ParamRec* params,
                                           size_t count) {
    if (pageIndex < 0 || size_t(pageIndex) >= layout.pages.size() || !params)
        return;
    const auto& page = layout.pages[size_t(pageIndex)];
    auto& images = imageManager();
    auto& table = layout.uiControls;
    for (const ParamRec* row = params; row != params + count; ++row) {
        std::shared_ptr<VIControl> control;
        switch (row->kind) {
        case kKnob: {
            auto knob = std::make_shared<SVOptSliderButton>(row->frame);
            knob->setKnobResolution(int64_t(getMacroParameterResolution(row->tag)));
            if (const char* name = knobImageName(row->image))
                knob->setAnimatingImagesName(name, kKnobFrames, imageBundle());
            // This knob's picture range is narrowed to 118 of the 128 frames, 5 through 122, and
            // it has its own turning angle; the other knobs get no such bounds here.
            if (row->tag == kFxTypeParameter) {
                knob->setAngle(kFxTypeAngle);
                knob->setImageBoundMin(kFxTypeFirstFrame);
                knob->setImageBoundMax(kFxTypeLastFrame);
            }
            addContinuousTargets(*knob);
            page->addSubview(knob);
            control = knob;
            break;
        }
        case kLedButton: {
            // The selector stays outside the view tree; its button and LED are on the page.
            auto selector = std::make_shared<SVToggleLeds>(row->frame);
            selector->setMinimum(0.0f);
            selector->setMaximum(1.0f);
            auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, row->frame);
            button->setBackgroundImage(images.image(Roles::kRoundButtonLarge), ui::ControlState::Normal);
            // The LED starts at y 277 while the button reaches down to y 281, so the two overlap
            // by four points. Adding the LED after the button puts it on top, and since it takes
            // no touches it does not block the button there.
            auto led = makeLed(images, arpLedFrame());
            selector->setButton(button);
            selector->setLeds({led});
            // The handler keeps a plain pointer to this controller, so the selector must not
            // outlive it; releaseOutlets drops the table's reference.
            selector->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                                ui::ControlEvents::ValueChanged);
            page->addSubview(button);
            page->addSubview(led);
            control = selector;
            break;
        }
        case kSwitch: {
            auto selector = std::make_shared<SVToggleSwitchLeds>(row->frame);
            auto lever = std::make_shared<SVToggleSwitch>(row->frame);
            std::vector<std::shared_ptr<ui::Control>> leds;
            const std::vector<cg::Rect> ledFrames = switchLedFrames(row->tag);
            // The pictures follow the same state order as the LED frames. Lever 11 has state 0 at
            // the top and starts with the up picture; the three-way levers have state 0 at the
            // bottom and start with the down picture. Changing one order without the other would
            // make lever and LEDs disagree.
            if (row->tag == 11)
                lever->setToggleImages({images.image(Roles::kSwitchUp), images.image(Roles::kSwitchDown)});
            else if (!ledFrames.empty())
                lever->setToggleImages({images.image(Roles::kSwitchDown), images.image(Roles::kSwitchCenter),
                                        images.image(Roles::kSwitchUp)});
            for (const cg::Rect& frame : ledFrames) {
                auto led = makeLed(images, frame);
                page->addSubview(led);
                leds.push_back(std::move(led));
            }
            lever->setTag(row->tag);
            selector->setButton(lever);
            selector->setLeds(std::move(leds));
            page->addSubview(lever);
            selector->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                                ui::ControlEvents::ValueChanged);
            control = selector;
            break;
        }
        default:
            // An unknown kind made no control, so the row must skip the tag and table steps below,
            // which would use a null pointer.
            continue;
        }
        control->setTag(row->tag);
        if (row->tag >= 0 && size_t(row->tag) < table.size())
            table[size_t(row->tag)] = control;
    }
}

void JaspinAUv3ViewController::setupTube() {
    auto tube = std::make_shared<SVOptSliderButton>(tubeFrame());
    tube->setAnimatingImagesName("Jaspin_Tubes", kTubeFrames, imageBundle());
    // One step per frame of the strip. The tube is a knob used purely as a display: it takes no
    // touches, has no targets and stays out of uiControls, so updateTubeValue has to feed it.
    tube->setKnobResolution(kTubeFrames);
    tube->setUserInteractionEnabled(false);
    baseView_->addSubview(tube);
    layout_->tube = std::move(tube);
}

void JaspinAUv3ViewController::setupKeyboard() {
    auto& images = imageManager();
    // The octave arguments go down first, then up, for frames and pictures alike, whereas the Role
    // values number up before down.
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         images.image(Roles::kOctDownButton), images.image(Roles::kOctUpButton),
                         images.image(Roles::kRoundButton),
                         {images.image(Roles::kKeyWhiteOff), images.image(Roles::kKeyWhiteOn),
                          images.image(Roles::kKeyBlackOff), images.image(Roles::kKeyBlackOn)},
                         false);
}

void JaspinAUv3ViewController::setupProgramSection() {
    auto& images = imageManager();
    // The decrement button ends at x 175 and the increment button starts at x 182. The display's
    // frame, x 55 to 144, lies within the program button's, x 51 to 145.
    setupProgramButtons({images.image(Roles::kRoundButtonDec), images.image(Roles::kRoundButtonInc),
                         images.image(Roles::kProgramDisplay), progDecFrame(), progDecInsets(),
                         progIncFrame(), progIncInsets(), progButtonFrame(), progDisplayFrame(), 11});
}

void JaspinAUv3ViewController::releaseOutlets() {
    for (const auto& control : layout_->uiControls) {
        if (!control)
            continue;
        // This detaches a knob. A selector was never in the view tree, so its button and LEDs,
        // which are on the page, have to be removed one by one below.
        control->removeFromSuperview();
        if (auto* leds = dynamic_cast<SVToggleSwitchLeds*>(control.get())) {
            if (leds->button())
                leds->button()->removeFromSuperview();
            for (const auto& led : leds->leds())
                led->removeFromSuperview();
        } else if (auto* selector = dynamic_cast<SVToggleLeds*>(control.get())) {
            if (selector->button())
                selector->button()->removeFromSuperview();
            for (const auto& led : selector->leds())
                led->removeFromSuperview();
        }
    }
    // Cleared only after the loop, since the table is the way to the selectors' buttons and LEDs.
    // The pages follow once their controls are off.
    layout_->uiControls.clear();
    for (const auto& page : layout_->pages)
        page->removeFromSuperview();
    layout_->pages.clear();
    if (layout_->tube)
        layout_->tube->removeFromSuperview();
    layout_->tube.reset();
}

/*
 * Builds the instrument's panel from a table of records and keeps its controls and the macro
 * parameters in step. A record's tag is both the macro parameter's index and the control's slot in
 * uiControls_, so one number links both directions: a moved control writes its parameter, and a
 * changed parameter looks up its control. The panel is set up once the view has loaded, with the
 * base view first because the controls and program section are placed on it. Teardown stops the
 * observer before the controls are released.
 */
#include "LurvikAUv3ViewController.h"

#include "ui/Font.h"
#include "ui/SVBarSlider.h"
#include "ui/SVToggleLeds.h"

namespace {

using Rec = LurvikAUv3ViewController::ParamRec;
using Kind = LurvikAUv3ViewController::Kind;

// The bars share one row and size, so a record gives only the horizontal position; the knobs below
// do the same with a row of their own.
Rec bar(int tag, const char* name, double x) {
    return {tag, Kind::kBarSlider, name, {x, 222, 23, 124}};
}
Rec knob(int tag, const char* name, double x) {
    return {tag, Kind::kKnob, name, {x, 98, 50, 50}};
}

} // namespace

// Built on the first call and shared from then on. The tags must match the macro parameter
// numbers, since values are read and written by tag alone.
const std::vector<LurvikAUv3ViewController::ParamRec>& LurvikAUv3ViewController::paramRecords() {
    static const std::vector<ParamRec> records = {
        {0, kLedSelector, "WAVEFORM", {44, 224, 51, 32}},
        bar(1, "LOW", 123),
        bar(2, "HIGH", 159),
        bar(3, "HIGHER", 195),
        bar(4, "NOISE", 231),
        {5, kLedSelector, "TYPE", {318, 224, 51, 32}},
        bar(6, "FREQ", 399),
        bar(7, "RESO", 435),
        bar(8, "ATTACK", 546),
        bar(9, "DECAY", 581),
        bar(10, "SUSTAIN", 618),
        bar(11, "RELEASE", 654),
        knob(12, "FREQ", 118),
        knob(13, "MIX", 214),
        knob(14, "LEVEL", 448),
        knob(15, "TIME", 352),
        knob(16, "OUTPUT", 586),
    };
    return records;
}

// Each selector tag in paramRecords needs its frames here; a tag without a case gets an empty list
// and so a selector without LEDs.
std::vector<cg::Rect> LurvikAUv3ViewController::ledFrames(int tag) {
    switch (tag) {
    case 0:
        return {{70, 275, 23, 23}, {70, 300, 23, 23}, {70, 325, 23, 23}};
    case 5:
        return {{347, 276, 22, 18}, {347, 296, 22, 18}, {347, 316, 22, 18}, {347, 336, 22, 18}};
    default:
        return {};
    }
}

LurvikAUv3ViewController::LurvikAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<LurvikTooltipProvider>(),
                                       LurvikImageLocator::bundle()) {
    stackNotes_.fill(0);
}

LurvikAUv3ViewController::~LurvikAUv3ViewController() {
    // The observer goes first, so that no parameter change arrives while the controls are being
    // released.
    removeObserver();
    releaseOutlets();
    releaseKeyboardSection();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// ---- lifecycle

void LurvikAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    setupOutlets();
}

void LurvikAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    // A layout pass may come before the panel exists, hence the check.
    if (baseView_)
        baseView_->setFrame(view()->bounds());
}

// ---- values

void LurvikAUv3ViewController::controlValueChanged(ui::Control& sender) {
    // Senders that are not a VIControl carry no value and are ignored.
    if (auto* control = dynamic_cast<VIControl*>(&sender))
        setMacroParameter(int(sender.tag()), control->value());
}

void LurvikAUv3ViewController::updateControlValue(ui::View& control) {
    if (auto* c = dynamic_cast<VIControl*>(&control))
        c->setValue(getMacroParameter(int(control.tag())));
}

void LurvikAUv3ViewController::updateControls() {
    // A copy: a control's update never changes the table.
    const ControlTable controls = uiControls_;
    // The table has empty slots for parameters without a control on the panel.
    for (const auto& control : controls)
        if (control)
            updateControlValue(*control);
}

void LurvikAUv3ViewController::parameterUpdated(int index) {
    // The negative test has to come before the conversion to size_t, which would turn -1 into a
    // huge index. An empty table, as releaseOutlets leaves it, also ends here.
    if (index < 0 || size_t(index) >= uiControls_.size() || !uiControls_[size_t(index)])
        return;
    // Holding a reference of its own keeps the control alive through the calls below, even if the
    // table changes meanwhile.
    const std::shared_ptr<ui::View> control = uiControls_[size_t(index)];
    // While a finger is on the control the tooltip follows the value; the control keeps the finger's.
    if (auto* c = dynamic_cast<ui::Control*>(control.get()); c && c->isTracking()) {
        showTooltip(*c);
        return;
    }
    updateControlValue(*control);
}

// ---- panel

void LurvikAUv3ViewController::setupOutlets() {
    // Needs tooltip_ to exist already, as it is used below without a check.
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();
    tooltip_->setTextColor(ui::Color::colorWithRed(1.0, 1.0, 1.0, 1.0));
    tooltip_->setTextBackgroundColor(
        ui::Color::colorWithRed(18.0f / 255.0f, 56.0f / 255.0f, 89.0f / 255.0f, 0.9f));
    tooltip_->setBorderColor(
        ui::Color::colorWithRed(113.0f / 255.0f, 133.0f / 255.0f, 152.0f / 255.0f, 0.95f));

    setupBaseView(loadImage("Lurvik_background"));

    setupMacroControls();
    setupProgramSection();
    setupKeyboard();
}

void LurvikAUv3ViewController::setupMacroControls() {
    // One empty slot for each macro parameter; the loop fills those that have a record.
    uiControls_.assign(size_t(getNumberOfMacroParameters()), nullptr);
    for (const ParamRec& row : paramRecords()) {
        std::shared_ptr<VIControl> control;
        switch (row.kind) {
        case kLedSelector: {
            // The selector stays outside the view tree; its button and LEDs are on the panel.
            auto selector = std::make_shared<SVToggleLeds>(row.frame);
            // The button takes the record's frame because it is what appears on the panel in the
            // selector's place.
            auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, row.frame);
            button->setBackgroundImage(loadImage("Lurvik_SelectButton"), ui::ControlState::Normal);
            // The callback holds a plain pointer to this controller, so the selector must not be
            // used after the controller is gone.
            selector->addTarget(
                [this](ui::Control& s) {
                    controlValueChanged(s);
                    showTooltip(s);
                },
                ui::ControlEvents::ValueChanged);
            // Tag 0 and the other selector differ only in their LED images and frames.
            const bool waveform = row.tag == 0;
            const auto off = loadImage(waveform ? "Lurvik_Selector1_Off" : "Lurvik_Selector2_Off");
            const auto on = loadImage(waveform ? "Lurvik_Selector1_On" : "Lurvik_Selector2_On");
            std::vector<std::shared_ptr<ui::Control>> leds;
            for (const cg::Rect& frame : ledFrames(row.tag)) {
                auto led = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
                // The LEDs only display the state; touches are left to the button.
                led->setUserInteractionEnabled(false);
                led->setBackgroundImage(off, ui::ControlState::Normal);
                led->setBackgroundImage(on, ui::ControlState::Selected);
                baseView_->addSubview(led);
                leds.push_back(std::move(led));
            }
            selector->setLeds(std::move(leds));
            selector->setMinimum(0.0f);
            selector->setMaximum(1.0f);
            selector->setButton(button);
            baseView_->addSubview(button);
            control = selector;
            break;
        }
        case kBarSlider:
        case kKnob: {
            // Bars and knobs differ only in their setup; through the common base they share the
            // targets, the placing on the panel and the entry in the table.
            std::shared_ptr<VIControl> continuous;
            if (row.kind == kBarSlider) {
                auto slider = std::make_shared<SVBarSlider>(row.frame);
                slider->setStyle(1);
                slider->setSliderBackgroundColor(ui::Color::clearColor());
                slider->setSliderColor(ui::Color::colorWithWhite(1.0, 0.8));
                continuous = slider;
            } else {
                auto knob = std::make_shared<SVLurvikKnob>(row.frame);
                knob->setHoleRadius(kKnobHoleDiameter);
                knob->setKnobBackgroundColor(ui::Color::greenColor());
                // The resolution comes from the parameter, so each knob moves in steps that suit
                // its own range.
                knob->setKnobResolution(int64_t(getMacroParameterResolution(row.tag)));
                continuous = knob;
            }
            addContinuousTargets(*continuous);
            baseView_->addSubview(continuous);
            control = continuous;
            break;
        }
        default:
            // Goes on to the next record, since control is still null here and the lines after the
            // switch dereference it.
            continue;
        }
        // The tag must be set before the control is used, as the value callbacks find the
        // parameter through it.
        control->setTag(row.tag);
        // A record whose tag exceeds the parameter count is left out of the table, so parameter
        // changes would not reach its control. For a selector, which is not a subview, the table
        // also holds the reference that keeps it.
        if (row.tag >= 0 && size_t(row.tag) < uiControls_.size())
            uiControls_[size_t(row.tag)] = control;
    }
}

void LurvikAUv3ViewController::setupProgramSection() {
    // Creates a button without a frame, so each caller must set one. A null second image means
    // that the button has no highlighted look, and the fill alignment stretches the image over the
    // whole button.
    auto makeButton = [&](const char* off, const char* on, ui::Control::Action action) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setImage(loadImage(off), ui::ControlState::Normal);
        if (on)
            button->setImage(loadImage(on), ui::ControlState::Highlighted);
        button->addTarget(std::move(action), ui::ControlEvents::TouchUpInside);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        baseView_->addSubview(button);
        return button;
    };
    progDecButton_ = makeButton("Lurvik_ProgramButton_Dec_Off", "Lurvik_ProgramButton_Dec_On",
                                [this](ui::Control& s) { programDecControlPushed(s); });
    SetButtonFrameWithInsets(*progDecButton_, progDecFrame(), progDecInsets());
    progIncButton_ = makeButton("Lurvik_ProgramButton_Inc_Off", "Lurvik_ProgramButton_Inc_On",
                                [this](ui::Control& s) { programIncControlPushed(s); });
    SetButtonFrameWithInsets(*progIncButton_, progIncFrame(), progIncInsets());
    progButton_ =
        makeButton("Lurvik_ProgramDisplay", nullptr, [this](ui::Control& s) { programControlPushed(s); });
    progButton_->setFrame(progButtonFrame());

    // The label is added after the display button, so the program name is drawn above the button's
    // image.
    programDisplay_ = std::make_shared<ui::Label>(progDisplayFrame());
    programDisplay_->setTextAlignment(ui::TextAlignment::Left);
    programDisplay_->setBackgroundColor(ui::Color::clearColor());
    programDisplay_->setTextColor(ui::Color::colorWithWhite(1.0, 0.8));
    programDisplay_->setFont(ui::Font::systemFontOfSize(10));
    baseView_->addSubview(programDisplay_);
}

void LurvikAUv3ViewController::setupKeyboard() {
    // The key images go in as white up, white down, black up, black down; the order matters
    // because they are told apart by position.
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         loadImage("Lurvik_OctButton_Down"), loadImage("Lurvik_OctButton_Up"),
                         loadImage("Lurvik_ScaleButton"),
                         {loadImage("Lurvik_Key7_White_Up"), loadImage("Lurvik_Key7_White_Down"),
                          loadImage("Lurvik_Key7_Black_Up"), loadImage("Lurvik_Key7_Black_Down")});
    // Both pads stay hidden until the chord mode decides which one shows.
    for (auto* pad :
         {static_cast<ui::View*>(leadKeyboard_.get()), static_cast<ui::View*>(chordKeyboard_.get())})
        if (pad)
            pad->setHidden(true);
}

void LurvikAUv3ViewController::releaseOutlets() {
    for (const auto& control : uiControls_) {
        if (!control)
            continue;
        control->removeFromSuperview();
        // A selector's button and LEDs were added to the panel separately, so removing the
        // selector does not remove them and each has to be taken off here.
        if (auto* selector = dynamic_cast<SVToggleLeds*>(control.get())) {
            if (selector->button())
                selector->button()->removeFromSuperview();
            for (const auto& led : selector->leds())
                led->removeFromSuperview();
        }
    }
    // Cleared only after the loop, which still needs the entries to find the views. From then on
    // parameterUpdated finds no slot and returns.
    uiControls_.clear();
}

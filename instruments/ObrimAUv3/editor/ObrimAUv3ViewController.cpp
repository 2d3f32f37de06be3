/*
 * Builds and runs the instrument's editor panel: knobs, switches, a pad grid, two screens and the
 * lists they open. Loading stacks the views from back to front, and currentPart_ then decides
 * which part's parameters the shared part controls stand for, through the numbers in their tags.
 * Touches go out as parameter changes or MIDI, and changes come back through parameterUpdated. A
 * sample change takes a longer path: a delayed read of the part's sample identifier, a render of
 * its waveform, then the envelope. waveformReady_ holds back the envelope and the position line
 * until that render arrives.
 */
#include "ObrimAUv3ViewController.h"

#include <algorithm>
#include <cstdio>

#include "ObrimTooltipProvider.h"
#include "PadPanelTexts.h"
#include "foundation/DispatchQueue.h"
#include "foundation/HostClock.h"
#include "foundation/RunLoop.h"
#include "graphics/Animation.h"
#include "plugin/CParameter.h"
#include "plugin/SorvikAUv3.h"
#include "sampleimport/SVSampleNames.h"
#include "samples/CorvoPCMSample.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/SVOptSliderButton.h"

using velmar::sorvik::plugin::corvo::CorvoPCMSample;

namespace {

using namespace velmar::sorvik::padtexts;

// Seconds between a request to refresh the sample display and the read of the part's sample.
// finishWaveformRendering derives its wait from this, so the two stay in step.
constexpr double kSampleRefreshDelay = 0.1;
constexpr int kKnobFrames = 128;

// The controls: part flag, parameter (slot for part controls), frame, kind, image name.
enum class Kind { Knob, Button, GroupButton };
// The image is a full name for a knob but a prefix for the buttons: the group button adds Off, A
// or B, the others On, Off and their _Highlighted forms. Frames are in page view coordinates.
struct ControlRow {
    bool part;
    int parameter;
    cg::Rect frame;
    Kind kind;
    const char* image;
};
const ControlRow kControls[] = {
    {false, 211, {672, 38, 55, 55}, Kind::Knob, "Obrim_Master_Knob"},
    {false, 209, {389, 46, 35, 37}, Kind::Knob, "Obrim_MFX_Edit1_Knob"},
    {false, 210, {590, 46, 35, 37}, Kind::Knob, "Obrim_MFX_Edit2_Knob"},
    {true, 6, {580, 326, 55, 55}, Kind::Knob, "Obrim_Level_Knob"},
    {true, 5, {481, 326, 55, 55}, Kind::Knob, "Obrim_Pan_Knob"},
    {true, 4, {382, 326, 55, 55}, Kind::Knob, "Obrim_Pitch_Knob"},
    {true, 12, {679, 242, 55, 55}, Kind::Knob, "Obrim_Speed_Knob"},
    {true, 3, {580, 242, 55, 55}, Kind::Knob, "Obrim_Decay_Knob"},
    {true, 2, {481, 242, 55, 55}, Kind::Knob, "Obrim_Length_Knob"},
    {true, 1, {382, 242, 55, 55}, Kind::Knob, "Obrim_Start_Knob"},
    {true, 11, {675, 327.5, 67, 34}, Kind::Button, "Obrim_Repeat_Button_"},
    {true, 10, {675, 413, 67, 34}, Kind::Button, "Obrim_FX_Send_Button_"},
    {true, 9, {576, 413, 67, 34}, Kind::GroupButton, "Obrim_Group_Button_"},
    {true, 8, {477, 413, 67, 34}, Kind::Button, "Obrim_Reverse_Button_"},
    {true, 7, {379, 413, 67, 34}, Kind::Button, "Obrim_One_Shot_Button_"},
};

// Pad n (from 1) sits in column (n - 1) % 4 and row (n - 1) / 4, counted from the bottom.
constexpr double kPadColumns[] = {32.5, 114, 196, 277.5};
// Index 0 is the bottom row, so y falls as the index grows. Pad 6 has i = 5, which gives column 1
// and row 1, and it lands at 114, 146 in the pad view.
constexpr double kPadRows[] = {219, 146, 73, 0};

std::string partTitle(int part) {
    return "Part " + std::to_string(part + 1);
}

// A label that reports a single tap.
class TapLabel : public ui::Label {
public:
    TapLabel(const cg::Rect& frame, std::function<void(ui::View&)> onTap) : ui::Label(frame), onTap_(std::move(onTap)) {
        setUserInteractionEnabled(true);
    }
    void touchesBegan(const ui::TouchSet&, const ui::Event*) override {}
    // The tap counts when the first ended touch lies inside the label, so sliding off before
    // lifting cancels it. The label passes itself on, which lets the handler anchor a popover to
    // it.
    void touchesEnded(const ui::TouchSet& touches, const ui::Event*) override {
        if (!touches.empty() && bounds().contains(touches.front()->locationInView(this)) && onTap_)
            onTap_(*this);
    }

private:
    std::function<void(ui::View&)> onTap_;
};

ui::Font pixelFont(double size) {
    return ui::Font::fontWithName("PixelArial11", size);
}

} // namespace

// ---- image source

SVObrimImageDistributor::SVObrimImageDistributor(const fnd::Bundle* bundle)
    : SVImageDistributor(bundle, {"Obrim_Background"}) {}

// ---- life cycle

ObrimAUv3ViewController::ObrimAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<ObrimTooltipProvider>(),
                                       ObrimImageLocator::bundle()),
      imageManager_(ObrimImageLocator::bundle()), renderer_("com.velmar.sorvik.obrim.wavegenerator") {
    rippleFx_ = std::make_unique<AUv3RippleAnimationController>(nullptr);
    // Kept for finding a part's sample among the categories; not shown.
    importViewController_ = std::make_shared<AUv3ObrimSampleBrowserViewController>(audioUnit);
}

ObrimAUv3ViewController::~ObrimAUv3ViewController() {
    // The timer is stopped before the views are released, as its ticks move one of them.
    if (timer_)
        timer_->stop();
    releaseOutlets();
}

void ObrimAUv3ViewController::releaseOutlets() {
    // The pads are not listed in uiControls themselves; they leave with padView, their parent.
    for (const auto& view : layout_.uiControls)
        view->removeFromSuperview();
    layout_ = ObrimUILayout{};
    rippleFx_.reset();
}

// The order matters: baseView_ must be there before setupMacroControls adds the page to it,
// setupProgramLCD then puts the screens over the page, and layoutCommonUI gives those screens
// their frames, as they are created with empty ones. The controller must already be owned by a
// shared_ptr, or shared_from_this fails.
void ObrimAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    setupOutlets();
    timer_ = std::make_shared<AUv3TimerObject>();
    timer_->setDelegate(std::static_pointer_cast<ObrimAUv3ViewController>(shared_from_this()));
    setupTooltipColor();
    if (tooltip_) {
        tooltip_->setTextColor(ObrimDrawing::topScreenColor());
        tooltip_->setTextBackgroundColor({14 / 255.0, 21 / 255.0, 22 / 255.0, 0.9});
        tooltip_->setBorderColor({47 / 255.0, 71 / 255.0, 71 / 255.0, 0.95});
    }
    setupMacroControls();
    setupProgramLCD();
    layoutCommonUI();
}

void ObrimAUv3ViewController::viewDidAppear(bool animated) {
    SorvikInstrumentEditorController::viewDidAppear(animated);
    // The timer moves the position line, so it runs while the panel is on screen and stops again
    // in viewDidDisappear.
    if (timer_)
        timer_->startWithInterval(kTimerInterval);
}

void ObrimAUv3ViewController::viewDidDisappear(bool animated) {
    SorvikInstrumentEditorController::viewDidDisappear(animated);
    if (timer_)
        timer_->stop();
}

// A layout pass refreshes values as well as geometry, which gives newly built part controls their
// part's numbers. Repeated passes cost little for the waveform, as setCurrentSampleHash stops at
// an unchanged identifier.
void ObrimAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    if (layout_.pageView)
        layout_.pageView->setHidden(layout_.hidden);
    layoutCommonUI();
    updateFxTypeLabel();
    updateAllControls();
    updateWaveform();
}

// ---- building

void ObrimAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupBaseView(imageManager_.image(0));
    layout_.pages.push_back(std::make_shared<ui::ImageView>(cg::Rect{}));
}

// Files each control in two lists: partControls or commonControls, which decides whether its tag
// is rebased when the part changes, and uiControls, from which releaseOutlets removes it. The page
// view must exist first.
void ObrimAUv3ViewController::addControls() {
    for (const ControlRow& row : kControls) {
        std::shared_ptr<ui::Control> control;
        if (row.kind == Kind::Knob) {
            auto knob = std::make_shared<SVOptSliderButton>(row.frame);
            // For a part control this asks about the bare slot number, which is the parameter of
            // part 0, and the other parts share the answer. A resolution of 0 falls back to 128
            // steps.
            const uint64_t steps = getMacroParameterResolution(row.parameter);
            knob->setKnobResolution(int64_t(steps ? steps : 128));
            knob->setAnimatingImagesName(row.image, kKnobFrames, imageBundle());
            addContinuousTargets(*knob);
            control = knob;
        } else {
            auto button = std::make_shared<ToggleButton>(row.frame);
            const uint64_t steps = getMacroParameterResolution(row.parameter);
            // The parameter's own resolution is used when it is 2 to 127; anything else gives a
            // plain two-state switch. With 3 states the button runs from 0 to 2.
            const int states = steps >= 2 && steps < 128 ? int(steps) : 2;
            button->setSwitchResolution(states);
            button->setMinimum(0);
            button->setMaximum(float(states - 1));
            const std::string base = row.image;
            if (row.kind == Kind::GroupButton) {
                button->setImagesAr({loadImage(base + "Off"), loadImage(base + "A"), loadImage(base + "B")});
                // The group button has its own handler on touch down, because the value to send is
                // worked out from the parameter and not from the button.
                button->addTarget([this](ui::Control& s) { groupButtonPushed(s); }, ui::ControlEvents::TouchDown);
            } else {
                button->setOnImage(loadImage(base + "On"));
                button->setHilitedImage(loadImage(base + "On_Highlighted"));
                button->setOffImage(loadImage(base + "Off"));
                button->setHilitedImage_off(loadImage(base + "Off_Highlighted"));
                button->addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
            }
            control = button;
        }
        // Part controls carry their slot until the first update gives them the part's numbers.
        control->setTag(row.parameter);
        layout_.pageView->addSubview(control);
        (row.part ? layout_.partControls : layout_.commonControls).push_back(control);
        layout_.uiControls.push_back(control);
    }
}

// Each pad keeps its number, counted from 0, as its tag. The pads stay out of partControls, so
// rebase does not alter these tags and parameterUpdated does not take a pad for a parameter.
void ObrimAUv3ViewController::addPadButtons() {
    layout_.padView = std::make_shared<ui::View>(cg::Rect{0, 155, 363, 400});
    setDrumPadView(layout_.padView);
    layout_.padView->setBackgroundColor(ui::Color::clearColor());
    layout_.padView->setMultipleTouchEnabled(true);
    layout_.pageView->addSubview(layout_.padView);
    layout_.uiControls.push_back(layout_.padView);
    for (int i = 0; i < kPartCount; ++i) {
        auto pad = std::make_shared<ToggleButton>(cg::Rect{kPadColumns[i % 4], kPadRows[i / 4], 77, 71});
        pad->setSwitchResolution(2);
        pad->setMinimum(0);
        pad->setMaximum(1);
        pad->setTag(i);
        char name[32];
        // Tags count from 0 but image names from 1, so the pad with i = 0 uses the Obrim_Pad1_
        // images.
        std::snprintf(name, sizeof name, "Obrim_Pad%d_", i + 1);
        pad->setOnImage(loadImage(std::string(name) + "On"));
        pad->setOffImage(loadImage(std::string(name) + "Off"));
        // Both highlighted states share one image, so a held pad looks the same whether or not it
        // was the selected one.
        pad->setHilitedImage(loadImage(std::string(name) + "Highlighted"));
        pad->setHilitedImage_off(loadImage(std::string(name) + "Highlighted"));
        pad->setValue(i == currentPart_ ? 1 : 0);
        pad->addTarget([this](ui::Control& s) { padTouchedDown(s); }, ui::ControlEvents::TouchDown);
        // A touch can end inside, outside or by being cancelled, and each must reach padTouchedUp.
        // Without one of them, a pad released that way would send no note off and its note could
        // hang.
        pad->addTarget([this](ui::Control& s) { padTouchedUp(s); },
                       ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                           ui::ControlEvents::TouchCancel);
        layout_.padView->addSubview(pad);
        layout_.padButtons.push_back(pad);
    }
}

// The page view is made once and kept, while the two control lists start empty. With no macro
// parameters the page stays bare, without knobs, pads or sample step buttons.
void ObrimAUv3ViewController::setupMacroControls() {
    if (!layout_.pageView) {
        layout_.pageView = std::make_shared<ui::View>(cg::Rect{0, 0, 768, 609});
        layout_.pageView->setMultipleTouchEnabled(true);
        layout_.pageView->setBackgroundColor(ui::Color::clearColor());
        baseView_->addSubview(layout_.pageView);
    }
    layout_.partControls.clear();
    layout_.commonControls.clear();
    if (getNumberOfMacroParameters() == 0)
        return;
    addControls();
    addPadButtons();
    const auto stepButton = [&](const cg::Rect& frame, const std::string& image, void (ObrimAUv3ViewController::*action)()) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame(frame);
        button->setImage(loadImage(image), ui::ControlState::Normal);
        button->setImage(loadImage(image + "_Highlighted"), ui::ControlState::Highlighted);
        // The handler copies action, because the helper's parameters are gone by the time a tap
        // comes.
        button->addTarget([this, action](ui::Control&) { (this->*action)(); }, ui::ControlEvents::TouchUpInside);
        layout_.pageView->addSubview(button);
        layout_.uiControls.push_back(button);
        return button;
    };
    layout_.waveDecButton =
        stepButton({715, 161, 23, 26}, "Obrim_Waveform_Dec_Button", &ObrimAUv3ViewController::waveDecPushed);
    layout_.waveIncButton =
        stepButton({715, 188, 23, 26}, "Obrim_Waveform_Inc_Button", &ObrimAUv3ViewController::waveIncPushed);
}

// Lists the overlaps that belong to this layout. The screens are given by image name, while the
// buttons and label of the waveform strip have no image and are given by pointer.
std::vector<EditorLayoutCheck::Allowance> ObrimAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances = {
        {"Obrim_Top_Screen_Scanlines", "*", "the upper screen lies under its texts and buttons"},
        {"Obrim_Bottom_Screen_Scanlines", "*", "the lower screen lies under its waveform and name"}};
    const std::pair<const ui::View*, const ui::View*> pairs[] = {
        {sampleButton_.get(), waveformButton_.get()},
        {waveformNameLabel_.get(), waveformButton_.get()},
        {waveformNameLabel_.get(), sampleButton_.get()}};
    // Before setupProgramLCD has run these pointers are null, and such pairs are left out.
    for (const auto& [first, second] : pairs)
        if (first && second)
            allowances.push_back({"", "", "the waveform strip and the sample name open the sample list", first, second});
    return allowances;
}

// The frames stay empty here until layoutCommonUI fills them in. Views meant just for display have
// interaction switched off, which leaves the touches to the buttons sharing their place.
void ObrimAUv3ViewController::setupProgramLCD() {
    // Added back to front: the screens, their texts and buttons, the waveform on top.
    topScreenBackground_ = std::make_shared<ui::ImageView>(cg::Rect{});
    topScreenBackground_->setImage(loadImage("Obrim_Top_Screen_Scanlines"));
    bottomScreenBackground_ = std::make_shared<ui::ImageView>(cg::Rect{});
    bottomScreenBackground_->setImage(loadImage("Obrim_Bottom_Screen_Scanlines"));
    for (const auto& screen : {topScreenBackground_, bottomScreenBackground_}) {
        screen->setUserInteractionEnabled(false);
        baseView_->addSubview(screen);
    }
    programDisplay_ = std::make_shared<ui::Label>(cg::Rect{});
    programDisplay_->setTextColor(ObrimDrawing::topScreenColor());
    programDisplay_->setTextAlignment(cg::TextAlignment::Left);
    programDisplay_->setBackgroundColor(ui::Color::clearColor());
    programDisplay_->setUserInteractionEnabled(false);
    baseView_->addSubview(programDisplay_);
    effectTypeLabel_ = std::make_shared<TapLabel>(cg::Rect{}, [this](ui::View& s) { effectButtonPushed(s); });
    effectTypeLabel_->setTextColor(ObrimDrawing::topScreenColor());
    effectTypeLabel_->setTextAlignment(cg::TextAlignment::Center);
    effectTypeLabel_->setBackgroundColor(ui::Color::clearColor());
    baseView_->addSubview(effectTypeLabel_);
    progButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    progButton_->addTarget([this](ui::Control& s) { programControlPushed(s); }, ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(progButton_);
    const auto imageButton = [&](const std::string& image) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setImage(loadImage(image), ui::ControlState::Normal);
        button->setImage(loadImage(image + "_Highlighted"), ui::ControlState::Highlighted);
        baseView_->addSubview(button);
        return button;
    };
    progDecButton_ = imageButton("Obrim_Program_Dec_Button");
    progDecButton_->addTarget([this](ui::Control& s) { programDecControlPushed(s); },
                              ui::ControlEvents::TouchUpInside);
    progIncButton_ = imageButton("Obrim_Program_Inc_Button");
    progIncButton_->addTarget([this](ui::Control& s) { programIncControlPushed(s); },
                              ui::ControlEvents::TouchUpInside);
    sampleButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    sampleButton_->addTarget([this](ui::Control& s) { sampleButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(sampleButton_);
    envelopeView_ = std::make_shared<ui::ImageView>(cg::Rect{});
    envelopeView_->setUserInteractionEnabled(false);
    envelopeView_->setClipsToBounds(true);
    // The position line that timerFired moves. As a child of the clipped envelope view it is
    // measured from the strip's left edge and cannot show outside it.
    addressView_ = std::make_shared<ui::View>(cg::Rect{});
    addressView_->setBackgroundColor(ObrimDrawing::screenColor(0.7));
    addressView_->setHidden(true);
    envelopeView_->addSubview(addressView_);
    baseView_->addSubview(envelopeView_);
    waveformView_ = std::make_shared<ui::ImageView>(cg::Rect{});
    waveformView_->setUserInteractionEnabled(false);
    waveformNameLabel_ = std::make_shared<ui::Label>(cg::Rect{});
    waveformNameLabel_->setTextColor(ObrimDrawing::screenColor());
    waveformNameLabel_->setTextAlignment(cg::TextAlignment::Right);
    waveformNameLabel_->setBackgroundColor(ui::Color::clearColor());
    waveformView_->addSubview(waveformNameLabel_);
    baseView_->addSubview(waveformView_);
    waveformButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    waveformButton_->addTarget([this](ui::Control& s) { sampleButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(waveformButton_);
}

void ObrimAUv3ViewController::layoutCommonUI() {
    // A layout pass can come before setupProgramLCD; this one view stands for the whole set
    // created there.
    if (!waveformView_)
        return;
    topScreenBackground_->setFrame({37, 31, 603, 60});
    const cg::Rect browse{135, 55, 126, 24};
    progButton_->setFrame(browse);
    programDisplay_->setFrame(browse.insetBy(1, 1));
    programDisplay_->setFont(pixelFont(9));
    progDecButton_->setFrame({79, 55, 39, 23});
    progIncButton_->setFrame({271, 55, 39, 23});
    effectTypeLabel_->setFrame({442, 56, 128, 24});
    effectTypeLabel_->setFont(pixelFont(9));
    const cg::Rect screen{384, 162, 331, 53};
    bottomScreenBackground_->setFrame(screen);
    // The inset leaves one point of the screen showing on each side: 331 by 53 becomes 329 by 51.
    // Waveform, envelope and both buttons share this frame, so the drawings line up and the whole
    // strip can be tapped.
    const cg::Rect strip = screen.insetBy(1, 1);
    waveformView_->setFrame(strip);
    envelopeView_->setFrame(strip);
    sampleButton_->setFrame(strip);
    waveformButton_->setFrame(strip);
    // Relative to the waveform view, the label's parent. With a strip height of 51 it starts at 35
    // and ends at 49, and the width of 328 keeps the right-aligned text one point from the side.
    waveformNameLabel_->setFrame({0, strip.height() - 16, strip.width() - 1, 14});
    waveformNameLabel_->setFont(pixelFont(8));
}

// ---- control values

float ObrimAUv3ViewController::partValue(int slot) const {
    // The slot is an offset inside the current part's block: with a stride of 13, slot 3 of part 2
    // is parameter 29.
    return getMacroParameter(kPartStride * currentPart_ + slot);
}

void ObrimAUv3ViewController::rebase(ui::View& control) const {
    // The remainder recovers the slot from a bare slot or from another part's number, so this can
    // be repeated freely. With a stride of 13, slot 6 becomes 32 for part 2, and 32 becomes 6
    // again for part 0. Common controls must not pass through here, as their numbers would change.
    control.setTag(control.tag() % kPartStride + kPartStride * currentPart_);
}

void ObrimAUv3ViewController::updateControls() {
    updateAllControls();
    updateWaveform();
}

void ObrimAUv3ViewController::updateAllControls() {
    // Tags are rebased before the values are shown, since the tag is what ties a control to its
    // parameter.
    for (const auto& control : layout_.partControls) {
        rebase(*control);
        updateControlValue(*control);
    }
    for (const auto& control : layout_.commonControls)
        updateControlValue(*control);
}

void ObrimAUv3ViewController::parameterUpdated(int index) {
    if (!layout_.pageView)
        return;
    // A change in another part matches no part control, because their tags carry the current
    // part's numbers. setCurrentPart shows those values once that part is chosen.
    const int base = kPartStride * currentPart_;
    if (index == base + kSlotSample) {
        // A sample chosen elsewhere (the host, a restored state) shows at once.
        updateWaveform();
    } else if ((index >= base + kSlotStart && index <= base + kSlotPitch) || index == base + kSlotReverse) {
        // The range test relies on start, length, decay and pitch being neighbouring slots.
        // Together with reverse they are the five values the envelope is drawn from.
        updateEnvelopeAnimated(false);
    } else if (index == kFxType) {
        updateFxTypeLabel();
    }
    for (auto* list : {&layout_.commonControls, &layout_.partControls})
        for (const auto& control : *list)
            if (control->tag() == index) {
                // While a finger is on the control the tooltip follows the value; the control keeps the finger's.
                if (control->isTracking())
                    showTooltip(*control);
                else
                    updateControlValue(*control);
            }
}

void ObrimAUv3ViewController::setCurrentPart(int part) {
    // Repeated hits on the current pad stop here and redraw nothing. A part out of range is
    // refused because the number goes into the parameter indices.
    if (part == currentPart_ || part < 0 || part >= kPartCount)
        return;
    // Set before the calls below, which work out their parameters from it. If a waveform is ready,
    // the envelope is redrawn at once with the new part's values, while the sample itself follows
    // after the refresh delay.
    currentPart_ = part;
    updateWaveform();
    updateEnvelopeAnimated(true);
    // An open sample list is this same browser, so its target and title follow the selected pad.
    if (importViewController_) {
        importViewController_->setTargetPart(part);
        importViewController_->navigationItem().setTitle(partTitle(part));
    }
    for (const auto& control : layout_.partControls) {
        rebase(*control);
        updateControlValue(*control);
    }
}

// ---- pads and group

void ObrimAUv3ViewController::padButtonsOnWithNo(int pad) {
    // Lights one pad and clears the others; a number that matches no pad clears the whole grid.
    for (const auto& button : layout_.padButtons)
        button->setValue(button->tag() == pad ? 1 : 0);
}

void ObrimAUv3ViewController::padTouchedDown(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kPartCount)
        return;
    padButtonsOnWithNo(pad);
    // A note on for the first MIDI channel, with the pad number added to the first pad's note. It
    // goes out before the part change, so the redrawing does not hold it up.
    sendMidi(fnd::hostTime(), {0x90, uint8_t(kFirstPadNote + pad), uint8_t(kPadVelocity)});
    setCurrentPart(pad);
    ripplePad(sender, rippleFx_.get(), ui::Color::whiteColor());
}

void ObrimAUv3ViewController::padTouchedUp(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kPartCount)
        return;
    // The note off is worked out from the tag and not from currentPart_, so with several pads held
    // each release ends its own note.
    sendMidi(fnd::hostTime(), {0x80, uint8_t(kFirstPadNote + pad), 0});
    padButtonsOnWithNo(pad);
}

void ObrimAUv3ViewController::groupButtonPushed(ui::Control& sender) {
    const int index = kPartStride * currentPart_ + kSlotGroup;
    // The state comes from the parameter, so a change made by the host is stepped on from
    // correctly. The order is 0, 1, 2 and back to 0, and the new state is converted with the same
    // arguments as the reading, which keeps both directions in step.
    const int group = CParameter::QuantizeToInt(getMacroParameter(index), 3, 0);
    const int next = group == 2 ? 0 : group + 1;
    setMacroParameter(index, CParameter::RegulateFromInt(next, 3, 0));
    // The button took a step of its own at the touch; it shows the group now sent.
    if (auto* button = dynamic_cast<ToggleButton*>(&sender))
        button->setValue(float(next));
    showTooltip(sender, false);
}

// ---- effect

void ObrimAUv3ViewController::updateFxTypeLabel() {
    if (!effectTypeLabel_ || !getProcessor())
        return;
    const int count = fxLibrary_.numberOfSamples();
    // The value is first quantized to one of count positions, and getIndexForSample turns that
    // position into the index used for names. getTooltipText and EffectNSStringWithIndex take the
    // same two steps, so label, tooltip and captions agree on the effect.
    const int type = fxLibrary_.getIndexForSample(CParameter::QuantizeToInt(getMacroParameter(kFxType), count, 0));
    effectTypeLabel_->setText(fxLibrary_.getSampleName(type));
}

void ObrimAUv3ViewController::effectButtonPushed(ui::View& sender) {
    if (isPresenting())
        return;
    auto picker = std::make_shared<AUv3ParamListViewController>(ui::TableViewStyle::Plain);
    // The picker gets a pointer to a member, so fxLibrary_ must stay alive as long as the picker
    // uses it.
    picker->setDatasource(&fxLibrary_);
    picker->setAudioUnit(audioUnit());
    picker->setTargetParameterIndex(kFxType);
    picker->setTitle("Effect");
    auto navigation = std::make_shared<ui::NavigationController>(picker);
    navigation->setNavigationBarHidden(true);
    navigation->setPreferredContentSize({140, 320});
    presentPopover(navigation, sender);
}

// ---- the sample screen

std::string ObrimAUv3ViewController::retrieveSamplePath(uint64_t identifier) const {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    // The leading :: is needed because this method's name hides the global function. A missing
    // processor or generator is passed on as a null library.
    return ::retrieveSamplePath(generator ? generator->getSampleLibrary() : nullptr, identifier);
}

void ObrimAUv3ViewController::updateWaveform() {
    if (!importViewController_)
        return;
    updateWaveformWithCategory(importViewController_->getCurrentCategory(currentPart_),
                               importViewController_->getCurrentSample(currentPart_));
}

// The category and row are ignored: the block reads the identifier from the part's sample
// parameter when the delay is over. A change sent just before has had that time to arrive, and the
// part used is the one current by then.
void ObrimAUv3ViewController::updateWaveformWithCategory(size_t, size_t) {
    // A weak reference, as the panel may be gone within the delay; the lock then yields null and
    // the block ends.
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    fnd::DispatchQueue::main().after(kSampleRefreshDelay, [weakSelf] {
        const auto self = std::static_pointer_cast<ObrimAUv3ViewController>(weakSelf.lock());
        if (!self || !self->getProcessor())
            return;
        const int index = kPartStride * self->currentPart_ + kSlotSample;
        // An index beyond the parameters gives identifier 0 instead of a read out of range.
        const uint64_t id = uint64_t(index) < self->getNumberOfMacroParameters() ? self->getIdMacroParameter(index) : 0;
        self->setCurrentSampleHash(id);
        // The part's own sample by name, whether or not it is a listed factory sample.
        if (self->waveformNameLabel_) {
            Processor* processor = self->getProcessor();
            auto* generator = processor ? processor->getGenerator() : nullptr;
            self->waveformNameLabel_->setText(
                ::retrieveSampleName(generator ? generator->getSampleLibrary() : nullptr, id, "N/A"));
        }
    });
}

void ObrimAUv3ViewController::setCurrentSampleHash(uint64_t identifier) {
    // The same identifier needs no new image, so layout passes and part changes can ask for a
    // refresh freely. Two parts with one sample share the picture.
    if (identifier == currentSampleHash_)
        return;
    currentSampleHash_ = identifier;
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    if (!waveformView_)
        return;
    if (!generator || !generator->getSampleLibrary()) {
        waveformView_->setImage(nullptr);
        waveformReady_ = true;
        updateEnvelopeAnimated(false);
        return;
    }
    setupWaveformImage(retrieveSamplePath(identifier));
}

void ObrimAUv3ViewController::setupWaveformImage(const std::string& path) {
    // Held false until the new image is delivered, so the envelope and position line are not drawn
    // against the previous sample.
    waveformReady_ = false;
    // The image is drawn for the strip's present size, so layoutCommonUI must have set the frame
    // by now.
    const cg::Size size = waveformView_->frame().size;
    padwaveform::show(
        waveformImageCache_, renderer_, path,
        [path, size] {
            // This function works from copies of the path and size and touches no member of the
            // controller. Views and sample fields are set in the second function.
            auto sample = std::make_unique<CorvoPCMSample>(path, kSampleSeconds, false);
            PadWaveformEntry entry;
            entry.image = ObrimDrawing::waveformImage(sample->data(), sample->length(), sample->channels(), size);
            entry.frames = sample->length();
            entry.rate = sample->rate();
            return entry;
        },
        [this](const PadWaveformEntry& entry) {
            if (waveformView_) {
                padwaveform::addFade(*waveformView_);
                waveformView_->setImage(entry.image);
            }
            // Length and rate must be stored and the ready flag set before the envelope call,
            // which reads the first two and returns at once without the third.
            currentSampleFrames_ = entry.frames;
            currentSampleFs_ = entry.rate;
            waveformReady_ = true;
            updateEnvelopeAnimated(true);
        });
}

void ObrimAUv3ViewController::finishWaveformRendering() {
    // The delayed refresh first, then the renders it asked for.
    fnd::RunLoop::main().runFor(kSampleRefreshDelay * 2);
    renderer_.finish();
}

void ObrimAUv3ViewController::updateEnvelopeAnimated(bool animated) {
    // A call during a pending render can be dropped, because the delivery calls this again and
    // reads the values of that moment.
    if (!waveformReady_ || !envelopeView_)
        return;
    // Without a processor there are no values to read, and with 0 frames there is no length to
    // draw them against, so the old envelope is removed.
    if (!getProcessor() || currentSampleFrames_ == 0) {
        envelopeView_->setImage(nullptr);
        return;
    }
    ObrimDrawing::EnvelopeValues values;
    values.start = partValue(kSlotStart);
    values.length = partValue(kSlotLength);
    values.decay = partValue(kSlotDecay);
    values.pitch = partValue(kSlotPitch);
    values.reverse = partValue(kSlotReverse);
    if (animated && waveformView_)
        padwaveform::addFade(*waveformView_);
    envelopeView_->setImage(
        ObrimDrawing::envelopeImage(values, currentSampleFrames_, currentSampleFs_, envelopeView_->bounds().size));
}

void ObrimAUv3ViewController::timerFiredFunction(fnd::Timer&, AUv3TimerObject&) {
    timerFired();
}

void ObrimAUv3ViewController::timerFired() {
    if (!addressView_ || !envelopeView_)
        return;
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    if (!waveformReady_ || !generator) {
        addressView_->setHidden(true);
        return;
    }
    // The status is used as a fraction of the strip's width: 0.5 on 329 points puts the one-point
    // line at 164.5.
    const float position = generator->getStatus(currentPart_);
    const cg::Rect bounds = envelopeView_->bounds();
    addressView_->setFrame({bounds.width() * position, 0, 1, bounds.height()});
    addressView_->setHidden(false);
}

void ObrimAUv3ViewController::setWaveIncDec(int direction) {
    auto& browser = importViewController_;
    if (!browser || browser->numCategories() == 0)
        return;
    size_t category = browser->getCurrentCategory(currentPart_);
    // Signed arithmetic is needed here: a step back from row 0 must give -1, which size_t would
    // turn into a huge row. For the same reason the negative case is tested before row is cast in
    // the next test.
    const long row = long(browser->getCurrentSample(currentPart_)) + direction;
    long next = row;
    if (row < 0) {
        // Stepping back from the first row enters the previous category at its last row, and from
        // category 0 it goes round to the last one. With 12 categories and 8 samples in the last,
        // that is category 11, row 7; with no samples there, next is -1.
        category = category == 0 ? browser->numCategories() - 1 : category - 1;
        next = long(browser->numCategorySamples(category)) - 1;
    } else if (size_t(row) >= browser->numCategorySamples(category)) {
        // From row 7 of 8 a step forward gives 8, past the end, so the next category starts at row
        // 0; after the last category comes the first.
        category = category + 1 < browser->numCategories() ? category + 1 : 0;
        next = 0;
    }
    // An empty category holds no row: nothing changes.
    if (next >= 0)
        browser->setCurrentSample(currentPart_, category, size_t(next));
    updateWaveformWithCategory(category, size_t(std::max(next, 0L)));
}

void ObrimAUv3ViewController::settedSample(size_t category, size_t row) {
    // Reached through the delegate set in sampleButtonPushed; the choice is shown by the same
    // delayed refresh as the step buttons.
    updateWaveformWithCategory(category, row);
}

void ObrimAUv3ViewController::sampleButtonPushed(ui::Control& sender) {
    if (isPresenting())
        return;
    auto browser = std::make_shared<AUv3ObrimSampleBrowserViewController>(audioUnit());
    browser->setPreferredContentSize({250, 500});
    // The new browser replaces the one held so far, so setCurrentPart and setWaveIncDec act on the
    // list on screen. It stays in use after the popover closes.
    importViewController_ = browser;
    browser->setSettedDelegate(std::static_pointer_cast<ObrimAUv3ViewController>(shared_from_this()));
    browser->setTargetPart(currentPart_);
    browser->navigationItem().setTitle(partTitle(currentPart_));
    auto navigation = std::make_shared<ui::NavigationController>(browser);
    navigation->setPreferredContentSize({250, 500});
    presentPopover(navigation, sender);
}

// ---- tooltips

std::string ObrimAUv3ViewController::getTooltipText(int index) const {
    if (!getProcessor())
        return {};
    const float v = getMacroParameter(index);
    if (index == kFxType) {
        const int count = fxLibrary_.numberOfSamples();
        const std::string name =
            fxLibrary_.getSampleName(fxLibrary_.getIndexForSample(CParameter::QuantizeToInt(v, count, 0)));
        // An effect without a name falls through to the general display text at the end.
        if (!name.empty())
            return name;
    } else if (index >= 1 && index < kPartStride * kPartCount && index % kPartStride != 0) {
        // The remainder treats parts alike: with a stride of 13, parameters 3 and 29 both give
        // slot 3. Slot 0, the sample, is kept out by the condition and slot 6 has no case, so both
        // end at the general display text.
        switch (index % kPartStride) {
        case 1: {
            char text[16];
            std::snprintf(text, sizeof text, "%0.f%%", double(v * 100));
            return text;
        }
        case 2:
        case 3: {
            // The fourth power gives short times more of the knob's travel: 0.1 gives 1 ms, 0.5
            // gives 625 ms and 1 gives 10000 ms.
            const float square = v * v;
            return millisecString(square * square * 10000.0f);
        }
        case 4:
            return float2PitchString(v);
        case 5:
            return float2PanString(v);
        case 7:
            return OneShotNSString(v);
        case 8:
        case 10:
        case 11:
            return send2NSString(v);
        case 9:
            return group2NSString(v);
        case 12:
            return SpeedNSString(v);
        default:
            break;
        }
    }
    return getMacroParameterDisplay(index, v);
}

std::string ObrimAUv3ViewController::EffectNSStringWithIndex(int index) const {
    if (!getProcessor())
        return {};
    const int count = fxLibrary_.numberOfSamples();
    const int type =
        fxLibrary_.getIndexForSample(CParameter::QuantizeToInt(getMacroParameter(kFxType), count, 0));
    // The edit knobs take their captions from the current effect, text 0 for kFxEdit1 and text 1
    // otherwise. An effect with no text for a knob shows four dashes.
    const std::string caption = fxLibrary_.getSampleInfo(type, index == kFxEdit1 ? 0 : 1);
    return caption.empty() ? "----" : caption;
}

std::string ObrimAUv3ViewController::getTooltipCaption(int index) const {
    // These two captions change with the effect, so they are looked up at each call; other numbers
    // keep the base class's caption.
    if (index == kFxEdit1 || index == kFxEdit2)
        return EffectNSStringWithIndex(index);
    return SorvikInstrumentEditorController::getTooltipCaption(index);
}

/*
 * Builds the instrument's editor panel, keeps it in step with the parameters and plays notes from
 * four drum pads. Loading runs from the page and program section through the controls to the pads,
 * and ends by writing the current values into everything. Controls are bound by parameter index,
 * and later lookups in the layout's control list use that same index. Changes from the engine
 * arrive in parameterUpdated, while touches leave through value-changed handlers, the effect list
 * or the pad notes.
 */
#include "IsmerAUv3ViewController.h"

#include <string>

#include "CadrixTooltipProvider.h"
#include "IsmerTooltipProvider.h"
#include "foundation/HostClock.h"
#include "ui/Button.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleLeds.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVToggleSwitchLeds.h"
#include "ui/TooltipView.h"

namespace {

constexpr int kKnobFrames = 128;
// The page as the edit area shows it; the pads lie below it.
const cg::Rect kPageFrame{0, 0, 768, 368};
// The pads start 25 points below the page's bottom edge at 368, and the view is exactly as high as
// one pad.
const cg::Rect kPadViewFrame{0, 393, 768, 63};
// Relative to the pad view, not to the page; the last pad ends at 722 of 768 points.
const double kPadX[IsmerAUv3ViewController::kParts] = {48, 234, 404, 592};
const cg::Size kPadSize{130, 63};
const cg::Size kLedSize{21, 21};

// The knobs of one part: their strip, side, tags and origins, in the order of the tags.
struct PartKnobs {
    const char* strip;
    double side;
    // Each tag is also the parameter index its knob is bound to, and it belongs to the origin at
    // the same position in the next array.
    int tags[6];
    cg::Point origins[6];
};
// The tags have gaps, at 11 and 22 for example, so a knob's index cannot be worked out from its
// part and position; it has to come from these rows.
const PartKnobs kPartKnobs[IsmerAUv3ViewController::kParts] = {
    {"Ismer_Knob_1",
     55,
     {1, 2, 3, 4, 5, 6},
     {{41, 123}, {132, 123}, {41, 203}, {132, 203}, {132, 281}, {41, 281}}},
    {"Ismer_Knob_2",
     50,
     {7, 8, 9, 10, 12, 13},
     {{236, 98}, {312, 98}, {236, 168}, {312, 168}, {312, 288}, {236, 288}}},
    {"Ismer_Knob_3",
     45,
     {14, 15, 16, 17, 18, 19},
     {{408, 102}, {484, 102}, {408, 186}, {484, 186}, {484, 273}, {408, 273}}},
    {"Ismer_Knob_4",
     42,
     {20, 21, 23, 24, 26, 25},
     {{585, 87}, {682, 87}, {681, 228}, {588, 228}, {588, 299}, {681, 299}}},
};
// The second part's knobs turn through 240 degrees over frames 7 .. 120 of their strip.
constexpr float kPart2Angle = 240;
// Frames 7 to 120 make 113 steps, so one frame stands for about 2.1 degrees of the 240.
constexpr int64_t kPart2FirstFrame = 7;
constexpr int64_t kPart2LastFrame = 120;

// The four switches touch without gaps, at 258, 281 and 304; the two outer ones are 5 points
// wider. Their LEDs reach down to y = 29 and so cover the top 7 points of each switch.
const cg::Rect kSendFrames[IsmerAUv3ViewController::kParts] = {
    {230, 22, 28, 42}, {258, 22, 23, 42}, {281, 22, 23, 42}, {304, 22, 28, 42}};
const cg::Point kSendLeds[IsmerAUv3ViewController::kParts] = {{236, 8}, {259, 8}, {282, 8}, {306, 8}};
const cg::Point kModLeds[4] = {{621, 174}, {621, 198}, {669, 174}, {669, 198}};

} // namespace

// ---- creation

IsmerAUv3ViewController::IsmerAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikPanelEditorController(audioUnit, std::make_shared<IsmerTooltipProvider>(),
                                  IsmerImageLocator::bundle()),
      layout_(std::make_unique<IsmerUILayout>()) {
    stackNotes_.fill(0);
}

IsmerAUv3ViewController::~IsmerAUv3ViewController() {
    releaseOutlets();
}

void IsmerAUv3ViewController::releaseOutlets() {
    // Without a layout there is nothing to release, and the calls below would dereference null.
    if (!layout_)
        return;
    releasePanel(*layout_, layout_->padView, layout_->padButtons);
}

// ---- loading

void IsmerAUv3ViewController::viewDidLoad() {
    // The order matters: the base class loads first, setupOutlets prepares the page, and
    // setupMacroControls gives up without one.
    SorvikPanelEditorController::viewDidLoad();
    setupOutlets();
    setupMacroControls();
}

void IsmerAUv3ViewController::setupOutlets() {
    setupPanelOutlets(*layout_, loadImage("Ismer_background"), kPageFrame);
    setupTooltipColor();
    if (tooltip_) {
        tooltip_->setTextColor(ui::Color::blackColor());
        tooltip_->setTextBackgroundColor({0.8157, 0.8196, 0.8314, 0.9});
        tooltip_->setBorderColor({0.5176, 0.5176, 0.5294, 0.95});
    }
    setupProgramSection();
}

void IsmerAUv3ViewController::setupProgramSection() {
    // The step buttons' pictures sit 8 points inside their touch areas, top and bottom.
    ProgramSectionLayout section;
    section.decImage = loadImage("Ismer_ProgramDec_Off");
    section.incImage = loadImage("Ismer_ProgramInc_Off");
    section.buttonImage = loadImage("Ismer_ProgramDisplay");
    // The two touch areas meet at x = 170. With 8 points off the top and bottom, 28 of the 44
    // points are left for the picture.
    section.decFrame = {144, 22, 26, 44};
    section.decInsets = {8, 0, 8, 0};
    section.incFrame = {170, 22, 26, 44};
    section.incInsets = {8, 0, 8, 0};
    section.buttonFrame = {37, 28, 108, 29};
    section.displayFrame = {50, 31, 82, 23};
    section.fontSize = 10;
    setupProgramButtons(section);
    // The display and the step buttons are used from here on, so this has to follow
    // setupProgramButtons. A long program name may shrink from 10 to 6 points before it no longer
    // fits.
    programDisplay_->setAdjustsFontSizeToFitWidth(true);
    programDisplay_->setMinimumScaleFactor(0.6);
    progDecButton_->setImage(loadImage("Ismer_ProgramDec_On"), ui::ControlState::Highlighted);
    progIncButton_->setImage(loadImage("Ismer_ProgramInc_On"), ui::ControlState::Highlighted);
}

// Makes a lamp rather than a button: it takes no touches, and its Selected state chooses the lit
// picture. The lamp is added to the page here, so a caller only has to keep it.
std::shared_ptr<ui::Control> IsmerAUv3ViewController::makeLed(const cg::Rect& frame, int64_t tag) {
    auto led = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    led->setUserInteractionEnabled(false);
    led->setTag(tag);
    led->setBackgroundImage(loadImage("Ismer_Led_Off"), ui::ControlState::Normal);
    led->setBackgroundImage(loadImage("Ismer_Led_On"), ui::ControlState::Selected);
    layout_->pageView()->addSubview(led);
    return led;
}

// Joins a switch face and its LED into one control. The face and LED are put on the page here,
// while the returned wrapper is not, so callers bind it without a page. The LED is added after the
// face and therefore lies on top where the two overlap.
std::shared_ptr<ui::Control> IsmerAUv3ViewController::makeSwitchWithLed(int index, const cg::Rect& frame,
                                                                        const std::string& offImage,
                                                                        const std::string& onImage,
                                                                        const cg::Rect& ledFrame) {
    auto face = std::make_shared<SVToggleSwitch>(frame);
    face->setToggleImages({loadImage(offImage), loadImage(onImage)});
    face->setMinimum(0);
    face->setMaximum(1);
    face->setTag(index);
    layout_->pageView()->addSubview(face);
    auto toggle = std::make_shared<SVToggleSwitchLeds>();
    toggle->setButton(face);
    toggle->setLeds({makeLed(ledFrame, 0)});
    // The handler sits on the wrapper, not on the face, so one change is reported once. It
    // captures this, so the control must not be used after the controller is gone.
    toggle->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                      ui::ControlEvents::ValueChanged);
    return toggle;
}

void IsmerAUv3ViewController::setupMacroControls() {
    const auto page = layout_->pageView();
    if (!page)
        return;
    // The page is passed only for controls that are not yet in it; for the switches with LEDs,
    // whose pieces were added separately, it is null.
    auto bind = [&](const std::shared_ptr<ui::Control>& control, int index, bool inPage) {
        bindControl(*layout_, control, index, inPage ? page.get() : nullptr);
    };

    auto wave = std::make_shared<SVToggleSwitch>(cg::Rect{84, 87, 61, 36});
    wave->setToggleImages(
        {loadImage("Ismer_WaveToggle_0"), loadImage("Ismer_WaveToggle_1"), loadImage("Ismer_WaveToggle_2")});
    // The switch works in the range 0 to 1 even though it has three pictures.
    wave->setMinimum(0);
    wave->setMaximum(1);
    wave->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                    ui::ControlEvents::ValueChanged);
    bind(wave, kWave, true);

    for (int part = 0; part < kParts; ++part) {
        const PartKnobs& knobs = kPartKnobs[part];
        for (int k = 0; k < 6; ++k) {
            const int tag = knobs.tags[k];
            auto knob = makeFilmstripKnob({knobs.origins[k], {knobs.side, knobs.side}}, knobs.strip, tag, tag,
                                          kKnobFrames);
            // Parts count from 0, so this is the second one. The range is set before binding,
            // ahead of the first value update at the end of this method.
            if (part == 1) {
                knob->setAngle(kPart2Angle);
                knob->setImageBoundMin(kPart2FirstFrame);
                knob->setImageBoundMax(kPart2LastFrame);
            }
            bind(knob, tag, true);
        }
    }

    bind(makeSwitchWithLed(kPunch, {273, 233, 52, 57}, "Ismer_Punch_Off", "Ismer_Punch_On",
                           {334, 251, 21, 21}),
         kPunch, false);

    // These LEDs go on the page before the switch's face, so the face covers the 9 or 10 points
    // where they overlap. Their tags 0 to 3 follow the order of kModLeds.
    std::vector<std::shared_ptr<ui::Control>> leds;
    for (int i = 0; i < 4; ++i)
        leds.push_back(makeLed({kModLeds[i], kLedSize}, i));
    auto modFace = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{632, 176, 46, 48});
    modFace->setBackgroundImage(loadImage("Ismer_ModButton"), ui::ControlState::Normal);
    page->addSubview(modFace);
    auto modType = std::make_shared<SVToggleLeds>();
    modType->setMinimum(0);
    modType->setMaximum(1);
    modType->setButton(modFace);
    modType->setLeds(std::move(leds));
    modType->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                       ui::ControlEvents::ValueChanged);
    bind(modType, kModType, false);

    // The sends take consecutive indexes from kFirstSend, which the tooltip and overlap checks
    // below also rely on. The picture names use the same zero-based part number.
    for (int part = 0; part < kParts; ++part) {
        const std::string n = std::to_string(part);
        bind(makeSwitchWithLed(kFirstSend + part, kSendFrames[part], "Ismer_SendSwitch_" + n + "_Off",
                               "Ismer_SendSwitch_" + n + "_On", {kSendLeds[part], kLedSize}),
             kFirstSend + part, false);
    }

    auto effect = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{343, 29, 119, 29});
    effect->setBackgroundImage(loadImage("Ismer_EffectDisplay"), ui::ControlState::Normal);
    // This control does not change its value directly: a tap opens the effect list, and the choice
    // is made there.
    effect->addTarget([this](ui::Control& s) { effectButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
    bind(effect, kEffectType, true);
    effectTitleLabel_ = std::make_shared<ui::Label>(cg::Rect{352, 29, 100, 29});
    effectTitleLabel_->setFont(ui::Font::systemFontOfSize(11));
    effectTitleLabel_->setTextColor(ui::Color::blackColor());
    effectTitleLabel_->setTextAlignment(ui::TextAlignment::Left);
    effectTitleLabel_->setBackgroundColor(ui::Color::clearColor());
    // The label covers most of the effect button, so it must let touches through to it.
    effectTitleLabel_->setUserInteractionEnabled(false);
    page->addSubview(effectTitleLabel_);

    bind(makeFilmstripKnob({469, 17, 42, 42}, "Ismer_Knob_Header", kEffectEdit1, kEffectEdit1, kKnobFrames),
         kEffectEdit1, true);
    bind(makeFilmstripKnob({526, 17, 42, 42}, "Ismer_Knob_Header", kEffectEdit2, kEffectEdit2, kKnobFrames),
         kEffectEdit2, true);

    setupPads();
    // Comes last so that controls, effect label and pads exist before the first values are
    // written.
    updateAllControls();
}

// The pads hang in the base view beside the page, not inside it. Each button's tag is its pad
// number, which the touch handlers read back, and the list of buttons is filled in the same order.
void IsmerAUv3ViewController::setupPads() {
    layout_->padView = std::make_shared<ui::View>(kPadViewFrame);
    setDrumPadView(layout_->padView);
    layout_->padView->setBackgroundColor(ui::Color::clearColor());
    layout_->padView->setMultipleTouchEnabled(true);
    baseView_->addSubview(layout_->padView);
    const auto off = loadImage("Ismer_Pad");
    // The pressed picture is the normal one darkened with 40 percent black, so no second image
    // file is needed.
    const auto on = colorizeImage(off, {0, 0, 0, 0.4});
    for (int pad = 0; pad < kParts; ++pad) {
        auto button = makeDrumPad(
            {{kPadX[pad], 0}, kPadSize}, pad, [this](ui::Control& s) { padTouchedDown(s); },
            [this](ui::Control& s) { padTouchedUp(s); });
        button->setOffImage(off);
        button->setOnImage(on);
        layout_->padView->addSubview(button);
        layout_->padButtons.push_back(button);
    }
}

// Tints a picture and keeps its outline. The colour fills a layer, the picture is multiplied over
// it, and the picture itself then masks the result so that transparent areas stay transparent.
// With black at 0.4, an opaque channel value of 200 becomes 0.6 * 200 = 120. A null picture gives
// null.
std::shared_ptr<ui::Image> IsmerAUv3ViewController::colorizeImage(const std::shared_ptr<ui::Image>& image,
                                                                  const ui::Color& color) {
    if (!image)
        return nullptr;
    const cg::Size size = image->size();
    const cg::Rect rect{{0, 0}, size};
    return ui::Image::imageWithSize(size, image->scale(), false, [&](cg::Context& context) {
        context.beginTransparencyLayer(1.0);
        context.setFillColor(color);
        context.fillRect(rect);
        context.setBlendMode(cg::BlendMode::Multiply);
        image->drawInRect(context, rect);
        // Back to normal before the layer ends, so that the finished layer is not multiplied as
        // well.
        context.setBlendMode(cg::BlendMode::Normal);
        context.endTransparencyLayerWithMask(rect, *image->cgImage());
    });
}

// Lists the pairs of views that are meant to overlap, each with its reason. A control that is
// absent or of another type yields null and its pair is left out, so the list can also be asked
// for before the panel is complete. The punch LED needs no entry, as it starts 9 points to the
// right of its switch.
std::vector<EditorLayoutCheck::Allowance> IsmerAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances;
    auto allow = [&](const ui::View* first, const ui::View* second, const char* why) {
        if (first && second)
            allowances.push_back({"", "", why, first, second});
    };
    const auto& controls = layout_->uiControls;
    auto at = [&](int index) {
        return size_t(index) < controls.size() ? controls[size_t(index)].get() : nullptr;
    };
    if (const auto* mod = dynamic_cast<const SVToggleLeds*>(at(kModType)))
        for (const auto& led : mod->leds())
            allow(led.get(), mod->button().get(), "the modulation LEDs frame the switch's face");
    for (int index = kFirstSend; index < kFirstSend + kParts; ++index)
        if (const auto* send = dynamic_cast<const SVToggleSwitchLeds*>(at(index)))
            for (const auto& led : send->leds())
                allow(led.get(), send->button().get(), "a send LED sits on its switch's top edge");
    allow(at(kEffectType), effectTitleLabel_.get(), "the effect's name is written on its display");
    return allowances;
}

// ---- life cycle

void IsmerAUv3ViewController::viewWillAppear(bool animated) {
    // Refreshed before the view shows, since values may have changed while it was hidden.
    updateAllControls();
    SorvikPanelEditorController::viewWillAppear(animated);
}

void IsmerAUv3ViewController::viewWillLayoutSubviews() {
    SorvikPanelEditorController::viewWillLayoutSubviews();
    showPageLayout(*layout_);
    // Has to follow the page layout, so that the program buttons end up above the page.
    bringProgramSectionToFront();
}

// ---- engine to panel

void IsmerAUv3ViewController::updateControls() {
    SorvikPanelEditorController::updateControls();
    // The effect's name and the program display are not bound to a parameter index as the knobs
    // are, so they get their own refresh.
    updateEffectTypeName();
    updateProgramControls();
}

void IsmerAUv3ViewController::updateEffectTypeName() {
    // An update can come before setupMacroControls has made the label.
    if (effectTitleLabel_)
        effectTitleLabel_->setText(fxLibrary_.getSampleName(selectedEntry(fxLibrary_, kEffectType)));
}

void IsmerAUv3ViewController::parameterUpdated(int index) {
    // An index with no control on the panel is ignored.
    if (index < 0 || size_t(index) >= layout_->uiControls.size() || !layout_->uiControls[size_t(index)])
        return;
    const auto control = layout_->uiControls[size_t(index)];
    // While a finger holds the control, the engine's value goes only to the tooltip. Writing it
    // back would pull the control away from the finger.
    if (auto* asControl = dynamic_cast<ui::Control*>(control.get()); asControl && asControl->isTracking()) {
        showTooltip(*asControl);
        return;
    }
    if (index == kEffectType)
        updateEffectTypeName();
    updateControlValue(*control);
}

// ---- effect picker

void IsmerAUv3ViewController::effectButtonPushed(ui::Control& sender) {
    // An open list is closed first. If something is still being presented after that, or there is
    // no plug-in, no new list opens.
    dismissPopover(true);
    if (!getPlugin() || isPresenting())
        return;
    // The button's tag tells the list which parameter it chooses for.
    presentParameterList(&fxLibrary_, int(sender.tag()), "Effect", sender, {140, 320});
}

// ---- pads

// A pad plays its part's note of the key range (the pad's index above the range's
// bottom), once however often it is touched before its release.
void IsmerAUv3ViewController::padTouchedDown(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kParts)
        return;
    noteOnLead(calcPartNoteNumber(pad), kPadVelocity, fnd::hostTime());
}

void IsmerAUv3ViewController::padTouchedUp(ui::Control& sender) {
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kParts)
        return;
    // The note is worked out from the pad number in the same way as on touch-down, so that the
    // release meets the note that was started.
    noteOffLead(calcPartNoteNumber(pad), fnd::hostTime());
}

// ---- tooltips

bool IsmerAUv3ViewController::isTooltipExcluded(int64_t tag) const {
    // These are the controls that report through buttonControlValueChanged; knobs and the effect
    // button keep their tooltips.
    return tag == kWave || tag == kPunch || tag == kModType ||
           (tag >= kFirstSend && tag < kFirstSend + kParts);
}

void IsmerAUv3ViewController::showTooltip(ui::Control& sender, bool exclude) {
    // A caption can need parameter values, so nothing is shown without a plug-in.
    if (getPlugin())
        SorvikPanelEditorController::showTooltip(sender, exclude);
}

std::string IsmerAUv3ViewController::getTooltipCaption(int index) const {
    // What these two knobs do depends on the chosen effect, so their captions are looked up by its
    // current value and the knob's position, 0 for the first.
    if (index == kEffectEdit1 || index == kEffectEdit2)
        return CadrixTooltipProvider::effectParameterCaption(getMacroParameter(kEffectType),
                                                             unsigned(index - kEffectEdit1));
    return SorvikPanelEditorController::getTooltipCaption(index);
}

/*
 * Turns two tables of control records into knobs, sliders, an LED selector and LCD buttons on two
 * page views, and lays the pads, LED rows, depth meters and program buttons over them on the base
 * view. The macro parameter number ties it together: it is a control's tag, its slot in the
 * control table and the key for reading its value. A touch on a pad becomes two parameter writes,
 * while parameter changes reach the displays through parameterUpdated, or through updateControls
 * for a full refresh. The timer drives one shared set of LED rows, whose meaning depends on the
 * current page. The panel has to be built before refreshUI can show a page.
 */
#include "DallowAUv3ViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DallowTooltipProvider.h"
#include "effects/CommonFxLibrary.h"
#include "effects/SXCadrixFxLibrary.h"
#include "graphics/Animation.h"
#include "plugin/CParameter.h"
#include "plugin/PluginMacroControllable.h"
#include "ui/AUv3MixBrowserTableViewController.h"
#include "ui/AUv3ParamListViewController.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/SVBarSlider.h"
#include "ui/SVOptSliderButton.h"
#include "ui/Screen.h"

namespace {

using Rec = DallowAUv3ViewController::ParamRec;
using Kind = DallowAUv3ViewController::Kind;

// Positions are page coordinates, and a page starts 52 points down the base view: the knob at (60,
// 80) on page 0 appears at (60, 132) on the panel.
Rec knob(int tag, const char* label, double x, double y) {
    return {tag, Kind::kKnob, 0, label, {x, y, 55, 55}};
}
Rec lcd(int tag, const char* label, double x, double y) {
    return {tag, Kind::kLcdButton, 0, label, {x, y, 92, 32}};
}

// Indexed by a knob record's image field; the knob() helper fills in 0, so a further picture needs
// records that name its index.
const char* const kKnobImages[] = {"Dallow_Knob"};
// Runs parallel to kWaveParameters: parameters 0, 2, 5 and 8 are columns A, B, C and D. Both lists
// have to keep the same order, since the browser gets a column number and this list together.
const std::vector<std::string> kWaveColumnNames = {"A", "B", "C", "D"};

// The combined state gets its own entry too, so an LED that is selected and highlighted at once
// still has the lit picture assigned to it.
void setLedImages(ui::Button& led, const std::shared_ptr<ui::Image>& off,
                  const std::shared_ptr<ui::Image>& on) {
    led.setImage(off, ui::ControlState::Normal);
    led.setImage(on, ui::ControlState::Selected);
    led.setImage(on, ui::ControlState::Highlighted);
    led.setImage(on, ui::ControlState::Selected | ui::ControlState::Highlighted);
}

} // namespace

// The tables are built on the first call and live until the program ends, so the returned
// reference stays valid. A page number other than 0 yields the second table. Parameters 11, 12, 18
// and 19 have no record because the two pads edit them.
const std::vector<DallowAUv3ViewController::ParamRec>& DallowAUv3ViewController::pageRecords(int page) {
    static const std::vector<ParamRec> page0 = {
        lcd(0, "WAVE", 28, 36),
        knob(1, "PITCH", 60, 80),
        lcd(2, "WAVE", 28, 162),
        knob(3, "PITCH", 31, 207),
        knob(4, "TUNE", 98, 207),
        lcd(5, "WAVE", 640, 33),
        knob(6, "PITCH", 617, 81),
        knob(7, "TUNE", 684, 81),
        lcd(8, "WAVE", 640, 162),
        knob(9, "PITCH", 618, 207),
        knob(10, "TUNE", 684, 207),
        {kDepthAB, kBarSlider, 0, "DEPTH", {182, 45, 33, 189}},
        {kDepthCD, kBarSlider, 0, "DEPTH", {528, 45, 33, 189}},
        knob(kRateAB, "RATE", 173, 238),
        knob(kRateCD, "RATE", 518, 238),
    };
    // In the selector's record the third field is 3, matching the three positions filterLedFrame
    // lays out; in the knob records the same field picks a picture.
    static const std::vector<ParamRec> page1 = {
        {17, kLedSelector, 3, "TYPE", {90, 22, 48, 39}},
        knob(20, "ENV", 88, 74),
        knob(21, "A", 38, 159),
        knob(22, "D", 138, 159),
        knob(23, "S", 38, 233),
        knob(24, "R", 138, 233),
        knob(25, "A", 546, 161),
        knob(26, "D", 672, 161),
        knob(27, "S", 546, 233),
        knob(28, "R", 672, 233),
        lcd(kEffectType, "EFFECT TYPE", 542, 30),
        knob(kEffectEdit1, "EDIT1", 547, 65),
        knob(kEffectEdit2, "EDIT2", 611, 65),
        knob(32, "OUTPUT", 681, 17),
    };
    return page == 0 ? page0 : page1;
}

// True for 0, 2, 5 and 8. setupMacroControls uses it to choose a button's push handler, and
// updateOscLCD to refuse other indexes.
bool DallowAUv3ViewController::isWaveParameter(int index) {
    return std::find(kWaveParameters.begin(), kWaveParameters.end(), index) != kWaveParameters.end();
}

std::vector<EditorLayoutCheck::Allowance> DallowAUv3ViewController::layoutAllowances() const {
    // The A-B and C-D depth sliders, bound to macro parameters 13 and 14.
    std::vector<EditorLayoutCheck::Allowance> allowances = {
        {"Dallow_DepthLed_*", "SVBarSlider#13", "the depth lamps light inside their depth slider"},
        {"Dallow_DepthLed_*", "SVBarSlider#14", "the depth lamps light inside their depth slider"}};
    // The pad's field names what each edge moves, under the transparent pad.
    for (const char* edge : {"A", "B", "C", "D", "CUTOFF", "RESONANCE"})
        allowances.push_back({edge, "SVTouchPadControl#*", "the pad's edges are named on its field"});
    return allowances;
}

// The layout starts empty here; its pages and control table are filled in setupOutlets. Pads
// cannot be made this early either, as makePad calls shared_from_this, which needs a shared_ptr
// that already owns the controller.
DallowAUv3ViewController::DallowAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikPanelEditorController(audioUnit, std::make_shared<DallowTooltipProvider>(),
                                  DallowImageLocator::bundle()),
      fxLibrary_(std::make_shared<velmar::pelk::CommonFxLibrary>()),
      layout_(std::make_unique<DallowUILayout>()) {}

DallowAUv3ViewController::~DallowAUv3ViewController() {
    // The pads and the keyboards must not call back into a controller that is going.
    for (const auto& pad : {xyPad_, filterPad_})
        if (pad)
            pad->setDelegate({});
    releaseKeyboardSection();
}

// ---- life cycle

void DallowAUv3ViewController::viewDidLoad() {
    // setupOutlets comes before the steps below because it makes the pages, pads and depth meters
    // that refreshUI shows or hides. It also leaves both keyboards hidden.
    SorvikPanelEditorController::viewDidLoad();
    setupOutlets();
    createTimer();
    scaleChordModeChanged();
    refreshUI();
}

// ---- panel

void DallowAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();
    tooltip_->setTextColor(ui::Color::colorWithRed(0, 0, 0, 1));
    tooltip_->setTextBackgroundColor(ui::Color::colorWithRed(222 / 255.0, 177 / 255.0, 36 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color::colorWithRed(125 / 255.0, 73 / 255.0, 0, 0.95));

    setupBaseView(loadImage("Dallow_background"));

    // One slot per macro parameter, indexed by tag. It has to be sized before setupMacroControls,
    // which stores a control only if its tag fits the table. Slots without a control stay null, so
    // readers must check before use.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout_->pages.clear();
    for (int i = 0; i < 2; ++i) {
        // The pages share one frame and lie on top of each other; showPageLayout leaves one
        // visible. They get no picture here, as each is loaded when its page is first shown.
        auto page = std::make_shared<ui::ImageView>(pageFrame());
        page->setTag(i);
        page->setBackgroundColor(ui::Color::clearColor());
        // The knobs and buttons are subviews of the page, so the page itself has to accept touches
        // for them to be reached.
        page->setUserInteractionEnabled(true);
        page->setMultipleTouchEnabled(true);
        baseView_->addSubview(page);
        layout_->pages.push_back(std::move(page));
    }
    // The order of building is also the stacking order: the page controls go in first, and the
    // pads, LEDs and depth meters added later lie above them. That puts the A-B meter (x 196 to
    // 214, y 113 to 273) over its invisible slider, which covers x 182 to 215 and y 97 to 286 in
    // the same coordinates.
    setupMacroControls();

    // Both pads use the same frame, so at most one may be visible; refreshUI sees to that.
    xyPad_ = makePad(kXYPadX, kXYPadY);
    filterPad_ = makePad(kFilterPadX, kFilterPadY);

    // Four rows of ten LEDs, placed on the base view so that both pages share them. The tag is
    // what lightLeds compares with a position. In the A-B rows tag 0 is the rightmost LED (x
    // 460.5) and tag 9 the leftmost (x 262.5); in the C-D columns tag 0 is at the top (y 106.5)
    // and tag 9 at the bottom (y 304.5).
    const auto ledOff = loadImage("Dallow_PadLed_Off");
    const auto ledOn = loadImage("Dallow_PadLed_On");
    auto ledRow = [&](LedRow& row, cg::Rect (*frame)(int)) {
        row.clear();
        for (int i = 0; i < kPadLeds; ++i) {
            auto led = std::make_shared<ui::ImageView>(ledOff, ledOn);
            led->setFrame(frame(i));
            led->setTag(i);
            // The LEDs are display only and must not take touches meant for the views around them.
            led->setUserInteractionEnabled(false);
            led->setHighlighted(false);
            baseView_->addSubview(led);
            row.push_back(std::move(led));
        }
    };
    ledRow(lowerPadABLeds_, &lowerABLedFrame);
    ledRow(upperPadABLeds_, &upperABLedFrame);
    ledRow(lowerPadCDLeds_, &lowerCDLedFrame);
    ledRow(upperPadCDLeds_, &upperCDLedFrame);

    depthAB_ = std::make_shared<DallowAUv3DepthIndicator>(depthABFrame());
    depthCD_ = std::make_shared<DallowAUv3DepthIndicator>(depthCDFrame());
    baseView_->addSubview(depthAB_);
    baseView_->addSubview(depthCD_);

    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         loadImage("Dallow_OctButton_Down"), loadImage("Dallow_OctButton_Up"),
                         loadImage("Dallow_ScaleButton"),
                         {loadImage("Dallow_Key7_White_Off"), loadImage("Dallow_Key7_White_On"),
                          loadImage("Dallow_Key7_Black_Off"), loadImage("Dallow_Key7_Black_On")});
    for (auto* pad :
         {static_cast<ui::View*>(leadKeyboard_.get()), static_cast<ui::View*>(chordKeyboard_.get())})
        if (pad)
            pad->setHidden(true);

    // The page tab: the switch steps the two LEDs, the LED shows the page.
    auto pageSwitch = std::make_shared<ui::Button>(ui::ButtonType::Custom, tabButtonFrame());
    pageSwitch->setBackgroundImage(loadImage("Dallow_PageSwitch"), ui::ControlState::Normal);
    baseView_->addSubview(pageSwitch);
    std::vector<std::shared_ptr<ui::Control>> tabLeds;
    for (int i = 0; i < 2; ++i) {
        auto led = makeLed(tabLedFrame(i));
        baseView_->addSubview(led);
        tabLeds.push_back(std::move(led));
    }
    // The toggle object is not added to any view: its button and LEDs were added above, and
    // tabButton_ keeps the object itself alive.
    tabButton_ = std::make_shared<SVToggleLeds>();
    tabButton_->setLeds(std::move(tabLeds));
    tabButton_->setButton(pageSwitch);
    tabButton_->addTarget([this](ui::Control& s) { tabButtonPushed(s); }, ui::ControlEvents::ValueChanged);

    // Adds the button before it has a frame; the caller sets that afterwards, because the two
    // arrow buttons need insets and the program display button does not. Fill alignment in both
    // directions makes the picture take up the content area.
    auto programButton = [&](const char* image, ui::Control::Action action) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setImage(loadImage(image), ui::ControlState::Normal);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        button->addTarget(std::move(action), ui::ControlEvents::TouchUpInside);
        baseView_->addSubview(button);
        return button;
    };
    progDecButton_ =
        programButton("Dallow_ProgramButton_Dec", [this](ui::Control& s) { programDecControlPushed(s); });
    SetButtonFrameWithInsets(*progDecButton_, progDecFrame(), progButtonInsets());
    progIncButton_ =
        programButton("Dallow_ProgramButton_Inc", [this](ui::Control& s) { programIncControlPushed(s); });
    SetButtonFrameWithInsets(*progIncButton_, progIncFrame(), progButtonInsets());
    progButton_ = programButton("Dallow_ProgramDisplay", [this](ui::Control& s) { programControlPushed(s); });
    progButton_->setFrame(progButtonFrame());

    // Added after the display button, so the text lies over its picture: the label covers x 30 to
    // 152 and y 18 to 44, inside the button's 19 to 162 and 14 to 46.
    programDisplay_ = std::make_shared<ui::Label>(programDisplayFrame());
    programDisplay_->setTextAlignment(ui::TextAlignment::Left);
    programDisplay_->setBackgroundColor(ui::Color::clearColor());
    programDisplay_->setTextColor(ui::Color::blackColor());
    programDisplay_->setFont(ui::Font::systemFontOfSize(13));
    baseView_->addSubview(programDisplay_);
}

// Used for the page tab's LEDs and the filter selector's alike. The caller adds the button to a
// view and decides whether it takes touches.
std::shared_ptr<ui::Button> DallowAUv3ViewController::makeLed(const cg::Rect& frame) {
    auto led = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    setLedImages(*led, loadImage("Dallow_Led_Off"), loadImage("Dallow_Led_On"));
    return led;
}

std::shared_ptr<SVTouchPadControl> DallowAUv3ViewController::makePad(int xParameter, int yParameter) {
    auto pad = std::make_shared<SVTouchPadControl>(padFrame());
    pad->setXParameterIndex(xParameter);
    pad->setYParameterIndex(yParameter);
    pad->setXMinimum(0);
    pad->setYMinimum(0);
    // Pad positions are whole steps from 0 to resolution minus 1, so a resolution of 128 would
    // give a maximum of 127. setPadValue and updatePadControl convert with this same maximum.
    pad->setXMaximum(int(getMacroParameterResolution(xParameter)) - 1);
    pad->setYMaximum(int(getMacroParameterResolution(yParameter)) - 1);
    pad->setTouchImageView(std::make_shared<ui::ImageView>(loadImage("Dallow_Pad_Point")));
    // The pad holds its delegate weakly: an alias of the controller's own ownership.
    pad->setDelegate(std::shared_ptr<SVTouchPadControlDelegate>(shared_from_this(), this));
    baseView_->addSubview(pad);
    return pad;
}

// Builds the control for each record, wires its events, then tags it and enters it in the table.
// The pages and the sized table must exist beforehand. Records are taken by page position, so page
// i of the layout gets the table for page i.
void DallowAUv3ViewController::setupMacroControls() {
    auto& table = layout_->uiControls;
    for (int p = 0; p < int(layout_->pages.size()); ++p) {
        const auto& page = layout_->pages[size_t(p)];
        for (const ParamRec& row : pageRecords(p)) {
            std::shared_ptr<ui::Control> control;
            switch (row.kind) {
            case kKnob: {
                auto knob = std::make_shared<SVOptSliderButton>(row.frame);
                // The knob takes its number of steps from the parameter, independently of the 128
                // picture frames it is drawn with.
                knob->setKnobResolution(int64_t(getMacroParameterResolution(row.tag)));
                knob->setAnimatingImagesName(kKnobImages[row.image], kKnobFrames, imageBundle());
                addContinuousTargets(*knob);
                control = knob;
                break;
            }
            case kBarSlider: {
                // Invisible: the depth indicator over it shows the value.
                auto slider = std::make_shared<SVBarSlider>(row.frame);
                slider->setStyle(1);
                slider->setSliderBackgroundColor(ui::Color::clearColor());
                slider->setSliderColor(ui::Color::clearColor());
                addContinuousTargets(*slider);
                control = slider;
                break;
            }
            case kLedSelector: {
                // The selector itself stays outside the view tree; its button and LEDs are on the page.
                std::vector<std::shared_ptr<ui::Control>> leds;
                for (int i = 0; i < 3; ++i) {
                    auto led = makeLed(filterLedFrame(i));
                    // These LEDs only show the chosen type; the button built below is what the
                    // user presses.
                    led->setUserInteractionEnabled(false);
                    page->addSubview(led);
                    leds.push_back(std::move(led));
                }
                // The record's frame belongs to this button. The LEDs take theirs from
                // filterLedFrame, which is in page coordinates as well.
                auto button = std::make_shared<ui::Button>(ui::ButtonType::System, row.frame);
                button->setBackgroundImage(loadImage("Dallow_FilterSelect"), ui::ControlState::Normal);
                page->addSubview(button);
                auto selector = std::make_shared<SVToggleLeds>();
                selector->setLeds(std::move(leds));
                selector->setButton(button);
                selector->addTarget([this](ui::Control& s) { controlValueChanged(s); },
                                    ui::ControlEvents::ValueChanged);
                control = selector;
                break;
            }
            case kLcdButton: {
                // The visible text is a picture drawn by updateLCDButtonImage, hence the clear
                // title colour and hidden label. The title is still set, because the update
                // methods compare it with the new name to see whether anything changed.
                auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, row.frame);
                button->setBackgroundColor(ui::Color::clearColor());
                button->setTitleColor(ui::Color::clearColor(), ui::ControlState::Normal);
                button->titleLabel()->setHidden(true);
                // The handlers' static_cast holds because the target is registered on this very
                // button, so the sender is a ui::Button.
                if (isWaveParameter(row.tag))
                    button->addTarget(
                        [this](ui::Control& s) { waveButtonPushed(static_cast<ui::Button&>(s)); },
                        ui::ControlEvents::TouchUpInside);
                else if (row.tag == kEffectType)
                    button->addTarget(
                        [this](ui::Control& s) { effectButtonPushed(static_cast<ui::Button&>(s)); },
                        ui::ControlEvents::TouchUpInside);
                control = button;
                break;
            }
            default:
                // Goes on to the next record rather than merely leaving the switch: control is
                // still null here and the lines below would dereference it.
                continue;
            }
            control->setTag(row.tag);
            // A selector's button and LEDs are already on the page, so the selector goes into the
            // table without becoming a subview.
            if (!dynamic_cast<SVToggleLeds*>(control.get()))
                page->addSubview(control);
            // A tag beyond the table leaves the control on the page but out of the table, where
            // the LCD updates would not find it.
            if (row.tag >= 0 && size_t(row.tag) < table.size())
                table[size_t(row.tag)] = control;
        }
    }
}

// Does nothing when the tab already stands on the page shown, so pages are switched only on a real
// change.
void DallowAUv3ViewController::tabButtonPushed(ui::Control& sender) {
    auto* tab = dynamic_cast<SVToggleLeds*>(&sender);
    if (!tab || tab->current() == currentPageNumber_)
        return;
    currentPageNumber_ = tab->current();
    refreshUI();
}

// The pads and depth meters sit on the base view, not on a page, so hiding a page does not hide
// them and it has to be done here. The LED rows are left alone because both pages use them.
void DallowAUv3ViewController::refreshUI() {
    showPageLayout(*layout_);
    const bool first = currentPageNumber_ == 0;
    for (ui::View* view : {static_cast<ui::View*>(xyPad_.get()), static_cast<ui::View*>(depthAB_.get()),
                           static_cast<ui::View*>(depthCD_.get())})
        if (view)
            view->setHidden(!first);
    if (filterPad_)
        filterPad_->setHidden(currentPageNumber_ != 1);
}

// A page's picture is loaded on its first showing and then kept: page 1 asks for "Dallow_Layer_1"
// once, and later visits find the image already set. If loading gives no image, the next call
// tries again.
void DallowAUv3ViewController::showPageLayout(DallowUILayout& layout) {
    for (const auto& page : layout.pages) {
        const bool shown = page->tag() == currentPageNumber_;
        page->setHidden(!shown);
        if (shown && !page->image())
            page->setImage(loadImage("Dallow_Layer_" + std::to_string(page->tag())));
    }
}

// ---- values

void DallowAUv3ViewController::updateControls() {
    // Refreshes the displays that show a parameter by other means than a plain control: LCD names,
    // pad points and depth meters. The base class is called last. The LCD updates return early on
    // an unchanged name, so a full refresh does not make them blink.
    for (int index : kWaveParameters)
        updateOscLCD(index);
    updateEffectLCD();
    if (filterPad_)
        updatePadControl(*filterPad_);
    if (xyPad_)
        updatePadControl(*xyPad_);
    updateABDepth();
    updateCDDepth();
    SorvikPanelEditorController::updateControls();
}

void DallowAUv3ViewController::parameterUpdated(int index) {
    // While a finger is on the pad, the finger decides where the point is: only the tooltip
    // follows the new value. Writing the position back then would work against the touch, as
    // updatePadControl rounds down to a step.
    auto padUpdate = [this](const std::shared_ptr<SVTouchPadControl>& pad) {
        if (!pad)
            return;
        if (pad->isTracking())
            showPadToolTip(*pad);
        else
            updatePadControl(*pad);
    };
    // The labels 0, 2, 5 and 8 repeat kWaveParameters by hand, so a change to that array has to be
    // made here too.
    switch (index) {
    case 0:
    case 2:
    case 5:
    case 8:
        updateOscLCD(index);
        break;
    case kXYPadX:
    case kXYPadY:
        padUpdate(xyPad_);
        break;
    case kFilterPadX:
    case kFilterPadY:
        padUpdate(filterPad_);
        break;
    case kDepthAB:
        updateABDepth();
        break;
    case kDepthCD:
        updateCDDepth();
        break;
    case kEffectType:
        updateEffectLCD();
        break;
    default:
        break;
    }
    // Runs for every index, including those handled above, so the base class sees each change.
    SorvikPanelEditorController::parameterUpdated(index);
}

void DallowAUv3ViewController::updateABDepth() {
    if (depthAB_)
        depthAB_->setValue(getMacroParameter(kDepthAB));
}

void DallowAUv3ViewController::updateCDDepth() {
    if (depthCD_)
        depthCD_->setValue(getMacroParameter(kDepthCD));
}

// ---- display timer and LEDs

void DallowAUv3ViewController::timerFired(fnd::Timer&) {
    // The same LED rows show the LFO states on page 0 and the filter pad's values on page 1, so a
    // page change takes effect in them at the next tick.
    if (currentPageNumber_ == 0)
        updateDepthLED();
    else if (currentPageNumber_ == 1)
        updateFilterLED();
}

// Sets every LED in both rows, lit or dark, so the one lit before needs no separate clearing.
// Position 10 or more matches no tag and leaves the rows dark.
void DallowAUv3ViewController::lightLeds(const LedRow& first, const LedRow& second, int position) {
    for (const LedRow* row : {&first, &second})
        for (const auto& led : *row)
            led->setHighlighted(led->tag() == position);
}

void DallowAUv3ViewController::updateDepthLED() {
    // A fast LFO (rate above half) spreads its state over 12 positions, so the row's ends stay dark longer.
    const float r1 = getMacroParameter(kRateAB), r2 = getMacroParameter(kRateCD);
    const float s1 = getStatus(0), s2 = getStatus(1);
    // At a state of 0.95 a slow LFO gives 9.5, cut to 9, and the last LED lights; a fast one gives
    // 11.4, cut to 11, and no LED does. A rate of exactly 0.5 counts as slow.
    const int p1 = int(s1 * (r1 > 0.5f ? 12.0f : 10.0f));
    const int p2 = int(s2 * (r2 > 0.5f ? 12.0f : 10.0f));
    lightLeds(upperPadABLeds_, lowerPadABLeds_, p1);
    lightLeds(upperPadCDLeds_, lowerPadCDLeds_, p2);
}

void DallowAUv3ViewController::updateFilterLED() {
    // The scale is reversed because the tags run from right to left and from top to bottom: a
    // rising value moves the light right along the A-B rows and up the C-D columns. A value of
    // 0.25 gives 7.5, cut to 7, the LED at x 306.5. A value of 0 gives 10, which the clamp brings
    // to 9; a value of 1 gives 0.
    auto position = [this](int index) {
        return std::clamp(int(10.0f - 10.0f * getMacroParameter(index)), 0, 9);
    };
    lightLeds(upperPadABLeds_, lowerPadABLeds_, position(kFilterPadX));
    lightLeds(upperPadCDLeds_, lowerPadCDLeds_, position(kFilterPadY));
}

// Fades the touch point out and back once a second without end. Both pads get it, the hidden one
// included, so a page change needs no restart.
void DallowAUv3ViewController::startAnimation() {
    ca::Animation blink;
    blink.keyPath = "opacity";
    blink.values = {1.0, 0.0, 1.0};
    blink.duration = 1.0;
    blink.repeatCount = ca::Animation::kForever;
    for (const auto& pad : {xyPad_, filterPad_})
        if (pad && pad->touchImageView())
            pad->touchImageView()->layer()->addAnimation(blink, "blink");
}

// The key has to be the one startAnimation used, or the endless blink would go on.
void DallowAUv3ViewController::stopAnimation() {
    for (const auto& pad : {xyPad_, filterPad_})
        if (pad && pad->touchImageView())
            pad->touchImageView()->layer()->removeAnimationForKey("blink");
}

// ---- pads

void DallowAUv3ViewController::tarnexXYPadStartSingleTriggerTracking(SVTouchPadControl& pad,
                                                                     cg::Point point) {
    // Start, move and end all write the value, so a tap without movement already sets both
    // parameters and the lifting point is written as the final one.
    setPadValue(point, pad);
}

void DallowAUv3ViewController::tarnexXYPadSingleTriggerMoved(SVTouchPadControl& pad, cg::Point point) {
    setPadValue(point, pad);
}

void DallowAUv3ViewController::tarnexXYPadEndSingleTriggerTracking(SVTouchPadControl& pad, cg::Point point) {
    setPadValue(point, pad);
}

// Divides by the axis maximum to get a value from 0 to 1. An axis with a resolution of 1 has a
// maximum of 0 and is skipped, which avoids a division by zero; the other axis is still sent.
void DallowAUv3ViewController::setPadValue(cg::Point point, SVTouchPadControl& pad) {
    // Positions run 0..maximum, so the maximum sends exactly 1.
    if (pad.xMaximum() > 0)
        setMacroParameter(pad.xParameterIndex(), float(point.x / double(pad.xMaximum())));
    if (pad.yMaximum() > 0)
        setMacroParameter(pad.yParameterIndex(), float(point.y / double(pad.yMaximum())));
}

void DallowAUv3ViewController::updatePadControl(SVTouchPadControl& pad) {
    // The reverse of setPadValue, cut down to a whole step: 0.5 on an axis with maximum 127 gives
    // 63.5 and lands on 63. Both positions are set before updateHilite is called.
    pad.setXPosition(int(getMacroParameter(pad.xParameterIndex()) * float(pad.xMaximum())));
    pad.setYPosition(int(getMacroParameter(pad.yParameterIndex()) * float(pad.yMaximum())));
    pad.updateHilite();
}

void DallowAUv3ViewController::showPadToolTip(SVTouchPadControl& pad) {
    if (!tooltip_)
        return;
    // One tooltip shows both axes as "(x, y)", placed from the pad's frame converted for the
    // tooltip and rounded to whole points.
    tooltip_->setFrame(tooltip_->convertFrame(pad).integral());
    tooltip_->setValueDisplay("(" + getTooltipText(pad.xParameterIndex()) + ", " +
                                  getTooltipText(pad.yParameterIndex()) + ")",
                              pad.shared_from_this());
}

// ---- LCD buttons

void DallowAUv3ViewController::updateOscLCD(int index) {
    if (!isWaveParameter(index) || size_t(index) >= layout_->uiControls.size())
        return;
    auto* button = dynamic_cast<ui::Button*>(layout_->uiControls[size_t(index)].get());
    if (!button)
        return;
    // The button's title serves as the memory of what is displayed. An equal name returns early,
    // which spares the redraw and the blink. A missing title counts as empty, so an empty name on
    // a new button draws nothing.
    const std::string name = retrieveWaveName(index);
    if (name == button->titleForState(ui::ControlState::Normal).value_or(""))
        return;
    button->setTitle(name, ui::ControlState::Normal);
    updateLCDButtonImage(*button, kLcdFontSize);
    blinkButton(*button);
}

void DallowAUv3ViewController::updateEffectLCD() {
    if (size_t(kEffectType) >= layout_->uiControls.size() || !fxLibrary_)
        return;
    auto* button = dynamic_cast<ui::Button*>(layout_->uiControls[size_t(kEffectType)].get());
    if (!button)
        return;
    const int count = fxLibrary_->numberOfSamples();
    // Two steps lead to the name: the parameter value is quantized to an entry using the library's
    // count, and the library then translates that entry into its own sample index.
    const int entry = CParameter::QuantizeToInt(getMacroParameter(kEffectType), count, 0);
    const std::string name = fxLibrary_->getSampleName(fxLibrary_->getIndexForSample(entry));
    if (name == button->titleForState(ui::ControlState::Normal).value_or(""))
        return;
    button->setTitle(name, ui::ControlState::Normal);
    updateLCDButtonImage(*button, kLcdFontSize);
    blinkButton(*button);
}

// Draws the button's title into a picture of the button's size, so the title must be set first. A
// button without area is left as it is.
void DallowAUv3ViewController::updateLCDButtonImage(ui::Button& button, double fontSize) {
    const cg::Size size = button.bounds().size;
    if (size.width <= 0 || size.height <= 0)
        return;
    const std::string title = button.titleForState(ui::ControlState::Normal).value_or("");
    cg::TextAttributes text = ui::Font::fontWithName("LCD2Bold", fontSize).textAttributes();
    text.color = {251 / 255.0, 53 / 255.0, 0, 1};
    text.alignment = cg::TextAlignment::Left;
    text.wraps = false;
    // The inset moves the text right and down within the display: a 92 by 32 button leaves an area
    // of 78 by 24 starting at (14, 8).
    const cg::Rect area{14, 8, size.width - 14, size.height - 8};
    auto image = ui::Image::imageWithSize(size, ui::Screen::mainScreen().scale(), false, [&](cg::Context& c) {
        c.clipToRect({0, 0, size.width, size.height});
        // The glow: the text repeated faintly around its place, standing in for a blurred shadow.
        cg::TextAttributes glow = text;
        // Eight copies, 45 degrees apart on a circle of radius 2, share an opacity of 0.9, which
        // is 0.1125 each. They are drawn first so that the sharp text ends up on top.
        glow.color = text.color.withAlpha(0.9 / 8);
        for (int k = 0; k < 8; ++k) {
            const double angle = k * M_PI / 4;
            c.drawText(title, area.offsetBy(2 * std::cos(angle), 2 * std::sin(angle)), glow);
        }
        c.drawText(title, area, text);
    });
    button.setImage(image, ui::ControlState::Normal);
    // The picture carries the text; the button's own label stays out of sight.
    button.titleLabel()->setHidden(true);
}

void DallowAUv3ViewController::blinkButton(ui::Button& button) {
    button.setAlpha(0.3);
    // The closures hold the button weakly, so a pending animation neither keeps it alive nor
    // touches it once it is gone. The completion ignores its flag and sets full opacity again, so
    // the button is not left dimmed if the animation is cut short.
    const std::weak_ptr<ui::View> weak = button.shared_from_this();
    ui::View::animateWithDuration(
        0.15, 0.15, ui::AnimationOptions::CurveLinear,
        [weak] {
            if (const auto view = weak.lock())
                view->setAlpha(1.0);
        },
        [weak](bool) {
            if (const auto view = weak.lock())
                view->setAlpha(1.0);
        });
}

void DallowAUv3ViewController::waveButtonPushed(ui::Button& button) {
    // An open popover is dismissed even if no new one follows. The sample library comes from the
    // running processor's generator, and without any link of that chain there is nothing to
    // browse.
    dismissPopover(true);
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    velmar::pelk::SampleLibrary* library = generator ? generator->getSampleLibrary() : nullptr;
    if (isPresenting() || !library)
        return;
    const auto found = std::find(kWaveParameters.begin(), kWaveParameters.end(), int(button.tag()));
    if (found == kWaveParameters.end())
        return;
    auto browser = std::make_shared<AUv3MixBrowserTableViewController>();
    browser->setAudioUnit(audioUnit());
    browser->setDatasource(library);
    // The column is the parameter's place in kWaveParameters: tag 5 is found at place 2, which is
    // column C. The browser also receives all four parameters and their names.
    browser->setTargetColumn(long(found - kWaveParameters.begin()));
    browser->setTargetIndexes({kWaveParameters.begin(), kWaveParameters.end()});
    browser->setTargetIndexNames(kWaveColumnNames);
    auto navigation = std::make_shared<ui::NavigationController>(browser);
    navigation->setNavigationBarHidden(true);
    // Touches on the keyboards pass through the open popover, so multisounds can be played while
    // browsing.
    auto& passthrough = navigation->popoverPresentation().passthroughViews;
    if (leadKeyboard_)
        passthrough.push_back(leadKeyboard_);
    if (chordKeyboard_)
        passthrough.push_back(chordKeyboard_);
    presentPopover(navigation, button, ui::PopoverArrowDirection::Any);
}

void DallowAUv3ViewController::effectButtonPushed(ui::Button& button) {
    dismissPopover(true);
    if (isPresenting())
        return;
    auto list = std::make_shared<AUv3ParamListViewController>(ui::TableViewStyle::Plain);
    list->setAudioUnit(audioUnit());
    // The list is handed a bare pointer, and fxLibrary_ is what keeps the library alive, so the
    // controller's share must last as long as the list uses it.
    list->setDatasource(fxLibrary_.get());
    list->setTargetParameterIndex(int(button.tag()));
    list->setTitle("Effect");
    auto navigation = std::make_shared<ui::NavigationController>(list);
    navigation->setNavigationBarHidden(true);
    navigation->setPreferredContentSize({140, 320});
    // The arrow points right, which puts the list to the left of the button; the button lies in
    // the right part of the page.
    presentPopover(navigation, button, ui::PopoverArrowDirection::Right);
}

// ---- tooltips

std::string DallowAUv3ViewController::getTooltipCaption(int index) const {
    // The two edit knobs mean something different for each effect, so their captions are looked up
    // from the current effect type: 0 asks for the first knob's name and 1 for the second's. An
    // effect without a name for that knob shows "----".
    if (index == kEffectEdit1 || index == kEffectEdit2) {
        const int effect =
            CParameter::QuantizeToInt(getMacroParameter(kEffectType), SXCadrixFxLibrary::numEffects(), 0);
        // The effect number is held at 0 or above before the cast, since a negative int would turn
        // into a huge unsigned index.
        const std::string name = SXCadrixFxLibrary::getEffectParameterName(
            static_cast<unsigned long>(std::max(effect, 0)), index == kEffectEdit1 ? 0ul : 1ul);
        return name.empty() ? "----" : name;
    }
    return SorvikPanelEditorController::getTooltipCaption(index);
}

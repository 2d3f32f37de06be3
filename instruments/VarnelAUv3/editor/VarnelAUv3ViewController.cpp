/*
 * Builds the two-page panel from record tables and shows one page at a time. Loading the view
 * creates the background, the pages, the program and keyboard sections and then the controls; each
 * layout pass adds the page slider and its LEDs if they are missing and refreshes the page. The
 * layout object is the shared state: its page number decides what is visible, and its table leads
 * from a macro parameter to its control. Moving the slider changes the page number and runs the
 * same refresh.
 */
#include "VarnelAUv3ViewController.h"

#include "VarnelTooltipProvider.h"
#include "ui/Font.h"
#include "ui/ModWheelControl.h"
#include "ui/SVSlider.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVToggleSwitchLeds.h"

namespace {

using Rec = VarnelAUv3ViewController::ParamRec;
using Kind = VarnelAUv3ViewController::Kind;
using Pictures = SVVarnelImageDistributor;

Rec fader(int parameter, int colour, const char* name, double x, double y) {
    return {parameter, Kind::kKnob, colour, name, {x, y, 120, 50}};
}
// Here field carries a count of positions instead of a colour, so addControls must look at the
// kind before it reads field as a colour.
Rec stepped(int parameter, int positions, const char* name, double x, double y) {
    return {parameter, Kind::kSteppedKnob, positions, name, {x, y, 120, 50}};
}
// The picture given is the first of a pair; addControls takes the next index for the other state,
// so kToggleOff brings kToggleOn with it.
Rec ledToggle(int parameter, int picture, const char* name, double x, double y, double w, double h) {
    return {parameter, Kind::kToggleWithLed, picture, name, {x, y, w, h}};
}

// Touch down, the touch-up phases and value changes of the faders and the wheel.
constexpr auto kTouchUps =
    ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside | ui::ControlEvents::TouchCancel;

} // namespace

// Parameters 0 to 14 are on the first page and 15 to 28 on the second, each once, since a
// parameter has a single entry in the control table. Any page number other than 0 yields the
// second table. The tables are static, so the returned reference stays valid.
const std::vector<VarnelAUv3ViewController::ParamRec>& VarnelAUv3ViewController::pageRecords(int page) {
    static const std::vector<ParamRec> page0 = {
        {0, kKnob, 0, "PORTA.", {43, 60, 120, 50}},
        {1, kWheel, 0, "BEND.", {31, 158, 100, 140}},
        fader(2, 0, "VIB.", 96, 215),
        fader(3, 1, "PITCH", 160, 215),
        stepped(4, 4, "WAVEFORM", 215, 215),
        fader(6, 1, "BALANCE", 302, 215),
        fader(7, 2, "VCO MOD", 302, 72),
        fader(5, 2, "TONE", 361, 72),
        {8, kToggle, Pictures::kToggleDown, "SWITCH", {299, 69, 26, 40}},
        fader(9, 0, "ATTACK", 436, 215),
        fader(10, 0, "DECAY", 489, 215),
        stepped(11, 5, "SHAPE", 566, 215),
        fader(12, 1, "FREQ", 634, 215),
        ledToggle(14, Pictures::kToggleDown, "TEMPO", 680, 107, 26, 40),
        ledToggle(13, Pictures::kToggleDown, "KEY", 612, 107, 26, 40),
    };
    static const std::vector<ParamRec> page1 = {
        fader(15, 2, "FREQ", 106, 72),
        fader(16, 2, "RESO", 165, 72),
        fader(17, 1, "ENV", 29, 215),
        fader(18, 1, "LFO", 106, 215),
        fader(19, 1, "KBD", 166, 215),
        fader(20, 0, "A", 229, 215),
        fader(21, 0, "D", 279, 215),
        fader(22, 0, "S", 329, 215),
        fader(23, 0, "R", 379, 215),
        ledToggle(24, Pictures::kToggleOff, "ARP ON", 488, 60, 39, 25),
        fader(25, 1, "TIME", 462, 215),
        fader(26, 1, "LEVEL", 550, 215),
        ledToggle(27, Pictures::kToggleOff, "HOLD", 488, 122, 39, 25),
        fader(28, 3, "LEVEL", 630, 215),
    };
    return page == 0 ? page0 : page1;
}

// The cases must match the ledToggle records, because a switch without a case gets a null
// rectangle for its LED. Coordinates are those of the page: the switch of parameter 14 starts at y
// 107 and its LED spans 88 to 106, just above it, while the LED of 24 sits to the right of its
// switch, which ends at x 527.
cg::Rect VarnelAUv3ViewController::ledFrame(int parameter) {
    switch (parameter) {
    case 13:
        return {615, 88, 22, 18};
    case 14:
        return {683, 88, 22, 18};
    case 24:
        return {529, 63, 22, 18};
    case 27:
        return {529, 125, 22, 18};
    default:
        return cg::Rect::null();
    }
}

VarnelAUv3ViewController::VarnelAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<VarnelTooltipProvider>(),
                                       VarnelImageLocator::bundle()),
      layout_(std::make_unique<VarnelUILayout>()) {}

// Works for an editor whose view was never loaded too: releaseLayout then finds empty lists and
// null pointers, and view() is not asked for.
VarnelAUv3ViewController::~VarnelAUv3ViewController() {
    removeObserver();
    releaseOutlets();
    releaseKeyboardSection();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// The distributor is made on first use and then kept until the controller goes, so the setup
// methods can hold the reference while they run.
SVVarnelImageDistributor& VarnelAUv3ViewController::imageManager() {
    if (!imageManager_)
        imageManager_ = std::make_unique<SVVarnelImageDistributor>(imageBundle());
    return *imageManager_;
}

// ---- lifecycle

void VarnelAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    setupOutlets();
}

// Can run many times. The background follows the view's bounds, setupTab creates only what is
// missing, and updatePage brings visibility in line with the page number.
void VarnelAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    setupTab();
    updatePage();
}

// ---- panel

void VarnelAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();

    // The background comes first because the pages, buttons, display, slider and LEDs are all
    // added to it as subviews.
    baseView_ = std::make_shared<ui::ImageView>(view()->bounds());
    baseView_->setImage(imageManager().image(Pictures::kBackground));
    baseView_->setUserInteractionEnabled(true);
    baseView_->setMultipleTouchEnabled(true);
    view()->addSubview(baseView_);

    // The table needs its full size before setupMacroControls runs, since addControls stores a
    // control only where an entry already exists.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout_->pages.clear();
    for (uint64_t i = 0; i < layout_->numberOfPages; ++i) {
        auto page = std::make_shared<ui::ImageView>(pageFrame());
        page->setBackgroundColor(ui::Color::clearColor());
        // showPageLayout compares this tag with the current page number, so it must equal the
        // page's position in the list.
        page->setTag(int64_t(i));
        page->setUserInteractionEnabled(true);
        baseView_->addSubview(page);
        layout_->pages.push_back(std::move(page));
    }
    // These follow the pages on purpose: the program buttons' frames reach down to y 52 while the
    // page area begins at y 47, so the two overlap. The macro controls need the pages to exist.
    setupProgramSection();
    setupKeyboard();
    setupMacroControls();
}

void VarnelAUv3ViewController::setupTooltipColor() {
    // The common colours are set first so that the panel's own ones below replace them.
    SorvikInstrumentEditorController::setupTooltipColor();
    tooltip_->setTextColor(ui::Color::colorWithRed(1, 1, 1, 1));
    tooltip_->setTextBackgroundColor(ui::Color::colorWithRed(40 / 255.0, 39 / 255.0, 38 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color::colorWithRed(153 / 255.0, 155 / 255.0, 162 / 255.0, 0.95));
}

void VarnelAUv3ViewController::setupProgramSection() {
    auto& images = imageManager();
    // Makes a picture button that fills its frame, adds it to the background and returns it for
    // the caller to place. The actions passed in capture this controller, so they must not be run
    // after it is gone.
    auto makeButton = [&](int picture, ui::Control::Action action) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setImage(images.image(picture), ui::ControlState::Normal);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        button->addTarget(std::move(action), ui::ControlEvents::TouchUpInside);
        baseView_->addSubview(button);
        return button;
    };
    progDecButton_ =
        makeButton(Pictures::kProgramDec, [this](ui::Control& s) { programDecControlPushed(s); });
    SetButtonFrameWithInsets(*progDecButton_, progDecFrame(), {4, 4, 4, 4});
    progIncButton_ =
        makeButton(Pictures::kProgramInc, [this](ui::Control& s) { programIncControlPushed(s); });
    SetButtonFrameWithInsets(*progIncButton_, progIncFrame(), {4, 4, 4, 4});
    progButton_ = makeButton(Pictures::kProgramButton, [this](ui::Control& s) { programControlPushed(s); });
    progButton_->setFrame(progButtonFrame());

    programDisplay_ = std::make_shared<ui::Label>(progDisplayFrame());
    programDisplay_->setTextAlignment(ui::TextAlignment::Left);
    programDisplay_->setBackgroundColor(ui::Color::clearColor());
    programDisplay_->setTextColor(ui::Color::blackColor());
    programDisplay_->setFont(ui::Font::systemFontOfSize(10));
    baseView_->addSubview(programDisplay_);
}

void VarnelAUv3ViewController::setupKeyboard() {
    auto& images = imageManager();
    // Down goes before up in both the frames and the pictures, the reverse of their order in the
    // picture name table. The key pictures go white off, white on, black off, black on.
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         images.image(Pictures::kOctaveDown), images.image(Pictures::kOctaveUp),
                         images.image(Pictures::kScaleButton),
                         {images.image(Pictures::kKeyWhite), images.image(Pictures::kKeyWhiteOn),
                          images.image(Pictures::kKeyBlack), images.image(Pictures::kKeyBlackOn)},
                         false);
}

void VarnelAUv3ViewController::setupMacroControls() {
    // pageRecords has two tables only, so a third page would receive the second page's controls
    // again unless a table is added for it.
    for (int page = 0; page < int(layout_->pages.size()); ++page)
        addControls(page, pageRecords(page));
}

// Turns each record into a control, puts its visible parts on the page, tags it with its parameter
// and enters it in the control table. The page must already exist; an index outside the list,
// negative ones included, adds nothing.
void VarnelAUv3ViewController::addControls(int pageIndex, const std::vector<ParamRec>& records) {
    if (pageIndex < 0 || size_t(pageIndex) >= layout_->pages.size())
        return;
    const auto& page = layout_->pages[size_t(pageIndex)];
    auto& images = imageManager();
    auto& table = layout_->uiControls;
    auto toggle = [&](const ParamRec& row) {
        auto button = std::make_shared<SVToggleSwitch>(row.frame);
        // Relies on the two pictures of a switch being neighbours in the enum: kToggleDown is
        // followed by kToggleUp.
        button->setToggleImages({images.image(row.field), images.image(row.field + 1)});
        return button;
    };
    for (const ParamRec& row : records) {
        std::shared_ptr<VIControl> control;
        switch (row.kind) {
        case kKnob:
        case kSteppedKnob: {
            const bool stepped = row.kind == kSteppedKnob;
            // A stepped fader is always green, as its field is a position count: taking the 5 of
            // "SHAPE" as a colour would lead past the four slider pictures. For a plain fader,
            // field 2 gives kSliderRed + 2, which is kSliderYellow.
            const int colour = stepped ? 1 : row.field;
            auto knobImage = colour <= 3 ? images.image(Pictures::kSliderRed + colour) : nullptr;
            auto slider = std::make_shared<SVSlider>(row.frame, std::move(knobImage));
            slider->setStyle(1);
            // The resolution comes from the macro parameter and not from the record, so the
            // control follows what the parameter reports.
            slider->setResolution(int64_t(getMacroParameterResolution(row.parameter)));
            slider->setGearRatio(stepped ? 0.6 : 0.8);
            addContinuousTargets(*slider);
            page->addSubview(slider);
            control = slider;
            break;
        }
        case kToggle: {
            auto button = toggle(row);
            button->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                              ui::ControlEvents::ValueChanged);
            page->addSubview(button);
            control = button;
            break;
        }
        case kWheel: {
            auto wheel = std::make_shared<ModWheelControl>(row.frame);
            wheel->setWheelImage(images.image(Pictures::kBendControl));
            wheel->setImageEdgeInsets({0, 0, 0, 0});
            // The bend wheel goes back by itself when the touch ends, unlike the faders, which are
            // given no such setting.
            wheel->setRevertValueWhenTouchEnded(true);
            wheel->setMinimum(float(kWheelMinimum));
            wheel->setMaximum(float(kWheelMaximum));
            wheel->setImageResolution(kWheelFrames);
            addContinuousTargets(*wheel);
            wheel->addTarget([this](ui::Control& s) { startTracking(s); }, ui::ControlEvents::TouchDown);
            // Tracking must end however the touch does, so lifting the finger outside the wheel
            // and a cancelled touch count as well as lifting it inside.
            wheel->addTarget([this](ui::Control& s) { endTracking(s); }, kTouchUps);
            page->addSubview(wheel);
            control = wheel;
            break;
        }
        case kToggleWithLed: {
            // The container stays outside the view tree; its switch and LED are on the page.
            auto container = std::make_shared<SVToggleSwitchLeds>(row.frame);
            auto button = toggle(row);
            // The tagging after the switch statement reaches only the container, so the visible
            // switch gets the parameter here.
            button->setTag(row.parameter);
            auto led = std::make_shared<ui::Button>(ui::ButtonType::Custom, ledFrame(row.parameter));
            // The LED only indicates; touches are left to the switch.
            led->setUserInteractionEnabled(false);
            led->setBackgroundImage(images.image(Pictures::kLedOff), ui::ControlState::Normal);
            led->setBackgroundImage(images.image(Pictures::kLedOn), ui::ControlState::Selected);
            container->setButton(button);
            container->setLeds({led});
            // Changes are taken from the container, which is also the control that the table knows
            // for this parameter.
            container->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                                 ui::ControlEvents::ValueChanged);
            page->addSubview(button);
            page->addSubview(led);
            control = container;
            break;
        }
        default:
            // A record of unknown kind leaves no control, tag or table entry behind.
            continue;
        }
        control->setTag(row.parameter);
        // The sign is tested before the cast, as a negative parameter would become a huge index.
        // For a switch with an LED this entry is the reference the editor keeps to the container,
        // which no page holds.
        if (row.parameter >= 0 && size_t(row.parameter) < table.size())
            table[size_t(row.parameter)] = control;
    }
}

void VarnelAUv3ViewController::setupTab() {
    if (!baseView_)
        return;
    auto& images = imageManager();
    // Built once; later layout passes find the slider and leave it, with its position, alone.
    if (!layout_->tabSlider) {
        auto slider = std::make_shared<VarnelTabSlider>(tabSliderFrame(), images.image(Pictures::kSliderTab));
        slider->setMinimum(0.0f);
        slider->setMaximum(1.0f);
        slider->setResolution(2);
        // With a range of 0 to 1 and two steps, the slider's positions are the page numbers
        // themselves. The value is set before the target is added, so this first setting does not
        // reach tabButtonPushed.
        slider->setValue(float(layout_->currentPageNumber));
        slider->setStyle(0);
        slider->addTarget([this](ui::Control& s) { tabButtonPushed(s); }, ui::ControlEvents::ValueChanged);
        baseView_->addSubview(slider);
        layout_->tabSlider = std::move(slider);
    }
    for (int i = 0; i < 2; ++i) {
        if (layout_->tabLeds[size_t(i)])
            continue;
        auto led = std::make_shared<ui::ImageView>(tabLedFrame(i));
        led->setImage(images.image(Pictures::kLedOff));
        led->setHighlightedImage(images.image(Pictures::kLedOn));
        // The tag is the page this LED stands for; showPageLayout lights the one that matches the
        // current page.
        led->setTag(i);
        baseView_->addSubview(led);
        layout_->tabLeds[size_t(i)] = std::move(led);
    }
}

void VarnelAUv3ViewController::tabButtonPushed(ui::Control& sender) {
    auto* slider = dynamic_cast<SVSlider*>(&sender);
    if (!slider)
        return;
    // The value is read as a fraction of the range: with 0 to 1, a value of 1 gives 0 + 1 * 1,
    // page 1.
    const float position = slider->minimum() + slider->value() * (slider->maximum() - slider->minimum());
    // Negative positions are raised to 0 first, since converting a negative float to an unsigned
    // integer is undefined. The fraction is cut off, so 0.9 still means page 0.
    const uint64_t page = uint64_t(std::max(position, 0.0f));
    // Staying on the same page needs no refresh, and a number past the last page must not become
    // current, as no page would then be visible.
    if (page == layout_->currentPageNumber || page >= layout_->numberOfPages)
        return;
    layout_->currentPageNumber = page;
    updatePage();
}

// Visibility follows from hidden and the page number alone, so it can be called at any time and
// repeatedly. With page 1 current, page 0 is hidden and only the second LED is lit; with hidden
// set, nothing shows. Parts not yet created are skipped.
void VarnelAUv3ViewController::showPageLayout(VarnelUILayout& layout) {
    const bool hidden = layout.hidden;
    if (layout.tabSlider)
        layout.tabSlider->setHidden(hidden);
    for (const auto& led : layout.tabLeds) {
        if (!led)
            continue;
        led->setHidden(hidden);
        led->setHighlighted(!hidden && uint64_t(led->tag()) == layout.currentPageNumber);
    }
    for (const auto& page : layout.pages)
        page->setHidden(hidden || uint64_t(page->tag()) != layout.currentPageNumber);
}

void VarnelAUv3ViewController::updatePage() {
    showPageLayout(*layout_);
    const uint64_t current = layout_->currentPageNumber;
    // Nothing is loaded while the panel is hidden, and after releaseLayout the page list is empty,
    // so the index has to be checked.
    if (layout_->hidden || current >= layout_->pages.size())
        return;
    const auto& page = layout_->pages[size_t(current)];
    // A page's picture is loaded when the page is first shown: "Varnel_Layer_1" waits until the
    // slider is moved there. Later flips find the image in place.
    if (!page->image())
        page->setImage(loadImage("Varnel_Layer_" + std::to_string(current)));
}

void VarnelAUv3ViewController::releaseOutlets() {
    releaseLayout(*layout_);
    layout_->hidden = true;
}

// Takes the views out of their parents before dropping the references, since a parent may still
// hold them. Running it on an empty or already released layout does nothing.
void VarnelAUv3ViewController::releaseLayout(VarnelUILayout& layout) {
    for (const auto& control : layout.uiControls) {
        if (!control)
            continue;
        control->removeFromSuperview();
        // The container was never in the view tree, so removing it does not remove its switch and
        // LEDs; they have to be taken off the page one by one.
        if (auto* leds = dynamic_cast<SVToggleSwitchLeds*>(control.get())) {
            if (leds->button())
                leds->button()->removeFromSuperview();
            for (const auto& led : leds->leds())
                led->removeFromSuperview();
        }
    }
    layout.uiControls.clear();
    for (const auto& page : layout.pages)
        page->removeFromSuperview();
    layout.pages.clear();
    if (layout.tabSlider)
        layout.tabSlider->removeFromSuperview();
    layout.tabSlider.reset();
    for (auto& led : layout.tabLeds) {
        if (led)
            led->removeFromSuperview();
        // The array keeps its two entries; null marks an LED as absent, which is what setupTab
        // tests for.
        led.reset();
    }
}

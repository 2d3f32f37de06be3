/*
 * Builds the Soltra panel from tables of positions and switches between its two pages. On loading,
 * the base view and empty pages come first, then the controls are made from the records, tagged
 * with their parameter number and entered under it in the layout's control table. Program buttons,
 * keyboard and tab lie outside the pages. The tab changes the current page number, and updatePage
 * shows the matching page, also on each layout pass. The destructor takes the views apart again
 * through releaseOutlets.
 */
#include "SoltraAUv3ViewController.h"

#include <cmath>

#include "SoltraTooltipProvider.h"
#include "ui/Font.h"
#include "ui/ModWheelControl.h"
#include "ui/SVOptSliderButton.h"
#include "ui/ToggleButton.h"
#include "ui/VISegmentedControl.h"

namespace {

using Rec = SoltraAUv3ViewController::ParamRec;
using Editor = SoltraAUv3ViewController;
using Pictures = SVSoltraImageDistributor;

// The position is the top left corner and the style sets the side of the square: 40 for small, 44
// for medium and 55 for anything else.
Rec knob(int parameter, int page, double x, double y, int style) {
    const double side = style == Editor::kSmallKnob ? 40 : style == Editor::kMediumKnob ? 44 : 55;
    return {parameter, page, {x, y, side, side}, Editor::kKnob, style};
}
// A wheel is of kind kKnob and differs only by style, so addControls gives it the value and touch
// handlers of the knobs as well as its own.
Rec wheel(int parameter, double x, double y) {
    return {parameter, 1, {x, y, 38, 150}, Editor::kKnob, Editor::kWheel};
}
// The style is 0 because addControls does not read it for toggles.
Rec toggle(int parameter, double x, double y) {
    return {parameter, 1, {x, y, 35, 32}, Editor::kToggle, 0};
}

// Indexed by the knob style, so the order must follow kSmallKnob to kLargeKnob. addControls checks
// the style against that range before it reads a name.
const char* const kKnobImageNames[] = {"Soltra_Knob_Small", "Soltra_Knob_Medium", "Soltra_Knob_Large"};

// A touch can end on the control, outside it or by being cancelled. Leaving one out would let a
// wheel see a touch begin and never end.
constexpr auto kTouchUps =
    ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside | ui::ControlEvents::TouchCancel;

} // namespace

// Together with buttonGroups, which has parameters 0, 4 and 24, these records give each parameter
// from 0 to 36 one control. The lists are static, so the returned references stay valid.
const std::vector<SoltraAUv3ViewController::ParamRec>& SoltraAUv3ViewController::pageRecords(int page) {
    static const std::vector<ParamRec> page0 = {
        knob(1, 0, 67, 70, kMediumKnob),   knob(2, 0, 144, 70, kMediumKnob),
        knob(6, 0, 223, 248, kSmallKnob),  knob(3, 0, 146, 216, kSmallKnob),
        knob(5, 0, 221, 70, kMediumKnob),  knob(7, 0, 69, 248, kSmallKnob),
        knob(8, 0, 326, 66, kLargeKnob),   knob(9, 0, 406, 66, kLargeKnob),
        knob(10, 0, 334, 176, kSmallKnob), knob(11, 0, 414, 176, kSmallKnob),
        knob(12, 0, 507, 72, kSmallKnob),  knob(13, 0, 568, 72, kSmallKnob),
        knob(14, 0, 627, 72, kSmallKnob),  knob(15, 0, 688, 72, kSmallKnob),
        knob(16, 0, 507, 175, kSmallKnob), knob(17, 0, 568, 175, kSmallKnob),
        knob(18, 0, 627, 175, kSmallKnob), knob(19, 0, 688, 175, kSmallKnob),
    };
    static const std::vector<ParamRec> page1 = {
        wheel(22, 64, 137),
        wheel(21, 159, 137),
        knob(23, 1, 65, 72, kSmallKnob),
        knob(20, 1, 160, 72, kSmallKnob),
        knob(25, 1, 351, 75, kSmallKnob),
        knob(28, 1, 451, 75, kSmallKnob),
        knob(29, 1, 451, 156, kSmallKnob),
        knob(30, 1, 451, 236, kSmallKnob),
        knob(34, 1, 541, 75, kSmallKnob),
        knob(36, 1, 541, 156, kSmallKnob),
        knob(31, 1, 613, 75, kSmallKnob),
        knob(33, 1, 613, 156, kSmallKnob),
        knob(35, 1, 687, 156, kSmallKnob),
        toggle(26, 353, 208),
        toggle(27, 353, 152),
        toggle(32, 689, 72),
    };
    // Any page but 0 gets the records of page 1. A third page needs a branch of its own, or it
    // would repeat those controls and take over their table entries.
    return page == 0 ? page0 : page1;
}

// Each entry holds a parameter, a page and the top left corners of its buttons. The order of the
// corners is the order of the values, while the button size comes from the picture in
// setupButtonGroups.
const std::vector<SoltraAUv3ViewController::ButtonGroup>& SoltraAUv3ViewController::buttonGroups() {
    // The second group runs from right to left: its first value is the rightmost button.
    static const std::vector<ButtonGroup> groups = {
        {0, 0, {{34, 183}, {71, 183}, {107, 183}}},
        {4, 0, {{263, 183}, {226, 183}, {190, 183}}},
        {24, 1, {{275, 97}, {275, 146}, {275, 201}, {275, 257}}},
    };
    return groups;
}

// The layout exists from here on, so releaseOutlets can use it even if the view was never loaded.
SoltraAUv3ViewController::SoltraAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<SoltraTooltipProvider>(),
                                       SoltraImageLocator::bundle()),
      layout_(std::make_unique<SoltraUILayout>()) {}

// The handlers attached to the controls hold a plain pointer to this controller, so the controls
// are taken down here while it still exists.
SoltraAUv3ViewController::~SoltraAUv3ViewController() {
    removeObserver();
    releaseOutlets();
    releaseKeyboardSection();
    // As in UIKit, asking for the view may load it, which must not happen just to remove it.
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// Made on first use, so no setup step has to create it, and kept for the life of the controller.
SVSoltraImageDistributor& SoltraAUv3ViewController::imageManager() {
    if (!imageManager_)
        imageManager_ = std::make_unique<SVSoltraImageDistributor>(imageBundle());
    return *imageManager_;
}

// ---- lifecycle

void SoltraAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    // This has to run first: the later steps add to the base view, the pages and the control
    // table. Without pages, addControls would return without making a control.
    setupOutlets();
    setupMacroControls();
    setupButtonGroups();
    setupProgramSection();
    setupKeyboard();
    setupTab();
}

// The setup steps in viewDidLoad do not choose a visible page. The layout pass does so, and it
// also fits the base view to the current bounds.
void SoltraAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    updatePage();
}

void SoltraAUv3ViewController::updateControls() {
    // The rate's text depends on the tempo switch: the provider keeps every value current.
    if (tooltipViewModel_)
        for (int i = 0; i < int(getNumberOfMacroParameters()); ++i)
            tooltipViewModel_->setParameter(static_cast<unsigned long>(i), getMacroParameter(i));
    SorvikInstrumentEditorController::updateControls();
}

// ---- panel

void SoltraAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();

    // The name is kept so that updateBackgroundImages can tell that this picture is already in
    // place.
    backgroundImageName_ = "Soltra_background";
    setupBaseView(loadImage(backgroundImageName_));

    // One empty entry for each macro parameter. An entry stays null if no record names its
    // parameter, so code that walks the table must check for null.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout_->pages.clear();
    for (uint64_t i = 0; i < layout_->numberOfPages; ++i) {
        // The page starts without a picture; showPageLayout loads it when the page is first shown.
        // addControls finds a page by its index and showPageLayout by its tag, so the two numbers
        // must agree.
        auto page = std::make_shared<ui::ImageView>(pageFrame());
        addPage(page, i);
        layout_->pages.push_back(std::move(page));
    }
}

void SoltraAUv3ViewController::setupTooltipColor() {
    // The base class goes first so that the colours set below replace its own.
    SorvikInstrumentEditorController::setupTooltipColor();
    tooltip_->setTextColor(ui::Color::colorWithRed(1, 1, 1, 1));
    // Channels are given as 0 to 1, so 30 becomes about 0.118. The decimal point in 255.0 matters:
    // in whole numbers 30 / 255 would be 0.
    tooltip_->setTextBackgroundColor(ui::Color::colorWithRed(30 / 255.0, 32 / 255.0, 40 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color::colorWithRed(135 / 255.0, 69 / 255.0, 34 / 255.0, 0.95));
}

void SoltraAUv3ViewController::setupMacroControls() {
    for (int page = 0; page < int(layout_->pages.size()); ++page)
        addControls(page, pageRecords(page));
}

// Makes one control for each record, places it on the page and enters it in the table. An index
// without a page does nothing.
void SoltraAUv3ViewController::addControls(int pageIndex, const std::vector<ParamRec>& records) {
    if (pageIndex < 0 || size_t(pageIndex) >= layout_->pages.size())
        return;
    const auto& page = layout_->pages[size_t(pageIndex)];
    auto& images = imageManager();
    auto& table = layout_->uiControls;
    for (const ParamRec& row : records) {
        std::shared_ptr<VIControl> control;
        // A toggle reports only its value changes; the touch handlers below are for knobs and
        // wheels.
        if (row.kind == kToggle) {
            auto button = std::make_shared<ToggleButton>(row.frame);
            button->setMinimum(0.0f);
            button->setMaximum(1.0f);
            button->setValue(0.0f);
            button->setOffImage(images.image(Pictures::kButtonOff));
            button->setOnImage(images.image(Pictures::kButtonOn));
            button->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                              ui::ControlEvents::ValueChanged);
            control = button;
        } else if (row.kind == kKnob && row.style == kWheel) {
            auto wheel = std::make_shared<ModWheelControl>(row.frame);
            wheel->setWheelImage(loadImage("Soltra_Wheel"));
            wheel->setImageEdgeInsets({0, 0, 0, 0});
            wheel->setImageResolution(kWheelFrames);
            // The pitch wheel springs back to its centre; the modulation wheel stays.
            const bool pitch = row.parameter == kPitchWheel;
            wheel->setRevertValueWhenTouchEnded(pitch);
            // The pitch wheel's range is even about 0, so its centre, where it returns to, is 0.
            // The modulation wheel runs from 0 to 127.
            wheel->setMinimum(pitch ? -63.0f : 0.0f);
            wheel->setMaximum(pitch ? 63.0f : 127.0f);
            // A wheel gets two handlers for TouchDown, this one and controlTouched below, which it
            // shares with the knobs.
            wheel->addTarget([this](ui::Control& s) { continuousControlTouchDown(s); },
                             ui::ControlEvents::TouchDown);
            wheel->addTarget([this](ui::Control& s) { continuousControlTouchUp(s); }, kTouchUps);
            control = wheel;
        } else if (row.kind == kKnob && row.style >= kSmallKnob && row.style <= kLargeKnob) {
            auto knob = std::make_shared<SVOptSliderButton>(row.frame);
            knob->setKnobResolution(int64_t(getMacroParameterResolution(row.parameter)));
            knob->setAnimatingImagesName(kKnobImageNames[row.style], kKnobFrames, imageBundle());
            control = knob;
        } else {
            // A record of unknown kind or style is skipped here, so the control is never null in
            // the steps below.
            continue;
        }
        if (row.kind == kKnob) {
            control->addTarget([this](ui::Control& s) { controlValueChanged(s); },
                               ui::ControlEvents::ValueChanged);
            control->addTarget([this](ui::Control& s) { controlTouched(s); }, ui::ControlEvents::TouchDown);
        }
        page->addSubview(control);
        // The handlers are shared by many controls, and the tag carries the parameter number along
        // with the sender.
        control->setTag(row.parameter);
        // A number outside the table still gives a visible control, but one that cannot be found
        // by its parameter. A second record for the same parameter would replace the first in the
        // table.
        if (row.parameter >= 0 && size_t(row.parameter) < table.size())
            table[size_t(row.parameter)] = control;
    }
}

// Each group becomes a row or column of plain buttons on the page, joined by one segmented control
// that stands for the parameter.
void SoltraAUv3ViewController::setupButtonGroups() {
    auto& images = imageManager();
    const auto off = images.image(Pictures::kButtonOff);
    const auto on = images.image(Pictures::kButtonOn);
    // Without the picture the buttons still get a usable size, the same 35 by 32 as the toggles.
    const cg::Size size = off ? off->size() : cg::Size{35, 32};
    auto& table = layout_->uiControls;
    for (const ButtonGroup& group : buttonGroups()) {
        // The check for an empty group also protects front() and back() below, which need at least
        // one button.
        if (group.page < 0 || size_t(group.page) >= layout_->pages.size() || group.buttons.empty())
            continue;
        const auto& page = layout_->pages[size_t(group.page)];
        std::vector<std::shared_ptr<ui::Control>> buttons;
        for (const cg::Point& at : group.buttons) {
            auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{at, size});
            setupButtonImage(*button, on, off);
            page->addSubview(button);
            // The buttons are not in the control table, so this list is what lets releaseOutlets
            // remove them from the page.
            groupButtons_.push_back(button);
            buttons.push_back(std::move(button));
        }
        // The group takes the frame of the button made first: the leftmost one.
        const bool rightToLeft = group.buttons.front().x > group.buttons.back().x;
        // For parameter 4 the first x, 263, is greater than the last, 190, so the origin is (263,
        // 183)'s opposite end, (190, 183). The column of parameter 24 has equal x values and takes
        // its first button, at (275, 97).
        const cg::Point origin = rightToLeft ? group.buttons.back() : group.buttons.front();
        auto segmented = std::make_shared<VISegmentedControl>(cg::Rect{origin, size});
        segmented->setTag(group.parameter);
        segmented->setMinimum(0.0f);
        segmented->setMaximum(1.0f);
        segmented->setButtons(std::move(buttons));
        segmented->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                             ui::ControlEvents::ValueChanged);
        // The segmented control itself is not added to a page; only its buttons are. The table
        // entry is the reference kept here.
        if (group.parameter >= 0 && size_t(group.parameter) < table.size())
            table[size_t(group.parameter)] = segmented;
    }
}

// States combine as flags, and selected with highlighted counts as a state of its own. As in
// UIKit, without the last line a lit button would show the off picture while pressed.
void SoltraAUv3ViewController::setupButtonImage(ui::Button& button, const std::shared_ptr<ui::Image>& onImage,
                                                const std::shared_ptr<ui::Image>& offImage) {
    button.setBackgroundImage(offImage, ui::ControlState::Normal);
    button.setBackgroundImage(onImage, ui::ControlState::Selected);
    button.setBackgroundImage(onImage, ui::ControlState::Highlighted);
    button.setBackgroundImage(onImage, ui::ControlState::Selected | ui::ControlState::Highlighted);
}

void SoltraAUv3ViewController::setupProgramSection() {
    // The buttons go on the base view and not on a page, so they stay visible when the page
    // changes. Fill alignment lets the picture take up the button's whole content area.
    auto makeButton = [&](const char* image, ui::Control::Action action) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setImage(loadImage(image), ui::ControlState::Normal);
        button->addTarget(std::move(action), ui::ControlEvents::TouchUpInside);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        baseView_->addSubview(button);
        return button;
    };
    progDecButton_ =
        makeButton("Soltra_Program_Dec_Button", [this](ui::Control& s) { programDecControlPushed(s); });
    SetButtonFrameWithInsets(*progDecButton_, progDecFrame(), progButtonInsets());
    progIncButton_ =
        makeButton("Soltra_Program_Inc_Button", [this](ui::Control& s) { programIncControlPushed(s); });
    SetButtonFrameWithInsets(*progIncButton_, progIncFrame(), progButtonInsets());
    progButton_ = makeButton("Soltra_Program_Display", [this](ui::Control& s) { programControlPushed(s); });
    progButton_->setFrame(progButtonFrame());

    // Added after the program button, so the text is drawn above the button's picture where the
    // two overlap.
    programDisplay_ = std::make_shared<ui::Label>(progDisplayFrame());
    programDisplay_->setTextAlignment(ui::TextAlignment::Left);
    programDisplay_->setBackgroundColor(ui::Color::clearColor());
    programDisplay_->setTextColor(ui::Color::blackColor());
    programDisplay_->setFont(ui::Font::fontWithName("HelveticaNeue", 10));
    baseView_->addSubview(programDisplay_);
}

void SoltraAUv3ViewController::setupKeyboard() {
    // Frames and pictures both pass octave down before octave up. The key pictures go white off,
    // white on, black off, black on, and a swap would compile without complaint.
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         loadImage("Soltra_OctDown_Off"), loadImage("Soltra_OctUp_Off"),
                         loadImage("Soltra_ScaleButton"),
                         {loadImage("Soltra_Key_White_Off"), loadImage("Soltra_Key_White_On"),
                          loadImage("Soltra_Key_Black_Off"), loadImage("Soltra_Key_Black_On")});
}

void SoltraAUv3ViewController::setupTab() {
    // A second call leaves the existing tab alone, and without a base view there is nowhere to put
    // one.
    if (layout_->tabControl || !baseView_)
        return;
    auto tab = std::make_shared<ToggleButton>(tabFrame());
    tab->setMinimum(0.0f);
    tab->setMaximum(1.0f);
    tab->setOffImage(loadImage("Soltra_Tab_0"));
    tab->setOnImage(loadImage("Soltra_Tab_1"));
    // Set before the handler is attached, so that showing the starting page does not count as a
    // push. With two pages, the toggle's 0 or 1 is the page number itself.
    tab->setValue(float(layout_->currentPageNumber));
    tab->addTarget([this](ui::Control& s) { tabButtonPushed(s); }, ui::ControlEvents::ValueChanged);
    baseView_->addSubview(tab);
    layout_->tabControl = std::move(tab);
}

// Reads the page number from the sender's value, which only a VIControl has, and ignores a number
// without a page.
void SoltraAUv3ViewController::tabButtonPushed(ui::Control& sender) {
    auto* tab = dynamic_cast<VIControl*>(&sender);
    if (!tab)
        return;
    const float value = std::trunc(tab->value());
    // The sign is checked before the conversion, because turning a negative float into an unsigned
    // integer is undefined. Truncation makes 0.7 page 0, and 1.0 stays page 1.
    if (value < 0.0f || uint64_t(value) >= layout_->numberOfPages)
        return;
    const uint64_t page = uint64_t(value);
    // Choosing the page already shown ends here, without another update.
    if (page == layout_->currentPageNumber)
        return;
    layout_->currentPageNumber = page;
    updatePage();
}

void SoltraAUv3ViewController::showPageLayout(SoltraUILayout& layout) {
    for (const auto& page : layout.pages) {
        const bool shown = uint64_t(page->tag()) == layout.currentPageNumber;
        page->setHidden(!shown);
        // The picture is loaded only the first time a page is shown and then stays with it. Page 1
        // takes "Soltra_Layer_1".
        if (shown && !page->image())
            page->setImage(loadImage("Soltra_Layer_" + std::to_string(page->tag())));
    }
}

void SoltraAUv3ViewController::updatePage() {
    updateBackgroundImages();
    // A hidden layout only has its pages switched by the loop below, without loading pictures.
    // showPageLayout does both.
    if (!layout_->hidden) {
        showPageLayout(*layout_);
        return;
    }
    for (const auto& page : layout_->pages)
        page->setHidden(uint64_t(page->tag()) != layout_->currentPageNumber);
}

// Runs on every layout pass, so it returns early while the right picture is in place and avoids
// loading it again.
void SoltraAUv3ViewController::updateBackgroundImages() {
    if (!baseView_ || backgroundImageName_ == "Soltra_background")
        return;
    backgroundImageName_ = "Soltra_background";
    baseView_->setImage(loadImage(backgroundImageName_));
}

// Takes each view from its parent and then drops the reference held here, since either one would
// keep it alive. The lists end up empty, so a repeated call finds nothing more to remove.
void SoltraAUv3ViewController::releaseOutlets() {
    for (const auto& control : layout_->uiControls)
        if (control)
            control->removeFromSuperview();
    layout_->uiControls.clear();
    for (const auto& button : groupButtons_)
        button->removeFromSuperview();
    groupButtons_.clear();
    for (const auto& page : layout_->pages)
        page->removeFromSuperview();
    layout_->pages.clear();
    if (layout_->tabControl)
        layout_->tabControl->removeFromSuperview();
    // With the pointer cleared, setupTab would build a new tab if it were called again.
    layout_->tabControl.reset();
    layout_->hidden = true;
}

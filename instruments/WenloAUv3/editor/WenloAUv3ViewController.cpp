/*
 * Builds and runs the panel in code: background, two knob pages, keyboard, program buttons and
 * page buttons. viewDidLoad sets everything up once, driven by the record tables below; each row
 * whose parameter exists becomes a knob, stored in layout_->uiControls under its parameter number.
 * The page shown is held in layout_->currentPageNumber, and updatePage derives page visibility,
 * LEDs and page pictures from it, both after a page button press and on layout passes. Knob turns
 * go through controlValueChanged, which hands them to the base class and then adjusts the MG 1
 * tempo switch.
 */
#include "WenloAUv3ViewController.h"

#include "WenloTooltipProvider.h"
#include "ui/Font.h"
#include "ui/SVOptSliderButton.h"

namespace {

using Rec = WenloAUv3ViewController::KnobRec;
using Pictures = SVWenloImageDistributor;
using Editor = WenloAUv3ViewController;

// The -1 bounds tell addKnobs to set no frame limits, so the knob turns over its whole filmstrip.
Rec knob(int parameter, double x, double y, double side, int style) {
    return {parameter, {x, y, side, side}, style, -1, -1};
}
// A stepped selector that turns over frames lowest..highest of its filmstrip.
Rec limited(int parameter, double x, double y, double side, int style, int lowest, int highest) {
    return {parameter, {x, y, side, side}, style, lowest, highest};
}

// Indexed by KnobStyle, so the order must match that enum.
const char* const kKnobImageNames[] = {"Wenlo_Cut_Knob_Large", "Wenlo_Round_Knob_Large",
                                       "Wenlo_Cut_Knob_Medium", "Wenlo_Round_Knob_Medium",
                                       "Wenlo_Cut_Knob_Small"};

} // namespace

// Any page other than 0 gets the table of page 1. The tables are function statics, so the returned
// reference stays valid. Frames are in panel coordinates, not relative to the page.
const std::vector<WenloAUv3ViewController::KnobRec>& WenloAUv3ViewController::pageRecords(int page) {
    // Waveform knobs turn over frames 25..102 (five waves), harmonic knobs over 12..115.
    static const std::vector<KnobRec> page0 = {
        knob(0, 19, 122, 112, kCutLarge),     limited(1, 144, 148, 80, kCutMedium, 25, 102),
        knob(2, 228, 148, 80, kCutMedium),    limited(3, 319, 148, 80, kCutMedium, 12, 115),
        knob(4, 408, 147, 70, kRoundMedium),  knob(5, 492, 154, 69, kCutSmall),
        knob(6, 40, 270, 80, kCutMedium),     limited(7, 144, 277, 80, kCutMedium, 25, 102),
        knob(8, 228, 277, 80, kCutMedium),    limited(9, 319, 277, 80, kCutMedium, 12, 115),
        knob(10, 408, 277, 70, kRoundMedium), knob(11, 492, 280, 69, kCutSmall),
        knob(12, 579, 142, 85, kRoundLarge),  knob(13, 672, 142, 85, kRoundLarge),
        knob(14, 591, 280, 69, kCutSmall),    knob(15, 676, 280, 69, kCutSmall),
    };
    // Rows need not follow parameter order, as with 26 and 27 before 24 and 25: addKnobs files
    // each knob by its parameter number, not by its row.
    static const std::vector<KnobRec> page1 = {
        knob(16, 92, 148, 70, kRoundMedium),  knob(17, 175, 148, 70, kRoundMedium),
        knob(18, 265, 148, 70, kRoundMedium), knob(19, 350, 148, 70, kRoundMedium),
        knob(20, 92, 272, 70, kRoundMedium),  knob(21, 175, 272, 70, kRoundMedium),
        knob(22, 265, 272, 70, kRoundMedium), knob(23, 350, 272, 70, kRoundMedium),
        knob(26, 461, 148, 70, kRoundMedium), knob(27, 544, 148, 70, kRoundMedium),
        knob(24, 544, 272, 70, kRoundMedium), knob(25, 461, 272, 70, kRoundMedium),
        knob(28, 633, 139, 115, kCutLarge),
    };
    return page == 0 ? page0 : page1;
}

// A style outside 0..4 gives an empty name instead of reading past the array.
const char* WenloAUv3ViewController::knobImageName(int style) {
    return style >= 0 && style < int(std::size(kKnobImageNames)) ? kKnobImageNames[style] : "";
}

WenloAUv3ViewController::WenloAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<WenloTooltipProvider>(),
                                       WenloImageLocator::bundle()),
      layout_(std::make_unique<WenloUILayout>()) {}

WenloAUv3ViewController::~WenloAUv3ViewController() {
    removeObserver();
    releaseKeyboardSection();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// Built on first use and then kept, so setupOutlets, the keyboard, the program section and the
// tabs draw on one set of pictures.
SVWenloImageDistributor& WenloAUv3ViewController::imageManager() {
    if (!imageManager_)
        imageManager_ = std::make_unique<SVWenloImageDistributor>(imageBundle());
    return *imageManager_;
}

// ---- lifecycle

void WenloAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    // setupOutlets must come before setupTab, which adds its buttons to baseView_ and does nothing
    // without it.
    setupOutlets();
    setupTab();
}

void WenloAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    // The first layout pass gives page 0 its picture and lit LED without a button press. Repeated
    // passes do not reload a picture that is already set.
    updatePage();
}

// ---- panel

void WenloAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();

    setupBaseView(imageManager().image(Pictures::kBackground));

    // Sized before any knob is made, because addKnobs skips parameters beyond the table's end.
    // With no audio unit the count is 0, so the pages are still built but stay without knobs.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout_->pages.clear();
    for (uint64_t i = 0; i < layout_->numberOfPages; ++i) {
        auto page = std::make_shared<ui::ImageView>(pageFrame());
        // The page gets its number here; showPageLayout later compares the view's tag with it.
        addPage(page, i);
        layout_->pages.push_back(std::move(page));
    }
    setupMacroControls();
    setupKeyboard();
    setupProgramSection();
}

void WenloAUv3ViewController::setupTooltipColor() {
    SorvikInstrumentEditorController::setupTooltipColor();
    // Replaces the base class's colours, so it has to follow the base call. Components run from 0
    // to 1, hence the division of 0..255 values.
    tooltip_->setTextColor(ui::Color::colorWithRed(1, 1, 1, 1));
    tooltip_->setTextBackgroundColor(ui::Color::colorWithRed(40 / 255.0, 39 / 255.0, 38 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color::colorWithRed(0.6, 155 / 255.0, 162 / 255.0, 0.95));
}

void WenloAUv3ViewController::setupMacroControls() {
    for (int page = 0; page < int(layout_->pages.size()); ++page)
        addKnobs(page);
    // Called once both pages are filled, so that it finds the complete knob table.
    updateControls();
}

void WenloAUv3ViewController::addKnobs(int pageIndex) {
    const auto& page = layout_->pages[size_t(pageIndex)];
    // Records use panel coordinates but knobs are children of the page, so the page's origin is
    // subtracted: knob 0 at (19, 122) on a page at (0, 78) lands at (19, 44).
    const cg::Point origin = page->frame().origin;
    auto& table = layout_->uiControls;
    for (const KnobRec& row : pageRecords(pageIndex)) {
        // Only parameters the manifest has get a knob.
        if (row.parameter < 0 || size_t(row.parameter) >= table.size())
            continue;
        auto knob = std::make_shared<SVOptSliderButton>(row.frame.offsetBy(-origin.x, -origin.y));
        // The resolution is the parameter's number of steps; five waves, for example, put the
        // knob's stops 0.25 apart.
        knob->setKnobResolution(int64_t(getMacroParameterResolution(row.parameter)));
        knob->setAnimatingImagesName(knobImageName(row.style), kKnobFrames, imageBundle());
        // Limits the picture, not the value: over frames 25..102 a value of 0.5 falls at 25 + 0.5
        // * 77 = 63.5 and shows frame 63.
        if (row.lowestFrame >= 0) {
            knob->setImageBoundMin(row.lowestFrame);
            knob->setImageBoundMax(row.highestFrame);
        }
        addContinuousTargets(*knob);
        // The tag is how a change finds its parameter again, so it must equal the index used in
        // the table below.
        knob->setTag(row.parameter);
        page->addSubview(knob);
        table[size_t(row.parameter)] = knob;
    }
}

// Without an audio unit the keyboard and chord pad are not created, while the octave and scale
// buttons exist but are disabled.
void WenloAUv3ViewController::setupKeyboard() {
    auto& images = imageManager();
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         images.image(Pictures::kOctaveDown), images.image(Pictures::kOctaveUp),
                         images.image(Pictures::kScaleButton),
                         {images.image(Pictures::kKeyWhite), images.image(Pictures::kKeyWhiteOn),
                          images.image(Pictures::kKeyBlack), images.image(Pictures::kKeyBlackOn)});
    // The chord mode decides which of the keyboard and the chord pad is shown.
    scaleChordModeChanged();
}

void WenloAUv3ViewController::setupProgramSection() {
    auto& images = imageManager();
    // The Fill alignments stretch the picture over the button's content area, whatever the
    // picture's own size.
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
    // The insets widen the touch area on three sides and leave the side facing the other step
    // button alone: {323, 26, 29, 29} becomes {319, 22, 33, 37}. The increment button mirrors
    // this, so the two areas do not meet.
    SetButtonFrameWithInsets(*progDecButton_, progDecFrame(), {4, 4, 4, 0});
    progIncButton_ =
        makeButton(Pictures::kProgramInc, [this](ui::Control& s) { programIncControlPushed(s); });
    SetButtonFrameWithInsets(*progIncButton_, progIncFrame(), {4, 0, 4, 4});
    progButton_ = makeButton(Pictures::kProgramButton, [this](ui::Control& s) { programControlPushed(s); });
    progButton_->setFrame(progButtonFrame());

    // Overlaps progButton_ and is added after it, so the program text lies above the button's
    // picture.
    programDisplay_ = std::make_shared<ui::Label>(progDisplayFrame());
    programDisplay_->setTextAlignment(ui::TextAlignment::Left);
    programDisplay_->setBackgroundColor(ui::Color::clearColor());
    programDisplay_->setTextColor(ui::Color::blackColor());
    programDisplay_->setFont(ui::Font::fontWithName("HelveticaNeue", 10));
    baseView_->addSubview(programDisplay_);
}

void WenloAUv3ViewController::setupTab() {
    if (!baseView_)
        return;
    auto& images = imageManager();
    auto makeButton = [&](int page) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, pageButtonFrame(page));
        button->setImage(images.image(Pictures::kPageButton), ui::ControlState::Normal);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        // Pages switch as soon as the finger lands, unlike the program buttons, which act on
        // release.
        button->addTarget([this](ui::Control& s) { pageButtonPushed(s); }, ui::ControlEvents::TouchDown);
        baseView_->addSubview(button);
        return button;
    };
    auto makeLed = [&](int page) {
        auto led = std::make_shared<SVToggleButton>(pageLedFrame(page));
        led->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        led->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        led->setOffImage(images.image(Pictures::kLedOff));
        led->setOnImage(images.image(Pictures::kLedOn));
        // The LED only displays state. If it took touches, it could toggle itself and disagree
        // with currentPageNumber.
        led->setUserInteractionEnabled(false);
        baseView_->addSubview(led);
        return led;
    };
    page0Button_ = makeButton(0);
    page1Button_ = makeButton(1);
    page0Led_ = makeLed(0);
    page1Led_ = makeLed(1);
}

void WenloAUv3ViewController::pageButtonPushed(ui::Control& sender) {
    // Every sender other than page1Button_ counts as page 0.
    const uint64_t page = &sender == page1Button_.get() ? 1 : 0;
    if (page == layout_->currentPageNumber)
        return;
    layout_->currentPageNumber = page;
    updatePage();
}

void WenloAUv3ViewController::showPageLayout(WenloUILayout& layout) {
    // Matching is by tag, not by position in the vector. A current number that no page carries
    // hides them all.
    for (const auto& page : layout.pages)
        page->setHidden(uint64_t(page->tag()) != layout.currentPageNumber);
}

void WenloAUv3ViewController::updatePage() {
    showPageLayout(*layout_);
    const uint64_t current = layout_->currentPageNumber;
    // The LEDs are made last, in setupTab, so this method tolerates being called before they
    // exist.
    if (page0Led_)
        page0Led_->setOn(current == 0);
    if (page1Led_)
        page1Led_->setOn(current == 1);
    // Visibility and LEDs are already up to date here; only the picture is left out when loading
    // is off or the number has no page.
    if (layout_->hidden || current >= layout_->pages.size())
        return;
    const auto& page = layout_->pages[size_t(current)];
    // Each picture is loaded when its page is first shown, so page 1 costs nothing until then. A
    // page still without an image tries again at the next update.
    if (!page->image())
        page->setImage(loadImage("Wenlo_Layer_" + std::to_string(current)));
}

void WenloAUv3ViewController::controlValueChanged(ui::Control& sender) {
    // The base class handles the turned knob's own parameter first; what follows only concerns the
    // tempo switch.
    SorvikInstrumentEditorController::controlValueChanged(sender);
    // MG 1 runs either free (its rate knob) or in tempo steps (its division knob): the
    // knob turned last decides, as the panel has no tempo switch of its own.
    const int64_t tag = sender.tag();
    // Index 30 exists only with at least 31 parameters, so a smaller set leaves the switch alone.
    if ((tag != kMg1Rate && tag != kMg1Division) || getNumberOfMacroParameters() <= uint64_t(kMg1TempoSync))
        return;
    const bool synced = tag == kMg1Division;
    // Writes only when the switch really changes sides of 0.5. With the switch at 0, the first
    // turn of the division knob writes 1, a second turn writes nothing, and a turn of the rate
    // knob writes 0.
    if ((getMacroParameter(kMg1TempoSync) >= 0.5f) != synced)
        setMacroParameter(kMg1TempoSync, synced ? 1.0f : 0.0f);
}

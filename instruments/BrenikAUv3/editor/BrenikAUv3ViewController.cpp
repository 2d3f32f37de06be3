/*
 * Builds and runs the single editor page: selectors, keyboard, macro controls, small text displays
 * and a waveform strip that lights up the sounding steps. Control changes go out through
 * controlValueChanged(), and changes from elsewhere come back through parameterUpdated(). Slow or
 * frequent redraws are only marked, in stepRedraw_ and waveformRedraw_, and a timer tick carries
 * them out later. layout_ holds the page's views together with the texts last drawn into them. The
 * base view has to exist before any section is set up, and the view model before a waveform can be
 * built.
 */
#include "BrenikAUv3ViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BrenikSoundSelectorViewController.h"
#include "foundation/DispatchQueue.h"
#include "foundation/HostClock.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "graphics/ShapeLayer.h"
#include "plugin/CParameter.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/ParameterRequest.h"
#include "plugin/SVEventNotifier.h"
#include "plugin/SorvikAUv3.h"
#include "ui/NavigationController.h"
#include "ui/PluginViewUIFactory.h"
#include "ui/SVBarSlider.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleLeds.h"
#include "ui/Screen.h"
#include "ui/ToggleButton.h"
#include "ui/VIControl.h"
#include "ui/VISegmentedControl.h"

using namespace brenik_page;
using Roles = SVBrenikImageDistributor;
using velmar::ostin::core::boxed;

namespace {

// The rhythm-variation button count, and the variation value from which "VAR 2" plays.
constexpr int kVariationButtons = 4;
constexpr float kSecondVariation = 0.25f;
// Engine parameters 2 to 5 (rhythm start, loop start, loop end, step ratio) are shown by
// the displays of macro parameters 15 to 18.
constexpr int kStepEngineOffset = 13;
// Taken off the left and right of each sounding step, so two neighbouring lit steps keep a gap of
// 2 between them.
constexpr double kWaveformMaskInset = 1;
constexpr cg::Size kAmpListSize{140, 320};
const char* const kSoundProgramCaption = "Sound Program";
const char* const kRhythmPatternCaption = "Rhythm Pattern";

// The four step parameters must stay consecutive from kRhythmStart to kStepRatio: this range test,
// the loops over them and the stepRedraw_ slots (index - kRhythmStart) all count on it.
bool isStepParameter(int index) {
    return index >= kRhythmStart && index <= kStepRatio;
}

// Halves away from zero, as the variation position is rounded to its slot.
int nearestSlot(double x) {
    return int(std::lround(x));
}

} // namespace

// The view model is made here only if a processor is already there; otherwise the first
// getWaveformViewModel() call that finds one makes it.
BrenikAUv3ViewController::BrenikAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SinglePageEditorController(audioUnit),
      ampTypeLibrary_(std::make_unique<velmar::brenik::BrenikAmpTypeLibrary>()) {
    activeStepMap_.clear();
    if (getProcessor())
        getWaveformViewModel();
}

// By the time this runs, weak pointers to the editor can no longer be locked, so blocks still
// queued by checkActiveSteps() or performanceDidChange() return without touching it. The amp type
// library goes last, after the views and lists that work with it.
BrenikAUv3ViewController::~BrenikAUv3ViewController() {
    removeObserver();
    releaseOutlets();
    disposeTimer();
    releaseKeyboardSection();
    if (isViewLoaded())
        view()->removeFromSuperview();
    ampTypeLibrary_.reset();
}

// One size in two coordinate systems: the container is placed in the page, while the strips inside
// it start at the container's own origin.
cg::Rect BrenikAUv3ViewController::waveformViewFrame(bool inContainer) {
    const cg::Rect r = kUIRects[kWaveformRect];
    return inContainer ? cg::Rect({0, 0}, r.size) : r;
}

// ---- life cycle

void BrenikAUv3ViewController::viewDidLoad() {
    // setupOutlets() has to come before the sections, since they add their views to the base view
    // it sets up. createTimer() only prepares the timer; it starts ticking in viewWillAppear().
    SorvikInstrumentEditorController::viewDidLoad();
    setupOutlets();
    createTimer();
    setupTooltipColor();
    setupProgramSection();
    setupKeyboard();
    setupMacroControls();
}

void BrenikAUv3ViewController::viewWillAppear(bool animated) {
    // A fresh set of observers: the common ones, then the performance changes.
    removeObserver();
    SorvikInstrumentEditorController::viewWillAppear(animated);
    if (getPlugin()) {
        // The block holds the editor weakly, so being registered with the notification centre does
        // not keep the editor alive.
        const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
        fnd::NotificationCenter::defaultCenter().addObserver(
            kPerformanceDidChange, nullptr,
            [weakSelf](const fnd::Notification&) {
                if (const auto self = weakSelf.lock())
                    static_cast<BrenikAUv3ViewController&>(*self).performanceDidChange();
            },
            this);
    }
    // Started here and stopped in viewDidDisappear(), so a page that is not showing spends no time
    // on step checks and redraws.
    startTimer();
}

void BrenikAUv3ViewController::viewDidDisappear(bool animated) {
    stopTimer();
    SorvikInstrumentEditorController::viewDidDisappear(animated);
    removeObserver();
}

void BrenikAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    // A popover is anchored to the old layout: a new size closes it.
    const cg::Size size = view()->bounds().size;
    if (size != laidOutSize_)
        dismissPopover(false);
    // Remembering the size lets a layout pass that changes nothing leave an open popover alone.
    laidOutSize_ = size;
    updatePage();
    updateProgramSectionLayout();
    updateProgramControls();
}

// The page view is added to the base view after the selectors and would otherwise lie over them
// and take their touches. Each call to bringSubviewToFront() puts its view above all siblings, so
// the last in the list ends on top and each name display lands above its button.
void BrenikAUv3ViewController::updatePage() {
    if (layout_)
        showPageLayout(*layout_);
    // The selectors lie above the page, in this order.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             progDecButton_, progIncButton_, progButton_, programDisplay_, progLabel_, rhythmDecButton_,
             rhythmIncButton_, rhythmButton_, rhythmDisplay_, rhythmLabel_})
        if (view && view->superview())
            view->superview()->bringSubviewToFront(view.get());
}

// setupMacroControls() creates the page view hidden and sets layout.hidden to false; the first
// pass through here is what makes the page visible.
void BrenikAUv3ViewController::showPageLayout(BrenikUILayout& layout) {
    if (layout.pageView)
        layout.pageView->setHidden(layout.hidden);
}

// ---- set-up

void BrenikAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    activeStepMap_.clear();
    setupBaseView(imageManager().image(Roles::kBackground), ui::ContentMode::Top);
}

void BrenikAUv3ViewController::setupTooltipColor() {
    SorvikInstrumentEditorController::setupTooltipColor(tooltipTextColor(), tooltipBackgroundColor(),
                                                        tooltipBorderColor());
}

// The button joins the base view without a frame; updateProgramSectionLayout() places it. The Fill
// alignments stretch the picture over the button's whole content area.
std::shared_ptr<ui::Button> BrenikAUv3ViewController::makeArrow_(Roles::Role normal, Roles::Role highlighted,
                                                                 ui::Control::Action action) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setImage(imageManager().image(normal), ui::ControlState::Normal);
    button->setImage(imageManager().image(highlighted), ui::ControlState::Highlighted);
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
    button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
    button->addTarget(std::move(action), ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(button);
    return button;
}

// Labels start with an empty frame and are placed by updateProgramSectionLayout().
std::shared_ptr<ui::Label> BrenikAUv3ViewController::makeLabel_(const ui::Font& font,
                                                                std::optional<ui::Color> background) {
    auto label = std::make_shared<ui::Label>(cg::Rect{});
    label->setFont(font);
    label->setTextColor(retrieveThemeColor(1));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(background);
    baseView_->addSubview(label);
    return label;
}

// Creates the program and rhythm selectors in one go, which is why updateProgramSectionLayout()
// can test a single button to know whether they exist. It ends with that call because most of the
// views have no frame until then.
void BrenikAUv3ViewController::setupProgramSection() {
    progDecButton_ = makeArrow_(Roles::kProgramDecOff, Roles::kProgramDecOn,
                                [this](ui::Control& s) { programDecControlPushed(s); });
    progIncButton_ = makeArrow_(Roles::kProgramIncOff, Roles::kProgramIncOn,
                                [this](ui::Control& s) { programIncControlPushed(s); });
    progButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    progButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
    progButton_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
    progButton_->addTarget([this](ui::Control& s) { programControlPushed(s); }, ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(progButton_);

    // The system font is a placeholder until updateProgramSectionLayout() sets the large theme
    // font, as for rhythmDisplay_ below.
    programDisplay_ = makeLabel_(ui::Font::systemFontOfSize(11), retrieveLcdBackColor(1));
    programDisplay_->setFrame(progButtonFrame());

    rhythmDecButton_ = makeArrow_(Roles::kProgramDecOff, Roles::kProgramDecOn,
                                  [this](ui::Control& s) { rhythmDecControlPushed(s); });
    rhythmIncButton_ = makeArrow_(Roles::kProgramIncOff, Roles::kProgramIncOn,
                                  [this](ui::Control& s) { rhythmIncControlPushed(s); });
    rhythmButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    // rhythmControlPushed() reads this tag and passes it to the pattern list as its target index.
    rhythmButton_->setTag(0);
    rhythmButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
    rhythmButton_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
    rhythmButton_->addTarget([this](ui::Control& s) { rhythmControlPushed(s); }, ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(rhythmButton_);
    rhythmDisplay_ = makeLabel_(ui::Font::systemFontOfSize(11), ui::Color::clearColor());

    progLabel_ = makeLabel_(retrieveThemeFont(kSmallFontSize), retrieveLcdBackColor(1));
    progLabel_->setText(kSoundProgramCaption);
    rhythmLabel_ = makeLabel_(retrieveThemeFont(kSmallFontSize), retrieveLcdBackColor(1));
    rhythmLabel_->setText(kRhythmPatternCaption);
    updateProgramSectionLayout();
}

// Layout passes can come before setupProgramSection(), so a missing first button means there is
// nothing to place yet. Both displays take their button's frame, which keeps name and touch area
// together.
void BrenikAUv3ViewController::updateProgramSectionLayout() {
    if (!progDecButton_)
        return;
    const ui::Font large = retrieveThemeFont(kLargeFontSize);
    PluginViewUIFactory::locateButton(*progDecButton_, kUIRects[kProgramDecRect], {4, 4, 4, 0});
    PluginViewUIFactory::locateButton(*progIncButton_, kUIRects[kProgramIncRect], {4, 0, 4, 4});
    PluginViewUIFactory::locateButton(*rhythmDecButton_, kUIRects[kRhythmDecRect], {4, 4, 4, 0});
    PluginViewUIFactory::locateButton(*rhythmIncButton_, kUIRects[kRhythmIncRect], {4, 0, 4, 4});
    progButton_->setFrame(kUIRects[kProgramRect]);
    programDisplay_->setFrame(progButton_->frame());
    programDisplay_->setFont(large);
    rhythmButton_->setFrame(kUIRects[kRhythmRect]);
    rhythmDisplay_->setFrame(rhythmButton_->frame());
    rhythmDisplay_->setFont(large);
    progLabel_->setFrame(kUIRects[kSoundProgramLabelRect]);
    rhythmLabel_->setFrame(kUIRects[kRhythmPatternLabelRect]);
}

void BrenikAUv3ViewController::setupKeyboard() {
    auto& images = imageManager();
    const SVScaledPad::KeyImages keys = {images.image(Roles::kKeyWhiteOff), images.image(Roles::kKeyWhiteOn),
                                         images.image(Roles::kKeyBlackOff), images.image(Roles::kKeyBlackOn)};
    // The page has no scale button: its frame is empty and it has no picture.
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), cg::Rect{},
                         images.image(Roles::kOctaveDown), images.image(Roles::kOctaveUp), nullptr, keys, false);
    // setupKeyboardSection() is given one picture for each octave button, so the highlighted ones
    // are added afterwards.
    if (octaveDownButton_)
        octaveDownButton_->setImage(images.image(Roles::kOctaveDownHighlight), ui::ControlState::Highlighted);
    if (octaveUpButton_)
        octaveUpButton_->setImage(images.image(Roles::kOctaveUpHighlight), ui::ControlState::Highlighted);
    if (scaleButton_)
        scaleButton_->setHidden(true);
}

// Gives the parameter's step count cut to a whole number, or 0 when none is known: no processor or
// controller, a negative index, no description, or fewer than one step. makeControl_() reads 0 as
// a plain two-way switch.
uint64_t BrenikAUv3ViewController::rawResolution_(int index) const {
    Processor* processor = getProcessor();
    const auto* control = processor && processor->getController() && index >= 0
                              ? processor->getController()->getControl(static_cast<unsigned long>(index))
                              : nullptr;
    const auto* description = control ? control->getParameterDescription() : nullptr;
    return description && description->steps >= 1.0f ? uint64_t(description->steps) : 0;
}

// Runs once per layout: a filled uiControls list marks the page as built, and only releaseLayout()
// empties it again. Without a processor nothing is built, since the number of parameters and their
// descriptions come from it.
void BrenikAUv3ViewController::setupMacroControls() {
    if (!getProcessor() || !layout_ || !layout_->uiControls.empty())
        return;
    // The table gets its full size first because addMacroController() only stores controls at
    // indexes that already exist.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    auto page = std::make_shared<ui::View>(kUIRects[kPageRect]);
    page->setBackgroundColor(ui::Color::clearColor());
    // Hidden until showPageLayout() applies layout_->hidden during the next layout pass.
    page->setHidden(true);
    page->setUserInteractionEnabled(true);
    page->setMultipleTouchEnabled(true);
    baseView_->addSubview(page);
    layout_->pageView = page;
    layout_->hidden = false;
    // Order of adding is order of stacking: the waveform goes lowest, then the controls, then the
    // displays.
    setupWaveformControl(*layout_);
    addMacroController(kMacroControls, kMacroControlCount, false);

    // The displays lie above the controls and let touches through to the knobs and the
    // amp button beneath them.
    auto display = [&](int rect) {
        auto imageView = std::make_shared<ui::ImageView>(kUIRects[size_t(rect)]);
        imageView->setBackgroundColor(retrieveLcdBackColor(1));
        imageView->setUserInteractionEnabled(false);
        page->addSubview(imageView);
        return imageView;
    };
    layout_->rhythmStartDisplayImageView = display(kRhythmStartRect);
    layout_->rhythmLoopStartDisplayImageView = display(kLoopStartRect);
    layout_->rhythmLoopEndDisplayImageView = display(kLoopEndRect);
    layout_->rhythmRatioDisplayImageView = display(kRatioRect);
    layout_->ampTypeDisplayImageView = display(kAmpRect);
    // Comes after the displays are stored in the layout, because the amp name and the step texts
    // are drawn into them.
    updateControls();
}

// Creates the view for one table entry and wires its action, but leaves adding it to the page to
// addMacroController(). The result is null for an unknown kind and for a knob whose parameter is
// outside the macro range; the caller skips such entries.
std::shared_ptr<ui::View> BrenikAUv3ViewController::makeControl_(const BrenikParamTable& entry,
                                                                 const cg::Rect& frame) {
    const int p = entry.parameter;
    switch (entry.kind) {
    case kKnob: {
        const uint64_t count = getNumberOfMacroParameters();
        if (count == 0 || p < 0 || uint64_t(p) >= count)
            return nullptr;
        // The step knobs lie under their displays and have no picture.
        if (isStepParameter(p)) {
            auto knob = std::make_shared<SVOptSliderButton>(frame);
            // Even without a picture the knob needs its resolution and targets, because it is what
            // the finger turns while the display above it shows the text.
            knob->setKnobResolution(int64_t(getMacroParameterResolution(p)));
            knob->setTag(p);
            addContinuousTargets(*knob);
            return knob;
        }
        return makeFilmstripKnob(frame, kKnobStrip, p, p, kKnobFrames);
    }
    case kBarSlider: {
        auto slider = std::make_shared<SVBarSlider>(frame);
        slider->setStyle(1);
        slider->setSliderBackgroundColor(retrieveLcdBackColor(1));
        slider->setSliderColor(retrieveThemeColor(1));
        slider->setTag(p);
        addContinuousTargets(*slider);
        return slider;
    }
    case kToggle: {
        auto toggle = std::make_shared<ToggleButton>(frame);
        const uint64_t steps = rawResolution_(p);
        // Values run from 0 to resolution - 1: with no known step count the resolution is 2 and
        // the switch goes 0, 1; with 3 steps it goes 0, 1, 2.
        const int resolution = steps == 0 ? 2 : int(steps);
        toggle->setSwitchResolution(resolution);
        toggle->setMinimum(0);
        toggle->setMaximum(float(resolution - 1));
        // The wah switch has separate pictures for its pressed states; the other toggle uses its
        // on and off pictures again for them.
        const bool wah = p == kWahSwitch;
        toggle->setOnImage(loadImage(wah ? "Brenik_Wah_Sw_3" : "Brenik_Hard_Sw_1"));
        toggle->setHilitedImage(loadImage(wah ? "Brenik_Wah_Sw_2" : "Brenik_Hard_Sw_1"));
        toggle->setOffImage(loadImage(wah ? "Brenik_Wah_Sw_0" : "Brenik_Hard_Sw_0"));
        toggle->setHilitedImage_off(loadImage(wah ? "Brenik_Wah_Sw_1" : "Brenik_Hard_Sw_0"));
        toggle->setTag(p);
        toggle->addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
        return toggle;
    }
    // An invisible touch area: what the user sees is the display lying above it. Only the amp type
    // button gets an action.
    case kPlainButton: {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
        button->setBackgroundColor(ui::Color::clearColor());
        button->setTitleColor(ui::Color::clearColor(), ui::ControlState::Normal);
        button->setTitleHidden(true);
        button->setTag(p);
        if (p == kAmpType)
            button->addTarget([this](ui::Control& s) { ampButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
        return button;
    }
    case kSegmented: {
        auto segmented = std::make_shared<VISegmentedControl>(frame);
        segmented->setMinimum(0);
        segmented->setMaximum(1);
        segmented->setTag(p);
        // The number buttons go straight onto the page, so this relies on layout_ and its page
        // view being set; addMacroController() checks both before it calls here.
        addSegmentButtons_(*segmented, p, frame);
        segmented->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                             ui::ControlEvents::ValueChanged);
        return segmented;
    }
    default:
        return nullptr;
    }
}

// Creates the row of numbered buttons that stands for one segmented control and hands them to it.
// The buttons are children of the page, and their frames are in page coordinates.
void BrenikAUv3ViewController::addSegmentButtons_(VISegmentedControl& control, int parameter, const cg::Rect& frame) {
    int count = kVariationButtons;
    if (parameter != kRhythmVariation) {
        Processor* processor = getProcessor();
        const auto* macro = processor && processor->getController()
                                ? processor->getController()->getControl(static_cast<unsigned long>(parameter))
                                : nullptr;
        const auto* description = macro ? macro->getParameterDescription() : nullptr;
        const int maximum = description ? int(description->maximum) : 0;
        // The maximum is the highest value counted from 0, so a maximum of 2 gives three buttons.
        // A maximum of 0 or a missing description gives one, which also keeps the division below
        // from dividing by zero.
        count = maximum == 0 ? 1 : maximum + 1;
    }
    // Sized before the loop because the loop stores each button by its index.
    // updateRhythmControls() later uses this list to hide the variations a pattern does not have.
    if (parameter == kRhythmVariation)
        layout_->rhythmVariationButtons.assign(size_t(kVariationButtons), nullptr);
    // Buttons are w wide and start w + 1 apart, leaving a gap of 1. With a frame 80 wide and four
    // buttons, w is 20 and they start at 0, 21, 42 and 63 from the frame's left edge.
    const double w = frame.width() / count;
    const ui::Font font = retrieveThemeFont(kSmallFontSize);
    const ui::Shadow shadow = retrieveTextShadow();
    auto face = [&](const std::string& number, bool selected, cg::Size size) -> std::shared_ptr<ui::Image> {
        // An image needs a real area to draw into; an empty button simply gets no picture.
        if (size.width <= 0 || size.height <= 0)
            return nullptr;
        return ui::Image::imageWithSize(size, ui::Screen::mainScreen().scale(), false, [&](cg::Context& c) {
            // The fill is drawn without antialiasing to keep the button's edges hard, then
            // antialiasing is turned on again for the digits.
            c.setShouldAntialias(false);
            c.setFillColor((selected ? retrieveThemeColor(1) : retrieveLcdBackColor(1)).cgColor());
            c.fillRect({{0, 0}, size});
            c.setShouldAntialias(true);
            ui::StringAttributes text;
            text.font = font;
            text.color = selected ? ui::Color::blackColor() : retrieveThemeColor(1);
            text.paragraph = {cg::TextAlignment::Center, ui::LineBreakMode::CharWrapping};
            text.shadow = shadow;
            ui::drawString(c, number, cg::Rect({0, 0}, size).offsetBy(0, kSmallFontOffset), text);
        });
    };
    std::vector<std::shared_ptr<ui::Control>> buttons;
    for (int j = 0; j < count; ++j) {
        const cg::Rect r{frame.minX() + j * (w + 1), frame.minY(), w, frame.height()};
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, r);
        const std::string number = std::to_string(j + 1);
        button->setBackgroundImage(face(number, false, r.size), ui::ControlState::Normal);
        const auto selected = face(number, true, r.size);
        // The combined state is set as well, so that pressing the button already selected keeps
        // the selected face.
        for (auto state : {ui::ControlState::Selected, ui::ControlState::Highlighted,
                           ui::ControlState::Selected | ui::ControlState::Highlighted})
            button->setBackgroundImage(selected, state);
        layout_->pageView->addSubview(button);
        buttons.push_back(button);
        if (parameter == kRhythmVariation)
            layout_->rhythmVariationButtons[size_t(j)] = button;
    }
    control.setButtons(std::move(buttons));
}

// Goes through a table of count entries, creates each control and files it in uiControls under its
// parameter number, which is how parameterUpdated() finds it. If two entries name the same
// parameter, both are shown but the later one takes the place in the table.
void BrenikAUv3ViewController::addMacroController(const BrenikParamTable* table, int count, bool) {
    if (!layout_ || !layout_->pageView)
        return;
    auto& controls = layout_->uiControls;
    for (int i = 0; i < count; ++i) {
        const BrenikParamTable& entry = table[i];
        // The kind test treats kKnob to kSegmented as one unbroken range, so a new kind has to lie
        // between them to be built. The rect test protects the lookup in kUIRects.
        if (entry.kind < kKnob || entry.kind > kSegmented || entry.rect < 0 || entry.rect >= kRectCount)
            continue;
        auto control = makeControl_(entry, kUIRects[size_t(entry.rect)]);
        if (!control)
            continue;
        // A segmented control lives outside the view tree; its buttons are on the page.
        if (!dynamic_cast<SVToggleLeds*>(control.get()) && !dynamic_cast<VISegmentedControl*>(control.get()))
            layout_->pageView->addSubview(control);
        // The tag is the link from a view back to its parameter: value changes, updates and
        // tooltips all read it.
        control->setTag(entry.parameter);
        if (entry.parameter >= 0 && size_t(entry.parameter) < controls.size())
            controls[size_t(entry.parameter)] = control;
    }
}

// Builds one of the two strips, which differ in colour and in whether they take touches. The view
// model is set before the image cache is updated, so the cache has data to work from.
// waveformContainer_ must already exist.
std::shared_ptr<AUv3BrenikWaveformView> BrenikAUv3ViewController::makeWaveformView_(const ui::Color& color,
                                                                                    bool interactive) {
    auto view = std::make_shared<AUv3BrenikWaveformView>(waveformViewFrame(true));
    view->setWaveformColor(color);
    view->setUserInteractionEnabled(interactive);
    view->setMultipleTouchEnabled(false);
    view->setClipsToBounds(true);
    view->setViewModel(getWaveformViewModel());
    view->updateWaveformImageCache();
    waveformContainer_->addSubview(view);
    // The layer is kept as a bitmap between changes. The scale has to match the screen, or the
    // bitmap would look blurred on a high-density display.
    view->layer()->setShouldRasterize(true);
    view->layer()->setRasterizationScale(ui::Screen::mainScreen().scale());
    return view;
}

// Stacks two copies of the same strip: the lower one in the theme colour takes the touches, and
// the upper one in the accent colour is cut by a mask to the steps now sounding.
void BrenikAUv3ViewController::setupWaveformControl(BrenikUILayout& layout) {
    if (!layout.pageView)
        return;
    waveformContainer_ = std::make_shared<ui::View>(waveformViewFrame(false));
    layout.pageView->addSubview(waveformContainer_);
    waveformViewInactive_ = makeWaveformView_(retrieveThemeColor(1), true);
    waveformViewActive_ = makeWaveformView_(retrieveAccentColor(1), false);
    // Only the steps sounding now show the accent copy: none yet.
    auto mask = ca::ShapeLayer::layer();
    mask->setFillRule(ca::FillRule::EvenOdd);
    // A path of one empty rectangle hides the whole accent copy. With no mask at all, it would
    // cover the strip completely.
    mask->setPath({cg::Rect{}});
    waveformViewActive_->layer()->setMask(mask);
    updateWaveformView(true);
}

// Takes the page apart so that setupMacroControls() could build it again from nothing. Segmented
// controls are not in the view tree; their buttons go away with the page view that holds them.
void BrenikAUv3ViewController::releaseLayout(BrenikUILayout& layout) {
    for (const auto& control : layout.uiControls)
        if (control)
            control->removeFromSuperview();
    layout.uiControls.clear();
    for (auto* view : {static_cast<ui::View*>(layout.pageView.get()), static_cast<ui::View*>(layout.ampTypeDisplayImageView.get()),
                       static_cast<ui::View*>(layout.rhythmStartDisplayImageView.get()),
                       static_cast<ui::View*>(layout.rhythmLoopStartDisplayImageView.get()),
                       static_cast<ui::View*>(layout.rhythmLoopEndDisplayImageView.get()),
                       static_cast<ui::View*>(layout.rhythmRatioDisplayImageView.get())})
        if (view)
            view->removeFromSuperview();
    layout.pageView.reset();
    layout.ampTypeDisplayImageView.reset();
    layout.rhythmStartDisplayImageView.reset();
    layout.rhythmLoopStartDisplayImageView.reset();
    layout.rhythmLoopEndDisplayImageView.reset();
    layout.rhythmRatioDisplayImageView.reset();
    // The held texts must go along with the image views. updateDisplayImage() skips a text equal
    // to the held one, so a leftover would keep a new, still blank display from being drawn.
    layout.ampTypeName.clear();
    layout.rhythmStartValue.clear();
    layout.rhythmLoopStartValue.clear();
    layout.rhythmLoopEndValue.clear();
    layout.rhythmRatioValue.clear();
    layout.rhythmVariationButtons.clear();
    layout.hidden = true;
}

// Once layout_ is gone, the update methods that test it have nothing left to draw into and return
// early.
void BrenikAUv3ViewController::releaseOutlets() {
    if (layout_)
        releaseLayout(*layout_);
    layout_.reset();
}

// ---- values

void BrenikAUv3ViewController::parameterUpdated(int index) {
    // Brings a parameter change to its control. What happens depends on whether the user is
    // holding that control: a held one is not set, so the incoming value does not pull against the
    // finger.
    ControlTable* table = controlTable();
    if (!table || index < 0 || size_t(index) >= table->size() || !(*table)[size_t(index)])
        return;
    // A copy of the shared pointer keeps the control alive through the update, even if the table
    // changes meanwhile.
    const std::shared_ptr<ui::View> control = (*table)[size_t(index)];
    if (auto* asControl = dynamic_cast<ui::Control*>(control.get()); asControl && asControl->isTracking()) {
        // Under a finger the step displays follow at the next timer tick; others show the value.
        if (isStepParameter(index))
            pushUpdateRhythmStepText(index);
        else
            showTooltip(*asControl);
        return;
    }
    // The step ratio control is left as it is here; its text is redrawn through
    // pushUpdateRhythmStepText() instead.
    if (index == kStepRatio)
        return;
    // The amp button carries no value of its own, so its change shows only in the name picture.
    if (index == kAmpType) {
        updateAmpNameImage();
        return;
    }
    updateControlValue(*control);
}

// After the common controls, the waveform is rebuilt too, and with it the rhythm name, the step
// texts and the variation buttons, since updateWaveformView() ends in updateRhythmControls().
void BrenikAUv3ViewController::updateControls() {
    SorvikInstrumentEditorController::updateControls();
    updateWaveformView(true);
    updateAmpNameImage();
}

void BrenikAUv3ViewController::updateControlValue(ui::View& control) {
    if (auto* segmented = dynamic_cast<VISegmentedControl*>(&control); segmented && control.tag() == kRhythmVariation) {
        // The variation is read from the engine, not from the macro parameter, because that is
        // where controlValueChanged() sends the choice. Without an engine the first position, 0,
        // is shown.
        const auto engine = getBrenikPlugin();
        segmented->setValue(engine ? engine->getParameter(kRhythmVariation) : 0.0f);
        return;
    }
    if (auto* slider = dynamic_cast<SVBarSlider*>(&control)) {
        slider->setValue(getMacroParameter(int(control.tag())));
        return;
    }
    SorvikInstrumentEditorController::updateControlValue(control);
}

// Handles the variation buttons and the bar sliders itself and leaves other controls to the base
// class. The variation has two destinations, the engine's request ring and the macro parameter,
// and both get the same value.
void BrenikAUv3ViewController::controlValueChanged(ui::Control& sender) {
    if (dynamic_cast<VISegmentedControl*>(&sender) && sender.tag() == kRhythmVariation) {
        const float value = static_cast<VIControl&>(sender).value();
        // The variation goes to the engine directly, in the block of its time; a full ring
        // drops it. The macro parameter records which of the two variations plays.
        if (Processor* processor = getProcessor()) {
            velmar::pelk::ParameterRequest request;
            request.kind = velmar::pelk::ParameterRequest::Kind::PluginParameter;
            request.change.index = kRhythmVariation;
            request.change.value = value;
            request.change.hostTime = fnd::hostTime();
            processor->getParameterRequests().push(request);
        }
        // The macro takes the chosen variation itself: the manifest maps it onto the
        // variation, so a fixed 1 would play the last variation of a four-oscillator pattern.
        setMacroParameter(kRhythmVariation, value);
        return;
    }
    if (auto* slider = dynamic_cast<SVBarSlider*>(&sender)) {
        setMacroParameter(int(sender.tag()), slider->value());
        return;
    }
    SorvikInstrumentEditorController::controlValueChanged(sender);
}

// ---- rhythm pattern

std::shared_ptr<velmar::brenik::BrenikEditorEngine> BrenikAUv3ViewController::getBrenikPlugin() const {
    // Looked up afresh on every call and not stored, so callers have to be ready for null, which
    // is what they get without a processor.
    Processor* processor = getProcessor();
    return processor ? velmar::brenik::brenikEditorEngine(processor->getGenerator()) : nullptr;
}

// Creates the view model on first use, once a processor exists; until then it returns null and
// nothing is remembered, so a later call tries again.
std::shared_ptr<AUv3BrenikWaveformViewModel> BrenikAUv3ViewController::getWaveformViewModel() {
    if (!viewModel_ && getProcessor()) {
        // The model asks through the audio unit each time, so it never holds on to the engine.
        const std::weak_ptr<au::AudioUnit> unit = audioUnit_;
        viewModel_ = std::make_shared<AUv3BrenikWaveformViewModel>(
            [unit]() -> std::shared_ptr<velmar::brenik::BrenikEditorEngine> {
                // Walks from the audio unit down to the generator and gives up with null at the
                // first missing link. It captures no pointer to the editor, so the model can be
                // used without regard to the editor's lifetime.
                const auto locked = unit.lock();
                auto* sorvik = dynamic_cast<SorvikAUv3*>(locked.get());
                auto* kernel = sorvik ? sorvik->getKernel() : nullptr;
                auto* plugin = kernel ? kernel->getPlugin().get() : nullptr;
                auto* processor = plugin ? plugin->getProcessor() : nullptr;
                return processor ? velmar::brenik::brenikEditorEngine(processor->getGenerator()) : nullptr;
            });
    }
    return viewModel_;
}

int BrenikAUv3ViewController::currentRhythmPattern() const {
    // Converts the engine's normalized value into a pattern index counted from 0. A missing engine
    // also gives 0, so 0 alone does not prove that a pattern is loaded.
    const auto engine = getBrenikPlugin();
    return engine ? engine->scaleNormalizedParameterValue(engine->getParameter(kRhythmPattern), kRhythmPattern) : 0;
}

// Returns 0 both for an empty list and for no list at all; the increment and decrement methods
// take it as nothing to step through.
int BrenikAUv3ViewController::rhythmPatternCount() const {
    const auto engine = getBrenikPlugin();
    velmar::pelk::SampleLibrary* list = engine ? engine->getSampleLibrary() : nullptr;
    return list ? list->numberOfSamples() : 0;
}

void BrenikAUv3ViewController::decrementRhythmPattern() {
    const auto engine = getBrenikPlugin();
    if (!engine || !getProcessor() || rhythmPatternCount() == 0)
        return;
    const int index = currentRhythmPattern();
    // Stops at the first pattern and does not wrap round to the last. The index is normalized
    // again because macro parameters take normalized values.
    if (index > 0)
        setMacroParameter(kRhythmPattern, engine->normalizeParameterValue(index - 1, kRhythmPattern));
}

void BrenikAUv3ViewController::incrementRhythmPattern() {
    const auto engine = getBrenikPlugin();
    const int count = rhythmPatternCount();
    if (!engine || !getProcessor() || count == 0)
        return;
    const int index = currentRhythmPattern();
    // The highest index is count - 1: with 3 patterns, index 1 moves on to 2, and at index 2
    // nothing happens.
    if (index + 1 < count)
        setMacroParameter(kRhythmPattern, engine->normalizeParameterValue(index + 1, kRhythmPattern));
}

std::string BrenikAUv3ViewController::retrieveCurrentRhythmName() const {
    const auto engine = getBrenikPlugin();
    if (!engine)
        return {};
    char number[32] = "";
    // Patterns count from 0 inside but from 1 for the user, with at least two digits: index 4
    // reads "05: " before the name. With the number hidden the buffer stays empty and only the
    // name is returned.
    if (!rhythmDigitHidden_)
        std::snprintf(number, sizeof number, "%02d: ", currentRhythmPattern() + 1);
    return number + engine->getParameterDisplay(kRhythmPattern);
}

void BrenikAUv3ViewController::rhythmControlPushed(ui::Control& sender) {
    const auto engine = getBrenikPlugin();
    // An open popover blocks a second one, so a repeated tap does not stack lists. A missing
    // engine does not stop the list from opening; it then gets a null data source.
    if (!getProcessor() || isPresenting())
        return;
    auto list = std::make_shared<BrenikRhythmTableViewController>();
    list->setDatasource(engine ? engine->getSampleLibrary() : nullptr);
    list->setAudioUnit(audioUnit());
    list->setTargetIndexes({int(rhythmButton_ ? rhythmButton_->tag() : 0)});
    list->setTargetColumn(0);
    list->setTargetIndexNames({kRhythmPatternCaption});
    rhythmListViewController_ = list;
    auto navigation = std::make_shared<ui::NavigationController>(list);
    navigation->setNavigationBarHidden(true);
    presentPopover(navigation, sender);
}

// Brings everything that depends on the pattern up to date. The name changes at once, while the
// step texts are only marked and follow at the next timer tick.
void BrenikAUv3ViewController::updateRhythmControls() {
    if (rhythmDisplay_)
        rhythmDisplay_->setText(retrieveCurrentRhythmName());
    for (int index = kRhythmStart; index <= kStepRatio; ++index)
        pushUpdateRhythmStepText(index);
    const auto engine = getBrenikPlugin();
    if (!engine || !layout_)
        return;
    const int valid = engine->getNumOfValidOscs();
    // A pattern with two valid oscillators keeps buttons 1 and 2 and hides 3 and 4. Entries can be
    // null, as the list is filled with null before the buttons are made.
    for (size_t k = 0; k < layout_->rhythmVariationButtons.size(); ++k)
        if (const auto& button = layout_->rhythmVariationButtons[k])
            button->setHidden(int(k) >= valid);
    // With a single oscillator only the first variation can play, so a position left over from an
    // earlier pattern is set back to 0.
    if (valid == 1)
        setMacroParameter(kRhythmVariation, 0.0f);
    // The loop runs over a copy of the table, so the controls stay alive and the iteration stays
    // valid whatever an update does to the layout.
    const ControlTable controls = layout_->uiControls;
    for (const auto& control : controls)
        if (dynamic_cast<VISegmentedControl*>(control.get()))
            updateControlValue(*control);
}

// Marks a display instead of drawing it: however many changes arrive between two ticks, the text
// is drawn once, from the value then current. Other indexes are ignored.
void BrenikAUv3ViewController::pushUpdateRhythmStepText(int index) {
    if (isStepParameter(index))
        stepRedraw_[size_t(index - kRhythmStart)] = true;
}

bool BrenikAUv3ViewController::isRhythmStepRedrawPending(int index) const {
    return isStepParameter(index) && stepRedraw_[size_t(index - kRhythmStart)];
}

// Pairs each step display with the text it last showed. Both pointers point into layout_, so they
// must be used at once and not kept. Either may be absent: without a layout, or for another index,
// both are null.
std::pair<ui::ImageView*, std::string*> BrenikAUv3ViewController::stepDisplay_(int index) {
    if (!layout_)
        return {nullptr, nullptr};
    switch (index) {
    case kRhythmStart:
        return {layout_->rhythmStartDisplayImageView.get(), &layout_->rhythmStartValue};
    case kLoopStart:
        return {layout_->rhythmLoopStartDisplayImageView.get(), &layout_->rhythmLoopStartValue};
    case kLoopEnd:
        return {layout_->rhythmLoopEndDisplayImageView.get(), &layout_->rhythmLoopEndValue};
    case kStepRatio:
        return {layout_->rhythmRatioDisplayImageView.get(), &layout_->rhythmRatioValue};
    default:
        return {nullptr, nullptr};
    }
}

// Draws one step text from the engine's value, which counts as the truth here, and brings the
// macro parameter into line with it. False means there was no processor or engine, or that the
// index is no step parameter.
bool BrenikAUv3ViewController::updateRhythmStepText(int index) {
    const auto engine = getBrenikPlugin();
    if (!getProcessor() || !engine || !isStepParameter(index))
        return false;
    // Macro index 15 becomes engine parameter 2, and 18 becomes 5.
    const int parameter = index - kStepEngineOffset;
    const float value = engine->getParameter(parameter);
    // Writing only on a difference avoids setting the parameter again, and causing another round
    // of updates, each time a text is redrawn.
    if (value != getMacroParameter(index))
        setMacroParameter(index, value);
    if (tooltipViewModel_)
        tooltipViewModel_->setParameter(static_cast<unsigned long>(index), value);
    const auto [imageView, held] = stepDisplay_(index);
    if (held)
        updateDisplayImage(engine->getParameterDisplay(parameter), *held, imageView, kMiddleFontSize,
                           kMiddleFontOffset);
    return true;
}

void BrenikAUv3ViewController::soundSelectorPushed(ui::Control& sender) {
    if (!getPlugin() || isPresenting())
        return;
    auto selector = std::make_shared<BrenikSoundSelectorViewController>(getPlugin());
    auto navigation = std::make_shared<ui::NavigationController>(selector);
    navigation->setNavigationBarHidden(true);
    // The navigation controller is what gets presented, so the selector's preferred size is passed
    // on to it.
    navigation->setPreferredContentSize(selector->preferredContentSize());
    presentPopover(navigation, sender);
}

// Opens the list without a tap, after the waveform has settled, so the page behind it is fully
// drawn. The result says whether something is being presented, which is also true if another
// popover was already open.
bool BrenikAUv3ViewController::showRhythmPatterns() {
    finishWaveformRendering();
    if (rhythmButton_)
        rhythmControlPushed(*rhythmButton_);
    return isPresenting();
}

bool BrenikAUv3ViewController::showAmpTypes() {
    finishWaveformRendering();
    // The amp button has no member of its own and is looked up in the control table by its
    // parameter. Before the page is built the table is empty or missing, and then nothing is
    // opened.
    const auto* table = layout_ ? &layout_->uiControls : nullptr;
    auto* button = table && size_t(kAmpType) < table->size()
                       ? dynamic_cast<ui::Control*>((*table)[size_t(kAmpType)].get())
                       : nullptr;
    if (button)
        ampButtonPushed(*button);
    return isPresenting();
}

bool BrenikAUv3ViewController::showSoundSelector() {
    finishWaveformRendering();
    if (progButton_)
        soundSelectorPushed(*progButton_);
    return isPresenting();
}

// ---- amp type and displays

void BrenikAUv3ViewController::updateAmpNameImage() {
    if (!layout_ || !ampTypeLibrary_)
        return;
    auto& list = *ampTypeLibrary_;
    // The normalized parameter is first turned into one of as many steps as the library has
    // entries; getIndexForSample() then maps that step to the entry whose name is shown.
    const int step = CParameter::QuantizeToInt(getMacroParameter(kAmpType), list.numberOfSamples(), 0);
    updateDisplayImage(list.getSampleName(list.getIndexForSample(step)), layout_->ampTypeName,
                       layout_->ampTypeDisplayImageView.get(), kMiddleFontSize, kMiddleFontOffset);
}

void BrenikAUv3ViewController::ampButtonPushed(ui::Control& sender) {
    if (isPresenting())
        return;
    // The list gets a bare pointer; the library stays owned by the editor, which frees it in its
    // destructor.
    presentParameterList(ampTypeLibrary_.get(), int(sender.tag()), "Amp", sender, kAmpListSize);
}

ui::Shadow BrenikAUv3ViewController::retrieveTextShadow() const {
    return ui::Shadow{{0, 0}, 4, retrieveThemeColor(0.9)};
}

// Renders a text into an image view, but only if it differs from held, the text drawn last, which
// this call then updates. That makes repeated calls with the same text cheap.
void BrenikAUv3ViewController::updateDisplayImage(const std::string& text, std::string& held,
                                                  ui::ImageView* imageView, double fontSize, double yOffset) {
    // Without an image view held is left alone, so the same text still counts as new once the view
    // exists.
    if (!imageView || text == held)
        return;
    held = text;
    const cg::Rect bounds = imageView->bounds();
    if (bounds.width() <= 0 || bounds.height() <= 0) {
        imageView->setImage(nullptr);
        return;
    }
    ui::StringAttributes attributes;
    attributes.font = retrieveThemeFont(fontSize);
    attributes.color = retrieveThemeColor(1);
    attributes.paragraph = {cg::TextAlignment::Center, ui::LineBreakMode::CharWrapping};
    attributes.shadow = retrieveTextShadow();
    imageView->setImage(ui::Image::imageWithSize(bounds.size, ui::Screen::mainScreen().scale(), false,
                                                 [&](cg::Context& c) {
                                                     ui::drawString(c, text, bounds.offsetBy(0, yOffset), attributes);
                                                 }));
}

// ---- waveform and sounding steps

void BrenikAUv3ViewController::updateWaveformView(bool regenerate) {
    // Does nothing unless regenerate is true and both the view model and the engine are there.
    if (!viewModel_ || !regenerate || !getBrenikPlugin())
        return;
    // Only marks the strips as stale. The model is rebuilt now, but checkActiveSteps() draws it at
    // a later tick, when the samples of all steps are in.
    waveformRedraw_ = true;
    viewModel_->generateRhythmWaveform();
    updateRhythmControls();
}

void BrenikAUv3ViewController::performanceDidChange() {
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    // The rebuild runs on the main queue whichever thread posts the notification, and the poster
    // waits for it to finish. The weak pointer lets the block do nothing if the editor has gone.
    fnd::DispatchQueue::main().sync([weakSelf] {
        if (const auto self = weakSelf.lock())
            static_cast<BrenikAUv3ViewController&>(*self).updateWaveformView(true);
    });
}

void BrenikAUv3ViewController::waveformUpdateTimerFired() {
    checkActiveSteps();
    for (int index = kRhythmStart; index <= kStepRatio; ++index)
        if (stepRedraw_[size_t(index - kRhythmStart)]) {
            // The mark is cleared before the update, so a new mark set while the update runs
            // survives for the next tick.
            stepRedraw_[size_t(index - kRhythmStart)] = false;
            updateRhythmStepText(index);
        }
}

// Queues one round of work on the main queue: first redraw the strips if they are stale and their
// data complete, then find the slot that plays, then compare its sounding steps with
// activeStepMap_. The mask is rebuilt only when that set has changed, since most ticks fall within
// a step.
void BrenikAUv3ViewController::checkActiveSteps() {
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    fnd::DispatchQueue::main().async([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        auto& editor = static_cast<BrenikAUv3ViewController&>(*self);
        const auto& model = editor.viewModel_;
        if (!model || !editor.waveformViewInactive_ || !editor.waveformViewActive_)
            return;
        bool changed = false;
        if (editor.waveformRedraw_) {
            // Some samples are still missing. The model is built again for the next tick to test,
            // and until then the old strips and mask stay as they are.
            if (!model->isRhythmUpdated()) {
                model->generateRhythmWaveform();
                return;
            }
            editor.waveformViewActive_->updateWaveform();
            editor.waveformViewInactive_->updateWaveform();
            // The steps of the strips drawn before are gone with them.
            changed = !editor.activeStepMap_.empty();
            editor.activeStepMap_.clear();
            editor.waveformRedraw_ = false;
        }
        const auto engine = editor.getBrenikPlugin();
        if (!engine || !editor.getProcessor()) {
            // Without an engine no step can be sounding, but a map emptied just above still has to
            // reach the mask.
            if (changed)
                editor.updateActiveStepMask();
            return;
        }
        const double a = engine->getParameter(kRhythmVariation);
        const int valid = engine->getNumOfValidOscs();
        // Picks the slot the variation value points to. With two oscillators the change comes at
        // 0.25, where 4 * 0.25 - 0.5 = 0.5 rounds to 1 and selects slot 2, while 0.2 gives 0.3,
        // rounds to 0 and selects slot 0. That is the same limit as in the tooltip. Slot 2 and not
        // 1, because two oscillators occupy slots 0 and 2.
        int osc = int(a);
        if (valid == 1)
            osc = 0;
        else if (valid == 2)
            osc = nearestSlot(4 * a - 0.5) > 0 ? 2 : 0;
        else if (valid == 4)
            osc = nearestSlot(4 * a - 0.5);
        // Both strips must show the same slot, or the mask would uncover steps of a different
        // waveform.
        editor.waveformViewInactive_->setCurrentOsc(osc);
        editor.waveformViewActive_->setCurrentOsc(osc);

        const auto waveform = model->getRhythmWaveform(osc);
        // The strip lies at its container's origin, so its frame can serve directly as the
        // coordinates of the mask on its layer.
        const cg::Rect frame = editor.waveformViewInactive_->frame();
        std::vector<int> sounding;
        // The steps sounding in the slot the strip shows.
        engine->getCurrentStepArray(sounding, 0, osc);
        const unsigned rhythm = waveform ? waveform->getRhythmLength() : 0;
        double x = frame.minX();
        // A missing waveform or a rhythm length of 0 skips the loop, which also keeps the division
        // below from dividing by zero.
        for (int i = 0; waveform && rhythm > 0 && i < waveform->numOfSteps(); ++i) {
            // Each step takes its share of the strip: with a strip 200 wide and a rhythm length of
            // 400, a step of length 100 is 50 wide.
            const double width = frame.width() * waveform->getStepLength(i) / rhythm;
            const bool on = std::find(sounding.begin(), sounding.end(), i) != sounding.end();
            const auto found = editor.activeStepMap_.find(i);
            if (on && found == editor.activeStepMap_.end()) {
                editor.activeStepMap_.emplace(i, std::make_pair(cg::Rect{x, frame.minY(), width, frame.height()}, 1));
                changed = true;
            } else if (!on && found != editor.activeStepMap_.end()) {
                editor.activeStepMap_.erase(found);
                changed = true;
            }
            // Silent steps move x on as well, since the place of a step depends on all the steps
            // before it.
            x += width;
        }
        if (changed)
            editor.updateActiveStepMask();
    });
}

// Turns activeStepMap_ into the mask of the accent strip, one rectangle per sounding step. A new
// mask layer replaces the old one each time.
void BrenikAUv3ViewController::updateActiveStepMask() {
    if (!waveformViewActive_)
        return;
    std::vector<cg::Rect> path;
    for (const auto& [step, entry] : activeStepMap_) {
        const cg::Rect& r = entry.first;
        // A step from 100 with width 50 becomes 101 with width 48. Steps narrower than 2 get width
        // 0 here and not a negative one.
        path.push_back({r.minX() + kWaveformMaskInset, r.minY(), std::max(0.0, r.width() - 2 * kWaveformMaskInset),
                        r.height()});
    }
    // With nothing sounding, one empty rectangle keeps the accent copy hidden.
    if (path.empty())
        path.push_back(cg::Rect{});
    auto mask = ca::ShapeLayer::layer();
    mask->setFillRule(ca::FillRule::EvenOdd);
    mask->setPath(std::move(path));
    waveformViewActive_->layer()->setMask(mask);
}

// Brings the waveform to its finished state without waiting for the timer, for the show methods
// that need a settled page.
void BrenikAUv3ViewController::finishWaveformRendering() {
    // The performance's waves are in, then what the next ticks would do runs until its
    // strips are drawn.
    if (const auto engine = getBrenikPlugin())
        engine->waitForWaves();
    // The number of rounds is limited, so the loop ends even if some samples never arrive.
    for (int tick = 0; tick < kSettlingTicks; ++tick) {
        waveformUpdateTimerFired();
        // checkActiveSteps() only queues its work on the main queue, so the run loop has to turn
        // before waveformRedraw_ can be tested.
        fnd::RunLoop::main().runUntilIdle();
        if (!waveformRedraw_)
            break;
    }
    for (const auto& view : {waveformViewInactive_, waveformViewActive_})
        if (view)
            view->finishPrerendering();
}

// ---- timer

void BrenikAUv3ViewController::createTimer() {
    // An earlier timer is stopped and dropped first, so two never run side by side.
    disposeTimer();
    waveformUpdateTimer_ = std::make_shared<AUv3TimerObject>();
    // shared_from_this() needs the editor to be owned by a shared pointer already, so this cannot
    // move into the constructor.
    waveformUpdateTimer_->setDelegate(std::static_pointer_cast<BrenikAUv3ViewController>(shared_from_this()));
}

void BrenikAUv3ViewController::disposeTimer() {
    // Stopping before letting go matters if something else still holds the timer object: it would
    // go on firing.
    if (waveformUpdateTimer_)
        waveformUpdateTimer_->stop();
    waveformUpdateTimer_.reset();
}

// Stopping first makes repeated starts harmless. Before createTimer() has run, this does nothing.
void BrenikAUv3ViewController::startTimer() {
    stopTimer();
    if (waveformUpdateTimer_)
        waveformUpdateTimer_->startWithInterval(kTimerInterval);
}

void BrenikAUv3ViewController::stopTimer() {
    if (waveformUpdateTimer_)
        waveformUpdateTimer_->stop();
}

void BrenikAUv3ViewController::timerFiredFunction(fnd::Timer&, AUv3TimerObject&) {
    waveformUpdateTimerFired();
}

// ---- tooltips

std::string BrenikAUv3ViewController::getTooltipText(int index) const {
    if (index == kRhythmVariation) {
        const auto engine = getBrenikPlugin();
        if (!getProcessor() || !engine)
            return {};
        // The limit belongs to the second variation: 0.25 reads "VAR 2" and 0.2 reads "VAR 1".
        return engine->getParameter(kRhythmVariation) >= kSecondVariation ? "VAR 2" : "VAR 1";
    }
    if (!tooltipViewModel_)
        return {};
    // The current value is stored in the tooltip model first, because the text requested next is
    // made from what the model holds.
    tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
    return tooltipViewModel_->getTooltip(static_cast<unsigned long>(index));
}

// Finds the view to anchor the tooltip to and passes on to the overload that shows it. Controls
// that are not a VIControl get none.
void BrenikAUv3ViewController::showTooltip(ui::Control& sender, bool) {
    if (!tooltip_ || !dynamic_cast<VIControl*>(&sender))
        return;
    const ui::View* at = &sender;
    if (const auto* leds = dynamic_cast<SVToggleLeds*>(&sender); leds && leds->button())
        at = leds->button().get();
    // A segmented control is not in the view tree, so its own frame says nothing about its place
    // on screen; its first button stands in for it.
    if (const auto* segmented = dynamic_cast<VISegmentedControl*>(&sender); segmented && !segmented->buttons().empty())
        at = segmented->buttons().front().get();
    showTooltip(sender, int(sender.tag()), tooltip_->convertFrame(*at));
}

// Reads the scale mode as an unsigned 32-bit value. If the stored value has another type or is
// absent, 0 is written back in the right type, so this const getter can change the controller's
// state.
unsigned BrenikAUv3ViewController::retrieveScaleMode() const {
    velmar::pelk::SVController* controller = getController();
    if (!controller)
        return 0;
    const boxed value = controller->getParameter(SVPlugin_Parameter_ScaleMode);
    if (value.is<uint32_t>())
        return value.get<uint32_t>();
    controller->setParameter(SVPlugin_Parameter_ScaleMode, boxed(uint32_t(0)));
    return 0;
}

// Lists the pairs of views that overlap on purpose, each with its reason, for the layout check. A
// pair is named only when both of its views exist. The entries hold bare pointers, so the list is
// good only as long as the views are.
std::vector<EditorLayoutCheck::Allowance> BrenikAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances;
    if (progButton_ && programDisplay_)
        allowances.push_back({"", "", "the program's name shows in the button that opens the browser",
                              progButton_.get(), programDisplay_.get()});
    if (rhythmButton_ && rhythmDisplay_)
        allowances.push_back({"", "", "the pattern's name shows in the button that opens the pattern list",
                              rhythmButton_.get(), rhythmDisplay_.get()});
    // The accent copy of the strip lies on the strip, masked to the steps sounding now.
    if (waveformViewInactive_ && waveformViewActive_)
        allowances.push_back({"", "", "the sounding steps' copy of the waveform strip lies on the strip",
                              waveformViewInactive_->waveformView().get(),
                              waveformViewActive_->waveformView().get()});
    if (!layout_)
        return allowances;
    const auto& controls = layout_->uiControls;
    // An index beyond the table gives null, so an empty table, as before the page is built, yields
    // no control pairs.
    auto control = [&](int index) { return size_t(index) < controls.size() ? controls[size_t(index)].get() : nullptr; };
    const std::pair<int, const ui::View*> displays[] = {
        {kRhythmStart, layout_->rhythmStartDisplayImageView.get()},
        {kLoopStart, layout_->rhythmLoopStartDisplayImageView.get()},
        {kLoopEnd, layout_->rhythmLoopEndDisplayImageView.get()},
        {kStepRatio, layout_->rhythmRatioDisplayImageView.get()},
        {kAmpType, layout_->ampTypeDisplayImageView.get()},
    };
    for (const auto& [index, display] : displays)
        if (control(index) && display)
            allowances.push_back({"", "", "the display lies over its control, which takes its touches",
                                  control(index), display});
    return allowances;
}

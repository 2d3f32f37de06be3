/*
 * Builds and runs the editor panel: record tables say which parameter gets which control and
 * where, and addControls turns them into views kept in a table indexed by parameter number.
 * Loading has a fixed order, since the pages must exist before the controls, and page 1 before the
 * patch panel built on it. Engine changes enter through parameterUpdated, which hands patch
 * parameters to the panel and the rest to the base class. A timer drives the cable animation and
 * the MG LEDs while the view is showing, and releaseOutlets takes the built views down again.
 */
#include "HespaAUv3ViewController.h"

#include "HespaTooltipProvider.h"
#include "ui/Font.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVToggleSwitchLeds.h"

namespace {

using Rec = HespaAUv3ViewController::ParamRec;
using Kind = HespaAUv3ViewController::Kind;
using Roles = SVHespaImageDistributor;

// In knob records the third field is an index into kKnobImageNames, here 0; the on-screen size is
// set by the frame alone.
Rec small(int parameter, const char* label, double x, double y) {
    return {parameter, Kind::kKnob, 0, label, {x, y, 42, 42}};
}
Rec large(int parameter, const char* label, double x, double y) {
    return {parameter, Kind::kKnob, 1, label, {x, y, 65, 65}};
}
Rec scaleKnob(int parameter, const char* label, double x, double y) {
    return {parameter, Kind::kKnob, 2, label, {x, y, 56, 56}};
}
// For toggles the same field holds the role of the "off" picture. addControls takes role + 1 for
// "on", so the two roles must stay neighbours in the image distributor.
Rec toggle(int parameter, const char* label, int role, double x, double y) {
    return {parameter, Kind::kToggle, role, label, {x, y, 28, 15}};
}

// The order must match the indices 0, 1 and 2 written by small, large and scaleKnob.
const char* const kKnobImageNames[] = {"Hespa_Small_Knob", "Hespa_Large_Knob", "Hespa_Scale_Knob"};
constexpr int kKnobFrames = 128;
constexpr int kLegato = 7;
const cg::Rect kLegatoLedFrame{585, 232, 15, 15};

// Stepped selectors turn over only part of their filmstrip: highest and lowest frame.
bool travelLimits(int parameter, int& highest, int& lowest) {
    // The products are cut to whole frames: of 128 frames, parameters 0 and 3 use 35 to 92,
    // parameters 2 and 5 use 42 to 85, and parameters 23 and 29 use 38 to 89.
    const double r = kKnobFrames;
    switch (parameter) {
    case 0:
    case 3:
        highest = int(0.72 * r), lowest = int(0.28 * r);
        return true;
    case 2:
    case 5:
        highest = int(0.666 * r), lowest = int(0.333 * r);
        return true;
    case 23:
    case 29:
        highest = int(0.7 * r), lowest = int(0.3 * r);
        return true;
    default:
        // Both outputs are left untouched here, so the caller may use them only after a true
        // result.
        return false;
    }
}

// Page 1's view: touches that no control takes go to the patch panel, then on.
class HespaPatchPage : public ui::ImageView {
public:
    using ui::ImageView::ImageView;
    // Not owned: the controller holds the panel. It is null until setupLayer connects it, and the
    // handlers test for that.
    HespaPatchPanel* panel = nullptr;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override {
        if (panel)
            panel->touchesBegan(touches);
        ui::ImageView::touchesBegan(touches, event);
    }
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override {
        if (panel)
            panel->touchesMoved(touches);
        ui::ImageView::touchesMoved(touches, event);
    }
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override {
        if (panel)
            panel->touchesEnded(touches);
        ui::ImageView::touchesEnded(touches, event);
    }
    // A cancelled touch is passed on as well, so that a panel that saw the touch begin also learns
    // that it will not end normally.
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override {
        if (panel)
            panel->touchesCancelled(touches);
        ui::ImageView::touchesCancelled(touches, event);
    }
};

} // namespace

// The rows live in function-local statics, so the returned reference stays valid for later calls.
// Every page number other than 0 yields page 1's rows. Among parameters 0 to 38, the numbers 21,
// 27 and 33 have no row and so get no control here.
const std::vector<HespaAUv3ViewController::ParamRec>& HespaAUv3ViewController::pageRecords(int page) {
    static const std::vector<ParamRec> page0 = {
        small(0, "WAVEFORM", 53, 46),   small(1, "SHAPE", 54, 131),     scaleKnob(2, "SCALE", 47, 208),
        small(3, "WAVEFORM", 146, 46),  small(4, "TUNE", 146, 131),     scaleKnob(5, "SCALE", 140, 208),
        small(8, "VCO1", 238, 46),      small(9, "VCO2", 238, 131),     small(10, "NOISE", 238, 215),
        large(11, "CUTOFF", 329, 38),   small(12, "PEAK", 340, 131),    small(13, "KBD AMT", 340, 215),
        small(14, "ATTACK", 456, 41),   small(15, "DECAY", 547, 41),    small(16, "SUSTAIN", 456, 126),
        small(17, "RELEASE", 547, 127), large(18, "VOLUME", 653, 39),   small(19, "DRIVE", 664, 131),
        small(20, "TONE", 664, 216),    small(6, "PORTAMENTO", 456, 223),
        {kLegato, Kind::kToggleWithLed, Roles::kToggleOff, "LEGATO", {543, 226, 43, 25}},
    };
    static const std::vector<ParamRec> page1 = {
        small(22, "AMOUNT", 54, 70),
        small(23, "WAVEFORM", 54, 149),
        small(24, "FREQ", 54, 226),
        toggle(25, "KEY", Roles::kToggleKeyOff, 86, 124),
        toggle(26, "BPM", Roles::kToggleBpmOff, 34, 124),
        small(28, "AMOUNT", 146, 71),
        small(29, "WAVEFORM", 146, 149),
        small(30, "FREQ", 146, 226),
        toggle(31, "KEY", Roles::kToggleKeyOff, 179.5, 124),
        toggle(32, "BPM", Roles::kToggleBpmOff, 126.5, 124),
        small(34, "AMOUNT", 239, 71),
        small(35, "A", 238, 149),
        small(36, "D", 330, 148),
        small(37, "S", 238, 226),
        small(38, "R", 330, 226),
    };
    return page == 0 ? page0 : page1;
}

HespaAUv3ViewController::HespaAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<HespaTooltipProvider>(),
                                       HespaImageLocator::bundle()),
      layout_(std::make_unique<HespaUILayout>()) {}

// Whatever can call back goes first: the timer is stopped and destroyed before releaseOutlets
// frees the panel and the LEDs that each tick uses.
HespaAUv3ViewController::~HespaAUv3ViewController() {
    removeObserver();
    stopTimer();
    timer_.reset();
    releaseOutlets();
    releaseKeyboardSection();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// The distributor is made on first use and kept, so every set-up step draws its pictures from the
// same object.
SVHespaImageDistributor& HespaAUv3ViewController::imageManager() {
    if (!imageManager_)
        imageManager_ = std::make_unique<SVHespaImageDistributor>(imageBundle());
    return *imageManager_;
}

// ---- lifecycle

void HespaAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    // This step has to come first: it sizes the control table and creates the pages that the
    // controls, the MG LEDs and the patch panel are attached to.
    setupOutlets();
    timer_ = std::make_unique<AUv3TimerObject>();
    // The aliasing shared_ptr points at the delegate base but shares the controller's ownership
    // count. shared_from_this needs a controller already held by a shared_ptr, so this cannot move
    // into the constructor.
    timer_->setDelegate(std::shared_ptr<AUv3TimerObjectDelegate>(shared_from_this(), this));
    setupKeyboard();
    setupMacroControls();
    setupProgramSection();
    setupTab();
    setupLayer();
}

void HespaAUv3ViewController::viewWillAppear(bool animated) {
    SorvikInstrumentEditorController::viewWillAppear(animated);
    // Paired with the stopTimer in viewWillDisappear, so a hidden editor does no animation work.
    startTimer();
    if (patchPanel_) {
        // The panel fetches its patch parameters before it updates the patching, so the update
        // works from current values.
        patchPanel_->retrievePatchParams();
        patchPanel_->updatePatching(false);
    }
    updatePage();
    updateControls();
}

void HespaAUv3ViewController::viewWillDisappear(bool animated) {
    SorvikInstrumentEditorController::viewWillDisappear(animated);
    stopTimer();
}

void HespaAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    const cg::Rect bounds = view()->bounds();
    if (baseView_)
        baseView_->setFrame(bounds);
    // Layout passes can come without a change of size. Comparing with the last bounds limits the
    // page and patch updates to real changes, while the base view gets its frame on each pass.
    if (bounds != previousBounds_) {
        updatePage();
        if (patchPanel_)
            patchPanel_->updatePatching(true);
        previousBounds_ = bounds;
    }
}

// ---- values from the engine

void HespaAUv3ViewController::parameterUpdated(int index) {
    if (!controlTable())
        return;
    // Patch parameters are dealt with completely here and never reach the base class's handling at
    // the end.
    if (HespaPatchPanel::isPatchOutParams(index)) {
        if (tooltipViewModel_)
            tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
        if (patchPanel_)
            patchPanel_->patchParamChanged();
        return;
    }
    // Parameters without a control still keep the tooltip texts that depend on them right.
    const auto& table = layout_->uiControls;
    if (tooltipViewModel_ && index >= 0 && (size_t(index) >= table.size() || !table[size_t(index)]))
        tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
    SorvikInstrumentEditorController::parameterUpdated(index);
}

// ---- panel

void HespaAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();

    setupBaseView(imageManager().image(Roles::kBackground));

    // One empty entry per macro parameter. addControls fills entries by parameter number, and
    // those left null mark parameters without a control, which parameterUpdated tests for.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout_->pages.clear();
    for (uint64_t i = 0; i < layout_->numberOfPages; ++i) {
        // Only page 1 needs the subclass that forwards touches; setupLayer later finds it by a
        // dynamic_cast.
        auto page = i == 1 ? std::make_shared<HespaPatchPage>(pageFrame()) : std::make_shared<ui::ImageView>(pageFrame());
        addPage(page, i);
        layout_->pages.push_back(std::move(page));
    }
}

void HespaAUv3ViewController::setupKeyboard() {
    auto& images = imageManager();
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         images.image(Roles::kOctDown), images.image(Roles::kOctUp), images.image(Roles::kScaleButton),
                         {images.image(Roles::kKeyWhite), images.image(Roles::kKeyWhiteOn),
                          images.image(Roles::kKeyBlack), images.image(Roles::kKeyBlackOn)},
                         false);
}

void HespaAUv3ViewController::setupMacroControls() {
    // Without a processor neither controls nor MG LEDs are made. The table then keeps its null
    // entries and the LED pointers stay empty, which is why their users test for null.
    if (!getProcessor())
        return;
    for (int page = 0; page < int(layout_->pages.size()); ++page)
        addControls(page);

    auto& images = imageManager();
    // Both pictures are set once, so a later setHighlighted is enough to switch the LED. The
    // frames are in page 1's coordinates.
    auto led = [&](const cg::Rect& frame) {
        auto view = std::make_shared<ui::ImageView>(frame);
        view->setImage(images.image(Roles::kLedOff));
        view->setHighlightedImage(images.image(Roles::kLedOn));
        if (layout_->pages.size() > 1)
            layout_->pages[1]->addSubview(view);
        return view;
    };
    layout_->mg1LED = led({91, 33, 15, 15});
    layout_->mg2LED = led({179.5, 33, 15, 15});
    updateControls();
}

void HespaAUv3ViewController::addControls(int pageIndex) {
    const auto& page = layout_->pages[size_t(pageIndex)];
    auto& images = imageManager();
    auto& table = layout_->uiControls;
    for (const ParamRec& row : pageRecords(pageIndex)) {
        std::shared_ptr<VIControl> control;
        if (row.kind == kKnob) {
            auto knob = std::make_shared<SVOptSliderButton>(row.frame);
            // A parameter that reports a resolution of 0 gets 128 steps.
            const uint64_t steps = getMacroParameterResolution(row.parameter);
            knob->setKnobResolution(int64_t(steps ? steps : 128));
            knob->setAnimatingImagesName(kKnobImageNames[row.image], kKnobFrames, imageBundle());
            int highest = 0, lowest = 0;
            // Only the stepped selectors get image bounds; other knobs keep the limits they were
            // created with.
            if (travelLimits(row.parameter, highest, lowest)) {
                knob->setImageBoundMax(highest);
                knob->setImageBoundMin(lowest);
            }
            addContinuousTargets(*knob);
            page->addSubview(knob);
            control = knob;
        } else if (row.kind == kToggle) {
            // The touch area grows by 6 points on each side and the image insets take the same 6
            // off again, so the picture keeps its place. A 28 by 15 switch at (86, 124) becomes a
            // 40 by 27 target at (80, 118). Change both numbers together.
            auto toggle = std::make_shared<SVToggleSwitch>(row.frame.insetBy(-6, -6));
            toggle->setToggleImages({images.image(row.image), images.image(row.image + 1)});
            toggle->setImageEdgeInsets({6, 6, 6, 6});
            toggle->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                              ui::ControlEvents::ValueChanged);
            page->addSubview(toggle);
            control = toggle;
        } else {
            // The container stays outside the view tree; its switch and LED are on the page.
            auto container = std::make_shared<SVToggleSwitchLeds>(row.frame);
            auto toggle = std::make_shared<SVToggleSwitch>(row.frame);
            toggle->setToggleImages({images.image(Roles::kToggleOff), images.image(Roles::kToggleOn)});
            // The inner switch needs its own tag, because the common setTag after the branches
            // reaches only the container.
            toggle->setTag(row.parameter);
            auto led = std::make_shared<ui::Button>(ui::ButtonType::Custom, kLegatoLedFrame);
            // The LED only displays, so it must not take touches meant for the controls around it.
            led->setUserInteractionEnabled(false);
            led->setBackgroundImage(images.image(Roles::kLedOff), ui::ControlState::Normal);
            led->setBackgroundImage(images.image(Roles::kLedOn), ui::ControlState::Selected);
            container->setButton(toggle);
            container->setLeds({led});
            container->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                                 ui::ControlEvents::ValueChanged);
            page->addSubview(toggle);
            page->addSubview(led);
            // The table entry is what keeps the container alive, as no view holds it.
            control = container;
        }
        control->setTag(row.parameter);
        // A row whose number lies beyond the engine's parameter count still shows its control on
        // the page, but gets no table entry.
        if (row.parameter >= 0 && size_t(row.parameter) < table.size())
            table[size_t(row.parameter)] = control;
    }
}

void HespaAUv3ViewController::setupProgramSection() {
    auto& images = imageManager();
    setupProgramButtons({images.image(Roles::kProgramDec), images.image(Roles::kProgramInc),
                         images.image(Roles::kProgramDisplay), progDecFrame(), {4, 4, 4, 0},
                         progIncFrame(), {4, 0, 4, 4}, progButtonFrame(), progDisplayFrame(), 10});
}

void HespaAUv3ViewController::setupTab() {
    if (!baseView_)
        return;
    auto& images = imageManager();
    // Button and LEDs are created only where missing, so a repeated call adds no second set over
    // the first.
    if (!layout_->tabButton) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{117, 30, 46, 27});
        button->setImage(images.image(Roles::kTabButton), ui::ControlState::Normal);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        button->addTarget([this](ui::Control& s) { tabButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
        baseView_->addSubview(button);
        layout_->tabButton = std::move(button);
    }
    for (int i = 0; i < 2; ++i) {
        if (layout_->tabLeds[size_t(i)])
            continue;
        auto led = std::make_shared<ui::ImageView>(cg::Rect{163, i == 0 ? 28.0 : 45.0, 15, 15});
        led->setImage(images.image(Roles::kLedOff));
        led->setHighlightedImage(images.image(Roles::kLedOn));
        // showPageLayout compares this tag with the current page number to decide which LED is
        // lit.
        led->setTag(i);
        baseView_->addSubview(led);
        layout_->tabLeds[size_t(i)] = std::move(led);
    }
}

void HespaAUv3ViewController::setupLayer() {
    if (layout_->pages.size() < 2)
        return;
    auto* page = layout_->pages[1].get();
    // The panel gets the page as a raw pointer and so must not outlive it. The last argument is
    // cut to 32 bits and cannot be turned back into a pointer on a 64-bit system.
    patchPanel_ = std::make_unique<HespaPatchPanel>(*this, page, uint32_t(reinterpret_cast<uintptr_t>(this)));
    patchPanel_->cableColor = {0, 0.3147, 0.3059, 1};
    patchPanel_->cableHighlightColor = {0, 0.44058, 0.42826, 1};
    patchPanel_->setupLayer();
    // From here on page 1 passes its touches to the panel.
    if (auto* patchPage = dynamic_cast<HespaPatchPage*>(page))
        patchPage->panel = patchPanel_.get();
}

void HespaAUv3ViewController::redisplayJackIndicator(const cg::Rect& rect) {
    if (layout_->pages.size() > 1)
        layout_->pages[1]->setNeedsDisplayInRect(rect);
}

void HespaAUv3ViewController::tabButtonPushed(ui::Control&) {
    const uint64_t current = layout_->currentPageNumber;
    // The last page wraps to the first: with two pages, 0 goes to 1 and 1 goes to 0. With a single
    // page next equals current, and nothing is switched.
    const uint64_t next = current + 1 < layout_->numberOfPages ? current + 1 : 0;
    const bool changed = next != current;
    if (changed) {
        layout_->currentPageNumber = next;
        updatePage();
    }
    if (patchPanel_) {
        // A cable being dragged is dropped on every press, even if the page stays the same. The
        // patching is updated only on arrival at page 1.
        patchPanel_->cancelTrackingPatch();
        if (changed && next == 1)
            patchPanel_->updatePatching(true);
    }
}

void HespaAUv3ViewController::showPageLayout(HespaUILayout& layout) {
    const bool hidden = layout.hidden;
    if (layout.tabButton)
        layout.tabButton->setHidden(hidden);
    for (const auto& led : layout.tabLeds) {
        if (!led)
            continue;
        led->setHidden(hidden);
        led->setHighlighted(!hidden && uint64_t(led->tag()) == layout.currentPageNumber);
    }
    // Pages are matched by tag and not by position, so each page's tag must be its number.
    for (const auto& page : layout.pages)
        page->setHidden(hidden || uint64_t(page->tag()) != layout.currentPageNumber);
    // These LEDs are subviews of page 1, so only the flag for the whole layout is applied to them.
    for (const auto& led : {layout.mg1LED, layout.mg2LED})
        if (led)
            led->setHidden(hidden);
}

void HespaAUv3ViewController::updatePage() {
    showPageLayout(*layout_);
    const uint64_t current = layout_->currentPageNumber;
    if (layout_->hidden || current >= layout_->pages.size())
        return;
    const auto& page = layout_->pages[size_t(current)];
    // Backgrounds are loaded when a page is first shown: page 0 asks for "Hespa_Layer_0", and a
    // page never opened loads none.
    if (!page->image())
        page->setImage(loadImage("Hespa_Layer_" + std::to_string(current)));
}

void HespaAUv3ViewController::releaseOutlets() {
    // The list holds addresses so that reset clears the layout's own pointers; a list of
    // shared_ptr values would only clear copies.
    for (auto* led : {&layout_->mg1LED, &layout_->mg2LED}) {
        if (*led)
            (*led)->removeFromSuperview();
        led->reset();
    }
    // The panel goes while its page still exists, since it was given a raw pointer to that page.
    patchPanel_.reset();
    for (const auto& control : layout_->uiControls) {
        if (!control)
            continue;
        control->removeFromSuperview();
        // Removing the container does not touch its switch and LED, which were added to the page
        // directly, so they are taken off one by one.
        if (auto* leds = dynamic_cast<SVToggleSwitchLeds*>(control.get())) {
            if (leds->button())
                leds->button()->removeFromSuperview();
            for (const auto& led : leds->leds())
                led->removeFromSuperview();
        }
    }
    layout_->uiControls.clear();
    for (const auto& page : layout_->pages)
        page->removeFromSuperview();
    layout_->pages.clear();
    if (layout_->tabButton)
        layout_->tabButton->removeFromSuperview();
    layout_->tabButton.reset();
    for (auto& led : layout_->tabLeds) {
        if (led)
            led->removeFromSuperview();
        led.reset();
    }
    // A later updatePage now returns before it looks for a page.
    layout_->hidden = true;
}

// ---- timer and MG LEDs

void HespaAUv3ViewController::startTimer() {
    if (!timer_)
        return;
    // Stopping first makes a repeated start a plain restart, and the animation counter begins
    // again from zero.
    timer_->stop();
    if (patchPanel_)
        patchPanel_->timerCounter = 0;
    timer_->startWithInterval(kTimerInterval);
}

void HespaAUv3ViewController::stopTimer() {
    if (timer_)
        timer_->stop();
}

void HespaAUv3ViewController::timerFiredFunction(fnd::Timer&, AUv3TimerObject&) {
    timerFired();
}

void HespaAUv3ViewController::timerFired() {
    if (patchPanel_)
        patchPanel_->updatePatchCableAnimation();
    updateMGLED();
}

void HespaAUv3ViewController::updateMGLED() {
    // The LEDs are visible only on page 1, so the engine is not asked on other pages. They keep
    // their last state until the first tick after a return.
    if (!getPlugin() || layout_->currentPageNumber != 1)
        return;
    if (layout_->mg1LED)
        layout_->mg1LED->setHighlighted(getMG1Led());
    if (layout_->mg2LED)
        layout_->mg2LED->setHighlighted(getMG2Led());
}

// Reads as 0 when there is no processor or it has no tone generator, so callers cannot tell that
// from a real 0.
float HespaAUv3ViewController::getStatus(int index) const {
    auto* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    return generator ? generator->getStatus(index) : 0.0f;
}

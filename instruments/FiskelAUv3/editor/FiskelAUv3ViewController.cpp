/*
 * Runs the Fiskel panel: three pages (sample, arpeggiator, effect) under a common header, and two
 * rows of pads that play the parts of one sliced sample. A control's tag is its macro parameter
 * index; user actions write the parameter, and parameterUpdated brings engine changes back to the
 * views unless a finger is on them. Pages are built when first shown, so code that touches their
 * views has to allow for missing ones. Waveform pictures are rendered on a serial queue and
 * applied on the main queue, which is also when the sample's frame count, and with it the marker
 * editor, becomes current.
 */
#include "FiskelAUv3ViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "foundation/Clock.h"
#include "foundation/HostClock.h"
#include "foundation/RunLoop.h"
#include "graphics/Context.h"
#include "padengine/CorvoPCMSampleSlicer.h"
#include "plugin/CParameter.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/SVEventNotifier.h"
#include "samples/CorvoPCMSample.h"
#include "samples/CorvoSampleLibrary.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "sampleimport/SVSampleNames.h"
#include "ui/NavigationController.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "ui/Touch.h"

using velmar::sorvik::plugin::corvo::CorvoPCMSample;
using velmar::sorvik::plugin::corvo::CorvoPCMSampleSlicer;

namespace {

constexpr const char* kSampleSelectedNotification = "SVSampleImportSampleSelected";
constexpr const char* kSampleIdKey = "SVSampleImportSampleID";
// The waveform picture and the slicer load a sample with the same limit, so the markers and the
// slices are scaled by the same number of frames.
constexpr float kMaximumSampleSeconds = 10.0f;

ui::Color rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

const ui::Color kAccent = rgb(94, 247, 241);
const ui::Color kLine = rgb(47, 215, 189);

// A mode number, which is also its button's tag, indexes this table and the colours below. The
// last mode edits markers and has no single part parameter, so the offset and step tables have one
// entry fewer.
const char* const kModeTitles[] = {"PITCH", "ATTACK", "DECAY", "REVERSE", "FX", "REPEAT", "PAN", "LEVEL", "GROUP",
                                   "MARKER"};
const int kModeColors[10][3] = {{213, 158, 5},  {134, 233, 80},  {0, 236, 147},  {54, 226, 229}, {59, 154, 226},
                                {68, 109, 226}, {113, 117, 231}, {185, 101, 202}, {187, 68, 69},  {131, 231, 230}};
// The slot of each mode's parameter within a part, counted from 1; slots 1 and 2 hold the part's
// start and end. The order differs from that of the buttons: PAN is slot 8 and LEVEL slot 7.
const int kModeOffsets[9] = {3, 4, 5, 6, 10, 11, 8, 7, 9};
// How many steps a coarse shift moves, per mode. For PITCH, whose text counts 10 per step, 10
// steps change the shown value by 100.
const int kCoarseSteps[9] = {10, 20, 20, 1, 1, 1, 8, 8, 1};
// One colour for each pair of neighbouring pads, so pads 0 and 1 share the first.
const int kPadColors[8][3] = {{106, 236, 235}, {247, 200, 104}, {84, 193, 228},  {185, 111, 204},
                              {224, 224, 224}, {246, 235, 112}, {216, 236, 129}, {236, 85, 86}};

// A label's position is its button's tag, and the tag is written as the parameter's step, so the
// order of both lists must match the order of the steps.
const char* const kArpModeLabels[] = {"UP", "DOWN", "UP/DOWN", "AS PLAYED"};
const char* const kArpRates[] = {"1/1",  "1/2",  "1/2T",  "1/4",  "1/4T",  "1/8",
                                 "1/8T", "1/16", "1/16T", "1/32", "1/32T", "1/64"};

ui::Font helvetica(double size) { return ui::Font::fontWithName("HelveticaNeue", size); }

// Labels take no touches, so they can lie on a button or pad without blocking it.
std::shared_ptr<ui::Label> makeLabel(const cg::Rect& frame, const std::string& text, double size,
                                     const ui::Color& color) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(helvetica(size));
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(cg::TextAlignment::Center);
    label->setUserInteractionEnabled(false);
    return label;
}

} // namespace

// The provider is created here, handed to the base class and then fetched back with its real type;
// the static cast relies on the base holding exactly this object.
FiskelAUv3ViewController::FiskelAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<FiskelTooltipProvider>(),
                                       FiskelImageLocator::bundle()),
      serialQueue_(fnd::DispatchQueue::makeSerial("com.velmar.sorvik.fiskel.wavegenerator")),
      rippleFx_(nullptr) {
    fiskelTooltips_ = std::static_pointer_cast<FiskelTooltipProvider>(tooltipViewModel_);
}

// What could call back into the controller is cut off first: both timers, the notification
// observers and the delegates. Blocks already waiting on the main queue hold only a weak reference
// to alive_ and give up once the members are gone.
FiskelAUv3ViewController::~FiskelAUv3ViewController() {
    *alive_ = false;
    stopTimer();
    disposeLongPressTimer();
    fnd::NotificationCenter::defaultCenter().removeObserversOf(this);
    mediator_.setDelegate(nullptr);
    if (subVc_)
        subVc_->setDelegate(nullptr);
    // Renders still queued finish before the controller's members go.
    if (serialQueue_)
        serialQueue_->sync([] {});
}

// ---- life cycle

void FiskelAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    setupOutlets();
    setupTooltipColor();
    if (tooltip_) {
        tooltip_->setTextColor(rgb(112, 218, 195));
        tooltip_->setTextBackgroundColor(ui::Color(0, 0, 0, 0.9));
        tooltip_->setBorderColor(rgb(112, 218, 195, 0.8));
    }
    // Pads and part sliders are created with provisional or empty frames, so the layout has to run
    // once after the outlets exist.
    layoutControls();
}

void FiskelAUv3ViewController::viewWillAppear(bool animated) {
    SorvikInstrumentEditorController::viewWillAppear(animated);
    // The observer is registered with this controller as its owner, which is the key the
    // destructor uses to remove it.
    fnd::NotificationCenter::defaultCenter().addObserver(
        kSampleSelectedNotification, nullptr, [this](const fnd::Notification& n) { sampleChanged(n); }, this);
}

void FiskelAUv3ViewController::viewDidAppear(bool animated) {
    SorvikInstrumentEditorController::viewDidAppear(animated);
    // The timer runs only while the panel is visible; viewDidDisappear stops it again.
    startTimer();
}

void FiskelAUv3ViewController::viewDidDisappear(bool animated) {
    SorvikInstrumentEditorController::viewDidDisappear(animated);
    dismissPopover(false);
    stopTimer();
    disposeLongPressTimer();
}

void FiskelAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    // The flag is cleared before the layout, so one size change leads to one pass over the
    // controls.
    if (viewSizeChanged_) {
        viewSizeChanged_ = false;
        layoutControls();
    }
    // The picture is rendered for an exact size and has to be made anew when the view's size
    // changes. The size is stored before the request, so further layout passes do not queue the
    // same rendering again.
    if (waveformView_ && waveformView_->bounds().size != waveformImageSize_) {
        waveformImageSize_ = waveformView_->bounds().size;
        setupWaveformImage(sampleHashForWaveform_, waveformImageSize_);
    }
}

// ---- building

std::shared_ptr<ui::Image> FiskelAUv3ViewController::headerButtonImage(cg::Size size, bool hilite) const {
    // The border is the outer colour left visible around an inner rectangle that is 1 point
    // smaller on each side.
    const ui::Color outer = hilite ? rgb(96, 214, 189) : rgb(57, 129, 113);
    const ui::Color inner = hilite ? rgb(22, 96, 85) : rgb(14, 57, 51);
    return ui::Image::imageWithSize(size, 0, false, [=](cg::Context& c) {
        c.setFillColor(outer);
        c.fillRect({0, 0, size.width, size.height});
        c.setFillColor(inner);
        c.fillRect({1, 1, size.width - 2, size.height - 2});
    });
}

std::shared_ptr<ui::Button> FiskelAUv3ViewController::makeHeaderButton(const std::string& title,
                                                                       const cg::Rect& frame) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    button->setTitle(title, ui::ControlState::Normal);
    // The normal title is the accent colour at 85 percent, so that a selected or pressed button
    // stands out by its text as well as by its background.
    const ui::Color dim{kAccent.red() * 0.85, kAccent.green() * 0.85, kAccent.blue() * 0.85, 1};
    button->setTitleColor(dim, ui::ControlState::Normal);
    button->setTitleColor(kAccent, ui::ControlState::Selected);
    button->setTitleColor(kAccent, ui::ControlState::Highlighted);
    button->setBackgroundImage(headerButtonImage(frame.size, false), ui::ControlState::Normal);
    button->setBackgroundImage(headerButtonImage(frame.size, true), ui::ControlState::Selected);
    button->setBackgroundImage(headerButtonImage(frame.size, true), ui::ControlState::Highlighted);
    button->titleLabel()->setFont(helvetica(10));
    return button;
}

void FiskelAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    baseView_ = std::make_shared<ui::ImageView>(view()->bounds());
    baseView_->setImage(loadImage("Fiskel_background"));
    baseView_->setContentMode(ui::ContentMode::TopLeft);
    baseView_->setUserInteractionEnabled(true);
    baseView_->setMultipleTouchEnabled(true);
    view()->addSubview(baseView_);
    rippleFx_ = std::make_unique<AUv3RippleAnimationController>(baseView_);
    // The order of these calls is the stacking order: pages and pads first, then the scanline
    // overlay and the reflection above them. Both top layers refuse touches, or they would block
    // the controls below.
    setupPages();
    setupPads();
    crtOverlayView_ = std::make_shared<SVFiskelScanlineOverlayView>(cg::Rect{38, 52, 692, 270});
    crtOverlayView_->setUserInteractionEnabled(false);
    baseView_->addSubview(crtOverlayView_);
    reflectionView_ = std::make_shared<ui::ImageView>(cg::Rect{39, 52, 693, 270});
    reflectionView_->setUserInteractionEnabled(false);
    reflectionView_->setImage(loadImage("Fiskel_reflection"));
    reflectionView_->setAlpha(0.55);
    baseView_->addSubview(reflectionView_);
    hiliteModeButton();
    // The current page has to exist before the next two calls, because the waveform and the
    // markers are skipped while their views are missing.
    setupCurrentPage();
    updateWaveformInfo();
    updateEditRegion();
}

// Makes three empty, hidden containers; setupCurrentPage fills one when it is first needed. The
// header is added after them and so lies above them.
void FiskelAUv3ViewController::setupPages() {
    for (int64_t page = 0; page < 3; ++page) {
        auto view = std::make_shared<ui::View>(cg::Rect{0, 0, 768, 329});
        view->setTag(page);
        view->setHidden(true);
        view->setBackgroundColor(ui::Color::clearColor());
        view->setMultipleTouchEnabled(true);
        paramPages_.push_back(view);
        baseView_->addSubview(view);
    }
    headerView_ = std::make_shared<ui::View>(cg::Rect{57, 60, 658, 40});
    headerView_->setBackgroundColor(ui::Color::clearColor());
    headerView_->layer()->setBorderWidth(1);
    headerView_->layer()->setBorderColor({62 / 255.0, 181 / 255.0, 163 / 255.0, 1});
    baseView_->addSubview(headerView_);

    const char* titles[] = {"SAMPLE", "ARP", "EFFECT"};
    for (int i = 0; i < 3; ++i) {
        // The third button moves 30 points further right to leave room for the arpeggiator switch:
        // ARP ends at 342, the switch fills 342 to 372 and EFFECT starts at 376.
        const double x = 218 + 64 * i + (i == 2 ? 30 : 0);
        auto button = makeHeaderButton(titles[i], {x, 3, 60, 34});
        button->setTag(i);
        button->addTarget([this](ui::Control& sender) { pageButtonPushed(sender); }, ui::ControlEvents::TouchUpInside);
        pageButtons_.push_back(button);
        headerView_->addSubview(button);
    }
    // The header arpeggiator switch sits right after the ARP button.
    headerArpSwitch_ = std::make_shared<SVToggleSwitch>(cg::Rect{218 + 64 + 60, 3, 30, 34});
    // The switch on the arpeggiator page has the same tag, so a change of the parameter updates
    // both of them through commonControls_.
    headerArpSwitch_->setTag(kArpSwitch);
    auto arpImage = [this](bool on) {
        const cg::Size size{30, 34};
        auto box = headerButtonImage(size, on);
        return ui::Image::imageWithSize(size, 0, false, [box, on, size](cg::Context& c) {
            box->drawInRect(c, {0, 0, size.width, size.height});
            const double d = size.width / 3;
            const cg::Rect circle{(size.width - d) / 2, (size.height - d) / 2, d, d};
            if (on) {
                c.setFillColor(kAccent);
                c.fillEllipseInRect(circle);
            } else {
                c.setStrokeColor(kAccent);
                c.setLineWidth(1);
                c.strokeEllipseInRect(circle);
            }
        });
    };
    // The images are listed by state, off first and on second.
    headerArpSwitch_->setToggleImages({arpImage(false), arpImage(true)});
    // The switch reads ARP under its lamp, so it is not taken for a page button.
    auto arpCaption = makeLabel({0, 23, 30, 10}, "ARP", 7, kAccent);
    headerArpSwitch_->addSubview(arpCaption);
    headerArpSwitch_->addTarget([this](ui::Control& sender) { arpSwitchChanged(sender); },
                                ui::ControlEvents::ValueChanged);
    commonControls_.push_back(headerArpSwitch_);
    headerView_->addSubview(headerArpSwitch_);

    progButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{3, 3, 188, 34});
    progButton_->setBackgroundImage(headerButtonImage({188, 34}, true), ui::ControlState::Normal);
    progButton_->addTarget([this](ui::Control& sender) { programControlPushed(sender); }, ui::ControlEvents::TouchDown);
    headerView_->addSubview(progButton_);
    programDisplay_ = makeLabel({22, 0, 144, 34}, "", 14, kAccent);
    progButton_->addSubview(programDisplay_);
    // The arrows lie over the two ends of the program plate and are added after it, so a touch
    // there reaches the arrow and not the plate.
    progDecButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{3, 3, 34, 34});
    progDecButton_->setImage(loadImage("Fiskel_progButton_dec"), ui::ControlState::Normal);
    progDecButton_->addTarget([this](ui::Control& sender) { programDecControlPushed(sender); },
                              ui::ControlEvents::TouchUpInside);
    headerView_->addSubview(progDecButton_);
    progIncButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{157, 3, 34, 34});
    progIncButton_->setImage(loadImage("Fiskel_progButton_inc"), ui::ControlState::Normal);
    progIncButton_->addTarget([this](ui::Control& sender) { programIncControlPushed(sender); },
                              ui::ControlEvents::TouchUpInside);
    headerView_->addSubview(progIncButton_);

    sampleButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{467, 3, 188, 34});
    sampleButton_->setBackgroundImage(headerButtonImage({188, 34}, true), ui::ControlState::Normal);
    sampleButton_->addTarget([this](ui::Control& sender) { sampleButtonPushed(sender); }, ui::ControlEvents::TouchDown);
    headerView_->addSubview(sampleButton_);
    waveformLabel_ = makeLabel({27, 0, 155, 34}, "", 14, kAccent);
    waveformLabel_->setTextAlignment(cg::TextAlignment::Left);
    sampleButton_->addSubview(waveformLabel_);
    auto icon = std::make_shared<ui::ImageView>(cg::Rect{4, 7, 20, 20});
    icon->setImage(loadImage("Fiskel_progButton_inc"));
    icon->setUserInteractionEnabled(false);
    sampleButton_->addSubview(icon);
}

// ---- pages

bool FiskelAUv3ViewController::setupCurrentPage() {
    // Shows the page whose tag equals currentPage_ and hides the others, building it on its first
    // visit. The result tells the caller that new views exist and still need a layout.
    for (const auto& button : pageButtons_)
        button->setSelected(button->tag() == currentPage_);
    bool built = false;
    for (const auto& page : paramPages_) {
        const int64_t tag = page->tag();
        if (tag == currentPage_ && !pageCreated_[size_t(tag)]) {
            // Marked before the page is built, so that the page is built once even if building it
            // leads back here.
            pageCreated_[size_t(tag)] = true;
            createPage(tag);
            built = true;
        }
        page->setHidden(tag != currentPage_);
    }
    return built;
}

void FiskelAUv3ViewController::createPage(int64_t page) {
    if (page == kSamplePage)
        setupSamplePage();
    else if (page == kArpPage)
        setupArpPage();
    else if (page == kEffectPage)
        setupEffectPage();
    // New controls start at zero, so they are given the engine's values at once.
    updateAllControls();
    if (page == kEffectPage)
        selectEffectTypeCell(ui::TableViewScrollPosition::Top);
}

void FiskelAUv3ViewController::pageButtonPushed(ui::Control& sender) {
    // The detail panel belongs to the sample page's current mode, so it closes without animation
    // before the page changes, and also when the same page is pushed again.
    dismissDetailEditViewController(false);
    if (sender.tag() == currentPage_)
        return;
    currentPage_ = sender.tag();
    if (setupCurrentPage())
        layoutControls();
    // A swipe that was under way must not leave a highlighted slider behind on the hidden page.
    cancelPartSliderTracking();
}

void FiskelAUv3ViewController::layoutControls() {
    if (crtOverlayView_)
        crtOverlayView_->setFrame({38, 52, 692, 270});
    if (reflectionView_)
        reflectionView_->setFrame({39, 52, 693, 270});
    layoutPads();
    if (headerView_)
        headerView_->setFrame({57, 60, 658, 40});
    for (const auto& page : paramPages_)
        page->setFrame({0, 0, 768, 329});
    // Views of a page that has not been built do not exist yet, so each page is laid out only
    // after its creation.
    if (pageCreated_[kSamplePage])
        layoutSamplePage();
    if (pageCreated_[kArpPage])
        layoutArpPage();
    if (pageCreated_[kEffectPage])
        layoutEffectPage();
    if (programDisplay_)
        programDisplay_->setFont(helvetica(14));
}

// ---- engine-side changes

void FiskelAUv3ViewController::parameterUpdated(int index) {
    // Receives each macro parameter change. The first part refreshes views that depend on several
    // parameters; the loops below then update the sliders and switches whose tag is the index. A
    // control under a finger is not overwritten: it shows its tooltip instead, since the change
    // most likely comes from that finger.
    if (index == kSampleParameter) {
        updateWaveformInfo();
    } else if (index == kFxType) {
        updateFxLabels();
        selectEffectTypeCell(ui::TableViewScrollPosition::None);
    } else if (index == kFxEdit1 || index == kFxEdit2) {
        if (xyPad_ && xyPad_->isTracking())
            showPadToolTip();
        else
            updatePadControl();
    } else if (index == kArpSwitch || index == kArpMode || index == kArpRate) {
        // Only a part's start and end move the markers, that is a remainder of 0 or 1. With eleven
        // parameters per part, index 12 is the start of part 1, index 13 its end, and index 14
        // gives 2 and is skipped.
        updateArpButtons();
    } else if (index >= 1 && index <= kPartCount * kPartStride && (index - 1) % kPartStride <= 1) {
        // Dragging a marker writes many starts and ends in turn; reloading the markers in between
        // would move them under the finger.
        if (!regionEditor_ || !regionEditor_->isTracking())
            updateEditRegion();
    }
    // The provider works on its own copy of the values and has to be told of the change before a
    // tooltip is shown below.
    if (fiskelTooltips_)
        fiskelTooltips_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
    for (const auto& slider : partSliders_) {
        if (slider->tag() != index)
            continue;
        // The loop variable refers to the vector's own element, so its distance from the start of
        // the data is the part number. A copy of the pointer would break this.
        if (slider->isTracking())
            showSliderTooltip(int(&slider - partSliders_.data()));
        else
            updateFiskelControlValue(*slider);
    }
    for (const auto& control : commonControls_) {
        if (control->tag() != index)
            continue;
        auto* tracked = dynamic_cast<ui::Control*>(control.get());
        if (tracked && tracked->isTracking())
            showTooltip(*tracked);
        else
            updateFiskelControlValue(*control);
    }
}

// Works at any time: lists and views of pages that are not built yet are empty or null and are
// passed over.
void FiskelAUv3ViewController::updateAllControls() {
    updateArpButtons();
    updateFxLabels();
    updatePadControl();
    updateEditRegion();
    for (const auto& slider : partSliders_)
        updateFiskelControlValue(*slider);
    for (const auto& control : commonControls_)
        updateFiskelControlValue(*control);
}

// Copies the engine's value to a control, the counterpart of fiskelControlValueChanged. A slider
// whose tag lies outside the parameter range is disabled and shown at zero.
void FiskelAUv3ViewController::updateFiskelControlValue(ui::View& control) {
    const int index = int(control.tag());
    if (auto* toggle = dynamic_cast<SVToggleSwitch*>(&control)) {
        toggle->setValue(getMacroParameter(index));
    } else if (auto* slider = dynamic_cast<SVFiskelVerticalSlider*>(&control)) {
        const bool enabled = index >= 0 && uint64_t(index) < getNumberOfMacroParameters();
        slider->setEnabled(enabled);
        slider->setFloatValue(enabled ? getMacroParameter(index) : 0.0f);
    }
}

// The sender's tag says which parameter to write, so a slider that has been given a new tag needs
// no new action.
void FiskelAUv3ViewController::fiskelControlValueChanged(ui::Control& sender) {
    if (auto* toggle = dynamic_cast<SVToggleSwitch*>(&sender))
        setMacroParameter(int(sender.tag()), toggle->value());
    else if (auto* slider = dynamic_cast<SVFiskelVerticalSlider*>(&sender))
        setMacroParameter(int(sender.tag()), slider->floatValue());
}

// ---- update timer

void FiskelAUv3ViewController::startTimer() {
    // Stopping first keeps a second call from leaving two timers running.
    stopTimer();
    std::weak_ptr<bool> alive = alive_;
    timer_ = std::make_shared<fnd::Timer>(1.0 / 60.0, true, [this, alive](fnd::Timer&) {
        if (alive.lock())
            timerFired();
    });
    fnd::RunLoop::main().addTimer(timer_);
}

void FiskelAUv3ViewController::stopTimer() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

// Reads the play position of each part 60 times a second. A negative status means that the part is
// silent; otherwise it is the position handed to the region editor.
void FiskelAUv3ViewController::timerFired() {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    if (!generator)
        return;
    for (int part = 0; part < kPartCount; ++part) {
        const float position = generator->getStatus(part);
        const bool playing = position >= 0.0f;
        if (regionEditor_)
            regionEditor_->setHighlightRegion(part, playing, playing ? position : 0.0f);
        // The indicators belong to the sample page and are missing until that page is built.
        if (size_t(part) >= partSliderBackground_.size())
            continue;
        const auto& indicator = partSliderBackground_[size_t(part)];
        if (playing) {
            indicator->setHidden(false);
            // A playing part is lit at full strength at once, while a silent one fades out over
            // half a second. An indicator already at alpha 0 starts no further fade.
            indicator->setAlpha(1);
        } else if (indicator->alpha() != 0) {
            ui::View::animateWithDuration(0.5, 0, ui::AnimationOptions::CurveEaseOut,
                                          [indicator] { indicator->setAlpha(0); });
        }
    }
}

// ---- pads

ui::Color FiskelAUv3ViewController::retrieveHighlightColor(int index, double alpha) {
    // Two pads share a colour: index 5 takes entry 2. Anything outside 0 to 15 would read past the
    // table and gives a clear colour.
    if (index < 0 || index > 15)
        return ui::Color::clearColor();
    const int* c = kPadColors[index / 2];
    return rgb(c[0], c[1], c[2], alpha);
}

void FiskelAUv3ViewController::setupPads() {
    drumpadView_ = std::make_shared<ui::View>(cg::Rect{0, 329, 768, 139});
    setDrumPadView(drumpadView_);
    drumpadView_->setBackgroundColor(ui::Color::clearColor());
    drumpadView_->setMultipleTouchEnabled(true);
    baseView_->addSubview(drumpadView_);
    const char letters[] = "ABCDEFGH";
    for (int i = 0; i < kPartCount; ++i) {
        auto pad = std::make_shared<MomentarySwitch>(cg::Rect{});
        pad->setOffImage(loadImage("Fiskel_pad_off"));
        // The letter changes with each second pad, from A for pads 0 and 1 to H for pads 14 and
        // 15, in step with the colour pairs.
        pad->setOnImage(loadImage(std::string("Fiskel_pad") + letters[i / 2] + "_on"));
        pad->setMinimum(0);
        pad->setMaximum(1);
        pad->setValue(0);
        pad->setTag(i);
        pad->addTarget([this](ui::Control& s) { padTouchedDown(s); }, ui::ControlEvents::TouchDown);
        // The release is caught inside, outside and on a cancelled touch; without all three a note
        // could keep sounding after the finger has gone.
        pad->addTarget([this](ui::Control& s) { padTouchedUp(s); },
                       ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                           ui::ControlEvents::TouchCancel);
        pad->addTarget([this](ui::Control& s) { padStateChanged(s); }, ui::ControlEvents::ValueChanged);
        char number[16];
        std::snprintf(number, sizeof number, "%02d", i + 1);
        auto label = makeLabel({}, number, 10, ui::Color(0, 0, 0, 0.75));
        pad->addSubview(label);
        padButtons_.push_back(pad);
        padLabels_.push_back(label);
        drumpadView_->addSubview(pad);
    }
    // The glows come in a second loop so that they lie above all pads. Each is larger than its pad
    // and would otherwise be covered by the neighbour added next.
    for (int i = 0; i < kPartCount; ++i) {
        auto glow = std::make_shared<ui::ImageView>(loadImage(std::string("Fiskel_pad") + letters[i / 2] + "_glow"));
        glow->setTag(i);
        glow->setUserInteractionEnabled(false);
        padGlows_.push_back(glow);
        drumpadView_->addSubview(glow);
    }
    for (int i = 0; i < kPartCount; ++i)
        setPadState(i, false, false);
}

void FiskelAUv3ViewController::layoutPads() {
    if (!drumpadView_)
        return;
    drumpadView_->setFrame({0, 329, 768, 139});
    for (int i = 0; i < kPartCount; ++i) {
        // Eight pads to a row: pad 9 is column 1 of row 1 and lands at x 116, y 60.
        const cg::Rect pad{26.0 + 90 * (i % 8), 60.0 * (i / 8), 90, 60};
        padButtons_[size_t(i)]->setFrame(pad);
        // The glow picture is larger than the pad and starts 11 points further left and higher, so
        // that its soft edge surrounds the pad.
        padGlows_[size_t(i)]->setFrame({pad.minX() - 11, pad.minY() - 11, 111, 82});
        padLabels_[size_t(i)]->setFrame({(pad.width() - 60) / 2, pad.height() - 23, 60, 14});
        padLabels_[size_t(i)]->setFont(helvetica(10));
    }
}

void FiskelAUv3ViewController::padTouchedDown(ui::Control& sender) {
    SorvikAUv3DSPKernel* kernel = getKernel();
    if (!kernel || !getProcessor())
        return;
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kPartCount)
        return;
    // Sends a MIDI note-on, status 0x90 for the first channel, through the kernel's event input,
    // so a pad takes the same way as a played note.
    kernel->pushMidiEvent({0x90, uint8_t(kFirstPadNote + pad), uint8_t(kPadVelocity)});
    ripplePad(sender, rippleFx_.get(), retrieveHighlightColor(pad, 1.0));
}

void FiskelAUv3ViewController::padTouchedUp(ui::Control& sender) {
    SorvikAUv3DSPKernel* kernel = getKernel();
    if (!kernel || !getProcessor())
        return;
    const int pad = int(sender.tag());
    if (pad < 0 || pad >= kPartCount)
        return;
    // The note-off must use the same note number as padTouchedDown, or the note would not be
    // released.
    kernel->pushMidiEvent({0x80, uint8_t(kFirstPadNote + pad), 0});
}

void FiskelAUv3ViewController::padStateChanged(ui::Control& sender) {
    const auto* pad = dynamic_cast<MomentarySwitch*>(&sender);
    // A pad counts as lit while it is pressed, and also when its value has been set to the maximum
    // without a touch.
    setPadState(int(sender.tag()), pad && (pad->isHighlighted() || pad->value() >= pad->maximum()), true);
}

void FiskelAUv3ViewController::setPadState(int pad, bool on, bool animated) {
    // Unchanged states return early, so repeated events do not restart a running animation.
    if (pad < 0 || pad >= kPartCount || glowFlag_[size_t(pad)] == on)
        return;
    glowFlag_[size_t(pad)] = on;
    const auto& glow = padGlows_[size_t(pad)];
    const double target = on ? 1.0 : 0.0;
    if (!animated) {
        glow->setAlpha(target);
    } else if (glow->alpha() != target) {
        // The glow comes on in 75 ms, close to the hit, and takes 200 ms to fade.
        ui::View::animateWithDuration(on ? 0.075 : 0.2, 0, ui::AnimationOptions::CurveLinear,
                                      [glow, target] { glow->setAlpha(target); });
    }
}

// ---- part sliders and modes

int FiskelAUv3ViewController::calcParamIndex(int64_t mode, int part) {
    // The slot of the mode's parameter within the part's eleven (pitch for mode 0 and
    // for any mode without a part parameter).
    const int slot = mode >= 1 && mode <= 8 ? kModeOffsets[mode] : 3;
    // Part 2 in LEVEL mode is 11 x 2 + 7 = 29. Slots count from 1, so the parts begin at index 1.
    return kPartStride * part + slot;
}

// The step from which a bar is drawn: 240 is the middle of pitch's 481 steps and 64 is the centre
// of pan, while other modes draw from the bottom.
int FiskelAUv3ViewController::calcCenterValueIndex(int64_t mode) {
    return mode == 0 ? 240 : mode == 6 ? 64 : 0;
}

int FiskelAUv3ViewController::coarseStep(int64_t mode) { return mode >= 0 && mode <= 8 ? kCoarseSteps[mode] : 1; }

ui::Color FiskelAUv3ViewController::modeButtonColor(int64_t mode) {
    // Clamping keeps any number within the table, so an unknown mode gets the first or last
    // colour.
    const int* c = kModeColors[std::clamp<int64_t>(mode, 0, kModeCount - 1)];
    return rgb(c[0], c[1], c[2]);
}

// Gives the number of discrete steps used to convert between steps and 0 to 1 values. Zero, or
// more than 1048576, is treated as continuous and replaced by 128, so the result is at least 1 and
// callers can subtract 1.
int FiskelAUv3ViewController::stepCount(int index) const {
    const uint64_t steps = getMacroParameterResolution(index);
    return steps >= 1 && steps <= 1u << 20 ? int(steps) : 128;
}

std::shared_ptr<ui::Image> FiskelAUv3ViewController::modeButtonImage(cg::Size size, const ui::Color& key,
                                                                     bool hilite) const {
    // The box is drawn 5 points inside the image, which matches the wider frame that makeBoxButton
    // gives its buttons. Normal buttons are filled with a weakened key colour, pressed and
    // selected ones with the full colour.
    const ui::Color fill = hilite ? key : SVFiskelRegionEditView::calcColor(key, 0.25);
    return ui::Image::imageWithSize(size, 0, false, [=](cg::Context& c) {
        c.setFillColor(key);
        c.fillRect({5, 5, size.width - 10, size.height - 10});
        c.setFillColor(fill);
        c.fillRect({6, 6, size.width - 12, size.height - 12});
    });
}

// Names the pairs of views that overlap on purpose, so that the layout check accepts them. A pair
// is listed only when both of its views exist.
std::vector<EditorLayoutCheck::Allowance> FiskelAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances;
    for (const auto& arrow : {progDecButton_, progIncButton_})
        if (arrow && progButton_)
            allowances.push_back({"", "", "the program arrows sit at the ends of the program plate", arrow.get(),
                                  progButton_.get()});
    for (const auto& caption : {effectEditLabel1_, effectEditLabel2_})
        if (caption && xyPad_)
            allowances.push_back({"", "", "the edit captions run along the inside of the pad's edges", caption.get(),
                                  xyPad_.get()});
    return allowances;
}

std::shared_ptr<ui::Button> FiskelAUv3ViewController::makeBoxButton(const std::string& title, const cg::Rect& box,
                                                                     const ui::Color& key) {
    // The frame is 5 points larger than the visible box on each side, which widens the touch area:
    // a box of 57 by 23 gets a frame of 67 by 33.
    const cg::Rect frame{box.minX() - 5, box.minY() - 5, box.width() + 10, box.height() + 10};
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    button->setTitle(title, ui::ControlState::Normal);
    button->setTitleColor(key, ui::ControlState::Normal);
    button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Selected);
    button->setTitleColor(ui::Color::blackColor(), ui::ControlState::Highlighted);
    button->setBackgroundImage(modeButtonImage(frame.size, key, false), ui::ControlState::Normal);
    button->setBackgroundImage(modeButtonImage(frame.size, key, true), ui::ControlState::Selected);
    button->setBackgroundImage(modeButtonImage(frame.size, key, true), ui::ControlState::Highlighted);
    button->titleLabel()->setFont(helvetica(10));
    return button;
}

// Builds the waveform with one slider per part above it, the marker editor, the part labels and
// the mode buttons. The sliders take no touches themselves; the waveform view receives them and
// passes them to the mediator, so one swipe can run across several sliders.
void FiskelAUv3ViewController::setupSamplePage() {
    const auto& page = paramPages_[kSamplePage];
    cg::Rect area = calcSliderRect(0);
    area = area.unionWith(calcSliderRect(kPartCount - 1));
    waveformView_ = std::make_shared<FiskelWaveformView>(area);
    // Phase 0 is the beginning of a touch and 1 a movement; any other phase counts as the end.
    waveformView_->setHandler([this](int phase, const ui::TouchSet& touches, const ui::Event* event) {
        if (phase == 0)
            touchesBegan(touches, event);
        else if (phase == 1)
            touchesMoved(touches, event);
        else
            touchesEnded(touches, event);
    });
    waveformView_->setClipsToBounds(true);
    waveformView_->setUserInteractionEnabled(true);
    waveformView_->setMultipleTouchEnabled(false);
    page->addSubview(waveformView_);
    waveformOverlay_ = std::make_shared<SVFiskelWaveformOverlayView>(area);
    waveformOverlay_->setUserInteractionEnabled(false);
    page->addSubview(waveformOverlay_);
    // The editor is 19 points taller than the waveform, which leaves a strip below it, and stays
    // hidden until marker mode is active and a sample has been loaded.
    regionEditor_ = std::make_shared<SVFiskelRegionEditView>(cg::Rect{area.minX(), area.minY(), area.width(), area.height() + 19},
                                                             loadImage("Fiskel_marker"));
    regionEditor_->addTarget([this](ui::Control&) { regionChanged(); }, ui::ControlEvents::ValueChanged);
    regionEditor_->setHidden(true);
    page->addSubview(regionEditor_);

    for (int i = 0; i < kPartCount; ++i) {
        const int index = calcParamIndex(currentParamMode_, i);
        auto slider = std::make_shared<SVFiskelVerticalSlider>(calcSliderRect(i));
        slider->setUserInteractionEnabled(false);
        // The tag follows the current mode and is rewritten by setCurrentParamMode, so the same
        // sliders serve each of the part modes.
        slider->setTag(index);
        slider->setCenterValue(calcCenterValueIndex(currentParamMode_));
        slider->setFloatValue(0, 0, stepCount(index) - 1, false);
        slider->layer()->setBorderWidth(1);
        slider->layer()->setBorderColor({kLine.red(), kLine.green(), kLine.blue(), 1});
        slider->addTarget([this](ui::Control& s) { fiskelControlValueChanged(s); }, ui::ControlEvents::ValueChanged);
        waveformView_->addSubview(slider);
        auto hilite = std::make_shared<ui::View>(cg::Rect{});
        hilite->setBackgroundColor(ui::Color::clearColor());
        hilite->layer()->setBorderWidth(1);
        hilite->layer()->setBorderColor({kLine.red(), kLine.green(), kLine.blue(), 1});
        hilite->setUserInteractionEnabled(false);
        hilite->setHidden(true);
        slider->addSubview(hilite);
        auto indicator = std::make_shared<ui::View>(cg::Rect{});
        indicator->setTag(i);
        indicator->setBackgroundColor(retrieveHighlightColor(i, 0.7));
        indicator->setAlpha(0);
        indicator->setHidden(true);
        indicator->setUserInteractionEnabled(false);
        // The play indicator lies below its slider, so it shows behind the bar and does not hide
        // it.
        waveformView_->insertSubviewBelow(indicator, slider.get());
        char number[16];
        std::snprintf(number, sizeof number, "%02d", i + 1);
        auto label = makeLabel({}, number, 9, rgb(0, 239, 231));
        label->layer()->setBorderWidth(1);
        label->layer()->setBorderColor({kLine.red(), kLine.green(), kLine.blue(), 1});
        page->addSubview(label);
        partSliders_.push_back(slider);
        partHilights_.push_back(hilite);
        partSliderBackground_.push_back(indicator);
        partLabels_.push_back(label);
    }
    mediator_.setOwnerView(waveformView_);
    mediator_.setDelegate(this);

    footerView_ = std::make_shared<ui::View>(cg::Rect{57, 288, 657, 29});
    footerView_->setBackgroundColor(ui::Color::clearColor());
    footerView_->layer()->setBorderWidth(1);
    footerView_->layer()->setBorderColor({32 / 255.0, 150 / 255.0, 132 / 255.0, 1});
    page->addSubview(footerView_);
    for (int m = 0; m < kModeCount; ++m) {
        // Mode buttons stand 64 points apart. The marker button is set at 654 instead of the 636
        // its number would give, apart from the others.
        const double x = m == kMarkerMode ? 57 + 597 : 57 + 3 + 64 * m;
        auto button = makeBoxButton(kModeTitles[m], {x, 291, 57, 23}, modeButtonColor(m));
        button->setTag(m);
        button->addTarget([this](ui::Control& s) { sliderModeButtonPushed(s); }, ui::ControlEvents::TouchDown);
        // Any movement across the button's edge and any release ends a pending long press.
        button->addTarget([this](ui::Control&) { sliderModeButtonTrackingCancelled(); },
                          ui::ControlEvents::TouchDragOutside | ui::ControlEvents::TouchDragEnter |
                              ui::ControlEvents::TouchDragExit | ui::ControlEvents::TouchUpInside |
                              ui::ControlEvents::TouchUpOutside | ui::ControlEvents::TouchCancel);
        modeButtons_.push_back(button);
        page->addSubview(button);
    }
    // The clear button takes the exact frame of the last mode button and lies above it. It stays
    // hidden until the detail panel opens.
    clearButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, modeButtons_.back()->frame());
    clearButton_->setTitle(std::string("CLEAR"), ui::ControlState::Normal);
    clearButton_->setTitleColor(ui::Color::blackColor(), ui::ControlState::Normal);
    clearButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlState::Highlighted);
    clearButton_->setBackgroundImage(modeButtonImage(clearButton_->frame().size, ui::Color::whiteColor(), true),
                                     ui::ControlState::Normal);
    clearButton_->setBackgroundImage(
        modeButtonImage(clearButton_->frame().size, ui::Color::whiteColor(), false), ui::ControlState::Highlighted);
    clearButton_->titleLabel()->setFont(helvetica(10));
    clearButton_->setHidden(true);
    clearButton_->addTarget([this](ui::Control&) { clearButtonPushed(); }, ui::ControlEvents::TouchUpInside);
    page->addSubview(clearButton_);
    cancelPartSliderTracking();
}

void FiskelAUv3ViewController::layoutSamplePage() {
    if (!waveformView_)
        return;
    const cg::Rect area = calcSliderRect(0).unionWith(calcSliderRect(kPartCount - 1));
    waveformView_->setFrame(area);
    waveformOverlay_->setFrame(area);
    regionEditor_->setFrame({area.minX(), area.minY(), area.width(), area.height() + 19});
    for (int i = 0; i < kPartCount; ++i) {
        const cg::Rect r = calcSliderRect(i);
        // Sliders and indicators are children of the waveform view, so their frames are made
        // relative to it. The labels are children of the page and use page coordinates directly.
        const cg::Rect local{r.minX() - area.minX(), r.minY() - area.minY(), r.width(), r.height()};
        partSliders_[size_t(i)]->setFrame(local);
        partHilights_[size_t(i)]->setFrame({1, 1, r.width() - 2, r.height() - 2});
        partSliderBackground_[size_t(i)]->setFrame(local);
        // The label starts 1 point above the slider's lower edge, so that the two borders fall on
        // one line.
        partLabels_[size_t(i)]->setFrame({r.minX(), r.maxY() - 1, r.width(), 14});
    }
    const cg::Rect first = calcSliderRect(0);
    // Touch slots repeat every 41 points and reach 10 points above and below the sliders, so a
    // finger can go slightly past either end and still set the lowest or highest value.
    mediator_.setupHorizontalSlots({0, -10, first.width(), first.height() + 20}, 41, kPartCount);
    footerView_->setFrame({57, 288, 657, 29});
}

void FiskelAUv3ViewController::sliderModeButtonPushed(ui::Control& sender) {
    disposeLongPressTimer();
    const int64_t mode = sender.tag();
    // The first push on a mode selects it; a further push on the selected mode opens the detail
    // panel, and the next one closes it. Marker mode has no panel. Pushing the selected mode also
    // starts the long press timer.
    if (mode == currentParamMode_) {
        if (subVc_)
            dismissDetailEditViewController(true);
        else if (mode != kMarkerMode)
            presentDetailEditViewController();
        std::weak_ptr<bool> alive = alive_;
        longPressTimer_ = std::make_shared<fnd::Timer>(kLongPressInterval, false, [this, alive](fnd::Timer&) {
            if (alive.lock()) {
                // The finished timer is dropped before the action runs, so the action finds no
                // pending long press.
                longPressTimer_.reset();
                longPressTimerFired();
            }
        });
        fnd::RunLoop::main().addTimer(longPressTimer_);
        return;
    }
    dismissDetailEditViewController(true);
    setCurrentParamMode(mode);
}

void FiskelAUv3ViewController::sliderModeButtonTrackingCancelled() { disposeLongPressTimer(); }

void FiskelAUv3ViewController::disposeLongPressTimer() {
    if (longPressTimer_)
        longPressTimer_->invalidate();
    longPressTimer_.reset();
}

void FiskelAUv3ViewController::longPressTimerFired() {
    // In marker mode a held button slices the current sample again and replaces the edited
    // regions. In the other modes it makes sure that the detail panel is open.
    if (currentParamMode_ == kMarkerMode) {
        resetPartParameters(kMarkerMode);
        return;
    }
    if (!subVc_)
        presentDetailEditViewController();
    cancelPartSliderTracking();
}

void FiskelAUv3ViewController::setCurrentParamMode(int64_t mode) {
    if (!getProcessor() || mode == currentParamMode_ || mode < 0 || mode >= kModeCount)
        return;
    currentParamMode_ = mode;
    // Points each slider at the new mode's parameter and sets its centre, range and value to
    // match. Marker mode skips this: the sliders are hidden then and keep their old tags.
    if (mode != kMarkerMode) {
        const uint64_t count = getNumberOfMacroParameters();
        for (int i = 0; i < int(partSliders_.size()); ++i) {
            const auto& slider = partSliders_[size_t(i)];
            const int index = calcParamIndex(mode, i);
            slider->setTag(index);
            slider->setCenterValue(calcCenterValueIndex(mode));
            const bool enabled = uint64_t(index) < count;
            slider->setEnabled(enabled);
            slider->setFloatValue(enabled ? getMacroParameter(index) : 0.0f, 0, stepCount(index) - 1, true);
        }
    }
    hiliteModeButton();
    // Highlights and recorded indexes belong to the old mode and are dropped.
    cancelPartSliderTracking();
}

void FiskelAUv3ViewController::hiliteModeButton() {
    for (const auto& button : modeButtons_)
        button->setSelected(button->tag() == currentParamMode_);
    // Marker mode swaps the sliders, their labels and the indicators for the region editor.
    const bool marker = currentParamMode_ == kMarkerMode;
    for (const auto& slider : partSliders_)
        slider->setHidden(marker);
    for (const auto& label : partLabels_)
        label->setHidden(marker);
    for (const auto& indicator : partSliderBackground_)
        indicator->setHidden(marker);
    if (regionEditor_) {
        // Markers need at least two frames to have a span between them. The frame count arrives
        // with the rendered waveform, which is why that step calls this method again.
        const bool show = marker && currentSampleFrames_ >= 2;
        regionEditor_->setHidden(!show);
        regionEditor_->setEnabled(show);
    }
}

void FiskelAUv3ViewController::resetPartParameters(int64_t mode) {
    if (mode == kMarkerMode) {
        // Forced, so that the same file is sliced again although its path has not changed.
        processSlice(retrieveCurrentSampleHash(), true);
        return;
    }
    float value;
    switch (mode) {
    // The neutral value of each mode, as a step turned into 0 to 1. Pitch step 0 in the range -240
    // to 240 lies in the middle, at 0.5; pan uses its centre step 64 and level its top step 127.
    case 0: value = CParameter::RegulateFromInt(0, 481, -240); break;
    case 1: value = 0.0f; break;
    case 2: value = 1.0f; break;
    case 3:
    case 8: value = CParameter::RegulateFromInt(0, 2, 0); break;
    case 4: value = CParameter::RegulateFromInt(1, 2, 0); break;
    case 5: value = CParameter::RegulateFromInt(0, 13, 0); break;
    case 6: value = CParameter::RegulateFromInt(64, 128, 0); break;
    case 7: value = CParameter::RegulateFromInt(127, 128, 0); break;
    default: return;
    }
    for (int part = 0; part < kPartCount; ++part)
        setFloatParam(calcParamIndex(mode, part), value);
}

void FiskelAUv3ViewController::setFloatParam(int index, float value) {
    // The one place where values are checked before they are written: an index outside the range
    // is ignored, the value is clamped to 0 to 1, and a value equal to the current one is not sent
    // again.
    if (!getProcessor() || index < 0 || uint64_t(index) >= getNumberOfMacroParameters())
        return;
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == getMacroParameter(index))
        return;
    setMacroParameter(index, value);
}

// ---- detail panel

void FiskelAUv3ViewController::presentDetailEditViewController() {
    if (subVc_ || !waveformView_)
        return;
    if (clearButton_) {
        // Made visible but fully transparent, so that it can fade in together with the panel.
        clearButton_->setAlpha(0);
        clearButton_->setHidden(false);
    }
    subVc_ = std::make_shared<SVFiskelDetailEditViewController>();
    subVc_->setDelegate(this);
    // 199 is 11000111 in binary, so bits 0, 1, 2, 6 and 7 are set: stepping is enabled for PITCH,
    // ATTACK, DECAY, PAN and LEVEL and disabled for the others.
    subVc_->setStepEnabled(((199 >> currentParamMode_) & 1) != 0 && currentParamMode_ <= 7);
    subVc_->setKeyColor(modeButtonColor(currentParamMode_));
    addChildViewController(subVc_);
    const cg::Rect area = waveformView_->bounds();
    // The panel starts one full height below the visible area and slides up. The waveform view
    // clips its children, so nothing shows before the panel enters.
    subVc_->view()->setFrame({area.minX(), area.minY() + area.height(), area.width(), area.height()});
    subVc_->view()->setAlpha(0);
    waveformView_->addSubview(subVc_->view());
    subVc_->didMoveToParentViewController(this);
    // The animation holds its own references, so both views stay alive even if the panel is
    // dismissed while it runs.
    const auto panel = subVc_;
    const auto clear = clearButton_;
    ui::View::animateWithDuration(0.35, 0, ui::AnimationOptions::CurveLinear, [panel, clear, area] {
        panel->view()->setFrame(area);
        panel->view()->setAlpha(1);
        if (clear)
            clear->setAlpha(1);
    });
}

void FiskelAUv3ViewController::dismissDetailEditViewController(bool animated) {
    if (!subVc_)
        return;
    const auto panel = subVc_;
    // The member is cleared before the animation, so the controller counts the panel as closed at
    // once. Without its delegate the departing panel can no longer change parameters.
    subVc_.reset();
    panel->setDelegate(nullptr);
    const auto clear = clearButton_;
    // Shared by the immediate and the animated way out. It also restores the clear button's alpha,
    // so the button is hidden but not left transparent.
    auto finish = [panel, clear] {
        if (clear) {
            clear->setHidden(true);
            clear->setAlpha(1);
        }
        panel->willMoveToParentViewController(nullptr);
        panel->view()->removeFromSuperview();
        panel->removeFromParentViewController();
    };
    if (!animated) {
        finish();
        return;
    }
    const cg::Rect frame = panel->view()->frame();
    ui::View::animateWithDuration(
        0.4, 0, ui::AnimationOptions::CurveLinear,
        [panel, clear, frame] {
            panel->view()->setFrame({frame.minX(), frame.minY() + frame.height(), frame.width(), frame.height()});
            panel->view()->setAlpha(0.5);
            if (clear)
                clear->setAlpha(0);
        },
        [finish](bool) { finish(); });
}

void FiskelAUv3ViewController::shiftMacroParameter(SVFiskelDetailEditViewController&, int part, int amount) {
    shiftMacroParameter(part, amount);
}

// Moves one part's parameter by a step count. An amount of 1 or -1 moves one step; for other
// amounts only the sign counts, and the value goes to the next multiple of the mode's coarse step.
void FiskelAUv3ViewController::shiftMacroParameter(int part, int amount) {
    if (currentParamMode_ > 8 || currentParamMode_ < 0 || part < 0 || part >= kPartCount)
        return;
    const int index = calcParamIndex(currentParamMode_, part);
    if (getProcessor() && uint64_t(index) < getNumberOfMacroParameters()) {
        const int steps = stepCount(index);
        const float current = getMacroParameter(index);
        const int n = CParameter::QuantizeToInt(current, steps, 0);
        int next;
        if (amount == 1 || amount == -1) {
            next = n + amount;
        } else {
            const int s = coarseStep(currentParamMode_);
            // With coarse step 10, step 47 goes up to 50 or down to 40, while 50 already is a
            // multiple and goes to 60 or 40. Values thus settle on round steps after the first
            // shift.
            if (n % s == 0)
                next = amount > 0 ? n + s : n - s;
            else
                next = amount > 0 ? (n / s + 1) * s : (n / s) * s;
        }
        // The ends of the range hold: a shift past them stays at step 0 or at the last step, and
        // an unchanged value is not written.
        next = std::clamp(next, 0, steps - 1);
        const float value = CParameter::RegulateFromInt(next, steps, 0);
        if (value != current)
            setMacroParameter(index, value);
    }
    // The tooltip appears even when the value was already at its limit, so the push gets an
    // answer.
    for (int i = 0; i < int(partSliders_.size()); ++i)
        if (partSliders_[size_t(i)]->tag() == index)
            showSliderTooltip(i);
}

// ---- swipe editing

void FiskelAUv3ViewController::highlightPartSlider(int part, bool on) {
    if (part < 0 || part >= kPartCount || size_t(part) >= partHilights_.size())
        return;
    // The flag is kept beside the view state because swipeDidEnter asks it whether the part was
    // already selected.
    highlightedFlag_[size_t(part)] = on;
    partHilights_[size_t(part)]->setHidden(!on);
    partLabels_[size_t(part)]->setBackgroundColor(on ? rgb(0, 252, 242) : ui::Color::clearColor());
}

void FiskelAUv3ViewController::cancelPartSliderTracking() {
    for (int i = 0; i < kPartCount; ++i)
        highlightPartSlider(i, false);
    // With the map empty, a later exit from an old slot finds no entry and changes nothing.
    partSliderMap_.clear();
}

void FiskelAUv3ViewController::swipeDidEnter(SwipeSliderMediator& mediator, int part, cg::Point at) {
    // Read before the highlights are reset below. A touch on a part that was not highlighted only
    // selects it and shows its value; on a part that was already highlighted it sets the value at
    // once.
    const bool wasHighlighted = part >= 0 && part < kPartCount && highlightedFlag_[size_t(part)];
    if (part >= 0 && part < kPartCount) {
        // Records which parameter the swipe entered with, so that swipeDidExit can tell whether
        // the mode has changed since.
        partSliderMap_[part] = calcParamIndex(currentParamMode_, part);
        for (int i = 0; i < kPartCount; ++i)
            highlightPartSlider(i, false);
        highlightPartSlider(part, true);
        if (currentPage_ == kSamplePage && currentParamMode_ != kMarkerMode)
            showSliderTooltip(part);
    }
    if (wasHighlighted)
        swipeDidMoved(mediator, part, at);
}

void FiskelAUv3ViewController::swipeDidMoved(SwipeSliderMediator&, int part, cg::Point at) {
    if (currentPage_ != kSamplePage || currentParamMode_ == kMarkerMode || part < 0 || part >= kPartCount ||
        size_t(part) >= partSliders_.size())
        return;
    const auto& slider = partSliders_[size_t(part)];
    // The slider turns the position into a value, which is clamped because a finger may run past
    // either end of the bar.
    const float value = std::clamp(slider->calcurateFloatValue(at), 0.0f, 1.0f);
    const int index = calcParamIndex(currentParamMode_, part);
    // Small movements often give the same value; those skip the write but still keep the tooltip
    // in place.
    if (value != getMacroParameter(index))
        setMacroParameter(index, value);
    showSliderTooltip(part);
}

void FiskelAUv3ViewController::swipeDidExit(SwipeSliderMediator&, int part, cg::Point) {
    const auto it = partSliderMap_.find(part);
    // An exit counts only for a part that was entered in the current mode. Otherwise its highlight
    // has already been handled by the mode change.
    if (it == partSliderMap_.end() || it->second != calcParamIndex(currentParamMode_, part))
        return;
    highlightPartSlider(part, false);
    partSliderMap_.erase(it);
}

void FiskelAUv3ViewController::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    // A touch on the waveform also ends a long press that is still waiting on a mode button; the
    // mediator then works out which slot is touched.
    disposeLongPressTimer();
    mediator_.touchesBegan(touches, event);
}

void FiskelAUv3ViewController::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    disposeLongPressTimer();
    mediator_.touchesMoved(touches, event);
}

void FiskelAUv3ViewController::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    disposeLongPressTimer();
    mediator_.touchesEnded(touches, event);
}

// ---- sample page

uint64_t FiskelAUv3ViewController::retrieveCurrentSampleHash() const {
    // Returns 0 when the processor, its controller or the control is missing, so callers get an id
    // in any case.
    Processor* processor = getProcessor();
    if (!processor || !processor->getController())
        return 0;
    const auto* control = processor->getController()->getControl(kSampleParameter);
    return control ? control->getIdParameter() : 0;
}

std::string FiskelAUv3ViewController::retrieveSamplePath(uint64_t identifier) const {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    // The leading :: is needed: the member of the same name hides the free function in this scope.
    return ::retrieveSamplePath(generator ? generator->getSampleLibrary() : nullptr, identifier);
}

std::string FiskelAUv3ViewController::retrieveSampleName(uint64_t identifier) const {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    return ::retrieveSampleName(generator ? generator->getSampleLibrary() : nullptr, identifier, "N/A");
}

void FiskelAUv3ViewController::updateWaveformInfo() {
    const uint64_t id = retrieveCurrentSampleHash();
    if (waveformLabel_)
        waveformLabel_->setText(retrieveSampleName(id));
    // The name is refreshed each time, but the picture is requested only for a new id. While the
    // view is missing the id is not recorded, so the first call after the page is built still
    // renders.
    if (id != sampleHashForWaveform_ && waveformView_) {
        sampleHashForWaveform_ = id;
        waveformImageSize_ = waveformView_->bounds().size;
        setupWaveformImage(id, waveformImageSize_);
    }
}

void FiskelAUv3ViewController::setupWaveformImage(uint64_t identifier, cg::Size size) {
    if (!waveformView_)
        return;
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    if (!generator || !generator->getSampleLibrary()) {
        waveformView_->setImage(nullptr);
        return;
    }
    // The path is looked up here, on the calling side, because the library belongs to the
    // processor; the queued block gets only copies of the path and the size.
    const std::string path = retrieveSamplePath(identifier);
    std::weak_ptr<bool> alive = alive_;
    ++renderRequests_;
    // Loading and drawing run off the main thread. The queue is serial, so results arrive in the
    // order of the requests and the latest sample ends up on screen. The block does not use the
    // controller itself; it only hands the pointer on to the main queue block, which checks that
    // the controller is still alive.
    serialQueue_->async([this, alive, path, size] {
        auto sample = std::make_unique<CorvoPCMSample>(path, kMaximumSampleSeconds, false);
        SVFiskelWaveformImageCreator creator;
        creator.setSample(sample.get());
        auto image = creator.createImageWithSize(size);
        const uint32_t frames = sample->length();
        // The sample data is released as soon as the picture and the frame count are taken, before
        // the result waits on the main queue.
        sample.reset();
        fnd::DispatchQueue::main().async([this, alive, image, frames] {
            if (!alive.lock())
                return;
            // Counted even when the view is gone, or finishWaveformRendering would wait for a
            // result that never comes.
            ++renderApplied_;
            if (!waveformView_)
                return;
            waveformView_->setImage(image);
            // The frame count changes together with the picture. The markers depend on it, and so
            // does the choice whether the region editor may be shown, hence the two calls that
            // follow.
            currentSampleFrames_ = frames;
            updateEditRegion();
            hiliteModeButton();
        });
    });
}

void FiskelAUv3ViewController::finishWaveformRendering() {
    // First the worker queue is drained, after which each result is waiting on the main queue. The
    // loop then runs the main run loop until all requests are applied, and it also ends when
    // nothing is left to run.
    serialQueue_->sync([] {});
    while (renderApplied_ < renderRequests_ && fnd::RunLoop::main().runUntilIdle() > 0) {
    }
}

void FiskelAUv3ViewController::updateEditRegion() {
    if (!getProcessor() || !regionEditor_)
        return;
    const uint64_t frames = currentSampleFrames_;
    // Set even for an empty sample, so that the editor does not keep the length of the previous
    // one.
    regionEditor_->setNumberOfFrames(frames);
    if (frames <= 1)
        return;
    std::vector<uint64_t> values;
    // The markers are the starts of all parts but the first. A start of 0.5 in a sample of 1001
    // frames becomes frame 500.
    for (int k = 1; k < kPartCount; ++k)
        values.push_back(uint64_t(double(getMacroParameter(kPartStride * k + 1)) * double(frames - 1)));
    regionEditor_->setValues(std::move(values));
}

void FiskelAUv3ViewController::regionChanged() {
    const uint64_t frames = currentSampleFrames_;
    // The count of markers is checked because each part below reads its own entry and the one
    // after it.
    if (frames <= 1 || !regionEditor_ || regionEditor_->values().size() != size_t(kPartCount - 1))
        return;
    // Frame 0 and the last frame are put around the markers, so each part runs from one entry to
    // the next and the parts adjoin without gaps. In 1001 frames a first marker at 250 gives part
    // 0 the range 0 to 0.25 and lets part 1 start at 0.25.
    std::vector<uint64_t> list{0};
    for (uint64_t v : regionEditor_->values())
        list.push_back(v);
    list.push_back(frames - 1);
    const double span = double(frames - 1);
    for (int i = 0; i < kPartCount; ++i) {
        setFloatParam(kPartStride * i + 1, float(double(list[size_t(i)]) / span));
        setFloatParam(kPartStride * i + 2, float(double(list[size_t(i) + 1]) / span));
    }
}

void FiskelAUv3ViewController::processSlice(uint64_t identifier, bool force) {
    Processor* processor = getProcessor();
    auto* generator = processor ? processor->getGenerator() : nullptr;
    if (!generator || !generator->getSampleLibrary())
        return;
    const std::string path = retrieveSamplePath(identifier);
    // Choosing the same file again leaves the regions as the user has edited them, unless the
    // caller forces a new slicing.
    if (!force && path == slicedSampleFilePath_)
        return;
    slicedSampleFilePath_ = path;
    CorvoPCMSampleSlicer slicer;
    CorvoPCMSample sample(path, kMaximumSampleSeconds, false);
    slicer.attachSample(&sample);
    std::vector<CorvoPCMSampleSlicer::SlicedRegion> regions;
    slicer.getSlicedRegion(regions);
    const uint32_t frames = sample.length();
    for (int i = 0; i < kPartCount; ++i) {
        // A part without a slice gets start 1 and end 0, an empty range. The same holds for
        // samples of fewer than two frames, where the division by frames - 1 has no meaning.
        float start = 1.0f, end = 0.0f;
        if (frames >= 2 && size_t(i) < regions.size()) {
            start = float(double(regions[size_t(i)].start) / double(frames - 1));
            end = float(double(regions[size_t(i)].end) / double(frames - 1));
        }
        setFloatParam(kPartStride * i + 1, start);
        setFloatParam(kPartStride * i + 2, end);
    }
    // The slicer was declared first and so outlives the sample, which is destroyed before it;
    // detaching keeps it from holding a pointer to a sample that is gone.
    slicer.detachSample();
}

void FiskelAUv3ViewController::sampleChanged(const fnd::Notification& notification) {
    const fnd::Value& info = notification.userInfo;
    // Notifications without a numeric sample id are ignored.
    if (!info.isDictionary() || !info.contains(kSampleIdKey) || !info[kSampleIdKey].isNumber())
        return;
    processSlice(uint64_t(info[kSampleIdKey].asInt()), false);
}

void FiskelAUv3ViewController::sampleButtonPushed(ui::Control& sender) {
    Plugin* plugin = getPlugin();
    // Only one popover at a time: a second push while a screen is open does nothing.
    if (!plugin || isPresenting())
        return;
    auto screen = std::make_shared<SVSampleImportTabViewController>();
    screen->setPreferredContentSize({500, 500});
    screen->setPlugin(plugin);
    // The screen is told which parameter it sets; the slicing follows separately, through the
    // selection notification.
    screen->setTargetParameterIndex(kSampleParameter);
    screen->navigationItem().setTitle("Select a Loop");
    presentPopover(std::make_shared<ui::NavigationController>(screen), sender);
}

// ---- tooltips

std::string FiskelAUv3ViewController::intensityString(int value) {
    if (value == 0)
        return "0";
    // Positive numbers get an explicit plus sign, and zero has none.
    return (value < 0 ? "-" : "+") + std::to_string(std::abs(value));
}

std::string FiskelAUv3ViewController::float2PitchString(float value) {
    // The value is rounded to one of 481 steps, each worth 10: 0 gives -2400, 0.5 gives step 240
    // and thus 0, and 1 gives +2400.
    return intensityString(10 * int(std::trunc(480.0f * value + 0.5f)) - 2400);
}

std::string FiskelAUv3ViewController::float2PanString(float value) {
    // Steps 0 and 1 both read -63, which makes the scale symmetrical: step 64 is 0 and step 127 is
    // +63.
    return intensityString(std::max(CParameter::QuantizeToInt(value, 128, 0), 1) - 64);
}

std::string FiskelAUv3ViewController::getTooltipText(int index) const {
    const float v = getMacroParameter(index);
    if (index >= 1 && index <= kPartCount * kPartStride) {
        // Slots count from 1 within a part, as in calcParamIndex. Pitch and pan have their own
        // texts here; the rest goes to the base class.
        const int slot = (index - 1) % kPartStride + 1;
        if (slot == 3)
            return float2PitchString(v);
        if (slot == 8)
            return float2PanString(v);
    }
    return SorvikInstrumentEditorController::getTooltipText(index);
}

void FiskelAUv3ViewController::showSliderTooltip(int part) {
    if (!tooltip_ || part < 0 || size_t(part) >= partSliders_.size())
        return;
    const auto& slider = partSliders_[size_t(part)];
    // Uses the slider's tag, so the text belongs to the parameter of the mode shown.
    showTooltip(*slider, int(slider->tag()), tooltip_->convertFrame(*slider));
}

void FiskelAUv3ViewController::showTooltip(ui::Control& sender, bool exclude) {
    // The bar sliders are no toolkit controls: they show their own tag's value.
    if (dynamic_cast<SVFiskelVerticalSlider*>(&sender)) {
        if (tooltip_)
            showTooltip(sender, int(sender.tag()), tooltip_->convertFrame(sender));
        return;
    }
    SorvikInstrumentEditorController::showTooltip(sender, exclude);
}

std::string FiskelAUv3ViewController::padTooltipText() const {
    const std::string caption1 = effectEditLabel1_ ? effectEditLabel1_->text() : std::string();
    const std::string caption2 = effectEditLabel2_ ? effectEditLabel2_->text() : std::string();
    std::string text;
    // A parameter without a caption is left out, and the comma is set only when there is text
    // before it.
    if (!caption1.empty())
        text = caption1 + "=" + getTooltipText(kFxEdit1);
    if (!caption2.empty())
        text += (text.empty() ? "" : ", ") + caption2 + "=" + getTooltipText(kFxEdit2);
    return text;
}

void FiskelAUv3ViewController::showPadToolTip() {
    if (!getPlugin() || !tooltip_ || !xyPad_)
        return;
    // The position is taken now, but the text is built when the delay has passed, so it shows the
    // values of that moment. Both references are weak: if the editor or the pad has gone by then,
    // nothing happens.
    const cg::Rect frame = tooltip_->convertFrame(*xyPad_).integral();
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    const std::weak_ptr<ui::View> weakPad = xyPad_;
    fnd::DispatchQueue::main().after(kTooltipDelay, [weakSelf, weakPad, frame] {
        const auto self = weakSelf.lock();
        const auto pad = weakPad.lock();
        if (!self || !pad)
            return;
        auto& editor = static_cast<FiskelAUv3ViewController&>(*self);
        if (!editor.tooltip_)
            return;
        editor.tooltip_->setFrame(frame);
        editor.tooltip_->setValueDisplay(editor.padTooltipText(), std::string(), pad);
    });
}

// ---- arpeggiator and effect pages

namespace {

// The 32 x 32 indicator of the arpeggiator switch and mode buttons.
std::shared_ptr<ui::Image> arpIndicator(bool on) {
    // A bordered black square, drawn like the header buttons by two filled rectangles, with a
    // filled circle for on and an outlined one for off.
    const ui::Color key = rgb(49, 230, 204);
    return ui::Image::imageWithSize({32, 32}, 0, false, [key, on](cg::Context& c) {
        c.setFillColor(key);
        c.fillRect({0, 0, 32, 32});
        c.setFillColor(ui::Color::blackColor());
        c.fillRect({1, 1, 30, 30});
        const cg::Rect circle{11, 11, 10, 10};
        if (on) {
            c.setFillColor(key);
            c.fillEllipseInRect(circle);
        } else {
            c.setStrokeColor(key);
            c.setLineWidth(1);
            c.strokeEllipseInRect(circle);
        }
    });
}

} // namespace

void FiskelAUv3ViewController::setupArpPage() {
    const auto& page = paramPages_[kArpPage];
    const ui::Color section = rgb(99, 213, 188, 0.6);
    const ui::Color text = rgb(49, 230, 204);
    page->addSubview(makeLabel({90, 120, 100, 20}, "ARP", 12, section));
    page->addSubview(makeLabel({210, 120, 100, 20}, "MODE", 12, section));
    page->addSubview(makeLabel({470, 120, 100, 20}, "RATE", 12, section));
    arpSwitch_ = std::make_shared<SVToggleSwitch>(cg::Rect{74, 144, 104, 64});
    arpSwitch_->setTag(kArpSwitch);
    // The insets leave 32 by 32 points of the 104 by 64 switch for the indicator, so the picture
    // is not stretched over the whole touch area.
    arpSwitch_->setImageEdgeInsets({16, 16, 16, 56});
    arpSwitch_->setToggleImages({arpIndicator(false), arpIndicator(true)});
    arpSwitch_->addTarget([this](ui::Control& sender) { arpSwitchChanged(sender); },
                          ui::ControlEvents::ValueChanged);
    commonControls_.push_back(arpSwitch_);
    page->addSubview(arpSwitch_);
    // The switch's touch area reaches over its state's caption, which it carries.
    arpSwitchLabel_ = makeLabel({66, 16, 80, 32}, "", 11, text);
    arpSwitchLabel_->setTextAlignment(cg::TextAlignment::Left);
    arpSwitchLabel_->setUserInteractionEnabled(false);
    arpSwitch_->addSubview(arpSwitchLabel_);
    for (int i = 0; i < 4; ++i) {
        const cg::Rect indicator{200, 160.0 + 36 * i, 32, 32};
        // The touch area covers the indicator and its label.
        auto button = std::make_shared<ui::Button>(
            ui::ButtonType::Custom, cg::Rect{indicator.minX() - 16, indicator.minY() - 2, 32 + 112, 32 + 4});
        auto image = std::make_shared<ui::ImageView>(arpIndicator(false), arpIndicator(true));
        image->setFrame({16, 2, 32, 32});
        image->setUserInteractionEnabled(false);
        button->addSubview(image);
        // The indicator is a view of its own, not the button's image, so it has to follow the
        // button's state on each event.
        button->addTarget([image](ui::Control& s) { image->setHighlighted(s.isSelected() || s.isHighlighted()); },
                          ui::ControlEvents::AllEvents);
        button->setTag(i);
        button->addTarget([this](ui::Control& s) { arpButtonPushed(s, kArpMode, arpModeButtons_); },
                          ui::ControlEvents::TouchDown);
        arpModeButtons_.push_back(button);
        page->addSubview(button);
        // The button carries its caption, right of the indicator.
        auto label = makeLabel({66, 2, 78, 32}, kArpModeLabels[i], 11, text);
        label->setTextAlignment(cg::TextAlignment::Left);
        label->setUserInteractionEnabled(false);
        button->addSubview(label);
    }
    for (int i = 0; i < 12; ++i) {
        // Even rates go in the upper row and odd ones in the lower, each 30 points further right.
        // Buttons 60 points wide thus touch within a row and are offset by half a width between
        // the rows.
        const cg::Rect frame{335.0 + 30 * i, i % 2 == 0 ? 155.0 : 215.0, 60, 60};
        // The box is passed 5 points smaller on each side because makeBoxButton adds that margin
        // again; the frame ends up at the intended 60 by 60.
        auto button = makeBoxButton(kArpRates[i], {frame.minX() + 5, frame.minY() + 5, 50, 50},
                                    modeButtonColor(int64_t(i % 9)));
        button->titleLabel()->setFont(helvetica(12));
        button->setTag(i);
        button->addTarget([this](ui::Control& s) { arpButtonPushed(s, kArpRate, arpRateButtons_); },
                          ui::ControlEvents::TouchDown);
        arpRateButtons_.push_back(button);
        page->addSubview(button);
    }
}

// The arpeggiator page has fixed frames, which are set when it is built.
void FiskelAUv3ViewController::layoutArpPage() {}

void FiskelAUv3ViewController::updateArpButtons() {
    // Steps and button tags are the same numbers, so the button whose tag equals the parameter's
    // step is selected.
    const int mode = CParameter::QuantizeToInt(getMacroParameter(kArpMode), stepCount(kArpMode), 0);
    const int rate = CParameter::QuantizeToInt(getMacroParameter(kArpRate), stepCount(kArpRate), 0);
    for (const auto& b : arpModeButtons_) {
        b->setSelected(b->tag() == mode);
        // Looks for the indicator among the button's children and passes over the button's own
        // image view.
        for (const auto& sub : b->subviews())
            if (auto* image = dynamic_cast<ui::ImageView*>(sub.get()); image && image != b->imageView().get())
                image->setHighlighted(b->tag() == mode);
    }
    for (const auto& b : arpRateButtons_)
        b->setSelected(b->tag() == rate);
    if (arpSwitchLabel_)
        arpSwitchLabel_->setText(CParameter::QuantizeToInt(getMacroParameter(kArpSwitch), stepCount(kArpSwitch), 0) == 1
                                     ? "ON"
                                     : "OFF");
}

// Serves both arpeggiator switches, the one in the header and the one on the page. Writing the
// parameter lets the other switch follow through parameterUpdated.
void FiskelAUv3ViewController::arpSwitchChanged(ui::Control& sender) {
    fiskelControlValueChanged(sender);
    updateArpButtons();
    showTooltip(sender);
}

void FiskelAUv3ViewController::arpButtonPushed(ui::Control& sender, int index,
                                               const std::vector<std::shared_ptr<ui::Button>>& buttons) {
    if (!getProcessor())
        return;
    // Sent also when unchanged: a push always reaches the engine and shows the tooltip.
    setMacroParameter(index, CParameter::RegulateFromInt(int(sender.tag()), stepCount(index), 0));
    updateArpButtons();
    // The tooltip sits over the whole group.
    if (!tooltip_ || buttons.empty())
        return;
    // Starts with the first button and grows the frame to enclose the whole group.
    cg::Rect frame = tooltip_->convertFrame(*buttons.front());
    for (const auto& button : buttons)
        frame = frame.unionWith(tooltip_->convertFrame(*button));
    showTooltip(sender, index, frame);
}

namespace {

// Hands the warp pad's movements to the editor.
class FiskelXYPadDelegate : public SVTouchPadControlDelegate {
public:
    // The delegate holds a plain reference to the editor, so it must not be called after the
    // editor is gone. The start, the movements and the end of a touch all set the value, so a tap
    // without movement counts too.
    explicit FiskelXYPadDelegate(FiskelAUv3ViewController& owner) : owner_(owner) {}
    void tarnexXYPadStartSingleTriggerTracking(SVTouchPadControl&, cg::Point point) override {
        owner_.setPadValue(point);
    }
    void tarnexXYPadSingleTriggerMoved(SVTouchPadControl&, cg::Point point) override { owner_.setPadValue(point); }
    void tarnexXYPadEndSingleTriggerTracking(SVTouchPadControl&, cg::Point point) override {
        owner_.setPadValue(point);
    }

private:
    FiskelAUv3ViewController& owner_;
};

} // namespace

// Builds the effect list, the warp pad for the effect's two edit parameters and the volume slider.
// The pad and the volume write the engine directly; the list goes through its selection callback.
void FiskelAUv3ViewController::setupEffectPage() {
    const auto& page = paramPages_[kEffectPage];
    auto background = std::make_shared<ui::ImageView>(loadImage("Fiskel_fx_background"));
    background->setFrame({57, 106, 657, 213});
    page->addSubview(background);
    page->addSubview(makeLabel({60, 108, 231, 20}, "EFFECTS SELECTION", 12, rgb(99, 213, 188, 0.6)));
    fxTypeTable_ = std::make_shared<ui::TableView>(cg::Rect{60, 128, 231, 188}, ui::TableViewStyle::Plain);
    fxTypeTable_->setBackgroundColor(ui::Color::clearColor());
    fxTypeTable_->setRowHeight(27);
    fxTypeTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    fxTypeTable_->setDataSource(this);
    fxTypeTable_->setDelegate(this);
    page->addSubview(fxTypeTable_);
    page->addSubview(makeLabel({317, 108, 186, 20}, "WARP CONTROL", 12, rgb(99, 213, 188, 0.6)));
    xyPad_ = std::make_shared<SVTouchPadControl>(cg::Rect{317, 130, 186, 186});
    xyPad_->setBackgroundImage(loadImage("Fiskel_xypad"));
    xyPad_->setTouchImageView(std::make_shared<ui::ImageView>(loadImage("Fiskel_xypad_point")));
    xyPad_->setEdgeInsets({12, 12, 12, 12});
    xyPad_->setXParameterIndex(kFxEdit1);
    xyPad_->setYParameterIndex(kFxEdit2);
    // The largest position is the step count less one, so setPadValue and updatePadControl can
    // convert between positions and 0 to 1 values with this number alone.
    xyPad_->setXMaximum(stepCount(kFxEdit1) - 1);
    xyPad_->setYMaximum(stepCount(kFxEdit2) - 1);
    xyPadDelegate_ = std::make_shared<FiskelXYPadDelegate>(*this);
    xyPad_->setDelegate(xyPadDelegate_);
    page->addSubview(xyPad_);
    // The edit captions run along the inside of the pad's bottom and left edges; the
    // second reads upwards.
    effectEditLabel1_ = makeLabel({311, 299, 186, 14}, "", 10, rgb(99, 213, 188, 0.75));
    effectEditLabel1_->setTextAlignment(cg::TextAlignment::Right);
    effectEditLabel2_ = makeLabel({0, 0, 186, 14}, "", 10, rgb(99, 213, 188, 0.75));
    effectEditLabel2_->setTextAlignment(cg::TextAlignment::Right);
    // The label is centred first and then turned by a quarter. It rotates about its centre, so its
    // 186 points run along the pad's left side from y 136 to 322.
    effectEditLabel2_->setCenter({317 + 3 + 7, 130 + 6 + 93});
    effectEditLabel2_->setTransform(cg::AffineTransform::makeRotation(-M_PI / 2));
    page->addSubview(effectEditLabel1_);
    page->addSubview(effectEditLabel2_);
    page->addSubview(makeLabel({528 + 47 / 2.0 - 90, 108, 180, 20}, "VOLUME", 12, rgb(99, 213, 188, 0.6)));
    volumeSlider_ = std::make_shared<SVFiskelVerticalSlider>(cg::Rect{528, 132, 47, 180});
    volumeSlider_->setTag(kVolume);
    volumeSlider_->setFloatValue(0, 0, stepCount(kVolume) - 1, false);
    volumeSlider_->layer()->setBorderWidth(1);
    volumeSlider_->layer()->setBorderColor({96 / 255.0, 214 / 255.0, 189 / 255.0, 0.75});
    volumeSlider_->addTarget([this](ui::Control& s) { fiskelControlValueChanged(s); }, ui::ControlEvents::ValueChanged);
    volumeSlider_->addTarget([this](ui::Control& s) { controlTouched(s); }, ui::ControlEvents::TouchDown);
    commonControls_.push_back(volumeSlider_);
    page->addSubview(volumeSlider_);
}

size_t FiskelAUv3ViewController::numberOfRowsInSection(ui::TableView&, size_t) {
    // One row for each step of the effect type; without a processor the list stays empty.
    return getProcessor() ? size_t(stepCount(kFxType)) : 0;
}

std::shared_ptr<ui::TableViewCell> FiskelAUv3ViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& path) {
    // Cells are reused for other rows, so text, colours and border are set again each time and
    // nothing is left from the earlier row.
    auto cell = tableView.dequeueReusableCellWithIdentifier("FiskelEffectCell");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "FiskelEffectCell");
    const ui::Color key = modeButtonColor(int64_t(path.row % 9));
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->textLabel()->setText(fxLibrary_.getSampleName(int(path.row)));
    cell->textLabel()->setFont(helvetica(14));
    cell->textLabel()->setTextAlignment(cg::TextAlignment::Center);
    // The current effect is shown inverted, black on its key colour. The choice is made when the
    // cell is filled, so a change of effect needs a reload, which updateFxLabels does.
    const bool selected = int(path.row) == currentEffectEntry();
    cell->textLabel()->setTextColor(selected ? ui::Color::blackColor() : key);
    cell->contentView()->setBackgroundColor(selected ? key : ui::Color::clearColor());
    cell->contentView()->layer()->setBorderWidth(1);
    cell->contentView()->layer()->setBorderColor({key.red(), key.green(), key.blue(), 1});
    return cell;
}

void FiskelAUv3ViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (!getProcessor())
        return;
    // The row's entry stores its slot type.
    const int type = fxLibrary_.getSampleNumber(int(path.row));
    if (type < 0)
        return;
    setFloatParam(kFxType, CParameter::RegulateFromInt(type, stepCount(kFxType), 0));
    // Called here as well, so the rows and captions are repainted even when the tapped effect was
    // already set and setFloatParam sent nothing.
    updateFxLabels();
}

int FiskelAUv3ViewController::currentEffectEntry() {
    return fxLibrary_.getIndexForSample(
        CParameter::QuantizeToInt(getMacroParameter(kFxType), stepCount(kFxType), 0));
}

void FiskelAUv3ViewController::setPadValue(cg::Point point) {
    if (!xyPad_ || !getProcessor())
        return;
    // Divides a pad position by its maximum: 127 of 127 gives 1. The result is clamped, and a
    // maximum of zero gives 0 instead of a division by zero.
    const auto normalised = [](double position, int maximum) {
        return maximum > 0 ? std::clamp(float(position / maximum), 0.0f, 1.0f) : 0.0f;
    };
    setMacroParameter(kFxEdit1, normalised(point.x, xyPad_->xMaximum()));
    setMacroParameter(kFxEdit2, normalised(point.y, xyPad_->yMaximum()));
}

void FiskelAUv3ViewController::updatePadControl() {
    // While a finger is on the pad its point belongs to the touch, and the engine's value must not
    // move it.
    if (!xyPad_ || xyPad_->isTracking())
        return;
    // The product is cut to a whole position: 0.5 with a maximum of 127 gives 63.
    xyPad_->setXPosition(int(getMacroParameter(kFxEdit1) * float(xyPad_->xMaximum())));
    xyPad_->setYPosition(int(getMacroParameter(kFxEdit2) * float(xyPad_->yMaximum())));
    xyPad_->setNeedsLayout();
}

void FiskelAUv3ViewController::selectEffectTypeCell(ui::TableViewScrollPosition position) {
    if (!fxTypeTable_ || !getProcessor())
        return;
    const int row = currentEffectEntry();
    // A type that the library does not list has no row, so the selection is left alone, as it is
    // when the table has fewer rows.
    if (row >= 0 && size_t(row) < fxTypeTable_->numberOfRowsInSection(0))
        fxTypeTable_->selectRowAtIndexPath(ui::IndexPath::forRow(size_t(row), 0), false, position);
}

void FiskelAUv3ViewController::layoutEffectPage() {
    if (!fxTypeTable_)
        return;
    // The selection comes after the reload, since it has to refer to the rows now in the table.
    // Here the current effect is also scrolled to the middle.
    fxTypeTable_->reloadData();
    selectEffectTypeCell(ui::TableViewScrollPosition::Middle);
}

void FiskelAUv3ViewController::updateFxLabels() {
    // A negative entry means that the stored type is not in the library; both captions are then
    // empty, and padTooltipText leaves out parameters without a caption.
    const int entry = currentEffectEntry();
    if (fxTypeTable_) {
        // Reloading repaints the rows in the type's colours; the current row stays selected.
        fxTypeTable_->reloadData();
        selectEffectTypeCell(ui::TableViewScrollPosition::None);
    }
    if (effectEditLabel1_)
        effectEditLabel1_->setText(entry >= 0 ? fxLibrary_.getSampleInfo(entry, 0) : std::string());
    if (effectEditLabel2_)
        effectEditLabel2_->setText(entry >= 0 ? fxLibrary_.getSampleInfo(entry, 1) : std::string());
}

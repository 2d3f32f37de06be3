/*
 * Builds the editor of a six-pad sampler plug-in and keeps it in step with the plug-in's
 * parameters. The setup methods create the controls and store them in uiControls_ under their
 * parameter id, with the Mixer page's copies kParameters slots further on. Touches write through
 * setMacroParameter; changes come back through parameterUpdated, which refreshes both copies, the
 * labels, the waveform and the region. Zoom and scroll offset are held per pad by the waveform
 * view, the scroll view and the region control, and have to be changed together. Tempo estimates
 * run on a serial queue and hand their result to the main queue.
 */
#include "TolvarAUv3ViewController.h"

#include <algorithm>
#include <cmath>

#include "TolvarAUv3/TolvarLofiTypes.h"
#include "TolvarAUv3/TolvarParameterTable.h"
#include "TolvarWaveformDrawing.h"
#include "TolvarTooltipProvider.h"
#include "foundation/HostClock.h"
#include "foundation/RunLoop.h"
#include "graphics/Context.h"
#include "plugin/CParameter.h"
#include "samples/CorvoPCMSample.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/SVImageDistributor.h"

namespace pad = velmar::tarnvex::pad;
namespace lofi = velmar::sorvik::plugin::tolvar::lofi;
using velmar::sorvik::plugin::tolvar::TolvarBeatTrack;

namespace {

const ui::Color kLabelColor{252 / 255.0, 234 / 255.0, 3 / 255.0, 1};
const ui::Color kCaptionColor{121 / 255.0, 254 / 255.0, 254 / 255.0, 1};
const ui::Color kFrameColor{20 / 255.0, 160 / 255.0, 160 / 255.0, 1};
const ui::Color kClear{0, 0, 0, 0};
constexpr const char* kFontName = "HelveticaNeue-Bold";

// Used for measuring in fittedText and for drawing in createImageFromString, so a text that was
// fitted has the same width when it is drawn. Change size or weight here for both or titles will
// overrun their boxes.
cg::TextAttributes textAttributes(double size, const ui::Color& color) {
    cg::TextAttributes attributes;
    attributes.size = size;
    attributes.weight = 700;
    attributes.color = color;
    attributes.alignment = cg::TextAlignment::Center;
    attributes.wraps = false;
    return attributes;
}

// The part controls of one pad's Main layer.
enum class Kind { kSample, kValue, kSwitch, kCyanSwitch, kKnob };
// One row of the table below. The index is the offset inside a pad's parameter block, so pad p's
// control has the id kPadStride * p + index; the frame is in the coordinates of the pad's layer.
struct PartControl {
    int index;
    const char* caption;
    cg::Rect frame;
    Kind kind;
};
// setupPartControls walks this table once per pad. It needs exactly one kSample row, because that
// row also appends the pad's grid, waveform, scroll view and region to arrays that are later
// indexed by pad number. Captions of kKnob rows are not drawn.
const PartControl kPartControls[] = {
    {pad::kWave, "Sample", {32, 112, 176, 16}, Kind::kSample},
    {pad::kBpm, "BPM", {221, 112, 50, 16}, Kind::kValue},
    {pad::kBpmSync, "BPM Sync", {284, 112, 50, 16}, Kind::kSwitch},
    {pad::kEgMode, "EG Mode", {347, 112, 50, 16}, Kind::kSwitch},
    {pad::kEgAttack, "Attack", {410, 112, 50, 16}, Kind::kValue},
    {pad::kEgRelease, "Release", {473, 112, 50, 16}, Kind::kValue},
    {pad::kStart, "Start", {32, 282, 57, 16}, Kind::kValue},
    {pad::kLength, "Length", {104, 282, 57, 16}, Kind::kValue},
    {pad::kLoopStart, "Loop Point", {176, 282, 57, 16}, Kind::kValue},
    {pad::kLoopOn, "Loop", {248, 282, 57, 16}, Kind::kCyanSwitch},
    {pad::kSnapOn, "Smooth", {320, 282, 57, 16}, Kind::kCyanSwitch},
    {pad::kDirection, "Reverse", {392, 282, 57, 16}, Kind::kCyanSwitch},
    {pad::kEffectOn, "Effect", {464, 282, 57, 16}, Kind::kSwitch},
    {pad::kLevel, "Level", {567, 98.5, 42, 42}, Kind::kKnob},
    {pad::kPan, "Pan", {567, 182, 42, 42}, Kind::kKnob},
    {pad::kPitch, "Tune", {567, 263, 42, 42}, Kind::kKnob},
};
// Shared by the four stacked waveform views, so one zoom and one offset in points mean the same
// place in each of them. Its width of 491 is the width of the whole sample at zoom 1.
const cg::Rect kWaveformFrame{32, 135, 491, 140};

} // namespace

// ---- scroll view

void TolvarWaveformScrollView::setZoomScale(double scale) {
    // Only the width grows with the zoom: 491 points at zoom 2 give a content 982 wide and still
    // 140 high, so the view scrolls sideways. The stored scale is the clamped one, which callers
    // read back with zoomScale().
    zoomScale_ = std::clamp(scale, kMinimumZoomScale, kMaximumZoomScale);
    const cg::Size size{bounds().width() * zoomScale_, bounds().height()};
    setContentSize(size);
    if (zoomView_)
        zoomView_->setFrame({{0, 0}, size});
}

// Setting the current scale again sizes the new view to the content; without that it would keep
// the frame it was created with until the next zoom.
void TolvarWaveformScrollView::setZoomView(std::shared_ptr<ui::View> view) {
    zoomView_ = std::move(view);
    addSubview(zoomView_);
    setZoomScale(zoomScale_);
}

// ---- life cycle

TolvarAUv3ViewController::TolvarAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<TolvarTooltipProvider>(),
                                       TolvarImageLocator::bundle()),
      fxRoutingLibrary_(std::make_unique<velmar::sorvik::plugin::tolvar::TolvarFxRoutingLibrary>()),
      lofiTypeLibrary_(std::make_unique<lofi::TolvarLofiTypeLibrary>()),
      beatTrack_(std::make_unique<TolvarBeatTrack>()),
      tempoQueue_(fnd::DispatchQueue::makeSerial("com.velmar.sorvik.tolvar.tempo")) {
    // With no processor yet the view model stays null and viewWillLayoutSubviews tries again, so
    // the methods below test viewModel_ before they use it.
    if (Processor* processor = getProcessor())
        viewModel_ = std::make_unique<TolvarViewModelAUv3Proxy>(processor);
}

TolvarAUv3ViewController::~TolvarAUv3ViewController() {
    *alive_ = false;
    // A running estimate finishes before the estimator goes.
    tempoQueue_->sync([] {});
    stopTimer();
    for (const auto& pad : drumPadArray_)
        pad->removeFromSuperview();
    if (mainView_)
        mainView_->removeFromSuperview();
    if (mixerView_)
        mixerView_->removeFromSuperview();
}

void TolvarAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    // The list has to be complete before setupOutlets runs, because makeKnob copies it into each
    // rotary knob. A knob built earlier would end up without images.
    for (int i = 0; i < 128; ++i)
        knobImageList_.push_back(loadImage("Tolvar_iPad_Knob" + std::to_string(i)));
    setupOutlets();
    setupTooltipColor({69 / 255.0, 194 / 255.0, 242 / 255.0, 1}, {14 / 255.0, 21 / 255.0, 22 / 255.0, 0.9},
                      {47 / 255.0, 71 / 255.0, 71 / 255.0, 0.95});
}

void TolvarAUv3ViewController::viewWillAppear(bool animated) {
    SorvikInstrumentEditorController::viewWillAppear(animated);
}

// The playback timer runs from here until viewDidDisappear, so a hidden editor does not poll the
// plug-in.
void TolvarAUv3ViewController::viewDidAppear(bool animated) {
    SorvikInstrumentEditorController::viewDidAppear(animated);
    startTimer();
}

void TolvarAUv3ViewController::viewDidDisappear(bool animated) {
    SorvikInstrumentEditorController::viewDidDisappear(animated);
    stopTimer();
}

void TolvarAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    dismissPopover(false);
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    if (mainView_)
        mainView_->setFrame(pageFrame());
    if (mixerView_)
        mixerView_->setFrame(pageFrame());
    // Second chance for the view model when the constructor found no processor. An existing one is
    // kept, as it is created only while the pointer is null.
    if (!viewModel_)
        if (Processor* processor = getProcessor())
            viewModel_ = std::make_unique<TolvarViewModelAUv3Proxy>(processor);
}

void TolvarAUv3ViewController::startTimer() {
    // A second start without a stop in between would otherwise leave the earlier timer running
    // beside the new one.
    stopTimer();
    // The callback captures a plain this, so it first checks that the controller's alive_ object
    // still exists and does nothing when it is gone.
    std::weak_ptr<bool> alive = alive_;
    timer_ = std::make_shared<fnd::Timer>(kTimerInterval, true, [this, alive](fnd::Timer&) {
        if (alive.lock())
            timerFired();
    });
    fnd::RunLoop::main().addTimer(timer_);
}

void TolvarAUv3ViewController::stopTimer() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void TolvarAUv3ViewController::timerFired() {
    // Only the current pad's region shows a playback line that moves. The size check covers a tick
    // that comes before setupPartControls has filled sampleRegions_.
    if (viewModel_ && size_t(currentPart_) < sampleRegions_.size())
        sampleRegions_[size_t(currentPart_)]->setPlaybackLocationValue(viewModel_->getStatus(currentPart_));
}

// ---- images and labels

std::string TolvarAUv3ViewController::fittedText(const std::string& text, double width, double fontSize) {
    // Text that fits is returned whole. Otherwise the length shrinks one char at a time until the
    // prefix fits, and one more char is dropped as a margin: of ten chars where seven fit, the
    // length goes 9, 8, 7 and six are returned. If only one char fits, or none, the result is
    // empty.
    const auto attributes = textAttributes(fontSize, kLabelColor);
    if (cg::Context::measureText(text, attributes).width <= width)
        return text;
    size_t length = text.empty() ? 0 : text.size() - 1;
    while (length > 0 && cg::Context::measureText(text.substr(0, length), attributes).width > width)
        --length;
    return text.substr(0, length > 0 ? length - 1 : 0);
}

std::shared_ptr<ui::Image> TolvarAUv3ViewController::createImageFromString(const std::string& text, cg::Size size,
                                                                         const ui::Color& textColor, double fontSize,
                                                                         const ui::Color& fill,
                                                                         const ui::Color& frame) {
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones. Callers get a null image in that case.
    if (!(size.width > 0) || !(size.height > 0))
        return nullptr;
    // Each line is fitted on its own (the Mixer titles carry line breaks).
    std::vector<std::string> lines;
    // Splits at line breaks. The last piece is pushed before the loop ends, so an empty text still
    // gives one empty line, and the result is a bare box; makeKnob uses this for its value boxes.
    size_t from = 0;
    while (true) {
        const size_t at = text.find('\n', from);
        lines.push_back(fittedText(text.substr(from, at == std::string::npos ? std::string::npos : at - from),
                                   size.width, fontSize));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    // The drawing lambda captures by value and so owns its copies of the lines, size and colours.
    // It does not depend on the locals of this call still being there when it runs.
    return ui::Image::imageWithSize(size, 2.0, false, [=](cg::Context& c) {
        c.setLineWidth(0.5);
        // The inset of 1 point leaves room for the outline, which reaches 0.25 points beyond the
        // path on either side and would be cut at the image edge.
        const cg::Rect box{1, 1, size.width - 2, size.height - 2};
        c.setFillColor(fill);
        c.addRoundedRect(box, 3);
        c.fillPath();
        c.setStrokeColor(frame);
        c.addRoundedRect(box, 3);
        c.strokePath();
        const auto attributes = textAttributes(fontSize, textColor);
        // Measured from a fixed sample with a tall letter and a descender, not from the lines
        // themselves, so empty lines and lines without descenders take the same height.
        const double lineHeight = cg::Context::measureText("Ag", attributes).height;
        // Centres the block of lines. With a height of 40 and two lines of 10 the first starts at
        // 10 and the second at 20; more lines than fit give a negative start, so the overflow is
        // shared between top and bottom.
        double y = (size.height - lineHeight * double(lines.size())) / 2;
        for (const auto& line : lines) {
            c.drawText(line, {0, y, size.width, lineHeight}, attributes);
            y += lineHeight;
        }
    });
}

std::string TolvarAUv3ViewController::mixerSampleTitle(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // A break goes in before the chars 14, 28 and so on. A name of 30 chars becomes lines of
        // 14, 14 and 2, while one of exactly 14 gets no break, since the loop ends before index
        // 14.
        if (i > 0 && i % 14 == 0)
            out += '\n';
        out += name[i];
    }
    return out;
}

// These labels take no touches. The value boxes rely on it, as their label lies on top of the knob
// that is dragged.
std::shared_ptr<ui::Label> TolvarAUv3ViewController::makeLabel(const cg::Rect& frame, double size,
                                                               const ui::Color& color) const {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::fontWithName(kFontName, size));
    label->setTextColor(color);
    label->setTextAlignment(cg::TextAlignment::Center);
    label->setBackgroundColor(kClear);
    label->setUserInteractionEnabled(false);
    return label;
}

// ---- building

void TolvarAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(kClear);
    view()->setClipsToBounds(true);
    setupBaseView(nullptr, ui::ContentMode::Top);
    // Takes baseView_, so it has to follow setupBaseView.
    rippleFx_ = std::make_unique<AUv3RippleAnimationController>(baseView_);
    mainView_ = std::make_shared<ui::View>(pageFrame());
    mixerView_ = std::make_shared<ui::View>(pageFrame());
    for (const auto& page : {mainView_, mixerView_}) {
        page->setClipsToBounds(true);
        baseView_->addSubview(page);
    }
    mixerView_->setHidden(true);
    // The background images go in first and therefore lie behind the controls that are added to
    // the pages afterwards.
    setupBackground();
    setupDrumPad();
    // setupPartControls writes into this vector by pad index, so it needs its full size before
    // that call. The null entries are skipped by updatePartLayer.
    partLayers_.assign(kPads, nullptr);
    setupMasterParam();
    setupSelectorLabels();
    setupMixerView();
    setupPartControls();
    setupProgramSection();
    // Runs once the controls exist, so that each one starts with its parameter's value. For the
    // sample parameter of a pad this also loads the sample and sets both titles and the pad image.
    for (int id = 0; id < kParameters; ++id)
        parameterUpdated(id);
    // Draws the waveforms whether or not the sample identifier changed; the path through
    // parameterUpdated skips the drawing when setCurrentSampleHash finds the identifier it already
    // has.
    for (int p = 0; p < kPads; ++p) {
        updatePlaybackRegion(p);
        updateWaveformImage(p);
    }
    updatePartLayer();
}

void TolvarAUv3ViewController::setupBackground() {
    auto main = std::make_shared<ui::ImageView>(pageFrame());
    main->setImage(loadImage("Tolvar_BG_Main_iPad"));
    mainView_->addSubview(main);
    auto mixer = std::make_shared<ui::ImageView>(pageFrame());
    mixer->setImage(loadImage("Tolvar_BG_Mixer_iPad"));
    mixerView_->addSubview(mixer);
    mainViewButton_ = std::make_shared<SVToggleButton>(loadImage("Tolvar_TopButtons_Main_off"),
                                                       loadImage("Tolvar_TopButtons_Main_on"));
    mainViewButton_->setFrame({197, 24, 55, 22});
    // Has to agree with mixerView_ being hidden in setupOutlets. updatePage only reacts to touches
    // and would not correct a wrong start.
    mainViewButton_->setOn(true);
    mixerViewButton_ = std::make_shared<SVToggleButton>(loadImage("Tolvar_TopButtons_Mixer_off"),
                                                        loadImage("Tolvar_TopButtons_Mixer_on"));
    mixerViewButton_->setFrame({197, 46, 55, 22});
    for (const auto& button : {mainViewButton_, mixerViewButton_}) {
        button->addTarget([this](ui::Control& s) { updatePage(s); }, ui::ControlEvents::ValueChanged);
        baseView_->addSubview(button);
    }
}

void TolvarAUv3ViewController::setupDrumPad() {
    // Stored as off/on pairs in the order empty, loaded, selected. setPadImages computes its
    // indices from this order, so a new state belongs at the end as a further pair.
    static const char* const names[] = {"Tolvar_BottomPads_off",          "Tolvar_BottomPads_on",
                                        "Tolvar_BottomPads_off_loaded",   "Tolvar_BottomPads_on_loaded",
                                        "Tolvar_BottomPads_off_selected", "Tolvar_BottomPads_on_selected"};
    for (const char* name : names)
        drumPadImages_.push_back(loadImage(name));
    const double xs[kPads] = {27.5, 150, 272.5, 395, 517, 640.5};
    for (int p = 0; p < kPads; ++p) {
        auto pad = std::make_shared<ToggleButton>(cg::Rect{xs[p], 347, 100, 100});
        // Two steps between 0 and 1 make the pad a plain off/on switch.
        pad->setSwitchResolution(2);
        pad->setMinimum(0);
        pad->setMaximum(1);
        pad->setTag(p);
        pad->setOnImage(drumPadImages_[1]);
        pad->setOffImage(drumPadImages_[0]);
        pad->setValue(0);
        pad->addTarget([this](ui::Control& s) { padTouchedDown(s); }, ui::ControlEvents::TouchDown);
        // The three ways a touch can end share one handler, so a finger that slides off the pad or
        // a touch the system cancels still sends the note-off. Leaving one out would let notes
        // hang.
        pad->addTarget([this](ui::Control& s) { padTouchedUp(s); }, ui::ControlEvents::TouchUpInside |
                                                                         ui::ControlEvents::TouchUpOutside |
                                                                         ui::ControlEvents::TouchCancel);
        // Pads are children of the base view rather than of a page, so they stay visible and
        // playable on both Main and Mixer.
        baseView_->addSubview(pad);
        drumPadArray_.push_back(pad);
    }
}

// The id becomes the tag, through which the callbacks find the parameter. The resolution is looked
// up separately: pad controls pass their offset inside the pad block, so the six pads share one
// setting, while the master controls pass their own id. A sensitivity of 0 keeps the knob's
// default. A knob that is not rotary shows an empty framed box, and its value is drawn by a label
// above it.
std::shared_ptr<SVImageKnob> TolvarAUv3ViewController::makeKnob(const cg::Rect& frame, int id, int resolutionIndex,
                                                               float sensitivity, bool rotary) {
    auto knob = SVEditControlBase::createWithFrame<SVImageKnob>(frame);
    if (viewModel_)
        knob->setQuantizer(viewModel_->parameterQuantizer());
    knob->setMinValue(0);
    knob->setMaxValue(1);
    if (rotary) {
        knob->setKnobOrientation(1);
        std::vector<SRVStateImage> images(knobImageList_.begin(), knobImageList_.end());
        knob->setStateImages(std::move(images));
    } else {
        knob->setKnobMode(1);
        knob->setBackgroundColor(kClear);
        knob->setStateImages({createImageFromString("", frame.size, kCaptionColor, 8, kClear, kFrameColor)});
    }
    if (sensitivity > 0)
        knob->setSensitivity(sensitivity);
    // Without a view model the knob gets resolution 0 and, above, no quantizer.
    knob->setResolution(viewModel_ ? viewModel_->getMacroParameterResolution(resolutionIndex) : 0);
    knob->setTag(id);
    knob->addTarget([this](ui::Control& s) { controlTouched(s); }, ui::ControlEvents::TouchDown);
    knob->addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
    return knob;
}

void TolvarAUv3ViewController::setupMasterParam() {
    // Knobs with shown false stand for the parameters chosen from a list. They are hidden but
    // still kept in uiControls_, so they follow their parameter like the others.
    struct Place {
        int id;
        double x, y;
        bool shown;
    };
    const Place places[] = {{kEffectType, 638, 170, false}, {kEffectEdit1, 638, 197, true},
                            {kEffectEdit2, 697, 197, true}, {kLofiType, 638, 295, false},
                            {kFxRouting, 638, 115, false},  {kOutputLevel, 669.5, 19, true}};
    for (const Place& place : places) {
        auto knob = makeKnob({place.x, place.y, 42, 42}, place.id, place.id, 0.8f, true);
        knob->setHidden(!place.shown);
        // The output level belongs to both pages and so sits on the base view. The extra pointer
        // lets updatePage bring it back to the front after a page change.
        if (place.id == kOutputLevel) {
            baseView_->addSubview(knob);
            masterLabelKnob_main_ = knob;
        } else {
            mainView_->addSubview(knob);
        }
        uiControls_[size_t(place.id)] = knob;
    }
}

// The selector labels, each under a clear button that opens its list.
void TolvarAUv3ViewController::setupSelectorLabels() {
    struct Selector {
        double y;
        std::shared_ptr<ui::Label>* label;
        void (TolvarAUv3ViewController::*pushed)(ui::Control&);
    };
    // layoutAllowances pairs selectorButtons_ 0, 1 and 2 with the routing, effect and lo-fi
    // labels, so the order of these rows must not change without changing it there too.
    const Selector selectors[] = {{115, &routingLabel_, &TolvarAUv3ViewController::routingButtonPushed},
                                  {170, &effectTypeLabel_, &TolvarAUv3ViewController::effectButtonPushed},
                                  {295, &lofiTypeLabel_, &TolvarAUv3ViewController::lofiButtonPushed}};
    for (const Selector& s : selectors) {
        const cg::Rect frame{642, s.y, 92, 14};
        *s.label = makeLabel(frame, 8, kLabelColor);
        mainView_->addSubview(*s.label);
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame(frame);
        // Copied out of the row because the table is a local array and is gone when the button is
        // pushed; capturing s by reference would dangle.
        const auto pushed = s.pushed;
        button->addTarget([this, pushed](ui::Control& c) { (this->*pushed)(c); }, ui::ControlEvents::TouchUpInside);
        // Added after the label, so the button lies on top of it and receives the touch.
        mainView_->addSubview(button);
        selectorButtons_.push_back(button);
    }
}

void TolvarAUv3ViewController::setupMixerView() {
    for (int p = 0; p < kPads; ++p) {
        // Columns are 122.5 points apart: for the third pad x is 245 and its sample button starts
        // at 274.5.
        const double x = 122.5 * p;
        const int base = kPadStride * p;
        auto sample = ui::Button::buttonWithType(ui::ButtonType::Custom);
        sample->setFrame({x + 29.5, 98, 96, 40});
        // Sample buttons carry the pad number as their tag, unlike the knobs and switches below,
        // whose tag is a parameter id. sampleButtonPushed relies on that.
        sample->setTag(p);
        sample->addTarget([this](ui::Control& s) { sampleButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
        mixerView_->addSubview(sample);
        // The Mixer copy sits kParameters above the Main control. Using the bare block start as
        // the slot counts on pad::kWave being offset 0; parameterUpdated looks the button up as
        // kParameters + id.
        uiControls_[size_t(kParameters + base)] = sample;
        // Finds its button through uiControls_, so it has to come after the assignment above. The
        // same order holds for the Main button in setupPartControls.
        setSampleButtonTitle(kParameters + base, "", true);
        const std::pair<int, cg::Rect> knobs[] = {{pad::kLevel, {x + 58, 160.5, 42, 42}},
                                                  {pad::kPan, {x + 89, 219.5, 42, 42}},
                                                  {pad::kPitch, {x + 27.5, 219.5, 42, 42}}};
        for (const auto& [n, frame] : knobs) {
            auto knob = makeKnob(frame, base + n, n, 0, true);
            mixerView_->addSubview(knob);
            uiControls_[size_t(kParameters + base + n)] = knob;
        }
        auto effect = std::make_shared<SVToggleSwitch>(cg::Rect{x + 25, 285, 105, 32.5});
        effect->setToggleImages({loadImage("Tolvar_MixerButtons_Effect_" + std::to_string(p + 1) + "_off"),
                                 loadImage("Tolvar_MixerButtons_Effect_" + std::to_string(p + 1) + "_on")});
        effect->setTag(base + pad::kEffectOn);
        effect->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); }, ui::ControlEvents::ValueChanged);
        mixerView_->addSubview(effect);
        uiControls_[size_t(kParameters + base + pad::kEffectOn)] = effect;
    }
}

void TolvarAUv3ViewController::setupPartControls() {
    for (int p = 0; p < kPads; ++p) {
        auto layer = std::make_shared<ui::View>(cg::Rect{0, 0, 600, 300});
        // The six layers lie on top of each other and one is shown at a time; updatePartLayer
        // switches them when the current pad changes.
        layer->setHidden(p != currentPart_);
        mainView_->addSubview(layer);
        partLayers_[size_t(p)] = layer;
        for (const PartControl& row : kPartControls) {
            const int id = kPadStride * p + row.index;
            std::shared_ptr<ui::View> control;
            switch (row.kind) {
            case Kind::kSample: {
                auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
                button->setFrame(row.frame);
                button->setTag(p);
                button->addTarget([this](ui::Control& s) { sampleButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
                control = button;
                uiControls_[size_t(id)] = button;
                setSampleButtonTitle(id, "", false);
                // The waveform stack, back to front: grid, waveform, scroll view, region.
                auto grid = std::make_shared<ui::ImageView>(kWaveformFrame);
                grid->setImage(tolvar_drawing::createGridImage(kWaveformFrame.size, 0, 1));
                grid->setUserInteractionEnabled(false);
                auto waveform = std::make_shared<TolvarWaveformView>(kWaveformFrame);
                auto scroll = std::make_shared<TolvarWaveformScrollView>(kWaveformFrame);
                scroll->setTag(p);
                scroll->setDelegate(this);
                // An empty view that setZoomView stretches to the zoomed width. It takes no
                // touches and draws nothing; the visible waveform is in the view behind the scroll
                // view.
                auto zoom = std::make_shared<ui::View>(cg::Rect{{0, 0}, kWaveformFrame.size});
                zoom->setUserInteractionEnabled(false);
                scroll->setZoomView(zoom);
                auto region = std::make_shared<SVTolvarSampleRegionEditView>(kWaveformFrame);
                region->setTag(p);
                region->addTarget(
                    [this](ui::Control& s) { regionChanged(static_cast<SVTolvarSampleRegionEditView&>(s)); },
                    ui::ControlEvents::ValueChanged);
                for (const auto& v : std::vector<std::shared_ptr<ui::View>>{grid, waveform, scroll, region})
                    layer->addSubview(v);
                // The outer loop runs over the pads in order, so the position in these four arrays
                // is the pad number. The scroll and zoom methods check the size of one array and
                // index the others with the same number.
                gridImageViews_.push_back(grid);
                waveformViews_.push_back(waveform);
                waveformScrollViews_.push_back(scroll);
                sampleRegions_.push_back(region);
                break;
            }
            case Kind::kValue: {
                auto knob = makeKnob(row.frame, id, row.index, 0.6f, false);
                control = knob;
                uiControls_[size_t(id)] = knob;
                break;
            }
            case Kind::kSwitch:
            case Kind::kCyanSwitch: {
                // The envelope mode is a two-way choice rather than an on/off state, so its switch
                // shows the names of the two modes.
                const bool eg = row.index == pad::kEgMode;
                const ui::Color onFill = row.kind == Kind::kCyanSwitch ? kCaptionColor : kLabelColor;
                auto sw = std::make_shared<SVToggleSwitch>(row.frame);
                sw->setToggleImages(
                    {createImageFromString(eg ? "GATE" : "OFF", row.frame.size, kLabelColor, 8, kClear, kFrameColor),
                     createImageFromString(eg ? "ONESHOT" : "ON", row.frame.size, {0, 0, 0, 1}, 8, onFill,
                                           kFrameColor)});
                sw->setTag(id);
                sw->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); }, ui::ControlEvents::ValueChanged);
                control = sw;
                uiControls_[size_t(id)] = sw;
                break;
            }
            case Kind::kKnob: {
                auto knob = makeKnob(row.frame, id, row.index, 0, true);
                control = knob;
                uiControls_[size_t(id)] = knob;
                break;
            }
            }
            layer->addSubview(control);
            if (row.kind == Kind::kValue) {
                auto value = makeLabel(row.frame, 8, kLabelColor);
                // parameterUpdated finds the label to refresh by comparing this tag with the id,
                // and layoutAllowances uses it as an index into uiControls_.
                value->setTag(id);
                layer->addSubview(value);
                valueLabels_.push_back(value);
            }
            if (row.kind != Kind::kKnob) {
                // Captions go above the upper row and below the lower one, away from the waveform
                // between them: a box at y 112 gets its caption at 92, one at 282 gets it at 302.
                const double dy = row.frame.minY() < 200 ? -20 : 20;
                auto caption = makeLabel(row.frame.offsetBy(0, dy), 8, kCaptionColor);
                caption->setText(row.caption);
                layer->addSubview(caption);
            }
        }
    }
}

void TolvarAUv3ViewController::setupProgramSection() {
    programCaption_ = makeLabel({274, 24, 100, 10}, 6, ui::Color::whiteColor());
    programCaption_->setTextAlignment(cg::TextAlignment::Left);
    programCaption_->setText("Sound Program");
    baseView_->addSubview(programCaption_);
    // With a null normal name the button stays clear and the pressed name is not read. That is how
    // the button over the program display is made.
    auto make = [&](const cg::Rect& frame, const char* normal, const char* pressed) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame(frame);
        if (normal) {
            button->setImage(loadImage(normal), ui::ControlState::Normal);
            button->setImage(loadImage(pressed), ui::ControlState::Highlighted);
        }
        baseView_->addSubview(button);
        return button;
    };
    progDecButton_ = make({558, 24, 55, 22}, "Tolvar_TopButtons_Prev_off", "Tolvar_TopButtons_Prev_on_pressed");
    progDecButton_->addTarget([this](ui::Control& s) { programDecControlPushed(s); }, ui::ControlEvents::TouchUpInside);
    progIncButton_ = make({558, 46, 55, 22}, "Tolvar_TopButtons_Next_off", "Tolvar_TopButtons_Next_on_pressed");
    progIncButton_->addTarget([this](ui::Control& s) { programIncControlPushed(s); }, ui::ControlEvents::TouchUpInside);
    // Added before progButton_ of the same frame, so the clear button ends up on top and a touch
    // on the name opens the program list.
    programDisplay_ = makeLabel({280, 26, 250, 44}, 16, kLabelColor);
    baseView_->addSubview(programDisplay_);
    progButton_ = make({280, 26, 250, 44}, nullptr, nullptr);
    progButton_->addTarget([this](ui::Control& s) { programControlPushed(s); }, ui::ControlEvents::TouchUpInside);
    updateProgramControls();
}

// Lists the overlaps that are intended, for the layout check. Pairs with a view that does not
// exist yet are left out, so a call before setupOutlets gives an empty list. The entries hold
// plain pointers to views owned by the controller and must not outlive it.
std::vector<EditorLayoutCheck::Allowance> TolvarAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances;
    const std::pair<const ui::View*, const ui::View*> pairs[] = {{programDisplay_.get(), progButton_.get()},
                                                                 {programCaption_.get(), progButton_.get()},
                                                                 {routingLabel_.get(), selectorButtons_.size() > 0 ? selectorButtons_[0].get() : nullptr},
                                                                 {effectTypeLabel_.get(), selectorButtons_.size() > 1 ? selectorButtons_[1].get() : nullptr},
                                                                 {lofiTypeLabel_.get(), selectorButtons_.size() > 2 ? selectorButtons_[2].get() : nullptr}};
    for (const auto& [text, button] : pairs)
        if (text && button)
            allowances.push_back({"", "", "the text shows under the clear button that opens it", text, button});
    for (const auto& label : valueLabels_)
        if (label->tag() >= 0 && size_t(label->tag()) < uiControls_.size() && uiControls_[size_t(label->tag())])
            allowances.push_back({"", "", "a value box shows its value over its drag area", label.get(),
                                  uiControls_[size_t(label->tag())].get()});
    return allowances;
}

// ---- parameter flow

void TolvarAUv3ViewController::setSampleButtonTitle(int slot, const std::string& title, bool mixer) {
    // An empty slot, or one holding something other than a button, gives null here; then neither
    // the image nor the stored title changes. The slot itself is not range-checked, so callers
    // must pass one below kSlots.
    auto* button = dynamic_cast<ui::Button*>(uiControls_[size_t(slot)].get());
    if (!button)
        return;
    // The Mixer title is stored with its line breaks, and sampleButtonTitle returns it that way.
    sampleTitles_[size_t(slot)] = mixer ? mixerSampleTitle(title) : title;
    const cg::Size size = button->frame().size;
    auto image = createImageFromString(sampleTitles_[size_t(slot)], size, kLabelColor, 8, kClear,
                                       mixer ? kClear : kFrameColor);
    // One image serves both states, so the button looks the same while it is pressed.
    button->setImage(image, ui::ControlState::Normal);
    button->setImage(image, ui::ControlState::Highlighted);
}

std::string TolvarAUv3ViewController::sampleButtonTitle(int slot) const {
    return slot >= 0 && slot < kSlots ? sampleTitles_[size_t(slot)] : std::string();
}

void TolvarAUv3ViewController::setPadImages(int p, int pair) {
    // Pair 0 is an empty pad, 1 a loaded one and 2 the selected one: pair 2 takes image 4 as off
    // and 5 as on.
    auto& pad = *drumPadArray_[size_t(p)];
    pad.setOffImage(drumPadImages_[size_t(2 * pair)]);
    pad.setOnImage(drumPadImages_[size_t(2 * pair + 1)]);
}

void TolvarAUv3ViewController::parameterUpdated(int id) {
    // Ids outside the parameter range are dropped here, which keeps both slots used further down,
    // id and kParameters + id, inside uiControls_.
    if (id < 0 || id >= kParameters)
        return;
    if (tooltipViewModel())
        tooltipViewModel()->setParameter(static_cast<unsigned long>(id), getMacroParameter(id));
    if (id == kFxRouting)
        updateFxRoutingLabel();
    else if (id == kLofiType)
        updateLofiTypeLabel();
    else if (id == kEffectType)
        updateFxTypeLabel();
    // Ids below pad::kAll belong to the pads. Dividing by the stride gives the pad and the
    // remainder the parameter within it, the reverse of kPadStride * p + n.
    if (id < pad::kAll) {
        const int p = id / kPadStride;
        const int n = id % kPadStride;
        if (n == pad::kWave) {
            // Comes first because the waveform length, the region and the sample name read below
            // are taken from the view model and would still describe the previous sample.
            if (viewModel_)
                viewModel_->updatePCMSamples();
            // A new sample starts unzoomed at its beginning; the old zoom and offset would point
            // at an unrelated place in it.
            resetWaveformComponents(p);
            updateWaveform(p);
            updatePlaybackRegion(p);
            const std::string name = viewModel_ ? viewModel_->getCurrentAudioSampleName(p) : std::string();
            setSampleButtonTitle(id, name, false);
            setSampleButtonTitle(kParameters + id, name, true);
            // The selected image wins over the loaded one. The name N/A stands for a pad without a
            // sample.
            if (size_t(p) < drumPadArray_.size())
                setPadImages(p, p == currentPart_ ? 2 : name == "N/A" ? 0 : 1);
        }
        if (n == pad::kStart || n == pad::kLength || n == pad::kLoopStart)
            updatePlaybackRegion(p);
        if (n == pad::kStart || n == pad::kLength || n == pad::kLoopStart || n == pad::kBpm || n == pad::kEgAttack ||
            n == pad::kEgRelease)
            for (const auto& label : valueLabels_)
                if (label->tag() == id)
                    label->setText(getTooltipText(id));
        if (n == pad::kDirection) {
            updateSampleRegionReverse(p);
            updatePlaybackRegion(p);
        }
    }
    // Both copies of a control are visited, Main and Mixer. One under the user's finger is not
    // set, as a value coming back would pull against the drag; it shows its tooltip instead, while
    // the other copy still follows. Knobs report a drag through isEditing, other controls through
    // isTracking.
    for (const int slot : {id, kParameters + id}) {
        const auto& control = uiControls_[size_t(slot)];
        if (!control)
            continue;
        auto* knob = dynamic_cast<SVImageKnob*>(control.get());
        auto* asControl = dynamic_cast<ui::Control*>(control.get());
        if ((knob && knob->isEditing()) || (!knob && asControl && asControl->isTracking()))
            showTooltip(*asControl);
        else
            updateControlValue(*control);
    }
}

void TolvarAUv3ViewController::updateControlValue(ui::View& control) {
    if (auto* knob = dynamic_cast<SVImageKnob*>(&control)) {
        // The conversion to unsigned turns a negative tag into a very large number, so controls
        // without a parameter are refused by the same test as tags that are too high.
        if (uint64_t(knob->tag()) < getNumberOfMacroParameters())
            knob->setCurrentValue(getMacroParameter(int(knob->tag())));
        return;
    }
    SorvikInstrumentEditorController::updateControlValue(control);
}

void TolvarAUv3ViewController::controlValueChanged(ui::Control& sender) {
    if (auto* knob = dynamic_cast<SVImageKnob*>(&sender)) {
        // Sends the new value to the plug-in. Controls other than knobs are left to the base
        // class.
        setMacroParameter(int(knob->tag()), knob->currentValue());
        return;
    }
    SorvikInstrumentEditorController::controlValueChanged(sender);
}

void TolvarAUv3ViewController::updateUI() {
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    for (const auto& control : uiControls_)
        if (control)
            updateControlValue(*control);
    for (int p = 0; p < int(sampleRegions_.size()); ++p) {
        updatePlaybackRegion(p);
        updateWaveformImage(p);
    }
    updatePartLayer();
}

void TolvarAUv3ViewController::programNameUpdated() {
    // The samples have to be reloaded before the loop, as updateWaveform draws from them. It
    // redraws only pads whose sample identifier differs from the last one seen.
    if (viewModel_)
        viewModel_->updatePCMSamples();
    for (int p = 0; p < kPads; ++p)
        updateWaveform(p);
}

void TolvarAUv3ViewController::updatePartLayer() {
    for (int p = 0; p < int(drumPadArray_.size()); ++p) {
        const std::string name = viewModel_ ? viewModel_->getCurrentAudioSampleName(p) : std::string();
        // Selection is tested before the name, so the current pad looks selected even when it is
        // empty.
        setPadImages(p, p == currentPart_ ? 2 : name == "N/A" ? 0 : 1);
        if (size_t(p) < partLayers_.size() && partLayers_[size_t(p)])
            partLayers_[size_t(p)]->setHidden(p != currentPart_);
    }
}

// ---- pads and pages

void TolvarAUv3ViewController::padTouchedDown(ui::Control& sender) {
    if (!getProcessor() || !getKernel())
        return;
    const int p = int(sender.tag());
    // Status 0x90 is a note-on on the first MIDI channel. It is sent before the pad change and its
    // redrawing, which therefore do not delay the sound.
    sendMidi(fnd::hostTime(), {0x90, uint8_t(calcNoteNumber(p)), uint8_t(kPadVelocity)});
    setCurrentPart(p);
    updatePartLayer();
    ripplePad(sender, rippleFx_.get(), ui::Color::whiteColor());
}

void TolvarAUv3ViewController::padTouchedUp(ui::Control& sender) {
    if (!getProcessor() || !getKernel())
        return;
    // Status 0x80 is the matching note-off. The note is computed from the pad's tag and not from
    // currentPart_, since another pad may have become current while this one was held.
    sendMidi(fnd::hostTime(), {0x80, uint8_t(calcNoteNumber(int(sender.tag()))), 0});
    // Switches the pad image back to off; as a toggle it could otherwise stay lit after the
    // release.
    if (auto* pad = dynamic_cast<ToggleButton*>(&sender))
        pad->setValue(0);
}

std::vector<std::shared_ptr<ui::View>> TolvarAUv3ViewController::retrieveDrumPadViews() const {
    return {drumPadArray_.begin(), drumPadArray_.end()};
}

void TolvarAUv3ViewController::setCurrentPart(int p) {
    // Touching the current pad again ends here, so the waveform is not looked up anew. This method
    // does not switch the layers; the caller follows it with updatePartLayer.
    if (p < 0 || p >= kPads || p == currentPart_)
        return;
    currentPart_ = p;
    updateWaveform(p);
    // Reads currentPart_, so it has to come after the assignment.
    updateSampleSelect();
}

void TolvarAUv3ViewController::updatePage(ui::Control& sender) {
    auto* touched = dynamic_cast<SVToggleButton*>(&sender);
    if (touched) {
        const bool main = touched == mainViewButton_.get();
        // The two buttons act as a pair of which one is on. Touching the one that is off shows its
        // page and releases the other; touching the one that is on would switch it off, so it is
        // set on again and the page stays.
        if (touched->on()) {
            mainView_->setHidden(!main);
            mixerView_->setHidden(main);
            (main ? mixerViewButton_ : mainViewButton_)->setOn(false);
        } else {
            touched->setOn(true);
        }
    }
    if (masterLabelKnob_main_)
        baseView_->bringSubviewToFront(masterLabelKnob_main_.get());
}

// ---- effect section

std::string TolvarAUv3ViewController::getRoutingName(int index) {
    // The order is that of the routing parameter's steps. An index outside the four gives the text
    // invalid rather than reading past the table.
    static const char* const names[] = {"Bypass", "Lofi", "Effect", "Lo-fi + Effect"};
    return index >= 0 && index < 4 ? names[index] : "invalid";
}

void TolvarAUv3ViewController::updateFxTypeLabel() {
    if (!getProcessor() || !effectTypeLabel_)
        return;
    // An empty library leaves the label as it was; the count is also the number of steps for the
    // quantizing below and must not be zero.
    const int count = fxLibrary_.numberOfSamples();
    if (count <= 0)
        return;
    // Two steps: the parameter value becomes a position from the number of entries, and the
    // library turns that position into its own index. EffectNSStringWithIndex does the same, so
    // the label and the knob captions name one effect.
    const int index = fxLibrary_.getIndexForSample(CParameter::QuantizeToInt(getMacroParameter(kEffectType), count, 0));
    effectTypeLabel_->setText(fxLibrary_.getSampleName(index));
}

void TolvarAUv3ViewController::updateFxRoutingLabel() {
    if (routingLabel_)
        routingLabel_->setText(getRoutingName(CParameter::QuantizeToInt(getMacroParameter(kFxRouting), lofi::kRoutings, 0)));
}

void TolvarAUv3ViewController::updateLofiTypeLabel() {
    if (lofiTypeLabel_)
        lofiTypeLabel_->setText(
            lofi::getEffectName(unsigned(CParameter::QuantizeToInt(getMacroParameter(kLofiType), lofi::kTypes, 0))));
}

void TolvarAUv3ViewController::routingButtonPushed(ui::Control& sender) {
    // While a popover is open a further push is ignored. The other selector buttons and the sample
    // buttons keep to the same rule.
    if (!isPresenting())
        presentParameterList(fxRoutingLibrary_.get(), kFxRouting, "Routing", sender, {200, 400});
}

void TolvarAUv3ViewController::effectButtonPushed(ui::Control& sender) {
    if (!isPresenting())
        presentParameterList(&fxLibrary_, kEffectType, "Effect", sender, {200, 400});
}

void TolvarAUv3ViewController::lofiButtonPushed(ui::Control& sender) {
    if (!isPresenting())
        presentParameterList(lofiTypeLibrary_.get(), kLofiType, "Lo-fi", sender, {200, 400});
}

// ---- samples and tempo

namespace {
// Pads count from 0 inside and from 1 on screen, so pad 0 is shown as Part 1.
std::string partTitle(int part) { return "Part " + std::to_string(part + 1); }
} // namespace

void TolvarAUv3ViewController::sampleButtonPushed(ui::Control& sender) {
    Plugin* plugin = getPlugin();
    if (!plugin || isPresenting())
        return;
    const int p = std::clamp(int(sender.tag()), 0, kPads - 1);
    auto screen = std::make_shared<SVSampleImportTabViewController>();
    screen->setMode(2);
    screen->setDelegate(this);
    screen->setPreferredContentSize({300, 400});
    screen->setPlugin(plugin);
    // The first id of the pad's block tells the screen which pad it serves; the two selection
    // callbacks divide it by the stride to get the pad back. Opening the screen does not make that
    // pad the current one.
    screen->setTargetParameterIndex(kPadStride * p);
    screen->navigationItem().setTitle(partTitle(p));
    // Held weakly, so the popover decides how long the screen lives. Once it is closed the lock in
    // updateSampleSelect fails and nothing is updated.
    importViewController_ = screen;
    presentPopover(std::make_shared<ui::NavigationController>(screen), sender);
}

// The open import screen follows the current pad: its title and the pad its choice goes to,
// so a sample chosen after a pad touch lands on the pad the title names.
void TolvarAUv3ViewController::updateSampleSelect() {
    if (const auto screen = importViewController_.lock()) {
        screen->setTargetParameterIndex(kPadStride * currentPart_);
        screen->navigationItem().setTitle(partTitle(currentPart_));
    }
}

// Runs on the tempo queue, so it must keep away from views and parameters; of the controller it
// uses only beatTrack_, which setBeatTracker replaces only after the queue has drained.
float TolvarAUv3ViewController::estimateTempo(const std::string& path) {
    velmar::sorvik::plugin::corvo::CorvoPCMSample sample(path, TolvarViewModelAUv3Proxy::kDisplaySeconds, false);
    const uint32_t frames = sample.length(), channels = sample.channels();
    // Takes the first channel only. Samples are interleaved, so with two channels frame 3 is read
    // from position 6. Data shorter than the frame count, or a channel count of 0, leaves the rest
    // of the buffer silent.
    std::vector<float> buffer(frames, 0.0f);
    const auto& data = sample.data();
    if (channels > 0)
        for (uint32_t i = 0; i < frames && size_t(i) * channels < data.size(); ++i)
            buffer[i] = float(data[size_t(i) * channels]) / 32767.0f;
    // A sample without frames has no tempo (the caller writes 120, never an earlier estimate).
    if (!beatTrack_ || !beatTrack_->ComputeBPM(buffer.data(), frames, double(sample.rate())))
        return 0.0f;
    return beatTrack_->m_BPM;
}

void TolvarAUv3ViewController::onSelectedUserSample(SVSampleImportTabViewController& screen) {
    // The path and the target pad are read here, before queuing, because the screen may be closed
    // or pointed at another pad by the time the estimate is done.
    const std::string path = screen.getSelectSamplePath();
    // The estimate of a long sample takes a while: it runs on the tempo queue and its result
    // goes to the pad the sample was chosen for, whichever pad is current by then.
    const int target = screen.targetParameterIndex() / kPadStride;
    // Guards the part that runs later on the main queue, when the controller may be gone. The
    // estimate itself uses this directly, which holds because the destructor waits for the tempo
    // queue.
    std::weak_ptr<bool> alive = alive_;
    tempoQueue_->async([this, alive, path, target] {
        const float bpm = estimateTempo(path);
        fnd::DispatchQueue::main().async([this, alive, bpm, target] {
            if (alive.lock())
                applyEstimatedTempo(target, bpm);
        });
    });
}

void TolvarAUv3ViewController::finishTempoEstimates() {
    // First waits for the queued estimates, then runs the main-queue blocks they posted. In the
    // other order a result that arrives during the wait would not be applied yet on return.
    tempoQueue_->sync([] {});
    fnd::RunLoop::main().runUntilIdle();
}

void TolvarAUv3ViewController::setBeatTracker(std::unique_ptr<velmar::sorvik::plugin::tolvar::TolvarBeatTracker> tracker) {
    // An estimate in progress uses the present tracker, so the queue has to drain before that
    // object is replaced.
    tempoQueue_->sync([] {});
    beatTrack_ = std::make_unique<TolvarBeatTrack>(std::move(tracker));
}

void TolvarAUv3ViewController::applyEstimatedTempo(int p, float bpm) {
    // Any value that is not a usable tempo becomes the default: the 0 of a failed estimate, 1200
    // or NaN, while 128 is kept. The limits 20 and 999 themselves are accepted.
    const float tempo = std::isfinite(bpm) && bpm >= 20.0f && bpm <= 999.0f ? bpm : kDefaultBpm;
    // The parameter holds a regulated value and not beats per minute, so the tempo is converted
    // before it is set.
    setMacroParameter(kPadStride * std::clamp(p, 0, kPads - 1) + pad::kBpm,
                      TolvarViewModelAUv3Proxy::convertRegulatedValueFromBpm(tempo));
}

// No audio is read here, so the tempo is set at once and not through the tempo queue.
void TolvarAUv3ViewController::onSelectedFactorySample(SVSampleImportTabViewController& screen) {
    // The tempo comes from the name's first digits; anything outside 20 .. 999 is no tempo.
    applyEstimatedTempo(screen.targetParameterIndex() / kPadStride, float(screen.getFactorySampleBpm()));
}

// ---- waveform, region and playback

void TolvarAUv3ViewController::updateWaveform(int p) {
    if (!getProcessor() || p < 0 || p >= int(waveformViews_.size()))
        return;
    const int id = kPadStride * p;
    // An id beyond the known parameters gives identifier 0 instead of a lookup.
    const uint64_t identifier = uint64_t(id) < getNumberOfMacroParameters() ? getIdMacroParameter(id) : 0;
    waveformViews_[size_t(p)]->setZoomScale(1);
    setCurrentSampleHash(identifier, p);
}

void TolvarAUv3ViewController::setCurrentSampleHash(uint64_t identifier, int p) {
    // The stored identifier saves drawing the same waveform again. Code that has to redraw for
    // another reason, such as a new zoom or offset, calls updateWaveformImage directly.
    if (p < 0 || p >= kPads || currentSampleHash_[size_t(p)] == identifier)
        return;
    currentSampleHash_[size_t(p)] = identifier;
    updateWaveformImage(p);
}

void TolvarAUv3ViewController::updateWaveformImage(int p) {
    if (p < 0 || p >= int(waveformViews_.size()))
        return;
    auto& view = *waveformViews_[size_t(p)];
    // With no processor or view model both images are cleared, so no waveform of an earlier sample
    // stays on screen.
    if (!getProcessor() || !viewModel_) {
        view.setOnImage(nullptr);
        view.setOffImage(nullptr);
        return;
    }
    const cg::Size size = view.bounds().size;
    const auto width = uint32_t(std::max(0.0, size.width));
    const uint32_t n = viewModel_->getWaveformLength(p);
    std::vector<float> values(n);
    viewModel_->getWaveform(p, 0, values.data(), n);
    const auto offset = uint32_t(std::max(0.0, view.scrollOffset()));
    const double zoom = view.zoomScale();
    // The same values are drawn twice, as the on and the off image, with identical size, offset
    // and zoom so that the two coincide. Only the visible width is drawn; zoom * width is the
    // length of the whole zoomed sample, 982 points at zoom 2.
    view.setOnImage(tolvar_drawing::waveformImage(offset, width, size, n, values.data(), true, zoom * width, zoom));
    view.setOffImage(tolvar_drawing::waveformImage(offset, width, size, n, values.data(), false, zoom * width, zoom));
}

void TolvarAUv3ViewController::updatePlaybackRegion(int p) {
    if (p < 0 || p >= int(sampleRegions_.size()))
        return;
    auto& region = *sampleRegions_[size_t(p)];
    // Without a view model the region is told there are 0 frames, but it still gets its values
    // from the parameters.
    const uint32_t n = viewModel_ ? viewModel_->getWaveformLength(p) : 0;
    const int base = kPadStride * p;
    const float start = getMacroParameter(base + pad::kStart), length = getMacroParameter(base + pad::kLength),
                loop = getMacroParameter(base + pad::kLoopStart);
    const bool reverse = getMacroParameter(base + pad::kDirection) == 1.0f;
    region.setNumberOfFrames(n);
    region.setStartValue(start);
    region.setLengthValue(length);
    region.setLoopValue(loop);
    region.setReverse(reverse);
    const cg::Rect b = region.bounds();
    // The zoom and offset come from the region control, so callers must set them there before
    // calling this. x0 is the left end of the zoomed sample in view coordinates and is negative
    // once scrolled.
    const double W = b.width(), Z = region.zoom(), x0 = b.minX() - region.scrollOffset();
    // In reverse the region is measured from the right end. With width 491, zoom 2, offset 100,
    // start 0.1 and length 0.5, forward gives -100 + 98.2 = -1.8, and reverse gives -100 + 491 *
    // 0.4 * 2 = 292.8. The mask is 491 wide either way.
    const double x = reverse ? x0 + W * (1 - (start + length)) * Z : x0 + W * start * Z;
    waveformViews_[size_t(p)]->updateMask({x, b.minY(), W * length * Z, b.height()});
}

void TolvarAUv3ViewController::updateSampleRegionReverse(int p) {
    if (p >= 0 && p < int(sampleRegions_.size()))
        sampleRegions_[size_t(p)]->setReverse(getMacroParameter(kPadStride * p + pad::kDirection) != 0.0f);
}

void TolvarAUv3ViewController::regionChanged(SVTolvarSampleRegionEditView& region) {
    const int base = kPadStride * currentPart_;
    setMacroParameter(base + pad::kStart, region.startValue());
    setMacroParameter(base + pad::kLoopStart, region.loopValue());
    setMacroParameter(base + pad::kLength, region.lengthValue());
    // Moves the waveform's mask along with the dragged line.
    updatePlaybackRegion(currentPart_);
}

void TolvarAUv3ViewController::resetWaveformComponents(int p) {
    // Zoom and offset are kept three times, in the waveform view, the scroll view and the region
    // control, and go back to 1 and 0 in all of them. The region has to be reset before the last
    // call, which computes the mask from its values.
    if (p < 0 || p >= int(waveformViews_.size()))
        return;
    waveformViews_[size_t(p)]->setZoomScale(1);
    waveformViews_[size_t(p)]->setScrollOffset(0);
    waveformScrollViews_[size_t(p)]->setZoomScale(1);
    waveformScrollViews_[size_t(p)]->setContentOffset({0, 0});
    sampleRegions_[size_t(p)]->setScrollOffset(0);
    sampleRegions_[size_t(p)]->setZoom(1);
    updatePlaybackRegion(p);
}

void TolvarAUv3ViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The tag is the pad number given in setupPartControls.
    scrollViewDidScroll(int(scrollView.tag()));
}

void TolvarAUv3ViewController::scrollViewDidScroll(int p) {
    if (p < 0 || p >= int(waveformViews_.size()))
        return;
    auto& view = *waveformViews_[size_t(p)];
    const double Z = view.zoomScale(), w = view.bounds().width();
    const double x = waveformScrollViews_[size_t(p)]->contentOffset().x;
    // Offsets beyond the zoomed length are ignored.
    if (w + x > w * Z)
        return;
    // A pull beyond the left end gives a negative offset, which passes the test above and is shown
    // as 0.
    const double d = std::max(x, 0.0);
    view.setScrollOffset(d);
    sampleRegions_[size_t(p)]->setScrollOffset(d);
    auto& grid = *gridImageViews_[size_t(p)];
    grid.setImage(tolvar_drawing::createGridImage(grid.bounds().size, d, Z));
    // Comes after the region has its new offset, since the mask position is computed from it.
    updatePlaybackRegion(p);
    updateWaveformImage(p);
}

void TolvarAUv3ViewController::setZoom(int p, double scale) {
    if (p < 0 || p >= int(waveformScrollViews_.size()))
        return;
    auto& scroll = *waveformScrollViews_[size_t(p)];
    // Clamped before the comparison because the scroll view stores a clamped scale too; a request
    // beyond the limit would otherwise never compare equal and would resize the content each time.
    scale = std::clamp(scale, TolvarWaveformScrollView::kMinimumZoomScale, TolvarWaveformScrollView::kMaximumZoomScale);
    if (scale != scroll.zoomScale())
        scroll.setZoomScale(scale);
    auto& view = *waveformViews_[size_t(p)];
    // Zoom and offset are read back from the scroll view after its change, so the waveform, region
    // and grid take the values it really has. This also happens when the scale did not change,
    // which brings the views in line again.
    view.setZoomScale(scroll.zoomScale());
    view.setScrollOffset(std::max(0.0, scroll.contentOffset().x));
    sampleRegions_[size_t(p)]->setZoom(scroll.zoomScale());
    sampleRegions_[size_t(p)]->setScrollOffset(view.scrollOffset());
    auto& grid = *gridImageViews_[size_t(p)];
    grid.setImage(tolvar_drawing::createGridImage(grid.bounds().size, view.scrollOffset(), view.zoomScale()));
    updatePlaybackRegion(p);
    updateWaveformImage(p);
}

// ---- tooltips

void TolvarAUv3ViewController::showTooltip(ui::Control& sender, bool exclude) {
    if (!tooltip() || !tooltipViewModel())
        return;
    if (dynamic_cast<SVImageKnob*>(&sender)) {
        cg::Rect frame = tooltip()->convertFrame(sender);
        // Rounded to whole points, halves away from zero: an edge at 98.5 becomes 99.
        frame = {std::round(frame.minX()), std::round(frame.minY()), std::round(frame.width()), std::round(frame.height())};
        // A knob's tag is its parameter id, so it names the value to show. The exclude flag has no
        // effect for knobs.
        SorvikInstrumentEditorController::showTooltip(sender, int(sender.tag()), frame);
        return;
    }
    SorvikInstrumentEditorController::showTooltip(sender, exclude);
}

std::string TolvarAUv3ViewController::getTooltipCaption(int index) const {
    // What these two knobs control depends on the chosen effect, so their captions come from the
    // effect library and not from the base class.
    if (index == kEffectEdit1 || index == kEffectEdit2)
        return EffectNSStringWithIndex(index);
    return SorvikInstrumentEditorController::getTooltipCaption(index);
}

std::string TolvarAUv3ViewController::EffectNSStringWithIndex(int index) const {
    // No processor gives an empty caption, while an empty library or an effect without a text for
    // this knob gives four dashes.
    if (!getProcessor())
        return {};
    auto& library = const_cast<velmar::pelk::CommonFxLibrary&>(fxLibrary_);
    const int count = library.numberOfSamples();
    if (count <= 0)
        return "----";
    const int entry = library.getIndexForSample(CParameter::QuantizeToInt(getMacroParameter(kEffectType), count, 0));
    // Entry 0 describes the first edit knob and entry 1 the second. An index other than
    // kEffectEdit1 counts as the second, so the caller has to filter, as getTooltipCaption does.
    const std::string text = library.getSampleInfo(entry, index == kEffectEdit1 ? 0 : 1);
    return text.empty() ? "----" : text;
}

/*
 * Builds the panel from fixed tables of knobs and rings, and keeps the ring animations in step
 * with the application's state. Loading the view runs setupOutlets, which creates the views from
 * the back to the front and fills the layout's pages, rings and control table; the later layout
 * passes only resize views and set images. The rings share one start routine for first display and
 * for return to the foreground, and rotationBegins_ links that routine to ringAngle. Teardown goes
 * through releaseOutlets, which empties the same lists that setup filled.
 */
#include "PendroAUv3ViewController.h"

#include <cmath>

#include "foundation/DispatchQueue.h"
#include "ui/Font.h"
#include "ui/SVOptSliderButton.h"

namespace {

using Rec = PendroAUv3ViewController::KnobRec;
using Roles = SVPendroImageDistributor;

// Indexed by KnobImage, so the order here must follow that enum.
const char* const kKnobImageNames[] = {"Pendro_Knob", "Pendro_Knob_Medium", "Pendro_Knob_Small",
                                       "Pendro_Knob_Twist"};

// The rings' turns as factors of ten seconds, and their grow-in delays; both are kept in
// single precision, as the panel's tables are.
constexpr float kRingFactors[] = {1.0f, 1.678f, 1.789f, 1.234f};
constexpr float kRingDelays[] = {0.4f, 0.6f, 0.8f, 1.0f};

// The turn's record on a ring's layer; adding a new one replaces the old.
const char* const kRotationKey = "";

} // namespace

// Row order is the order in which the knobs are added to the page. Tags 0 and 1 are absent because
// the two sliders take them.
const std::vector<PendroAUv3ViewController::KnobRec>& PendroAUv3ViewController::knobRecords() {
    static const std::vector<KnobRec> records = {
        {2, kKnobSmall, {356, 6, 77, 77}},    {3, kKnobMedium, {252, 132, 97, 97}},
        {6, kKnobTwist, {442, 127, 97, 97}},  {4, kKnobSmall, {292, 280, 77, 77}},
        {5, kKnobSmall, {402, 280, 77, 77}},  {8, kKnobSmall, {582, 252, 77, 77}},
        {9, kKnobSmall, {698, 300, 60, 60}},  {7, kKnob, {615, 65, 115, 115}},
    };
    return records;
}

// An index outside the table gives null, and setupMacroControls then leaves the knob without a
// filmstrip.
const char* PendroAUv3ViewController::knobImageName(int image) {
    return image >= 0 && image < 4 ? kKnobImageNames[image] : nullptr;
}

const std::array<PendroAUv3ViewController::RingRec, PendroAUv3ViewController::kRingCount>&
PendroAUv3ViewController::ringRecords() {
    // Each row's third value is the tag of the knob inside the ring, and must match a tag in
    // knobRecords. The periods come to about 10, 16.78, 17.89 and 12.34 seconds, so the rings
    // drift apart as they turn.
    static const std::array<RingRec, kRingCount> rings = {{
        {"Pendro_Circle_Glide",
         {205, 85, 190, 190},
         3,
         double(kRingFactors[0]) * kRingBasePeriod,
         double(kRingDelays[0])},
        {"Pendro_Circle_Twist",
         {410, 95, 160, 160},
         6,
         double(kRingFactors[1]) * kRingBasePeriod,
         double(kRingDelays[1])},
        {"Pendro_Circle_Tone",
         {545, 215, 150, 150},
         8,
         double(kRingFactors[2]) * kRingBasePeriod,
         double(kRingDelays[2])},
        {"Pendro_Circle_Output",
         {593, 45, 155, 155},
         7,
         double(kRingFactors[3]) * kRingBasePeriod,
         double(kRingDelays[3])},
    }};
    return rings;
}

std::vector<EditorLayoutCheck::Allowance> PendroAUv3ViewController::layoutAllowances() const {
    // Runs parallel to ringRecords: entry i is the caption of the knob that ring i surrounds.
    static const char* const captions[kRingCount] = {"GLIDE", "TWIST", "CUTOFF", "OUTPUT"};
    std::vector<EditorLayoutCheck::Allowance> allowances;
    for (size_t i = 0; i < kRingCount; ++i) {
        const RingRec& ring = ringRecords()[i];
        // The knob is looked up by tag in the live control table. Before the controls are made, or
        // after they are released, only the caption allowances are returned.
        const auto* table = layout() ? &layout()->uiControls : nullptr;
        const ui::View* knob =
            table && size_t(ring.knob) < table->size() ? (*table)[size_t(ring.knob)].get() : nullptr;
        if (knob)
            allowances.push_back({ring.image, "", "the knob turns inside its ring", nullptr, knob});
        allowances.push_back({ring.image, captions[i], "the knob's caption sits inside its ring"});
    }
    return allowances;
}

PendroAUv3ViewController::PendroAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SinglePageEditorController(audioUnit) {}

PendroAUv3ViewController::~PendroAUv3ViewController() {
    // The application callbacks capture a raw this, so they must be gone before the layout they
    // work on is taken apart.
    removeObserver();
    releaseOutlets();
    releaseKeyboardSection();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// ---- lifecycle

void PendroAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    setupOutlets();
}

void PendroAUv3ViewController::viewWillAppear(bool animated) {
    SorvikInstrumentEditorController::viewWillAppear(animated);
    addApplicationObservers([this] { appHasGoneInBackground(); }, [this] { appHasGoneForeground(); });
}

void PendroAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    // The ring area follows the view's size, less the keyboard strip.
    if (editView_) {
        // Clamped so that a view shorter than the strip gives an empty area, not a negative
        // height: 480 points leave 380, and 80 leave 0.
        const cg::Rect b = view()->bounds();
        editView_->setFrame({b.minX(), b.minY(), b.width(), std::max(0.0, b.height() - 100)});
    }
    updateBackgroundImages();
    updatePage();
}

// ---- panel

void PendroAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();

    const cg::Rect bounds = view()->bounds();
    // The base view has to exist before editView_ is added to it below.
    setupBaseView(imageManager().image(Roles::kBackground));

    editView_ = std::make_shared<ui::View>(
        cg::Rect{bounds.minX(), bounds.minY(), bounds.width(), std::max(0.0, bounds.height() - 100)});
    editView_->setBackgroundColor(ui::Color::clearColor());
    editView_->setMultipleTouchEnabled(true);
    editView_->setUserInteractionEnabled(true);
    baseView_->addSubview(editView_);

    // One null slot per macro parameter, indexed by tag. This must come before setupMacroControls,
    // which fills slots but does not grow the table; slots without a control stay null, so readers
    // have to check.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout_->pages.clear();
    for (uint64_t i = 0; i < layout_->numberOfPages; ++i) {
        auto page = std::make_shared<ui::ImageView>(pageFrame());
        addPage(page, i);
        layout_->pages.push_back(std::move(page));
    }
    // The rings need editView_, and the controls need the first page, so both calls follow the
    // code that makes those views.
    setupRings();
    setupMacroControls();
    setupKeyboard();
    setupProgramSection();
}

void PendroAUv3ViewController::setupTooltipColor() {
    SorvikInstrumentEditorController::setupTooltipColor();
    // Set after the base version has run, so that these colours are the ones that remain.
    tooltip_->setTextColor(ui::Color::colorWithWhite(1.0, 1.0));
    tooltip_->setTextBackgroundColor(ui::Color::colorWithRed(40 / 255.0, 39 / 255.0, 38 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color::colorWithRed(153 / 255.0, 155 / 255.0, 162 / 255.0, 0.95));
}

void PendroAUv3ViewController::setupMacroControls() {
    if (layout_->pages.empty())
        return;
    const auto& page = layout_->pages[0];
    auto& table = layout_->uiControls;
    // Common wiring for sliders and knobs. A control whose tag lies outside the table still
    // appears on the page but is not recorded there, so releaseOutlets would not detach it itself.
    auto bind = [&](const std::shared_ptr<VIControl>& control, int tag) {
        addContinuousTargets(*control);
        page->addSubview(control);
        control->setTag(tag);
        if (tag >= 0 && size_t(tag) < table.size())
            table[size_t(tag)] = control;
    };

    const auto sliderKnob = loadImage("Pendro_Slider");
    for (int tag : {1, 0}) {
        auto slider = std::make_shared<PendroSlider>(sliderFrame(tag), sliderKnob);
        slider->setDrawSliderBackground(false);
        bind(slider, tag);
    }
    for (const KnobRec& row : knobRecords()) {
        auto knob = std::make_shared<SVOptSliderButton>(row.frame);
        knob->setKnobResolution(int64_t(getMacroParameterResolution(row.tag)));
        if (const char* name = knobImageName(row.image))
            knob->setAnimatingImagesName(name, kKnobFrames, imageBundle());
        bind(knob, row.tag);
    }
    // Comes last, when all the controls are in the table.
    updateControls();
}

void PendroAUv3ViewController::setupKeyboard() {
    auto& images = imageManager();
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         images.image(Roles::kOctaveDown), images.image(Roles::kOctaveUp),
                         images.image(Roles::kScaleButton),
                         {images.image(Roles::kKeyWhiteOff), images.image(Roles::kKeyWhiteOn),
                          images.image(Roles::kKeyBlackOff), images.image(Roles::kKeyBlackOn)},
                         false);
}

void PendroAUv3ViewController::setupProgramSection() {
    auto& images = imageManager();
    setupProgramButtons({images.image(Roles::kProgramDec), images.image(Roles::kProgramInc),
                         images.image(Roles::kProgramButton), progDecFrame(), progDecInsets(), progIncFrame(),
                         progIncInsets(), progButtonFrame(), progDisplayFrame(), 11});
}

// ---- page

void PendroAUv3ViewController::showPageLayout(PendroUILayout* layout) {
    if (!layout)
        return;
    // The rings are children of editView_, not of a page, so hiding the pages alone would leave
    // them showing.
    for (const auto& page : layout->pages)
        if (page)
            page->setHidden(layout->hidden);
    for (const auto& ring : layout->rings)
        if (ring)
            ring->setHidden(layout->hidden);
}

// The page picture is fetched only when its page is current, visible and still without an image,
// so repeated layout passes do not fetch it again.
void PendroAUv3ViewController::updatePage() {
    showPageLayout(layout_.get());
    if (!layout_ || layout_->hidden || layout_->currentPageNumber >= layout_->pages.size())
        return;
    const auto& page = layout_->pages[size_t(layout_->currentPageNumber)];
    if (page && !page->image())
        page->setImage(imageManager().image(Roles::kLayerControllers));
}

// Layout may run before setupOutlets has made the base view, hence the check.
void PendroAUv3ViewController::updateBackgroundImages() {
    if (baseView_)
        baseView_->setImage(imageManager().image(Roles::kBackground));
}

// ---- rings

void PendroAUv3ViewController::setupRings() {
    layout_->rings.clear();
    layout_->rings.reserve(kRingCount);
    for (const RingRec& row : ringRecords()) {
        auto ring = std::make_shared<ui::ImageView>(row.frame);
        ring->setImage(loadImage(row.image));
        // The ring starts shrunk to nothing and transparent; the block queued below undoes both.
        ring->setTransform(cg::AffineTransform::makeScale(0, 0));
        ring->setAlpha(0);
        editView_->addSubview(ring);
        layout_->rings.push_back(std::move(ring));
    }
    startRotateAnimation(layout_.get());
    // The rings grow in once the panel is on screen, one after the other.
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    fnd::DispatchQueue::main().async([weakSelf] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        auto& editor = static_cast<PendroAUv3ViewController&>(*self);
        if (!editor.layout_)
            return;
        // A copy of the list, which keeps the ring views alive for this block even if the layout's
        // own list is cleared.
        const auto rings = editor.layout_->rings;
        for (const auto& ring : rings)
            ring->setAlpha(1);
        // The growths overlap: each lasts 1 second and they start 0.2 seconds apart, so the first
        // ends at 1.4 seconds and the last at 2.0.
        for (size_t i = 0; i < rings.size() && i < kRingCount; ++i) {
            const auto ring = rings[i];
            ui::View::animateWithDuration(kGrowInDuration, ringRecords()[i].delay,
                                          ui::AnimationOptions::CurveEaseOut,
                                          [ring] { ring->setTransform(cg::AffineTransform::identity()); });
        }
    });
}

// Serves both the first start and the return from the background. Each call adds a fresh turn and
// records a new start time, so ringAngle counts from 0 again.
void PendroAUv3ViewController::startRotateAnimation(PendroUILayout* layout) {
    if (!layout)
        return;
    // Ring i takes its period from row i, which holds because setupRings adds the rings in table
    // order. The second bound also protects rotationBegins_, which has kRingCount entries.
    for (size_t i = 0; i < layout->rings.size() && i < kRingCount; ++i) {
        ca::Layer& layer = *layout->rings[i]->layer();
        // A full turn against the clock about the ring's centre, over and over.
        ca::Animation turn;
        turn.keyPath = "transform";
        turn.fromValue = 0.0;
        turn.toValue = -2.0 * M_PI;
        turn.duration = ringRecords()[i].period;
        turn.timingFunction = ca::TimingFunction::Linear;
        turn.repeatCount = ca::Animation::kForever;
        layer.addAnimation(turn, kRotationKey);
        // Must precede the time reading below, because resuming shifts the layer's local time and
        // an earlier reading would not match the clock ringAngle uses.
        resumeLayer(layer);
        // The turn starts at the layer's time once it runs again.
        rotationBegins_[i] = layer.convertTimeFromLayer(ca::currentMediaTime(), nullptr);
    }
}

void PendroAUv3ViewController::suspendRotateAnimation(PendroUILayout* layout) {
    if (!layout)
        return;
    // Freezes the clocks and leaves the animations attached, so ringAngle holds its value while
    // paused.
    for (const auto& ring : layout->rings)
        pauseLayer(*ring->layer());
}

void PendroAUv3ViewController::suspendRotateAnimation() {
    suspendRotateAnimation(layout_.get());
}

void PendroAUv3ViewController::resumeRotateAnimation() {
    startRotateAnimation(layout_.get());
}

void PendroAUv3ViewController::pauseLayer(ca::Layer& layer) {
    // Read while the layer still runs. Once the speed is 0 the local time no longer follows the
    // clock, and the moment of the pause would be lost.
    const double paused = layer.convertTimeFromLayer(ca::currentMediaTime(), nullptr);
    layer.setSpeed(0);
    layer.setTimeOffset(paused);
}

void PendroAUv3ViewController::resumeLayer(ca::Layer& layer) {
    // The frozen time has to be saved before the offset is cleared. On a layer that was not paused
    // it is normally 0, so the local time then starts again near 0.
    const double paused = layer.timeOffset();
    layer.setSpeed(1);
    layer.setTimeOffset(0);
    // Clearing the old begin time first makes the next conversion read the unshifted clock. For
    // example, a layer paused at 500 and resumed at 530 gets begin time 30, so its local time
    // continues from 500.
    layer.setBeginTime(0);
    layer.setBeginTime(layer.convertTimeFromLayer(ca::currentMediaTime(), nullptr) - paused);
}

// Computes the angle from the layer's clock instead of reading it from the screen. Gives 0 for an
// index without a ring and for a layer without a usable turn.
double PendroAUv3ViewController::ringAngle(size_t ring) const {
    if (!layout_ || ring >= layout_->rings.size() || ring >= kRingCount)
        return 0.0;
    const ca::Layer& layer = *layout_->rings[ring]->layer();
    const auto turn = layer.animationForKey(kRotationKey);
    if (!turn || turn->duration <= 0 || !std::holds_alternative<double>(turn->toValue))
        return 0.0;
    // The floor at 0 keeps a local time before the recorded start from giving a phase out of step
    // with the turn.
    const double elapsed =
        std::max(0.0, layer.convertTimeFromLayer(ca::currentMediaTime(), nullptr) - rotationBegins_[ring]);
    // Drops the completed turns, leaving a phase from 0 up to but not including 1. With a period
    // of 10 seconds, 12.5 seconds elapsed give 0.25 and an angle of about -1.57.
    const double phase = elapsed / turn->duration - std::floor(elapsed / turn->duration);
    return std::get<double>(turn->toValue) * phase;
}

// Detaches the views and empties the lists but keeps the layout object, so a second call finds
// nothing to do. The controls go before the pages that hold them.
void PendroAUv3ViewController::releaseOutlets() {
    if (!layout_)
        return;
    for (const auto& control : layout_->uiControls)
        if (control)
            control->removeFromSuperview();
    layout_->uiControls.clear();
    for (const auto& ring : layout_->rings) {
        // The turn repeats forever, so it is removed explicitly and does not stay on a layer that
        // something else still holds.
        ring->layer()->removeAllAnimations();
        ring->removeFromSuperview();
    }
    layout_->rings.clear();
    for (const auto& page : layout_->pages)
        page->removeFromSuperview();
    layout_->pages.clear();
}

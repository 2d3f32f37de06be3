/*
 * Builds and runs the Palvio editor panel: two pages of knobs, toggles and picture selectors, with
 * the keyboard, program buttons and effect section around them. Loading the view creates the
 * controls from the tables below and stores them in the layout by macro parameter index, which is
 * also their tag. Touches go from the controls to the handlers, and engine values come back
 * through parameterUpdated, which finds the control by the same index. The tabs are added at the
 * first layout pass, and a change of tab sets the page number and then refreshes what is visible.
 * The effect and matrix choices are delegated to the picker section, which works on the same
 * layout.
 */
#include "PalvioAUv3ViewController.h"

#include <algorithm>

#include "PalvioAUv3/PalvioModMatrix.h"
#include "PalvioAUv3/PalvioTooltipProvider.h"
#include "effects/CommonFxLibrary.h"
#include "ui/Font.h"
#include "ui/ModWheelControl.h"
#include "ui/SVOptSliderButton.h"
#include "ui/ToggleButton.h"

namespace {

using Rec = PalvioAUv3ViewController::ParamRec;
using Kind = PalvioAUv3ViewController::Kind;

constexpr double kLarge = 48, kSmall = 43;
constexpr double kToggleW = 52, kToggleH = 46;

// The third field picks the knob picture, 0 for large and 1 for small, so it has to match the
// frame size set beside it.
Rec large(int parameter, const char* label, double x, double y) {
    return {parameter, Kind::kKnob, 0, label, {x, y, kLarge, kLarge}};
}
Rec small(int parameter, const char* label, double x, double y) {
    return {parameter, Kind::kKnob, 1, label, {x, y, kSmall, kSmall}};
}
Rec toggle(int parameter, const char* label, double x, double y) {
    return {parameter, Kind::kToggle, 0, label, {x, y, kToggleW, kToggleH}};
}

// The first number is the macro parameter index, which becomes the control's tag and its place in
// the control table, so changing it connects the knob to another parameter. Indices 0, 4, 11 and
// 12 are absent because selectors() draws them on this page. Positions are relative to the page
// view.
const Rec kPage0[] = {
    large(1, "PITCH", 25, 72),      large(2, "LEVEL", 93, 72),       large(3, "DETUNE", 162, 72),
    large(8, "NOISE", 266, 72),     large(9, "VOLUME", 334, 72),     large(10, "PORTA.", 403, 72),
    large(5, "PITCH", 508, 72),     large(6, "LEVEL", 575, 72),      large(7, "DETUNE", 643, 72),
    large(13, "CUTOFF", 25, 225),   large(14, "RESONANCE", 93, 225), large(15, "EG INT", 162, 225),
    small(16, "ATTACK", 494, 228),  small(17, "DECAY", 550, 228),    small(18, "SUSTAIN", 607, 228),
    small(19, "RELEASE", 662, 228),
};

// Indices 24 and 28 come from selectors(), and the matrix choices on this page from the picker
// section. The order of rows sets only the order in which the views are added.
const Rec kPage1[] = {
    small(20, "ATTACK", 11, 228), small(21, "DECAY", 68, 228),  small(22, "SUSTAIN", 125, 228),
    small(23, "RELEASE", 180, 228), large(25, "SPEED", 93, 72), toggle(27, "BPM", 22, 73),
    toggle(26, "KEY", 161, 73),   large(29, "SPEED", 334, 72),  toggle(31, "BPM", 263, 73),
    toggle(30, "KEY", 403, 73),   small(34, "A INT", 494, 228), small(37, "B INT", 550, 228),
    small(40, "C INT", 607, 228), small(43, "D INT", 663, 228),
};

// Base names of the knob animations, indexed by the size field of a row; each is loaded as 128
// frames.
const char* const kKnobImageNames[] = {"Palvio_KnobLarge", "Palvio_KnobSmall"};

// One choice parameter shown as a row of picture buttons. The origin is the top left corner of the
// first button, and the gap goes between neighbours; widths are not listed because they are taken
// from the pictures.
struct Selector {
    int index;
    int page;
    std::vector<std::pair<const char*, const char*>> images; // normal, selected
    cg::Point origin;
    double gap;
};

// The table is built on the first call and then shared, so the returned reference stays valid. The
// order of the pictures is the order of the choices, so swapping two pairs would make a button
// select a different value from the one it shows.
const std::vector<Selector>& selectors() {
    static const std::vector<std::pair<const char*, const char*>> waveforms = {
        {"Palvio_OscWaveform0", "Palvio_OscWaveform0On"}, {"Palvio_OscWaveform1", "Palvio_OscWaveform1On"},
        {"Palvio_OscWaveform2", "Palvio_OscWaveform2On"}, {"Palvio_OscWaveform3", "Palvio_OscWaveform3On"},
        {"Palvio_OscWaveform4", "Palvio_OscWaveform4On"}};
    static const std::vector<std::pair<const char*, const char*>> lfo = {{"Palvio_LfoTriOff", "Palvio_LfoTriOn"},
                                                                         {"Palvio_LfoSawOff", "Palvio_LfoSawOn"},
                                                                         {"Palvio_LfoSquOff", "Palvio_LfoSquOn"},
                                                                         {"Palvio_LfoSHOff", "Palvio_LfoSHOn"}};
    static const std::vector<Selector> table = {
        {0, 0, waveforms, {18, 28}, 4},
        {4, 0, waveforms, {499, 28}, 4},
        {11,
         0,
         {{"Palvio_Mono1Off", "Palvio_Mono1On"}, {"Palvio_Mono2Off", "Palvio_Mono2On"}, {"Palvio_PolyOff", "Palvio_PolyOn"}},
         {254, 22},
         0},
        {12,
         0,
         {{"Palvio_FilterType0", "Palvio_FilterType0On"},
          {"Palvio_FilterType1", "Palvio_FilterType1On"},
          {"Palvio_FilterType2", "Palvio_FilterType2On"},
          {"Palvio_FilterType3", "Palvio_FilterType3On"}},
         {20, 176},
         3},
        {24, 1, lfo, {13, 21}, 0},
        {28, 1, lfo, {254, 21}, 0},
    };
    return table;
}

// The switches and list choices, which show their state themselves: no tooltip.
constexpr int kButtonSet[] = {0, 4, 11, 12, 24, 26, 27, 28, 30, 31, 44, 47};

} // namespace

PalvioAUv3ViewController::PalvioAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<PalvioTooltipProvider>(),
                                       PalvioImageLocator::bundle()),
      layout_(std::make_unique<PalvioUILayout>()),
      fxLibrary_(std::make_unique<velmar::pelk::CommonFxLibrary>()),
      modMatrixSrcLibrary_(std::make_unique<velmar::pelk::PalvioModMatrix>(velmar::pelk::PalvioModMatrix::kSource)),
      modMatrixDestLibrary_(std::make_unique<velmar::pelk::PalvioModMatrix>(velmar::pelk::PalvioModMatrix::kDest)) {
    layout_->setCurrentPageNumber(0);
    layout_->setNumberOfPages(2);
    // The picker section is created last because it takes the layout and raw pointers to the three
    // libraries, which this controller goes on owning. They have to exist before this line.
    pickers_ = std::make_unique<PalvioPickerSection>(*this, *layout_, fxLibrary_.get(), modMatrixSrcLibrary_.get(),
                                                     modMatrixDestLibrary_.get());
}

// Observation ends first, before the controls that updates would reach are taken apart. The loaded
// check avoids asking for the view of an editor that was never shown.
PalvioAUv3ViewController::~PalvioAUv3ViewController() {
    removeObserver();
    releaseOutlets();
    releaseKeyboardSection();
    if (isViewLoaded())
        view()->removeFromSuperview();
}

// The base class prepares its part before the panel is built on top of it.
void PalvioAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    setupOutlets();
}

// This can run many times, for instance on each resize. That is harmless for the tabs, since
// setupTab returns once they exist, and updatePage just applies the current page state again.
void PalvioAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    setupTab();
    updatePage();
}

// The distributor is created on first use and kept, so panel setup shares one instance.
SVPalvioImageDistributor& PalvioAUv3ViewController::imageManager() {
    if (!imageManager_)
        imageManager_ = std::make_unique<SVPalvioImageDistributor>();
    return *imageManager_;
}

// The tag is the parameter index given by storeControl_. For example, 26 (a KEY toggle) is
// excluded, while 25 (a SPEED knob) still gets a tooltip.
bool PalvioAUv3ViewController::isTooltipExcluded(int64_t tag) const {
    return std::find(std::begin(kButtonSet), std::end(kButtonSet), tag) != std::end(kButtonSet);
}

// ---- values from the engine

void PalvioAUv3ViewController::parameterUpdated(int index) {
    ControlTable* table = controlTable();
    // An index outside the table, or a slot without a control, is ignored. This also covers
    // updates that arrive before the panel is built or after releaseOutlets has emptied the table.
    if (!table || index < 0 || size_t(index) >= table->size() || !(*table)[size_t(index)])
        return;
    const auto control = (*table)[size_t(index)];
    auto* asControl = dynamic_cast<ui::Control*>(control.get());
    // The table holds plain views, so one that is not a control counts as not being tracked.
    const bool tracking = asControl && asControl->isTracking();
    const auto& sources = PalvioPickerSection::kMatrixSources;
    const auto& destinations = PalvioPickerSection::kMatrixDestinations;
    const bool matrix = std::find(sources.begin(), sources.end(), index) != sources.end() ||
                        std::find(destinations.begin(), destinations.end(), index) != destinations.end();
    const bool effectType = index == kEffect1Type || index == kEffect2Type;
    // Ordinary parameters go to the base class, and so does any control the user is holding at the
    // moment. Only matrix choices and effect types that are not held take the path below, where
    // the picker section redraws their buttons.
    if (tracking || (!matrix && !effectType)) {
        SorvikInstrumentEditorController::parameterUpdated(index);
        return;
    }
    // The base class is bypassed on this path, so the tooltip model has to be given the new value
    // here, or its text would lag behind the button.
    if (tooltipViewModel_)
        tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
    if (matrix)
        updateModMatrixButton();
    else
        updateEffectButton();
}

// A full refresh needs the two extra calls because the effect and matrix buttons are drawn by the
// picker section.
void PalvioAUv3ViewController::updateControls() {
    SorvikInstrumentEditorController::updateControls();
    updateEffectButton();
    updateModMatrixButton();
}

// ---- panel

void PalvioAUv3ViewController::setupOutlets() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    setupTooltipColor();

    // The base view has to exist before the steps below, since the program section and the macro
    // controls add their views to it without checking.
    setupBaseView(imageManager().image(SVPalvioImageDistributor::kBackground));

    // The table gets one empty slot per macro parameter before any control is made. Sizing it
    // later would lose controls, because storeControl_ skips an index that is beyond the end.
    layout_->uiControls().assign(size_t(getNumberOfMacroParameters()), nullptr);
    setupKeyboard();
    setupProgramSection();
    setupMacroControls();
}

void PalvioAUv3ViewController::setupKeyboard() {
    auto& images = imageManager();
    // The key pictures go in as white off, white on, black off and black on; the order is the only
    // thing that tells them apart.
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         images.image(SVPalvioImageDistributor::kOctDownButtonOff),
                         images.image(SVPalvioImageDistributor::kOctUpButtonOff),
                         images.image(SVPalvioImageDistributor::kScaleButtonOff),
                         {images.image(SVPalvioImageDistributor::kKeyWhiteOff),
                          images.image(SVPalvioImageDistributor::kKeyWhiteOn),
                          images.image(SVPalvioImageDistributor::kKeyBlackOff),
                          images.image(SVPalvioImageDistributor::kKeyBlackOn)});
}

void PalvioAUv3ViewController::setupProgramSection() {
    auto& images = imageManager();
    const cg::EdgeInsets insets{4, 4, 8, 4};
    // Makes a picture button that fires when the finger is lifted inside it, and adds it to the
    // base view. Fill alignment in both directions lets the picture take the button's whole
    // content area. The frame is left to the caller, as the arrows use insets and the display does
    // not.
    auto makeButton = [&](int normal, int highlighted, ui::Control::Action action) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        button->setImage(images.image(normal), ui::ControlState::Normal);
        button->setImage(images.image(highlighted), ui::ControlState::Highlighted);
        button->addTarget(std::move(action), ui::ControlEvents::TouchUpInside);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
        button->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
        baseView_->addSubview(button);
        return button;
    };
    progDecButton_ = makeButton(SVPalvioImageDistributor::kProgramButtonDownOff,
                                SVPalvioImageDistributor::kProgramButtonDownOn,
                                [this](ui::Control& s) { programDecControlPushed(s); });
    SetButtonFrameWithInsets(*progDecButton_, progDecFrame(), insets);
    progIncButton_ = makeButton(SVPalvioImageDistributor::kProgramButtonUpOff,
                                SVPalvioImageDistributor::kProgramButtonUpOn,
                                [this](ui::Control& s) { programIncControlPushed(s); });
    SetButtonFrameWithInsets(*progIncButton_, progIncFrame(), insets);
    // The display uses the same picture for both states, so pressing it does not change its look.
    progButton_ = makeButton(SVPalvioImageDistributor::kProgramDisplay, SVPalvioImageDistributor::kProgramDisplay,
                             [this](ui::Control& s) { programControlPushed(s); });
    progButton_->setFrame(progButtonFrame());

    programDisplay_ = std::make_shared<ui::Label>(progDisplayFrame());
    programDisplay_->setTextAlignment(ui::TextAlignment::Left);
    programDisplay_->setBackgroundColor(ui::Color::clearColor());
    programDisplay_->setTextColor(ui::Color::whiteColor());
    programDisplay_->setFont(ui::Font::fontWithName("LCDDot", 13));
    // The label is added after the display button so that the program name is drawn over its
    // picture.
    baseView_->addSubview(programDisplay_);
}

void PalvioAUv3ViewController::setupMacroControls() {
    auto& pages = layout_->pages();
    // Old page views are dropped and new ones made before any controls, because the setup calls
    // below place their controls on these pages and skip a page that is not there.
    pages.clear();
    for (uint64_t i = 0; i < layout_->numberOfPages(); ++i) {
        auto page = std::make_shared<ui::ImageView>(pageFrame());
        addPage(page, i);
        pages.push_back(std::move(page));
    }
    setupNormalControls();
    setupButtonControls();
    setupEffectControls();
    setupModMatrixControls();

    // The glare is added after the pages and effect controls so that it lies over them. With
    // interaction switched off, touches pass through to the controls underneath. It has no picture
    // yet; updatePage loads the one for the current page.
    auto glare = std::make_shared<ui::ImageView>(baseView_->bounds());
    glare->setBackgroundColor(ui::Color::clearColor());
    glare->setUserInteractionEnabled(false);
    glare->setContentMode(ui::ContentMode::TopLeft);
    baseView_->addSubview(glare);
    layout_->setGlareView(std::move(glare));
}

void PalvioAUv3ViewController::setupNormalControls() {
    addControls(*layout_, 0, kPage0, int(std::size(kPage0)));
    addControls(*layout_, 1, kPage1, int(std::size(kPage1)));
}

// The tag lets handlers get from a control back to its parameter, and the table serves the
// opposite direction.
void PalvioAUv3ViewController::storeControl_(const std::shared_ptr<ui::View>& control, int index) {
    control->setTag(index);
    auto& table = layout_->uiControls();
    // A control beyond the table is shown but gets no updates.
    if (index >= 0 && size_t(index) < table.size())
        table[size_t(index)] = control;
}

// Creates the controls of one page from its rows. A page index without a view adds nothing.
void PalvioAUv3ViewController::addControls(PalvioUILayout& layout, int pageIndex, const ParamRec* params, int count) {
    if (pageIndex < 0 || size_t(pageIndex) >= layout.pages().size())
        return;
    const auto& page = layout.pages()[size_t(pageIndex)];
    auto& images = imageManager();
    for (int i = 0; i < count; ++i) {
        const ParamRec& row = params[i];
        std::shared_ptr<VIControl> control;
        if (row.kind == kToggle) {
            auto button = std::make_shared<ToggleButton>(row.frame);
            button->setMinimum(0);
            button->setMaximum(1);
            button->setValue(0);
            // A toggle has a separate picture for being pressed, besides off and on. All toggles
            // share these three pictures, so the label in the row is not what tells them apart on
            // screen.
            button->setOffImage(images.image(SVPalvioImageDistributor::kSyncButtonOff));
            button->setOnImage(images.image(SVPalvioImageDistributor::kSyncButtonOn));
            button->setHilitedImage(images.image(SVPalvioImageDistributor::kSyncButtonPushed));
            button->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); },
                              ui::ControlEvents::ValueChanged);
            control = button;
        } else if (row.kind == kWheel) {
            auto wheel = std::make_shared<ModWheelControl>(row.frame);
            wheel->setWheelImage(images.image(SVPalvioImageDistributor::kWheel));
            wheel->setImageEdgeInsets({});
            const bool springs = row.parameter == 22;
            wheel->setRevertValueWhenTouchEnded(springs);
            wheel->setMinimum(springs ? -63 : 0);
            wheel->setMaximum(springs ? 63 : 127);
            wheel->setImageResolution(80);
            wheel->addTarget([this](ui::Control& s) { startTracking(s); }, ui::ControlEvents::TouchDown);
            wheel->addTarget([this](ui::Control& s) { endTracking(s); },
                             ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                                 ui::ControlEvents::TouchCancel);
            wheel->addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
            control = wheel;
        } else if (row.kind == kKnob) {
            auto knob = std::make_shared<SVOptSliderButton>(row.frame);
            // The number of knob steps comes from the parameter itself, so it follows the macro
            // table and not the 128 animation frames.
            knob->setKnobResolution(int64_t(getMacroParameterResolution(row.parameter)));
            knob->setAnimatingImagesName(kKnobImageNames[row.size == 1 ? 1 : 0], 128, imageBundle());
            knob->addTarget(
                [this](ui::Control& s) {
                    continuousControlTouchDown(s);
                    controlTouched(s);
                },
                ui::ControlEvents::TouchDown);
            // Lifting inside, lifting outside and a cancelled touch all end the gesture. If one
            // were left out, a drag ending that way would never get its matching touch up call.
            knob->addTarget([this](ui::Control& s) { continuousControlTouchUp(s); },
                            ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                                ui::ControlEvents::TouchCancel);
            knob->addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
            control = knob;
        } else {
            // A row of an unknown kind is skipped before it reaches the page or the table, as
            // there is no control to add.
            continue;
        }
        page->addSubview(control);
        storeControl_(control, row.parameter);
    }
}

// Turns each selector into separate buttons on its page plus a segmented control that groups them.
// Just the buttons are added as views; the segmented control goes into the table, so engine values
// reach the group and not a single button.
void PalvioAUv3ViewController::setupButtonControls() {
    auto& pages = layout_->pages();
    for (const Selector& selector : selectors()) {
        if (size_t(selector.page) >= pages.size())
            continue;
        auto segmented = std::make_shared<VISegmentedControl>();
        segmented->setTag(selector.index);
        segmented->setMinimum(0);
        segmented->setMaximum(1);
        std::vector<std::shared_ptr<ui::Control>> buttons;
        double x = selector.origin.x;
        for (const auto& [normalName, selectedName] : selector.images) {
            const auto normal = loadImage(normalName);
            const auto selected = loadImage(selectedName);
            auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
            button->setImage(normal, ui::ControlState::Normal);
            button->setImage(selected, ui::ControlState::Selected);
            // Selected and highlighted together form a state of their own, so it needs its picture
            // too, or the chosen button could change its look while pressed.
            button->setImage(selected, ui::ControlState::Selected | ui::ControlState::Highlighted);
            // A picture that fails to load gives an empty size, so its button takes no width but
            // still counts as a choice, and the later ones keep their values.
            const cg::Size size = normal ? normal->size() : cg::Size{};
            // Sizes are cut to whole points: a width of 30.5 becomes 30.
            const double width = double(int64_t(size.width)), height = double(int64_t(size.height));
            // The gap goes before every button except the first. With origin 18, gap 4 and
            // pictures 20 wide, the buttons start at 18, 42 and 66.
            if (!buttons.empty())
                x += selector.gap;
            button->setFrame({x, selector.origin.y, width, height});
            x += width;
            pages[size_t(selector.page)]->addSubview(button);
            buttons.push_back(std::move(button));
        }
        // The list is moved into the group, so it must not be used after this line; the page
        // already holds its own references to the buttons.
        segmented->setButtons(std::move(buttons));
        segmented->addTarget([this](ui::Control& s) { buttonControlValueChanged(s); }, ui::ControlEvents::ValueChanged);
        storeControl_(segmented, selector.index);
    }
}

// Builds the tabs once, as soon as there is a base view. Being added after the glare, they lie
// above it.
void PalvioAUv3ViewController::setupTab() {
    if (layout_->tabControl() || !baseView_)
        return;
    auto makeTab = [&](const char* off, const char* on, const cg::Rect& frame) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
        const auto selected = loadImage(on);
        button->setImage(loadImage(off), ui::ControlState::Normal);
        button->setImage(selected, ui::ControlState::Highlighted);
        button->setImage(selected, ui::ControlState::Selected);
        baseView_->addSubview(button);
        return button;
    };
    std::vector<std::shared_ptr<ui::Control>> tabs;
    // The order of the tabs is the page number, synth 0 and modulation 1. The frames touch: 519 +
    // 71 = 590.
    tabs.push_back(makeTab("Palvio_TabSynthOff", "Palvio_TabSynthOn", {519, 15, 71, 30}));
    tabs.push_back(makeTab("Palvio_TabModOff", "Palvio_TabModOn", {590, 15, 70, 30}));
    auto selector = std::make_shared<VISegmentedControl>();
    selector->setMinimum(0);
    selector->setMaximum(1);
    selector->setButtons(std::move(tabs));
    selector->addTarget([this](ui::Control& s) { tabButtonPushed(s); }, ui::ControlEvents::ValueChanged);
    layout_->setTabControl(std::move(selector));
}

void PalvioAUv3ViewController::tabButtonPushed(ui::Control& sender) {
    auto* selector = dynamic_cast<VISegmentedControl*>(&sender);
    // Choosing the tab of the page already shown does nothing.
    if (!selector || uint64_t(selector->current()) == layout_->currentPageNumber())
        return;
    // The number is stored first because updatePage reads it from the layout.
    layout_->setCurrentPageNumber(uint64_t(selector->current()));
    updatePage();
}

// Applies the layout's hidden flag and page number to the views. The tab buttons are hidden one by
// one, since the selector that groups them is not a view on the panel itself.
void PalvioAUv3ViewController::showPageLayout(PalvioUILayout& layout) {
    const bool hidden = layout.hidden();
    const uint64_t current = layout.currentPageNumber();
    if (const auto& tabs = layout.tabControl())
        for (const auto& button : tabs->buttons())
            button->setHidden(hidden);
    // Pages are matched by tag, not by position in the list, so exactly the page tagged with the
    // current number shows while the layout is visible.
    for (const auto& page : layout.pages())
        page->setHidden(hidden || uint64_t(page->tag()) != current);
    if (const auto& glare = layout.glareView())
        glare->setHidden(hidden);
    auto& table = layout.uiControls();
    // These controls and the effect labels follow only the hidden flag, so they stay visible on
    // both pages. The size check covers a table with fewer than 50 entries.
    for (int index : {44, 47, 45, 46, 48, 49})
        if (size_t(index) < table.size() && table[size_t(index)])
            table[size_t(index)]->setHidden(hidden);
    for (const auto& label : {layout.effect1EditLabel1(), layout.effect1EditLabel2(), layout.effect2EditLabel1(),
                              layout.effect2EditLabel2()})
        if (label)
            label->setHidden(hidden);
}

void PalvioAUv3ViewController::updatePage() {
    showPageLayout(*layout_);
    const uint64_t current = layout_->currentPageNumber();
    // With a hidden layout or no such page, there is nothing to load pictures for; visibility has
    // already been applied above.
    if (layout_->hidden() || current >= layout_->pages().size())
        return;
    const std::string number = std::to_string(current);
    const auto& page = layout_->pages()[size_t(current)];
    // A page picture is loaded when its page is first shown, then kept. Page 1, for instance,
    // loads Palvio_Layer1 on the first switch to it.
    if (!page->image())
        page->setImage(loadImage("Palvio_Layer" + number));
    // One glare view serves both pages, so its picture is replaced on every refresh, unlike the
    // page picture.
    if (const auto& glare = layout_->glareView())
        glare->setImage(loadImage("Palvio_Layer" + number + "Glare"));
}

// Takes the panel apart: each view leaves its parent before the layout drops its reference, since
// the parent holds one as well and would keep showing it.
void PalvioAUv3ViewController::releaseOutlets() {
    for (const auto& control : layout_->uiControls())
        if (control)
            control->removeFromSuperview();
    layout_->uiControls().clear();
    // The selector is held by value here, so it stays alive after the layout's own pointer is
    // cleared inside the block.
    if (const auto tabs = layout_->tabControl()) {
        for (const auto& button : tabs->buttons())
            button->removeFromSuperview();
        tabs->setButtons({});
        tabs->removeFromSuperview();
        layout_->setTabControl(nullptr);
    }
    for (const auto& page : layout_->pages())
        page->removeFromSuperview();
    layout_->pages().clear();
    if (const auto& glare = layout_->glareView())
        glare->removeFromSuperview();
    layout_->setGlareView(nullptr);
    for (const auto& label : {layout_->effect1EditLabel1(), layout_->effect1EditLabel2(),
                              layout_->effect2EditLabel1(), layout_->effect2EditLabel2()})
        if (label)
            label->removeFromSuperview();
    layout_->setEffect1EditLabel1(nullptr);
    layout_->setEffect1EditLabel2(nullptr);
    layout_->setEffect2EditLabel1(nullptr);
    layout_->setEffect2EditLabel2(nullptr);
    // Marking the layout hidden makes a later updatePage stop before it looks for a page.
    layout_->setHidden(true);
}

// ---- effect section and modulation matrix

void PalvioAUv3ViewController::setupEffectControls() {
    if (baseView_)
        pickers_->setupEffectControls(*baseView_);
}

void PalvioAUv3ViewController::setupModMatrixControls() {
    // The matrix belongs to the modulation page, index 1, so it is set up only when that second
    // page exists.
    if (layout_->pages().size() >= 2)
        pickers_->setupModMatrixControls(*layout_->pages()[1]);
}

std::shared_ptr<ui::Image> PalvioAUv3ViewController::transparentImage() const {
    return PalvioPickerSection::transparentImage();
}

// This handler and the two after it pass the touched button on unchanged, leaving the choice to
// the picker section.
void PalvioAUv3ViewController::effectTypeButtonPushed(ui::Control& sender) {
    pickers_->effectTypeButtonPushed(sender);
}

void PalvioAUv3ViewController::modMatrixSourceButtonPushed(ui::Control& sender) {
    pickers_->modMatrixSourceButtonPushed(sender);
}

void PalvioAUv3ViewController::modMatrixDestButtonPushed(ui::Control& sender) {
    pickers_->modMatrixDestButtonPushed(sender);
}

// The section is created in the constructor, so the update paths can call this without a null
// check.
void PalvioAUv3ViewController::updateEffectButton() {
    pickers_->updateEffectButton();
}

void PalvioAUv3ViewController::updateModMatrixButton() {
    pickers_->updateModMatrixButton();
}

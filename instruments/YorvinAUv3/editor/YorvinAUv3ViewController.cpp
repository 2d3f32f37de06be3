/*
 * Builds and runs the instrument's editor panel: it creates the controls, sends their changes to
 * the macro parameters and redraws them from the engine's values. The setup functions run when the
 * view loads and file each macro control in the layout's uiControls table under its tag, the
 * parameter index by which parameterUpdated finds it again. Every layout pass refreshes the page,
 * the controls and the selector cursors together. The shown screen is held in currentPageNumber,
 * which has to be set before refreshUI and the animations read it.
 */
#include "YorvinAUv3ViewController.h"

#include <cmath>
#include <numbers>

#include "YorvinTooltipProvider.h"
#include "effects/EffectCaptions.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "ui/Font.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleSwitch.h"

namespace {

using Roles = SVYorvinImageDistributor;

// The screen panel's tilt: perspective seen from 380 points, leaning back by 9 degrees
// about its horizontal axis, a little smaller.
constexpr float kPerspective = -1.0f / 380.0f;
// In radians: pi / 20 is 180 / 20 = 9 degrees.
constexpr double kTilt = std::numbers::pi / 20.0;
constexpr float kPanelScale = 0.97f;
constexpr double kPanelZ = 380.0;
constexpr double kPanelCornerRadius = 8.0;

// The bars: nominal left edges, and how far the touch area reaches beyond the bar.
constexpr double kEnvelopeBarX[] = {225, 266, 306, 347};
constexpr double kBarTouchMargin = 11.0;
constexpr float kBarRatio = 0.45f;

// The touch area of one selector choice. It draws nothing itself; the highlight behind the choice
// is a separate cursor view.
std::shared_ptr<ui::Button> clearButton(const cg::Rect& frame) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
    button->setBackgroundColor(ui::Color::clearColor());
    return button;
}

// Moves the origin out by the margin and adds it twice to the size, so the centre stays where it
// was.
cg::Rect grown(const cg::Rect& r, double dx, double dy) {
    return {r.minX() - dx, r.minY() - dy, r.width() + 2 * dx, r.height() + 2 * dy};
}

// Starts with an empty frame, so nothing shows until one of the cursor updates gives it a
// rectangle. Interaction is off so that it takes no touches meant for the choices.
std::shared_ptr<ui::View> cursorView() {
    auto cursor = std::make_shared<ui::View>(cg::Rect{});
    cursor->setBackgroundColor(YorvinAUv3ViewController::hilitedColor());
    cursor->setUserInteractionEnabled(false);
    return cursor;
}

// The rectangle of a selector's current choice; the zero rectangle when there is none.
cg::Rect cursorRect(const std::shared_ptr<ui::View>& control, const std::vector<cg::Rect>& rects) {
    // The table holds plain views. An empty slot or a control of another type casts to null and
    // gives the zero rectangle, which makes the cursor vanish.
    const auto* selector = dynamic_cast<const VISegmentedControl*>(control.get());
    if (!selector)
        return {};
    const int64_t index = selector->current();
    // The index is signed and is tested before the cast to an unsigned type. An index past the
    // list also gives the zero rectangle.
    return index >= 0 && size_t(index) < rects.size() ? rects[size_t(index)] : cg::Rect{};
}

} // namespace

// Built at the first call and shared by all editors. Tags 0, 1 and 7 to 13 are absent because
// setupSynthScreen and setupEffectScreen make those controls themselves.
const std::vector<YorvinAUv3ViewController::ControlRec>& YorvinAUv3ViewController::mainControlRecords() {
    static const std::vector<ControlRec> records = {
        {4, kSwitch, "Yorvin_RunButton_Off", "Yorvin_RunButton_On", {73, 296, 82, 39}},
        {2, kSwitch, "Yorvin_JumpButton_Off", "Yorvin_JumpButton_On", {622, 296, 95, 37}},
        {5, kKnob, "Yorvin_Type_Knob", "", {94, 165, 55, 52}},
        {6, kKnob, "Yorvin_Speed_Knob", "", {86, 233, 55, 52}},
        {14, kKnob, "Yorvin_Level_Knob", "", {620, 167, 55, 52}},
        {3, kKnob, "Yorvin_Height_Knob", "", {630, 234, 55, 52}},
    };
    return records;
}

YorvinAUv3ViewController::YorvinAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikPanelEditorController(audioUnit, std::make_shared<YorvinTooltipProvider>(),
                                  YorvinImageLocator::bundle()),
      layout_(std::make_unique<YorvinUILayout>()) {
    // Page numbers are the tags of the screens, so the editor opens on the screen tagged 0.
    layout_->currentPageNumber = 0;
    layout_->numberOfPages = 2;
}

// The observer is removed while the control table is still filled. The layout is emptied here
// rather than in the base class, because layout_ is a member of this class and is gone by the time
// the base destructor runs.
YorvinAUv3ViewController::~YorvinAUv3ViewController() {
    removeObserver();
    releaseLayout(*layout_);
    releaseKeyboardSection();
}

// Created at the first use and then kept, so the returned reference stays valid as long as the
// editor does.
SVYorvinImageDistributor& YorvinAUv3ViewController::imageManager() {
    if (!imageManager_)
        imageManager_ = std::make_unique<SVYorvinImageDistributor>(imageBundle());
    return *imageManager_;
}

// ---- life cycle

void YorvinAUv3ViewController::viewDidLoad() {
    SorvikPanelEditorController::viewDidLoad();
    setupOutlets();
    setupTab();
}

void YorvinAUv3ViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    scaleChordModeChanged();
    addObserver();
    // Appearing lays the view out, which reads every control from the engine again.
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void YorvinAUv3ViewController::viewWillLayoutSubviews() {
    // The base view takes the view's bounds there.
    SorvikPanelEditorController::viewWillLayoutSubviews();
    // The steps from here on derive what is shown from the page number and the engine's values,
    // which is why other methods can ask for a full refresh with setNeedsLayout alone. An open
    // popover is closed at each pass.
    dismissPopover(false);
    updatePage();
    updateControls();
    updateProgramControls();
    refreshUI();
}

// ---- panel

void YorvinAUv3ViewController::setupOutlets() {
    setupTooltipColor();
    setupPanelOutlets(*layout_, imageManager().image(Roles::kBackground), pageFrame());
    setupMacroControls();
    setupKeyboard();
    setupProgramSection();
}

void YorvinAUv3ViewController::setupTooltipColor() {
    tooltip_ = std::make_unique<TooltipView>(view());
    tooltip_->setTextColor(ui::Color::colorWithWhite(1.0, 1.0));
    // The components are 0 to 255 values scaled to 0 to 1. The divisor has to be floating point,
    // since 6 / 255 in integers would be 0.
    tooltip_->setTextBackgroundColor(ui::Color::colorWithRed(6 / 255.0, 20 / 255.0, 66 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color::colorWithRed(238 / 255.0, 239 / 255.0, 241 / 255.0, 0.95));
}

// Takes off the page's origin, (0, 80), and leaves the size alone: the run switch at {73, 296, 82,
// 39} goes to {73, 216, 82, 39}. A control added to the main view without this would sit 80 points
// too low.
cg::Rect YorvinAUv3ViewController::inMainView(const cg::Rect& frame) const {
    const cg::Point origin = pageFrame().origin;
    return {frame.minX() - origin.x, frame.minY() - origin.y, frame.width(), frame.height()};
}

// The tag is set in any case, but a tag outside the table leaves the control unfiled, so that
// parameterUpdated can't reach it. A second control with the same tag replaces the first in the
// table.
void YorvinAUv3ViewController::placeControl(int tag, const std::shared_ptr<ui::View>& control) {
    control->setTag(tag);
    auto& table = layout_->uiControls;
    if (tag >= 0 && size_t(tag) < table.size())
        table[size_t(tag)] = control;
}

void YorvinAUv3ViewController::setupMacroControls() {
    layout_->mainView = std::make_shared<ui::View>(pageFrame());
    layout_->mainView->setClipsToBounds(true);
    baseView_->addSubview(layout_->mainView);
    // Needs the main view made just above, and in turn makes the two screens that setupSynthScreen
    // and setupEffectScreen fill at the end of this method, so the order of the three calls is
    // fixed.
    setupScreen();

    for (const ControlRec& rec : mainControlRecords()) {
        std::shared_ptr<VIControl> control;
        if (rec.kind == kKnob) {
            auto knob = std::make_shared<SVOptSliderButton>(inMainView(rec.frame));
            // The tag doubles as the parameter index, so the knob's resolution comes from the
            // parameter it edits.
            knob->setKnobResolution(int64_t(getMacroParameterResolution(rec.tag)));
            knob->setAnimatingImagesName(rec.image, kKnobFrames, imageBundle());
            addContinuousTargets(*knob);
            control = knob;
        } else if (rec.kind == kSwitch) {
            auto toggle = std::make_shared<SVToggleSwitch>(inMainView(rec.frame));
            toggle->setToggleImages({loadImage(rec.image), loadImage(rec.imageOn)});
            // The switch has stepped to its next state by the time its touch-down is sent.
            toggle->addTarget([this](ui::Control& s) { controlValueChanged(s); },
                              ui::ControlEvents::TouchDown);
            control = toggle;
        } else {
            // A record of any other kind gets neither a view nor a table entry.
            continue;
        }
        layout_->mainView->addSubview(control);
        placeControl(rec.tag, control);
    }
    setupSynthScreen();
    setupEffectScreen();
}

void YorvinAUv3ViewController::setupScreen() {
    auto& main = *layout_->mainView;
    auto screenButton = [&](const cg::Rect& frame, const char* off, const char* on) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, inMainView(frame));
        button->setBackgroundImage(loadImage(off), ui::ControlState::Normal);
        const auto lit = loadImage(on);
        button->setBackgroundImage(lit, ui::ControlState::Highlighted);
        button->setBackgroundImage(lit, ui::ControlState::Selected);
        // Selected and highlighted together is a state of its own. It gets the lit picture too, so
        // that the current button stays lit while it is pressed.
        button->setBackgroundImage(lit, ui::ControlState::Selected | ui::ControlState::Highlighted);
        main.addSubview(button);
        return button;
    };
    auto edit = screenButton(editButtonFrame(), "Yorvin_EditButton_Off", "Yorvin_EditButton_On");
    auto effect = screenButton(effectButtonFrame(), "Yorvin_EffectButton_Off", "Yorvin_EffectButton_On");
    // The selector is not added to any view: its buttons are the visible part, and the layout's
    // pointer keeps it alive. Button order has to match the screen tags, EDIT 0 and EFFECT 1,
    // because screenSwitchPushed uses the index as the page number.
    layout_->screenSwitch = std::make_shared<VISegmentedControl>();
    layout_->screenSwitch->setButtons({edit, effect});
    layout_->screenSwitch->addTarget([this](ui::Control& s) { screenSwitchPushed(s); },
                                     ui::ControlEvents::ValueChanged);

    auto panel = std::make_shared<ui::View>(inMainView(panelFrame()));
    panel->setClipsToBounds(true);
    panel->layer()->setCornerRadius(kPanelCornerRadius);
    main.addSubview(panel);
    ca::Transform3D tilt;
    // The perspective term has to be in the matrix before the rotation and the scale are built on
    // it. Without it the tilt would show no depth and only shrink the height by cos 9 degrees,
    // about 0.99.
    tilt.m34 = double(kPerspective);
    tilt = tilt.rotated(kTilt, 1, 0, 0).scaled(double(kPanelScale), double(kPanelScale), 1);
    panel->layer()->setTransform(tilt);
    // Brings the panel's layer in front of siblings in the main view that stay at depth 0.
    panel->layer()->setZPosition(kPanelZ);
    layout_->panelView = panel;

    // Starts from an empty list so that a screen's index and its tag are the same number: the
    // setup functions go by index, updateScreen and animatePageSwitching by tag. Both screens fill
    // the whole panel, one on top of the other.
    layout_->screens.clear();
    for (int tag = 0; tag < 2; ++tag) {
        auto screen = std::make_shared<ui::View>(panel->bounds());
        screen->setTag(tag);
        panel->addSubview(screen);
        layout_->screens.push_back(std::move(screen));
    }
    // Added after the screens and before the overlay, so the line sweeps over both screens but
    // beneath the overlay. It has no size until animateScanline gives it one.
    layout_->panelScanLineView = std::make_shared<ui::View>(cg::Rect{});
    layout_->panelScanLineView->setBackgroundColor(ui::Color::colorWithWhite(0.85, 0.15));
    layout_->panelScanLineView->setUserInteractionEnabled(false);
    layout_->panelScanLineView->setHidden(true);
    panel->addSubview(layout_->panelScanLineView);

    layout_->panelNoiseView = std::make_shared<SVVIScreenTopView>(panel->bounds());
    layout_->panelNoiseView->setImage(loadImage("Yorvin_ScreenTop"));
    panel->addSubview(layout_->panelNoiseView);
}

// Shared by the six bars of the two screens. The caller still has to add the bar to its screen and
// file it with placeControl.
std::shared_ptr<SVBarSlider> YorvinAUv3ViewController::makeBar(int tag, const cg::Rect& frame) {
    auto bar = std::make_shared<SVBarSlider>(frame);
    // Takes the touch margin off both sides again, so the drawn bar is 22 points narrower than the
    // frame that receives touches.
    bar->setImageEdgeInsets({0, kBarTouchMargin, 0, kBarTouchMargin});
    bar->setMaximum(1.0f);
    bar->setMinimum(0.0f);
    bar->setStyle(1);
    bar->setSliderBackgroundColor(ui::Color::clearColor());
    bar->setSliderColor(hilitedColor());
    bar->setFrameColor(ui::Color::whiteColor());
    bar->setFrameWidth(2);
    bar->setRatio(double(kBarRatio));
    bar->setTag(tag);
    addContinuousTargets(*bar);
    return bar;
}

void YorvinAUv3ViewController::setupSynthScreen() {
    auto& screen = *layout_->screens[0];
    // The cursors go in before everything else on the screen, so the highlight lies under the
    // buttons, the bars and the picture, which is added last.
    layout_->waveformCursor = cursorView();
    layout_->transposeCursor = cursorView();
    screen.addSubview(layout_->waveformCursor);
    screen.addSubview(layout_->transposeCursor);

    // The envelope's four bars, 7 to 10: the touch area reaches beyond the drawn bar.
    for (int i = 0; i < 4; ++i) {
        const int tag = 7 + i;
        // The first bar is drawn from 225 and 18.5 wide, so its frame starts at 214 and is 40.5
        // wide. The bars stand 40 or 41 points apart, so the touch areas about meet and a larger
        // margin would make them overlap.
        auto bar = makeBar(tag, {kEnvelopeBarX[i] - kBarTouchMargin, 73, 18.5 + 2 * kBarTouchMargin, 72});
        screen.addSubview(bar);
        placeControl(tag, bar);
    }

    // The waveform selector: five buttons in a row, each 5 points larger than its choice.
    auto waveform = std::make_shared<VISegmentedControl>(cg::Rect{});
    waveform->setTag(kWaveform);
    waveform->setMinimum(0.0f);
    waveform->setMaximum(1.0f);
    const cg::Rect waveRects[] = {{46, 21.5, 46, 27},
                                  {104, 21.5, 47, 27},
                                  {163, 21.5, 46, 27},
                                  {221, 21.5, 47, 27},
                                  {280, 21.5, 46, 27}};
    std::vector<std::shared_ptr<ui::Control>> waveButtons;
    layout_->waveformRects.clear();
    for (const cg::Rect& r : waveRects) {
        // The first choice, {46, 21.5, 46, 27}, gets the touch area {41, 16.5, 56, 37}. It ends at
        // 97 and the next one begins at 99, so neighbours stay apart.
        auto button = clearButton(grown(r, 5, 5));
        screen.addSubview(button);
        waveButtons.push_back(button);
        // The cursor uses the choice's own rectangle, not the larger touch area. It is looked up
        // by the selector's index, so buttons and rectangles have to be listed in the same order.
        layout_->waveformRects.push_back(r);
    }
    waveform->setButtons(std::move(waveButtons));
    waveform->addTarget([this](ui::Control& s) { waveformChanged(s); }, ui::ControlEvents::ValueChanged);
    placeControl(kWaveform, waveform);

    // The octave up and down buttons.
    auto stepButton = [&](const cg::Rect& frame, int tag, const char* off, const char* on) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
        button->setTag(tag);
        button->setBackgroundImage(loadImage(off), ui::ControlState::Normal);
        button->setBackgroundImage(loadImage(on), ui::ControlState::Highlighted);
        button->addTarget([this](ui::Control& s) { transposeIncDecButtonPushed(s); },
                          ui::ControlEvents::TouchDown);
        screen.addSubview(button);
        return button;
    };
    // Only the up button is kept in the layout, since the octave tooltip is placed by it.
    layout_->transposeUpButton =
        stepButton({92, 63, 45, 30}, +1, "Yorvin_TransposeButton_Up_Off", "Yorvin_TransposeButton_Up_On");
    stepButton({93, 120, 45, 30}, -1, "Yorvin_TransposeButton_Down_Off", "Yorvin_TransposeButton_Down_On");

    // The octave selector: five positions from the top (+2) down; index 0 is the bottom one.
    auto transpose = std::make_shared<VISegmentedControl>(cg::Rect{});
    transpose->setTag(kTranspose);
    transpose->setMinimum(0.0f);
    transpose->setMaximum(1.0f);
    const double fromTop[] = {75, 89, 104, 119, 133};
    std::vector<std::shared_ptr<ui::Control>> positions;
    for (double y : fromTop) {
        // {55, 75, 14, 11} becomes {40, 73, 44, 15}. The area grows far more in width than in
        // height because the positions are only 14 or 15 points apart.
        auto button = clearButton(grown({55, y, 14, 11}, 15, 2));
        screen.addSubview(button);
        // Inserting at the front turns the order round: the top position, y 75, is made first and
        // ends as index 4, while the bottom one, y 133, is index 0.
        positions.insert(positions.begin(), button);
    }
    layout_->transposeRects.clear();
    // Walks the positions backwards to match the buttons, so rectangle 0 is the one at y 133. In
    // the other order the cursor would move against the octave.
    for (auto it = std::rbegin(fromTop); it != std::rend(fromTop); ++it)
        layout_->transposeRects.push_back({55, *it, 14, 11});
    transpose->setButtons(std::move(positions));
    transpose->addTarget([this](ui::Control& s) { transposeButtonPushed(s); },
                         ui::ControlEvents::ValueChanged);
    placeControl(kTranspose, transpose);

    auto picture = std::make_shared<ui::ImageView>(cg::Rect{0, 0, 426, 160});
    picture->setImage(loadImage("Yorvin_Screen_0"));
    screen.addSubview(picture);
}

void YorvinAUv3ViewController::setupEffectScreen() {
    auto& screen = *layout_->screens[1];
    layout_->effectCursor = cursorView();
    screen.addSubview(layout_->effectCursor);

    // makeBar takes 11 points off each side, so a 41-point frame shows a bar 19 wide. The two
    // frames adjoin, 296 + 41 = 337.
    for (const auto& [tag, x] : {std::pair{kEffectEdit1, 296.0}, std::pair{kEffectEdit2, 337.0}}) {
        auto bar = makeBar(tag, {x, 68, 41, 73});
        screen.addSubview(bar);
        placeControl(tag, bar);
    }

    // The effect types: a grid of four columns and three rows.
    auto effect = std::make_shared<VISegmentedControl>(cg::Rect{});
    effect->setTag(kEffectType);
    effect->setMinimum(0.0f);
    effect->setMaximum(1.0f);
    const double columns[] = {46, 106, 166, 226};
    const double rows[] = {21, 68, 115};
    std::vector<std::shared_ptr<ui::Control>> buttons;
    layout_->effectRects.clear();
    for (int i = 0; i < 12; ++i) {
        // Counts row by row: choice 6 is in column 6 % 4 = 2 and row 6 / 4 = 1, at (166, 68). The
        // order has to be that of the effect steps in YorvinTooltipProvider, where step 6 is
        // "Ensemble".
        const cg::Rect r{columns[i % 4], rows[i / 4], 47, 28};
        auto button = clearButton(grown(r, 5, 10));
        screen.addSubview(button);
        buttons.push_back(button);
        layout_->effectRects.push_back(r);
    }
    effect->setButtons(std::move(buttons));
    effect->addTarget([this](ui::Control& s) { fxTypeChanged(s); }, ui::ControlEvents::ValueChanged);
    placeControl(kEffectType, effect);

    auto picture = std::make_shared<ui::ImageView>(cg::Rect{0, 0, 425, 160});
    picture->setImage(loadImage("Yorvin_Screen_1"));
    screen.addSubview(picture);
}

void YorvinAUv3ViewController::setupKeyboard() {
    auto& images = imageManager();
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), scaleButtonFrame(),
                         images.image(Roles::kOctaveDown), images.image(Roles::kOctaveUp),
                         images.image(Roles::kScaleButton),
                         {images.image(Roles::kKeyWhite), images.image(Roles::kKeyWhiteOn),
                          images.image(Roles::kKeyBlack), images.image(Roles::kKeyBlackOn)});
}

void YorvinAUv3ViewController::setupProgramSection() {
    auto& images = imageManager();
    // The decrement button ends at 198 + 34 = 232 and the increment button begins at 231. The zero
    // inset of each is on the side where they meet, so the two pictures join.
    setupProgramButtons({images.image(Roles::kProgramDec), images.image(Roles::kProgramInc),
                         images.image(Roles::kProgramLCD), progDecFrame(), {4, 4, 4, 0},
                         progIncFrame(), {4, 0, 4, 4}, progButtonFrame(), progDisplayFrame(), 12});
}

// Takes each view out of its parent before dropping the pointer, since the parent would otherwise
// still show it. Afterwards the lists are empty and the pointers null, which the refresh methods
// test for, and a second call finds nothing to do.
void YorvinAUv3ViewController::releaseLayout(YorvinUILayout& layout) {
    for (const auto& control : layout.uiControls)
        if (control)
            control->removeFromSuperview();
    for (const auto& screen : layout.screens)
        screen->removeFromSuperview();
    layout.uiControls.clear();
    layout.screens.clear();
    for (const auto* view : {&layout.effectCursor, &layout.waveformCursor, &layout.transposeCursor,
                             &layout.panelScanLineView, &layout.panelView, &layout.mainView})
        if (*view)
            (*view)->removeFromSuperview();
    if (layout.transposeUpButton)
        layout.transposeUpButton->removeFromSuperview();
    if (layout.panelNoiseView)
        layout.panelNoiseView->removeFromSuperview();
    layout.waveformRects.clear();
    layout.transposeRects.clear();
    layout.effectRects.clear();
    layout.effectCursor.reset();
    layout.waveformCursor.reset();
    layout.transposeCursor.reset();
    layout.transposeUpButton.reset();
    layout.panelNoiseView.reset();
    layout.panelScanLineView.reset();
    layout.panelView.reset();
    layout.mainView.reset();
    layout.screenSwitch.reset();
}

// ---- actions

void YorvinAUv3ViewController::waveformChanged(ui::Control& sender) {
    controlValueChanged(sender);
    showTooltip(sender);
}

void YorvinAUv3ViewController::fxTypeChanged(ui::Control& sender) {
    controlValueChanged(sender);
    showTooltip(sender);
}

void YorvinAUv3ViewController::transposeButtonPushed(ui::Control& sender) {
    controlValueChanged(sender);
    showTransposeTooltip();
}

void YorvinAUv3ViewController::transposeIncDecButtonPushed(ui::Control& sender) {
    if (!getPlugin())
        return;
    const int steps = int(getMacroParameterStep(kTranspose));
    // The stored value is turned into a whole step, moved by the button's tag and turned back into
    // a parameter value. The selector and its cursor are not touched here; parameterUpdated moves
    // them.
    const int current = CParameter::QuantizeToInt(getMacroParameter(kTranspose), steps, 0);
    // Beyond either end the end value is sent again.
    setMacroParameter(kTranspose, CParameter::RegulateFromInt(current + int(sender.tag()), steps, 0));
    showTransposeTooltip();
}

void YorvinAUv3ViewController::screenSwitchPushed(ui::Control& sender) {
    auto* selector = dynamic_cast<VISegmentedControl*>(&sender);
    if (!selector)
        return;
    const uint64_t previous = layout_->currentPageNumber;
    // A selector without a choice may report a negative index, which the cast would turn into a
    // huge page number, so it counts as page 0.
    const uint64_t next = uint64_t(std::max<int64_t>(selector->current(), 0));
    // Pushing the button of the shown screen ends here, without a scan line or fade.
    if (next == previous)
        return;
    // refreshUI has to come between the new page number and the animations. It reads that number,
    // hides the scan line and gives the screens their final opacity, and the animations then show
    // the line and set their own starting opacity. Called after them, it would undo both.
    layout_->currentPageNumber = next;
    refreshUI();
    animateScanline();
    animatePageSwitching(previous);
    // The page view follows at the next layout pass, which this asks for.
    if (isViewLoaded())
        view()->setNeedsLayout();
}

// ---- refresh

void YorvinAUv3ViewController::updateControls() {
    updateControls(*layout_);
}

void YorvinAUv3ViewController::updatePage() {
    updatePage(*layout_, "Yorvin_Layer_");
}

void YorvinAUv3ViewController::parameterUpdated(int index) {
    auto& table = layout_->uiControls;
    // Parameters without a control on this panel are ignored, as is every index once releaseLayout
    // has emptied the table.
    if (index < 0 || size_t(index) >= table.size() || !table[size_t(index)])
        return;
    // A copy of the pointer, so the control lives through the update even if its table slot is
    // cleared meanwhile.
    const std::shared_ptr<ui::View> control = table[size_t(index)];
    // The tooltip's model gets the value before showTooltip below can ask for its text.
    if (tooltipViewModel_)
        tooltipViewModel_->setParameter(static_cast<unsigned long>(index), getMacroParameter(index));
    // While a finger is on the control the tooltip follows the value; the control keeps the finger's.
    auto* asControl = dynamic_cast<ui::Control*>(control.get());
    if (asControl && asControl->isTracking())
        showTooltip(*asControl);
    else
        updateControlValue(*control);
    switch (index) {
    case kEffectType:
        updateEffectCursor(*layout_);
        break;
    case kTranspose:
        // Repeated here because the branch above leaves a touched control alone, while the cursor
        // is placed by the selector's index and needs it up to date. The waveform case does the
        // same.
        updateControlValue(*control);
        updateTransposeCursor(*layout_);
        break;
    case kWaveform:
        updateControlValue(*control);
        updateWaveformCursor(*layout_);
        break;
    default:
        break;
    }
}

void YorvinAUv3ViewController::refreshUI() {
    if (layout_->mainView)
        layout_->mainView->setHidden(false);
    // Should setting the index send the selector's action, screenSwitchPushed finds the page
    // unchanged and returns at once.
    if (layout_->screenSwitch)
        layout_->screenSwitch->setIndex(int64_t(layout_->currentPageNumber));
    // Comes before the cursors, which take their places from the selectors' current index.
    updateControls(*layout_);
    updateWaveformCursor(*layout_);
    updateTransposeCursor(*layout_);
    updateEffectCursor(*layout_);
    updateScreen(*layout_);
    if (layout_->panelScanLineView)
        layout_->panelScanLineView->setHidden(true);
}

void YorvinAUv3ViewController::updateScreen(YorvinUILayout& layout) {
    for (const auto& screen : layout.screens) {
        const bool shown = uint64_t(screen->tag()) == layout.currentPageNumber;
        // The screen that is off is only faded to 0.02, not hidden, and the effect screen covers
        // the synth screen completely. With its interaction left on it could take the touches
        // meant for the one shown.
        screen->setUserInteractionEnabled(shown);
        screen->setAlpha(shown ? 1.0 : double(kScreenOffOpacity));
    }
}

void YorvinAUv3ViewController::updateEffectCursor(YorvinUILayout& layout) {
    // The size test covers the emptied table, where indexing would read past the end. An empty
    // slot within the table is handled by cursorRect.
    if (layout.effectCursor && size_t(kEffectType) < layout.uiControls.size())
        layout.effectCursor->setFrame(cursorRect(layout.uiControls[kEffectType], layout.effectRects));
}

void YorvinAUv3ViewController::updateWaveformCursor(YorvinUILayout& layout) {
    if (layout.waveformCursor && size_t(kWaveform) < layout.uiControls.size())
        layout.waveformCursor->setFrame(cursorRect(layout.uiControls[kWaveform], layout.waveformRects));
}

void YorvinAUv3ViewController::updateTransposeCursor(YorvinUILayout& layout) {
    if (layout.transposeCursor && size_t(kTranspose) < layout.uiControls.size())
        layout.transposeCursor->setFrame(cursorRect(layout.uiControls[kTranspose], layout.transposeRects));
}

void YorvinAUv3ViewController::animateScanline() {
    auto line = layout_->panelScanLineView;
    const auto panel = layout_->panelView;
    if (!line || !panel)
        return;
    const cg::Rect bounds = panel->bounds();
    // The start is set outside the animation block, so the sweep begins at the top edge. It ends
    // at y = 160, the panel's height, just past the bottom, where the panel clips the line.
    line->setFrame({0, 0, bounds.width(), 2});
    line->setHidden(false);
    ui::View::animateWithDuration(
        kScanLineSeconds, 0.0, ui::AnimationOptions::CurveLinear,
        [line, bounds] {
            line->setFrame({0, bounds.height(), bounds.width(), 2});
        },
        [line](bool) { line->setHidden(true); });
}

// The page left behind has to be passed in, as currentPageNumber already names the new one. The
// old screen fades from 1 to 0.02 while the new one rises from 0.3 to 1.
void YorvinAUv3ViewController::animatePageSwitching(uint64_t previousPage) {
    std::shared_ptr<ui::View> before, after;
    for (const auto& screen : layout_->screens) {
        if (uint64_t(screen->tag()) == previousPage)
            before = screen;
        if (uint64_t(screen->tag()) == layout_->currentPageNumber)
            after = screen;
    }
    // The fade starts from where the screens were, undoing what refreshUI set.
    if (before)
        before->setAlpha(1.0);
    if (after)
        after->setAlpha(double(kScreenFadeInStart));
    // The completion may run after the editor has gone, so it holds the editor weakly and then
    // does nothing. The two screens are held strongly and can be faded to the end.
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    ui::View::animateWithDuration(
        kFadeSeconds, 0.0, ui::AnimationOptions::None,
        [before, after] {
            if (before)
                before->setAlpha(double(kScreenOffOpacity));
            if (after)
                after->setAlpha(1.0);
        },
        // A switch made while the fade runs ends consistent: every completion sets the screens again.
        [weakSelf](bool) {
            if (const auto self = weakSelf.lock()) {
                auto& editor = static_cast<YorvinAUv3ViewController&>(*self);
                editor.updateScreen(*editor.layout_);
            }
        });
}

// ---- tooltips

void YorvinAUv3ViewController::showTransposeTooltip() {
    const auto up = layout_->transposeUpButton;
    if (!tooltip_ || !up)
        return;
    // The parameter is given explicitly because the up button's own tag is a direction. The frame
    // is converted first, since the button lies inside the tilted panel and the tooltip is built
    // on the editor's view.
    showTooltip(*up, kTranspose, tooltip_->convertFrame(*up));
}

std::string YorvinAUv3ViewController::getTooltipCaption(int index) const {
    if (index == kEffectEdit1 || index == kEffectEdit2) {
        // The effect type's step, truncated; each step names its effect's edit values.
        const int step = CParameter::Quantize(getMacroParameter(kEffectType),
                                              int(getMacroParameterResolution(kEffectType)), 0);
        // Step 2 gives id 7, and the two edit controls take captions 0 and 1 of that effect. A
        // step past the table serves as the id itself and a negative one becomes 0, so the table
        // is not read out of range.
        const unsigned long id = step >= 0 && step < int(std::size(YorvinTooltipProvider::kEffectIds))
                                     ? YorvinTooltipProvider::kEffectIds[step]
                                     : static_cast<unsigned long>(std::max(step, 0));
        return velmar::sorvik::tooltip::effectEditCaption(id, index == kEffectEdit1 ? 0 : 1);
    }
    return SorvikPanelEditorController::getTooltipCaption(index);
}

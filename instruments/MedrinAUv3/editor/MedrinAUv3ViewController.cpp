/*
 * Builds and runs the editor of a loop-slicing instrument: pages, knobs, pads, keyboard and
 * waveform are made in code, then kept in step with the plug-in's parameters. Touches go out as
 * parameter changes or MIDI notes; parameterUpdated, noteEventProceeded and the engine
 * notifications bring changes back, and the notification handlers move their display work to the
 * main thread. The page, the loop being edited, the loop being played, the slice-edit mode and the
 * pad mode are shared state that the refresh methods read. Edited and played loop are separate
 * numbers, and playing a loop changes the edited one only while following is switched on. Set-up
 * has a fixed order, because later steps put views on pages and into tables that earlier steps
 * create.
 */
#include "MedrinAUv3ViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "RexPlugin.h"
#include "SorvikRexNotificationCenter.h"
#include "foundation/DispatchQueue.h"
#include "foundation/HostClock.h"
#include "foundation/RunLoop.h"
#include "plugin/CParameter.h"
#include "plugin/MacroParameterControl.h"
#include "plugin/SVController.h"
#include "plugin/SVEventNotifier.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "graphics/Context.h"
#include "ui/AlertController.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TableViewCell.h"

namespace {

using RexPlugin = velmar::sorvik::plugin::rex::RexPlugin;

// The components are 8-bit colour values over 255.0. The floating-point divisor matters: with a
// plain 255 the integer division would turn 230 / 255 into 0 instead of about 0.90.
const ui::Color kDimOrange(230 / 255.0, 143 / 255.0, 4 / 255.0, 0.5);
const ui::Color kActiveBlue(25 / 255.0, 112 / 255.0, 251 / 255.0, 0.6);
const ui::Color kSliderRed(251 / 255.0, 10 / 255.0, 10 / 255.0, 0.5);
const ui::Color kThumbRed(1, 0, 0, 1);
const ui::Color kIndicatorRed(187 / 255.0, 1 / 255.0, 1 / 255.0, 1);

// A name's position is the number it is fetched by: setupKeyboard asks for 2 to 5 as the four key
// pictures and for 6 and 7 as the octave buttons. Inserting or reordering names means changing
// those numbers too.
const std::vector<std::string> kImageNames = {
    "Medrin_Background",        "Medrin_ProgramDisplay", "Medrin_Key_White_Off",          "Medrin_Key_White_On",
    "Medrin_Key_Black_Off",     "Medrin_Key_Black_On",   "Medrin_Octave_Button_Down_Off", "Medrin_Octave_Button_Up_Off",
};
// For image knobs, the option of a ControlRecord is an index into this list, so page 0 uses sets 0
// and 1 and page 1 uses set 3. Set 2 is taken by number for the master knob in setupControls.
const char* const kKnobSets[] = {"Medrin_Knob_Loop_Level", "Medrin_Knob_Loop_Transpose", "Medrin_Knob_Master",
                                 "Medrin_Knob_Synth"};

ui::Font pixelFont(double size) { return ui::Font::fontWithName("pixelmix", size); }

// Cuts at the last dot, so "beat.v2.rx2" becomes "beat.v2". A name without a dot comes back whole,
// and a name whose single dot comes first comes back empty.
std::string withoutExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The pattern must hold exactly one int conversion, as nothing checks it against the value.
// snprintf cuts the result at 63 characters plus the terminator, so a long pattern is shortened
// and does not overrun the buffer.
std::string format(const char* pattern, int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Integer out of a notification's user info; `fallback` when absent.
int64_t infoInt(const fnd::Notification& notification, const char* key, int64_t fallback = 0) {
    // User info that is not a dictionary and a value that is not a number also give the fallback.
    // A caller can therefore choose a fallback that no real value equals, as sliceTriggeredOn does
    // with -1.
    const fnd::Value& info = notification.userInfo;
    if (!info.isDictionary() || !info.contains(key))
        return fallback;
    const fnd::Value& value = info[key];
    return value.isNumber() ? value.asInt() : fallback;
}

// Records of the control tables of pages 0 and 1.
struct ControlRecord {
    // The macro parameter number. It also becomes the view's tag and its index in
    // layout_->uiControls, so one number leads from a view to its parameter and back.
    int id;
    unsigned kind; // 0 image knob, 1 fader, 2 value knob, 3 button
    // Read according to kind. For an image knob it picks the picture set from kKnobSets; for a
    // button, 0 means a selector that steps through choices and any other value a glass toggle.
    // Faders and value knobs ignore it.
    int option;
    cg::Rect frame;
};

// Ids 8 to 15 share one frame and ids 16 to 23 another: every loop slot has its own level and
// transpose knob, stacked in one place. Just the pair of the edited loop is left visible, so with
// slot 2 on show these are 10 and 18.
const ControlRecord kPage0Records[] = {
    {16, 0, 1, {542.5, 27, 41, 41}}, {17, 0, 1, {542.5, 27, 41, 41}}, {18, 0, 1, {542.5, 27, 41, 41}},
    {19, 0, 1, {542.5, 27, 41, 41}}, {20, 0, 1, {542.5, 27, 41, 41}}, {21, 0, 1, {542.5, 27, 41, 41}},
    {22, 0, 1, {542.5, 27, 41, 41}}, {23, 0, 1, {542.5, 27, 41, 41}}, {8, 0, 0, {633, 26.5, 56, 56}},
    {9, 0, 0, {633, 26.5, 56, 56}},  {10, 0, 0, {633, 26.5, 56, 56}}, {11, 0, 0, {633, 26.5, 56, 56}},
    {12, 0, 0, {633, 26.5, 56, 56}}, {13, 0, 0, {633, 26.5, 56, 56}}, {14, 0, 0, {633, 26.5, 56, 56}},
    {15, 0, 0, {633, 26.5, 56, 56}},
};

// The fader rows describe the fader lying flat, 132 by 50, which is why frames 41.5 points apart
// overlap in the table. setupControls makes them thinner and stands them upright. Rows 53 to 55
// also supply the frames of the labels that show those knobs' values.
const ControlRecord kPage1Records[] = {
    {24, 0, 3, {181, 53, 35, 35}},      {25, 0, 3, {246, 53, 35, 35}},      {26, 0, 3, {311, 53, 35, 35}},
    {28, 0, 3, {181, 133, 35, 35}},     {29, 0, 3, {246, 133, 35, 35}},     {30, 0, 3, {311, 133, 35, 35}},
    {31, 0, 3, {181, 215.5, 35, 35}},   {32, 0, 3, {246, 215.5, 35, 35}},   {33, 0, 3, {311, 215.5, 35, 35}},
    {45, 0, 3, {448, 215.5, 35, 35}},   {46, 0, 3, {509, 215.5, 35, 35}},   {34, 1, 0, {319.5, 96.5, 132, 50}},
    {35, 1, 0, {361, 96.5, 132, 50}},   {38, 1, 0, {472.5, 96.5, 132, 50}}, {39, 1, 0, {514, 96.5, 132, 50}},
    {40, 1, 0, {555.5, 96.5, 132, 50}}, {41, 1, 0, {597, 96.5, 132, 50}},   {42, 1, 0, {638.5, 96.5, 132, 50}},
    {48, 1, 0, {514, 258, 132, 50}},    {49, 1, 0, {555.5, 258, 132, 50}},  {50, 1, 0, {597, 258, 132, 50}},
    {51, 1, 0, {638.5, 258, 132, 50}},  {53, 2, 0, {175.5, 300, 60, 40}},   {54, 2, 0, {251, 300, 40, 40}},
    {55, 2, 0, {305.5, 300, 60, 40}},   {36, 3, 1, {441.5, 43, 34, 27}},    {43, 3, 1, {367.5, 203.5, 34, 28}},
    {37, 3, 0, {452, 144.5, 30, 20}},   {44, 3, 0, {381, 323, 30, 20}},     {47, 3, 0, {478, 323, 30, 20}},
};

struct LedPlace {
    // The parameter the lamp watches. The lamp is dark while retrieveTooltipDisplayValue gives 0
    // for this tag, and that method's default is 0, so a tag without a case there would never
    // light up.
    int tag;
    double x, y;
};
// Each lamp stands 12.5 points right of and 11.5 points above the origin of its knob's frame. Knob
// 24 starts at (181, 53), so its lamp starts at (193.5, 41.5); moving a knob means moving its lamp
// as well.
const LedPlace kCentreLeds[] = {{24, 193.5, 41.5}, {25, 258.5, 41.5}, {26, 323.5, 41.5},
                                {28, 193.5, 121.5}, {29, 258.5, 121.5}, {30, 323.5, 121.5},
                                {31, 193.5, 204},   {32, 258.5, 204},   {33, 323.5, 204}};

const double kSliceParamButtonX[] = {194, 261.28, 328.56, 395.84, 463.12, 530.4, 597.68, 665};
// The index is the slice-edit mode. The first seven follow the order of a slice's seven
// parameters, which calcParamIndex relies on; the last, index 7, is the preview mode, which has no
// parameter behind it.
const char* const kSliceParamTitles[] = {"Pitch", "Pan", "Level", "Decay", "Rev", "FFreq", "Alt", "Prvw"};

// The forwarding of an AUv3 timer's ticks to the editor, held weakly by the timer.
class BlinkDelegate : public AUv3TimerObjectDelegate {
public:
    // The callback is run on every tick without a check, and calling an empty std::function
    // throws, so one must be given. The callback that createTimer passes captures the controller,
    // whose destructor stops the timer.
    explicit BlinkDelegate(std::function<void()> fired) : fired_(std::move(fired)) {}
    void timerFiredFunction(fnd::Timer&, AUv3TimerObject&) override { fired_(); }

private:
    std::function<void()> fired_;
};

// The invisible trigger surface over the loop waveform: it keeps where the finger went down.
class MedrinTriggerButton : public ui::Button {
public:
    explicit MedrinTriggerButton(const cg::Rect& frame) : ui::Button(ui::ButtonType::Custom, frame) {}
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override {
        // The place is stored before the base class handles the touch, because the TouchDown
        // action reads touchLocation. In the other order the action would use the place of the
        // touch before. An empty touch set leaves the old value standing.
        if (!touches.empty())
            touchLocation = touches.front()->locationInView(this);
        ui::Button::touchesBegan(touches, event);
    }
    cg::Point touchLocation{};
};

// The container of the loop waveform: its touches drive the swipe over the slice sliders.
class MedrinWaveformContainer : public ui::View {
public:
    using Handler = std::function<void(int phase, const ui::TouchSet&, const ui::Event*)>;
    // The handler gets phase 0 for a touch that begins, 1 for one that moves and 2 for one that
    // ends. A cancelled touch is reported as phase 2 as well, so a swipe that the system
    // interrupts still leaves its strip properly. The handler must not be empty.
    MedrinWaveformContainer(const cg::Rect& frame, Handler handler) : ui::View(frame), handler_(std::move(handler)) {}
    void touchesBegan(const ui::TouchSet& t, const ui::Event* e) override { handler_(0, t, e); }
    void touchesMoved(const ui::TouchSet& t, const ui::Event* e) override { handler_(1, t, e); }
    void touchesEnded(const ui::TouchSet& t, const ui::Event* e) override { handler_(2, t, e); }
    void touchesCancelled(const ui::TouchSet& t, const ui::Event* e) override { handler_(2, t, e); }

private:
    Handler handler_;
};

} // namespace

const ui::Color MedrinAUv3ViewController::kOrange(230 / 255.0, 143 / 255.0, 4 / 255.0, 1);

// ---- small views

void MedrinLongPressToggleButton::setLongPressHandler(std::function<void()> handler) {
    // Replaces any recogniser set before, so a button has at most one long-press handler. Until
    // this is called longPress_ is null and the touch methods below behave as the plain toggle
    // does.
    longPress_ = std::make_unique<ui::LongPressGestureRecognizer>(std::move(handler));
}

// The toggle sees the touch first and the recogniser then gets the same point in the button's own
// coordinates. One press can therefore count as a tap and as a long press, and handlers for both
// must get along with each other.
void MedrinLongPressToggleButton::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
    ToggleButton::touchesBegan(touches, event);
    if (longPress_ && !touches.empty())
        longPress_->touchBegan(touches.front()->locationInView(this));
}

void MedrinLongPressToggleButton::touchesMoved(const ui::TouchSet& touches, const ui::Event* event) {
    ToggleButton::touchesMoved(touches, event);
    if (longPress_ && !touches.empty())
        longPress_->touchMoved(touches.front()->locationInView(this));
}

// The recogniser is reset even when the touch set is empty, so that a press still being timed does
// not outlast the finger. Cancelling does the same.
void MedrinLongPressToggleButton::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
    ToggleButton::touchesEnded(touches, event);
    if (longPress_)
        longPress_->reset();
}

void MedrinLongPressToggleButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) {
    ToggleButton::touchesCancelled(touches, event);
    if (longPress_)
        longPress_->reset();
}

// The point comes in page coordinates, while the stored frames and frame() are in those of the
// superview, so it is converted first: on a page whose origin is (22, 100), the point (10, 20) is
// tested as (32, 120). Answering false over the keyboard and the octave buttons lets those touches
// go to them, as they are siblings of the page and not its children.
bool MedrinKeyboardPage::pointInside(cg::Point point, const ui::Event*) const {
    const ui::View* parent = superview();
    const cg::Point p = parent ? convertPointToView(point, parent) : point;
    if (keyboardFrame_.contains(p) || octaveUpFrame_.contains(p) || octaveDownFrame_.contains(p))
        return false;
    return frame().contains(p);
}

// ---- life cycle

MedrinAUv3ViewController::MedrinAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit)
    : SorvikInstrumentEditorController(audioUnit, std::make_shared<MedrinTooltipProvider>(),
                                       MedrinImageLocator::bundle()) {
    // The cast is not checked. It holds as long as the base class keeps the very provider that is
    // passed to it above.
    medrinTooltips_ = std::static_pointer_cast<MedrinTooltipProvider>(tooltipViewModel_);
    flickInterval_ = kFlickSeconds;
    layout_ = std::make_unique<RexUILayout>();
}

MedrinAUv3ViewController::~MedrinAUv3ViewController() {
    // Delayed calls and observers go first, before the views and the timer. The observers capture
    // a bare this, and a callback that ran during or after the teardown would reach members that
    // are already gone.
    fnd::RunLoop::main().cancelPerforms(this);
    removeObserver();
    removeRexObserver();
    releaseOutlets();
    disposeTimer();
}

// The order is part of the design. setupOutlets makes the slice strips that setupWaveformControl
// places. setupMacroControls makes the pages and sizes the control table, which setupControls,
// setupPads, setupWaveformControl and setupOtherControls then fill. updateControls comes last
// because it reads what all of them have made.
void MedrinAUv3ViewController::viewDidLoad() {
    SorvikInstrumentEditorController::viewDidLoad();
    setupBaseView();
    setupOutlets();
    createTimer();
    setupProgramSection();
    setupMedrinTooltipColor();
    setupTab();
    setupMacroControls();
    setupControls();
    setupPads();
    setupKeyboard();
    setupWaveformControl();
    setupOtherControls();
    updateControls();
}

void MedrinAUv3ViewController::viewWillAppear(bool animated) {
    SorvikInstrumentEditorController::viewWillAppear(animated);
    startTimer();
    for (const auto& keyboard : retrieveKeyboards())
        keyboard->setScale(getScale());
    // setupPads creates the pads with empty frames, and this call gives them their real size,
    // along with fresh waveform pictures. It is repeated whenever the editor appears.
    layoutPads();
    scaleChordModeChanged();
    // The shared keyboard code shows the lead keyboard; it belongs to the keys page only.
    showPageLayout();
}

void MedrinAUv3ViewController::viewDidAppear(bool animated) {
    SorvikInstrumentEditorController::viewDidAppear(animated);
    // Notifications are taken only between this point and viewWillDisappear. Appearing again
    // without having disappeared does no harm, since addRexObserver returns when the observers are
    // already in place.
    if (getPlugin())
        addRexObserver();
}

void MedrinAUv3ViewController::viewWillDisappear(bool animated) {
    SorvikInstrumentEditorController::viewWillDisappear(animated);
    removeRexObserver();
}

void MedrinAUv3ViewController::viewDidDisappear(bool animated) {
    SorvikInstrumentEditorController::viewDidDisappear(animated);
    stopTimer();
    // A loop started by touching the waveform would otherwise get no note-off from this editor, as
    // the finger's release no longer reaches it. The slice number 0 merely fills the velocity byte
    // of that note-off.
    if (waveformViewNoteTriggered_ != -1)
        triggerNoteFromWaveformDisplay(0, false);
}

void MedrinAUv3ViewController::viewWillLayoutSubviews() {
    SorvikInstrumentEditorController::viewWillLayoutSubviews();
    if (baseView_)
        baseView_->setFrame(view()->bounds());
    updateBackgroundImages();
    updatePage();
    updateControls();
    updateProgramControls();
}

void MedrinAUv3ViewController::addRexObserver() {
    // Without this check a second call would register the handlers twice, and every event from the
    // engine would then be handled twice.
    if (hasRexObservers_)
        return;
    hasRexObservers_ = true;
    // Kept for the filter, which runs on the posting threads while the observers are in place.
    instanceUuid_ = getUuid();
    auto& center = fnd::NotificationCenter::defaultCenter();
    using Handler = void (MedrinAUv3ViewController::*)(const fnd::Notification&);
    // Each row pairs a notification with the method that handles it, so a new one needs just one
    // more row here. The handlers may run on the posting thread, which is why they do their
    // display work through runOnMain_ or the main queue.
    const std::pair<const char*, Handler> table[] = {
        {Tessaro::RexTooManySlices, &MedrinAUv3ViewController::tooManySlices},
        {Tessaro::SVRexFileImportRexFileSelected, &MedrinAUv3ViewController::newRexFileWillLoad},
        {Tessaro::RexEngineTriggeredSliceOn, &MedrinAUv3ViewController::sliceTriggeredOn},
        {Tessaro::RexReceivedLoopTrigger, &MedrinAUv3ViewController::receivedLoopTrigger},
        {Tessaro::RexEngineTriggeredSliceOff, &MedrinAUv3ViewController::sliceTriggeredOff},
        {Tessaro::RexEngineTransposeFromKeypress, &MedrinAUv3ViewController::keypressTranspose},
        {Tessaro::RexEngineFileLoadFinished, &MedrinAUv3ViewController::rexFileLoadFinished},
    };
    // The extra handler = handler copies the method pointer into the lambda, since C++17 does not
    // let a lambda capture a structured binding by its plain name. No sender is given to
    // addObserver; sorting out other instances is left to isOwnNotification.
    for (const auto& [name, handler] : table)
        rexObservers_.push_back(center.addObserver(
            name, nullptr, [this, handler = handler](const fnd::Notification& n) { (this->*handler)(n); }));
}

// Calling this again does nothing, because the list of ids is empty by then. The destructor
// depends on that, as viewWillDisappear has usually removed the observers before.
void MedrinAUv3ViewController::removeRexObserver() {
    hasRexObservers_ = false;
    auto& center = fnd::NotificationCenter::defaultCenter();
    for (const auto id : rexObservers_)
        center.removeObserver(id);
    rexObservers_.clear();
}

void MedrinAUv3ViewController::releaseOutlets() {
    if (layout_) {
        // The table has an entry for every macro parameter, including those without a control on
        // the screen, so null entries are normal here.
        for (const auto& control : layout_->uiControls)
            if (control)
                control->removeFromSuperview();
        layout_->uiControls.clear();
        for (const auto& page : layout_->pages)
            page->removeFromSuperview();
        layout_->pages.clear();
        layout_->hidden = true;
    }
    padButtons_.clear();
    activeSliceMap_.clear();
}

void MedrinAUv3ViewController::createTimer() {
    disposeTimer();
    sliceLockBlinkTimer_ = std::make_unique<AUv3TimerObject>();
    // The member keeps the delegate alive, because the timer holds it weakly. Were it only a local
    // variable, it would be gone when this method returns and no tick would ever arrive.
    timerDelegate_ = std::make_shared<BlinkDelegate>([this] { sliceButtonTimerFired(); });
    sliceLockBlinkTimer_->setDelegate(timerDelegate_);
}

void MedrinAUv3ViewController::disposeTimer() {
    if (sliceLockBlinkTimer_)
        sliceLockBlinkTimer_->stop();
    sliceLockBlinkTimer_.reset();
}

void MedrinAUv3ViewController::startTimer() {
    // Stopping first means that a repeated start leaves a single run of ticks. At 0.5 seconds a
    // tick, and one flip of the lamp per tick, a full blink takes one second.
    stopTimer();
    if (sliceLockBlinkTimer_)
        sliceLockBlinkTimer_->startWithInterval(0.5);
}

void MedrinAUv3ViewController::stopTimer() {
    if (sliceLockBlinkTimer_)
        sliceLockBlinkTimer_->stop();
}

// Lists the overlaps between views that are meant to be there, each with its reason, for the
// layout check. The first two entries match by class-name pattern; the others leave the patterns
// empty and name two exact views. Those are bare pointers, so the list must not outlive the views.
std::vector<EditorLayoutCheck::Allowance> MedrinAUv3ViewController::layoutAllowances() const {
    std::vector<EditorLayoutCheck::Allowance> allowances = {
        {"SVMedrinVerticalSlider*", "SVMedrinVerticalSlider*",
         "neighbouring slice strips share their edge point; the swipe decides which one a finger is on"},
        {"SVMedrinVerticalSlider*", "MedrinTriggerButton*",
         "the slice strips lie over the waveform's trigger surface and take no touches"},
    };
    // This loop and the two after it stop at the end of the shorter list and test layout_, so the
    // method can also be asked while set-up is only partly done.
    for (size_t m = 0; m < sliceParamButtons_.size() && layout_ && m < layout_->rexParamLabels.size(); ++m)
        allowances.push_back({"", "", "the slice-parameter label is its button's face", sliceParamButtons_[m].get(),
                              layout_->rexParamLabels[m].get()});
    for (size_t k = 0; k < rexFileButtons_.size() && layout_ && k < layout_->rexFileLabels.size(); ++k)
        allowances.push_back({"", "", "the loop's file name is written on its loop-file button", rexFileButtons_[k].get(),
                              layout_->rexFileLabels[k].get()});
    for (size_t p = 0; p < padLabels_.size() && p < padSelectButtons_.size(); ++p)
        allowances.push_back({"", "", "the pad's label is the face of its slice-select button", padSelectButtons_[p].get(),
                              padLabels_[p].get()});
    if (layout_ && layout_->sliceButton && layout_->loopButton)
        allowances.push_back({"", "", "the slice and loop buttons are one pair with a shared edge",
                              layout_->sliceButton.get(), layout_->loopButton.get()});
    if (layout_ && layout_->waveformLed && layout_->uiControls.size() > size_t(kLfoSync) &&
        layout_->uiControls[kLfoSync])
        allowances.push_back({"", "", "the first LFO-waveform lamp sits under the sync button's lower edge",
                              layout_->waveformLed.get(), layout_->uiControls[kLfoSync].get()});
    if (layout_ && layout_->pages.size() > 1)
        for (const auto& sub : layout_->pages[1]->subviews())
            if (dynamic_cast<ui::Label*>(sub.get()) && sub->tag() >= 53 && sub->tag() <= 55 &&
                layout_->uiControls[size_t(sub->tag())])
                allowances.push_back({"", "", "the value knob is clear and its value shows through it", sub.get(),
                                      layout_->uiControls[size_t(sub->tag())].get()});
    if (layout_ && layout_->followLoopPlaybackButton && resetButton_)
        allowances.push_back({"", "", "the follow and reset glass buttons are stacked edge to edge",
                              layout_->followLoopPlaybackButton.get(), resetButton_.get()});
    return allowances;
}

// ---- set-up

std::shared_ptr<ToggleButton> MedrinAUv3ViewController::makeToggle_(const cg::Rect& frame, const std::string& off,
                                                                    const std::string& on,
                                                                    const std::string& hilited, bool longPress) {
    // The flag chooses the subclass that carries a long-press recogniser. setupOtherControls casts
    // its slice and loop buttons to that subclass with an unchecked static_cast, so it has to pass
    // true for both of them.
    std::shared_ptr<ToggleButton> button =
        longPress ? std::make_shared<MedrinLongPressToggleButton>(frame) : std::make_shared<ToggleButton>(frame);
    button->setClipsToBounds(true);
    button->setContentMode(ui::ContentMode::ScaleAspectFit);
    button->setMinimum(0);
    button->setMaximum(1);
    button->setValue(0);
    // For the tab, glass, loop and page buttons, callers pass the picture named Highlighted as the
    // on state and the one named On as the highlighted state. The picture names and the setters
    // here are therefore crossed, and swapping them to match would change the look.
    button->setOffImage(loadImage(off));
    button->setOnImage(loadImage(on));
    button->setHilitedImage(loadImage(hilited));
    return button;
}

std::shared_ptr<ui::Label> MedrinAUv3ViewController::makeLabel_(const cg::Rect& frame, double size,
                                                                ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(pixelFont(size));
    label->setTextColor(kOrange);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(alignment);
    // Several of these labels lie on top of buttons, such as the loop file names and the
    // slice-parameter titles. With interaction left on they would take the touches meant for the
    // button underneath.
    label->setUserInteractionEnabled(false);
    return label;
}

std::vector<SRVStateImage> MedrinAUv3ViewController::knobImages_(const std::string& base) const {
    std::vector<SRVStateImage> images;
    // Pictures are numbered from 0, and loading ends at the first number that is missing. A set
    // that ends at 63 thus gives 64 pictures, while a gap in the middle hides everything after it.
    // If number 0 is missing, the result is empty.
    for (int k = 0; k <= 127; ++k) {
        auto image = loadImage(base + "_" + std::to_string(k));
        if (!image)
            break;
        images.emplace_back(std::move(image));
    }
    return images;
}

void MedrinAUv3ViewController::addKnobActions_(ui::Control& control) {
    // The shared tooltip call knows the toolkit's value controls only; the image knobs show theirs here.
    control.addTarget([this](ui::Control& s) { continuousControlTouchDown(s); showMedrinTooltip(s); },
                      ui::ControlEvents::TouchDown);
    // A cancelled touch must end the edit as well. If it were left out, an edit begun on touch
    // down would stay open whenever the system takes the touch away.
    control.addTarget([this](ui::Control& s) { continuousControlTouchUp(s); },
                      ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                          ui::ControlEvents::TouchCancel);
    control.addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
}

std::shared_ptr<SVImageKnob> MedrinAUv3ViewController::makeImageKnob_(const cg::Rect& frame, int index,
                                                                     uint64_t resolution) {
    auto knob = SVEditControlBase::createWithFrame<SVImageKnob>(frame);
    knob->setResolution(resolution);
    knob->setSensitivity(0.8f);
    // The tag is the parameter number. controlValueChanged writes to the parameter it names, and
    // updateControlValue_ reads from it, so a knob with a wrong tag would quietly drive another
    // parameter.
    knob->setTag(index);
    addKnobActions_(*knob);
    return knob;
}

void MedrinAUv3ViewController::setupBaseView() {
    view()->setBackgroundColor(ui::Color::clearColor());
    view()->setClipsToBounds(true);
    // No picture is handed over here. updateBackgroundImages chooses one by page when the view is
    // laid out.
    SorvikInstrumentEditorController::setupBaseView(nullptr, ui::ContentMode::Top);
}

void MedrinAUv3ViewController::setupOutlets() {
    padSampleAvailableSlices_.clear();
    for (int i = 0; i < 8; ++i)
        padSampleAvailableSlices_.push_back(i);
    // Editing starts in preview mode: the strips over the waveform stand for no parameter, and
    // touching the waveform plays the loop. setupOtherControls paints the preview label as lit to
    // agree with this.
    currentParamMode_ = kPreviewMode;
    if (!scaleHostEventListener_)
        scaleHostEventListener_ = std::make_unique<scale::ScaleHostEventListener>();
    padsLoopMode_ = true;
    // The host is given a bare pointer to the listener, so the listener has to be created first
    // and must live as long as the host. Both are made only once, and running set-up again keeps
    // the existing pair.
    if (!rexScaleHost_) {
        rexScaleHost_ = std::make_unique<scale::ScaleHost>(scaleHostEventListener_.get());
        rexScaleHost_->SetKeyType(scale::KeyType(0));
        rexScaleHost_->SetScaleType(scale::ScaleType(0));
        rexScaleHost_->SetScaleSteps(12);
        rexScaleHost_->SetOctaveRange(1);
    }
    if (auto* controller = getController())
        controller->setParameter(SVPlugin_Parameter_ScaleMode, velmar::ostin::core::boxed(int32_t(0)));
    scaleChordModeChanged();
    activeSliceMap_.clear();
    partSliders_.clear();
    // All strips are made once, up to the largest number of slices, with empty frames.
    // updateWaveformView then places as many as the loop needs and hides the rest, so changing
    // loops creates no views.
    for (int i = 0; i < kMaxSlices; ++i) {
        auto slider = std::make_shared<SVMedrinVerticalSlider>(cg::Rect{});
        slider->setSliderColor(kSliderRed);
        slider->setThumbColor(kThumbRed);
        slider->setSliceIndicatorColor(kIndicatorRed);
        slider->addTarget([this](ui::Control& s) { controlValueChanged(s); }, ui::ControlEvents::ValueChanged);
        partSliders_.push_back(slider);
    }
}

void MedrinAUv3ViewController::setupProgramSection() {
    progButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, progButtonFrame());
    progButton_->setImage(loadImage("Quasso_ProgramDisplay"), ui::ControlState::Normal);
    progButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Fill);
    progButton_->setContentVerticalAlignment(ui::ContentVerticalAlignment::Fill);
    progButton_->addTarget([this](ui::Control& s) { medrinProgramControlPushed(s); }, ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(progButton_);
    programDisplay_ = makeLabel_(progDisplayFrame(), 12, ui::TextAlignment::Center);
    baseView_->addSubview(programDisplay_);
}

void MedrinAUv3ViewController::setupMedrinTooltipColor() {
    tooltip_ = std::make_unique<TooltipView>(view());
    tooltip_->setTextColor(kOrange);
    tooltip_->setTextBackgroundColor(ui::Color(70 / 255.0, 9 / 255.0, 9 / 255.0, 0.9));
    tooltip_->setBorderColor(ui::Color(kOrange.red(), kOrange.green(), kOrange.blue(), 0.95));
}

void MedrinAUv3ViewController::setupTab() {
    layout_->tabButtons.clear();
    const char* words[] = {"Rex", "Synth", "Perf"};
    const double xs[] = {327, 431, 536};
    for (int t = 0; t < 3; ++t) {
        const std::string base = std::string("Medrin_Header_Button_") + words[t];
        auto button = makeToggle_({xs[t], 27, 98, 41}, base + "_Off", base + "_Highlighted", base + "_On");
        // Tags 0 and 1 are page numbers. Tag 2 stands for both performance pages, 2 and 3, and
        // tabButtonPushed decides which of them to open.
        button->setTag(t);
        button->setValue(t == 0 ? 1 : 0);
        button->addTarget([this](ui::Control& s) { tabButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
        layout_->tabButtons.push_back(button);
        baseView_->addSubview(button);
    }
}

void MedrinAUv3ViewController::setupMacroControls() {
    // One entry per macro parameter lets the parameter number serve directly as the index. Entries
    // stay null until a control is made for them, so readers of the table have to check.
    layout_->uiControls.assign(size_t(getNumberOfMacroParameters()), nullptr);
    layout_->pages.clear();
    layout_->rexParamLabels.clear();
    layout_->sharedPerformControls.clear();
    const cg::Rect frame{22, 100, 725, 360};
    for (uint64_t k = 0; k < layout_->numberOfPages; ++k) {
        std::shared_ptr<ui::ImageView> page;
        if (k == 2) {
            // Keyboard and octave buttons lie on the base view: the page frames are in its coordinates.
            page = std::make_shared<MedrinKeyboardPage>(frame, keyboardFrame(), octaveUpFrame(), octaveDownFrame());
        } else {
            page = std::make_shared<ui::ImageView>(frame);
        }
        page->setBackgroundColor(ui::Color::clearColor());
        // showPageLayout compares this tag with the current page number to decide which page is
        // visible.
        page->setTag(int64_t(k));
        page->setHidden(k != layout_->currentPageNumber);
        page->setUserInteractionEnabled(true);
        page->setMultipleTouchEnabled(true);
        baseView_->addSubview(page);
        layout_->pages.push_back(page);
    }
}

void MedrinAUv3ViewController::setupControls() {
    // Each picture set is loaded once and then given to all knobs that use it. Page 1 alone has
    // eleven knobs on set 3, and a set can hold up to 128 pictures.
    std::vector<std::vector<SRVStateImage>> sets;
    for (const char* base : kKnobSets)
        sets.push_back(knobImages_(base));
    auto page1 = layout_->pages[1];
    // These labels are added before the value knobs with the same frames. The knobs have a clear
    // background and end up on top, so they take the touches while the number shows through from
    // below.
    for (int tag : {53, 54, 55}) {
        // The search result is used without a check, so each of these three tags must have a row
        // in kPage1Records.
        const auto& record = *std::find_if(std::begin(kPage1Records), std::end(kPage1Records),
                                           [tag](const ControlRecord& r) { return r.id == tag; });
        auto label = makeLabel_(record.frame, 16, ui::TextAlignment::Center);
        label->setTag(tag);
        page1->addSubview(label);
    }
    auto addControls = [&](uint64_t pageIndex, const ControlRecord* records, size_t count) {
        auto page = layout_->pages[pageIndex];
        for (size_t i = 0; i < count; ++i) {
            const ControlRecord& r = records[i];
            std::shared_ptr<ui::Control> control;
            if (r.kind == 0) {
                auto knob = makeImageKnob_(r.frame, r.id, getMacroParameterResolution(r.id));
                knob->setClipsToBounds(true);
                knob->setContentMode(ui::ContentMode::ScaleAspectFit);
                if (size_t(r.option) < sets.size())
                    knob->setStateImages(sets[size_t(r.option)]);
                control = knob;
            } else if (r.kind == 1) {
                // The fader stands upright (style 1 turns it about its centre); 28 points thick so
                // that neighbours 41.5 points apart never touch.
                const cg::Rect frame{r.frame.minX(), r.frame.midY() - 14, r.frame.width(), 28};
                // The centre stays where the record has it and only the thickness changes. The
                // record {319.5, 96.5, 132, 50} has its middle at y = 121.5, so the frame becomes
                // {319.5, 107.5, 132, 28}.
                auto slider = std::make_shared<SVSlider>(frame, loadImage("Medrin_Synth_Fader"));
                slider->setStyle(1);
                slider->setContentMode(ui::ContentMode::ScaleAspectFit);
                // A parameter without a description reports 0 steps, and the fader then falls back
                // to 128.
                const int steps = sliceParameterSteps(r.id);
                slider->setResolution(steps > 0 ? steps : 128);
                slider->setGearRatio(0.8);
                slider->setTag(r.id);
                addKnobActions_(*slider);
                control = slider;
            } else if (r.kind == 2) {
                // The maximum with 0 keeps a negative step count from turning into a huge number
                // when it is converted to the unsigned resolution.
                auto knob = makeImageKnob_(r.frame, r.id, uint64_t(std::max(0, sliceParameterSteps(r.id))));
                knob->setKnobMode(1);
                knob->setBackgroundColor(ui::Color::clearColor());
                control = knob;
            } else if (r.kind == 3) {
                auto button = r.option != 0
                                  ? makeToggle_(r.frame, "Medrin_Glass_Button_Off", "Medrin_Glass_Button_Highlighted",
                                                "Medrin_Glass_Button_On")
                                  : makeToggle_(r.frame, "Medrin_Synth_Selector_Button_Off",
                                                "Medrin_Synth_Selector_Button_Off",
                                                "Medrin_Synth_Selector_Button_Highlighted");
                // A glass toggle flips its own value and reports that. A selector steps its
                // parameter on each tap instead, so it listens for the release, and it uses the
                // same picture for on and off so that it never looks latched.
                button->addTarget([this](ui::Control& s) { medrinButtonControlValueChanged(s); },
                                  r.option != 0 ? ui::ControlEvents::ValueChanged : ui::ControlEvents::TouchUpInside);
                control = button;
            } else {
                continue;
            }
            control->setTag(r.id);
            page->addSubview(control);
            // A control whose id lies beyond the table is still shown, but parameterUpdated and
            // updateControls will not find it.
            if (size_t(r.id) < layout_->uiControls.size())
                layout_->uiControls[size_t(r.id)] = control;
        }
    };
    addControls(0, kPage0Records, std::size(kPage0Records));
    addControls(1, kPage1Records, std::size(kPage1Records));
    // The master knob belongs to the base view and not to a page, so it stays in view when the
    // page changes, and its frame is in base view coordinates.
    auto master = makeImageKnob_({662.5, 27, 46, 46}, kMasterLevel, uint64_t(std::max(0, sliceParameterSteps(kMasterLevel))));
    if (sets.size() > 2)
        master->setStateImages(sets[2]);
    baseView_->addSubview(master);
    if (size_t(kMasterLevel) < layout_->uiControls.size())
        layout_->uiControls[kMasterLevel] = master;
}

void MedrinAUv3ViewController::setupPads() {
    layout_->padView = std::make_shared<ui::View>(cg::Rect{});
    layout_->pages[3]->addSubview(layout_->padView);
    // When pads already exist, they are moved into the new pad view and kept as they are. Building
    // them again would also add their touch actions again.
    if (!padButtons_.empty()) {
        for (size_t i = 0; i < padButtons_.size(); ++i) {
            layout_->padView->addSubview(padButtons_[i]);
            layout_->padView->addSubview(padLabels_[i]);
            layout_->padView->addSubview(padSelectButtons_[i]);
        }
        return;
    }
    padLabels_.clear();
    padSelectButtons_.clear();
    for (int i = 0; i < 8; ++i) {
        auto pad = std::make_shared<MomentarySwitch>(cg::Rect{});
        pad->setOffImage(nullptr);
        pad->setOnImage(loadImage("Medrin_Perf_Pad_On"));
        pad->setTag(i);
        pad->setMaximum(1);
        pad->setMinimum(0);
        pad->setValue(0);
        pad->addTarget([this](ui::Control& s) { padTouchedDown(s); }, ui::ControlEvents::TouchDown);
        pad->addTarget([this](ui::Control& s) { padTouchedUp(s); },
                       ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside);
        // Every pad carries two pictures of its waveform: orange with tag 1 for playing and black
        // with tag 0 for idle. One is shown while the other is hidden. padFunctionChanged reads
        // the visibility of tag 1 to learn whether a pad is sounding, so the tags carry state and
        // are not just labels.
        for (int tag : {1, 0}) {
            auto waveform = std::make_shared<AUv3MedrinWaveformView>(cg::Rect{});
            waveform->setUserInteractionEnabled(false);
            waveform->setMultipleTouchEnabled(false);
            waveform->setTag(tag);
            waveform->setWaveformColor(tag == 1 ? kOrange : ui::Color::blackColor());
            waveform->setRexPlugin(getRexPlugin());
            waveform->setCurrentLoop(notesToSlotLoop_());
            waveform->setCurrentSlice(padSlice(i));
            pad->addSubview(waveform);
        }
        layout_->padView->addSubview(pad);
        padButtons_.push_back(pad);
        auto label = makeLabel_({}, 10, ui::TextAlignment::Center);
        label->setTag(i);
        padLabels_.push_back(label);
        layout_->padView->addSubview(label);
        auto select = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{});
        select->setTag(i);
        select->addTarget([this](ui::Control& s) { padSampleSelect(s); }, ui::ControlEvents::TouchUpInside);
        layout_->padView->addSubview(select);
        padSelectButtons_.push_back(select);
    }
}

void MedrinAUv3ViewController::layoutPads() {
    if (!layout_ || !layout_->padView)
        return;
    layout_->padView->setFrame({0, 108, 725, 240});
    for (size_t i = 0; i < padButtons_.size(); ++i) {
        layout_->padView->addSubview(padButtons_[i]);
        layout_->padView->addSubview(padLabels_[i]);
        layout_->padView->addSubview(padSelectButtons_[i]);
        // Four pads make a row. Pad 5 falls in column 1 of row 1, so its frame starts at (37 +
        // 169.75, 30 + 116), which is (206.75, 146).
        const double col = double(i % 4);
        const double row = double(i / 4);
        padButtons_[i]->setFrame({37 + 169.75 * col, 30 + 116 * row, 141, 90});
        const cg::Rect b = padButtons_[i]->bounds();
        for (const auto& sub : padButtons_[i]->subviews())
            if (auto waveform = std::dynamic_pointer_cast<AUv3MedrinWaveformView>(sub)) {
                // The idle picture fills the pad, while the playing one is inset by 2 points on
                // each side. Laying out also puts every pad back to its idle look, whatever it
                // showed before.
                if (waveform->tag() == 0) {
                    waveform->setFrame(b);
                    waveform->setHidden(false);
                } else {
                    waveform->setFrame({b.minX() + 2, b.minY() + 2, b.width() - 4, b.height() - 4});
                    waveform->setHidden(true);
                }
                // This comes after setFrame, so that the cached picture is remade with the new
                // frame in place.
                waveform->updateWaveformImageCache();
            }
        padLabels_[i]->setFrame({40 + 169.75 * col, 11 + 117 * row, 136, 10});
        padSelectButtons_[i]->setFrame(padLabels_[i]->frame());
    }
    updatePadLabels();
}

void MedrinAUv3ViewController::setupKeyboard() {
    // The shared keyboard section without the scale button and the chord pad; the octave
    // buttons step within the loop player's octaves.
    setupKeyboardSection(keyboardFrame(), octaveDownFrame(), octaveUpFrame(), cg::Rect{},
                         imageManager_ ? imageManager_->image(6) : nullptr, nullptr, nullptr, {}, false);
    if (scaleButton_) {
        scaleButton_->removeFromSuperview();
        scaleButton_.reset();
    }
    if (!imageManager_)
        imageManager_ = std::make_unique<SVImageDistributor>(imageBundle_, kImageNames);
    octaveDownButton_->setImage(imageManager_->image(6), ui::ControlState::Normal);
    octaveUpButton_->setImage(imageManager_->image(7), ui::ControlState::Normal);
    // The octave buttons come from the shared keyboard section. Its actions are removed before the
    // new ones are added, so that a press cannot run both and step the octave twice.
    octaveDownButton_->removeAllTargets();
    octaveUpButton_->removeAllTargets();
    octaveDownButton_->addTarget([this](ui::Control&) { medrinOctaveDownButtonPushed(); }, ui::ControlEvents::TouchDown);
    octaveUpButton_->addTarget([this](ui::Control&) { medrinOctaveUpButtonPushed(); }, ui::ControlEvents::TouchDown);
    const SVScaledPad::KeyImages keys = {imageManager_->image(2), imageManager_->image(3), imageManager_->image(4),
                                         imageManager_->image(5)};
    // With no scale host, or with any of the four key pictures missing, no keyboard is made.
    // retrieveKeyboards then returns an empty list, and the loops over it simply do nothing.
    if (!getScale() || std::any_of(keys.begin(), keys.end(), [](const auto& image) { return !image; }))
        return;
    leadKeyboard_ = std::make_shared<SVScaledKeyboardPad>(keyboardFrame());
    leadKeyboard_->setKeyImages(keys);
    leadKeyboard_->setDelegate(this);
    leadKeyboard_->setScale(getScale());
    baseView_->addSubview(leadKeyboard_);
}

void MedrinAUv3ViewController::setupWaveformControl() {
    const cg::Rect frame = waveformViewFrame();
    auto container = std::make_shared<MedrinWaveformContainer>(
        frame, [this](int phase, const ui::TouchSet& t, const ui::Event* e) { forwardWaveformTouches(phase, t, e); });
    layout_->pages[0]->addSubview(container);
    // The waveforms are children of the container, so their frames start at (0, 0), while the
    // container itself is placed in page coordinates.
    const cg::Rect local{0, 0, frame.width(), frame.height()};
    auto makeWaveform = [&](const ui::Color& color, bool interactive) {
        auto waveform = std::make_shared<AUv3MedrinWaveformView>(local);
        waveform->setWaveformColor(color);
        waveform->setUserInteractionEnabled(interactive);
        waveform->setMultipleTouchEnabled(false);
        waveform->setClipsToBounds(true);
        waveform->setLoopMode(true);
        waveform->setRexPlugin(getRexPlugin());
        waveform->updateWaveformImageCache();
        container->addSubview(waveform);
        return waveform;
    };
    // The orange waveform is added first and the blue one over it, in the same place. The blue one
    // shows through its mask only, which updateActiveSliceMask opens over the slices that are
    // sounding.
    layout_->waveformViewInactive = makeWaveform(kOrange, false);
    layout_->waveformViewActive = makeWaveform(kActiveBlue, false);
    // Nothing of the blue waveform shows until slices sound.
    layout_->waveformViewActive->waveformView()->setMaskRects(std::vector<cg::Rect>{});
    partSliderMediator_.setDelegate(this);
    auto trigger = std::make_shared<MedrinTriggerButton>(local);
    // Hidden until updateSliceParamButtons sees the preview mode. In the other modes this button
    // would cover the container and take the touches that drive the swipe.
    trigger->setHidden(true);
    trigger->addTarget(
        [this](ui::Control& sender) {
            updateWaveformPreviewState(static_cast<MedrinTriggerButton&>(sender).touchLocation);
        },
        ui::ControlEvents::TouchDown);
    trigger->addTarget([this](ui::Control&) { stopWaveformPreview(); },
                       ui::ControlEvents::TouchUpInside | ui::ControlEvents::TouchUpOutside |
                           ui::ControlEvents::TouchCancel);
    // The slice strips are added above this button later, by updateWaveformView, with their own
    // touches switched off so that presses still arrive here.
    container->addSubview(trigger);
    layout_->waveformTriggerButton = trigger;
    layout_->partSliders = partSliders_;
    updateWaveformView();
}

void MedrinAUv3ViewController::setupOtherControls() {
    // Controls on the base view belong to no page, so two lists decide when they show:
    // sharedEditControls on pages 0 and 1, sharedPerformControls on pages 2 and 3. showPageLayout
    // treats a list as a whole, and a base view control left out of both would stay visible on
    // every page unless it is handled by name.
    layout_->sharedEditControls.clear();
    layout_->rexFileLabels.clear();
    layout_->synthPageKnobLeds.clear();
    layout_->rexSelectButtons.clear();
    layout_->currentLoopSelectors.clear();
    const double rowY[] = {202, 259.5, 317.5, 375};
    rexFileButtons_.clear();
    for (int k = 0; k < kLoopSlots; ++k) {
        // Two columns, filled row by row: an even slot stands on the left and an odd one on the
        // right. Slot 5 gets x = 111 and rowY[2], which is 317.5.
        const cg::Rect frame{k % 2 == 0 ? 30.0 : 111.0, rowY[k / 2], 72, 15};
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
        button->setTag(k);
        button->addTarget([this](ui::Control& s) { rexFileButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
        baseView_->addSubview(button);
        layout_->sharedEditControls.push_back(button);
        rexFileButtons_.push_back(button);
    }
    for (int k = 0; k < kLoopSlots; ++k) {
        const cg::Rect b = rexFileButtons_[size_t(k)]->frame();
        auto label = makeLabel_({b.minX() + 2, b.minY() + 2, b.width() - 4, b.height() - 4}, 7,
                                ui::TextAlignment::Center);
        // Long file names shrink to the button's width.
        label->setNumberOfLines(1);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.4);
        label->setTag(k);
        baseView_->addSubview(label);
        layout_->rexFileLabels.push_back(label);
        layout_->sharedEditControls.push_back(label);
    }
    // The "Trig Next Loop" buttons, right to left: a sixteenth, a beat, a bar.
    trigNextLoopButtons_.clear();
    std::vector<std::shared_ptr<ui::Control>> segments;
    for (double x : {125.0, 73.5, 22.0}) {
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{x, 140.5, 34, 27});
        button->setImage(loadImage("Medrin_Glass_Button_Off"), ui::ControlState::Normal);
        button->setImage(loadImage("Medrin_Glass_Button_Highlighted"), ui::ControlState::Selected);
        button->setImage(loadImage("Medrin_Glass_Button_On"), ui::ControlState::Highlighted);
        baseView_->addSubview(button);
        layout_->sharedEditControls.push_back(button);
        trigNextLoopButtons_.push_back(button);
        segments.push_back(button);
    }
    // The selector joins the three buttons into a single value and has no place of its own: its
    // frame is empty and it is not added to a view. uiControls holds it, and the tooltip is placed
    // by the button that is currently chosen.
    auto selector = std::make_shared<VISegmentedControl>(cg::Rect{});
    selector->setMinimum(0);
    selector->setMaximum(1);
    selector->setButtons(segments);
    selector->setTag(kTrigNextLoop);
    selector->addTarget([this](ui::Control& s) { medrinButtonControlValueChanged(s); }, ui::ControlEvents::ValueChanged);
    if (size_t(kTrigNextLoop) < layout_->uiControls.size())
        layout_->uiControls[kTrigNextLoop] = selector;

    const char* glassOff = "Medrin_Glass_Button_Off";
    const char* glassOn = "Medrin_Glass_Button_Highlighted";
    const char* glassHilited = "Medrin_Glass_Button_On";
    auto slice = makeToggle_({517, 164, 33, 27}, glassOff, glassOn, glassHilited, true);
    // padFunctionChanged reads the mode from this tag: 0 means the pads play slices, anything else
    // that they play whole loops.
    slice->setTag(0);
    slice->addTarget([this](ui::Control& s) { padFunctionChanged(s); }, ui::ControlEvents::TouchUpInside);
    static_cast<MedrinLongPressToggleButton&>(*slice).setLongPressHandler([this] { sliceButtonLongPress(); });
    baseView_->addSubview(slice);
    layout_->sliceButton = slice;
    layout_->sharedPerformControls.push_back(slice);
    auto loop = makeToggle_({544.5, 164, 33, 27}, glassOff, glassOn, glassHilited, true);
    loop->setTag(1);
    loop->addTarget([this](ui::Control& s) { padFunctionChanged(s); }, ui::ControlEvents::TouchUpInside);
    static_cast<MedrinLongPressToggleButton&>(*loop).setLongPressHandler([this] { loopButtonLongPress(); });
    baseView_->addSubview(loop);
    layout_->loopButton = loop;
    layout_->sharedPerformControls.push_back(loop);
    auto keys = makeToggle_({498, 114.5, 99, 41}, "Medrin_Perf_Mode_Button_Keys_Off",
                            "Medrin_Perf_Mode_Button_Keys_Highlighted", "Medrin_Perf_Mode_Button_Keys_On");
    // The tags of the keys and pads buttons are page numbers, 2 and 3, which
    // performancePageChanged copies straight into the current page.
    keys->setTag(2);
    keys->setValue(1);
    keys->addTarget([this](ui::Control& s) { performancePageChanged(s); }, ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(keys);
    layout_->keysPageButton = keys;
    layout_->sharedPerformControls.push_back(keys);
    auto pads = makeToggle_({615.5, 114.5, 99, 41}, "Medrin_Perf_Mode_Button_Pads_Off",
                            "Medrin_Perf_Mode_Button_Pads_Highlighted", "Medrin_Perf_Mode_Button_Pads_On");
    pads->setTag(3);
    pads->setValue(0);
    pads->addTarget([this](ui::Control& s) { performancePageChanged(s); }, ui::ControlEvents::TouchUpInside);
    baseView_->addSubview(pads);
    layout_->padPageButton = pads;
    layout_->sharedPerformControls.push_back(pads);
    auto notesLabel = makeLabel_({103, 120, 36, 31}, 16, ui::TextAlignment::Center);
    baseView_->addSubview(notesLabel);
    layout_->notesToSlotLabel = notesLabel;
    layout_->sharedPerformControls.push_back(notesLabel);
    auto notesKnob = makeImageKnob_({39.5, 113.5, 41, 41}, kNotesToSlot,
                                    uint64_t(std::max(0, sliceParameterSteps(kNotesToSlot))));
    notesKnob->setStateImages(knobImages_("Medrin_Knob_Loop_Transpose"));
    baseView_->addSubview(notesKnob);
    if (size_t(kNotesToSlot) < layout_->uiControls.size())
        layout_->uiControls[kNotesToSlot] = notesKnob;
    layout_->sharedPerformControls.push_back(notesKnob);

    auto page0 = layout_->pages[0];
    auto page1 = layout_->pages[1];
    auto follow = makeToggle_({182.5, 52, 34, 27}, glassOff, glassOn, glassHilited);
    follow->addTarget([this](ui::Control& s) { toggleFollowLoopPlayback(s); }, ui::ControlEvents::TouchUpInside);
    page0->addSubview(follow);
    layout_->followLoopPlaybackButton = follow;
    resetButton_ = std::make_shared<ui::Button>(ui::ButtonType::Custom, cg::Rect{182.5, 77, 34, 27});
    resetButton_->setImage(loadImage(glassOff), ui::ControlState::Normal);
    resetButton_->setImage(loadImage(glassOn), ui::ControlState::Highlighted);
    resetButton_->addTarget([this](ui::Control&) { resetCurrentParamsButtonPushed(); }, ui::ControlEvents::TouchUpInside);
    page0->addSubview(resetButton_);
    // Lamps are all made at the origin of page 1 and moved afterwards: the three bank lamps by the
    // LED bank updates, the centre lamps by the loop further down.
    auto led = [&] {
        auto view = std::make_shared<ui::ImageView>(loadImage("Medrin_Synth_LED_On"));
        view->setFrame({0, 0, 11, 11});
        page1->addSubview(view);
        return view;
    };
    layout_->filterLed = led();
    layout_->waveformLed = led();
    layout_->destinationLed = led();
    auto transpose = std::make_shared<MedrinLoopTransposeView>(cg::Rect{510, 115, 180, 38});
    transpose->setKeyboardColor(kOrange);
    page0->addSubview(transpose);
    layout_->transposeView = transpose;
    for (const auto& [frame, text] : {std::pair{cg::Rect{193, 135.5, 100, 10}, "FILE NAME"},
                                      std::pair{cg::Rect{193, 169, 100, 10}, "LOOP INFO"}}) {
        auto caption = makeLabel_(frame, 8, ui::TextAlignment::Left);
        caption->setText(text);
        caption->setTextColor(ui::Color::redColor());
        page0->addSubview(caption);
    }
    layout_->rexLoopName = makeLabel_({193.5, 115.5, 300, 15}, 12, ui::TextAlignment::Left);
    layout_->rexLoopInfo = makeLabel_({193.5, 152.5, 300, 15}, 12, ui::TextAlignment::Left);
    page0->addSubview(layout_->rexLoopName);
    page0->addSubview(layout_->rexLoopInfo);
    for (const LedPlace& place : kCentreLeds) {
        auto view = led();
        view->setFrame({place.x, place.y, 11, 11});
        view->setTag(place.tag);
        // Dark until updateControls has read the parameter. The lamp is lit whenever the displayed
        // value is anything but 0.
        view->setHidden(true);
        layout_->synthPageKnobLeds.push_back(view);
    }
    sliceParamButtons_.clear();
    for (int m = 0; m < 8; ++m) {
        const cg::Rect frame{kSliceParamButtonX[m], 305, 40, 20};
        auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom, frame);
        button->setTag(m);
        button->addTarget([this](ui::Control& s) { sliceEditParamButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
        page0->addSubview(button);
        sliceParamButtons_.push_back(button);
        auto label = makeLabel_(frame, 10, ui::TextAlignment::Center);
        label->setTag(m);
        label->setText(kSliceParamTitles[m]);
        page0->addSubview(label);
        layout_->rexParamLabels.push_back(label);
    }
    // Label 7 is the preview mode, which setupOutlets has made the current one.
    layout_->rexParamLabels[7]->setTextColor(ui::Color::blackColor());
    layout_->rexParamLabels[7]->setBackgroundColor(kOrange);
    auto keyzone = std::make_shared<MedrinKeyzoneView>(cg::Rect{57, 106, 658, 25});
    layout_->pages[2]->addSubview(keyzone);
    layout_->keyzoneView = keyzone;
    if (auto* host = getScale()) {
        // An octave position counts octaves of twelve keys, so position 3 puts key 36 at the
        // bottom.
        keyzone->setBottomKey(12 * host->octavePosition);
        keyzone->setNumKeys(int(host->GetCurrentScaleSize()));
    }
    const double selectY[] = {179, 236, 294.5, 352};
    for (int k = 0; k < kLoopSlots; ++k) {
        const std::string n = std::to_string(k + 1);
        auto button = makeToggle_({k % 2 == 0 ? 29.5 : 111.0, selectY[k / 2], 68, 21}, "Medrin_Loop_Button_" + n + "_Off",
                                  "Medrin_Loop_Button_" + n + "_Highlighted", "Medrin_Loop_Button_" + n + "_On");
        button->setTag(k);
        button->addTarget([this](ui::Control& s) { rexSelectWaveformButtonPushed(s); }, ui::ControlEvents::TouchUpInside);
        baseView_->addSubview(button);
        layout_->rexSelectButtons.push_back(button);
    }
    const double labelX[] = {178.5, 250.5, 317.5, 384.5};
    for (int k = 0; k < kLoopSlots; ++k) {
        // Four numbers to a row: slot 6 falls in row 1, column 2, and so starts at (317.5, 142).
        const int r = k / 4, c = k % 4;
        auto label = makeLabel_({labelX[c], 116.0 + 26 * r, c == 0 ? 72.0 : 67.0, 26}, 14, ui::TextAlignment::Center);
        label->setText(std::to_string(k + 1));
        label->setTextColor(kDimOrange);
        label->setClipsToBounds(true);
        label->setTag(k);
        baseView_->addSubview(label);
        layout_->currentLoopSelectors.push_back(label);
        layout_->sharedPerformControls.push_back(label);
    }
}

// ---- queries

RexPlugin* MedrinAUv3ViewController::getRexPlugin() const {
    // Gives null when there is no processor and also when its generator is of another type. The
    // methods here test the result before they use it and fall back to empty or zero answers.
    auto* processor = getProcessor();
    return processor ? dynamic_cast<RexPlugin*>(processor->getGenerator()) : nullptr;
}

std::vector<std::shared_ptr<SVScaledKeyboardPad>> MedrinAUv3ViewController::retrieveKeyboards() const {
    if (!leadKeyboard_)
        return {};
    return {leadKeyboard_};
}

std::vector<std::shared_ptr<ui::View>> MedrinAUv3ViewController::retrieveDrumPadViews() const {
    const int64_t page = currentPage();
    if ((page == 2 || page == 3) && layout_ && layout_->padView)
        return {layout_->padView};
    return {};
}

std::string MedrinAUv3ViewController::getUuid() const {
    auto* rex = getRexPlugin();
    // An empty string means there is no plug-in. isOwnNotification takes an empty id as matching
    // no tagged notification.
    return rex ? rex->instanceId() : std::string();
}

int MedrinAUv3ViewController::getCurrentNumSlices() const {
    auto* rex = getRexPlugin();
    return rex ? rex->getCurrentNumSlices() : 0;
}

int MedrinAUv3ViewController::getNumSlices(int64_t loop) const {
    auto* rex = getRexPlugin();
    // A slot number outside the range counts as a loop without slices, so callers can use the
    // result as a loop limit without checking the slot themselves.
    return rex && loop >= 0 && loop < kLoopSlots ? rex->getNumSlicesForLoop(int(loop)) : 0;
}

bool MedrinAUv3ViewController::isLoopLoadedAtIndex(int64_t loop) const {
    auto* rex = getRexPlugin();
    return rex && loop >= 0 && loop < kLoopSlots && rex->isLoopLoadedAtIndex(int(loop));
}

MedrinAUv3ViewController::LoopInfo MedrinAUv3ViewController::getRexFileInfo(int64_t loop) const {
    LoopInfo info;
    auto* rex = getRexPlugin();
    if (!rex || loop < 0 || loop >= kLoopSlots)
        return info;
    const auto map = rex->getRexFileInfo(int(loop));
    for (const auto& [key, value] : map) {
        if (key == "FileName") {
            // The pointer form of any_cast gives null for a value of another type instead of
            // throwing, and the file name then simply stays as it was. Keys that are not listed
            // here are ignored.
            if (const auto* text = std::any_cast<std::string>(&value))
                info.fileName = *text;
        } else if (key == "BPM") {
            info.bpm = MedrinAnyToInt(value);
        } else if (key == "Length") {
            info.length = MedrinAnyToInt(value);
        } else if (key == "TimeSignature") {
            info.timeSignature = MedrinAnyToInt(value);
        }
    }
    return info;
}

std::vector<MedrinAUv3ViewController::SliceNote> MedrinAUv3ViewController::getLoopNotes(int64_t loop,
                                                                                        bool ignoreAltGroup) const {
    std::vector<SliceNote> notes;
    auto* rex = getRexPlugin();
    if (!rex || loop < 0 || loop >= kLoopSlots)
        return notes;
    std::vector<std::map<std::string, std::any>> messages;
    rex->getNoteMessagesFromLoop(messages, int(loop), ignoreAltGroup);
    for (const auto& message : messages) {
        // Every message adds a note, even if some of its keys are missing. The position in the
        // result is the slice number for calcSliderRect, so dropping a message would shift all the
        // slices after it.
        SliceNote note;
        for (const auto& [key, value] : message) {
            if (key == "Note")
                note.note = MedrinAnyToInt(value);
            else if (key == "Velocity")
                note.velocity = MedrinAnyToInt(value);
            else if (key == "Ticks")
                note.ticks = MedrinAnyToInt(value);
            else if (key == "Duration")
                note.duration = MedrinAnyToInt(value);
        }
        notes.push_back(note);
    }
    return notes;
}

std::vector<float> MedrinAUv3ViewController::getSliceParameterValues(int64_t mode, int64_t loop, int count) const {
    if (count < 1)
        return {};
    // The result has exactly count entries, left at 0 when the mode is preview, the slot is out of
    // range or there is no plug-in. At most kMaxSlices of them are read from the engine, even if
    // the caller asks for more.
    std::vector<float> values(size_t(count), 0.0f);
    auto* rex = getRexPlugin();
    if (rex && mode >= 0 && mode < kPreviewMode && loop >= 0 && loop < kLoopSlots)
        rex->getSliceParameterValues(int(loop), int(mode), values.data(), std::min(count, kMaxSlices));
    return values;
}

int MedrinAUv3ViewController::retrieveTooltipDisplayValue(int index) const {
    const float v = getMacroParameter(index);
    if (index >= 16 && index <= 23) {
        // The steps of parameter 16 are used for all eight transpose knobs. With 25 steps, a value
        // of 0.5 gives 12, and taking off 12 shows it as 0, no transposition.
        const int steps = int(getMacroParameterResolution(16));
        return int(std::trunc(v * float(steps - 1))) - 12;
    }
    // Adding 0.5 before the truncation rounds to the nearest step, and then the centre is taken
    // off. For a range of 127, the value 0.5 gives 64 - 64 = 0, while 1 gives 63 and 0 gives -64.
    // The lamps treat 0 as centred, and parameters without a case also get 0.
    switch (index) {
    case 24: case 28: case 29: case 30: case 31: case 32: case 33: return int(std::trunc(127 * v + 0.5f)) - 64;
    case 25: return int(std::trunc(8 * v + 0.5f)) - 4;
    case 26: return int(std::trunc(100 * v + 0.5f)) - 50;
    case 53: return int(std::trunc(24 * v + 0.5f));
    case 54: return int(std::trunc(15 * v + 0.5f)) + 1;
    case 55: return int(std::trunc(24 * v + 0.5f)) - 12;
    case 58: return int(std::trunc(7 * v + 0.5f)) + 1;
    default: return 0;
    }
}

std::string MedrinAUv3ViewController::loopInfoLine(const LoopInfo& info) {
    const int t = int(info.timeSignature);
    const int b = int(info.bpm);
    const int q = int(info.length);
    // The time signature is packed into two digits, so 68 means 6/8, and the tempo is in
    // thousandths. For 98750, a length of 8 and the signature 44, the line reads "98.75 BPM  2.0
    // Bars  4/4".
    const int num = t / 10;
    const int den = t % 10;
    // The length counts quarter notes. Three of them in 6/8 are 3 * 8 / (6 * 4) = 1 bar. A
    // numerator of 0 gives 0 bars, which avoids dividing by zero.
    const float bars = num == 0 ? 0.0f : float(q) * float(den) / float(num * 4);
    const int whole = int(std::trunc(bars));
    const int tenths = int(std::trunc((bars - std::trunc(bars)) * 10.0f));
    char line[128];
    std::snprintf(line, sizeof line, "%d.%d BPM  %d.%d %s  %d/%d", b / 1000, (b - 1000 * (b / 1000)) / 10, whole,
                  tenths, bars > 1.0f ? "Bars" : "Bar", num, den);
    return line;
}

cg::Rect MedrinAUv3ViewController::calcSliderRect(int slice, const std::vector<SliceNote>& notes) {
    if (slice < 0 || notes.size() <= size_t(slice))
        return {};
    const SliceNote& last = notes.back();
    // The end of the last note counts as the length of the loop, so the notes have to be in order
    // of time. A total of 0 is turned away here, before it becomes a divisor.
    const uint64_t total = uint64_t(last.ticks + last.duration);
    if (total == 0)
        return {};
    const double w = kWaveformWidth;
    const double h = kWaveformHeight;
    const float x = float(w - 1) * float(notes[size_t(slice)].ticks) / float(total);
    const float width = float(w - 1) * float(notes[size_t(slice)].duration) / float(total);
    // The extra point makes a strip reach the start of the next one. Four equal slices each take
    // (w - 1) / 4 + 1 points, so neighbours share one point and no gap is left between them.
    return {double(x), 0, double(width) + 1, h};
}

// Any missing link in the chain from processor to description gives 0, and so may a parameter
// without steps. Callers must pick their own fallback before they divide or subtract.
int MedrinAUv3ViewController::sliceParameterSteps(int index) const {
    const auto* processor = getProcessor();
    const auto* controller = processor ? processor->getController() : nullptr;
    const auto* control = controller ? controller->getControl(static_cast<unsigned long>(index)) : nullptr;
    const auto* description = control ? control->getParameterDescription() : nullptr;
    return description ? int(description->steps) : 0;
}

// ---- refresh

void MedrinAUv3ViewController::updateControlValue(ui::View& control) {
    // A control set from its parameter may report the change; that report is not the player's.
    const bool outer = !updatingControl_;
    updatingControl_ = true;
    updateControlValue_(control);
    if (outer)
        updatingControl_ = false;
}

void MedrinAUv3ViewController::updateControlValue_(ui::View& control) {
    if (auto* knob = dynamic_cast<SVKnobBase*>(&control)) {
        // Knobs are set straight from the parameter their tag names; a knob whose tag is no
        // parameter is left alone. Every other kind of control goes to the shared code.
        if (knob->tag() >= 0 && uint64_t(knob->tag()) < getNumberOfMacroParameters())
            knob->setCurrentValue(getMacroParameter(int(knob->tag())));
        return;
    }
    SorvikInstrumentEditorController::updateControlValue(control);
}

void MedrinAUv3ViewController::controlValueChanged(ui::Control& sender) {
    // Without this, a mere refresh would write the displayed values back to the parameters as if
    // somebody had turned the controls.
    if (updatingControl_)
        return;
    if (auto* knob = dynamic_cast<SVKnobBase*>(&sender)) {
        setMacroParameter(int(sender.tag()), knob->currentValue());
        return;
    }
    // A slice parameter keeps a byte for each loop, and setSliceParamValue writes it during the
    // swipe. Passing a strip on to the shared code would treat that parameter like an ordinary one
    // with a single value.
    if (dynamic_cast<SVMedrinVerticalSlider*>(&sender))
        return;
    SorvikInstrumentEditorController::controlValueChanged(sender);
}

void MedrinAUv3ViewController::updateControls() {
    if (!layout_ || layout_->uiControls.empty())
        return;
    // The table is copied before the walk. Should an update change the table, the loop stays valid
    // and the controls stay alive until it ends.
    const auto controls = layout_->uiControls;
    for (const auto& control : controls)
        if (control)
            updateControlValue(*control);
    partSliderMediator_.setOwnerView(layout_->waveformViewInactive);
    updateWaveformView();
    updateProgramControls();
    updateFilterLEDBank();
    updateLfoDestLEDBank();
    updateLfoWaveLEDBank();
    updateCurrentLoopPlaybackUI();
    updateSliceParamButtons();
    resendSliceIdParameters();
    auto& table = layout_->uiControls;
    for (int id = 8; id <= 23; ++id)
        if (table[size_t(id)])
            table[size_t(id)]->setHidden(id != 8 + currentSliceParamLoop_ && id != 16 + currentSliceParamLoop_);
    if (layout_->transposeView)
        layout_->transposeView->setTranspose(retrieveTooltipDisplayValue(int(16 + currentSliceParamLoop_)));
    for (const auto& button : layout_->rexSelectButtons)
        button->setValue(button->tag() == currentSliceParamLoop_ ? 1 : 0);
    if (layout_->notesToSlotLabel)
        layout_->notesToSlotLabel->setText(getTooltipText(kNotesToSlot));
    // A free-running rate gets 127 steps, a synced one just as many as there are note-length
    // names. parameterUpdated makes the same choice when the sync switch changes, so the two
    // places must agree.
    if (auto* knob = dynamic_cast<SVKnobBase*>(table[kLfoRate].get()))
        knob->setResolution(getMacroParameter(kLfoSync) == 0 ? 127 : MedrinTooltipProvider::syncedRateNames().size());
    if (layout_->followLoopPlaybackButton)
        layout_->followLoopPlaybackButton->setValue(waveformViewFollowLoopPlayback_ ? 1 : 0);
    // A copy for the blink timer, which reads it on each tick. parameterUpdated keeps it current
    // between full refreshes.
    isLoopLatch_ = int(std::trunc(getMacroParameter(kLoopLatch)));
    for (const auto& sub : layout_->pages[1]->subviews())
        if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && label->tag() >= 53 && label->tag() <= 55)
            label->setText(getTooltipText(int(label->tag())));
    for (const auto& led : layout_->synthPageKnobLeds)
        led->setHidden(retrieveTooltipDisplayValue(int(led->tag())) == 0);
    if (layout_->sliceButton && layout_->loopButton) {
        layout_->sliceButton->setValue(padsLoopMode_ ? 0 : 1);
        layout_->loopButton->setValue(padsLoopMode_ ? 1 : 0);
        // The button passed is that of the mode already in force, so padFunctionChanged sets the
        // two lamps and returns before it touches the pads or any sounding notes.
        padFunctionChanged(padsLoopMode_ ? *layout_->loopButton : *layout_->sliceButton);
    }
    for (int loop = 0; loop < kLoopSlots; ++loop)
        updateRexNamesLabels(loop);
}

void MedrinAUv3ViewController::resendSliceIdParameters() {
    auto* rex = getRexPlugin();
    auto* processor = getProcessor();
    auto* controller = processor ? processor->getController() : nullptr;
    if (!rex || !controller)
        return;
    // The engine's values of every slot, one byte per slot as the id values keep them; only
    // the slices of the loaded loops hold values to compare.
    std::vector<int> changed;
    // A mask has 0xFF in the byte of every loop that really has this slice. If slots 0 and 2 hold
    // loops with at least five slices and the other slots are empty, mask[4] is 0xFF00FF.
    std::array<uint64_t, kMaxSlices> mask{};
    for (int loop = 0; loop < kLoopSlots; ++loop) {
        const int count = rex->isLoopLoadedAtIndex(loop) ? std::min(rex->getNumSlicesForLoop(loop), kMaxSlices) : 0;
        for (int slice = 0; slice < count; ++slice)
            mask[size_t(slice)] |= uint64_t(0xFF) << (8 * loop);
    }
    std::array<std::array<float, kMaxSlices>, kLoopSlots> values{};
    for (int kind = 0; kind < kPreviewMode; ++kind) {
        for (int loop = 0; loop < kLoopSlots; ++loop)
            rex->getSliceParameterValues(loop, kind, values[size_t(loop)].data(), kMaxSlices);
        for (int slice = 0; slice < kMaxSlices; ++slice) {
            const int id = kFirstSliceParameter + 7 * slice + kind;
            const auto* control = controller->getControl(static_cast<unsigned long>(id));
            if (!control)
                continue;
            // At least 2 steps are assumed, so steps - 1 is never 0. An unknown count becomes 128
            // as it does in setSliceParamValue; with different fallbacks the two sides could not
            // be compared byte for byte.
            const int steps = std::max(2, sliceParameterSteps(id) > 0 ? sliceParameterSteps(id) : 128);
            const uint64_t stored = control->getIdParameter();
            uint64_t engine = 0;
            for (int loop = 0; loop < kLoopSlots; ++loop) {
                // The engine's value is turned back into a step number with the rounding that
                // setSliceParamValue uses. With 128 steps, 0.5 gives 63.5 + 0.5, which is step 64.
                const auto byte = uint64_t(int(values[size_t(loop)][size_t(slice)] * float(steps - 1) + 0.5f) & 0xFF);
                engine |= byte << (8 * loop);
            }
            // Bytes of loops that lack this slice are masked out on both sides, so whatever is
            // left in them does not cause a resend.
            if ((engine & mask[size_t(slice)]) != (stored & mask[size_t(slice)]))
                changed.push_back(id);
        }
    }
    // What differs goes through the parameter path, a bounded batch per main-queue turn so
    // the render thread's queue never overflows; the rest follows on the next turn.
    constexpr size_t kBatch = 128;
    for (size_t i = 0; i < changed.size() && i < kBatch; ++i) {
        // The stored value is sent again unchanged: here the parameter is right and the engine is
        // brought into line with it. The control needs no check, since only ids with a control got
        // into the list.
        const auto* control = controller->getControl(static_cast<unsigned long>(changed[i]));
        setIdMacroParameter(changed[i], control->getIdParameter());
    }
    // At most one follow-up is pending at a time. It compares everything afresh instead of
    // carrying the remaining ids along, so changes made in the meantime are included. With 300
    // differences it takes three turns, of 128, 128 and 44, provided the engine has taken over
    // each batch by the next turn.
    if (changed.size() > kBatch && !resendScheduled_) {
        resendScheduled_ = true;
        std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
        // The this given at the end marks the call as belonging to this object, so that
        // cancelPerforms in the destructor can find it.
        fnd::RunLoop::main().performAfter(
            0.05,
            [weakSelf] {
                if (auto self = std::static_pointer_cast<MedrinAUv3ViewController>(weakSelf.lock())) {
                    self->resendScheduled_ = false;
                    self->resendSliceIdParameters();
                }
            },
            this);
    }
}

// Works in three stages: first the displays that depend on this particular id, then the strip of
// the edited loop whose tag is the id, and last the control filed under the id. An id without a
// control ends after the second stage.
void MedrinAUv3ViewController::parameterUpdated(int id) {
    if (!layout_ || layout_->uiControls.empty() || id < 0)
        return;
    const float v = getMacroParameter(id);
    if (id >= 0 && id <= 7) {
        if (id == currentSliceParamLoop_)
            updateWaveformView();
        updateRexNamesLabels(id);
    } else if (id >= 16 && id <= 23) {
        if (id - 16 == currentSliceParamLoop_ && layout_->transposeView)
            layout_->transposeView->setTranspose(retrieveTooltipDisplayValue(id));
    } else if ((id >= 24 && id <= 26) || (id >= 28 && id <= 33)) {
        for (const auto& led : layout_->synthPageKnobLeds)
            if (led->tag() == id)
                led->setHidden(retrieveTooltipDisplayValue(id) == 0);
    } else if (id == kFilterMode) {
        updateFilterLEDBank();
    } else if (id == kLfoSync) {
        if (auto* knob = dynamic_cast<SVKnobBase*>(layout_->uiControls[kLfoRate].get()))
            knob->setResolution(v == 0 ? 127 : MedrinTooltipProvider::syncedRateNames().size());
    } else if (id == kLfoWaveform) {
        updateLfoWaveLEDBank();
    } else if (id == kLfoDest) {
        updateLfoDestLEDBank();
    } else if (id >= 53 && id <= 55) {
        for (const auto& sub : layout_->pages[1]->subviews())
            if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && label->tag() == id)
                label->setText(getTooltipText(id));
    } else if (id == kNotesToSlot) {
        if (layout_->notesToSlotLabel)
            layout_->notesToSlotLabel->setText(getTooltipText(kNotesToSlot));
        updatePadsForLoop();
        updatePadLabels();
    } else if (id >= kFirstSliceAssign && id < kFirstSliceAssign + 8) {
        updatePadLabels();
    } else if (id == kLoopLatch) {
        isLoopLatch_ = int(std::trunc(v));
        if (v == 0 && layout_->loopButton)
            layout_->loopButton->setValue(0);
    }
    const int slices = getNumSlices(currentSliceParamLoop_);
    for (int i = 0; i < slices && i < kMaxSlices; ++i) {
        auto& slider = partSliders_[size_t(i)];
        if (slider->tag() != id)
            continue;
        if (slider->isTracking())
            showMedrinTooltip(*slider);
        else
            slider->setFloatValue(getSliceParamValue(id));
    }
    if (size_t(id) >= layout_->uiControls.size() || !layout_->uiControls[size_t(id)])
        return;
    auto control = layout_->uiControls[size_t(id)];
    // The provider is given the new value before any tooltip is shown, because showing one asks
    // for its text.
    medrinTooltips_->setParameter(static_cast<unsigned long>(id), v);
    auto* asControl = dynamic_cast<ui::Control*>(control.get());
    const auto* knob = dynamic_cast<SVKnobBase*>(control.get());
    // While a control is held, the change appears in the tooltip only. Setting the control from
    // the value its own movement has just sent would pull against the finger. Knobs tell this by
    // their own editing flag, other controls by tracking.
    if (asControl && (knob ? knob->isEditing() : asControl->isTracking()))
        showMedrinTooltip(*asControl);
    else
        updateControlValue(*control);
}

void MedrinAUv3ViewController::updateWaveformView() {
    if (!layout_ || !layout_->waveformViewInactive)
        return;
    const int64_t L = currentSliceParamLoop_;
    layout_->waveformViewInactive->setCurrentLoop(L);
    layout_->waveformViewActive->setCurrentLoop(L);
    const LoopInfo info = getRexFileInfo(L);
    if (layout_->rexLoopName)
        layout_->rexLoopName->setText(info.fileName);
    if (layout_->rexLoopInfo)
        layout_->rexLoopInfo->setText(loopInfoLine(info));
    if (size_t(L) < layout_->rexFileLabels.size())
        setFittingText_(*layout_->rexFileLabels[size_t(L)], withoutExtension(info.fileName), 7);
    // All strips are taken out first, and those in use are then put back in order. None is left
    // over from a loop that had more slices.
    for (const auto& slider : partSliders_)
        slider->removeFromSuperview();
    const int k = std::min(getNumSlices(L), kMaxSlices);
    const auto values = getSliceParameterValues(currentParamMode_, L, k);
    // The preview mode has no parameter to ask, so it takes the fallback of 128 steps just below.
    int R = currentParamMode_ == kPreviewMode ? 0 : sliceParameterSteps(kFirstSliceParameter + int(currentParamMode_));
    if (R <= 0)
        R = 128;
    const auto notes = getLoopNotes(L);
    ui::View* container = layout_->waveformViewInactive->superview();
    for (int i = 0; i < k; ++i) {
        auto& slider = partSliders_[size_t(i)];
        slider->setHidden(false);
        slider->setTag(calcParamIndex(currentParamMode_, i));
        slider->setFrame(calcSliderRect(i, notes));
        // The strips only display. Touches pass to the container, whose mediator decides which
        // strip the finger is on.
        slider->setUserInteractionEnabled(false);
        slider->setCenterValue(calCenterValueIndex(currentParamMode_));
        slider->setEnabled(true);
        slider->setTriggerMode(slider->tag() == -1);
        slider->setFloatValue(values.empty() ? 0.0f : values[size_t(i)], 0, R - 1, false);
        if (container)
            container->addSubview(slider);
    }
    for (int i = k; i < kMaxSlices; ++i)
        partSliders_[size_t(i)]->setHidden(true);
    // The check keeps the width from being divided by 0. For a loop without slices the mediator is
    // cleared, so that a swipe does not find the slots of the loop shown before.
    if (k > 0)
        partSliderMediator_.setupHorizontalSlots(calcSliderRect(0, notes),
                                                 layout_->waveformViewActive->frame().width() / k, k);
    else
        partSliderMediator_.setupHorizontalSlots({}, 0, 0);
}

void MedrinAUv3ViewController::updateSliceParamSliders(int64_t mode) {
    const int64_t L = currentSliceParamLoop_;
    const int k = std::min(getNumSlices(L), kMaxSlices);
    const auto values = getSliceParameterValues(mode, L, k);
    int R = mode == kPreviewMode ? 0 : sliceParameterSteps(kFirstSliceParameter + int(mode));
    if (R <= 0)
        R = 128;
    // Changing the mode changes what a strip stands for, not where it lies, so tags and values are
    // renewed and the frames stay. In preview the tag is -1, which disables the strip and switches
    // it to its trigger look.
    for (int i = 0; i < k; ++i) {
        auto& slider = partSliders_[size_t(i)];
        const int tag = calcParamIndex(mode, i);
        slider->setTag(tag);
        slider->setCenterValue(calCenterValueIndex(currentParamMode_));
        slider->setEnabled(tag >= 0 && uint64_t(tag) < getNumberOfMacroParameters());
        slider->setTriggerMode(tag == -1);
        slider->setFloatValue(values.empty() ? 0.0f : values[size_t(i)], 0, R - 1, true);
    }
}

void MedrinAUv3ViewController::updateActiveSliceMask() {
    if (!layout_ || !layout_->waveformViewActive)
        return;
    // Each opening is one point narrower on both sides than its strip, so neighbouring slices that
    // sound together stay apart: a strip at x = 100 and 51 wide opens from 101 for 49 points. Very
    // narrow strips end at a width of 0. An empty list hides the blue waveform altogether.
    std::vector<cg::Rect> rects;
    for (const auto& [slice, entry] : activeSliceMap_)
        rects.push_back({entry.rect.minX() + 1, entry.rect.minY(), std::max(0.0, entry.rect.width() - 2),
                         entry.rect.height()});
    layout_->waveformViewActive->waveformView()->setMaskRects(std::move(rects));
}

void MedrinAUv3ViewController::updateRexNamesLabels(int64_t loop) {
    if (!layout_ || loop < 0 || size_t(loop) >= layout_->rexFileLabels.size())
        return;
    setFittingText_(*layout_->rexFileLabels[size_t(loop)], withoutExtension(getRexFileInfo(loop).fileName), 7);
}

void MedrinAUv3ViewController::setFittingText_(ui::Label& label, const std::string& text, double size) {
    // The pixel font shrinks to 4 points for a long name; what still does not fit is cut.
    const double width = label.frame().width();
    std::string shown = text;
    double fontSize = size;
    auto widthOf = [&](const std::string& t, double s) {
        return cg::Context::measureText(t, pixelFont(s).textAttributes()).width;
    };
    // From 7 points there are at most six steps of half a point before cutting begins. Empty text
    // passes both loops untouched, and a label without any width ends up with empty text.
    while (fontSize > 4 && widthOf(shown, fontSize) > width)
        fontSize -= 0.5;
    while (!shown.empty() && widthOf(shown, fontSize) > width)
        shown.pop_back();
    label.setFont(pixelFont(fontSize));
    label.setText(shown);
}

void MedrinAUv3ViewController::updatePadsForLoop() {
    // In loop mode each pad shows the loop of its own number, so the choice of slot for the slices
    // does not concern it.
    if (padsLoopMode_)
        return;
    for (const auto& pad : padButtons_)
        for (const auto& sub : pad->subviews())
            if (auto waveform = std::dynamic_pointer_cast<AUv3MedrinWaveformView>(sub))
                waveform->setCurrentLoop(notesToSlotLoop_());
}

void MedrinAUv3ViewController::updatePadWaveform(int pad, int64_t loop, bool update) {
    if (pad < 0 || size_t(pad) >= padButtons_.size())
        return;
    for (const auto& sub : padButtons_[size_t(pad)]->subviews())
        if (auto waveform = std::dynamic_pointer_cast<AUv3MedrinWaveformView>(sub)) {
            // Pad and loop share their number in loop mode, so a newly loaded loop affects just
            // one pad. In slice mode all the pads may draw from the same loop and each is given
            // its own slice.
            if (padsLoopMode_) {
                if (pad == loop)
                    waveform->setCurrentLoop(loop);
            } else {
                waveform->updateWaveformForSliceIndex(padSlice(pad), loop, update);
            }
        }
}

void MedrinAUv3ViewController::updatePadImageCache(int pad) {
    if (pad < 0 || size_t(pad) >= padButtons_.size())
        return;
    for (const auto& sub : padButtons_[size_t(pad)]->subviews())
        if (auto waveform = std::dynamic_pointer_cast<AUv3MedrinWaveformView>(sub))
            waveform->updateWaveformImageCache();
}

void MedrinAUv3ViewController::updateBackgroundImages() {
    if (!layout_ || !baseView_)
        return;
    const uint64_t page = layout_->currentPageNumber;
    const char* word = page == 0 ? "RexAUv3" : page == 1 ? "Synth" : page == 2 ? "KeysAUv3" : "Pads";
    const std::string name = std::string("Medrin_Layer_") + word;
    // Every layout pass comes through here. Comparing the name avoids loading and setting the same
    // picture over and over.
    if (name == backgroundImageName_)
        return;
    backgroundImageName_ = name;
    baseView_->setImage(loadImage(name));
}

void MedrinAUv3ViewController::updateTabButtons() {
    if (!layout_)
        return;
    const uint64_t page = layout_->currentPageNumber;
    for (const auto& tab : layout_->tabButtons)
        tab->setValue(uint64_t(tab->tag()) == page || (tab->tag() == 2 && page >= 2) ? 1 : 0);
}

void MedrinAUv3ViewController::showPageLayout() {
    if (!layout_)
        return;
    const bool h = layout_->hidden;
    const uint64_t g = layout_->currentPageNumber;
    if (size_t(kMasterLevel) < layout_->uiControls.size() && layout_->uiControls[kMasterLevel])
        layout_->uiControls[kMasterLevel]->setHidden(h);
    for (const auto& tab : layout_->tabButtons)
        tab->setHidden(h);
    updateTabButtons();
    for (const auto& page : layout_->pages)
        page->setHidden(h || uint64_t(page->tag()) != g);
    const bool perform = g >= 2;
    for (const auto& control : layout_->sharedEditControls)
        control->setHidden(perform || h);
    for (const auto& button : layout_->rexSelectButtons)
        button->setHidden(perform || h);
    for (const auto& control : layout_->sharedPerformControls)
        control->setHidden(!perform || h);
    // When the layout is hidden, the keyboard and octave buttons are left as they are. Otherwise
    // they show on page 2 only, since they lie on the base view and do not disappear along with a
    // page.
    if (!h) {
        for (const auto& keyboard : retrieveKeyboards())
            keyboard->setHidden(g != 2);
        if (octaveUpButton_)
            octaveUpButton_->setHidden(g != 2);
        if (octaveDownButton_)
            octaveDownButton_->setHidden(g != 2);
    }
}

// One lamp serves five modes by moving down 16 points for each. Mode 2 puts it at y = 65 + 32 =
// 97, so the spacing has to match the background picture.
void MedrinAUv3ViewController::updateFilterLEDBank() {
    if (layout_ && layout_->filterLed)
        layout_->filterLed->setFrame(
            {453.5, 65 + 16.0 * CParameter::QuantizeToInt(getMacroParameter(kFilterMode), 5, 0), 11, 11});
}

// Works like the filter lamp with six waveforms; the last one places the lamp at y = 225 + 80 =
// 305.
void MedrinAUv3ViewController::updateLfoWaveLEDBank() {
    if (layout_ && layout_->waveformLed)
        layout_->waveformLed->setFrame(
            {379.5, 225 + 16.0 * CParameter::QuantizeToInt(getMacroParameter(kLfoWaveform), 6, 0), 11, 11});
}

void MedrinAUv3ViewController::updateLfoDestLEDBank() {
    if (layout_ && layout_->destinationLed)
        layout_->destinationLed->setFrame(
            {476, 273 + 16.0 * CParameter::QuantizeToInt(getMacroParameter(kLfoDest), 3, 0), 11, 11});
}

void MedrinAUv3ViewController::updateSliceParamButtons() {
    if (!layout_ || layout_->pages.empty())
        return;
    // This clears the background behind every label on page 0, captions and loop name included.
    // The label of the current mode gets its orange background back right afterwards, so the order
    // of the two steps matters.
    for (const auto& sub : layout_->pages[0]->subviews())
        if (auto* label = dynamic_cast<ui::Label*>(sub.get()))
            label->setBackgroundColor(ui::Color::clearColor());
    for (const auto& label : layout_->rexParamLabels)
        label->setTextColor(kOrange);
    if (size_t(currentParamMode_) < layout_->rexParamLabels.size()) {
        layout_->rexParamLabels[size_t(currentParamMode_)]->setTextColor(ui::Color::blackColor());
        layout_->rexParamLabels[size_t(currentParamMode_)]->setBackgroundColor(kOrange);
    }
    if (layout_->waveformTriggerButton) {
        layout_->waveformTriggerButton->setHidden(currentParamMode_ != kPreviewMode);
        // Leaving the preview mode hides the button that would have reported the finger's release.
        // A note it started has to be ended here instead.
        if (currentParamMode_ != kPreviewMode)
            endWaveformDisplayNote();
    }
    updateSliceParamSliders(currentParamMode_);
}

// ---- pages and controls

void MedrinAUv3ViewController::tabButtonPushed(ui::Control& sender) {
    for (const auto& tab : layout_->tabButtons)
        tab->setValue(tab.get() == &sender ? 1 : 0);
    const int64_t t = sender.tag();
    if (t == currentPage() || (t == 2 && currentPage() >= 2))
        return;
    // The surface that plays the waveform is on page 0. Its note is ended before the page goes
    // away, as the release may not arrive afterwards.
    endWaveformDisplayNote();
    int64_t page = t;
    // The pads button remembers which performance page was in use, so returning to the tab opens
    // page 3 if the pads were showing last and page 2 otherwise.
    if (t == 2)
        page = layout_->padPageButton && int(layout_->padPageButton->value()) != 0 ? 3 : 2;
    layout_->currentPageNumber = uint64_t(page);
    updatePage();
    updateBackgroundImages();
}

void MedrinAUv3ViewController::performancePageChanged(ui::Control& sender) {
    auto& button = static_cast<ToggleButton&>(sender);
    if (sender.tag() == currentPage()) {
        // Tapping the page that is already shown must leave its button lit, whatever the toggle
        // has done to its own value during the tap.
        button.setValue(1);
        return;
    }
    const bool keys = sender.tag() == 2;
    layout_->padPageButton->setValue(keys ? 0 : 1);
    layout_->keysPageButton->setValue(keys ? 1 : 0);
    layout_->currentPageNumber = uint64_t(sender.tag());
    updatePage();
    updateBackgroundImages();
}

void MedrinAUv3ViewController::medrinButtonControlValueChanged(ui::Control& sender) {
    const int id = int(sender.tag());
    if (id == kFilterMode || id == kLfoWaveform || id == kLfoDest) {
        if (!getProcessor())
            return;
        const int steps = std::max(1, sliceParameterSteps(id));
        // The parameter is read as a choice number, moved on by one, and taken back to 0 after the
        // last. With five steps the taps go 0, 1, 2, 3, 4 and then 0 again. The lamp follows
        // through parameterUpdated.
        const int b = CParameter::QuantizeToInt(getMacroParameter(id), steps, 0);
        const int next = steps > b + 1 ? b + 1 : 0;
        setMacroParameter(id, CParameter::RegulateFromInt(next, steps, 0));
        showMedrinTooltip(sender, id);
        return;
    }
    controlValueChanged(sender);
    showMedrinTooltip(sender);
}

void MedrinAUv3ViewController::sliceEditParamButtonPushed(ui::Control& sender) {
    currentParamMode_ = sender.tag();
    updateSliceParamButtons();
}

void MedrinAUv3ViewController::medrinProgramControlPushed(ui::Control& sender) {
    endWaveformDisplayNote();
    programControlPushed(sender);
}

void MedrinAUv3ViewController::rexSelectWaveformButtonPushed(ui::Control& sender) {
    if (!getProcessor())
        return;
    auto& pressed = static_cast<ToggleButton&>(sender);
    const int64_t s = sender.tag();
    // An empty slot cannot be edited. The pressed button is switched off again, and the loop that
    // was selected stays selected.
    if (!isLoopLoadedAtIndex(s)) {
        pressed.setValue(0);
        return;
    }
    for (const auto& button : layout_->rexSelectButtons)
        button->setValue(0);
    // The note-off must go out before currentSliceParamLoop_ changes, because
    // triggerNoteFromWaveformDisplay works out the note from it. Sent afterwards, it would release
    // the new loop and leave the old one playing.
    if (waveformViewNoteTriggered_ >= 0)
        triggerNoteFromWaveformDisplay(0, false);
    currentSliceParamLoop_ = s;
    pressed.setValue(1);
    if (auto* rex = getRexPlugin())
        rex->setSliceParamSetterLoop(int(s));
    updateWaveformView();
    for (int id = 8; id <= 23; ++id)
        if (auto& control = layout_->uiControls[size_t(id)])
            control->setHidden(id != 8 + s && id != 16 + s);
    if (layout_->transposeView)
        layout_->transposeView->setTranspose(retrieveTooltipDisplayValue(int(16 + s)));
}

void MedrinAUv3ViewController::rexFileButtonPushed(ui::Control& sender) {
    if (!getProcessor() || isPresenting())
        return;
    const int s = int(sender.tag());
    auto screen = std::make_shared<SVSampleImportTabViewController>();
    screen->setMode(1);
    screen->setPreferredContentSize({400, 300});
    importViewController_ = screen;
    auto* plugin = getPlugin();
    if (plugin)
        screen->setPlugin(plugin);
    screen->setTargetParameterIndex(s);
    // The Factory tab of the loop mode is the loop browser over the factory loops.
    screen->setFactoryBrowserMaker([plugin](SVSampleImportTabViewController& tab) {
        auto browser = std::make_shared<AUv3RexFileImportViewController>(plugin);
        browser->setTargetParameterIndex(tab.targetParameterIndex());
        browser->setEditable(false);
        return std::static_pointer_cast<ui::ViewController>(browser);
    });
    // Remembered for newRexFileWillLoad, which puts this slot's slice parameters back to their
    // starting values once a file has been chosen.
    loadingLoopSlot_ = s;
    auto navigation = std::make_shared<ui::NavigationController>(screen);
    screen->setTitle(format("Loop %d", s + 1));
    navigation->setPreferredContentSize({400, 300});
    presentPopover(navigation, sender);
}

void MedrinAUv3ViewController::toggleFollowLoopPlayback(ui::Control& sender) {
    waveformViewFollowLoopPlayback_ = !waveformViewFollowLoopPlayback_;
    static_cast<ToggleButton&>(sender).setValue(waveformViewFollowLoopPlayback_ ? 1 : 0);
}

void MedrinAUv3ViewController::resetCurrentParams(int64_t loop) {
    // The index is the slice-edit mode, 0 to 6. Modes with a middle start there, 64 / 127 being
    // step 64 of 128, and the level starts at step 100. The preview mode has no entry, which is
    // why it is turned away below.
    static const float kResetValues[] = {0.5f, 64 / 127.0f, 100 / 127.0f, 1.0f, 0.0f, 64 / 127.0f, 0.0f};
    if (currentParamMode_ < 0 || currentParamMode_ >= kPreviewMode)
        return;
    for (int i = 0; i < getNumSlices(currentSliceParamLoop_) && i < kMaxSlices; ++i)
        setSliceParamValue(kResetValues[currentParamMode_], kFirstSliceParameter + 7 * i + int(currentParamMode_),
                           loop);
}

void MedrinAUv3ViewController::flushCurrentSliceParams() {
    static const float kFlushValues[] = {0.5f, 0.5f, 100 / 127.0f, 1.0f, 0.0f, 0.5f, 0.0f, 0.0f};
    if (currentParamMode_ < 0 || currentParamMode_ > kPreviewMode)
        return;
    for (int i = 0; i < getCurrentNumSlices() && i < kMaxSlices; ++i)
        setMacroParameter(kFirstSliceParameter + 7 * i + int(currentParamMode_), kFlushValues[currentParamMode_]);
}

void MedrinAUv3ViewController::updateAllSliceParamMacro() {
    const int k = std::min(getNumSlices(currentSliceParamLoop_), kMaxSlices);
    // Runs the opposite way to resendSliceIdParameters: the engine's values are read and written
    // into the parameters, for the edited loop only. The bytes of the other loops are left as they
    // were.
    for (int m = 0; m < kPreviewMode; ++m) {
        const auto values = getSliceParameterValues(m, currentSliceParamLoop_, k);
        for (int i = 0; i < k; ++i)
            setSliceParamValue(values[size_t(i)], kFirstSliceParameter + 7 * i + m, currentSliceParamLoop_);
    }
}

// ---- slice parameters

int MedrinAUv3ViewController::calcParamIndex(int64_t mode, int slice) {
    // There is no parameter to set in preview. The value -1 also serves as the mark by which the
    // strips and the swipe code recognise this mode.
    if (mode == kPreviewMode)
        return -1;
    // The seven parameters of a slice are numbered in a row, slice after slice. Slice 3 in mode 2
    // lies 7 * 3 + 2 = 23 places after the first one. Mode 0 takes the plain start of the row,
    // below.
    if (mode >= 1 && mode <= 6)
        return kFirstSliceParameter + 7 * slice + int(mode);
    return kFirstSliceParameter + 7 * slice;
}

int MedrinAUv3ViewController::calCenterValueIndex(int64_t mode) {
    // These are step numbers on the slider's scale from 0 to R - 1, not values between 0 and 1.
    // Only pitch, pan and filter have a middle; for pan it is the step that its reset value, 64 /
    // 127, gives.
    switch (mode) {
    case 0: return 50;
    case 1: return 64;
    case 5: return 64;
    default: return 0;
    }
}

void MedrinAUv3ViewController::setSliceParamValue(float value, int index, int64_t loop) {
    auto* processor = getProcessor();
    auto* controller = processor ? processor->getController() : nullptr;
    const auto* control = controller ? controller->getControl(static_cast<unsigned long>(index)) : nullptr;
    if (!control)
        return;
    int steps = sliceParameterSteps(index);
    if (steps <= 0)
        steps = 128;
    // The value becomes a step number in one byte. With 128 steps, 1.0 gives 127 and 0.5 gives 64.
    const uint64_t b = uint64_t(int(value * float(steps - 1) + 0.5f) & 0xFF);
    // One 64-bit id value holds eight loops at a byte each. Masking the loop with 7 keeps the
    // shift at 56 or less, since shifting a 64-bit number by 64 or more is undefined.
    const int shift = 8 * int(loop & 7);
    // Clears the byte of this loop and puts the new one in its place. For loop 2 the shift is 16,
    // so only bits 16 to 23 change and the settings of the other seven loops survive.
    const uint64_t id = (control->getIdParameter() & ~(uint64_t(0xFF) << shift)) | (b << shift);
    // The macro delegate's change is applied on the render thread; the control keeps the
    // id value from then on.
    setIdMacroParameter(index, id);
}

float MedrinAUv3ViewController::getSliceParamValue(int index) const {
    auto* processor = getProcessor();
    auto* controller = processor ? processor->getController() : nullptr;
    const auto* control = controller ? controller->getControl(static_cast<unsigned long>(index)) : nullptr;
    if (!control)
        return 0.0f;
    int steps = sliceParameterSteps(index);
    // A count of 1 would make the divisor below 0, so it falls back to 128 just as an unknown
    // count does.
    if (steps <= 1)
        steps = 128;
    // Always reads the byte of the loop being edited. A value comes back as a whole step: 0.5
    // stored with 128 steps is step 64 and reads as 64 / 127, about 0.504.
    const uint64_t byte = (control->getIdParameter() >> (8 * (currentSliceParamLoop_ & 7))) & 0xFF;
    return float(byte) / float(steps - 1);
}

void MedrinAUv3ViewController::getSlotIndexAndOffset(cg::Point point, int& index, int& offset) const {
    offset = 0;
    // Tries the strip under the point first. A point left of the waveform then gives 0, and one to
    // the right gives k, one past the last slice. After that only x is compared, so a point above
    // or below a strip still finds it. If nothing fits, the index is -1. The offset is always 0.
    const int k = std::min(getNumSlices(currentSliceParamLoop_), kMaxSlices);
    for (int i = 0; i < k; ++i)
        if (partSliders_[size_t(i)]->frame().contains(point)) {
            index = i;
            return;
        }
    const cg::Rect active = layout_ && layout_->waveformViewActive ? layout_->waveformViewActive->frame() : cg::Rect{};
    if (point.x < active.minX()) {
        index = 0;
        return;
    }
    if (point.x > active.maxX()) {
        index = k;
        return;
    }
    for (int i = 0; i < k; ++i) {
        const cg::Rect f = partSliders_[size_t(i)]->frame();
        if (f.minX() < point.x && point.x < f.maxX()) {
            index = i;
            return;
        }
    }
    index = -1;
}

void MedrinAUv3ViewController::forwardWaveformTouches(int phase, const ui::TouchSet& touches, const ui::Event* event) {
    if (phase == 0)
        partSliderMediator_.touchesBegan(touches, event);
    else if (phase == 1)
        partSliderMediator_.touchesMoved(touches, event);
    else
        partSliderMediator_.touchesEnded(touches, event);
}

void MedrinAUv3ViewController::swipeDidEnter(SwipeSliderMediator&, int index, cg::Point at) {
    // Time and place of entry are kept for telling a flick from a drag. Entering a strip shows its
    // tooltip and writes no value yet; that happens on the first move or on leaving.
    flickStartTime_ = fnd::hostTime();
    flickStartPoint_ = at;
    if (!enterPartSlider(index))
        doDummySliderValueEvent(index, at);
}

void MedrinAUv3ViewController::swipeDidMoved(SwipeSliderMediator&, int index, cg::Point at) {
    // A move soon after entering marks the gesture as a possible flick. doDummySliderValueEvent
    // takes the mark back when the finger goes outside the strip or is on a different strip from
    // the one left last.
    if (fnd::hostTimeToSeconds(fnd::hostTime() - flickStartTime_) < flickInterval_)
        isFlick_ = true;
    doDummySliderValueEvent(index, at);
}

void MedrinAUv3ViewController::swipeDidExit(SwipeSliderMediator&, int index, cg::Point at) {
    previousEnteredSlider_ = index;
    leavePartSlider(index, at);
}

bool MedrinAUv3ViewController::enterPartSlider(int index) {
    if (currentPage() != 0)
        return true;
    showPartSlidersTooltip(index);
    return calcParamIndex(currentParamMode_, index) >= 0;
}

void MedrinAUv3ViewController::doDummySliderValueEvent(int index, cg::Point at) {
    if (currentPage() != 0)
        return;
    if (index >= 0 && index < kMaxSlices) {
        const int id = calcParamIndex(currentParamMode_, index);
        if (id < 0)
            return;
        const auto& slider = partSliders_[size_t(index)];
        // While the gesture may still be a flick on the strip that was left last, the value is not
        // dragged along. leavePartSlider then works it out from the whole movement.
        if (isFlick_ && slider->frame().contains(at) && index == previousEnteredSlider_)
            return;
        isFlick_ = false;
        // The point arrives in the coordinates of the view that holds the strips and is converted,
        // because the value is measured along the strip itself. Points beyond either end are held
        // to 0 and 1 by the clamp.
        const cg::Point local = slider->convertPointFromView(at, slider->superview());
        const float v = std::clamp(slider->calcurateFloatValue(local), 0.0f, 1.0f);
        if (uint64_t(id) < getNumberOfMacroParameters() && v != getSliceParamValue(id))
            setSliceParamValue(v, id, currentSliceParamLoop_);
    }
    showPartSlidersTooltip(index);
}

void MedrinAUv3ViewController::leavePartSlider(int index, cg::Point at) {
    const int n = std::min(getNumSlices(currentSliceParamLoop_), kMaxSlices);
    if (n <= 0)
        return;
    // The finger may leave from beyond the first or the last slot, so the index is brought back
    // into the range of existing strips. The early return above has made sure there is at least
    // one.
    index = std::clamp(index, 0, n - 1);
    const auto& s = partSliders_[size_t(index)];
    const int id = calcParamIndex(currentParamMode_, index);
    const bool valid = id >= 0 && uint64_t(id) < getNumberOfMacroParameters();
    if (isFlick_) {
        if (valid) {
            const float v = s->calculateFlickValue(flickStartPoint_, at);
            if (v != getSliceParamValue(id))
                setSliceParamValue(v, id, currentSliceParamLoop_);
        }
        isFlick_ = false;
        return;
    }
    if (!valid)
        return;
    // A fast finger can leave a strip between two moves and stop short of its end. Going out over
    // the top therefore sets 1 and going out below sets 0, while leaving to the side keeps the
    // last value.
    const cg::Rect f = s->frame();
    if (at.y < f.minY() && getSliceParamValue(id) != 1.0f)
        setSliceParamValue(1.0f, id, currentSliceParamLoop_);
    else if (at.y > f.maxY() && getSliceParamValue(id) != 0.0f)
        setSliceParamValue(0.0f, id, currentSliceParamLoop_);
}

void MedrinAUv3ViewController::showPartSlidersTooltip(int index) {
    if (index >= 0 && size_t(index) < partSliders_.size())
        showMedrinTooltip(*partSliders_[size_t(index)]);
}

void MedrinAUv3ViewController::showMedrinTooltip(ui::Control& control) {
    if (!tooltip_)
        return;
    // A tooltip needs a parameter number in the tag. The tag of a plain button here is a slot or a
    // mode, so it would show the value of some unrelated parameter.
    if (!dynamic_cast<SVMedrinVerticalSlider*>(&control) && !dynamic_cast<SVKnobBase*>(&control) &&
        !dynamic_cast<VIControl*>(&control))
        return;
    showMedrinTooltip(control, int(control.tag()));
}

void MedrinAUv3ViewController::showMedrinTooltip(ui::View& control, int index) {
    if (index < 0 || !tooltip_)
        return;
    cg::Rect rect;
    // The segmented selector has no frame worth pointing at, so the tooltip goes to the button of
    // the chosen segment. A choice beyond the list leaves an empty frame.
    if (auto* segmented = dynamic_cast<VISegmentedControl*>(&control)) {
        const auto& buttons = segmented->buttons();
        const auto current = size_t(std::max<int64_t>(0, segmented->current()));
        rect = current < buttons.size() ? tooltip_->convertFrame(*buttons[current]) : cg::Rect{};
    } else if (index >= 53 && index <= 55) {
        rect = baseView_->frame();
    } else {
        rect = tooltip_->convertFrame(control);
    }
    showTooltip(control, index, rect);
}

// ---- pads, keyboard and notes

int MedrinAUv3ViewController::padSlice(int pad) const {
    const int index = kFirstSliceAssign + pad;
    // The exact reverse of didSelectRowAtIndexPath, which stores the slice divided by the same
    // resolution. With a resolution of 64, slice 5 is stored as 5 / 64 and read back as 5. Both
    // places must keep the same divisor.
    return int(getMacroParameter(index) * float(getMacroParameterResolution(index)) + 0.5f);
}

int MedrinAUv3ViewController::calcNoteNumber(int64_t pad) const {
    // The note of a pad depends on the pad mode: its loop in loop mode, its assigned slice
    // otherwise. A note-off must therefore be sent in the mode its note-on was sent in, or the two
    // will not match.
    if (padsLoopMode_)
        return int((pad + kFirstLoopNote) & 0xFF);
    return (padSlice(int(pad)) + kFirstSliceNote) & 0xFF;
}

int MedrinAUv3ViewController::noteNumberToPartNumber(int note) const {
    // The first match wins. If two pads hold the same slice they share one note, and only the
    // lower pad is found. -1 means that no pad plays the note in the present mode.
    for (size_t p = 0; p < padButtons_.size(); ++p)
        if (calcNoteNumber(int64_t(p)) == note)
            return int(p);
    return -1;
}

void MedrinAUv3ViewController::showPlayingWaveform(ui::View& pad, bool playing) {
    for (const auto& sub : pad.subviews())
        if (dynamic_cast<AUv3MedrinWaveformView*>(sub.get()))
            sub->setHidden(sub->tag() != (playing ? 1 : 0));
}

void MedrinAUv3ViewController::setPadHighlighted_(int pad, bool on) {
    if (pad < 0 || size_t(pad) >= padButtons_.size())
        return;
    padButtons_[size_t(pad)]->setHighlighted(on);
    showPlayingWaveform(*padButtons_[size_t(pad)], on);
}

void MedrinAUv3ViewController::loopSelectedAfterNote(int note) {
    if (note - kFirstLoopNote < 0 || note - kFirstLoopNote >= kLoopSlots)
        return;
    currentPlaybackLoop_ = note - kFirstLoopNote;
    // The loop that plays is always recorded. The loop being edited, and with it the waveform,
    // changes only while following is switched on.
    if (waveformViewFollowLoopPlayback_) {
        currentSliceParamLoop_ = note - kFirstLoopNote;
        for (const auto& button : layout_->rexSelectButtons)
            button->setValue(button->tag() == currentSliceParamLoop_ ? 1 : 0);
        updateWaveformView();
    }
    updateCurrentLoopPlaybackUI();
}

void MedrinAUv3ViewController::padTouchedDown(ui::Control& sender) {
    showPlayingWaveform(sender, true);
    const int n = calcNoteNumber(sender.tag());
    sendMidi(0, {0x90, uint8_t(n), 100});
    loopSelectedAfterNote(n);
}

void MedrinAUv3ViewController::padTouchedUp(ui::Control& sender) {
    // With the latch on, a loop pad keeps its playing picture after the finger is lifted. The
    // note-off goes out in either case.
    if (getMacroParameter(kLoopLatch) == 0 || !padsLoopMode_)
        showPlayingWaveform(sender, false);
    sendMidi(0, {0x80, uint8_t(calcNoteNumber(sender.tag())), 0});
}

int MedrinAUv3ViewController::activeLatchLoop() const {
    auto* rex = getRexPlugin();
    if (!rex || getMacroParameter(kLoopLatch) == 0)
        return -1;
    const int loop = rex->sequencer().runningLoop();
    return loop >= 0 && loop < kLoopSlots ? loop : -1;
}

void MedrinAUv3ViewController::padFunctionChanged(ui::Control& sender) {
    const bool loopMode = sender.tag() != 0;
    if (layout_->loopButton && layout_->sliceButton) {
        layout_->loopButton->setValue(loopMode ? 1 : 0);
        layout_->sliceButton->setValue(loopMode ? 0 : 1);
    }
    if (loopMode == padsLoopMode_)
        return;
    // Pads that are sounding are released before padsLoopMode_ changes, because the note of a pad
    // is worked out from that mode. After the switch the note-off would carry a different number
    // and the sounding note would be left on.
    for (const auto& pad : padButtons_) {
        bool playing = false;
        for (const auto& sub : pad->subviews())
            if (dynamic_cast<AUv3MedrinWaveformView*>(sub.get()) && sub->tag() == 1 && !sub->isHidden())
                playing = true;
        if (playing) {
            padTouchedUp(*pad);
            pad->setHighlighted(false);
        }
    }
    padsLoopMode_ = loopMode;
    updatePadLabels();
    const int g = activeLatchLoop();
    for (size_t p = 0; p < padButtons_.size(); ++p) {
        for (const auto& sub : padButtons_[p]->subviews())
            if (auto waveform = std::dynamic_pointer_cast<AUv3MedrinWaveformView>(sub)) {
                if (loopMode) {
                    waveform->setNumSamples(1);
                    waveform->setCurrentLoop(int64_t(p));
                } else {
                    waveform->setNumSamples(8);
                    waveform->setCurrentLoop(notesToSlotLoop_());
                    waveform->setCurrentSlice(padSlice(int(p)));
                }
                waveform->setLoopMode(loopMode);
            }
        if (int(p) == g)
            setPadHighlighted_(int(p), true);
    }
    // Loop mode moves the keyboard to octave position 2, where key 24 is at the bottom, and slice
    // mode to position 3, which starts at key 36. The key zone display is redrawn afterwards to
    // match.
    if (auto* host = getScale())
        host->SetOctavePosition(loopMode ? 2 : 3);
    updateKeyzoneView();
}

void MedrinAUv3ViewController::updatePadLabels() {
    const int loop = notesToSlotLoop_();
    const int n = getNumSlices(loop);
    for (const auto& label : padLabels_) {
        const int p = int(label->tag());
        if (padsLoopMode_) {
            label->setText(format("Loop %d", p + 1));
            continue;
        }
        const int s = padSlice(p);
        // A pad has nothing to play when its slice number lies beyond the loop, which covers an
        // empty slot too, since n is then 0. A loop of one single slice is treated in the same
        // way. Slices count from 0 but are shown from 1.
        label->setText(s >= n || n == 1 ? std::string("No Assign") : format("Slice %d", s + 1));
    }
}

void MedrinAUv3ViewController::updateCurrentLoopPlaybackUI() {
    if (!layout_)
        return;
    for (const auto& label : layout_->currentLoopSelectors)
        label->setTextColor(label->tag() == currentPlaybackLoop_ ? kOrange : kDimOrange);
    // In slice mode the pads stand for slices, so the number of the playing loop says nothing
    // about which pad to light.
    if (!padsLoopMode_)
        return;
    for (size_t p = 0; p < padButtons_.size(); ++p)
        setPadHighlighted_(int(p), int64_t(p) == currentPlaybackLoop_);
}

void MedrinAUv3ViewController::padSampleSelect(ui::Control& sender) {
    if (isPresenting() || padsLoopMode_ || lockSliceSelect_)
        return;
    const int p = int(sender.tag());
    const int n = getNumSlices(notesToSlotLoop_());
    // With fewer than eight slices there is not one for every pad, so there is nothing to choose
    // and no list opens.
    if (n < 8)
        return;
    padSampleAvailableSlices_.clear();
    const int own = padSlice(p);
    // Offers the slices no other pad holds, plus the one this pad has already. With ten slices,
    // and pads 0 to 7 on slices 0 to 7, pad 2 is offered 2, 8 and 9.
    for (int s = 0; s < n; ++s) {
        bool taken = false;
        for (int q = 0; q < int(padButtons_.size()); ++q)
            if (q != p && padSlice(q) == s && s != own)
                taken = true;
        if (!taken)
            padSampleAvailableSlices_.push_back(s);
    }
    auto list = std::make_shared<MedrinSliceTableViewController>();
    list->setPreferredContentSize({150, 200});
    auto table = std::make_shared<ui::TableView>(cg::Rect{0, 0, 150, 200}, ui::TableViewStyle::Plain);
    table->setDelegate(this);
    table->setDataSource(this);
    // The tag carries the pad number to the table callbacks, which have no other way to tell whose
    // list is showing.
    table->setTag(p);
    list->setTableView(table);
    list->view()->addSubview(table);
    auto navigation = std::make_shared<ui::NavigationController>(list);
    list->setTitle(format("Pad %d Sample", p + 1));
    navigation->setPreferredContentSize({150, 200});
    presentPopover(navigation, sender);
}

std::shared_ptr<ui::TableViewCell> MedrinAUv3ViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   const ui::IndexPath& path) {
    auto cell = tableView.dequeueReusableCellWithIdentifier("SimpleTableItem");
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "SimpleTableItem");
    if (path.row < padSampleAvailableSlices_.size())
        cell->textLabel()->setText(format("Slice %d", padSampleAvailableSlices_[path.row] + 1));
    return cell;
}

void MedrinAUv3ViewController::willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell,
                                               const ui::IndexPath& path) {
    const int p = int(tableView.tag());
    cell.setSelected(path.row < padSampleAvailableSlices_.size() && padSampleAvailableSlices_[path.row] == padSlice(p));
}

void MedrinAUv3ViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) {
    if (path.row >= padSampleAvailableSlices_.size())
        return;
    for (const auto& cell : tableView.visibleCells())
        cell->setSelected(false);
    const int p = int(tableView.tag());
    const int s = padSampleAvailableSlices_[path.row];
    const int index = kFirstSliceAssign + p;
    setMacroParameter(index, float(s) / float(getMacroParameterResolution(index)));
    // The pad's pictures are changed right here, because parameterUpdated renews only the labels
    // for these parameters.
    if (size_t(p) < padButtons_.size())
        for (const auto& sub : padButtons_[size_t(p)]->subviews())
            if (auto waveform = std::dynamic_pointer_cast<AUv3MedrinWaveformView>(sub)) {
                waveform->setCurrentLoop(notesToSlotLoop_());
                waveform->setCurrentSlice(s);
            }
}

void MedrinAUv3ViewController::loopButtonLongPress() {
    // Turns 0 into 1 and 1 into 0. The truncation also makes a value in between count as switched
    // on, so the first long press switches it off.
    const float latch = std::trunc(1.0f - getMacroParameter(kLoopLatch));
    setMacroParameter(kLoopLatch, latch);
    if (latch != 0)
        return;
    // The blinking may have stopped with the lamp in either state, so it is set to what the pad
    // mode calls for. The pads that the latch kept lit are then cleared.
    if (layout_->loopButton)
        layout_->loopButton->setValue(padsLoopMode_ ? 1 : 0);
    for (size_t p = 0; p < padButtons_.size(); ++p)
        setPadHighlighted_(int(p), false);
}

// While the lock is on, padSampleSelect opens no list, so a stray tap cannot change a pad's slice.
// In slice mode the timer shows the lock by blinking the slice button.
void MedrinAUv3ViewController::sliceButtonLongPress() { lockSliceSelect_ = !lockSliceSelect_; }

void MedrinAUv3ViewController::sliceButtonTimerFired() {
    if (!layout_)
        return;
    // A blinking slice button means the assignment of slices is locked, a blinking loop button
    // that the latch is on. Each tick swaps 0 and 1; the steady state comes from
    // padFunctionChanged and updateControls.
    if (!padsLoopMode_ && lockSliceSelect_ && layout_->sliceButton)
        layout_->sliceButton->setValue(1 - layout_->sliceButton->value());
    if (isLoopLatch_ != 0 && layout_->loopButton)
        layout_->loopButton->setValue(1 - layout_->loopButton->value());
}

void MedrinAUv3ViewController::scaledKeyboardNoteOn(SVScaledKeyboardPad&, int32_t note, int32_t velocity,
                                                    uint64_t timeStamp) {
    // The transpose keys below the one-shot key are not played from the screen.
    if ((note & 0xFF) < 26)
        return;
    // The loop display changes as soon as the key is pressed. When the same note later comes
    // through noteEventProceeded, the playing loop is already set and the refresh is not repeated.
    if (note >= kFirstLoopNote && note < kFirstLoopNote + kLoopSlots)
        loopSelectedAfterNote(note);
    noteOnLead(note, velocity, timeStamp);
}

void MedrinAUv3ViewController::medrinOctaveDownButtonPushed() {
    auto* host = getScale();
    if (!getPlugin() || !host)
        return;
    // The position stops at 2 going down and at 10 going up. At either end the same value is
    // simply set again. The controller gets it as a parameter too, so that it agrees with the
    // scale host.
    const int o = std::max(2, host->octavePosition - 1);
    host->SetOctavePosition(o);
    if (auto* controller = getController())
        controller->setParameter(SVPlugin_Parameter_OctPosition, velmar::ostin::core::boxed(int32_t(o)));
    updateKeyzoneView();
}

void MedrinAUv3ViewController::medrinOctaveUpButtonPushed() {
    auto* host = getScale();
    if (!getPlugin() || !host)
        return;
    const int o = std::min(10, host->octavePosition + 1);
    host->SetOctavePosition(o);
    if (auto* controller = getController())
        controller->setParameter(SVPlugin_Parameter_OctPosition, velmar::ostin::core::boxed(int32_t(o)));
    updateKeyzoneView();
}

void MedrinAUv3ViewController::updateKeyzoneView() {
    auto* host = getScale();
    if (!host || !layout_ || !layout_->keyzoneView)
        return;
    // Position 10 would start at 120 and leave just the keys up to 127, the highest MIDI note. The
    // display starts at 115 instead, from where twelve further keys reach exactly 127.
    layout_->keyzoneView->setBottomKey(host->octavePosition == 10 ? 115 : 12 * host->octavePosition);
    layout_->keyzoneView->setNumKeys(int(host->GetCurrentScaleSize()));
}

void MedrinAUv3ViewController::updateWaveformPreviewState(cg::Point location) {
    int index = 0, offset = 0;
    getSlotIndexAndOffset(location, index, offset);
    triggerNoteFromWaveformDisplay(index, true);
}

void MedrinAUv3ViewController::triggerNoteFromWaveformDisplay(int slice, bool on) {
    if (!getPlugin())
        return;
    const int n = int(currentSliceParamLoop_ + kFirstLoopNote);
    // Holds the note that the waveform started, or -1 when there is none. The methods that end a
    // preview test this value first, so they send no note-off without a note-on.
    waveformViewNoteTriggered_ = on ? (n & 0xFF) : -1;
    // The note names the loop, and the slice travels in the velocity byte with its top bit set:
    // slice 3 is sent as 0x83. Ordinary velocities end at 127, so the two kinds can be told apart.
    sendMidi(0, {uint8_t(on ? 0x90 : 0x80), uint8_t(n), uint8_t((slice | 0x80) & 0xFF)});
}

void MedrinAUv3ViewController::endWaveformDisplayNote() {
    if (waveformViewNoteTriggered_ != -1)
        triggerNoteFromWaveformDisplay(0, false);
}

void MedrinAUv3ViewController::noteEventProceeded(int status, int note, int) {
    const int k = noteNumberToPartNumber(note);
    const bool loopNote = note >= kFirstLoopNote && note < kFirstLoopNote + kLoopSlots;
    // The stop note, or the release of a loop note, drops all the slices still counted as
    // sounding. No slice then stays lit because its own end was never reported.
    if ((status == 0x90 && note == kStopNote) || (status == 0x80 && loopNote)) {
        activeSliceMap_.clear();
        updateActiveSliceMask();
    }
    // Only a change of loop causes a refresh. With following on, the knobs, lamps and waveform of
    // another loop have to come up, hence the full update; otherwise marking the playing loop is
    // enough.
    if (status == 0x90 && loopNote && note - kFirstLoopNote != currentPlaybackLoop_) {
        currentPlaybackLoop_ = note - kFirstLoopNote;
        if (waveformViewFollowLoopPlayback_) {
            currentSliceParamLoop_ = note - kFirstLoopNote;
            updateControls();
        } else {
            updateCurrentLoopPlaybackUI();
        }
    }
    // With the latch on, a key's release must not darken its pad, so the highlight is left to
    // updateCurrentLoopPlaybackUI. Notes that belong to no pad and other kinds of message also end
    // here.
    if (k < 0 || (status != 0x80 && status != 0x90) || size_t(k) >= padButtons_.size() ||
        getMacroParameter(kLoopLatch) != 0)
        return;
    setPadHighlighted_(k, status == 0x90);
}

// ---- engine notifications

bool MedrinAUv3ViewController::isOwnNotification(const fnd::Notification& notification) const {
    const fnd::Value& info = notification.userInfo;
    // A notification without an id is accepted by every open editor. One with an id must match the
    // copy taken when the observers were added, which can be read here without asking the plug-in
    // from a posting thread.
    if (!info.isDictionary() || !info.contains("uuid"))
        return true;
    return !instanceUuid_.empty() && info["uuid"].asString() == instanceUuid_;
}

void MedrinAUv3ViewController::runOnMain_(std::function<void()> block) {
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    auto guarded = [weakSelf, block = std::move(block)] {
        if (weakSelf.lock())
            block();
    };
    // On the main thread the block runs at once, so its effect is there when the call returns.
    // From another thread it is queued, and it is dropped if the controller has gone before its
    // turn comes.
    if (fnd::RunLoop::main().isOwnerThread())
        guarded();
    else
        fnd::DispatchQueue::main().async(std::move(guarded));
}

void MedrinAUv3ViewController::tooManySlices(const fnd::Notification& notification) {
    if (!isOwnNotification(notification))
        return;
    // Shown once the current popover (the loop browser) has gone, from the main queue.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    fnd::DispatchQueue::main().async([weakSelf] {
        if (auto self = std::static_pointer_cast<MedrinAUv3ViewController>(weakSelf.lock()))
            self->throwAlert();
    });
}

void MedrinAUv3ViewController::throwAlert() {
    // Whatever is presented now is dismissed first, so that the alert is not put up on top of the
    // loop browser.
    dismissViewController(true, [] {});
    auto alert = ui::AlertController::alertControllerWithTitle(
        "Rex Loop Truncated", "The Rex file has too many slices, so it has been truncated.",
        ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::actionWithTitle("OK", ui::AlertActionStyle::Default));
    presentViewController(alert, true);
    ++alertsShown_;
}

void MedrinAUv3ViewController::newRexFileWillLoad(const fnd::Notification& notification) {
    // Only the editor of the instance whose browser chose the file resets its slot.
    const fnd::Value& info = notification.userInfo;
    if (!info.isDictionary() || !info.contains("uuid") || !isOwnNotification(notification))
        return;
    runOnMain_([this] {
        // resetCurrentParams works on the current mode, so the mode is borrowed for each of the
        // seven parameters in turn and restored afterwards. All of it happens within one block on
        // the main thread, so no refresh comes in between.
        const int64_t mode = currentParamMode_;
        for (int m = 0; m < kPreviewMode; ++m) {
            currentParamMode_ = m;
            resetCurrentParams(loadingLoopSlot_);
        }
        currentParamMode_ = mode;
    });
}

void MedrinAUv3ViewController::sliceActivated(int slice, bool on) {
    if (on) {
        if (slice < 0 || slice >= getNumSlices(currentSliceParamLoop_))
            return;
        auto found = activeSliceMap_.find(slice);
        // A slice can start again before its earlier note has ended, so starts are counted. After
        // two starts and one end the count is 1 and the slice stays lit; only the second end
        // removes it.
        if (found != activeSliceMap_.end()) {
            ++found->second.count;
            return;
        }
        // The strip's place is taken at the first start and kept until the slice ends, so
        // updateActiveSliceMask does not have to ask the engine for the notes again.
        activeSliceMap_[slice] = {calcSliderRect(slice), 1};
        updateActiveSliceMask();
        return;
    }
    auto found = activeSliceMap_.find(slice);
    if (found == activeSliceMap_.end())
        return;
    if (--found->second.count <= 0) {
        activeSliceMap_.erase(found);
        updateActiveSliceMask();
    }
}

void MedrinAUv3ViewController::sliceTriggeredOn(const fnd::Notification& notification) {
    if (!isOwnNotification(notification))
        return;
    // Slices of loops that are not on show are passed over. The fallback -1 equals no slot, so a
    // notification without a loop number is dropped too.
    if (infoInt(notification, Tessaro::TriggeredSliceOnLoopNumber, -1) != currentSliceParamLoop_)
        return;
    const int slice = int(infoInt(notification, Tessaro::TriggeredSliceOnNoteNumber)) - kFirstSliceNote;
    runOnMain_([this, slice] { sliceActivated(slice, true); });
}

void MedrinAUv3ViewController::sliceTriggeredOff(const fnd::Notification& notification) {
    if (!isOwnNotification(notification))
        return;
    const int slice = int(infoInt(notification, Tessaro::TriggeredSliceOffNoteNumber)) - kFirstSliceNote;
    runOnMain_([this, slice] { sliceActivated(slice, false); });
}

void MedrinAUv3ViewController::receivedLoopTrigger(const fnd::Notification& notification) {
    if (!isOwnNotification(notification))
        return;
    const int loop = int(infoInt(notification, Tessaro::LoopTriggerLoopNumber));
    // A loop triggered inside the engine is passed on as a note-on for that loop. It thus takes
    // the same path as a played key, and following, loop numbers and pad lights need no second
    // version.
    runOnMain_([this, loop] { noteEventProceeded(0x90, loop + kFirstLoopNote, 64); });
}

void MedrinAUv3ViewController::keypressTranspose(const fnd::Notification& notification) {
    if (!isOwnNotification(notification))
        return;
    const int t = int(infoInt(notification, Tessaro::TransposeValue));
    runOnMain_([this, t] {
        // The notification carries a step number, which is divided by the number of steps less
        // one: with 25 steps, 12 becomes 0.5. The minimum of 2 keeps the divisor from being 0.
        const auto steps = std::max<uint64_t>(2, getMacroParameterResolution(kGlobalTransSemi));
        setMacroParameter(kGlobalTransSemi, float(t) / float(steps - 1));
    });
}

void MedrinAUv3ViewController::rexFileLoadFinished(const fnd::Notification& notification) {
    if (!isOwnNotification(notification))
        return;
    const int slot = int(infoInt(notification, Tessaro::FileLoadLoopSlot));
    // The stored slice values go back to the engine through the parameter path, and the
    // display follows, both from the main thread.
    runOnMain_([this, slot] {
        if (!getProcessor() || !getRexPlugin())
            return;
        resendSliceIdParameters();
        if (!layout_ || !layout_->waveformViewActive)
            return;
        layout_->waveformViewActive->updateWaveformForLoopIndex(slot, slot == currentSliceParamLoop_);
        layout_->waveformViewInactive->updateWaveformForLoopIndex(slot, slot == currentSliceParamLoop_);
        for (int i = 0; i < int(padButtons_.size()); ++i) {
            // There are eight pads and eight loop slots, so the pad index serves as the slot
            // number for the file names as well.
            updateRexNamesLabels(i);
            updatePadWaveform(i, slot, notesToSlotLoop_() == slot);
        }
        if (slot == currentSliceParamLoop_)
            updateWaveformView();
        updatePadLabels();
    });
}

// The drawing still under way in the waveform views is finished first, and the main run loop is
// then worked off. The other way round, anything the drawing hands to the main loop would still be
// waiting on return.
void MedrinAUv3ViewController::finishWaveformRendering() {
    if (!layout_)
        return;
    for (const auto& waveform : {layout_->waveformViewInactive, layout_->waveformViewActive})
        if (waveform)
            waveform->finishRendering();
    for (const auto& pad : padButtons_)
        for (const auto& sub : pad->subviews())
            if (auto* waveform = dynamic_cast<AUv3MedrinWaveformView*>(sub.get()))
                waveform->finishRendering();
    fnd::RunLoop::main().runUntilIdle();
}

/*
 * Declares the editor's controller with a button and a page view of its own. Touches over the
 * waveform go through forwardWaveformTouches to the swipe mediator, which answers through the
 * controller's delegate overrides, and the slice parameter methods turn positions into parameter
 * values and back. In the other direction the engine's notifications arrive at handlers that may
 * be entered on any thread, while the state fields are plain, unlocked members. The edited loop
 * and the playing loop are separate numbers. Layout, scale host and timer start out empty, so code
 * that can run ahead of the set-up has to allow for null.
 */
#pragma once

// The Medrin editor: four pages under a header (program section, three tabs, master
// level). Page 0 edits the loop slots: the edited loop's waveform with one slider per
// slice for the chosen slice parameter (or a trigger surface in "Prvw" mode), its name
// and tempo, level, transpose and the loop-file and loop-select buttons. Page 1 holds
// the synth controls, page 2 the keyboard with its keyzone strip, page 3 eight pads that
// play loops or slices. Everything is written as macro parameters; the slice parameters
// keep one byte per loop slot in their 64-bit id values. The engine's notifications of
// this instance move the display; they may come from any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AUv3MedrinWaveformView.h"
#include "AUv3RexFileImportViewController.h"
#include "MedrinSliceTableViewController.h"
#include "MedrinTooltipProvider.h"
#include "RexUILayout.h"
#include "SVPieIndicatorView.h"
#include "foundation/NotificationCenter.h"
#include "scale/ScaleHostEventListener.h"
#include "ui/AUv3TimerObject.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/MomentarySwitch.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVImageKnob.h"
#include "ui/SVSlider.h"
#include "ui/SorvikInstrumentEditorController.h"
#include "ui/TableView.h"
#include "ui/VISegmentedControl.h"

namespace velmar::sorvik::plugin::rex {
// A forward declaration is enough because this header only hands out a RexPlugin pointer; a source
// file that calls into the engine needs the full type.
class RexPlugin;
}

// The Medrin artwork lies in the extension's own bundle.
using MedrinImageLocator = SVExtensionImageLocator;

// A three-state button that also reports a long press.
class MedrinLongPressToggleButton : public ToggleButton {
public:
    using ToggleButton::ToggleButton;
    // The constructors are inherited from ToggleButton and know nothing of the recognizer, so a
    // new button has no long press until a handler is given here.
    void setLongPressHandler(std::function<void()> handler);
    // All four touch phases are overridden so that a press can be followed from its start to its
    // end or cancellation. A phase that was left out could leave the recognizer in the middle of a
    // press.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;

private:
    // Null in a freshly made button, so the touch methods must check it before use. Being a
    // unique_ptr, it also makes the button non-copyable.
    std::unique_ptr<ui::LongPressGestureRecognizer> longPress_;
};

// The keys page: touches over the keyboard and the octave buttons pass through to them.
class MedrinKeyboardPage : public ui::ImageView {
public:
    MedrinKeyboardPage(const cg::Rect& frame, const cg::Rect& keyboard, const cg::Rect& octaveUp,
                       const cg::Rect& octaveDown)
        : ui::ImageView(frame), keyboardFrame_(keyboard), octaveUpFrame_(octaveUp), octaveDownFrame_(octaveDown) {}
    bool pointInside(cg::Point point, const ui::Event* event) const override;

private:
    // Copies taken at construction, with no setter: if the keyboard or an octave button is moved
    // later, these areas stay where they were and the page has to be made anew.
    cg::Rect keyboardFrame_, octaveUpFrame_, octaveDownFrame_;
};

// One object is the mediator's delegate, the slice table's data source and delegate, and the
// source of the layout allowances, so their callbacks work directly on the same fields. A change
// to a shared field such as the edited loop therefore has to be checked against each of these
// roles.
class MedrinAUv3ViewController : public SorvikInstrumentEditorController,
                                 public MedrinSwipeSliderMediatorDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public EditorLayoutAllowances {
public:
    using RexPlugin = velmar::sorvik::plugin::rex::RexPlugin;
    // Tied to the storage format: eight slots of one byte fill a 64-bit id value exactly, so a
    // ninth slot would have no byte to live in.
    static constexpr int kLoopSlots = 8;
    // Also the number of slices that fit on the keyboard: counted from kFirstSliceNote, the last
    // one is 36 + 91 = 127, the highest MIDI note.
    static constexpr int kMaxSlices = 92;
    // The slice range holds 711 - 68 + 1 = 644 ids, which is 7 x 92: seven slice parameters with
    // one id for each possible slice. Changing kMaxSlices alone would break this sum.
    static constexpr int kFirstSliceParameter = 68;
    static constexpr int kLastSliceParameter = 711;
    // Follows the slice range directly, so a slice index computed one past the end would land on
    // the loop latch instead of failing.
    static constexpr int kLoopLatch = 712;
    static constexpr int kNotesToSlot = 58;
    static constexpr int kTrigNextLoop = 57;
    static constexpr int kMasterLevel = 56;
    static constexpr int kFilterMode = 37;
    static constexpr int kLfoSync = 43;
    static constexpr int kLfoRate = 45;
    static constexpr int kLfoWaveform = 44;
    static constexpr int kLfoDest = 47;
    static constexpr int kGlobalTransSemi = 55;
    // Ids 60 to 67 lie between this one and the first slice parameter, room for exactly the eight
    // pads.
    static constexpr int kFirstSliceAssign = 60;
    // Modes 0 to 6 use up the 644 slice ids, so this mode has no parameters of its own. An eighth
    // block of 92 would begin at 68 + 7 x 92 = 712, which is kLoopLatch; code that computes an id
    // from the mode must leave this mode out.
    static constexpr int kPreviewMode = 7;
    // The loop notes run from 28 to 35, one for each slot, between the stop note 27 and the first
    // slice note 36. The three ranges touch, so none can grow without moving its neighbour.
    static constexpr int kFirstLoopNote = 28;
    static constexpr int kStopNote = 27;
    static constexpr int kFirstSliceNote = 36;
    // About the length of the flick interval in host ticks on the original devices.
    static constexpr double kFlickSeconds = 0.0375;
    static constexpr double kWaveformWidth = 512;
    static constexpr double kWaveformHeight = 115;
    // Only declared here and defined once in a source file. The keyzone strip has its own constant
    // of the same name, so a new colour here does not reach the strip.
    static const ui::Color kOrange;

    explicit MedrinAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~MedrinAUv3ViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;

    // Set-up, in the order viewDidLoad runs it.
    void setupBaseView();
    void setupOutlets();
    // The timer pointer is null until this has run and again once the timer is disposed of;
    // startTimer and stopTimer are separate steps that concern only its running.
    void createTimer();
    void disposeTimer();
    void setupProgramSection();
    void setupMedrinTooltipColor();
    void setupTab();
    void setupMacroControls();
    void setupControls();
    void setupPads();
    void setupKeyboard();
    void setupWaveformControl();
    void setupOtherControls();
    void layoutPads();
    // Registration and removal belong together: the ids kept in rexObservers_ are what identifies
    // the observers, and hasRexObservers_ tells whether they are in place. Registering twice
    // without a removal between would deliver each notification twice.
    void addRexObserver();
    void removeRexObserver();
    void releaseOutlets();

    // Queries.
    RexPlugin* getRexPlugin() const;
    // Lends a pointer the editor keeps owning. It is null as long as rexScaleHost_ has not been
    // created, and it must not be kept beyond the editor's life.
    scale::ScaleHost* getScale() const override { return rexScaleHost_.get(); }
    std::vector<std::shared_ptr<SVScaledKeyboardPad>> retrieveKeyboards() const;
    std::vector<std::shared_ptr<ui::View>> retrieveDrumPadViews() const override;
    // Fixed to false: this editor has no chord mode to report to its base class.
    bool retrieveChordMode() override { return false; }
    std::string getUuid() const;
    int getCurrentNumSlices() const;
    int getNumSlices(int64_t loop) const;
    bool isLoopLoadedAtIndex(int64_t loop) const;
    // The defaults, an empty name and zeros, describe a slot about which nothing is known, so a
    // reader must not divide by bpm or length without a check.
    struct LoopInfo {
        std::string fileName;
        int64_t bpm = 0;
        int64_t length = 0;
        int64_t timeSignature = 0;
    };
    LoopInfo getRexFileInfo(int64_t loop) const;
    // (Ticks, Duration) of every slice in order.
    struct SliceNote {
        int64_t note = 0, velocity = 0, ticks = 0, duration = 0;
    };
    std::vector<SliceNote> getLoopNotes(int64_t loop, bool ignoreAltGroup = true) const;
    std::vector<float> getSliceParameterValues(int64_t mode, int64_t loop, int count) const;
    int retrieveTooltipDisplayValue(int index) const;
    static std::string loopInfoLine(const LoopInfo& info);
    static cg::Rect keyboardFrame() { return {78, 241, 657, 207}; }
    // Both octave buttons end left of the keyboard, at x 70 and 71 against its start at 78, so the
    // three areas never overlap and a touch belongs to one of them at most.
    static cg::Rect octaveDownFrame() { return {23, 393, 47, 42}; }
    static cg::Rect octaveUpFrame() { return {24, 332, 47, 42}; }
    static cg::Rect progButtonFrame() { return {57, 68, 225, 14}; }
    static cg::Rect progDisplayFrame() { return {57, 67, 225, 14}; }
    // Covers x 194 to 706 and y 185.5 to 300.5 on the page. Locations given to the trigger surface
    // are relative to this origin: a touch at page x 294 is waveform x 100.
    static cg::Rect waveformViewFrame() { return {194, 185.5, kWaveformWidth, kWaveformHeight}; }
    static cg::Rect calcSliderRect(int slice, const std::vector<SliceNote>& notes);
    // Fetches the edited loop's whole note list on each call. Code that places many sliders does
    // better to fetch the list once and pass it to the static overload, which also keeps all
    // rectangles based on the same notes.
    cg::Rect calcSliderRect(int slice) const { return calcSliderRect(slice, getLoopNotes(currentSliceParamLoop_)); }

    // Refresh.
    void updateControls() override;
    void parameterUpdated(int index) override;
    void updateControlValue(ui::View& control) override;
    void controlValueChanged(ui::Control& sender) override;
    void updateWaveformView();
    void updateSliceParamSliders(int64_t mode);
    void updateActiveSliceMask();
    void updateRexNamesLabels(int64_t loop);
    void updatePadsForLoop();
    void updatePadWaveform(int pad, int64_t loop, bool update);
    void updatePadImageCache(int pad);
    void updateBackgroundImages();
    void updateTabButtons();
    void updatePage() override { showPageLayout(); }
    void showPageLayout();
    void updateFilterLEDBank();
    void updateLfoWaveLEDBank();
    void updateLfoDestLEDBank();
    void updateSliceParamButtons();
    void updateCurrentLoopPlaybackUI();
    void updatePadLabels();
    void updateKeyzoneView();
    // Sends the stored slice id values the engine does not hold yet, through the parameter path.
    void resendSliceIdParameters();

    // Actions.
    void tabButtonPushed(ui::Control& sender);
    void performancePageChanged(ui::Control& sender);
    void medrinButtonControlValueChanged(ui::Control& sender);
    void sliceEditParamButtonPushed(ui::Control& sender);
    void rexSelectWaveformButtonPushed(ui::Control& sender);
    void rexFileButtonPushed(ui::Control& sender);
    void toggleFollowLoopPlayback(ui::Control& sender);
    // Acts on the loop being edited, not on the one playing; the two can differ.
    void resetCurrentParamsButtonPushed() { resetCurrentParams(currentSliceParamLoop_); }
    void resetCurrentParams(int64_t loop);
    void flushCurrentSliceParams();
    void updateAllSliceParamMacro();
    void medrinProgramControlPushed(ui::Control& sender);

    // Slice parameters.
    static int calcParamIndex(int64_t mode, int slice);
    static int calCenterValueIndex(int64_t mode);
    // The id value behind one parameter carries a byte for each loop slot, so a write for one loop
    // has to leave the other seven bytes as they are. Otherwise editing loop 0 would change the
    // same slice in loops 1 to 7.
    void setSliceParamValue(float value, int index, int64_t loop);
    // Takes no loop, unlike the setter.
    float getSliceParamValue(int index) const;
    int sliceParameterSteps(int index) const;
    // Hit test for the mediator: the results come back through the two reference arguments, so the
    // caller has to supply both variables. It is const and must not change the editor's state.
    void getSlotIndexAndOffset(cg::Point point, int& index, int& offset) const override;
    void swipeDidEnter(SwipeSliderMediator& mediator, int index, cg::Point at) override;
    void swipeDidMoved(SwipeSliderMediator& mediator, int index, cg::Point at) override;
    void swipeDidExit(SwipeSliderMediator& mediator, int index, cg::Point at) override;
    bool enterPartSlider(int index);
    void doDummySliderValueEvent(int index, cg::Point at);
    void leavePartSlider(int index, cg::Point at);
    void showPartSlidersTooltip(int index);
    void showMedrinTooltip(ui::Control& control);
    void showMedrinTooltip(ui::View& control, int index);

    // Pads, keyboard and notes.
    int calcNoteNumber(int64_t pad) const;
    int noteNumberToPartNumber(int note) const;
    int padSlice(int pad) const;
    void padTouchedDown(ui::Control& sender);
    void padTouchedUp(ui::Control& sender);
    void padFunctionChanged(ui::Control& sender);
    void padSampleSelect(ui::Control& sender);
    int activeLatchLoop() const;
    void loopButtonLongPress();
    void sliceButtonLongPress();
    void startTimer();
    void stopTimer();
    void sliceButtonTimerFired();
    void scaledKeyboardNoteOn(SVScaledKeyboardPad& pad, int32_t note, int32_t velocity, uint64_t timeStamp) override;
    void medrinOctaveDownButtonPushed();
    void medrinOctaveUpButtonPushed();
    // The trigger surface's touch-down at `location` (the waveform's coordinates).
    void updateWaveformPreviewState(cg::Point location);
    // Goes through the same method as a note-on, with `on` false and slice 0 as the argument, so
    // starting and stopping share one path.
    void stopWaveformPreview() { triggerNoteFromWaveformDisplay(0, false); }
    void triggerNoteFromWaveformDisplay(int slice, bool on);
    void endWaveformDisplayNote();
    void noteEventProceeded(int status, int note, int velocity);
    void loopSelectedAfterNote(int note);
    void showPlayingWaveform(ui::View& pad, bool playing);

    // Engine notifications.
    bool isOwnNotification(const fnd::Notification& notification) const;
    void tooManySlices(const fnd::Notification& notification);
    void newRexFileWillLoad(const fnd::Notification& notification);
    void sliceTriggeredOn(const fnd::Notification& notification);
    void sliceTriggeredOff(const fnd::Notification& notification);
    void receivedLoopTrigger(const fnd::Notification& notification);
    void keypressTranspose(const fnd::Notification& notification);
    void rexFileLoadFinished(const fnd::Notification& notification);
    void throwAlert();
    void sliceActivated(int slice, bool on);

    // Slice list.
    size_t numberOfRowsInSection(ui::TableView&, size_t) override { return padSampleAvailableSlices_.size(); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    void willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

    // Touches over the slice sliders go to the swipe mediator.
    void forwardWaveformTouches(int phase, const ui::TouchSet& touches, const ui::Event* event);
    // Waits for every waveform image being made (drawing, tests).
    void finishWaveformRendering();

    // State.
    RexUILayout* layout() const { return layout_.get(); }
    // Gives 0 without a layout, the same number as the loop page, so a caller that must tell the
    // two apart has to look at layout().
    int64_t currentPage() const { return layout_ ? int64_t(layout_->currentPageNumber) : 0; }
    int64_t currentParamMode() const { return currentParamMode_; }
    int64_t currentSliceParamLoop() const { return currentSliceParamLoop_; }
    int64_t currentPlaybackLoop() const { return currentPlaybackLoop_; }
    bool padsLoopMode() const { return padsLoopMode_; }
    bool lockSliceSelect() const { return lockSliceSelect_; }
    bool waveformViewFollowLoopPlayback() const { return waveformViewFollowLoopPlayback_; }
    int waveformViewNoteTriggered() const { return waveformViewNoteTriggered_; }
    int loadingLoopSlot() const { return loadingLoopSlot_; }
    bool hasRexObservers() const { return hasRexObservers_; }
    bool isFlick() const { return isFlick_; }
    const std::string& backgroundImageName() const { return backgroundImageName_; }
    struct ActiveSlice {
        cg::Rect rect;
        int count = 0;
    };
    const std::map<int, ActiveSlice>& activeSliceMap() const { return activeSliceMap_; }
    const std::vector<std::shared_ptr<MomentarySwitch>>& padButtons() const { return padButtons_; }
    const std::vector<std::shared_ptr<ui::Label>>& padLabels() const { return padLabels_; }
    const std::vector<std::shared_ptr<ui::Button>>& padSelectButtons() const { return padSelectButtons_; }
    const std::vector<std::shared_ptr<ui::Button>>& trigNextLoopButtons() const { return trigNextLoopButtons_; }
    const std::vector<std::shared_ptr<ui::Button>>& rexFileButtons() const { return rexFileButtons_; }
    const std::vector<std::shared_ptr<ui::Button>>& sliceParamButtons() const { return sliceParamButtons_; }
    const std::shared_ptr<ui::Button>& resetButton() const { return resetButton_; }
    const std::vector<int>& padSampleAvailableSlices() const { return padSampleAvailableSlices_; }
    MedrinSwipeSliderMediator& partSliderMediator() { return partSliderMediator_; }
    const std::vector<std::shared_ptr<SVMedrinVerticalSlider>>& partSliders() const { return partSliders_; }
    // Locks a weak reference: the result is null once the import controller is gone, and it stays
    // alive only while the caller holds the returned pointer.
    std::shared_ptr<SVSampleImportTabViewController> importViewController() const { return importViewController_.lock(); }
    int alertsShown() const { return alertsShown_; }

protected:
    // Null before the layout exists.
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }

private:
    std::shared_ptr<ToggleButton> makeToggle_(const cg::Rect& frame, const std::string& off, const std::string& on,
                                              const std::string& hilited, bool longPress = false);
    std::shared_ptr<ui::Label> makeLabel_(const cg::Rect& frame, double size, ui::TextAlignment alignment);
    std::vector<SRVStateImage> knobImages_(const std::string& base) const;
    std::shared_ptr<SVImageKnob> makeImageKnob_(const cg::Rect& frame, int index, uint64_t resolution);
    // Takes the block by value, so it can outlive the calling method. Capture what it needs by
    // value too, since a reference to a local of the caller could be dangling by the time it runs.
    void runOnMain_(std::function<void()> block);
    void updateControlValue_(ui::View& control);
    void setFittingText_(ui::Label& label, const std::string& text, double size);
    void setPadHighlighted_(int pad, bool on);
    void addKnobActions_(ui::Control& control);
    // Turns the shown number, which counts slots from 1, into a loop index from 0: a shown 3 means
    // loop 2. A shown 0 gives -1, which must not be used as an index.
    int notesToSlotLoop_() const { return retrieveTooltipDisplayValue(kNotesToSlot) - 1; }

    std::shared_ptr<MedrinTooltipProvider> medrinTooltips_;
    std::unique_ptr<RexUILayout> layout_;
    // Keyed by slice number. Each entry has a count instead of a flag, so it can express that the
    // same slice is on more than once.
    std::map<int, ActiveSlice> activeSliceMap_;
    bool padsLoopMode_ = true;
    bool waveformViewFollowLoopPlayback_ = false;
    bool isFlick_ = false;
    bool lockSliceSelect_ = false;
    bool hasRexObservers_ = false;
    // Starts at -1 because 0 is already a real slice.
    int waveformViewNoteTriggered_ = -1;
    int loadingLoopSlot_ = 0;
    int previousEnteredSlider_ = 0;
    int isLoopLatch_ = 0;
    int alertsShown_ = 0;
    // Slice editing, the reset button and the slider rectangles use this loop;
    // currentPlaybackLoop_ can point elsewhere, so swapping one for the other edits the wrong
    // slot.
    int64_t currentSliceParamLoop_ = 0;
    int64_t currentPlaybackLoop_ = 0;
    // The page opens as a trigger surface, so until another mode is chosen there is no slice
    // parameter behind the waveform.
    int64_t currentParamMode_ = kPreviewMode;
    uint64_t flickStartTime_ = 0;
    double flickInterval_ = 0;
    cg::Point flickStartPoint_{};
    std::string backgroundImageName_;
    std::unique_ptr<SVImageDistributor> imageManager_;
    std::vector<std::shared_ptr<MomentarySwitch>> padButtons_;
    std::vector<std::shared_ptr<ui::Label>> padLabels_;
    std::vector<std::shared_ptr<ui::Button>> padSelectButtons_;
    std::vector<std::shared_ptr<ui::Button>> trigNextLoopButtons_;
    std::vector<std::shared_ptr<ui::Button>> rexFileButtons_;
    std::vector<std::shared_ptr<ui::Button>> sliceParamButtons_;
    std::shared_ptr<ui::Button> resetButton_;
    std::vector<int> padSampleAvailableSlices_;
    std::vector<std::shared_ptr<SVMedrinVerticalSlider>> partSliders_;
    // Declared ahead of rexScaleHost_ on purpose of lifetime: members are destroyed in reverse
    // order, so the host goes first and the listener is still there while it does. Keep this
    // order.
    std::unique_ptr<scale::ScaleHostEventListener> scaleHostEventListener_;
    std::unique_ptr<scale::ScaleHost> rexScaleHost_;
    MedrinSwipeSliderMediator partSliderMediator_;
    std::unique_ptr<AUv3TimerObject> sliceLockBlinkTimer_;
    std::shared_ptr<AUv3TimerObjectDelegate> timerDelegate_;
    // Weak, so the editor does not keep a closed import screen alive.
    std::weak_ptr<SVSampleImportTabViewController> importViewController_;
    std::vector<fnd::NotificationCenter::ObserverId> rexObservers_;
    bool resendScheduled_ = false;
    bool updatingControl_ = false;
    std::string instanceUuid_;
};

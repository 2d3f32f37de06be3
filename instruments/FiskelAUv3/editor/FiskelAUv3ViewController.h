/*
 * Declares the controller that binds the editor's controls to the instrument's macro parameters,
 * plus a small image view that passes waveform touches on through a callback. Two pieces of state
 * decide what the user is working on: currentPage_ selects one of three pages and
 * currentParamMode_ selects what the part sliders stand for. Changes are addressed by a plain
 * parameter index, or by a part together with a mode, which calcParamIndex turns into such an
 * index. The vectors of controls and the shared pointers to views start out empty, so the setup
 * methods have to run before anything that indexes or dereferences them.
 */
#pragma once

// The Fiskel editor: a header (program section, SAMPLE / ARP / EFFECT page buttons, the
// arpeggiator switch and the sample button), three pages in one area and sixteen pads.
// The SAMPLE page shows the sample's waveform under sixteen part sliders that edit one
// parameter of every part in the chosen mode, or the region markers in MARKER mode.
// Everything is written as macro parameters: 0 the sample, 11 per part from 11p + 1
// (start, end, pitch, attack, decay, reverse, level, pan, group, effect send, repeat),
// then 177..183 (effect type, edits, volume, arpeggiator switch, mode and rate).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FiskelFxLibrary.h"
#include "FiskelTooltipProvider.h"
#include "SVFiskelDetailEditViewController.h"
#include "SVFiskelRegionEditView.h"
#include "ui/SVFiskelVerticalSlider.h"
#include "SVFiskelWaveformImageCreator.h"
#include "ui/SwipeSliderMediator.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Timer.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/AUv3RippleAnimationController.h"
#include "ui/MomentarySwitch.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SVTouchPadControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/SorvikInstrumentEditorController.h"

// The waveform view: an image view that hands its touches to the editor.
class FiskelWaveformView : public ui::ImageView {
public:
    using Handler = std::function<void(int phase, const ui::TouchSet&, const ui::Event*)>;
    explicit FiskelWaveformView(const cg::Rect& frame) : ui::ImageView(frame) {}
    // Replaces the previous handler. Passing an empty function turns forwarding off, because
    // forward_ tests for that.
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // The phase numbers are the contract with the handler: 0 for began, 1 for moved, 2 for
    // finished. These overrides do not call the base class, so a touch goes no further than the
    // handler.
    void touchesBegan(const ui::TouchSet& t, const ui::Event* e) override { forward_(0, t, e); }
    void touchesMoved(const ui::TouchSet& t, const ui::Event* e) override { forward_(1, t, e); }
    void touchesEnded(const ui::TouchSet& t, const ui::Event* e) override { forward_(2, t, e); }
    // A cancelled touch is reported with the same phase as an ended one. The handler can therefore
    // release its tracking state in one place, but it cannot tell the two cases apart.
    void touchesCancelled(const ui::TouchSet& t, const ui::Event* e) override { forward_(2, t, e); }

private:
    void forward_(int phase, const ui::TouchSet& t, const ui::Event* e) {
        // Calling an empty std::function throws std::bad_function_call, so touches that arrive
        // before a handler is set are dropped here.
        if (handler_)
            handler_(phase, t, e);
    }
    // The view owns whatever the handler captures. Capturing a shared pointer to an object that
    // owns this view would form a cycle and keep both alive.
    Handler handler_;
};

// The Fiskel artwork lies in the extension's own bundle.
using FiskelImageLocator = SVExtensionImageLocator;

// The controller is itself the delegate of the swipe mediator and the detail panel, and both data
// source and delegate of the effect table, so their callbacks arrive as the overrides below. The
// warp pad is the exception: its delegate is a separate object, held in xyPadDelegate_.
class FiskelAUv3ViewController : public SorvikInstrumentEditorController,
                                 public SwipeSliderMediatorDelegate,
                                 public SVFiskelDetailEditViewControllerDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public EditorLayoutAllowances {
public:
    // The program arrows sit at the ends of the program plate.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;
    static constexpr int kPartCount = 16;
    // Part p owns the eleven indices from 11p + 1 to 11p + 11. Part 3, for example, covers 34 to
    // 44.
    static constexpr int kPartStride = 11;
    static constexpr int kSampleParameter = 0;
    // The first index after the part blocks: one sample parameter plus 16 * 11 part parameters
    // makes 177. The number is written out rather than computed, so a change to kPartCount or
    // kPartStride means changing this and the six constants that follow.
    static constexpr int kFxType = 177;
    static constexpr int kFxEdit1 = 178;
    static constexpr int kFxEdit2 = 179;
    static constexpr int kVolume = 180;
    static constexpr int kArpSwitch = 181;
    static constexpr int kArpMode = 182;
    static constexpr int kArpRate = 183;
    // The last of the kModeCount modes, which run from 0 to 9. It is the one that shows region
    // markers instead of part sliders, so code that loops over the slider modes has to leave it
    // out.
    static constexpr int kMarkerMode = 9;
    static constexpr int kModeCount = 10;
    static constexpr int kFirstPadNote = 36;
    static constexpr int kPadVelocity = 100;
    static constexpr double kLongPressInterval = 0.75;
    // The values double as indices into pageCreated_, so they must stay 0 to 2. A fourth page
    // would need a larger array and a new bound in isPageCreated.
    enum Page : int64_t { kSamplePage = 0, kArpPage = 1, kEffectPage = 2 };

    explicit FiskelAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~FiskelAUv3ViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void parameterUpdated(int index) override;
    // The base class's refresh hook leads to the same full update that the editor calls directly,
    // so there is one path to maintain.
    void updateControls() override { updateAllControls(); }
    void updateAllControls();
    void updateFiskelControlValue(ui::View& control);
    void fiskelControlValueChanged(ui::Control& sender);

    // Pages.
    void pageButtonPushed(ui::Control& sender);
    bool setupCurrentPage();
    void createPage(int64_t page);
    void layoutControls();
    int64_t currentPage() const { return currentPage_; }
    // The range test must come before the cast: a page of -1 would turn into a huge size_t and
    // read far outside the array. With the short circuit, any unknown page simply counts as not
    // created.
    bool isPageCreated(int64_t page) const { return page >= 0 && page < 3 && pageCreated_[size_t(page)]; }

    // Timer.
    void startTimer();
    void stopTimer();
    void timerFired();

    // Pads.
    void padTouchedDown(ui::Control& sender);
    void padTouchedUp(ui::Control& sender);
    void setPadState(int pad, bool on, bool animated);
    static ui::Color retrieveHighlightColor(int index, double alpha = 0.7);

    // Part sliders and modes.
    static int calcParamIndex(int64_t mode, int part);
    // Like the other static helpers here, this sees no instance, so the caller has to pass the
    // mode in; currentParamMode_ is not consulted.
    static int calcCenterValueIndex(int64_t mode);
    static int coarseStep(int64_t mode);
    static ui::Color modeButtonColor(int64_t mode);
    // Columns advance by 41 points but are 42 wide, so neighbours share a one-point strip: part 0
    // spans x 57 to 99 and part 1 spans 98 to 140. Part 15 ends at 714. The part is not range
    // checked.
    static cg::Rect calcSliderRect(int part) { return {57.0 + 41 * part, 108, 42, 160}; }
    void sliderModeButtonPushed(ui::Control& sender);
    void sliderModeButtonTrackingCancelled();
    void setCurrentParamMode(int64_t mode);
    int64_t currentParamMode() const { return currentParamMode_; }
    void hiliteModeButton();
    void longPressTimerFired();
    void disposeLongPressTimer();
    // The pointer itself is the pending flag. Whoever ends the long press, by firing or by
    // cancelling, has to reset longPressTimer_ to null, or this keeps answering true.
    bool longPressPending() const { return longPressTimer_ != nullptr; }
    // Clears only the parameter of the mode now selected, across the parts; the other modes keep
    // their values.
    void clearButtonPushed() { resetPartParameters(currentParamMode_); }
    void resetPartParameters(int64_t mode);
    void setFloatParam(int index, float value);
    int stepCount(int index) const;

    // Detail panel.
    void presentDetailEditViewController();
    void dismissDetailEditViewController(bool animated);
    const std::shared_ptr<SVFiskelDetailEditViewController>& detailPanel() const { return subVc_; }
    void shiftMacroParameter(SVFiskelDetailEditViewController& sender, int part, int amount) override;
    // An overload for callers that have no detail panel to name as the sender.
    void shiftMacroParameter(int part, int amount);

    // Swipe editing.
    void swipeDidEnter(SwipeSliderMediator& mediator, int index, cg::Point at) override;
    void swipeDidMoved(SwipeSliderMediator& mediator, int index, cg::Point at) override;
    void swipeDidExit(SwipeSliderMediator& mediator, int index, cg::Point at) override;
    void highlightPartSlider(int part, bool on);
    void cancelPartSliderTracking();
    // Touches on the waveform view, handed to the swipe mediator.
    void touchesBegan(const ui::TouchSet& touches, const ui::Event* event);
    void touchesMoved(const ui::TouchSet& touches, const ui::Event* event);
    // Serves cancelled touches as well, since the waveform view reports both endings as phase 2.
    // That is why there is no fourth method for cancellation.
    void touchesEnded(const ui::TouchSet& touches, const ui::Event* event);

    // Sample page.
    uint64_t retrieveCurrentSampleHash() const;
    std::string retrieveSampleName(uint64_t identifier) const;
    std::string retrieveSamplePath(uint64_t identifier) const;
    void updateWaveformInfo();
    void setupWaveformImage(uint64_t identifier, cg::Size size);
    void updateEditRegion();
    void regionChanged();
    void processSlice(uint64_t identifier, bool force);
    void sampleChanged(const fnd::Notification& notification);
    void sampleButtonPushed(ui::Control& sender);
    // Zero until a sample's length has been stored, so test it before dividing by it or scaling
    // region positions with it.
    uint32_t currentSampleFrames() const { return currentSampleFrames_; }
    // Waits until every waveform render asked for so far has been applied (tests, drawing).
    void finishWaveformRendering();

    // Tooltips: the text of a macro parameter; the bar sliders show their own tag's value.
    std::string getTooltipText(int index) const override;
    using SorvikInstrumentEditorController::showTooltip;
    // Declaring this overload would by itself hide the base class's other showTooltip overloads;
    // the using declaration above keeps them callable on this class.
    void showTooltip(ui::Control& sender, bool exclude) override;
    void showSliderTooltip(int part);
    // The warp pad's "caption=value" pairs for its two edit parameters.
    std::string padTooltipText() const;
    void showPadToolTip();
    static std::string intensityString(int value);
    static std::string float2PitchString(float value);
    static std::string float2PanString(float value);

    // Arpeggiator and effect pages.
    void updateArpButtons();
    // Either arpeggiator switch (header or page): writes it, updates both and shows its state.
    void arpSwitchChanged(ui::Control& sender);
    // A mode or rate button: writes its step of `index` and shows the tooltip over its group.
    void arpButtonPushed(ui::Control& sender, int index, const std::vector<std::shared_ptr<ui::Button>>& buttons);
    void updateFxLabels();
    void updatePadControl();
    // Sends the pad position (in pad units) as the two edit parameters, uncompared.
    void setPadValue(cg::Point point);
    // currentEffectEntry can answer -1, which is not a row, so that case has to be caught before
    // an index path is built from it.
    void selectEffectTypeCell(ui::TableViewScrollPosition position);
    // These accessors return references to the members, not copies. Copy the shared pointer if the
    // view has to stay alive longer than the controller.
    const std::shared_ptr<SVToggleSwitch>& arpSwitch() const { return arpSwitch_; }
    const std::shared_ptr<SVToggleSwitch>& headerArpSwitch() const { return headerArpSwitch_; }
    const std::shared_ptr<ui::Label>& arpSwitchLabel() const { return arpSwitchLabel_; }
    const std::shared_ptr<SVFiskelVerticalSlider>& volumeSlider() const { return volumeSlider_; }
    const std::shared_ptr<ui::Label>& effectEditLabel1() const { return effectEditLabel1_; }
    const std::shared_ptr<ui::Label>& effectEditLabel2() const { return effectEditLabel2_; }
    // The play indicators are the views behind the part sliders; there is no separate set of them.
    const std::vector<std::shared_ptr<ui::View>>& playIndicators() const { return partSliderBackground_; }
    const std::shared_ptr<SVTouchPadControl>& xyPad() const { return xyPad_; }
    const std::shared_ptr<ui::TableView>& fxTypeTable() const { return fxTypeTable_; }
    // The effect list's entry of the type 177 holds; -1 for a type beyond the list.
    int currentEffectEntry();
    size_t numberOfRowsInSection(ui::TableView&, size_t) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& path) override;
    // The row counts entries of the effect list, while parameter 177 holds a type.
    // currentEffectEntry goes the opposite way, from type to entry.
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;

    const std::vector<std::shared_ptr<MomentarySwitch>>& padButtons() const { return padButtons_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& padGlows() const { return padGlows_; }
    const std::vector<std::shared_ptr<SVFiskelVerticalSlider>>& partSliders() const { return partSliders_; }
    const std::vector<std::shared_ptr<ui::View>>& partHilights() const { return partHilights_; }
    const std::vector<std::shared_ptr<ui::Button>>& modeButtons() const { return modeButtons_; }
    const std::vector<std::shared_ptr<ui::Button>>& pageButtons() const { return pageButtons_; }
    const std::vector<std::shared_ptr<ui::View>>& paramPages() const { return paramPages_; }
    const std::vector<std::shared_ptr<ui::Button>>& arpModeButtons() const { return arpModeButtons_; }
    const std::vector<std::shared_ptr<ui::Button>>& arpRateButtons() const { return arpRateButtons_; }
    const std::shared_ptr<ui::Button>& clearButton() const { return clearButton_; }
    const std::shared_ptr<ui::Button>& sampleButton() const { return sampleButton_; }
    const std::shared_ptr<ui::Label>& waveformLabel() const { return waveformLabel_; }
    const std::shared_ptr<FiskelWaveformView>& waveformView() const { return waveformView_; }
    const std::shared_ptr<SVFiskelRegionEditView>& regionEditor() const { return regionEditor_; }
    SwipeSliderMediator& partSliderMediator() { return mediator_; }
    const std::vector<bool>& highlightedFlags() const { return highlightedFlag_; }

protected:
    // No table is supplied to the base class; the controls are served by this class's own methods,
    // such as updateAllControls and fiskelControlValueChanged.
    ControlTable* controlTable() override { return nullptr; }

private:
    void setupOutlets();
    void setupPages();
    void setupPads();
    void layoutPads();
    void setupSamplePage();
    void layoutSamplePage();
    void setupArpPage();
    void setupEffectPage();
    void layoutArpPage();
    void layoutEffectPage();
    std::shared_ptr<ui::Image> headerButtonImage(cg::Size size, bool hilite) const;
    std::shared_ptr<ui::Image> modeButtonImage(cg::Size size, const ui::Color& key, bool hilite) const;
    std::shared_ptr<ui::Button> makeHeaderButton(const std::string& title, const cg::Rect& frame);
    std::shared_ptr<ui::Button> makeBoxButton(const std::string& title, const cg::Rect& box, const ui::Color& key);
    void padStateChanged(ui::Control& sender);

    std::shared_ptr<FiskelTooltipProvider> fiskelTooltips_;
    std::string slicedSampleFilePath_;
    std::map<int, int> partSliderMap_;
    // Built with parentheses to get sixteen elements; braces around the two arguments would select
    // the initializer-list constructor instead. The size is fixed at construction, so any part
    // from 0 to 15 can be indexed even before the views exist.
    std::vector<bool> highlightedFlag_ = std::vector<bool>(kPartCount, false);
    // Starts true, the opposite of highlightedFlag_, so a first request for the off state differs
    // from the stored flag.
    std::vector<bool> glowFlag_ = std::vector<bool>(kPartCount, true);
    // The empty braces matter: without them the three flags would start with indeterminate values.
    std::array<bool, 3> pageCreated_{};
    // Starts true so that the first layout pass counts as a size change.
    bool viewSizeChanged_ = true;
    uint32_t currentSampleFrames_ = 0;
    int64_t currentPage_ = kSamplePage;
    int64_t currentParamMode_ = 0;
    // Together with waveformImageSize_ this records which sample and which size the waveform
    // belongs to, the same pair that setupWaveformImage takes.
    uint64_t sampleHashForWaveform_ = 0;
    cg::Size waveformImageSize_;
    std::shared_ptr<fnd::DispatchQueue> serialQueue_;
    // Compared with renderApplied_ this tells whether renders are outstanding: with 3 requested
    // and 2 applied, finishWaveformRendering still has one to wait for.
    uint64_t renderRequests_ = 0;
    uint64_t renderApplied_ = 0;
    std::shared_ptr<fnd::Timer> timer_;
    std::shared_ptr<fnd::Timer> longPressTimer_;
    std::unique_ptr<AUv3RippleAnimationController> rippleFx_;
    // A token for callbacks that may run after the controller is gone: they can hold this pointer,
    // weakly or as a copy, and check it before touching a member. Capturing only this would give
    // them nothing to check.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::View> footerView_;
    std::shared_ptr<ui::View> drumpadView_;
    std::shared_ptr<SVFiskelScanlineOverlayView> crtOverlayView_;
    std::shared_ptr<ui::ImageView> reflectionView_;
    std::vector<std::shared_ptr<ui::View>> paramPages_;
    std::vector<std::shared_ptr<ui::Button>> pageButtons_;
    std::vector<std::shared_ptr<MomentarySwitch>> padButtons_;
    std::vector<std::shared_ptr<ui::ImageView>> padGlows_;
    std::vector<std::shared_ptr<ui::Label>> padLabels_;
    std::vector<std::shared_ptr<SVFiskelVerticalSlider>> partSliders_;
    std::vector<std::shared_ptr<ui::View>> partHilights_;
    std::vector<std::shared_ptr<ui::Label>> partLabels_;
    std::vector<std::shared_ptr<ui::View>> partSliderBackground_;
    std::vector<std::shared_ptr<ui::Button>> modeButtons_;
    std::shared_ptr<ui::Button> clearButton_;
    std::vector<std::shared_ptr<ui::View>> commonControls_;
    // Shows the same parameter, 181, as arpSwitch_ on the arpeggiator page. That one stays null
    // until its page's controls are made, so code that updates both has to check it.
    std::shared_ptr<SVToggleSwitch> headerArpSwitch_;
    std::shared_ptr<ui::Button> sampleButton_;
    std::shared_ptr<ui::Label> waveformLabel_;
    std::shared_ptr<FiskelWaveformView> waveformView_;
    std::shared_ptr<SVFiskelWaveformOverlayView> waveformOverlay_;
    std::shared_ptr<SVFiskelRegionEditView> regionEditor_;
    std::shared_ptr<SVFiskelDetailEditViewController> subVc_;
    // Held by value, so it lives exactly as long as the controller, and references from
    // partSliderMediator must not be kept beyond that.
    SwipeSliderMediator mediator_;
    // Arpeggiator page.
    std::shared_ptr<SVToggleSwitch> arpSwitch_;
    std::shared_ptr<ui::Label> arpSwitchLabel_;
    std::vector<std::shared_ptr<ui::Button>> arpModeButtons_;
    std::vector<std::shared_ptr<ui::Button>> arpRateButtons_;
    // Effect page.
    std::shared_ptr<ui::TableView> fxTypeTable_;
    velmar::pelk::FiskelFxLibrary fxLibrary_;
    std::shared_ptr<SVTouchPadControl> xyPad_;
    // The controller does not implement the pad's delegate interface, so this member keeps the
    // object that does alive. Being declared after xyPad_, it is released first on destruction.
    std::shared_ptr<SVTouchPadControlDelegate> xyPadDelegate_;
    std::shared_ptr<ui::Label> effectEditLabel1_;
    std::shared_ptr<ui::Label> effectEditLabel2_;
    std::shared_ptr<SVFiskelVerticalSlider> volumeSlider_;
};

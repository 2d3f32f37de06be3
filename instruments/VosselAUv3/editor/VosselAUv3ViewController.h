/*
 * Brings touches, timer ticks, game requests and played notes together on one set of views and
 * macro parameters. Calls run both ways: the controller holds the two timers, the game and the
 * waveform browser as members, and implements the delegate interfaces through which they report
 * back. The mode flags, the waveform number and the knob's current target are plain members shared
 * by these paths. They carry no lock, so they rely on every callback arriving on the main thread.
 */
#pragma once

// The Vossel editor: a simulated arcade screen (star field, score header and a tall content
// of four screens scrolled page by page: empty, title, wave page, parameter page), drawn in
// the bitmap font, with the program section, the master and value knobs and the page button
// on the right and the keyboard strip below. Tapping a text control hands it to the value
// knob; a long press of the page button on the wave page opens the block-breaker game over
// the wave editor. Every control is bound to the macro parameter of its tag. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "SVVosselImageDistributor.h"
#include "VosselButtonControl.h"
#include "VosselGame.h"
#include "VosselGameDelegate.h"
#include "VosselKnobControl.h"
#include "VosselStarGenerator.h"
#include "VosselTextControl.h"
#include "VosselTextLabel.h"
#include "VosselUILayout.h"
#include "VosselWaveEdit.h"
#include "VosselWaveformCollectionViewController.h"
#include "VosselWaveformDataSource.h"
#include "spritekit/View.h"
#include "ui/AUv3TimerObject.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/ScrollOffsetAnimation.h"
#include "ui/ScrollView.h"
#include "ui/SorvikInstrumentEditorController.h"

class VosselAUv3ViewController : public SorvikInstrumentEditorController,
                                 public AUv3TimerObjectDelegate,
                                 public VosselGameDelegate,
                                 public VosselWaveformCollectionViewControllerDelegate,
                                 public EditorLayoutAllowances {
public:
    // Tags beyond the processor's parameters.
    enum Tag : int64_t {
        // These values share one number space with the parameter tags. Parameters therefore have
        // to stay within 0 to 64, or a lookup by tag could meet a parameter control and a screen
        // item under the same number.
        kScoreTag = 65,
        kHighScoreTag = 66,
        kReservedTag = 67,
        kWaveBankTag = 68,
        kPageButtonTag = 69,
        kValueKnobTag = 70,
    };
    // Height of one screen, so the four screens of the content come to 1280 points. It is smaller
    // than the 376 of pageFrame(), and the two must not be swapped in scroll arithmetic.
    static constexpr double kScreenHeight = 320;
    // This is 8/3 of a second rounded to single precision and kept in a double, hence the odd last
    // digits. It does not compare equal to 8.0 / 3.0.
    static constexpr double kTitleScrollSeconds = 2.6666667461395264;
    static constexpr double kTitleScrollDelay = 0.5;
    static constexpr double kBlinkInterval = 0.5;
    // One sixtieth of a second, also rounded to single precision: about 30 star ticks fit into one
    // blink interval of 0.5.
    static constexpr double kStarInterval = 0.01666666753590107;

    explicit VosselAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~VosselAUv3ViewController() override;

    static cg::Rect pageFrame() { return {0, 0, 768, 376}; }
    // The strip starts at y 376, exactly where pageFrame() ends, and reaches down to 460. If the
    // page height changes, this origin and the buttons to the left of the keys have to move with
    // it.
    static cg::Rect keyboardFrame() { return {90, 376, 660, 84}; }
    static cg::Rect octaveDownFrame() { return {16, 423, 28, 27}; }
    static cg::Rect octaveUpFrame() { return {51, 423, 28, 27}; }
    // Ends at 386 + 27 = 413, ten points above the octave buttons, which start at 423.
    static cg::Rect scaleButtonFrame() { return {16, 386, 64, 27}; }
    static cg::Rect progDecFrame() { return {678, 66, 25, 24}; }
    static cg::Rect progIncFrame() { return {720, 66, 25, 24}; }
    static cg::Rect progButtonFrame() { return {665, 39, 96, 19}; }
    // Overlaps progButtonFrame(): the display covers x 667 to 753 and y 35 to 59, the button x 665
    // to 761 and y 39 to 58. The order in which the two are stacked therefore matters for both
    // drawing and touches.
    static cg::Rect progDisplayFrame() { return {667, 35, 86, 24}; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    // A note the engine played: the displays follow the points it scored.
    void noteEventProceeded(int status, int noteNumber, int velocity);

    // Control targets.
    void controlTouched(ui::Control& sender);
    void controlValueChanged(ui::Control& sender) override;
    void parameterUpdated(int index) override;
    void updateControlValue(ui::View& control) override;
    void updateControls() override;
    using SorvikInstrumentEditorController::showTooltip;
    // Declaring this overload hides the base class overloads of the same name; the using
    // declaration above keeps them callable on this class.
    void showTooltip(ui::Control& sender, bool exclude) override;
    std::string getTooltipText(int index) const override;
    std::string getPlainParameterString(int64_t id, int64_t width) const;

    // Pages and screens.
    void incrementPage();
    void pseudoStartButtonPushed();
    void toggleWaveBankButton();
    void setWaveformCollectionViewVisible(bool visible);
    // The rest position of macro 32 is 0.5, not 0, so clearing the value to zero would not be a
    // reset.
    void resetPitchBend() { changeMacro(32, 0.5f); }
    void changeMacro(int index, float value);

    // Timers.
    void startBlinkTimer();
    void stopBlinkTimer();
    void startStarTimer();
    void stopStarTimer();
    // Both timer objects report to this one method, so the sender has to be compared to tell a
    // star tick from a blink.
    void timerFiredFunction(fnd::Timer& timer, AUv3TimerObject& sender) override;

    // The browser's choices.
    void chooseWaveform(VosselWaveformCollectionViewController& sender, uint32_t waveform) override;
    void closeWaveform(VosselWaveformCollectionViewController& sender) override;

    // The game's requests.
    void noteOn(uint8_t note) override;
    void scoreUp(uint32_t points) override;
    float getCurrentWaveFormAtIndex(uint32_t index) override;
    // Returns a byte from 0 to 255, whereas getCurrentWaveFormAtIndex() returns a float, so
    // samples from the two calls need converting before they are mixed.
    uint8_t getWaveFormAtIndex(uint32_t waveform, uint32_t index) override;
    void setGameViewVisible(bool visible) override;

    float getStatus_(int code) const;
    VosselWaveformDataSource& waveformDataSource();
    SVVosselImageDistributor& imageManager();

    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;

    const VosselUILayout& layout() const { return layout_; }
    bool scrollFinished() const { return scrollFinished_; }
    bool isGameMode() const { return isGameMode_; }
    bool waveformCollectionDisplayed() const { return waveformCollectionDisplayed_; }
    uint32_t formNumber() const { return formNumber_; }
    // Like the pointer accessors after it, this returns a reference to the member itself. Copy the
    // pointer to keep the object alive; the bare reference is valid only as long as the
    // controller.
    const std::shared_ptr<ui::ScrollView>& mainScrollView() const { return mainScrollView_; }
    const std::shared_ptr<ui::View>& crtView() const { return crtView_; }
    const std::shared_ptr<VosselKnobControl>& variableControl() const { return variableControl_; }
    const std::shared_ptr<VosselKnobControl>& masterKnob() const { return masterKnob_; }
    const std::shared_ptr<VosselButtonControl>& pageButton() const { return pageButton_; }
    // Returned by value because lock() creates a new pointer. It is null when no control has been
    // targeted or the target no longer exists, so test it before use.
    std::shared_ptr<VosselControl> targetControl() const { return targetControl_.lock(); }
    const std::shared_ptr<VosselWaveEdit>& waveEdit() const { return waveEdit_; }
    const std::shared_ptr<VosselTextLabel>& startLabel() const { return startLabel_; }
    const std::shared_ptr<ui::Button>& startButtonOnScreen() const { return startButtonOnScreen_; }
    const std::shared_ptr<VosselGame>& game() const { return game_; }
    const std::shared_ptr<sk::View>& gameView() const { return gameView_; }
    const std::shared_ptr<VosselStarGenerator>& starGenerator() const { return starGenerator_; }
    const std::shared_ptr<VosselWaveformCollectionViewController>& waveformCollectionViewController() const {
        return waveformCollectionViewController_;
    }
    // The control of the table with this tag (the first one), or null.
    std::shared_ptr<VosselControl> controlWithTag(int64_t tag) const;

protected:
    // The base class gets no control table from this editor; lookups by tag go through
    // controlWithTag() instead.
    ControlTable* controlTable() override { return nullptr; }
    void updatePage() override;

private:
    void setupOutlets_();
    void setupVosselViews_();
    void setupProgramSection_();
    void layoutPanelUI_();
    void createTimers_();
    void disposeTimers_();
    void configure_(VosselControl& control);
    void takeTarget_(ui::Control& sender);
    void pageButtonReleased_();
    void finishTitleScroll_();
    void removeStartButton_();
    void refreshDisplay_(int64_t tag);
    std::shared_ptr<ui::View> parentOf_(int32_t parent) const;

    VosselUILayout layout_;
    std::unique_ptr<SVVosselImageDistributor> imageManager_;
    // Starts true, unlike the flags below, so the first test of it finds an update pending even
    // though nothing has changed yet.
    bool formUpdated_ = true;
    bool scrollFinished_ = false;
    bool isGameMode_ = false;
    bool waveformCollectionDisplayed_ = false;
    uint32_t formNumber_ = 0;
    std::unique_ptr<AUv3TimerObject> starTimer_;
    std::unique_ptr<AUv3TimerObject> blinkTimer_;
    std::shared_ptr<VosselStarGenerator> starGenerator_;
    std::shared_ptr<VosselGame> game_;
    std::shared_ptr<sk::View> gameView_;
    std::shared_ptr<ui::ScrollView> mainScrollView_;
    std::unique_ptr<ui::ScrollOffsetAnimation> titleScroll_;
    std::shared_ptr<ui::View> crtView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::ImageView> overlayView_;
    std::shared_ptr<ui::ImageView> reflectionView_;
    std::shared_ptr<VosselKnobControl> variableControl_;
    std::shared_ptr<VosselKnobControl> masterKnob_;
    std::shared_ptr<VosselButtonControl> pageButton_;
    // Weak on purpose: being the knob's target must not keep a text control alive after its view
    // is gone.
    std::weak_ptr<VosselControl> targetControl_;
    std::shared_ptr<VosselWaveEdit> waveEdit_;
    // Declared before the browser controller, so on destruction this class lets go of the browser
    // first and the data source is still there at that moment.
    std::unique_ptr<VosselWaveformDataSource> waveformDataSource_;
    std::shared_ptr<VosselWaveformCollectionViewController> waveformCollectionViewController_;
    std::shared_ptr<ui::Button> startButtonOnScreen_;
    std::shared_ptr<VosselTextLabel> startLabel_;
    std::shared_ptr<ui::Button> waveBankButton_;
    std::shared_ptr<ui::Image> font_;
    fnd::NotificationCenter::ObserverId midiObserver_ = 0;
};

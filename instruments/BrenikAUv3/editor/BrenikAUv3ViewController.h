#pragma once

// The Brenik editor: one fixed page with the program and rhythm-pattern selectors, the
// rhythm waveform of the oscillator the variation selects (drawn twice: the whole strip in
// the theme colour and, through a mask of the steps sounding now, in the accent colour),
// nineteen macro controls from the page's control table, five LCD displays drawn into
// images (rhythm start, loop start, loop end, step ratio, amp type), the amp-type list and
// the scaled keyboard. A 0.05 s timer moves the sounding-step mask and redraws the step
// displays. The editor reaches the engine through the macro layer and the processor's
// editor view (BrenikEditorEngine), main thread only.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AUv3BrenikWaveformView.h"
#include "AUv3BrenikWaveformViewModel.h"
#include "BrenikAmpTypeLibrary.h"
#include "BrenikEditorEngine.h"
#include "BrenikPageTables.h"
#include "BrenikRhythmTableViewController.h"
#include "BrenikTooltipProvider.h"
#include "BrenikUILayout.h"
#include "SVBrenikImageDistributor.h"
#include "ui/AUv3TimerObject.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/SinglePageEditorController.h"
#include "ui/StringDrawing.h"
#include "ui/VISegmentedControl.h"

class BrenikAUv3ViewController
    : public SinglePageEditorController<BrenikUILayout, BrenikImageLocator, BrenikTooltipProvider,
                                        SVBrenikImageDistributor>,
      public AUv3TimerObjectDelegate,
      public EditorLayoutAllowances {
public:
    static constexpr double kTimerInterval = 0.05;
    // The ticks finishWaveformRendering runs at the most.
    static constexpr int kSettlingTicks = 4;
    static constexpr const char* kPerformanceDidChange = "BrenikHostEventPerformanceDidChange";

    explicit BrenikAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~BrenikAUv3ViewController() override;

    static cg::Rect pageFrame() { return {0, 47, 768, 313}; }
    static cg::Rect progButtonFrame() { return {51, 28, 94, 24}; }
    // The waveform views' frame inside the container (YES) or the container's on the page.
    static cg::Rect waveformViewFrame(bool inContainer);

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    bool retrieveChordMode() override { return false; }

    // Set-up.
    void setupOutlets();
    void setupTooltipColor();
    void setupProgramSection();
    void setupKeyboard();
    void setupMacroControls();
    void setupWaveformControl(BrenikUILayout& layout);
    void addMacroController(const BrenikParamTable* table, int count, bool isiPhone);
    void updateProgramSectionLayout();
    void showPageLayout(BrenikUILayout& layout);
    void releaseOutlets();
    void releaseLayout(BrenikUILayout& layout);

    // Values.
    void parameterUpdated(int index) override;
    void updateControls() override;
    void updateAllControls() { updateControls(); }
    void updateControlValue(ui::View& control) override;
    void controlValueChanged(ui::Control& sender) override;

    // Rhythm pattern and steps.
    std::shared_ptr<velmar::brenik::BrenikEditorEngine> getBrenikPlugin() const;
    std::shared_ptr<AUv3BrenikWaveformViewModel> getWaveformViewModel();
    int currentRhythmPattern() const;
    int rhythmPatternCount() const;
    void decrementRhythmPattern();
    void incrementRhythmPattern();
    void rhythmDecControlPushed(ui::Control&) { decrementRhythmPattern(); }
    void rhythmIncControlPushed(ui::Control&) { incrementRhythmPattern(); }
    void rhythmControlPushed(ui::Control& sender);
    std::string retrieveCurrentRhythmName() const;
    void updateRhythmControls();
    void pushUpdateRhythmStepText(int index);
    bool updateRhythmStepText(int index);
    bool isRhythmStepRedrawPending(int index) const;

    // The sound selector in a popover from the program button (no control of the page opens it).
    void soundSelectorPushed(ui::Control& sender);

    // The lists the host draws over the page, opened as a player's tap opens them (the
    // waveform strips landed first); false when nothing opened.
    bool showRhythmPatterns();
    bool showAmpTypes();
    bool showSoundSelector();

    // Amp type and LCD displays.
    void updateAmpNameImage();
    void ampButtonPushed(ui::Control& sender);
    void updateDisplayImage(const std::string& text, std::string& held, ui::ImageView* imageView, double fontSize,
                            double yOffset);
    ui::Shadow retrieveTextShadow() const;

    // Waveform and sounding steps.
    void updateWaveformView(bool regenerate);
    void performanceDidChange();
    void waveformUpdateTimerFired();
    void checkActiveSteps();
    void updateActiveStepMask();
    // Runs the timer's work until the strips are drawn and lets the strips queued so far
    // land (tests, drawing the editor).
    void finishWaveformRendering();

    // Timer.
    void createTimer();
    void disposeTimer();
    void startTimer();
    void stopTimer();
    void timerFiredFunction(fnd::Timer& timer, AUv3TimerObject& sender) override;

    // Tooltips.
    std::string getTooltipText(int index) const override;
    void showTooltip(ui::Control& sender, bool exclude) override;
    using SorvikInstrumentEditorController::showTooltip;

    unsigned retrieveScaleMode() const;
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;

    // Views and state.
    const std::shared_ptr<AUv3BrenikWaveformView>& waveformViewInactive() const { return waveformViewInactive_; }
    const std::shared_ptr<AUv3BrenikWaveformView>& waveformViewActive() const { return waveformViewActive_; }
    const std::map<int, std::pair<cg::Rect, int>>& activeStepMap() const { return activeStepMap_; }
    const std::shared_ptr<ui::Button>& rhythmIncButton() const { return rhythmIncButton_; }
    const std::shared_ptr<ui::Button>& rhythmDecButton() const { return rhythmDecButton_; }
    const std::shared_ptr<ui::Button>& rhythmButton() const { return rhythmButton_; }
    const std::shared_ptr<ui::Label>& rhythmDisplay() const { return rhythmDisplay_; }
    const std::shared_ptr<ui::Label>& progLabel() const { return progLabel_; }
    const std::shared_ptr<ui::Label>& rhythmLabel() const { return rhythmLabel_; }
    std::shared_ptr<BrenikRhythmTableViewController> rhythmListViewController() const {
        return rhythmListViewController_.lock();
    }
    velmar::brenik::BrenikAmpTypeLibrary* ampTypeLibrary() const { return ampTypeLibrary_.get(); }
    const std::shared_ptr<AUv3TimerObject>& waveformUpdateTimer() const { return waveformUpdateTimer_; }
    bool rhythmDigitHidden() const { return rhythmDigitHidden_; }
    void setRhythmDigitHidden(bool hidden) { rhythmDigitHidden_ = hidden; }
    bool waveformRedraw() const { return waveformRedraw_; }

protected:
    void updatePage() override;

private:
    std::shared_ptr<ui::Button> makeArrow_(SVBrenikImageDistributor::Role normal,
                                           SVBrenikImageDistributor::Role highlighted, ui::Control::Action action);
    std::shared_ptr<ui::Label> makeLabel_(const ui::Font& font, std::optional<ui::Color> background);
    std::shared_ptr<ui::View> makeControl_(const BrenikParamTable& entry, const cg::Rect& frame);
    void addSegmentButtons_(VISegmentedControl& control, int parameter, const cg::Rect& frame);
    uint64_t rawResolution_(int index) const;
    std::shared_ptr<AUv3BrenikWaveformView> makeWaveformView_(const ui::Color& color, bool interactive);
    // Display i (15-18) and its held text, or nulls.
    std::pair<ui::ImageView*, std::string*> stepDisplay_(int index);

    std::map<int, std::pair<cg::Rect, int>> activeStepMap_;
    cg::Size laidOutSize_{};
    std::shared_ptr<AUv3BrenikWaveformViewModel> viewModel_;
    bool rhythmDigitHidden_ = false;
    bool waveformRedraw_ = false;
    std::array<bool, 4> stepRedraw_{}; // parameters 15 to 18
    std::shared_ptr<ui::Label> progLabel_;
    std::shared_ptr<ui::Label> rhythmLabel_;
    std::shared_ptr<ui::Button> rhythmIncButton_;
    std::shared_ptr<ui::Button> rhythmDecButton_;
    std::shared_ptr<ui::Button> rhythmButton_;
    std::shared_ptr<ui::Label> rhythmDisplay_;
    std::weak_ptr<BrenikRhythmTableViewController> rhythmListViewController_;
    std::shared_ptr<ui::View> waveformContainer_;
    std::shared_ptr<AUv3BrenikWaveformView> waveformViewInactive_;
    std::shared_ptr<AUv3BrenikWaveformView> waveformViewActive_;
    std::shared_ptr<AUv3TimerObject> waveformUpdateTimer_;
    std::unique_ptr<velmar::brenik::BrenikAmpTypeLibrary> ampTypeLibrary_;
};

#pragma once

// The Fornel editor: an arcade panel whose screen scrolls an endless landscape behind the
// parameter pages. A route map of six zones picks the page (OSC, PITCH, AMP, FILTER, LFO,
// MISC) shown on the right of the screen; two hidden buttons open the pages about the game
// the multisound comes from and about the sound team. Below: the program section and the
// keyboard or chord pad with octave and scale buttons. Every control is bound to the macro
// parameter of its index. Main thread only.

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "FornelBackgroundImageGenerator.h"
#include "FornelSampleLibrary.h"
#include "FornelStringArrayLibrary.h"
#include "FornelUILayout.h"
#include "SVFornelImageDistributor.h"
#include "ui/AUv3TimerObject.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/SorvikInstrumentEditorController.h"

class FornelAUv3ViewController : public SorvikInstrumentEditorController,
                                 public AUv3TimerObjectDelegate,
                                 public EditorLayoutAllowances {
public:
    enum Page : uint64_t {
        kOsc = 0,
        kPitch,
        kAmp,
        kFilter,
        kLfo,
        kMisc,
        kGameInfo,
        kOrvalleInfo,
        kPageCount
    };
    enum ControlKind { kSlider = 0, kCenteredSlider, kOnOffSwitch, kListButton, kMultisoundButton };

    // One control of a parameter page.
    struct ControlRow {
        uint64_t page;
        const char* caption;
        int index;
        ControlKind kind;
        int column, row;
    };
    static const std::vector<ControlRow>& controlRows();

    explicit FornelAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~FornelAUv3ViewController() override;

    // Geometry of the panel.
    static cg::Rect screenRect() { return {67, 129, 632, 156}; }
    static cg::Rect screenParameterRect() { return {332, 129, 367, 156}; }
    static cg::Rect keyboardFrame() { return {109, 391, 635, 77}; }
    static cg::Rect octaveDownFrame() { return {23, 429, 33, 33}; }
    static cg::Rect octaveUpFrame() { return {62, 429, 33, 33}; }
    static cg::Rect scaleButtonFrame() { return {27, 395, 62, 16}; }
    static cg::Rect progDecFrame() { return {196, 321, 40, 38}; }
    static cg::Rect progIncFrame() { return {528, 321, 40, 38}; }
    static cg::Rect progButtonFrame() { return {253, 327, 262, 24}; }
    static cg::Rect progDisplayFrame() { return {263, 327, 262, 24}; }
    static constexpr double kLabelHeight = 15;
    static cg::Rect controlLayoutOnScreen(int column, int row) {
        return {354.0 + 177.0 * column, 163.0 + 30.0 * row, 135, 30};
    }
    static ui::Font retrieveDisplayFont(double size = 9);
    static constexpr int numScreens() { return 3; }
    static constexpr double kTimerInterval = 0.05;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

    void controlValueChanged(ui::Control& sender) override;
    void updateControlValue(ui::View& control) override;
    std::string pcmLabel(float value);
    void selectButtonPushed(ui::Control& sender);

    void tabButtonPushed(ui::Control& pageControl);
    void tabButtonPushed(uint64_t page);
    void infoButtonPushed(ui::Control& sender);
    void closeInfoButtonPushed();
    bool isInfoPage() const { return isInfoPageIndex(layout_.currentPageNumber); }
    static bool isInfoPageIndex(uint64_t page) { return page == kGameInfo || page == kOrvalleInfo; }
    void showPageLayout();

    void updateGameInfo();
    void timerFired();
    void timerFiredFunction(fnd::Timer&, AUv3TimerObject&) override { timerFired(); }
    void startTimer();
    void stopTimer();
    void appDidEnterBackground() { stopTimer(); }
    void appWillEnterForeground() { startTimer(); }

    // Views the panel lays on each other by design.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;

    const FornelUILayout& layout() const { return layout_; }
    SVFornelImageDistributor& imageManager();
    FornelBackgroundImageGenerator& backgroundImageGenerator() { return *backgroundImageGenerator_; }
    FornelSampleLibrary& fornelSampleLibrary() { return *fornelSampleLibrary_; }
    const std::unique_ptr<AUv3TimerObject>& displayTimer() const { return displayTimer_; }

    // The neutral placeholder texts of the information pages.
    static std::string rightsNotice(int title);
    static const std::vector<std::string>& orvalleInfoTexts();

protected:
    ControlTable* controlTable() override {
        return layout_.uiControls.empty() ? nullptr : &layout_.uiControls;
    }
    void updatePage() override;

private:
    void setupProgramSection_();
    void setupBackgroundScreen_();
    void setupTab_();
    void setupMacroControls_();
    void setupPages_();
    void setupGameInfoPageControls_();
    void setupOrvalleInfoPageControls_();
    void createControl_(const ControlRow& row);
    std::shared_ptr<ui::Button> makeListButton_(const cg::Rect& frame);
    velmar::pelk::SampleLibrary* listOf_(int64_t tag);
    void tearDownLayout_();

    FornelUILayout layout_;
    std::unique_ptr<SVFornelImageDistributor> imageManager_;
    std::unique_ptr<FornelBackgroundImageGenerator> backgroundImageGenerator_;
    std::unique_ptr<velmar::pelk::SampleLibrary> fxLibrary_;
    std::unique_ptr<FornelSampleLibrary> fornelSampleLibrary_;
    std::shared_ptr<FornelStringArrayLibrary> lfoWaveformLibrary_;
    std::shared_ptr<FornelStringArrayLibrary> bendRangeLibrary_;
    std::shared_ptr<FornelStringArrayLibrary> voiceModeLibrary_;
    std::shared_ptr<FornelStringArrayLibrary> octaveLibrary_;
    std::unique_ptr<AUv3TimerObject> displayTimer_;
    // The screen's random choices (tiles, layer offsets and dimming) come from here.
    std::mt19937 random_;
};

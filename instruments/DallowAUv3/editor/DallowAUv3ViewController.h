#pragma once

// The Dallow instrument's editor: a two-page panel on a background picture. Page 0 holds
// the four multisound oscillators A to D (an LCD naming the multisound, pitch, and tune
// for B to D), the XY pad mixing A with B and C with D, and per axis a depth slider with
// its LED meter and an LFO rate knob; the pad's LED rows follow the two LFOs. Page 1 holds
// the filter type, the filter pad (cutoff and resonance) whose LED rows follow it, the
// envelope amount, the filter and amplifier envelopes and the effect with its LCD. The
// program section, the scaled keyboard or chord pad and the octave and scale buttons stay
// on both pages. Every control's tag is the macro parameter it edits.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "DallowAUv3DepthIndicator.h"
#include "DallowUILayout.h"
#include "plugin/SampleLibrary.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/Button.h"
#include "ui/SVToggleLeds.h"
#include "ui/SVTouchPadControl.h"
#include "ui/SorvikPanelEditorController.h"

class DallowAUv3ViewController : public SorvikPanelEditorController,
                                 public SVTouchPadControlDelegate,
                                 public EditorLayoutAllowances {
public:
    // The depth lamps light inside their depth sliders.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;
    // One control of a page.
    struct ParamRec {
        int tag = 0;   // macro parameter
        int kind = 0;  // see Kind
        int image = 0; // knobs: index into the knob pictures; the LED selector: its LED count
        const char* label = "";
        cg::Rect frame; // page coordinates
    };
    enum Kind : int { kKnob = 0, kBarSlider = 1, kLedSelector = 2, kLcdButton = 3 };

    // Macro parameters the panel treats specially.
    static constexpr int kXYPadX = 11, kXYPadY = 12;
    static constexpr int kDepthAB = 13, kDepthCD = 14;
    static constexpr int kRateAB = 15, kRateCD = 16;
    static constexpr int kFilterPadX = 18, kFilterPadY = 19;
    static constexpr int kEffectType = 29, kEffectEdit1 = 30, kEffectEdit2 = 31;
    static constexpr std::array<int, 4> kWaveParameters{0, 2, 5, 8};
    static constexpr int kPadLeds = 10;
    static constexpr int kKnobFrames = 128;
    static constexpr double kLcdFontSize = 13;

    explicit DallowAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~DallowAUv3ViewController() override;

    static const std::vector<ParamRec>& pageRecords(int page);
    static bool isWaveParameter(int index);

    void viewDidLoad() override;

    // Panel.
    void setupOutlets();
    void setupMacroControls();
    void showPageLayout(DallowUILayout& layout);
    void refreshUI();
    void tabButtonPushed(ui::Control& sender);

    // Values.
    void updateControls() override;
    void parameterUpdated(int index) override;
    void updateABDepth();
    void updateCDDepth();

    // Display timer and LEDs.
    void timerFired(fnd::Timer& timer) override;
    void updateDepthLED();
    void updateFilterLED();
    void startAnimation() override;
    void stopAnimation() override;

    // Pads.
    void tarnexXYPadStartSingleTriggerTracking(SVTouchPadControl& pad, cg::Point point) override;
    void tarnexXYPadSingleTriggerMoved(SVTouchPadControl& pad, cg::Point point) override;
    void tarnexXYPadEndSingleTriggerTracking(SVTouchPadControl& pad, cg::Point point) override;
    void setPadValue(cg::Point point, SVTouchPadControl& pad);
    void updatePadControl(SVTouchPadControl& pad);
    void showPadToolTip(SVTouchPadControl& pad);

    // LCD buttons.
    void updateOscLCD(int index);
    void updateEffectLCD();
    void updateLCDButtonImage(ui::Button& button, double fontSize);
    void blinkButton(ui::Button& button);
    void waveButtonPushed(ui::Button& button);
    void effectButtonPushed(ui::Button& button);

    // Tooltips: the effect's own names for its two edit knobs.
    std::string getTooltipCaption(int index) const override;

    // Frames in the base view's coordinates.
    static cg::Rect pageFrame() { return {0, 52, 768, 325}; }
    static cg::Rect padFrame() { return {262, 104, 220, 220}; }
    static cg::Rect depthABFrame() { return {196, 113, 18, 160}; }
    static cg::Rect depthCDFrame() { return {528, 113, 18, 160}; }
    // The A-B rows (above and below the pad) and the C-D columns (left and right of it).
    static cg::Rect lowerABLedFrame(int i) { return {262.5 + (9 - i) * 22.0, 325.5, 15, 15}; }
    static cg::Rect upperABLedFrame(int i) { return {262.5 + (9 - i) * 22.0, 84.5, 15, 15}; }
    static cg::Rect lowerCDLedFrame(int i) { return {243, 106.5 + 22.0 * i, 15, 15}; }
    static cg::Rect upperCDLedFrame(int i) { return {484, 106.5 + 22.0 * i, 15, 15}; }
    static cg::Rect keyboardFrame() { return {80, 378, 663, 90}; }
    static cg::Rect octaveDownFrame() { return {15, 420, 25, 33}; }
    static cg::Rect octaveUpFrame() { return {41, 420, 25, 33}; }
    static cg::Rect scaleButtonFrame() { return {15, 383, 53, 33}; }
    static cg::Rect tabButtonFrame() { return {321, 10, 102, 36}; }
    static cg::Rect tabLedFrame(int i) { return {419, i == 0 ? 0.0 : 16.0, 33, 33}; }
    static cg::Rect progDecFrame() { return {166, 12, 37, 38}; }
    static cg::Rect progIncFrame() { return {201, 12, 37, 38}; }
    static cg::EdgeInsets progButtonInsets() { return {4, 0, 4, 0}; }
    static cg::Rect progButtonFrame() { return {19, 14, 143, 32}; }
    static cg::Rect programDisplayFrame() { return {30, 18, 122, 26}; }
    // The filter-type LEDs, in page coordinates.
    static cg::Rect filterLedFrame(int i) { return {150, i == 0 ? 9.0 : i == 1 ? 25.0 : 42.0, 33, 33}; }

    DallowUILayout* layout() const { return layout_.get(); }
    int64_t currentPageNumber() const { return currentPageNumber_; }
    const std::shared_ptr<SVToggleLeds>& tabButton() const { return tabButton_; }
    const std::shared_ptr<SVTouchPadControl>& xyPad() const { return xyPad_; }
    const std::shared_ptr<SVTouchPadControl>& filterPad() const { return filterPad_; }
    const std::shared_ptr<DallowAUv3DepthIndicator>& depthAB() const { return depthAB_; }
    const std::shared_ptr<DallowAUv3DepthIndicator>& depthCD() const { return depthCD_; }
    using LedRow = std::vector<std::shared_ptr<ui::ImageView>>;
    const LedRow& upperPadABLeds() const { return upperPadABLeds_; }
    const LedRow& lowerPadABLeds() const { return lowerPadABLeds_; }
    const LedRow& upperPadCDLeds() const { return upperPadCDLeds_; }
    const LedRow& lowerPadCDLeds() const { return lowerPadCDLeds_; }
    const std::shared_ptr<velmar::pelk::SampleLibrary>& fxLibrary() const { return fxLibrary_; }

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }

private:
    std::shared_ptr<ui::Button> makeLed(const cg::Rect& frame);
    std::shared_ptr<SVTouchPadControl> makePad(int xParameter, int yParameter);
    // Lights the LED tagged `position` in both rows (none when no LED carries that tag).
    static void lightLeds(const LedRow& first, const LedRow& second, int position);

    std::shared_ptr<velmar::pelk::SampleLibrary> fxLibrary_;
    std::shared_ptr<SVToggleLeds> tabButton_;
    int64_t currentPageNumber_ = 0;
    std::shared_ptr<DallowAUv3DepthIndicator> depthAB_;
    std::shared_ptr<DallowAUv3DepthIndicator> depthCD_;
    std::shared_ptr<SVTouchPadControl> xyPad_;
    std::shared_ptr<SVTouchPadControl> filterPad_;
    LedRow upperPadABLeds_;
    LedRow lowerPadABLeds_;
    LedRow upperPadCDLeds_;
    LedRow lowerPadCDLeds_;
    std::unique_ptr<DallowUILayout> layout_;
};

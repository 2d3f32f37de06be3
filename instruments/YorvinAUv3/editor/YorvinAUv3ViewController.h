#pragma once

// The Yorvin instrument's editor: a keyboard synthesizer panel whose centre is a small
// tilted screen with two screens, EDIT (waveform, octave and the envelope's four bars)
// and EFFECT (twelve effect types and two edit bars), switched by the EDIT and EFFECT
// buttons with a scan line and a cross-fade; around it four knobs and two switches
// (arpeggiator type, speed and run; level, jump height and jump), the program section,
// the octave and scale buttons, and the scaled keyboard or chord pad. Every control's tag
// is the macro parameter it edits.

#include <memory>
#include <string>
#include <vector>

#include "SVYorvinImageDistributor.h"
#include "YorvinUILayout.h"
#include "ui/SVBarSlider.h"
#include "ui/SorvikPanelEditorController.h"

class YorvinAUv3ViewController : public SorvikPanelEditorController {
public:
    // One of the main view's controls: its macro parameter, kind, pictures and frame in
    // base-view coordinates.
    enum Kind : int { kSwitch = 0, kKnob = 1 };
    struct ControlRec {
        int tag = 0;
        int kind = kKnob;
        const char* image = "";   // a knob's filmstrip, a switch's "off" picture
        const char* imageOn = ""; // a switch's "on" picture
        cg::Rect frame;
    };
    static const std::vector<ControlRec>& mainControlRecords();

    static constexpr int kWaveform = 0;
    static constexpr int kTranspose = 1;
    static constexpr int kEffectType = 11;
    static constexpr int kEffectEdit1 = 12;
    static constexpr int kEffectEdit2 = 13;
    static constexpr int kKnobFrames = 128;
    static constexpr double kScanLineSeconds = 0.25;
    static constexpr double kFadeSeconds = 0.2;
    static constexpr float kScreenOffOpacity = 0.02f;
    static constexpr float kScreenFadeInStart = 0.3f;

    explicit YorvinAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~YorvinAUv3ViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    SVYorvinImageDistributor& imageManager();
    YorvinUILayout* layout() const { return layout_.get(); }

    // Panel.
    void setupOutlets();
    void setupTooltipColor();
    void setupMacroControls();
    void setupScreen();
    void setupSynthScreen();
    void setupEffectScreen();
    void setupKeyboard();
    void setupProgramSection();
    void setupTab() {}
    void releaseLayout(YorvinUILayout& layout);

    // Actions.
    void waveformChanged(ui::Control& sender);
    void fxTypeChanged(ui::Control& sender);
    void transposeButtonPushed(ui::Control& sender);
    void transposeIncDecButtonPushed(ui::Control& sender);
    void screenSwitchPushed(ui::Control& sender);

    // Refresh.
    void updateControls() override;
    void updatePage() override;
    using SorvikPanelEditorController::updateControls;
    using SorvikPanelEditorController::updatePage;
    void parameterUpdated(int index) override;
    void refreshUI();
    void updateScreen(YorvinUILayout& layout);
    void updateEffectCursor(YorvinUILayout& layout);
    void updateWaveformCursor(YorvinUILayout& layout);
    void updateTransposeCursor(YorvinUILayout& layout);
    void animateScanline();
    void animatePageSwitching(uint64_t previousPage);

    // Tooltips.
    void showTransposeTooltip();
    std::string getTooltipCaption(int index) const override;

    static cg::Rect keyboardFrame() { return {103, 378, 630, 90}; }
    static cg::Rect octaveDownFrame() { return {42, 425, 26, 19}; }
    static cg::Rect octaveUpFrame() { return {69, 425, 25, 19}; }
    static cg::Rect scaleButtonFrame() { return {42, 394, 51, 19}; }
    static cg::Rect progIncFrame() { return {231, 36, 34, 29}; }
    static cg::Rect progDecFrame() { return {198, 36, 34, 29}; }
    static cg::Rect progButtonFrame() { return {48, 35, 142, 31}; }
    static cg::Rect progDisplayFrame() { return {58, 37, 136, 28}; }
    static cg::Rect editButtonFrame() { return {168, 319, 74, 41}; }
    static cg::Rect effectButtonFrame() { return {242, 319, 74, 41}; }
    static cg::Rect panelFrame() { return {180, 150, 425, 160}; }
    // The colour of the cursors and of the bars' fill.
    static ui::Color hilitedColor() {
        return ui::Color::colorWithRed(89 / 255.0, 168 / 255.0, 200 / 255.0, 1.0);
    }
    static cg::Rect pageFrame() { return {0, 80, 768, 400}; }

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }
    // The transposition selector shows its value over the up button instead.
    bool isTooltipExcluded(int64_t tag) const override { return tag == kTranspose; }

private:
    // A bar slider of the screens with its settings and actions.
    std::shared_ptr<SVBarSlider> makeBar(int tag, const cg::Rect& frame);
    void placeControl(int tag, const std::shared_ptr<ui::View>& control);
    // A frame given in base-view coordinates, in the main view's.
    cg::Rect inMainView(const cg::Rect& frame) const;

    std::unique_ptr<YorvinUILayout> layout_;
    std::unique_ptr<SVYorvinImageDistributor> imageManager_;
};

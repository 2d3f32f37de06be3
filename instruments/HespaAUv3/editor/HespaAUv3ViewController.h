#pragma once

// The Hespa instrument's editor: a two-page synthesizer panel on a background picture,
// with the program section, a tab button flipping the pages, the scaled keyboard with
// its octave and scale buttons, value tooltips, the MG 1 and MG 2 rate LEDs and, on
// page 1, the patch panel whose cables route the three modulation sources. Every control's
// tag is the macro parameter it edits; the common editor core moves values both ways.

#include <memory>

#include "HespaPatchPanel.h"
#include "HespaUILayout.h"
#include "SVHespaImageDistributor.h"
#include "ui/AUv3TimerObject.h"
#include "ui/SorvikInstrumentEditorController.h"

class HespaAUv3ViewController : public SorvikInstrumentEditorController,
                                public HespaPatchPanelHost,
                                public AUv3TimerObjectDelegate {
public:
    // One row of a page's control table.
    struct ParamRec {
        int parameter = 0;
        int kind = 0;  // see Kind
        int image = 0; // knobs: 0 small, 1 large, 2 scale; toggles: role of the "off" picture
        const char* label = "";
        cg::Rect frame;
    };
    enum Kind : int { kKnob = 0, kToggleWithLed = 1, kToggle = 2 };

    static constexpr double kTimerInterval = 0.05;

    explicit HespaAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~HespaAUv3ViewController() override;

    static const std::vector<ParamRec>& pageRecords(int page);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void parameterUpdated(int index) override;

    SVHespaImageDistributor& imageManager();

    // Panel.
    void setupOutlets();
    void setupKeyboard();
    void setupMacroControls();
    void setupProgramSection();
    void setupTab();
    void setupLayer();
    void tabButtonPushed(ui::Control& sender);
    void showPageLayout(HespaUILayout& layout);
    void updatePage() override;
    void releaseOutlets();
    // The panel has no chord mode.
    bool retrieveChordMode() override { return false; }

    // Timer and MG LEDs.
    void startTimer();
    void stopTimer();
    void timerFiredFunction(fnd::Timer& timer, AUv3TimerObject& sender) override;
    void timerFired();
    void updateMGLED();
    float getStatus(int index) const;
    bool getMG1Led() const { return getStatus(0) >= 0.5f; }
    bool getMG2Led() const { return getStatus(1) >= 0.5f; }

    // HespaPatchPanelHost.
    bool hasPlugin() const override { return getPlugin() != nullptr; }
    float getMacroParameter(int index) const override {
        return SorvikInstrumentEditorController::getMacroParameter(index);
    }
    void setMacroParameter(int index, float value) override {
        SorvikInstrumentEditorController::setMacroParameter(index, value);
    }
    void redisplayJackIndicator(const cg::Rect& rect) override;

    static cg::Rect pageFrame() { return {0, 71, 768, 300}; }
    static cg::Rect keyboardFrame() { return {80, 378, 663, 90}; }
    static cg::Rect octaveDownFrame() { return {26, 418, 26, 34}; }
    static cg::Rect octaveUpFrame() { return {52, 418, 29, 34}; }
    static cg::Rect scaleButtonFrame() { return {27, 386, 54, 22}; }
    static cg::Rect progDecFrame() { return {333, 25, 27, 38}; }
    static cg::Rect progIncFrame() { return {363, 25, 27, 38}; }
    static cg::Rect progButtonFrame() { return {226, 26, 103, 33}; }
    static cg::Rect progDisplayFrame() { return {240, 27, 85, 33}; }

    HespaUILayout* layout() const { return layout_.get(); }
    HespaPatchPanel* patchPanel() const { return patchPanel_.get(); }

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }

private:
    void addControls(int pageIndex);

    std::unique_ptr<HespaUILayout> layout_;
    std::unique_ptr<SVHespaImageDistributor> imageManager_;
    std::unique_ptr<HespaPatchPanel> patchPanel_;
    std::unique_ptr<AUv3TimerObject> timer_;
    cg::Rect previousBounds_;
};

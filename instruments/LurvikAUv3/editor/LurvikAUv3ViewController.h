#pragma once

// The Lurvik instrument's editor: one fixed 768-point panel on a background picture with
// two LED selectors (waveform, filter type), ten bar sliders, five drawn knobs, the
// program section, the octave and scale buttons and the scaled keyboard or chord pad, and
// value tooltips. Every control's tag is the macro parameter it edits; the common editor
// core moves values both ways.

#include <cstdint>
#include <memory>
#include <vector>

#include "LurvikTooltipProvider.h"
#include "SVLurvikKnob.h"
#include "foundation/Bundle.h"
#include "ui/SVImageDistributor.h"
#include "ui/SorvikInstrumentEditorController.h"

// The Lurvik artwork lies in the extension's own bundle.
using LurvikImageLocator = SVExtensionImageLocator;

class LurvikAUv3ViewController : public SorvikInstrumentEditorController {
public:
    // One row of the panel's control table.
    struct ParamRec {
        int tag = 0; // macro parameter
        int64_t kind = 0;
        const char* name = ""; // the table's own; the panel does not show it
        cg::Rect frame;        // for a selector, its select button's
    };
    enum Kind : int64_t { kLedSelector = 0, kBarSlider = 1, kKnob = 2 };

    static constexpr double kKnobHoleDiameter = 22.0;

    explicit LurvikAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~LurvikAUv3ViewController() override;

    static const std::vector<ParamRec>& paramRecords();
    // The LEDs of a selector, state 0 first.
    static std::vector<cg::Rect> ledFrames(int tag);

    static cg::Rect keyboardFrame() { return {107, 384, 615, 82}; }
    static cg::Rect octaveDownFrame() { return {45, 414, 26, 25}; }
    static cg::Rect octaveUpFrame() { return {71, 414, 26, 25}; }
    static cg::Rect scaleButtonFrame() { return {47, 377, 49, 35}; }
    static cg::Rect progDecFrame() { return {222, 24, 27, 26}; }
    static cg::EdgeInsets progDecInsets() { return {4, 4, 4, 0}; }
    static cg::Rect progIncFrame() { return {254, 24, 27, 26}; }
    static cg::EdgeInsets progIncInsets() { return {4, 0, 4, 4}; }
    static cg::Rect progButtonFrame() { return {119, 24, 100, 27}; }
    static cg::Rect progDisplayFrame() { return {132, 26, 82, 23}; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void setupOutlets();
    void setupMacroControls();
    void updateAllControls() { updateControls(); }

    // Every control of this panel is a VIControl (the bar sliders included): its value is
    // the macro parameter of its tag, both ways. Any other sender or view is ignored.
    void controlValueChanged(ui::Control& sender);
    void updateControlValue(ui::View& control);
    void updateControls() override;
    void parameterUpdated(int index) override;

    const ControlTable& uiControls() const { return uiControls_; }

protected:
    ControlTable* controlTable() override { return &uiControls_; }

private:
    void setupProgramSection();
    void setupKeyboard();
    void releaseOutlets();

    ControlTable uiControls_;
};

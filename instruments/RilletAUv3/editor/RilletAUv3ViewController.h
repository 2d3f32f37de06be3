#pragma once

// The Rillet instrument's editor: one panel with fourteen image controls (filmstrip knobs
// and two waveform toggles), the wobble's shape and rate button groups, the program
// section, the scaled keyboard with its octave and scale buttons (no chord pad) and value
// tooltips. Every control's tag is the macro parameter it edits; the common editor core
// moves values both ways.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RilletTooltipProvider.h"
#include "RilletUILayout.h"
#include "SVRilletImageDistributor.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/SinglePageEditorController.h"

class RilletAUv3ViewController
    : public SinglePageEditorController<RilletUILayout, RilletImageLocator, RilletTooltipProvider,
                                        SVRilletImageDistributor>,
      public EditorLayoutAllowances {
public:
    // One row of the panel's control table.
    struct ParamRec {
        int tag = 0;
        int64_t kind = 0;                // see Kind
        int image = 0;                   // knobs: see KnobImage
        std::vector<const char*> toggle; // toggles: one picture per position
        cg::Rect frame;
        const char* name = ""; // not drawn
    };
    enum Kind : int64_t { kKnob = 0, kToggle = 1 };
    enum KnobImage : int {
        kLargeKnob = 0,
        kMediumKnob = 1,
        kSmallKnob = 2,
        kSliderRing = 3,
        kWobbleKnob = 4
    };

    // A wobble button group: its macro parameter, frame, and each button's frame and
    // picture name (without "_On" / "_Off").
    struct GroupRec {
        int tag = 0;
        cg::Rect frame;
        std::vector<std::pair<cg::Rect, const char*>> buttons;
    };

    static constexpr int kKnobFrames = 128;

    explicit RilletAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~RilletAUv3ViewController() override;

    static const std::vector<ParamRec>& paramRecords();
    // Each oscillator's waveform switch sits inside the ring of its pitch or depth slider.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;
    static const std::vector<GroupRec>& groupRecords();
    static const char* knobImageName(int image);

    static cg::Rect pageFrame() { return {0, 0, 768, 529}; }
    static cg::Rect keyboardFrame() { return {69, 387, 682, 75}; }
    static cg::Rect octaveDownFrame() { return {14, 418, 25, 21}; }
    static cg::Rect octaveUpFrame() { return {39, 418, 25, 21}; }
    static cg::Rect scaleButtonFrame() { return {17, 393, 45, 21}; }
    static cg::Rect progIncFrame() { return {722, 14, 34, 34}; }
    static cg::EdgeInsets progIncInsets() { return {4, 0, 4, 4}; }
    static cg::Rect progDecFrame() { return {686, 14, 34, 34}; }
    static cg::EdgeInsets progDecInsets() { return {4, 4, 4, 0}; }
    static cg::Rect progButtonFrame() { return {570, 13, 112, 31}; }
    static cg::Rect progDisplayFrame() { return {585, 12, 96, 33}; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // The panel has no chord mode.
    bool retrieveChordMode() override { return false; }
    // A button group's tooltip stands at its first button.
    void showTooltip(ui::Control& sender, bool exclude) override;
    using SorvikInstrumentEditorController::showTooltip;


    // Panel.
    void setupOutlets();
    void setupTooltipColor();
    void setupMacroControls();
    void setupKeyboard();
    void setupProgramSection();
    void showPageLayout(RilletUILayout* layout);
    void releaseOutlets();

protected:
    void updatePage() override { showPageLayout(layout_.get()); }

private:
};

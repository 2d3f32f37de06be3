#pragma once

// The Jaspin instrument's editor: a one-page panel on a background picture with twenty
// controls (filmstrip knobs, the arpeggiator's LED button, three lever switches with
// LEDs), the tube display that glows with the "BITE" knob, the program section, the
// scaled keyboard with its octave and scale buttons (no chord pad) and value tooltips.
// Every control's tag is the macro parameter it edits; the common editor core moves
// values both ways.

#include <cstdint>
#include <memory>
#include <vector>

#include "JaspinTooltipProvider.h"
#include "JaspinUILayout.h"
#include "SVJaspinImageDistributor.h"
#include "ui/SinglePageEditorController.h"

class JaspinAUv3ViewController
    : public SinglePageEditorController<JaspinUILayout, JaspinImageLocator, JaspinTooltipProvider,
                                        SVJaspinImageDistributor> {
public:
    // One row of the panel's control table.
    struct ParamRec {
        int tag = 0;      // macro parameter
        int64_t kind = 0; // see Kind
        int image = 0;    // knobs: see KnobImage; switches: number of positions
        const char* label = "";
        cg::Rect frame; // page coordinates
    };
    enum Kind : int64_t { kKnob = 0, kLedButton = 1, kSwitch = 2 };
    enum KnobImage : int { kLargeKnob = 0, kMediumKnob = 1, kSmallKnob = 2 };

    static constexpr int kKnobFrames = 128;
    static constexpr int kTubeFrames = 17;
    static constexpr int kBiteParameter = 5;    // the tube shows it
    static constexpr int kFxTypeParameter = 17; // its knob turns over frames 5..122 only
    static constexpr float kFxTypeAngle = 330.0f;
    static constexpr int64_t kFxTypeFirstFrame = 5;
    static constexpr int64_t kFxTypeLastFrame = 122;

    explicit JaspinAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~JaspinAUv3ViewController() override;

    static const std::vector<ParamRec>& paramRecords();
    static const char* knobImageName(int image);
    // The LEDs of a lever switch, state 0 first, and the arpeggiator button's LED.
    static std::vector<cg::Rect> switchLedFrames(int tag);
    static cg::Rect arpLedFrame() { return {115, 277, 22, 18}; }

    static cg::Rect pageFrame() { return {0, 0, 768, 388}; }
    static cg::Rect tubeFrame() { return {566, 18, 125, 62}; }
    static cg::Rect keyboardFrame() { return {75, 386, 673, 75}; }
    static cg::Rect octaveDownFrame() { return {11, 424, 28, 29}; }
    static cg::Rect octaveUpFrame() { return {40, 424, 28, 29}; }
    static cg::Rect scaleButtonFrame() { return {26, 391, 28, 29}; }
    static cg::Rect progDecFrame() { return {147, 26, 28, 29}; }
    static cg::EdgeInsets progDecInsets() { return {4, 4, 8, 2}; }
    static cg::Rect progIncFrame() { return {182, 26, 28, 29}; }
    static cg::EdgeInsets progIncInsets() { return {4, 2, 8, 4}; }
    static cg::Rect progButtonFrame() { return {51, 28, 94, 24}; }
    static cg::Rect progDisplayFrame() { return {55, 28, 89, 23}; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void parameterUpdated(int index) override;
    void updateControls() override;
    // The panel has no chord mode.
    bool retrieveChordMode() override { return false; }


    // Panel.
    void setupOutlets();
    void setupTooltipColor();
    void setupMacroControls();
    void addControls(JaspinUILayout& layout, int pageIndex, const ParamRec* params, size_t count);
    void setupTube();
    void setupKeyboard();
    void setupProgramSection();
    void updateTubeValue();
    void releaseOutlets();

private:
};

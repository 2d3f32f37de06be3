#pragma once

// The Varnel instrument's editor: a two-page synthesizer panel on a background picture,
// with the program section, a two-position slider flipping the pages, the scaled keyboard
// with its octave and scale buttons, value tooltips and 29 controls (faders, stepped
// faders, switches, switches with an LED and the bend wheel). Every control's tag is the
// macro parameter it edits; the common editor core moves values both ways.

#include <memory>
#include <vector>

#include "SVVarnelImageDistributor.h"
#include "VarnelUILayout.h"
#include "ui/SorvikInstrumentEditorController.h"

class VarnelAUv3ViewController : public SorvikInstrumentEditorController {
public:
    // One row of a page's control table.
    struct ParamRec {
        int parameter = 0;
        int kind = 0;  // see Kind
        int field = 0; // faders: colour 0 red, 1 green, 2 yellow, 3 gray; switches: "off" picture
        const char* name = "";
        cg::Rect frame; // page coordinates, before a fader is turned upright
    };
    enum Kind : int { kKnob = 1, kSteppedKnob = 2, kToggle = 3, kWheel = 4, kToggleWithLed = 5 };

    static constexpr int kParameterCount = 29;
    static constexpr int kWheelMinimum = -63;
    static constexpr int kWheelMaximum = 63;
    static constexpr int kWheelFrames = 128;

    explicit VarnelAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~VarnelAUv3ViewController() override;

    static const std::vector<ParamRec>& pageRecords(int page);
    // Where the LED of a switch with LED sits on its page; the null rectangle for others.
    static cg::Rect ledFrame(int parameter);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    SVVarnelImageDistributor& imageManager();

    // Panel.
    void setupOutlets();
    void setupTooltipColor();
    void setupProgramSection();
    void setupKeyboard();
    void setupMacroControls();
    void addControls(int pageIndex, const std::vector<ParamRec>& records);
    void setupTab();
    void tabButtonPushed(ui::Control& sender);
    void showPageLayout(VarnelUILayout& layout);
    void updatePage() override;
    void releaseOutlets();
    void releaseLayout(VarnelUILayout& layout);
    // The panel has no chord mode.
    bool retrieveChordMode() override { return false; }

    static cg::Rect pageFrame() { return {0, 47, 768, 316}; }
    static cg::Rect keyboardFrame() { return {70, 378, 682, 73}; }
    static cg::Rect octaveDownFrame() { return {20, 411, 24, 19}; }
    static cg::Rect octaveUpFrame() { return {45, 411, 24, 19}; }
    static cg::Rect scaleButtonFrame() { return {20, 380, 49, 20}; }
    static cg::Rect progDecFrame() { return {142, 22, 30, 30}; }
    static cg::Rect progIncFrame() { return {172, 22, 30, 30}; }
    static cg::Rect progButtonFrame() { return {45, 25, 97, 24}; }
    static cg::Rect progDisplayFrame() { return {50, 21, 89, 33}; }
    static cg::Rect tabSliderFrame() { return {358, 28, 88, 23}; }
    static cg::Rect tabLedFrame(int page) { return {page == 0 ? 340.0 : 444.0, 24, 22, 18}; }

    VarnelUILayout* layout() const { return layout_.get(); }

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }

private:
    std::unique_ptr<VarnelUILayout> layout_;
    std::unique_ptr<SVVarnelImageDistributor> imageManager_;
};

#pragma once

// The Wenlo instrument's editor: a two-page synthesizer panel on a background picture,
// with the program section, two page buttons with their LEDs, 29 filmstrip knobs, the
// scaled keyboard (or the chord pad in chord mode) with its octave and scale buttons, and
// value tooltips. Every knob's tag is the macro parameter it edits; the common editor
// core moves values both ways.

#include <memory>
#include <vector>

#include "SVWenloImageDistributor.h"
#include "WenloUILayout.h"
#include "ui/SVToggleButton.h"
#include "ui/SorvikInstrumentEditorController.h"

class WenloAUv3ViewController : public SorvikInstrumentEditorController {
public:
    // Knob pictures, each a filmstrip of kKnobFrames frames.
    enum KnobStyle : int {
        kCutLarge = 0,
        kRoundLarge = 1,
        kCutMedium = 2,
        kRoundMedium = 3,
        kCutSmall = 4,
    };
    // One knob of a page's table.
    struct KnobRec {
        int parameter = 0;
        cg::Rect frame;       // panel coordinates
        int style = 0;        // KnobStyle
        int lowestFrame = -1; // with highestFrame: the part of the filmstrip the knob turns over
        int highestFrame = -1;
    };

    static constexpr int kParameterCount = 29;
    static constexpr int kKnobFrames = 128;
    // The MG 1 knobs: the free rate, the tempo division, and the tempo switch they steer.
    static constexpr int kMg1Rate = 24;
    static constexpr int kMg1Division = 25;
    static constexpr int kMg1TempoSync = 30;

    explicit WenloAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~WenloAUv3ViewController() override;

    static const std::vector<KnobRec>& pageRecords(int page);
    static const char* knobImageName(int style);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    SVWenloImageDistributor& imageManager();

    // Panel.
    void setupOutlets();
    void setupTooltipColor();
    void setupMacroControls();
    void setupKeyboard();
    void setupProgramSection();
    void setupTab();
    void pageButtonPushed(ui::Control& sender);
    void showPageLayout(WenloUILayout& layout);
    void updatePage() override;

    // A knob's value to its macro parameter; a turn of an MG 1 rate knob also selects
    // the clock that knob sets, so the knob is heard.
    void controlValueChanged(ui::Control& sender);

    static cg::Rect pageFrame() { return {0, 78, 768, 286}; }
    static cg::Rect keyboardFrame() { return {82, 378, 673, 79}; }
    static cg::Rect octaveDownFrame() { return {14, 416, 29, 29}; }
    static cg::Rect octaveUpFrame() { return {46, 416, 29, 29}; }
    static cg::Rect scaleButtonFrame() { return {29, 380, 29, 29}; }
    static cg::Rect pageButtonFrame(int page) { return {page == 0 ? 44.0 : 106.0, 26, 29, 29}; }
    static cg::Rect pageLedFrame(int page) { return {page == 0 ? 74.0 : 137.0, 36, 10, 10}; }
    static cg::Rect progButtonFrame() { return {170, 27, 142, 26}; }
    static cg::Rect progDisplayFrame() { return {180, 23, 120, 33}; }
    static cg::Rect progDecFrame() { return {323, 26, 29, 29}; }
    static cg::Rect progIncFrame() { return {366, 26, 29, 29}; }

    WenloUILayout* layout() const { return layout_.get(); }
    const std::shared_ptr<ui::Button>& page0Button() const { return page0Button_; }
    const std::shared_ptr<ui::Button>& page1Button() const { return page1Button_; }
    const std::shared_ptr<SVToggleButton>& page0Led() const { return page0Led_; }
    const std::shared_ptr<SVToggleButton>& page1Led() const { return page1Led_; }

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }

private:
    void addKnobs(int pageIndex);

    std::unique_ptr<WenloUILayout> layout_;
    std::unique_ptr<SVWenloImageDistributor> imageManager_;
    std::shared_ptr<ui::Button> page0Button_;
    std::shared_ptr<ui::Button> page1Button_;
    std::shared_ptr<SVToggleButton> page0Led_;
    std::shared_ptr<SVToggleButton> page1Led_;
};

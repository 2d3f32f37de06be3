#pragma once

// The Soltra instrument's editor: a two-page synthesizer panel on a background picture,
// with the program section, a tab button flipping the pages, knobs, the pitch and
// modulation wheels, toggle buttons and radio-button groups, the scaled keyboard (or the
// chord pad in chord mode) with its octave and scale buttons, and value tooltips. Every
// control's tag is the macro parameter it edits; the common editor core moves values both
// ways.

#include <memory>
#include <string>
#include <vector>

#include "SVSoltraImageDistributor.h"
#include "SoltraUILayout.h"
#include "ui/SorvikInstrumentEditorController.h"

class SoltraAUv3ViewController : public SorvikInstrumentEditorController {
public:
    enum Kind : int { kKnob = 0, kToggle = 1 };
    enum Style : int { kSmallKnob = 0, kMediumKnob = 1, kLargeKnob = 2, kWheel = 3 };

    // One row of a page's control table.
    struct ParamRec {
        int parameter = 0;
        int page = 0;
        cg::Rect frame;
        int kind = kKnob;
        int style = kSmallKnob;
    };
    // A radio-button group: its buttons' positions in the group's order.
    struct ButtonGroup {
        int parameter = 0;
        int page = 0;
        std::vector<cg::Point> buttons;
    };

    static constexpr int kPitchWheel = 22;
    static constexpr int kWheelFrames = 80;
    static constexpr int kKnobFrames = 128;
    // The panel uses macro parameters 0..kPanelParameters - 1.
    static constexpr int kPanelParameters = 38;

    explicit SoltraAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~SoltraAUv3ViewController() override;

    static const std::vector<ParamRec>& pageRecords(int page);
    static const std::vector<ButtonGroup>& buttonGroups();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    // Also hands every macro value to the tooltip provider, whose texts read neighbours.
    void updateControls() override;

    SVSoltraImageDistributor& imageManager();

    // Panel.
    void setupOutlets();
    void setupTooltipColor();
    void setupMacroControls();
    void addControls(int pageIndex, const std::vector<ParamRec>& records);
    void setupButtonGroups();
    static void setupButtonImage(ui::Button& button, const std::shared_ptr<ui::Image>& onImage,
                                 const std::shared_ptr<ui::Image>& offImage);
    void setupProgramSection();
    void setupKeyboard();
    void setupTab();
    void tabButtonPushed(ui::Control& sender);
    void showPageLayout(SoltraUILayout& layout);
    void updatePage() override;
    void updateBackgroundImages();
    void releaseOutlets();

    static cg::Rect pageFrame() { return {0, 60, 768, 320}; }
    static cg::Rect tabFrame() { return {201, 29, 53, 23}; }
    static cg::Rect progButtonFrame() { return {507, 18, 103, 33}; }
    static cg::Rect progDisplayFrame() { return {521, 19, 80, 33}; }
    static cg::Rect progDecFrame() { return {614, 17, 27, 38}; }
    static cg::Rect progIncFrame() { return {650, 17, 27, 38}; }
    static cg::EdgeInsets progButtonInsets() { return {4, 4, 4, 4}; }
    static cg::Rect keyboardFrame() { return {74, 379, 673, 89}; }
    static cg::Rect octaveDownFrame() { return {18, 424, 28, 29}; }
    static cg::Rect octaveUpFrame() { return {47, 424, 28, 29}; }
    static cg::Rect scaleButtonFrame() { return {33, 383, 28, 29}; }

    SoltraUILayout* layout() const { return layout_.get(); }
    const std::string& backgroundImageName() const { return backgroundImageName_; }

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }

private:
    std::unique_ptr<SoltraUILayout> layout_;
    std::unique_ptr<SVSoltraImageDistributor> imageManager_;
    std::string backgroundImageName_;
    // The radio buttons, owned here: the groups that select them are not in the view tree.
    std::vector<std::shared_ptr<ui::Button>> groupButtons_;
};

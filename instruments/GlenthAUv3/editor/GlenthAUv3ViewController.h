#pragma once

// The Glenth instrument's editor: one panel with the LCD program section in the middle
// (title line with its edit menu, category column and program list), five knobs on the
// right, the effect section on the left (slot selector, type display over the type
// buttons, two edit knobs per slot), the chord switch and the scaled keyboard with its
// chord pad. Every control's tag is the macro parameter it edits; the common editor core
// moves values both ways. A second page holds the glare over the display and stays hidden.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AUv3GlenthProgramViewController.h"
#include "GlenthProgramTitleLabel.h"
#include "GlenthTooltipProvider.h"
#include "GlenthUILayout.h"
#include "SVGlenthImageDistributor.h"
#include "foundation/NotificationCenter.h"
#include "plugin/SampleLibrary.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/SinglePageEditorController.h"
#include "ui/TextField.h"

class GlenthAUv3ViewController
    : public SinglePageEditorController<GlenthUILayout, GlenthImageLocator, GlenthTooltipProvider,
                                        SVGlenthImageDistributor>,
      public EditorLayoutAllowances,
      public GlenthProgramTitleLabelDelegate,
      public ui::TextFieldDelegate {
public:
    // The effect's name shows in the button that opens its type list.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;
    // One row of the panel's control table.
    struct ParamRec {
        int tag = 0;     // macro parameter
        int skip = 0;    // nonzero rows are left out
        int image = 0;   // see KnobImage
        cg::Rect frame;  // page coordinates
    };
    enum KnobImage : int { kLargeKnob = 0, kSmallKnob = 1 };

    static constexpr int kKnobFrames = 128;
    static constexpr int kFx1Type = 6;
    static constexpr int kFx2Type = 9;

    explicit GlenthAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~GlenthAUv3ViewController() override;

    static const std::vector<ParamRec>& knobRecords();
    static const std::vector<ParamRec>& effectKnobRecords();
    static const char* knobImageName(int image);
    static const char* categoryImageName(int category, bool on);

    static cg::Rect pageFrame() { return {0, 0, 768, 388}; }
    static cg::Rect keyboardFrame() { return {65, 378, 688, 90}; }
    static cg::Rect octaveDownFrame() { return {16, 418, 24, 29}; }
    static cg::Rect octaveUpFrame() { return {40, 418, 25, 29}; }
    static cg::Rect scaleButtonFrame() { return {16, 385, 48, 29}; }
    static cg::Rect effectTypeFrame() { return {40, 106, 106, 32}; }
    static cg::Rect fx1ButtonFrame() { return {48, 47, 47, 37}; }
    static cg::Rect fx2ButtonFrame() { return {97, 47, 47, 37}; }
    static cg::Rect programBackdropFrame() { return {246, 102, 275, 24}; }
    static cg::Rect glareFrame() { return {235, 84, 306, 238}; }
    static cg::Rect chordButtonFrame() { return {61, 304, 69, 44}; }
    static cg::Point categoryOrigin() { return {176, 83}; }
    static cg::Size categorySize() { return {45, 29}; }
    static cg::Size categoryLastSize() { return {45, 33}; }
    static cg::Rect programTitleFrame() { return {246, 104, 275, 24}; }
    static cg::Rect programListFrame() { return {250, 152, 270, 150}; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void parameterUpdated(int index) override;
    void updateControls() override;

    int64_t currentEffect() const { return currentEffect_; }
    std::vector<std::shared_ptr<velmar::pelk::SampleLibrary>> fxLibraries() const { return fxLibraries_; }
    const std::shared_ptr<GlenthProgramTitleLabel>& programTitleLabel() const { return programTitleLabel_; }
    const std::shared_ptr<AUv3GlenthProgramViewController>& programViewController() const {
        return programViewController_;
    }

    // Panel.
    void setupOutlets();
    void setupTooltipColor();
    void setupMacroControls();
    void setupEffectControls();
    void setupOtherControls();
    void addControls(GlenthUILayout& layout, int pageIndex, const ParamRec* params, size_t count);
    void setupButtonImage(ui::Button& button, std::shared_ptr<ui::Image> onImage, std::shared_ptr<ui::Image> offImage);
    void setupKeyboard();
    void releaseOutlets();

    // Effect section.
    void effectButtonPushed(ui::Control& sender);
    void updateEffectSection();
    void updateEffectDisplay();
    std::shared_ptr<ui::Image> renderEffectLabel(const GlenthUILayout& layout) const;
    void effectTypeButtonPushed(ui::Control& sender);

    // Chord switch.
    void chordButtonPushed(ui::Control& sender);
    int _retrieveScaleMode();
    void updateScaleChordModeButton();

    // Program section.
    void setupProgramSection();
    void updateProgramSectionLayout();
    void setupCategoryControlInto(ui::View& view, cg::Point origin, cg::Size size, cg::Size lastSize);
    void categoryButtonPushed(ui::Control& sender);
    void updateProgramControls();
    void longPressed();
    void finalizeText(ui::TextField& field);
    void saveProgramAs(const std::string& name);
    void renameProgramAs(const std::string& name);
    // Writes the user bank to the kernel's user program file; a failed write is shown
    // in an alert and the previous file stays.
    bool saveUserProgramBankFile();

    bool programTitleLabelCheckSaveAvailable() override;
    void programTitleLabelTrySaving() override;
    void programTitleLabelTrySavingAs() override;
    void programTitleLabelTryRenaming() override;
    void programTitleLabelCanceled() override;

    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

protected:
    void updatePage() override;

private:
    void showPageLayout(GlenthUILayout& layout);
    void startEditingTitle_(int mode);
    // Sends a program change; when it cannot be sent the follow-up never runs.
    void changeProgramThen_(velmar::pelk::MacroProgramIndex index, std::function<void()> followUp);
    void reselectRow_();

    int64_t currentEffect_ = 0;
    std::vector<std::shared_ptr<velmar::pelk::SampleLibrary>> fxLibraries_;
    std::shared_ptr<GlenthProgramTitleLabel> programTitleLabel_;
    std::shared_ptr<AUv3GlenthProgramViewController> programViewController_;
    std::vector<fnd::NotificationCenter::ObserverId> oneShotObservers_;
};

#pragma once

// The Palvio instrument's editor: a background with two pages of knobs, toggles and
// selectors behind the Synth and Mod tabs, the effect section and the modulation-matrix
// buttons with their list pickers, the scaled keyboard and chord pad with octave and
// scale buttons, the program section and a glare overlay. Every control's tag is the
// macro parameter it edits; the common editor core moves the values both ways.

#include <memory>
#include <string>
#include <vector>

#include "PalvioAUv3/PalvioPickerSection.h"
#include "PalvioAUv3/PalvioUILayout.h"
#include "PalvioAUv3/SVPalvioImageDistributor.h"
#include "plugin/SampleLibrary.h"
#include "ui/SorvikInstrumentEditorController.h"

class PalvioAUv3ViewController : public SorvikInstrumentEditorController {
public:
    // One row of a page's control table.
    struct ParamRec {
        int parameter = 0;
        int kind = 0; // 0 knob, 1 wheel, 2 toggle, 3 matrix button
        int size = 0; // knobs: 0 large, 1 small; matrix buttons: the row 0..3
        const char* label = "";
        cg::Rect frame;
    };
    enum Kind : int { kKnob = 0, kWheel = 1, kToggle = 2, kMatrixButton = 3 };

    static constexpr int kEffect1Type = PalvioPickerSection::kEffect1Type;
    static constexpr int kEffect2Type = PalvioPickerSection::kEffect2Type;

    explicit PalvioAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~PalvioAUv3ViewController() override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void parameterUpdated(int index) override;
    void updateControls() override;

    SVPalvioImageDistributor& imageManager();

    // Panel.
    void setupOutlets();
    void setupKeyboard();
    void setupProgramSection();
    void setupMacroControls();
    void setupNormalControls();
    void setupButtonControls();
    void addControls(PalvioUILayout& layout, int pageIndex, const ParamRec* params, int count);
    void setupTab();
    void tabButtonPushed(ui::Control& sender);
    void updatePage() override;
    void showPageLayout(PalvioUILayout& layout);
    void releaseOutlets();

    // Effect section and modulation matrix, handed to the picker section.
    void setupEffectControls();
    void setupModMatrixControls();
    std::shared_ptr<ui::Image> transparentImage() const;
    void effectTypeButtonPushed(ui::Control& sender);
    void modMatrixSourceButtonPushed(ui::Control& sender);
    void modMatrixDestButtonPushed(ui::Control& sender);
    void updateEffectButton();
    void updateModMatrixButton();

    static cg::Rect pageFrame() { return {26, 64, 718, 301}; }
    static cg::Rect keyboardFrame() { return {80, 392, 666, 64}; }
    static cg::Rect octaveDownFrame() { return {17, 421, 24, 23}; }
    static cg::Rect octaveUpFrame() { return {43, 421, 24, 23}; }
    static cg::Rect scaleButtonFrame() { return {18, 393, 47, 23}; }
    static cg::Rect progDecFrame() { return {277, 15, 38, 29}; }
    static cg::Rect progIncFrame() { return {454, 15, 38, 29}; }
    static cg::Rect progButtonFrame() { return {317, 15, 135, 29}; }
    static cg::Rect progDisplayFrame() { return {322, 16, 125, 29}; }

    PalvioUILayout* layout() const { return layout_.get(); }
    velmar::pelk::SampleLibrary* fxLibrary() const { return fxLibrary_.get(); }
    velmar::pelk::SampleLibrary* modMatrixSrcLibrary() const { return modMatrixSrcLibrary_.get(); }
    velmar::pelk::SampleLibrary* modMatrixDestLibrary() const { return modMatrixDestLibrary_.get(); }

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls() : nullptr; }
    bool isTooltipExcluded(int64_t tag) const override;

private:
    void storeControl_(const std::shared_ptr<ui::View>& control, int index);

    std::unique_ptr<PalvioUILayout> layout_;
    std::unique_ptr<SVPalvioImageDistributor> imageManager_;
    std::unique_ptr<velmar::pelk::SampleLibrary> fxLibrary_;
    std::unique_ptr<velmar::pelk::SampleLibrary> modMatrixSrcLibrary_;
    std::unique_ptr<velmar::pelk::SampleLibrary> modMatrixDestLibrary_;
    // The effect section and the matrix buttons; uses the layout and the lists above.
    std::unique_ptr<PalvioPickerSection> pickers_;
};

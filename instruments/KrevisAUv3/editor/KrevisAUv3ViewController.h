#pragma once

// The Krevis keyboard's editor: one fixed panel with the program section, a sound knob
// that steps through every factory and user program, the master, amp-type, effect-gain,
// EQ and envelope knobs, two effect slots (a type label that opens the effect picker, a
// Pre/Post button and two edit knobs each), the voice-assign button and the scaled
// keyboard with its octave and scale buttons. The drawer button switches to the long
// keyboard, for which the lower knobs give way. Every control is bound to one macro
// parameter by its tag; the editor reaches the engine only through the macro layer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KrevisFxLibrary.h"
#include "KrevisTooltipProvider.h"
#include "KrevisUILayout.h"
#include "SVKrevisImageDistributor.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/SXPluginProgramListViewModel.h"
#include "ui/SinglePageEditorController.h"

class KrevisAUv3ViewController
    : public SinglePageEditorController<KrevisUILayout, KrevisImageLocator, KrevisTooltipProvider,
                                        SVKrevisImageDistributor>,
      public EditorLayoutAllowances {
public:
    // The macro parameters the panel's controls edit.
    enum Tag : int {
        kVoiceAssign = 0,
        kAmpType = 1,
        kFxGain = 2,
        kEqBass = 3,
        kEqMiddle = 4,
        kEqTreble = 5,
        kEnvAttack = 6,
        kEnvDecay = 7,
        kEnvRelease = 8,
        kFx1Type = 9,
        kFx1Position = 10,
        kFx1Edit1 = 11,
        kFx1Edit2 = 12,
        kFx2Type = 13,
        kFx2Position = 14,
        kFx2Edit1 = 15,
        kFx2Edit2 = 16,
        kMaster = 17,
    };
    // One filmstrip knob of the panel.
    struct KnobRec {
        int tag = 0;
        const char* strip = "";
        cg::Rect frame;
        bool lower = false; // hidden in the long-keyboard layout
        int frames = 128;
    };

    static constexpr int kKnobFrames = 128;
    static constexpr int kAmpTypeFrames = 6;
    static constexpr int kSoundKnobResolution = 128;
    // Knobs this wide or narrower take touches beyond their pictures.
    static constexpr double kSmallKnobWidth = 48;
    static constexpr double kTouchMargin = 10;
    static constexpr double kFxGainTouchMargin = 16;
    static constexpr double kKern = 2.25;
    static constexpr double kLabelFontSize = 17;

    explicit KrevisAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~KrevisAUv3ViewController() override;

    // The knobs in the order they are made: effect gain, master, then the tags 3, 4, 5,
    // 6, 7, 8, 11, 12, 15, 16 and 1.
    static const std::vector<KnobRec>& knobRecords();
    static cg::Rect pageFrame() { return {0, 47, 768, 313}; }
    static cg::Rect keyboardFrame(bool longKeyboard) {
        return longKeyboard ? cg::Rect{112, 239, 606, 220} : cg::Rect{112, 379, 606, 80};
    }
    static cg::Rect octaveDownFrame() { return {21, 382, 37, 35}; }
    static cg::Rect octaveUpFrame() { return {63, 382, 37, 35}; }
    static cg::Rect scaleButtonFrame(bool longKeyboard) {
        return longKeyboard ? cg::Rect{18, 322, 85, 41} : cg::Rect{};
    }
    static cg::Rect progButtonFrame() { return {310, 71, 152, 26}; }
    static cg::Rect progDisplayFrame() { return {311, 71, 152, 26}; }
    static cg::Rect soundKnobFrame() { return {181.5, 44, 80, 80}; }
    static cg::Rect drawerButtonFrame() { return {19, 419, 83, 38}; }
    static cg::Rect voiceAssignFrame() { return {18, 263, 85, 41}; }
    static cg::Rect fxTypeLabelFrame(int slot) {
        return slot == 0 ? cg::Rect{111, 153, 140, 28} : cg::Rect{522, 153, 140, 28};
    }
    static cg::Rect fxPositionFrame(int slot) {
        return slot == 0 ? cg::Rect{264, 151, 43, 32} : cg::Rect{461, 151, 43, 32};
    }
    static cg::Size pickerSize() { return {140, 320}; }
    // The image names that change with the layout.
    static const char* backgroundImageName(bool longKeyboard) {
        return longKeyboard ? "Krevis_Arp_background" : "Krevis_background";
    }
    static std::string keyImagePrefix(bool longKeyboard) { return longKeyboard ? "Krevis_Arp_Key" : "Krevis_Key"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void parameterUpdated(int index) override;
    void updateControls() override;
    bool retrieveChordMode() override { return false; }

    // Tooltips: the Pre/Post positions and the amp types read as the provider writes them,
    // the edit knobs are captioned with their effect's parameter names.
    std::string getTooltipText(int index) const override;
    std::string getTooltipCaption(int index) const override;
    // Only controls of the toolkit's value class show a tooltip; with `exclude` the type
    // labels and the Pre/Post buttons are left out.
    void showTooltip(ui::Control& sender, bool exclude) override;
    using SorvikInstrumentEditorController::showTooltip;
    // The tooltip of a button after its value changed: no control is left out.
    void showButtonTooltip(ui::Control& sender) { showTooltip(sender, false); }

    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;

    // Panel.
    void setupOutlets();
    void setupTooltipColor();
    void setupMacroControls();
    void setupKeyboard();
    void setupProgramSection();
    void updateProgramSectionLayout();
    void refreshUI();
    void updateBackgroundImages();
    void showPageLayout(KrevisUILayout& layout);
    void releaseOutlets();

    // Sound knob over the factory programs, then the user programs.
    void setSoundKnob();
    void soundKnobChanged(ui::Control& sender);
    SXPluginProgramListViewModel* programListModel();

    // Layout and voice assign.
    void drawerButtonPushed(ui::Control& sender);
    void voiceAssignButtonPushed(ui::Control& sender);
    void updateVoiceAssignButton();
    bool isLongKeyboard() const { return isLongKeyboard_; }
    bool velocityControl() const { return velocityControl_; }

    // Effect slots.
    void fx1ButtonPushed(ui::View& sender) { presentEffectPicker(kFx1Type, sender); }
    void fx2ButtonPushed(ui::View& sender) { presentEffectPicker(kFx2Type, sender); }
    void presentEffectPicker(int index, ui::View& sender);
    void updateFx1TypeLabel() { updateTypeLabel(kFx1Type); }
    void updateFx2TypeLabel() { updateTypeLabel(kFx2Type); }
    void updateTypeLabel(int index);
    // What the type label of the slot whose type is macro `index` shows: the picker's
    // name of the selected entry, or the name of the type that plays when the full type
    // selector chose one the picker does not offer.
    std::string typeLabelText(int index) const;
    velmar::pelk::KrevisFxLibrary* fxLibrary() const { return fxLibrary_.get(); }

    void programDidChange() { setSoundKnob(); }

protected:
    void updatePage() override { refreshUI(); }
    bool isTooltipExcluded(int64_t tag) const override {
        return tag == kFx1Type || tag == kFx1Position || tag == kFx2Type || tag == kFx2Position;
    }
    void programNameUpdated() override { setSoundKnob(); }

private:
    void addToGroup_(const std::shared_ptr<ui::View>& view, bool lower);
    void styleLabel_(ui::Label& label) const;
    SVScaledPad::KeyImages keyImages_() const;
    // The macro parameter of the full type selector of the slot whose picker writes
    // `index`; -1 when the manifest has none.
    int fullTypeSelector_(int index) const;

    std::unique_ptr<velmar::pelk::KrevisFxLibrary> fxLibrary_;
    std::unique_ptr<SXPluginProgramListViewModel> programListModel_;
    bool isLongKeyboard_ = false;
    bool velocityControl_ = false;
    cg::Size previousViewSize_{};
};

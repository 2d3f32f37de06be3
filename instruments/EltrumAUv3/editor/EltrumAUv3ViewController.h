#pragma once

// The Eltrum editor: one page with the controls of its four lanes (wave button with the
// sample's name, level fader with a level meter beside it, pan, pitch and envelope-time
// knobs, an envelope-mode switch with LEDs, reverse and effect-send switches), the effect
// section (a text button with the effect's name, two knobs), the master knob, four pads
// and the program section. Lane l owns the macro parameters 8l .. 8l + 7; the effect
// section is 32 .. 34, the master 35.

#include <memory>
#include <vector>

#include "SVEltrumVerticalLevelMeter.h"
#include "effects/CommonFxLibrary.h"
#include "ui/AUv3RippleAnimationController.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/EltrumSampleTableViewController.h"
#include "ui/MacroControlSpec.h"
#include "ui/MomentarySwitch.h"
#include "ui/SVImageDistributor.h"
#include "ui/SorvikPanelEditorController.h"
#include "ui/SorvikPanelLayout.h"

// The Eltrum artwork lies in the extension's own bundle.
using EltrumImageLocator = SVExtensionImageLocator;

class SVEltrumImageDistributor : public SVImageDistributor {
public:
    explicit SVEltrumImageDistributor(const fnd::Bundle* bundle);
};

// The panel's views: the one page (`pages[0]`), the pads and the control of each macro
// parameter.
class EltrumUILayout : public SorvikPanelLayout {
public:
    EltrumUILayout() { numberOfPages = 1; }

    std::shared_ptr<ui::View> pageView() const { return pages.empty() ? nullptr : pages.front(); }
    std::shared_ptr<ui::View> padView;
    std::vector<std::shared_ptr<MomentarySwitch>> padButtons;
};

class EltrumAUv3ViewController : public SorvikPanelEditorController, public EditorLayoutAllowances {
public:
    // A meter's dark column masks its lit one.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override {
        return {{"Eltrum_LevelMeter_On", "Eltrum_LevelMeter_Off", "the dark blocks mask the lit ones above the level"}};
    }
    static constexpr int kLanes = 4;
    static constexpr int kLaneStride = 8;
    static constexpr int kEffectType = 32;
    static constexpr int kEffectEdit1 = 33;
    static constexpr int kEffectEdit2 = 34;
    static constexpr int kMaster = 35;
    static constexpr int kFirstPadNote = 36;
    static constexpr int kPadVelocity = 100;
    static constexpr double kMeterInterval = 1.0 / 18.0;

    explicit EltrumAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~EltrumAUv3ViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    SVEltrumImageDistributor& imageManager();
    EltrumUILayout* layout() const { return layout_.get(); }

    // Actions.
    void waveButtonPushed(ui::Control& sender);
    void effectButtonPushed(ui::Control& sender);
    void padTouchedDown(ui::Control& sender);
    void padTouchedUp(ui::Control& sender);
    static int calcNoteNumber(int pad) { return kFirstPadNote + pad; }
    // A note the engine played: 144 lights the pad of notes 36 .. 39, 128 clears it.
    void noteEventProceeded(int status, int note, int velocity);

    // Engine to panel.
    void parameterUpdated(int index) override;
    // Every control value, the four wave titles and the effect title (also on a program change).
    void updateControls() override;
    void updateAllControls() { updateControls(); }
    void updateWaveButton(int lane);
    void updateEffectButton();
    void refreshPadButtons();

    // Tooltips.
    void showTooltip(ui::Control& sender, bool exclude) override;
    using SorvikPanelEditorController::showTooltip;
    std::string getTooltipCaption(int index) const override;

    // Level meters.
    double timerInterval() const override { return kMeterInterval; }
    void timerFired(fnd::Timer& timer) override;
    float getPartLevel(int lane) const;
    void updateLevelMeterLayout();
    const std::vector<std::shared_ptr<SVEltrumVerticalLevelMeter>>& levelMeters() const { return levelMeters_; }

    std::shared_ptr<EltrumSampleTableViewController> waveListViewController() const {
        return waveListViewController_.lock();
    }
    velmar::pelk::CommonFxLibrary& fxLibrary() { return fxLibrary_; }

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }

private:
    void setupOutlets();
    void setupProgramSection();
    void setupLevelMeter();
    void setupMacroControls();
    std::shared_ptr<ui::Control> makeLaneControl(const MacroControlSpec& spec, ui::View& page);
    void releaseOutlets();

    std::unique_ptr<EltrumUILayout> layout_;
    std::unique_ptr<SVEltrumImageDistributor> imageManager_;
    velmar::pelk::CommonFxLibrary fxLibrary_;
    std::unique_ptr<AUv3RippleAnimationController> rippleFx_;
    std::vector<std::shared_ptr<SVEltrumVerticalLevelMeter>> levelMeters_;
    double lastTimeForTimerUpdate_ = 0;
    std::weak_ptr<EltrumSampleTableViewController> waveListViewController_;
};

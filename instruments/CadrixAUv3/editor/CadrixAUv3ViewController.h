#pragma once

// The Cadrix editor: a 768 x 468 panel with three pages (Edit, IFX, Mixer) picked by tab
// buttons, a wave button per lane on every page (its name drawn into its picture), eight
// pads that play the lanes, the insert-effect section (the effect's name drawn in its
// display, three knobs with captions) and the program section. Lane l owns the macro
// parameters 12l .. 12l + 11; the effect section is 96 .. 99.

#include <memory>
#include <string>
#include <vector>

#include "effects/CommonFxLibrary.h"
#include "ui/AUv3RippleAnimationController.h"
#include "ui/Button.h"
#include "ui/CadrixSampleTableViewController.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MacroControlSpec.h"
#include "ui/MomentarySwitch.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleButton.h"
#include "ui/SorvikPanelEditorController.h"
#include "ui/SorvikPanelLayout.h"
#include "ui/StringDrawing.h"

// The Cadrix artwork lies in the extension's own bundle.
using CadrixImageLocator = SVExtensionImageLocator;

class SVCadrixImageDistributor : public SVImageDistributor {
public:
    explicit SVCadrixImageDistributor(const fnd::Bundle* bundle);
};

// The panel's views; `pages` are the three parameter pages, `uiControls` the control of
// each macro parameter.
class CadrixUILayout : public SorvikPanelLayout {
public:
    CadrixUILayout() { numberOfPages = 3; }

    std::shared_ptr<ui::View> rootView;
    std::shared_ptr<ui::ImageView> rootBackView;
    std::shared_ptr<ui::View> pageRootView;
    std::vector<std::shared_ptr<SVToggleButton>> tabButtons;
    std::vector<std::shared_ptr<ui::Button>> waveButtons;
    std::vector<std::shared_ptr<MomentarySwitch>> padButtons;
    std::shared_ptr<ui::View> padView;
    std::vector<std::shared_ptr<SVOptSliderButton>> fxKnobs;
    std::shared_ptr<ui::Label> effectEditLabel1;
    std::shared_ptr<ui::Label> effectEditLabel2;
    std::shared_ptr<ui::ImageView> effectDisplayImageView;
    std::shared_ptr<ui::Button> effectTypeButton;
    std::string effectTypeName;
};

class CadrixAUv3ViewController : public SorvikPanelEditorController, public EditorLayoutAllowances {
public:
    // The drawn program and effect names show under the clear buttons that open them.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;
    static constexpr int kLanes = 8;
    static constexpr int kLaneStride = 12;
    static constexpr double kLanePitch = 92;
    static constexpr double kPageTop = 131;
    static constexpr int kEffectType = 96;
    static constexpr int kEffectEdit1 = 97;
    static constexpr int kEffectEdit2 = 98;
    static constexpr int kEffectKnob3 = 99;
    static constexpr int kFirstPadNote = 36;
    static constexpr int kPadVelocity = 100;

    explicit CadrixAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~CadrixAUv3ViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    SVCadrixImageDistributor& imageManager();
    CadrixUILayout* layout() const { return layout_.get(); }

    // Actions.
    void buttonControlChanged(ui::Control& sender);
    void tabButtonPushed(ui::Control& sender);
    void waveButtonPushed(ui::Control& sender);
    void effectButtonPushed(ui::Control& sender);
    void padTouchedDown(ui::Control& sender);
    void padTouchedUp(ui::Control& sender);
    // A note the engine played: 144 lights the pad of notes 36 .. 43, 128 clears it.
    void noteEventProceeded(int status, int note, int velocity);

    // Engine to panel.
    void parameterUpdated(int index) override;
    // Every control, and (where their names changed, after a program change) the wave
    // buttons and the effect section.
    void updateControls() override;
    void refreshUI();
    void refreshLayout(int page);
    void refreshPadButtons();
    void updateEffectControls();
    void updateWaveButton(int lane);
    void updateProgramSectionLayout();

    // Tooltips: value texts of pan and pitch, captions of the effect's knobs.
    // Only with a plug-in: the bubble reads the engine's values.
    void showTooltip(ui::Control& sender, bool exclude) override;
    using SorvikPanelEditorController::showTooltip;
    std::string getTooltipCaption(int index) const override;
    std::string getTooltipText(int index) const override;
    static std::string panpot2NSString(float value);
    static std::string intensity2NSString(int value);

    std::shared_ptr<CadrixSampleTableViewController> waveListViewController() const {
        return waveListViewController_.lock();
    }
    const std::shared_ptr<ui::ImageView>& programDisplayImageView() const { return programDisplayImageView_; }
    const std::string& programName() const { return programName_; }
    velmar::pelk::CommonFxLibrary& fxLibrary() { return fxLibrary_; }
    // How many text pictures (wave buttons, effect and program names) were drawn.
    int textImagesDrawn() const { return textImagesDrawn_; }

    static const ui::Color& themeColor();
    static ui::Shadow retrieveTextShadow();

protected:
    bool isTooltipExcluded(int64_t tag) const override;
    // Draws the program's name into the name picture.
    void programNameUpdated() override;

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }

private:
    void setupOutlets();
    void setupProgramControl();
    void preparePage(int page);
    void setupMacros(const MacroControlSpec* specs, size_t count, int page);
    void setupMacroControlsForMixer(int page);
    void place(const std::shared_ptr<ui::Control>& control, int page, int lane, int offset);
    cg::Rect laneFrame(const cg::Rect& frame, int lane) const;
    std::shared_ptr<ui::Image> textImage(cg::Size size, const std::function<void(cg::Context&)>& draw);
    void buildProgramNameImage();
    void releaseLayout();

    std::unique_ptr<CadrixUILayout> layout_;
    std::unique_ptr<SVCadrixImageDistributor> imageManager_;
    velmar::pelk::CommonFxLibrary fxLibrary_;
    std::unique_ptr<AUv3RippleAnimationController> rippleFx_;
    std::shared_ptr<ui::ImageView> programDisplayImageView_;
    std::string programName_;
    std::weak_ptr<CadrixSampleTableViewController> waveListViewController_;
    int textImagesDrawn_ = 0;
};

#pragma once

// The Ismer editor: one page with the controls of the four drum parts side by side (wave
// switch, punch switch, modulation-type switch and the knobs of each part), the effect
// section (type display with its picker, two edit knobs), the four effect-send switches,
// the program section and four pads that play the parts. Each control's tag is its macro
// parameter: part controls 0 to 26, sends 27 to 30, effect 31 to 33.

#include <memory>
#include <vector>

#include "effects/CommonFxLibrary.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/Label.h"
#include "ui/MomentarySwitch.h"
#include "ui/SVImageDistributor.h"
#include "ui/SorvikPanelEditorController.h"
#include "ui/SorvikPanelLayout.h"

// The Ismer artwork lies in the extension's own bundle.
using IsmerImageLocator = SVExtensionImageLocator;

// The panel's views: the one page (`pages[0]`), the pads and the control of each macro
// parameter.
class IsmerUILayout : public SorvikPanelLayout {
public:
    IsmerUILayout() { numberOfPages = 1; }

    std::shared_ptr<ui::View> pageView() const { return pages.empty() ? nullptr : pages.front(); }
    std::shared_ptr<ui::View> padView;
    std::vector<std::shared_ptr<MomentarySwitch>> padButtons;
};

class IsmerAUv3ViewController : public SorvikPanelEditorController, public EditorLayoutAllowances {
public:
    // The LEDs sit on the edges of their switches and the effect's name on its display.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;
    static constexpr int kParts = 4;
    static constexpr int kWave = 0;
    static constexpr int kPunch = 11;
    static constexpr int kModType = 22;
    static constexpr int kFirstSend = 27;
    static constexpr int kEffectType = 31;
    static constexpr int kEffectEdit1 = 32;
    static constexpr int kEffectEdit2 = 33;
    static constexpr int kPadVelocity = 100;

    explicit IsmerAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~IsmerAUv3ViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    IsmerUILayout* layout() const { return layout_.get(); }
    const std::shared_ptr<ui::Label>& effectTitleLabel() const { return effectTitleLabel_; }
    velmar::pelk::CommonFxLibrary& fxLibrary() { return fxLibrary_; }

    // Actions.
    void effectButtonPushed(ui::Control& sender);
    void padTouchedDown(ui::Control& sender);
    void padTouchedUp(ui::Control& sender);

    // Engine to panel.
    void parameterUpdated(int index) override;
    // Every control value, the effect's name and the program display (also on a program change).
    void updateControls() override;
    void updateAllControls() { updateControls(); }
    void updateEffectTypeName();

    // Tooltips.
    void showTooltip(ui::Control& sender, bool exclude) override;
    using SorvikPanelEditorController::showTooltip;
    std::string getTooltipCaption(int index) const override;

    // A copy of `image` of its size and scale: `color` filled inside the image's shape,
    // multiplied with the image itself (a darker or tinted face).
    static std::shared_ptr<ui::Image> colorizeImage(const std::shared_ptr<ui::Image>& image,
                                                    const ui::Color& color);

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }
    bool isTooltipExcluded(int64_t tag) const override;

private:
    void setupOutlets();
    void setupProgramSection();
    void setupMacroControls();
    void setupPads();
    std::shared_ptr<ui::Control> makeSwitchWithLed(int index, const cg::Rect& frame,
                                                   const std::string& offImage, const std::string& onImage,
                                                   const cg::Rect& ledFrame);
    std::shared_ptr<ui::Control> makeLed(const cg::Rect& frame, int64_t tag);
    void releaseOutlets();

    std::unique_ptr<IsmerUILayout> layout_;
    velmar::pelk::CommonFxLibrary fxLibrary_;
    std::shared_ptr<ui::Label> effectTitleLabel_;
};

#pragma once

// The Xandel editor: one page with the program section, the selected pad's sound (its name,
// previous and next buttons and a button that opens the sample browser), five knobs of the
// selected pad, twelve master knobs (compressor, drive, a three-band EQ whose knobs switch
// between frequency and gain, level, ambient mix) and ten pads that play notes 36 to 45.
// Pad p owns the macro parameters 8p .. 8p + 7 (its two sample identifiers first); the
// master section is 80 to 91.

#include <memory>
#include <string>
#include <vector>

#include "XandelSampleBrowserViewController.h"
#include "samples/XandelSampleLibrary.h"
#include "ui/AUv3RippleAnimationController.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/Label.h"
#include "ui/MomentarySwitch.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVOptSliderButton.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SorvikPanelEditorController.h"
#include "ui/SorvikPanelLayout.h"

// The Xandel artwork lies in the extension's own bundle.
using XandelImageLocator = SVExtensionImageLocator;

class SVXandelImageDistributor : public SVImageDistributor {
public:
    explicit SVXandelImageDistributor(const fnd::Bundle* bundle);
};

// The panel's views: the one page, the controls of each macro parameter, the master knobs
// with the two EQ sets and their switch, the selected pad's knobs and the pads.
class XandelUILayout : public SorvikPanelLayout {
public:
    XandelUILayout() { numberOfPages = 1; }

    std::shared_ptr<ui::View> pageView() const { return pages.empty() ? nullptr : pages.front(); }
    std::vector<std::shared_ptr<SVOptSliderButton>> commonControls;
    std::vector<std::shared_ptr<SVOptSliderButton>> eqFreqItems;
    std::vector<std::shared_ptr<SVOptSliderButton>> eqGainItems;
    std::shared_ptr<SVToggleSwitch> eqSwitch;
    std::vector<std::shared_ptr<SVOptSliderButton>> partControls;
    std::shared_ptr<ui::View> padView;
    std::vector<std::shared_ptr<MomentarySwitch>> padButtons;
};

class XandelAUv3ViewController : public SorvikPanelEditorController, public EditorLayoutAllowances {
public:
    // The sound's name and the pad's number are written on the sound button.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override {
        return {{"", "", "the sound's name is written on its button", waveformButton_.get(),
                 kitPieceNameLabel_.get()},
                {"", "", "the pad's number is written on the sound button", waveformButton_.get(),
                 partNameLabel_.get()}};
    }
    static constexpr int kPads = 10;
    static constexpr int kPadStride = 8;
    static constexpr int kFirstPadNote = 36;
    static constexpr int kPadVelocity = 100;

    explicit XandelAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~XandelAUv3ViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    SVXandelImageDistributor& imageManager();
    XandelUILayout* layout() const { return layout_.get(); }
    int currentPart() const { return currentPart_; }
    void setCurrentPart(int pad);
    bool showEQFreqFlag() const { return showEQFreqFlag_; }
    const std::shared_ptr<ui::Button>& waveformButton() const { return waveformButton_; }
    const std::shared_ptr<ui::Button>& waveformIncButton() const { return waveformIncButton_; }
    const std::shared_ptr<ui::Button>& waveformDecButton() const { return waveformDecButton_; }
    const std::shared_ptr<ui::Label>& kitPieceNameLabel() const { return kitPieceNameLabel_; }
    const std::shared_ptr<ui::Label>& partNameLabel() const { return partNameLabel_; }
    std::shared_ptr<XandelSampleBrowserViewController> importViewController() const {
        return importViewController_.lock();
    }

    // Pads.
    void padTouchedDown(ui::Control& sender);
    void padTouchedUp(ui::Control& sender);
    static int calcNoteNumber(int pad) { return kFirstPadNote + pad; }
    void refreshPadButtons() { setPadLEDsState(); }
    void setPadLEDsState();

    // Engine to panel.
    void parameterUpdated(int index) override;
    void updateControls() override { updateAllControls(); }
    void updateAllControls();
    void updateControlValue(ui::View& control) override;
    void eqButtonChanged();
    void updateEQItems();

    // Sound selection.
    uint64_t getCurrentSampleHash(int pad) const;
    // The pad's sound, matched by its dry identifier or by the identifier a retired one
    // moved to in the sound's category; empty, 0 and 0 when none matches.
    std::string getCurrentSampleName(int pad) const;
    int getCurrentCategory(int pad) const;
    int getCurrentSample(int pad) const;
    // The pad's sound by its dry identifier alone; null when none.
    velmar::pelk::XandelListItem* retrieveSample(int pad, int& category, int& numberInCategory) const;
    void setCurrentSample(int pad, int category, int sample);
    void setCurrentSampleIndex(int pad, uint64_t dryHash, uint64_t ambHash);
    void sampleIncButtonPushed(ui::Control& sender);
    void sampleDecButtonPushed(ui::Control& sender);
    void sampleButtonPushed(ui::Control& sender);
    void updateSampleSelect();
    void updateSampleName();
    static std::string retrievePartSampleName(int pad);
    velmar::pelk::XandelSampleLibrary* retrieveLibrary() const;

    // A white frame with a black face and a white bar along the top (highlighted) or the
    // bottom edge, a third of the height high.
    static std::shared_ptr<ui::Image> createButtonImage(cg::Size size, bool hilite);

protected:
    ControlTable* controlTable() override { return layout_ ? &layout_->uiControls : nullptr; }

private:
    struct Match {
        velmar::pelk::XandelListItem* item = nullptr;
        int category = 0;
        int sample = 0;
    };
    Match findSample_(int pad, bool withAlternatives) const;
    void setupOutlets();
    void setupProgramSection();
    void setupMacroControls();
    std::shared_ptr<SVOptSliderButton> makeKnob(const cg::Rect& frame, const std::string& strip, int index);
    void layoutCommonUI();
    void releaseOutlets();

    std::unique_ptr<XandelUILayout> layout_;
    std::unique_ptr<SVXandelImageDistributor> imageManager_;
    std::unique_ptr<AUv3RippleAnimationController> rippleFx_;
    int currentPart_ = 0;
    bool showEQFreqFlag_ = false;
    std::shared_ptr<ui::Button> waveformButton_;
    std::shared_ptr<ui::Button> waveformIncButton_;
    std::shared_ptr<ui::Button> waveformDecButton_;
    std::shared_ptr<ui::Label> kitPieceNameLabel_;
    std::shared_ptr<ui::Label> partNameLabel_;
    std::weak_ptr<XandelSampleBrowserViewController> importViewController_;
};

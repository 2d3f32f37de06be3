#pragma once

// The Obrim editor: one fixed page with sixteen pads that play the parts and choose the part
// the knobs and buttons edit (start, length, decay, speed, pitch, pan, level, repeat, one
// shot, reverse, group, effect send), a master knob and the effect's two edit knobs; a top
// screen with the program and the effect type, and a bottom screen with the part's
// waveform over its envelope, a play-position line and the sample's name, with buttons that
// step to the previous or next factory sample.
// Part p owns the macro parameters 13p .. 13p + 12; 208..211 are the effect and the master.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AUv3ObrimSampleBrowserViewController.h"
#include "ObrimWaveformDrawing.h"
#include "effects/CommonFxLibrary.h"
#include "foundation/Bundle.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/AUv3RippleAnimationController.h"
#include "ui/AUv3TimerObject.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PadWaveform.h"
#include "ui/SVImageDistributor.h"
#include "ui/SorvikInstrumentEditorController.h"
#include "ui/ToggleButton.h"

// The Obrim artwork lies in the extension's own bundle.
using ObrimImageLocator = SVExtensionImageLocator;

// The panel's images by index, each loaded from the image bundle on first use.
class SVObrimImageDistributor : public SVImageDistributor {
public:
    explicit SVObrimImageDistributor(const fnd::Bundle* bundle);
};

// The views and control lists of the panel.
struct ObrimUILayout {
    bool hidden = false;
    int currentPageNumber = 0;
    int numberOfPages = 1;
    std::shared_ptr<ui::View> pageView;
    std::shared_ptr<ui::View> padView;
    std::vector<std::shared_ptr<ToggleButton>> padButtons;
    std::vector<std::shared_ptr<ui::Control>> partControls;
    std::vector<std::shared_ptr<ui::Control>> commonControls;
    std::vector<std::shared_ptr<ui::ImageView>> pages;
    std::vector<std::shared_ptr<ui::View>> uiControls;
    std::shared_ptr<ui::Button> waveDecButton;
    std::shared_ptr<ui::Button> waveIncButton;
};

class ObrimAUv3ViewController : public SorvikInstrumentEditorController,
                                public PadSampleBrowserDelegate,
                                public AUv3TimerObjectDelegate,
                                public EditorLayoutAllowances {
public:
    // The screens lie under their texts and buttons; the sample strip is one button under another.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;
    static constexpr int kPartCount = 16;
    static constexpr int kPartStride = 13;
    static constexpr int kSlotSample = 0;
    static constexpr int kSlotStart = 1;
    static constexpr int kSlotLength = 2;
    static constexpr int kSlotDecay = 3;
    static constexpr int kSlotPitch = 4;
    static constexpr int kSlotReverse = 8;
    static constexpr int kSlotGroup = 9;
    static constexpr int kFxType = 208;
    static constexpr int kFxEdit1 = 209;
    static constexpr int kFxEdit2 = 210;
    static constexpr int kFirstPadNote = 36;
    static constexpr int kPadVelocity = 100;
    static constexpr float kSampleSeconds = 10.0f;
    static constexpr double kTimerInterval = 0.05;

    explicit ObrimAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~ObrimAUv3ViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // Actions.
    void padTouchedDown(ui::Control& sender);
    void padTouchedUp(ui::Control& sender);
    void groupButtonPushed(ui::Control& sender);
    void effectButtonPushed(ui::View& sender);
    void sampleButtonPushed(ui::Control& sender);
    void waveDecPushed() { setWaveIncDec(-1); }
    void waveIncPushed() { setWaveIncDec(+1); }

    // Updates.
    void parameterUpdated(int index) override;
    void updateControls() override;
    void updateAllControls();
    void setCurrentPart(int part);
    int currentPart() const { return currentPart_; }
    void updateFxTypeLabel();
    void padButtonsOnWithNo(int pad);

    // The sample screen.
    void settedSample(size_t category, size_t row) override;
    void timerFiredFunction(fnd::Timer& timer, AUv3TimerObject& sender) override;
    void timerFired();
    void updateWaveform();
    void updateWaveformWithCategory(size_t category, size_t row);
    void setCurrentSampleHash(uint64_t identifier);
    void updateEnvelopeAnimated(bool animated);
    void setWaveIncDec(int direction);
    // Waits until every waveform render asked for so far has been applied (tests, drawing).
    void finishWaveformRendering();
    std::string retrieveSamplePath(uint64_t identifier) const;

    // The bubble's texts and captions.
    std::string getTooltipText(int index) const override;
    std::string getTooltipCaption(int index) const override;
    std::string EffectNSStringWithIndex(int index) const;

    const ObrimUILayout& layout() const { return layout_; }
    uint64_t currentSampleHash() const { return currentSampleHash_; }
    uint32_t currentSampleFrames() const { return currentSampleFrames_; }
    float currentSampleFs() const { return currentSampleFs_; }
    bool waveformReady() const { return waveformReady_; }
    int renderCount() const { return renderer_.count(); }
    const std::shared_ptr<AUv3ObrimSampleBrowserViewController>& importViewController() const {
        return importViewController_;
    }
    const std::shared_ptr<AUv3TimerObject>& timer() const { return timer_; }
    const std::shared_ptr<ui::ImageView>& waveformView() const { return waveformView_; }
    const std::shared_ptr<ui::ImageView>& envelopeView() const { return envelopeView_; }
    const std::shared_ptr<ui::View>& addressView() const { return addressView_; }
    const std::shared_ptr<ui::Label>& waveformNameLabel() const { return waveformNameLabel_; }
    const std::shared_ptr<ui::Label>& effectTypeLabel() const { return effectTypeLabel_; }
    const std::shared_ptr<ui::Button>& sampleButton() const { return sampleButton_; }
    const std::shared_ptr<ui::Button>& waveformButton() const { return waveformButton_; }

protected:
    ControlTable* controlTable() override { return nullptr; }

private:
    void setupOutlets();
    void setupMacroControls();
    void setupProgramLCD();
    void layoutCommonUI();
    void addControls();
    void addPadButtons();
    void rebase(ui::View& control) const;
    float partValue(int slot) const;
    void setupWaveformImage(const std::string& path);
    void releaseOutlets();

    ObrimUILayout layout_;
    SVObrimImageDistributor imageManager_;
    // The effect names; its lookups are not const.
    mutable velmar::pelk::CommonFxLibrary fxLibrary_;
    int currentPart_ = 0;
    uint64_t currentSampleHash_ = 0;
    uint32_t currentSampleFrames_ = 0;
    float currentSampleFs_ = 0;
    bool waveformReady_ = false;
    PadWaveformCache waveformImageCache_;
    PadWaveformRenderer renderer_;
    std::shared_ptr<AUv3TimerObject> timer_;
    std::shared_ptr<AUv3ObrimSampleBrowserViewController> importViewController_;
    std::unique_ptr<AUv3RippleAnimationController> rippleFx_;

    std::shared_ptr<ui::ImageView> topScreenBackground_;
    std::shared_ptr<ui::ImageView> bottomScreenBackground_;
    std::shared_ptr<ui::Label> effectTypeLabel_;
    std::shared_ptr<ui::ImageView> waveformView_;
    std::shared_ptr<ui::ImageView> envelopeView_;
    std::shared_ptr<ui::View> addressView_;
    std::shared_ptr<ui::Label> waveformNameLabel_;
    std::shared_ptr<ui::Button> waveformButton_;
    std::shared_ptr<ui::Button> sampleButton_;
};

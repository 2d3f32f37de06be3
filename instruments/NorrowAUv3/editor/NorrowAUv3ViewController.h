#pragma once

// The Norrow editor: one fixed screen with sixteen pads in two rows that play the parts and
// choose the current part, six knobs, an effect-send switch and a group button for that
// part, four knobs for the common parameters 144..147, and a display strip with the program
// name, the effect type and the part's waveform over its amplitude envelope.
// Part p owns the macro parameters 9p .. 9p + 8 (sample, start, hold, decay, pitch, level,
// pan, group, effect send); part controls carry slot + 9 x current part in their tag.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NorrowWaveformDrawing.h"
#include "effects/CommonFxLibrary.h"
#include "foundation/Bundle.h"
#include "foundation/Timer.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/AUv3RippleAnimationController.h"
#include "ui/ImageView.h"
#include "ui/MomentarySwitch.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVRotaryKnob.h"
#include "ui/SVToggleSwitch.h"
#include "ui/SorvikInstrumentEditorController.h"

// The Norrow artwork lies in the extension's own bundle.
using NorrowImageLocator = SVExtensionImageLocator;

// The panel's images by index, each loaded from the image bundle on first use.
class SVNorrowImageDistributor : public SVImageDistributor {
public:
    explicit SVNorrowImageDistributor(const fnd::Bundle* bundle);
};

// The views and control lists of the panel.
struct NorrowUILayout {
    bool hidden = false;
    std::vector<std::shared_ptr<MomentarySwitch>> padButtons;
    std::vector<std::shared_ptr<ui::ImageView>> padLEDs;
    std::shared_ptr<ui::View> padView;
    std::shared_ptr<ui::View> pageView;
    std::vector<std::shared_ptr<ui::Control>> partControls;
    std::vector<std::shared_ptr<ui::Control>> commonControls;
    std::shared_ptr<ui::ImageView> effectLED;
    std::shared_ptr<ui::ImageView> groupALED;
    std::shared_ptr<ui::ImageView> groupBLED;
    std::shared_ptr<ui::Button> groupButton;
    std::shared_ptr<ui::Label> effectEditLabel1;
    std::shared_ptr<ui::Label> effectEditLabel2;
};

class NorrowAUv3ViewController : public SorvikInstrumentEditorController, public EditorLayoutAllowances {
public:
    // The display's texts show under the clear buttons that open what they name.
    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;
    static constexpr int kPartCount = 16;
    static constexpr int kPartStride = 9;
    static constexpr int kSlotSample = 0;
    static constexpr int kSlotStart = 1;
    static constexpr int kSlotHold = 2;
    static constexpr int kSlotDecay = 3;
    static constexpr int kSlotPitch = 4;
    static constexpr int kSlotGroup = 7;
    static constexpr int kSlotFxSend = 8;
    static constexpr int kFxType = 144;
    static constexpr int kFirstPadNote = 36;
    static constexpr int kPadVelocity = 100;
    static constexpr float kSampleSeconds = 5.0f;

    explicit NorrowAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~NorrowAUv3ViewController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // Actions.
    void padTouchedDown(ui::Control& sender);
    void padTouchedUp(ui::Control& sender);
    void groupButtonPushed(ui::Control& sender);
    void norrowControlValueChanged(ui::Control& sender);
    void sampleButtonPushed(ui::Control& sender);
    void effectButtonPushed(ui::Control& sender);
    // Retargets an open sample import screen to the current part.
    void updateSampleSelect();
    std::shared_ptr<SVSampleImportTabViewController> importViewController() const { return importViewController_.lock(); }

    // Updates.
    void parameterUpdated(int index) override;
    void updateControls() override { updateAllControls(); }
    void updateAllControls();
    void updateNorrowControlValue(ui::Control& control);
    void setCurrentPart(int part);
    int currentPart() const { return currentPart_; }
    void setPadLEDsState();
    void updateGroupLED();
    void updateFxLED();
    void updateFxTypeLabel();
    void updateFxEditTypeLabels();
    void refreshPadButtons();

    // Waveform, envelope and play position.
    std::string retrieveSamplePath(uint64_t identifier) const;
    std::string retrieveSampleName(uint64_t identifier) const;
    void updateWaveform();
    void setCurrentSampleHash(uint64_t identifier);
    void setupWaveformImage(uint64_t identifier);
    void updateEnvelopeAnimated(bool animated);
    void startTimer();
    void stopTimer();
    void timerFired();
    // Waits until every waveform render asked for so far has been applied (tests, drawing).
    void finishWaveformRendering();

    const NorrowUILayout& layout() const { return layout_; }
    NorrowWaveformCache& waveformImageCache() { return waveformImageCache_; }
    uint64_t currentSampleHash() const { return currentSampleHash_; }
    uint32_t currentSampleFrames() const { return currentSampleFrames_; }
    float currentSampleFs() const { return currentSampleFs_; }
    bool waveformReady() const { return waveformReady_; }
    int renderCount() const { return renderer_.count(); }
    const std::shared_ptr<ui::ImageView>& waveformView() const { return waveformView_; }
    const std::shared_ptr<ui::ImageView>& envelopeView() const { return envelopeView_; }
    const std::shared_ptr<ui::View>& addressView() const { return addressView_; }
    const std::shared_ptr<ui::Label>& waveformNameLabel() const { return waveformNameLabel_; }
    const std::shared_ptr<ui::Label>& effectTypeLabel() const { return effectTypeLabel_; }
    const std::shared_ptr<ui::Button>& sampleButton() const { return sampleButton_; }
    const std::shared_ptr<ui::Button>& effectTypeButton() const { return effectTypeButton_; }

protected:
    ControlTable* controlTable() override { return nullptr; }

private:
    void setupOutlets();
    void setupProgramLCD();
    void layoutCommonUI();
    void setupMacroControls();
    std::shared_ptr<SVRotaryKnob> makeKnob(int tag, cg::Point at);
    std::shared_ptr<ui::ImageView> makeLED(const cg::Rect& frame);
    std::shared_ptr<ui::Button> makeImageButton(const std::string& image);
    void rebase(ui::View& control) const;
    float partValue(int slot) const;
    void releaseLayout();

    NorrowUILayout layout_;
    SVNorrowImageDistributor imageManager_;
    velmar::pelk::CommonFxLibrary fxLibrary_;
    int currentPart_ = 0;
    uint64_t currentSampleHash_ = 0;
    uint32_t currentSampleFrames_ = 0;
    float currentSampleFs_ = 0;
    bool waveformReady_ = false;
    NorrowWaveformCache waveformImageCache_;
    PadWaveformRenderer renderer_;
    std::shared_ptr<fnd::Timer> timer_;
    std::unique_ptr<AUv3RippleAnimationController> rippleFx_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::shared_ptr<ui::Label> effectTypeLabel_;
    std::shared_ptr<ui::ImageView> waveformView_;
    std::shared_ptr<ui::ImageView> envelopeView_;
    std::shared_ptr<ui::View> addressView_;
    std::shared_ptr<ui::Label> waveformNameLabel_;
    std::shared_ptr<ui::Button> waveformButton_;
    std::shared_ptr<ui::Button> sampleButton_;
    std::shared_ptr<ui::Button> programDisplayButton_;
    std::shared_ptr<ui::Button> effectTypeButton_;
    std::shared_ptr<ui::ImageView> reflectionView_;
    std::weak_ptr<SVSampleImportTabViewController> importViewController_;
};

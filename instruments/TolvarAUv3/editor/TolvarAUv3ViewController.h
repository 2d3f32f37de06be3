#pragma once

// The Tolvar editor: a fixed 768 x 468 panel with two pages over a common base. The base
// holds the page buttons, the program section, the master level and the six pads; the
// Main page shows the current pad's controls (one layer per pad, with its waveform, region
// handles and grid) and the effect section; the Mixer page the sample, level, pan, tune and
// effect switch of all six pads. Every control is bound to one of the 114 parameters:
// 18 x pad + n for the pad parameters, 108 .. 113 for the effect type, edits, lo-fi type,
// routing and output level. Registry slot id holds the Main or base control of parameter
// id, slot 114 + id the Mixer control. Main thread, except the tempo estimate of a long
// user sample, which runs on a worker queue.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SVTolvarSampleRegionEditView.h"
#include "TolvarAUv3/TolvarFxRoutingLibrary.h"
#include "TolvarAUv3/TolvarLofiTypeLibrary.h"
#include "TolvarAUv3/beattrack/TolvarBeatTrack.h"
#include "TolvarViewModelAUv3Proxy.h"
#include "TolvarWaveformView.h"
#include "effects/CommonFxLibrary.h"
#include "foundation/DispatchQueue.h"
#include "foundation/Timer.h"
#include "sampleimport/SVSampleImportScreens.h"
#include "ui/AUv3RippleAnimationController.h"
#include "ui/EditorLayoutCheck.h"
#include "ui/SVImageDistributor.h"
#include "ui/SVImageKnob.h"
#include "ui/SVToggleButton.h"
#include "ui/SVToggleSwitch.h"
#include "ui/ScrollView.h"
#include "ui/SorvikInstrumentEditorController.h"
#include "ui/ToggleButton.h"

// The Tolvar artwork lies in the extension's own bundle.
using TolvarImageLocator = SVExtensionImageLocator;

// A pad's waveform scroll view: the content is the zoom view, zoom x the view's width.
class TolvarWaveformScrollView : public ui::ScrollView {
public:
    using ui::ScrollView::ScrollView;
    static constexpr double kMinimumZoomScale = 1;
    static constexpr double kMaximumZoomScale = 50;
    double zoomScale() const { return zoomScale_; }
    void setZoomScale(double scale);
    const std::shared_ptr<ui::View>& zoomView() const { return zoomView_; }
    void setZoomView(std::shared_ptr<ui::View> view);

private:
    double zoomScale_ = 1;
    std::shared_ptr<ui::View> zoomView_;
};

class TolvarAUv3ViewController : public SorvikInstrumentEditorController,
                                 public SVSampleImportTabViewControllerDelegate,
                                 public ui::ScrollViewDelegate,
                                 public EditorLayoutAllowances {
public:
    static constexpr int kPads = 6;
    static constexpr int kPadStride = 18;
    static constexpr int kParameters = 114;
    static constexpr int kSlots = 2 * kParameters;
    static constexpr int kEffectType = 108, kEffectEdit1 = 109, kEffectEdit2 = 110, kLofiType = 111,
                         kFxRouting = 112, kOutputLevel = 113;
    static constexpr int kPadVelocity = 100;
    static constexpr float kDefaultBpm = 120.0f;
    static constexpr double kTimerInterval = 1.0 / 30.0;

    explicit TolvarAUv3ViewController(const std::shared_ptr<au::AudioUnit>& audioUnit);
    ~TolvarAUv3ViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    static cg::Rect pageFrame() { return {0, 0, 768, 468}; }

    // Engine to editor.
    void parameterUpdated(int index) override;
    void updateControls() override { updateUI(); }
    void updateControlValue(ui::View& control) override;
    void controlValueChanged(ui::Control& sender) override;
    void updateUI();
    void updatePartLayer();

    // Pads and pages.
    static int calcNoteNumber(int pad) { return (pad + 36) % 256; }
    void padTouchedDown(ui::Control& sender);
    void padTouchedUp(ui::Control& sender);
    std::vector<std::shared_ptr<ui::View>> retrieveDrumPadViews() const override;
    void setCurrentPart(int pad);
    int currentPart() const { return currentPart_; }
    void updatePage(ui::Control& sender);
    bool mainPageShown() const { return mainView_ && !mainView_->isHidden(); }

    // Effect section.
    void updateFxTypeLabel();
    void updateFxRoutingLabel();
    void updateLofiTypeLabel();
    static std::string getRoutingName(int index);
    void routingButtonPushed(ui::Control& sender);
    void effectButtonPushed(ui::Control& sender);
    void lofiButtonPushed(ui::Control& sender);

    // Samples and tempo.
    void sampleButtonPushed(ui::Control& sender);
    void updateSampleSelect();
    void onSelectedUserSample(SVSampleImportTabViewController& screen) override;
    void onSelectedFactorySample(SVSampleImportTabViewController& screen) override;
    // Writes a tempo estimate to pad `pad`'s Bpm: 120 unless it lies in 20 .. 999.
    void applyEstimatedTempo(int pad, float bpm);
    // The estimate of the sample at `path` (0 without two beats).
    float estimateTempo(const std::string& path);
    // Waits for the tempo estimates asked for so far and writes their results.
    void finishTempoEstimates();
    void setBeatTracker(std::unique_ptr<velmar::sorvik::plugin::tolvar::TolvarBeatTracker> tracker);
    std::shared_ptr<SVSampleImportTabViewController> importViewController() const { return importViewController_.lock(); }

    // Waveform, region and playback.
    void updateWaveform(int pad);
    void setCurrentSampleHash(uint64_t identifier, int pad);
    void updateWaveformImage(int pad);
    void updatePlaybackRegion(int pad);
    void updateSampleRegionReverse(int pad);
    void regionChanged(SVTolvarSampleRegionEditView& region);
    void resetWaveformComponents(int pad);
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(int pad);
    void setZoom(int pad, double scale);
    void timerFired();
    void startTimer();
    void stopTimer();

    // Tooltips.
    using SorvikInstrumentEditorController::showTooltip;
    void showTooltip(ui::Control& sender, bool exclude) override;
    std::string getTooltipCaption(int index) const override;
    std::string EffectNSStringWithIndex(int index) const;

    std::vector<EditorLayoutCheck::Allowance> layoutAllowances() const override;

    // Access for the host's pages and the tests.
    const std::vector<std::shared_ptr<ui::View>>& uiControls() const { return uiControls_; }
    const std::vector<std::shared_ptr<ToggleButton>>& drumPadArray() const { return drumPadArray_; }
    const std::vector<std::shared_ptr<ui::View>>& partLayers() const { return partLayers_; }
    const std::vector<std::shared_ptr<TolvarWaveformView>>& waveformViews() const { return waveformViews_; }
    const std::vector<std::shared_ptr<TolvarWaveformScrollView>>& waveformScrollViews() const { return waveformScrollViews_; }
    const std::vector<std::shared_ptr<SVTolvarSampleRegionEditView>>& sampleRegions() const { return sampleRegions_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& gridImageViews() const { return gridImageViews_; }
    const std::shared_ptr<SVToggleButton>& mainViewButton() const { return mainViewButton_; }
    const std::shared_ptr<SVToggleButton>& mixerViewButton() const { return mixerViewButton_; }
    const std::shared_ptr<ui::View>& mainView() const { return mainView_; }
    const std::shared_ptr<ui::View>& mixerView() const { return mixerView_; }
    const std::shared_ptr<ui::Label>& effectTypeLabel() const { return effectTypeLabel_; }
    const std::shared_ptr<ui::Label>& routingLabel() const { return routingLabel_; }
    velmar::pelk::SampleLibrary& fxRoutingLibrary() { return *fxRoutingLibrary_; }
    velmar::pelk::SampleLibrary& lofiTypeLibrary() { return *lofiTypeLibrary_; }
    const std::shared_ptr<ui::Label>& lofiTypeLabel() const { return lofiTypeLabel_; }
    const std::shared_ptr<SVImageKnob>& masterKnob() const { return masterLabelKnob_main_; }
    TolvarViewModelAUv3Proxy* viewModel() const { return viewModel_.get(); }
    // The text the Mixer sample button of a name shows: a line break after every 14 characters.
    static std::string mixerSampleTitle(const std::string& name);
    // Fits `text` into `width` as the button images do: when it is too wide, the longest
    // prefix that fits, less one more character.
    static std::string fittedText(const std::string& text, double width, double fontSize);
    std::string sampleButtonTitle(int slot) const;
    static std::shared_ptr<ui::Image> createImageFromString(const std::string& text, cg::Size size,
                                                            const ui::Color& textColor, double fontSize,
                                                            const ui::Color& fill, const ui::Color& frame);

protected:
    // The base's refresh hook, beside the page buttons' updatePage.
    using SorvikInstrumentEditorController::updatePage;
    ControlTable* controlTable() override { return nullptr; }
    void programNameUpdated() override;

private:
    void setupOutlets();
    void setupBackground();
    void setupDrumPad();
    void setupMasterParam();
    void setupSelectorLabels();
    void setupMixerView();
    void setupPartControls();
    void setupProgramSection();
    std::shared_ptr<SVImageKnob> makeKnob(const cg::Rect& frame, int id, int resolutionIndex, float sensitivity,
                                          bool rotary);
    void setSampleButtonTitle(int slot, const std::string& title, bool mixer);
    void setPadImages(int pad, int pair);
    std::shared_ptr<ui::Label> makeLabel(const cg::Rect& frame, double size, const ui::Color& color) const;

    int currentPart_ = 0;
    std::array<uint64_t, kPads> currentSampleHash_{};
    std::vector<std::shared_ptr<ui::View>> uiControls_ = std::vector<std::shared_ptr<ui::View>>(kSlots);
    std::vector<std::shared_ptr<ui::Image>> knobImageList_;
    std::vector<std::shared_ptr<ui::Image>> drumPadImages_;
    std::vector<std::shared_ptr<ToggleButton>> drumPadArray_;
    std::vector<std::shared_ptr<ui::View>> partLayers_;
    std::vector<std::shared_ptr<TolvarWaveformView>> waveformViews_;
    std::vector<std::shared_ptr<TolvarWaveformScrollView>> waveformScrollViews_;
    std::vector<std::shared_ptr<SVTolvarSampleRegionEditView>> sampleRegions_;
    std::vector<std::shared_ptr<ui::ImageView>> gridImageViews_;
    std::vector<std::shared_ptr<ui::Label>> valueLabels_;
    std::array<std::string, kSlots> sampleTitles_{};
    std::shared_ptr<ui::View> mainView_, mixerView_;
    std::shared_ptr<SVToggleButton> mainViewButton_, mixerViewButton_;
    std::shared_ptr<SVImageKnob> masterLabelKnob_main_;
    std::shared_ptr<ui::Label> effectTypeLabel_, routingLabel_, lofiTypeLabel_, programCaption_;
    std::vector<std::shared_ptr<ui::Button>> selectorButtons_;
    std::unique_ptr<TolvarViewModelAUv3Proxy> viewModel_;
    velmar::pelk::CommonFxLibrary fxLibrary_;
    std::unique_ptr<velmar::sorvik::plugin::tolvar::TolvarFxRoutingLibrary> fxRoutingLibrary_;
    std::unique_ptr<velmar::sorvik::plugin::tolvar::lofi::TolvarLofiTypeLibrary> lofiTypeLibrary_;
    std::unique_ptr<AUv3RippleAnimationController> rippleFx_;
    std::shared_ptr<fnd::Timer> timer_;
    std::weak_ptr<SVSampleImportTabViewController> importViewController_;
    // The estimator runs only on the tempo queue.
    std::unique_ptr<velmar::sorvik::plugin::tolvar::TolvarBeatTrack> beatTrack_;
    std::shared_ptr<fnd::DispatchQueue> tempoQueue_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

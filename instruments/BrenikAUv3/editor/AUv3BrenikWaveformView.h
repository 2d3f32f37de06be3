#pragma once

// Shows the rhythm waveform strip of one oscillator slot: each step drawn as its wave's
// outline, one column per point, as wide as the step lasts, in the waveform colour; a
// one-pixel middle line while the slot has no complete data. The strip of the current
// slot is drawn at once on the main thread; the four strips are prerendered on a serial
// drawing queue, whose finished images are posted to the main thread and stored there, so
// the image array is only ever touched on the main thread.

#include <memory>
#include <vector>

#include "AUv3BrenikWaveformViewModel.h"
#include "foundation/DispatchQueue.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class AUv3BrenikWaveformView : public ui::View {
public:
    // The drawing queue's label: this prefix and the time it was made.
    static constexpr const char* kQueueLabelPrefix = "com.velmar.sorvik.brenik.wavegenerator";

    explicit AUv3BrenikWaveformView(const cg::Rect& frame);
    ~AUv3BrenikWaveformView() override;

    void setFrame(const cg::Rect& frame) override;

    const std::shared_ptr<AUv3BrenikWaveformViewModel>& viewModel() const { return viewModel_; }
    void setViewModel(std::shared_ptr<AUv3BrenikWaveformViewModel> model) { viewModel_ = std::move(model); }
    int numOscs() const { return numOscs_; }
    int currentOsc() const { return currentOsc_; }
    // Shows the slot's prerendered strip when there is one; otherwise the strip shown stays.
    void setCurrentOsc(int osc);
    const ui::Color& waveformColor() const { return waveformColor_; }
    void setWaveformColor(const ui::Color& color) { waveformColor_ = color; }
    const std::shared_ptr<ui::ImageView>& waveformView() const { return waveformView_; }
    // Entry i: slot i's strip, null until drawn.
    const std::vector<std::shared_ptr<ui::Image>>& prerenderedImages() const { return prerenderedImages_; }
    const std::shared_ptr<fnd::DispatchQueue>& serialQueue() const { return serialQueue_; }

    // Draws the current slot's strip at once and prerenders all four on the queue.
    void updateWaveformImageCache();
    // Draws slot n at once and stores it.
    void updateIndividualWaveform(int n);
    void updateWaveform();
    void updateWaveformData();
    // Waits for the strips queued so far and stores them (tests, drawing the editor).
    void finishPrerendering();

    // Slot `waveform`'s strip at `size` points and `scale` pixels per point.
    static std::shared_ptr<ui::Image> drawStrip(const BrenikRhythmWaveform* waveform, cg::Size size,
                                                const ui::Color& color, double scale);

private:
    std::shared_ptr<ui::Image> drawSlot_(int slot) const;
    void store_(int slot, std::shared_ptr<ui::Image> image);

    std::shared_ptr<AUv3BrenikWaveformViewModel> viewModel_;
    std::shared_ptr<ui::ImageView> waveformView_;
    std::vector<std::shared_ptr<ui::Image>> prerenderedImages_;
    std::shared_ptr<fnd::DispatchQueue> serialQueue_;
    int numOscs_ = AUv3BrenikWaveformViewModel::kNumOscs;
    int currentOsc_ = 0;
    ui::Color waveformColor_ = ui::Color::whiteColor();
};

// The same view where the editor holds its view model as a platform object.
using SVBrenikWaveformView = AUv3BrenikWaveformView;

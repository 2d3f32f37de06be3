#pragma once

// The picture of a loop slot's audio: one pre-rendered image of the whole loop or of one
// slice, one min-max bar per point column in one colour. Images of every slot are
// rendered on a serial queue and kept, so switching the shown loop is immediate; with a
// slot count of 1 the shown loop is drawn directly. An image being made holds its audio,
// so a loop replaced meanwhile stays valid until the image is done.
//
// MedrinSwipeSliderMediator, the swipe tracker over the slice sliders, asks the editor
// which slider lies under a point.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "RexorvoPCMSample.h"
#include "foundation/DispatchQueue.h"
#include "graphics/Geometry.h"
#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/SwipeSliderMediator.h"
#include "ui/View.h"

namespace velmar::sorvik::plugin::rex {
class RexPlugin;
}

// An int out of one of the processor's maps: int, unsigned or 64-bit values; 0 otherwise.
int64_t MedrinAnyToInt(const std::any& value);

// An image view that can be masked to a set of rectangles (a mask of no rectangle shows
// nothing); it stands in for a shape-layer mask with the even-odd rule.
class MedrinMaskedImageView : public ui::ImageView {
public:
    explicit MedrinMaskedImageView(const cg::Rect& frame) : ui::ImageView(frame) {}
    void setMaskRects(std::optional<std::vector<cg::Rect>> rects);
    const std::optional<std::vector<cg::Rect>>& maskRects() const { return maskRects_; }
    void drawRect(cg::Context& context, const cg::Rect& rect) override;

private:
    std::optional<std::vector<cg::Rect>> maskRects_;
};

class AUv3MedrinWaveformView : public ui::View {
public:
    using Sample = std::shared_ptr<const RexorvoPCMSample>;
    using SliceInfo = std::map<std::string, int64_t>;
    static constexpr int kSlots = 8;

    explicit AUv3MedrinWaveformView(const cg::Rect& frame);
    ~AUv3MedrinWaveformView() override;

    void setFrame(const cg::Rect& frame) override;
    void setRexPlugin(velmar::sorvik::plugin::rex::RexPlugin* plugin) { plugin_ = plugin; }
    velmar::sorvik::plugin::rex::RexPlugin* plugin() const { return plugin_; }

    int64_t currentLoop() const { return currentLoop_; }
    void setCurrentLoop(int64_t loop);
    int64_t currentSlice() const { return currentSlice_; }
    void setCurrentSlice(int64_t slice);
    bool loopMode() const { return loopMode_; }
    void setLoopMode(bool on);
    int64_t numSamples() const { return numSamples_; }
    void setNumSamples(int64_t count) { numSamples_ = count; }
    const ui::Color& waveformColor() const { return waveformColor_; }
    void setWaveformColor(const ui::Color& color) { waveformColor_ = color; }

    Sample getSampleData(int64_t loop) const;
    SliceInfo getSliceInfo(int64_t loop, int64_t slice) const;

    // Renders the shown image at once and every slot's image on the queue, waiting for it.
    void updateWaveformImageCache();
    // Renders one slot's image on the queue without waiting; shows it when `display`.
    void updateIndividualWaveform(const SliceInfo& info, Sample sample, int64_t index, bool display);
    void updateWaveformForSliceIndex(int64_t slice, int64_t loop, bool display);
    void updateWaveformForLoopIndex(int64_t loop, bool display);
    // Waits until the queue has made every image asked for so far (tests, drawing).
    void finishRendering();

    // The cached image of a slot; null while none is rendered.
    std::shared_ptr<ui::Image> prerenderedImage(int64_t index) const;
    const std::shared_ptr<MedrinMaskedImageView>& waveformView() const { return waveformView_; }
    const std::string& queueLabel() const { return queueLabel_; }

    // The bars of one image of `size`: whole loop in loop mode, else the frames
    // "FramePos" to "FrameEnd" of `info`; no bars without audio or for a range of at
    // most one value.
    static std::vector<cg::Rect> barRects(cg::Size size, const RexorvoPCMSample* sample, const SliceInfo& info,
                                          bool loopMode);
    static std::shared_ptr<ui::Image> renderImage(cg::Size size, const RexorvoPCMSample* sample,
                                                  const SliceInfo& info, const ui::Color& color, bool loopMode);

private:
    void storeImage_(int64_t index, std::shared_ptr<ui::Image> image, bool padWithEmpty);

    int64_t currentLoop_ = 0;
    int64_t currentSlice_ = 0;
    int64_t numSamples_ = kSlots;
    bool loopMode_ = false;
    ui::Color waveformColor_ = ui::Color::blackColor();
    velmar::sorvik::plugin::rex::RexPlugin* plugin_ = nullptr;
    std::shared_ptr<MedrinMaskedImageView> waveformView_;
    mutable std::mutex imagesMutex_;
    std::vector<std::shared_ptr<ui::Image>> prerenderedImages_;
    std::string queueLabel_;
    std::shared_ptr<fnd::DispatchQueue> serialQueue_;
};

// Answers the swipe's slot lookups through its delegate (the editor), which knows the
// slice sliders' frames, and reports points in the owner view's own coordinates.
class MedrinSwipeSliderMediatorDelegate : public SwipeSliderMediatorDelegate {
public:
    virtual void getSlotIndexAndOffset(cg::Point point, int& index, int& offset) const = 0;
};

class MedrinSwipeSliderMediator : public SwipeSliderMediator {
public:
    void setDelegate(MedrinSwipeSliderMediatorDelegate* delegate) {
        medrinDelegate_ = delegate;
        SwipeSliderMediator::setDelegate(delegate);
    }
    MedrinSwipeSliderMediatorDelegate* delegate() const { return medrinDelegate_; }
    void slotIndexAndOffset(cg::Point point, int& index, int& offset) const override;
    cg::Point pointInTheIndex(cg::Point point, int) const override { return point; }

private:
    MedrinSwipeSliderMediatorDelegate* medrinDelegate_ = nullptr;
};

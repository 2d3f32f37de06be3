/*
 * Draws the waveforms of the loop slots as bars one unit wide and keeps an image per slot. Samples
 * and slice ranges are read on the calling thread, then renderImage() draws from them, either
 * directly or on the view's serial queue. updateWaveformImageCache() renders all loops and waits;
 * updateIndividualWaveform() queues one and returns, showing the result through the main queue if
 * asked. Both store through storeImage_() under imagesMutex_, and setCurrentLoop() takes its image
 * from there, except for a single loop, which it draws afresh.
 */
#include "AUv3MedrinWaveformView.h"

#include <cmath>
#include <cstring>

#include "RexPlugin.h"
#include "foundation/HostClock.h"
#include "graphics/Context.h"

// The value must hold exactly one of these four types, as std::any_cast does not convert. Another
// type or an empty any gives 0.
int64_t MedrinAnyToInt(const std::any& value) {
    if (const auto* i = std::any_cast<int>(&value))
        return *i;
    if (const auto* u = std::any_cast<unsigned>(&value))
        return int64_t(*u);
    if (const auto* l = std::any_cast<int64_t>(&value))
        return *l;
    if (const auto* ul = std::any_cast<uint64_t>(&value))
        return int64_t(*ul);
    return 0;
}

// No list at all shows the whole image, while an empty list shows none of it; otherwise drawing is
// clipped to the rectangles.
void MedrinMaskedImageView::setMaskRects(std::optional<std::vector<cg::Rect>> rects) {
    maskRects_ = std::move(rects);
    setNeedsDisplay();
}

void MedrinMaskedImageView::drawRect(cg::Context& context, const cg::Rect& rect) {
    if (!maskRects_) {
        ui::ImageView::drawRect(context, rect);
        return;
    }
    if (maskRects_->empty())
        return;
    context.saveGState();
    context.beginPath();
    for (const cg::Rect& r : *maskRects_)
        context.addRect(r);
    context.clip();
    ui::ImageView::drawRect(context, rect);
    context.restoreGState();
}

AUv3MedrinWaveformView::AUv3MedrinWaveformView(const cg::Rect& frame) : ui::View(frame) {
    prerenderedImages_.assign(kSlots, nullptr);
    waveformView_ = std::make_shared<MedrinMaskedImageView>(cg::Rect{0, 0, frame.width(), frame.height()});
    addSubview(waveformView_);
    queueLabel_ = "com.sorvik.sorvik.medrin.wavegenerator" + std::to_string(fnd::hostTime());
    serialQueue_ = fnd::DispatchQueue::makeSerial(queueLabel_);
}

AUv3MedrinWaveformView::~AUv3MedrinWaveformView() {
    // The queue's blocks hold the view weakly; finishing them here keeps none running.
    serialQueue_.reset();
}

void AUv3MedrinWaveformView::setFrame(const cg::Rect& frame) {
    // Only resizes the views; the cached images are not rendered again here.
    ui::View::setFrame(frame);
    if (waveformView_)
        waveformView_->setFrame(bounds());
}

void AUv3MedrinWaveformView::setLoopMode(bool on) {
    if (on == loopMode_)
        return;
    loopMode_ = on;
    updateWaveformImageCache();
}

void AUv3MedrinWaveformView::setCurrentSlice(int64_t slice) {
    // A change renders all loops and blocks the caller until they are done, so an unchanged slice
    // returns early.
    if (slice == currentSlice_)
        return;
    currentSlice_ = slice;
    updateWaveformImageCache();
}

void AUv3MedrinWaveformView::setCurrentLoop(int64_t loop) {
    currentLoop_ = loop;
    if (numSamples_ == 1) {
        const cg::Size size = bounds().size;
        if (size.width != 0 && size.height != 0) {
            const Sample sample = getSampleData(loop);
            waveformView_->setImage(
                renderImage(size, sample.get(), getSliceInfo(loop, currentSlice_), waveformColor_, loopMode_));
        }
        return;
    }
    // With no image in the slot, the view goes on showing the previous one.
    if (auto image = prerenderedImage(loop))
        waveformView_->setImage(std::move(image));
}

AUv3MedrinWaveformView::Sample AUv3MedrinWaveformView::getSampleData(int64_t loop) const {
    return plugin_ ? plugin_->getSampleAtIndex(int(loop)) : nullptr;
}

AUv3MedrinWaveformView::SliceInfo AUv3MedrinWaveformView::getSliceInfo(int64_t loop, int64_t slice) const {
    SliceInfo info;
    if (!plugin_)
        return info;
    std::map<std::string, std::any> map;
    plugin_->getSliceInfo(map, int(loop), int(slice));
    for (const auto& [key, value] : map)
        info[key] = MedrinAnyToInt(value);
    return info;
}

std::shared_ptr<ui::Image> AUv3MedrinWaveformView::prerenderedImage(int64_t index) const {
    std::lock_guard lock(imagesMutex_);
    if (index < 0 || size_t(index) >= prerenderedImages_.size())
        return nullptr;
    // The copied pointer keeps the image alive if the slot is replaced after the lock is released.
    return prerenderedImages_[size_t(index)];
}

void AUv3MedrinWaveformView::storeImage_(int64_t index, std::shared_ptr<ui::Image> image, bool padWithEmpty) {
    if (index < 0)
        return;
    std::lock_guard lock(imagesMutex_);
    if (size_t(index) < prerenderedImages_.size()) {
        prerenderedImages_[size_t(index)] = std::move(image);
        return;
    }
    // With 8 entries and index 10, padding adds two null entries so that the push lands at 10.
    // Without padding the image goes to the end whatever the index, so such callers must store in
    // ascending order from 0, as the cache update does.
    if (padWithEmpty)
        prerenderedImages_.resize(size_t(index), nullptr);
    prerenderedImages_.push_back(std::move(image));
}

void AUv3MedrinWaveformView::updateWaveformImageCache() {
    const cg::Size size = bounds().size;
    if (size.width == 0 || size.height == 0)
        return;
    const Sample shown = getSampleData(currentLoop_);
    waveformView_->setImage(
        renderImage(size, shown.get(), getSliceInfo(currentLoop_, currentSlice_), waveformColor_, loopMode_));
    // The audio and slice ranges are read here, on the main thread; the queue only draws.
    struct Job {
        Sample sample;
        SliceInfo info;
    };
    std::vector<Job> jobs;
    for (int64_t i = 0; i < numSamples_; ++i)
        jobs.push_back({getSampleData(i), getSliceInfo(i, currentSlice_)});
    const ui::Color color = waveformColor_;
    const bool loopMode = loopMode_;
    // The block refers to locals, so this call has to wait for it. Individual renders queued
    // earlier finish first and cannot overwrite these images afterwards.
    serialQueue_->sync([&] {
        for (size_t i = 0; i < jobs.size(); ++i)
            storeImage_(int64_t(i), renderImage(size, jobs[i].sample.get(), jobs[i].info, color, loopMode), false);
    });
}

void AUv3MedrinWaveformView::updateIndividualWaveform(const SliceInfo& info, Sample sample, int64_t index,
                                                      bool display) {
    const cg::Size size = bounds().size;
    if (size.width == 0 || size.height == 0)
        return;
    std::weak_ptr<ui::View> weak = weak_from_this();
    const ui::Color color = waveformColor_;
    const bool loopMode = loopMode_;
    serialQueue_->async([weak, info, sample = std::move(sample), index, display, size, color, loopMode] {
        auto image = renderImage(size, sample.get(), info, color, loopMode);
        // Locked only after drawing, so a long render does not keep the view alive; if the view is
        // gone by then, the image is discarded.
        auto self = std::static_pointer_cast<AUv3MedrinWaveformView>(weak.lock());
        if (!self)
            return;
        self->storeImage_(index, image, true);
        self.reset();
        // Shown from the main queue without this queue waiting for it, so the main thread
        // may wait for this queue meanwhile.
        if (display)
            fnd::DispatchQueue::main().async([weak, image] {
                if (auto view = std::static_pointer_cast<AUv3MedrinWaveformView>(weak.lock()))
                    view->waveformView()->setImage(image);
            });
    });
}

void AUv3MedrinWaveformView::updateWaveformForSliceIndex(int64_t slice, int64_t loop, bool display) {
    updateIndividualWaveform(getSliceInfo(loop, slice), getSampleData(loop), loop, display);
}

void AUv3MedrinWaveformView::updateWaveformForLoopIndex(int64_t loop, bool display) {
    updateWaveformForSliceIndex(currentSlice_, loop, display);
}

// The queue is serial, so this empty block runs after the renders queued before it. Images still
// on their way through the main queue may not be shown yet.
void AUv3MedrinWaveformView::finishRendering() { serialQueue_->sync([] {}); }

std::vector<cg::Rect> AUv3MedrinWaveformView::barRects(cg::Size size, const RexorvoPCMSample* sample,
                                                       const SliceInfo& info, bool loopMode) {
    std::vector<cg::Rect> bars;
    if (!sample || !sample->isReady())
        return bars;
    const int64_t channels = sample->channelCount();
    const int64_t frames = sample->frameCount();
    auto infoValue = [&](const char* key) {
        const auto it = info.find(key);
        return it == info.end() ? int64_t(0) : it->second;
    };
    int64_t s = 0;
    int64_t n = frames * channels;
    if (!loopMode) {
        // Channels are interleaved, so a frame becomes a value index when multiplied by the
        // channel count: frame 100 of a stereo sample is index 200. A bar therefore mixes the
        // channels.
        s = infoValue("FramePos") * channels;
        n = (infoValue("FrameEnd") - infoValue("FramePos")) * channels;
    }
    const int64_t limit = frames * channels;
    const bool isFloat = sample->isFloat();
    const unsigned char* data = sample->data();
    const size_t bytes = sample->byteCount();
    auto valueAt = [&](int64_t i) -> float {
        if (i < 0 || i >= s + n || i >= limit)
            return 0.0f;
        if (isFloat) {
            if (size_t(i + 1) * 4 > bytes)
                return 0.0f;
            float f;
            std::memcpy(&f, data + size_t(i) * 4, 4);
            return f;
        }
        if (size_t(i + 1) * 2 > bytes)
            return 0.0f;
        // Unsigned 16-bit values, low byte first. The factor is about 1/32767, so code 0 gives -1,
        // 32767 gives 0 and 65534 gives 1.
        const unsigned code = unsigned(data[size_t(i) * 2]) | (unsigned(data[size_t(i) * 2 + 1]) << 8);
        return float(code) * 0.000030518509f - 1.0f;
    };
    // A missing slice range, or one that ends before it starts, leaves n at 0 or below and gives
    // no bars.
    if (channels == 0 || n <= 1)
        return bars;
    const double w = size.width;
    const double h = size.height;
    for (int u = 0; double(u) < w; ++u) {
        // A column covers the indices from a up to but not including b: with 1001 values in 100
        // columns, column 5 scans 50 to 59. With fewer values than columns a can equal b, and the
        // single value at a is used.
        const int64_t a = int64_t(std::trunc(double(float(u) * float(n - 1)) / w));
        const int64_t b = int64_t(std::trunc(double(float(u + 1) * float(n - 1)) / w));
        float hi = valueAt(s + a);
        float lo = hi;
        for (int64_t i = s + a + 1; i < s + b; ++i) {
            const float v = valueAt(i);
            hi = std::max(hi, v);
            lo = std::min(lo, v);
        }
        // Full scale leaves one unit free above and below. With h = 102, hi = 0.5 and lo = -0.5
        // the bar starts at 26 and is 50 high; a flat span gets height 1, so silence stays
        // visible.
        const double half = h / 2 - 1;
        double height = half * double(hi - lo);
        if (height <= 0)
            height = 1;
        bars.push_back({double(u), h / 2 - double(hi) * half, 1, height});
    }
    return bars;
}

std::shared_ptr<ui::Image> AUv3MedrinWaveformView::renderImage(cg::Size size, const RexorvoPCMSample* sample,
                                                               const SliceInfo& info, const ui::Color& color,
                                                               bool loopMode) {
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    // Without usable audio the image is a flat line in the middle, whereas audio with an empty
    // slice range gives a blank image.
    const bool hasAudio = sample && sample->isReady() && sample->frameCount() > 0;
    const std::vector<cg::Rect> bars = hasAudio ? barRects(size, sample, info, loopMode) : std::vector<cg::Rect>{};
    return ui::Image::imageWithSize(size, 0, false, [&](cg::Context& context) {
        context.setShouldAntialias(false);
        context.setFillColor(color);
        if (!hasAudio) {
            context.fillRect({0, size.height / 2, size.width, 1});
            return;
        }
        if (bars.empty())
            return;
        context.beginPath();
        for (const cg::Rect& r : bars)
            context.addRect(r);
        context.fillPath();
    });
}

void MedrinSwipeSliderMediator::slotIndexAndOffset(cg::Point point, int& index, int& offset) const {
    // Set first, so that without a delegate the caller gets index -1 and offset 0.
    offset = 0;
    index = -1;
    if (medrinDelegate_)
        medrinDelegate_->getSlotIndexAndOffset(point, index, offset);
}

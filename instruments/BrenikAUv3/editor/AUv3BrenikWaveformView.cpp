/*
 * Turns the view model's step waves into strip images and keeps one image per slot. Two paths lead
 * to drawStrip: a direct one through drawSlot_, and one on the serial queue that works from copied
 * values. Both end in store_, and setCurrentOsc later shows the stored image without drawing.
 * Generating new waveform data and drawing it are separate calls, so updateWaveformData has to
 * come before the update that should show its result.
 */
#include "AUv3BrenikWaveformView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "foundation/RunLoop.h"
#include "ui/Screen.h"

namespace {

// 2 to the power 31, so a sample of 1073741824 becomes 0.5 and the most negative 32-bit value
// becomes -1.
constexpr double kSampleFullScale = 2147483648.0;
constexpr double kDisplayRate = 44100.0;

std::string queueLabel() {
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", now);
    return std::string(AUv3BrenikWaveformView::kQueueLabelPrefix) + text;
}

} // namespace

AUv3BrenikWaveformView::AUv3BrenikWaveformView(const cg::Rect& frame)
    : ui::View(frame), prerenderedImages_(size_t(AUv3BrenikWaveformViewModel::kNumOscs)) {
    waveformView_ = std::make_shared<ui::ImageView>(cg::Rect({0, 0}, frame.size));
    addSubview(waveformView_);
    serialQueue_ = fnd::DispatchQueue::makeSerial(queueLabel());
}

AUv3BrenikWaveformView::~AUv3BrenikWaveformView() {
    // The queue finishes what it holds; its results find no view and are dropped.
    if (waveformView_)
        waveformView_->removeFromSuperview();
    prerenderedImages_.clear();
}

// The base call comes first because bounds() is read from it. Stored strips keep the size they
// were drawn at until the next update call.
void AUv3BrenikWaveformView::setFrame(const cg::Rect& frame) {
    ui::View::setFrame(frame);
    if (waveformView_)
        waveformView_->setFrame(bounds());
}

void AUv3BrenikWaveformView::setCurrentOsc(int osc) {
    // The slot is remembered even when it has no strip yet, so a later updateIndividualWaveform
    // for it also shows the result.
    currentOsc_ = osc;
    if (osc >= 0 && size_t(osc) < prerenderedImages_.size() && prerenderedImages_[size_t(osc)])
        waveformView_->setImage(prerenderedImages_[size_t(osc)]);
}

std::shared_ptr<ui::Image> AUv3BrenikWaveformView::drawSlot_(int slot) const {
    const auto waveform = viewModel_ ? viewModel_->getRhythmWaveform(slot) : nullptr;
    return drawStrip(waveform.get(), bounds().size, waveformColor_, ui::Screen::mainScreen().scale());
}

void AUv3BrenikWaveformView::store_(int slot, std::shared_ptr<ui::Image> image) {
    if (slot < 0)
        return;
    // Grows to fit a higher slot: storing slot 5 in four entries gives six, with entry 4 left
    // null.
    if (prerenderedImages_.size() <= size_t(slot))
        prerenderedImages_.resize(size_t(slot) + 1);
    prerenderedImages_[size_t(slot)] = std::move(image);
}

void AUv3BrenikWaveformView::updateWaveformImageCache() {
    const cg::Size size = bounds().size;
    // With an empty size drawStrip returns null, so going on would replace stored strips with
    // nothing.
    if (size.width <= 0 || size.height <= 0)
        return;
    waveformView_->setImage(drawSlot_(currentOsc_));
    // The strips are drawn on the queue and handed back to the main thread to be stored.
    const std::weak_ptr<ui::View> weakSelf = weak_from_this();
    // The block gets copies, so a later setViewModel, colour change or resize affects only the
    // next call, and the queue never reads the view's members.
    const auto model = viewModel_;
    const ui::Color color = waveformColor_;
    const double scale = ui::Screen::mainScreen().scale();
    const int count = numOscs_;
    serialQueue_->async([weakSelf, model, color, scale, size, count] {
        for (int slot = 0; slot < count; ++slot) {
            const auto waveform = model ? model->getRhythmWaveform(slot) : nullptr;
            auto image = drawStrip(waveform.get(), size, color, scale);
            fnd::DispatchQueue::main().async([weakSelf, slot, image = std::move(image)]() mutable {
                if (const auto self = weakSelf.lock())
                    static_cast<AUv3BrenikWaveformView&>(*self).store_(slot, std::move(image));
            });
        }
    });
}

void AUv3BrenikWaveformView::updateIndividualWaveform(int n) {
    auto image = drawSlot_(n);
    if (n == currentOsc_)
        waveformView_->setImage(image);
    store_(n, std::move(image));
}

void AUv3BrenikWaveformView::updateWaveform() {
    for (int slot = 0; slot < numOscs_; ++slot)
        updateIndividualWaveform(slot);
}

void AUv3BrenikWaveformView::updateWaveformData() {
    if (viewModel_)
        viewModel_->generateRhythmWaveform();
}

void AUv3BrenikWaveformView::finishPrerendering() {
    // The order matters: the empty block returns once the earlier drawing blocks have posted their
    // images, and the run loop then executes those posts, which do the storing.
    serialQueue_->sync([] {});
    fnd::RunLoop::main().runUntilIdle();
}

std::shared_ptr<ui::Image> AUv3BrenikWaveformView::drawStrip(const BrenikRhythmWaveform* waveform, cg::Size size,
                                                             const ui::Color& color, double scale) {
    const double W = size.width, H = size.height;
    if (W <= 0 || H <= 0)
        return nullptr;
    return ui::Image::imageWithSize(size, scale, false, [&](cg::Context& c) {
        c.setShouldAntialias(false);
        c.setFillColor(color.cgColor());
        const unsigned rhythm = waveform ? waveform->getRhythmLength() : 0;
        // A rhythm length of 0 must leave here, since the step widths below divide by it.
        if (!waveform || !waveform->isUpdated() || rhythm == 0) {
            c.fillRect({0, std::floor(H / 2), W, 1.0 / scale});
            return;
        }
        const double half = H / 2;
        double x = 0;
        for (int i = 0; i < waveform->numOfSteps(); ++i) {
            const unsigned L = waveform->getStepLength(i);
            // Steps of 100 and 300 in a rhythm of 400 take 75 and 225 points of a 300-point strip.
            const double w = double(L) * W / double(rhythm);
            const auto samples = waveform->getSampleData(i);
            const double rate = waveform->getWaveSampleRate(i);
            if (L > 1 && w > 0) {
                // Display index a reads sample round(a * rate / 44100); beyond the step or
                // the samples it reads 0.
                auto valueAt = [&](long a) {
                    if (a < 0 || a >= long(L) || !samples)
                        return 0.0;
                    const long s = std::lround(double(a) * rate / kDisplayRate);
                    return s >= 0 && size_t(s) < samples->size() ? double((*samples)[size_t(s)]) / kSampleFullScale
                                                                 : 0.0;
                };
                for (int column = 0; column < w; ++column) {
                    // Neighbouring columns share an index, which keeps the outline connected: with
                    // L 100 and w 75, column 0 covers indices 0 to 1 and column 1 covers 1 to 2.
                    // When w is fractional the last column can run past L - 1, where valueAt gives
                    // 0.
                    const long from = long(double(column) * (L - 1) / w);
                    const long to = long(double(column + 1) * (L - 1) / w);
                    // Starts inverted so that the first value read sets both ends.
                    double high = -1, low = 1;
                    for (long a = from; a <= to; ++a) {
                        const double v = valueAt(a);
                        high = std::max(high, v);
                        low = std::min(low, v);
                    }
                    // Leaves one point free at each edge: with H 40, full scale spans 1 to 39.
                    // Silence gives top and bottom 20, and the minimum height of 1 still draws a
                    // line.
                    const double top = half - (half - 1) * high, bottom = half - (half - 1) * low;
                    c.fillRect({x + column, top, 1, std::max(1.0, bottom - top)});
                }
            }
            // Also advances for a step too short to draw, so the steps after it keep their place.
            x += w;
        }
    });
}

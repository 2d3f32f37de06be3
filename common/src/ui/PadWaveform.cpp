/*
 * Reduces samples to bars, draws the bars into an image and brings finished images through a cache
 * to the display. show() ties this together: a cached entry is applied at once, otherwise the
 * drawing runs on the renderer's serial queue and a main-queue block caches the result and then
 * applies it. The cache and the renderer's counters have no lock and rely on being used from the
 * main thread.
 */
#include "ui/PadWaveform.h"

#include <algorithm>

#include "foundation/RunLoop.h"
#include "graphics/Animation.h"
#include "graphics/Context.h"

namespace padwaveform {

namespace {

constexpr float kFullScale = 32768.0f;

// Frames beyond length or beyond the data read as silence. Two channels are added as int, so the
// sum cannot overflow 16 bits; with more than two, the first one is used.
int frameValue(const std::vector<int16_t>& data, uint32_t length, uint32_t channels, uint32_t frame) {
    if (frame >= length)
        return 0;
    const size_t at = size_t(frame) * channels;
    if (channels == 2)
        return at + 1 < data.size() ? (int(data[at]) + int(data[at + 1])) >> 1 : 0;
    return at < data.size() ? int(data[at]) : 0;
}

} // namespace

std::vector<Bar> bars(const std::vector<int16_t>& data, uint32_t length, uint32_t channels, double width,
                      double height) {
    std::vector<Bar> result;
    if (length <= 1 || channels == 0 || width <= 0)
        return result;
    const float last = float(length - 1);
    const double a = height / 2 - 1;
    for (int x = 0; x < width; ++x) {
        // Each column covers the frames from first up to but not including end: with 129 frames
        // and width 64, column 3 takes frames 6 and 7. When there are fewer frames than columns
        // the two can coincide, and the column then shows frame first alone.
        const auto first = uint32_t(float(x) * last * float(1.0 / width));
        const auto end = uint32_t(float(x + 1) * last * float(1.0 / width));
        int max = frameValue(data, length, channels, first);
        int min = max;
        for (uint32_t i = first + 1; i < end; ++i) {
            const int v = frameValue(data, length, channels, i);
            max = std::max(max, v);
            min = std::min(min, v);
        }
        Bar bar;
        // At height 100, a is 49, so a peak of 16384 puts the top at 50 - 24.5 = 25.5.
        bar.y = height / 2 - a * max / kFullScale;
        bar.height = a * (max - min) / kFullScale;
        // A column of equal values, such as silence, still shows as a line one point high.
        if (bar.height <= 0)
            bar.height = 1;
        result.push_back(bar);
    }
    return result;
}

std::shared_ptr<ui::Image> image(const std::vector<int16_t>& data, uint32_t length, uint32_t channels, cg::Size size,
                                 const cg::Color& color) {
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    const auto columns = bars(data, length, channels, size.width, size.height);
    return ui::Image::imageWithSize(size, 0, false, [&](cg::Context& context) {
        if (columns.empty())
            return;
        for (size_t x = 0; x < columns.size(); ++x)
            context.addRect({double(x), columns[x].y, 1, columns[x].height});
        context.setFillColor(color);
        context.fillPath();
    });
}

} // namespace padwaveform

void PadWaveformCache::cacheWaveform(const PadWaveformEntry& entry, const std::string& key) {
    if (auto found = entries_.find(key); found != entries_.end()) {
        // The list node goes first, as its iterator is stored in the map entry erased next.
        // Without removing both, emplace would keep the old entry and the key would stand in the
        // list twice.
        order_.erase(found->second.second);
        entries_.erase(found);
    }
    order_.push_front(key);
    entries_.emplace(key, std::make_pair(entry, order_.begin()));
    while (entries_.size() > kCountLimit) {
        // Erased by the key in the list's last node, so that node must still exist here.
        entries_.erase(order_.back());
        order_.pop_back();
    }
}

std::optional<PadWaveformEntry> PadWaveformCache::retrieveCachedWaveform(const std::string& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return std::nullopt;
    // Splicing moves the node to the front without invalidating the iterator held in the map.
    order_.splice(order_.begin(), order_, found->second.second);
    return found->second.first;
}

PadWaveformRenderer::PadWaveformRenderer(const std::string& label)
    : queue_(fnd::DispatchQueue::makeSerial(label)) {}

PadWaveformRenderer::~PadWaveformRenderer() {
    *alive_ = false;
    // The jobs queued so far run to their end; then the queue's thread is joined here,
    // on the main thread, so no job outlives its owner.
    queue_->sync([] {});
    queue_.reset();
}

void PadWaveformRenderer::render(std::function<PadWaveformEntry()> job,
                                 std::function<void(const PadWaveformEntry&)> completion) {
    ++requested_;
    std::weak_ptr<bool> alive = alive_;
    std::shared_ptr<int> applied = applied_;
    queue_->async([job = std::move(job), completion = std::move(completion), alive, applied]() mutable {
        PadWaveformEntry entry = job();
        fnd::DispatchQueue::main().async(
            [entry = std::move(entry), completion = std::move(completion), alive, applied] {
                ++*applied;
                // Locks only while the renderer exists, since it owns the flag; the result is
                // counted either way.
                if (alive.lock() && completion)
                    completion(entry);
            });
    });
}

void PadWaveformRenderer::finish() {
    // Once this returns, the jobs queued before it have posted their main-queue blocks; the loop
    // then runs those until the counts match or the run loop has nothing left to do.
    queue_->sync([] {});
    while (*applied_ < requested_ && fnd::RunLoop::main().runUntilIdle() > 0) {
    }
}

namespace padwaveform {

void addFade(ui::View& view) {
    ca::Animation fade;
    fade.keyPath = "contents";
    fade.duration = kFadeSeconds;
    fade.timingFunction = ca::TimingFunction::EaseInEaseOut;
    view.layer()->addAnimation(fade, "transition");
}

void show(PadWaveformCache& cache, PadWaveformRenderer& renderer, const std::string& path,
          std::function<PadWaveformEntry()> draw, std::function<void(const PadWaveformEntry&)> apply) {
    if (const auto cached = cache.retrieveCachedWaveform(path)) {
        apply(*cached);
        return;
    }
    // The cache is captured by reference and must outlive the completions still to come. Asking
    // for the same path again before the first result arrives draws it twice, and the later entry
    // replaces the earlier.
    renderer.render(std::move(draw), [&cache, path, apply = std::move(apply)](const PadWaveformEntry& entry) {
        cache.cacheWaveform(entry, path);
        apply(entry);
    });
}

} // namespace padwaveform

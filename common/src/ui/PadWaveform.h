#pragma once

// What the pad editors' sample displays share: a sample drawn as one min/max bar per point
// column, the images kept by sample path (at most 64, the least recently used dropped
// first), the serial queue that renders them off the main thread and hands each result
// back on the main queue, and the fade that shows a new image.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/DispatchQueue.h"
#include "graphics/Color.h"
#include "graphics/Geometry.h"
#include "ui/Image.h"
#include "ui/View.h"

namespace padwaveform {

// One bar per point column of interleaved 16-bit `data` (two channels are summed and
// halved): its top and height in a view `height` points high, spanning the column's
// minimum to maximum at half the height less one point for magnitude 32768.
struct Bar {
    double y = 0;
    double height = 1;
};
std::vector<Bar> bars(const std::vector<int16_t>& data, uint32_t length, uint32_t channels, double width,
                      double height);
// The bars filled in `color` with antialiasing off; transparent below two frames.
std::shared_ptr<ui::Image> image(const std::vector<int16_t>& data, uint32_t length, uint32_t channels, cg::Size size,
                                 const cg::Color& color);

} // namespace padwaveform

// A rendered waveform with the sample's frame count and rate.
struct PadWaveformEntry {
    std::shared_ptr<ui::Image> image;
    uint32_t frames = 0;
    float rate = 0;
};

// Waveform images by sample path, holding at most kCountLimit entries.
class PadWaveformCache {
public:
    static constexpr size_t kCountLimit = 64;

    void cacheWaveform(const PadWaveformEntry& entry, const std::string& key);
    std::optional<PadWaveformEntry> retrieveCachedWaveform(const std::string& key);
    size_t count() const { return entries_.size(); }

private:
    std::list<std::string> order_;
    std::map<std::string, std::pair<PadWaveformEntry, std::list<std::string>::iterator>> entries_;
};

// Runs render jobs one at a time on a serial queue of its own, in request order, and hands
// each result to its completion on the main queue. Destroying the renderer waits for the
// jobs queued so far and joins the queue's thread; completions that arrive after it is
// gone are dropped. Main thread only.
class PadWaveformRenderer {
public:
    explicit PadWaveformRenderer(const std::string& label);
    ~PadWaveformRenderer();
    PadWaveformRenderer(const PadWaveformRenderer&) = delete;
    PadWaveformRenderer& operator=(const PadWaveformRenderer&) = delete;

    // `job` runs on the serial queue and touches nothing but what it captured by value.
    void render(std::function<PadWaveformEntry()> job, std::function<void(const PadWaveformEntry&)> completion);
    // Waits until every render asked for so far has been handed to its completion.
    void finish();
    // Renders handed back so far.
    int count() const { return *applied_; }
    const std::string& label() const { return queue_->label(); }

private:
    std::shared_ptr<fnd::DispatchQueue> queue_;
    // Shared with the main-queue blocks, which outlive the renderer when it goes first.
    std::shared_ptr<int> applied_ = std::make_shared<int>(0);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int requested_ = 0;
};

namespace padwaveform {

// How long a display's image change fades.
inline constexpr double kFadeSeconds = 0.12;
// A fade over the view's layer for the image change that follows.
void addFade(ui::View& view);

// Hands `apply` the waveform of the sample at `path`: the cached one at once, or else the
// one `draw` makes on the renderer's queue, cached first, on the main queue.
void show(PadWaveformCache& cache, PadWaveformRenderer& renderer, const std::string& path,
          std::function<PadWaveformEntry()> draw, std::function<void(const PadWaveformEntry&)> apply);

} // namespace padwaveform

#include "NorrowWaveformDrawing.h"

#include <algorithm>
#include <cmath>

#include "graphics/Context.h"

namespace NorrowDrawing {

namespace {

constexpr float kFullScale = 32768.0f;

int frameValue(const std::vector<int16_t>& data, uint32_t length, uint32_t channels, uint32_t frame) {
    if (frame >= length)
        return 0;
    const size_t at = size_t(frame) * channels;
    if (channels == 2)
        return at + 1 < data.size() ? (int(data[at]) + int(data[at + 1])) >> 1 : 0;
    return at < data.size() ? int(data[at]) : 0;
}

} // namespace

cg::Color displayColor(double alpha) { return {247 / 255.0, 203 / 255.0, 123 / 255.0, alpha}; }

std::vector<Bar> waveformBars(const std::vector<int16_t>& data, uint32_t length, uint32_t channels, double width,
                              double height) {
    std::vector<Bar> bars;
    if (length <= 1 || channels == 0 || width <= 0)
        return bars;
    const float last = float(length - 1);
    const double a = height / 2 - 1;
    for (int x = 0; x < width; ++x) {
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
        bar.y = height / 2 - a * max / kFullScale;
        bar.height = a * (max - min) / kFullScale;
        if (bar.height <= 0)
            bar.height = 1;
        bars.push_back(bar);
    }
    return bars;
}

std::shared_ptr<ui::Image> waveformImage(const std::vector<int16_t>& data, uint32_t length, uint32_t channels,
                                         cg::Size size) {
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    const auto bars = waveformBars(data, length, channels, size.width, size.height);
    return ui::Image::imageWithSize(size, 0, false, [&](cg::Context& context) {
        if (bars.empty())
            return;
        for (size_t x = 0; x < bars.size(); ++x)
            context.addRect({double(x), bars[x].y, 1, bars[x].height});
        context.setFillColor(displayColor(0.7));
        context.fillPath();
    });
}

float envelopeSeconds(float value) { return value * value * value * value * 5.0f; }

float pitchRatio(float pitch) {
    const int cents = int(pitch * 4800.0f + 0.5f) - 2400;
    return std::pow(2.0f, float(cents) / 1200.0f);
}

EnvelopeSpan envelopeSpan(const EnvelopeValues& values, uint32_t frames, float rate, double width) {
    EnvelopeSpan span;
    if (frames == 0)
        return span;
    const float ratio = pitchRatio(values.pitch);
    const double perFrame = width / frames;
    const auto s = uint32_t(std::clamp(values.start, 0.0f, 1.0f) * float(frames - 1));
    const float hold = envelopeSeconds(values.hold);
    const float decay = envelopeSeconds(values.decay);
    const auto holdFrames = int64_t(hold * rate * ratio);
    const auto endFrames = int64_t(rate * (decay + hold) * ratio);
    span.start = perFrame * s;
    span.holdEnd = perFrame * double(s + holdFrames);
    span.end = perFrame * double(s + endFrames);
    return span;
}

std::shared_ptr<ui::Image> envelopeImage(const EnvelopeValues& values, uint32_t frames, float rate, cg::Size size) {
    if (frames == 0 || size.width <= 0 || size.height <= 0)
        return nullptr;
    const cg::Rect box{0, 1, size.width, size.height - 2};
    const EnvelopeSpan span = envelopeSpan(values, frames, rate, box.width());
    const double half = box.height() / 2;
    const double y0 = box.minY() + half;
    const double d = span.end - span.holdEnd;
    // The upper shape for sign -1, its mirror image below the middle for +1.
    const auto addShape = [&](cg::Context& context, double sign) {
        context.moveToPoint({span.start, y0});
        context.addLineToPoint({span.start, y0 + sign * half});
        context.addLineToPoint({span.holdEnd, y0 + sign * half});
        for (double j = 0; d > 0 && j <= d; j += 1) {
            const double fall = 1 - j / d;
            context.addLineToPoint({span.holdEnd + j, y0 + sign * half * fall * fall});
        }
        context.addLineToPoint({span.end, y0});
        context.closePath();
    };
    return ui::Image::imageWithSize(size, 0, false, [&](cg::Context& context) {
        context.setLineWidth(1);
        for (const double sign : {-1.0, 1.0}) {
            addShape(context, sign);
            context.setFillColor({0, 0, 0, 0.65});
            context.fillPath();
            addShape(context, sign);
            context.setStrokeColor({0, 0, 0, 0.7});
            context.strokePath();
        }
    });
}

} // namespace NorrowDrawing

void NorrowWaveformCache::cacheWaveform(const NorrowWaveformEntry& entry, const std::string& key) {
    if (auto found = entries_.find(key); found != entries_.end()) {
        order_.erase(found->second.second);
        entries_.erase(found);
    }
    order_.push_front(key);
    entries_.emplace(key, std::make_pair(entry, order_.begin()));
    while (entries_.size() > kCountLimit) {
        entries_.erase(order_.back());
        order_.pop_back();
    }
}

std::optional<NorrowWaveformEntry> NorrowWaveformCache::retrieveCachedWaveform(const std::string& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return std::nullopt;
    order_.splice(order_.begin(), order_, found->second.second);
    return found->second.first;
}

#include "samples/TolvarSample.h"

#include "samples/CorvoCoreAudioReader.h"

namespace velmar::tarnvex {

TolvarSample::TolvarSample(const std::string& path, float seconds, bool async)
    : PCMSampleBase(path, seconds, kInitialRate),
      reader_(std::make_shared<sorvik::plugin::corvo::CorvoCoreAudioReader>(path)) {
    start_(async, [this] { setUp_(); });
}

TolvarSample::~TolvarSample() = default;

void TolvarSample::setUp_() {
    setUpFrom_(reader_);
    zeroCrossings_.clear();
    const uint32_t frames = length_;
    if (frames == 0)
        return;
    const size_t step = channels_;
    zeroCrossings_.push_back(0);
    for (uint32_t i = 0; i + 1 < frames; ++i) {
        const int a = data_[i * step];
        const int b = data_[(i + 1) * step];
        if (a <= 0 && b > 0)
            zeroCrossings_.push_back(-a <= b ? int64_t(i) : int64_t(i) + 1);
    }
    zeroCrossings_.push_back(int64_t(frames) - 1);
}

} // namespace velmar::tarnvex
